#pragma once
// The simulated clock and temperature of the demo. The pickers open at the
// simulated date and time; OK keeps them as offsets from the real clock, so
// the simulated clock keeps running, and lets the simulator send them.
#include <QDialog>

class QDateEdit;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace zp {

class TDemoDataProcess;

class TSimTDTDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSimTDTDialog(TDemoDataProcess &demo, QWidget *parent = nullptr);

    QTimeEdit *TimeEdit() const { return fTime; }
    QDateEdit *DateEdit() const { return fDate; }
    QSpinBox *TemperatureEdit() const { return fTemperature; }
    QRadioButton *CelsiusButton() const { return fCelsius; }
    QRadioButton *FahrenheitButton() const { return fFahrenheit; }

    void accept() override;

private:
    TDemoDataProcess &fDemo;
    QTimeEdit *fTime = nullptr;
    QDateEdit *fDate = nullptr;
    QSpinBox *fTemperature = nullptr;
    QRadioButton *fCelsius = nullptr;
    QRadioButton *fFahrenheit = nullptr;
};

} // namespace zp
