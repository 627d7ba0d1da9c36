#pragma once
// "Group Alignment": lines up the elements of the selection frame on its
// first element, horizontally and vertically.
#include <QDialog>

#include <vector>

class QRadioButton;

namespace zp {

class TBaseDisplay;
class TStretchHandle;

class TAlignmentDialog : public QDialog {
    Q_OBJECT
public:
    enum THorzChoice { haNoChange, haLeftSides, haCenters, haRightSides, haCenterGroup };
    enum TVertChoice { vaNoChange, vaTops, vaCenters, vaBottoms, vaCenterGroup };

    explicit TAlignmentDialog(QWidget *parent = nullptr);

    // Records the top and left of every element of frame (any number of them).
    void SetFrame(TStretchHandle *frame);

    int HorzChoice() const;
    void SetHorzChoice(int choice);
    int VertChoice() const;
    void SetVertChoice(int choice);

    // Applies both choices to the elements ("&Preview").
    void Preview();

    void accept() override;
    void reject() override;

signals:
    // The elements moved; the surface shows them again.
    void elementsMoved();

private:
    struct TRecorded {
        TBaseDisplay *Element;
        int Left;
        int Top;
    };
    void ApplyHorizontal();
    void ApplyVertical();
    void Restore();
    // The frame takes the elements' new bounds, keeping their order.
    void FollowElements();

    TStretchHandle *fFrame = nullptr;
    std::vector<TRecorded> fRecorded;
    std::vector<QRadioButton *> fHorz;
    std::vector<QRadioButton *> fVert;
};

} // namespace zp
