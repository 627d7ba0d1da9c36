/*
 * Edits a temperature element through a sample of the same type. Scale, degree mark and sample
 * value each write to the sample as they change, and the sample is what WriteElement copies out.
 * EditTemperatureDsp ties the steps together: read the element, show the dialog, and write back
 * only after it is accepted.
 */
#include "editor/dialogs/temperaturedspdialog.h"

#include "editor/elementeditors.h"
#include "editor/widgets/fonttoolbar.h"
#include "storage/dispdataitem.h"
#include "surface/tempdisplay.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zp {

TTemperatureDspDialog::TTemperatureDspDialog(QWidget *parent) : TFormatDialog(parent)
{
    setWindowTitle(QStringLiteral("Temperature Display Edit"));
    SetSample(std::make_unique<TTempDisplay>());

    auto *row = new QHBoxLayout;
    auto *scale = new QGroupBox(QStringLiteral("Temperature Scale"), this);
    auto *scaleLayout = new QVBoxLayout(scale);
    const char *const names[3] = {"Celcius", "Farenheit", "Follow Time Temp"};
    // The button's index is itself the output format number, so the order of the names matters to
    // SetOutputFormat and to ReadElement.
    for (int i = 0; i < 3; ++i) {
        fScale[i] = new QRadioButton(QLatin1String(names[i]), scale);
        scaleLayout->addWidget(fScale[i]);
        connect(fScale[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing another scale toggles two buttons; the one going off is ignored, so the
            // format is set once.
            if (on && TempSample())
                TempSample()->SetOutputFormat(i);
        });
    }
    row->addWidget(scale);

    auto *right = new QVBoxLayout;
    fDegree = new QCheckBox(QStringLiteral("Show Degree Symbol"), this);
    connect(fDegree, &QCheckBox::toggled, this, [this](bool on) {
        // Any text becomes the unit text of the scale shown.
        if (TempSample())
            TempSample()->SetDisplayFormat(on ? TTempDisplay::DegreesF : QString());
    });
    right->addWidget(fDegree);
    auto *form = new QFormLayout;
    fSampleValue = new QLineEdit(this);
    fSampleValue->setObjectName(QStringLiteral("SampleValue"));
    // The sign counts towards the three characters, so typed values run from -99 to 999.
    fSampleValue->setMaxLength(3);
    fSampleValue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]{0,3}")), fSampleValue));
    fSampleValue->setMaximumWidth(fSampleValue->fontMetrics().horizontalAdvance(QStringLiteral("-8888")) + 12);
    connect(fSampleValue, &QLineEdit::textChanged, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // An empty field or a lone sign is no number and shows as 0.
        if (TempSample())
            TempSample()->SetTemperature(ok ? value : 0);
    });
    form->addRow(QStringLiteral("Sample Value"), fSampleValue);
    right->addLayout(form);
    right->addStretch(1);
    row->addLayout(right, 1);
    Body()->addLayout(row);

    setTabOrder(fScale[0], fScale[1]);
    setTabOrder(fScale[1], fScale[2]);
    setTabOrder(fScale[2], fDegree);
    setTabOrder(fDegree, fSampleValue);
}

// Gives null when there is no sample or it has another type, which the handlers above check before
// use.
TTempDisplay *TTemperatureDspDialog::TempSample() const { return dynamic_cast<TTempDisplay *>(Sample()); }

void TTemperatureDspDialog::ReadElement(const TTempDisplay &element)
{
    TTempDisplay *sample = TempSample();
    ReadCommon(element);
    // With the signals blocked, filling the controls can't write back to the sample, which
    // receives the element's own values directly.
    const QSignalBlocker blockDegree(fDegree);
    const QSignalBlocker blockValue(fSampleValue);
    sample->SetOutputFormat(element.OutputFormat());
    sample->SetDisplayFormat(element.DisplayFormat());
    sample->SetInputFormat(element.InputFormat());
    sample->SetTemperature(element.RawTemperature());
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(fScale[i]);
        // Checking one button may uncheck another whose signals are not blocked, but its handler
        // ignores the off state.
        fScale[i]->setChecked(i == element.OutputFormat());
    }
    // The box shows only whether there is a display format: any text ticks it, an empty one clears
    // it.
    fDegree->setChecked(!element.DisplayFormat().isEmpty());
    fSampleValue->setText(QString::number(element.RawTemperature()));
    // Brings the tool bar up to date once the sample holds its new values.
    ToolBar()->Refresh();
}

void TTemperatureDspDialog::WriteElement(TTempDisplay &element) const
{
    const TTempDisplay *sample = TempSample();
    const TDispDataItem item = Item();
    element.SetDispData(&item);
    // The value is taken in the sample's input unit, so the element shows
    // what the sample shows whatever the scale.
    element.SetOutputFormat(sample->OutputFormat());
    element.SetDisplayFormat(sample->DisplayFormat());
    element.SetInputFormat(sample->InputFormat());
    element.SetTemperature(sample->RawTemperature());
}

// Returns true only when the element was written. A null element, one of another type or a
// cancelled dialog gives false and leaves the element unchanged.
bool EditTemperatureDsp(TEditRequest &request)
{
    auto *element = dynamic_cast<TTempDisplay *>(request.Element);
    if (!element)
        return false;
    TTemperatureDspDialog dialog(request.Parent());
    dialog.ReadElement(*element);
    dialog.SetImageBkgnd(request.Background);
    if (!request.Exec(dialog))
        return false;
    dialog.WriteElement(*element);
    return true;
}

} // namespace zp
