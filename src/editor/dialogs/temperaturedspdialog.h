#pragma once
// "Temperature Display Edit": font and effects of a temperature display on a
// live sample, its scale, the degree symbol and a sample value.
#include "editor/dialogs/formatdialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zp {

struct TEditRequest;
class TTempDisplay;

class TTemperatureDspDialog : public TFormatDialog {
    Q_OBJECT
public:
    explicit TTemperatureDspDialog(QWidget *parent = nullptr);

    // The element's item, size, scale, unit text and temperature into the sample.
    void ReadElement(const TTempDisplay &element);
    // The item, the temperature, the unit text and the scale into the element.
    void WriteElement(TTempDisplay &element) const;

    TTempDisplay *TempSample() const;
    // Celcius, Farenheit, Follow Time Temp (output units 0, 1, 2).
    QRadioButton *ScaleButton(int outputFormat) const { return fScale[outputFormat]; }
    QCheckBox *DegreeBox() const { return fDegree; }
    QLineEdit *SampleValueEdit() const { return fSampleValue; }

private:
    QRadioButton *fScale[3] = {};
    QCheckBox *fDegree = nullptr;
    QLineEdit *fSampleValue = nullptr;
};

// The edit command's entry for a temperature display.
bool EditTemperatureDsp(TEditRequest &request);

} // namespace zp
