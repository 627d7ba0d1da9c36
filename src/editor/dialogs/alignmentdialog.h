#pragma once
// "Group Alignment": lines up a group of elements on its first element, or
// centres it on the design, horizontally and vertically. Preview shows the
// result on the design; when the dialog closes the elements are back where
// they were, and the choices are what the user chose.
#include "surface/alignment.h"

#include <QDialog>
#include <QRect>
#include <QSize>

#include <vector>

class QRadioButton;

namespace zp {

class TBaseDisplay;

class TAlignmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAlignmentDialog(QWidget *parent = nullptr);

    // The group, first element first, on a design of size design.
    void SetElements(const std::vector<TBaseDisplay *> &elements, QSize design);

    // THorzAlign and TVertAlign, in the order of their buttons.
    int HorzChoice() const;
    void SetHorzChoice(int choice);
    int VertChoice() const;
    void SetVertChoice(int choice);

    // Shows both choices on the elements ("&Preview").
    void Preview();
    // The elements back where the dialog found them.
    void EndPreview();

    void accept() override;
    void reject() override;

signals:
    // The elements moved; the surface shows them again.
    void elementsMoved();

private:
    struct TRecorded {
        TBaseDisplay *Element;
        QRect Bounds;
    };
    // The elements aligned, or where they were.
    void Show(bool aligned);

    QSize fDesign;
    std::vector<TRecorded> fRecorded;
    std::vector<QRadioButton *> fHorz;
    std::vector<QRadioButton *> fVert;
};

} // namespace zp
