#pragma once
// "Demo Properties" of a single-car design: the simulator's timings as
// sliders, the floors it stops at and the priority messages it shows.
// Result() is the design's demo settings with what the user chose.
#include "surface/demosettings.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace zp {

class TMasterPanel;
class TSliderWithLabel;

// The floors a stop list names that the design (car 0's floor names) lacks,
// as written, in list order.
QStringList FloorsNotInDesign(const QString &validFloors, const TMasterPanel &panel);
// The entries of a priority-message list outside 1-63 (numbers the simulator
// cannot show), in list order.
QStringList PrioritiesOutOfRange(const QString &validMessages);
// Shows the refusal for PrioritiesOutOfRange and returns false when there is any.
bool CheckPriorityList(const QString &validMessages);

class TDemoProperDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDemoProperDlg(const TMasterPanel &panel, QWidget *parent = nullptr);

    TDemoSettings Result() const;

    TSliderWithLabel *SpeedSlider() const { return fSpeed; }
    TSliderWithLabel *AcDcSlider() const { return fAcDc; }
    TSliderWithLabel *StopSlider() const { return fStop; }
    TSliderWithLabel *MinRunSlider() const { return fMinRun; }
    TSliderWithLabel *FrequencySlider() const { return fFrequency; }
    TSliderWithLabel *DurationSlider() const { return fDuration; }
    QLineEdit *ValidFloorsEdit() const { return fValidFloors; }
    QLineEdit *ValidMessagesEdit() const { return fValidMessages; }
    QPushButton *AllFloorsButton() const { return fAllFloors; }

    void accept() override;

private:
    int scanRange() const;

    const TMasterPanel &fPanel;
    TSliderWithLabel *fSpeed = nullptr;
    TSliderWithLabel *fAcDc = nullptr;
    TSliderWithLabel *fStop = nullptr;
    TSliderWithLabel *fMinRun = nullptr;
    TSliderWithLabel *fFrequency = nullptr;
    TSliderWithLabel *fDuration = nullptr;
    QLineEdit *fValidFloors = nullptr;
    QLineEdit *fValidMessages = nullptr;
    QPushButton *fAllFloors = nullptr;
};

} // namespace zp
