#pragma once
// "Demo Properties" of a multi-car design: each car's demo sequence, one
// entry per line with its modifiers, and the priority messages. Result() is
// the design's demo settings with the sequences of all cars and the fixed
// multi-car timings.
#include "storage/livedatarecords.h"
#include "surface/demosettings.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zp {

class TMasterPanel;

class TDemoPrMultiDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDemoPrMultiDlg(const TMasterPanel &panel, QWidget *parent = nullptr);

    // Takes the shown car's sequence first.
    TDemoSettings Result();

    // The special modifiers as the read-only box lists them.
    static QStringList ModifierLines();

    QSpinBox *CarNumber() const { return fCar; }
    QPlainTextEdit *SequenceEdit() const { return fSequence; }
    QPlainTextEdit *ModifierBox() const { return fModifiers; }
    QLineEdit *ValidMessagesEdit() const { return fValidMessages; }
    QPushButton *AllFloorsButton() const { return fAllFloors; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storeSequence(int car);
    void loadSequence(int car);

    const TMasterPanel &fPanel;
    TDemoFloors fFloors;
    int fShownCar = 0; // 0-based car whose sequence the box holds
    QSpinBox *fCar = nullptr;
    QPlainTextEdit *fSequence = nullptr;
    QPlainTextEdit *fModifiers = nullptr;
    QLineEdit *fValidMessages = nullptr;
    QPushButton *fAllFloors = nullptr;
};

} // namespace zp
