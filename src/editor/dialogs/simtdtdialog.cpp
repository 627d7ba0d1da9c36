/*
 * Edits the demo's simulated time, date and temperature. The constructor adds the demo's two
 * millisecond offsets to the real clock to fill the pickers, and accept() does the reverse and
 * stores new offsets. The demo is written in accept() alone, so Cancel leaves it as it was.
 */
#include "editor/dialogs/simtdtdialog.h"

#include "demo/demodataprocess.h"
#include "platform/clock.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zp {

TSimTDTDialog::TSimTDTDialog(TDemoDataProcess &demo, QWidget *parent) : QDialog(parent), fDemo(demo)
{
    setObjectName(QStringLiteral("SimTDTDialog"));
    setWindowTitle(QStringLiteral("Set Simulated Time/Date and Temperture"));
    // One clock reading serves both pickers, so they can't fall on different sides of midnight.
    const QDateTime now = clock().now();
    fTime = new QTimeEdit(now.addMSecs(demo.TimeOffset()).time(), this);
    fTime->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    fDate = new QDateEdit(now.addMSecs(demo.DateOffset()).date(), this);
    fDate->setCalendarPopup(true);
    fDate->setDisplayFormat(QStringLiteral("M/d/yyyy"));

    fTemperature = new QSpinBox(this);
    fTemperature->setRange(-50, 129);
    fTemperature->setValue(demo.Temperature());
    fCelsius = new QRadioButton(QStringLiteral("Celsius"), this);
    fFahrenheit = new QRadioButton(QStringLiteral("Fahrenheit"), this);
    auto *units = new QButtonGroup(this);
    units->addButton(fCelsius, 0);
    units->addButton(fFahrenheit, 1);
    (demo.TempFormat() == 0 ? fCelsius : fFahrenheit)->setChecked(true);
    auto *tempRow = new QHBoxLayout;
    tempRow->addWidget(fTemperature);
    tempRow->addWidget(fCelsius);
    tempRow->addWidget(fFahrenheit);
    tempRow->addStretch(1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Time:"), fTime);
    form->addRow(QStringLiteral("Date:"), fDate);
    form->addRow(QStringLiteral("Temperature"), tempRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);
}

void TSimTDTDialog::accept()
{
    // The date offset pairs the chosen date with the present time of day, so it carries only the
    // change of day. The time offset pairs today's date with the chosen time: at 10:00:00,
    // choosing 12:30:00 stores 9,000,000 ms.
    const QDateTime now = clock().now();
    // Offsets from the clock, so the simulated clock runs on in real time.
    fDemo.SetDateOffset(now.msecsTo(QDateTime(fDate->date(), now.time())));
    fDemo.SetTimeOffset(now.msecsTo(QDateTime(now.date(), fTime->time())));
    fDemo.SetTemperature(fTemperature->value());
    // Uses the same numbering as the constructor's test: 0 is Celsius, 1 is Fahrenheit.
    fDemo.SetTempFormat(fFahrenheit->isChecked() ? 1 : 0);
    // Runs after the four setters, so this pass already works with the new values.
    fDemo.OnTimer();
    QDialog::accept();
}

} // namespace zp
