#pragma once
// "Edit Item": the list editor for floor items, floor and priority messages,
// destinations and the real-time display's item. Adds to the shared editor
// the Fill command, the result rules of linked items and the first-time
// fill of a floor list, the no-display slots and the "Half Screen" box.
#include "editor/dialogs/listeditdialog.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zp {

class TRangeDialog;

class TItemEditDialog : public TListEditDialog {
    Q_OBJECT
public:
    explicit TItemEditDialog(QWidget *parent = nullptr);

    // The taken list: the shown item stored; with a first-time list every
    // empty slot becomes item 0 labelled; linked items become item 0
    // labelled; items without text or flags removed.
    const TDispDataList &DataList() override;

    // Shows "Overriden by Priority Messages:" with value (priority numbers 1
    // to highest; OK refuses others) and hides the selector and the Item menu.
    void SetNoDisplaySlots(const QString &value, int highest);
    QString NoDisplaySlots() const;
    // Shows the "Half Screen" box, checked as given; the user cannot change it.
    void ShowHalfScreen(bool checked);
    bool HalfScreen() const;

    // "&Fill": texts from "Fill Range" into the items from the active one on.
    void Fill();
    // The work of Fill once the texts are known.
    // totalTexts: how many the range named, when more than texts holds.
    void FillItems(const QStringList &texts, bool overwrite, qint64 totalTexts = 0);

    QLineEdit *NoDisplayField() const { return fNoDisplay; }
    QCheckBox *HalfScreenBox() const { return fHalfScreen; }

    void accept() override;

private:
    QLabel *fNoDisplayLabel;
    QLineEdit *fNoDisplay;
    QCheckBox *fHalfScreen;
    int fNoDisplayHighest = 64;
};

} // namespace zp
