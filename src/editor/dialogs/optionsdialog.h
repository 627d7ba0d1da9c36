#pragma once
// "Design Setup": the design-wide settings of the master panel - floor names
// per car, the display controller's data options, the live-data type, the
// design resolution and the multi-car input timeout rules. The dialog edits
// copies; Result() is what the user chose, for the document to apply.
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/designsetup.h"
#include "surface/livedata.h"

#include <QDialog>
#include <QSize>

#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zp {

class TMasterPanel;
class TRangeListEdit;

class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    struct TResolution {
        const char *Caption;
        int Width;
        int Height;
    };
    // The resolutions in the order they are read back.
    static const std::vector<TResolution> &Resolutions();

    explicit TOptionsDialog(QWidget *parent = nullptr);

    // Everything the dialog shows of the panel, in the order the window sets it.
    void LoadFromPanel(const TMasterPanel &panel);
    TDesignSetup Result() const;

    void SetUseAscii(bool value);
    bool GetUseAscii() const;
    void SetMultiCar(bool value);
    bool GetMultiCar() const;
    void SetFloorNames(const TFloorNames &names);
    const TFloorNames &GetFloorNames() const { return fFloorNames; }
    void SetLiveDataType(TLiveDataType value);
    TLiveDataType GetLiveDataType() const;
    void SetDesignRes(QSize size);
    QSize GetDesignRes() const;
    void SetMCRedirectData(const TMCRedirectData &redirect);
    const TMCRedirectData &GetMCRedirectData() const { return fRedirect; }

    // The car whose floor list and rule the pages show (from 1).
    int ShownCar() const { return fShownCar; }

    // The controls, for the tests and the screenshots.
    QTabWidget *Pages() const { return fPages; }
    TRangeListEdit *FloorList() const { return fFloorList; }
    QSpinBox *CarNumber() const { return fCarNumber; }
    QLabel *CarNumberLabel() const { return fCarLabel; }
    QCheckBox *MultiCarBox() const { return fMultiCar; }
    QCheckBox *UseAsciiBox() const { return fUseAscii; }
    QCheckBox *ZeroScanBox() const { return fZeroScan; }
    QCheckBox *MCTimeoutBox() const { return fMCTimeout; }
    QCheckBox *MultiCarV2Box() const { return fMultiCarV2; }
    QRadioButton *NoLiveData() const { return fNoLive; }
    QRadioButton *TrafficData() const { return fTraffic; }
    QRadioButton *StockTicker() const { return fStock; }
    QRadioButton *TrafficNoStock() const { return fTrafficNoStock; }
    QCheckBox *DestinationBox() const { return fDestination; }
    QCheckBox *GenericBox() const { return fGeneric; }
    QCheckBox *IntercomBox() const { return fIntercom; }
    QCheckBox *EmsBox() const { return fEms; }
    QRadioButton *TwoWayNone() const { return fTwoWayNone; }
    QRadioButton *TwoWayEvac() const { return fTwoWayEvac; }
    QRadioButton *TwoWayDeze() const { return fTwoWayDeze; }
    QRadioButton *Resolution(int index) const { return fResolution[std::size_t(index)]; }
    QRadioButton *ResolutionButton(const QString &caption) const;
    QWidget *TimeoutPage() const { return fTimeoutPage; }
    QSpinBox *ChangeCar() const { return fChangeCar; }
    QSpinBox *InCar() const { return fInCar; }
    QSpinBox *TimeoutSeconds() const { return fSeconds; }
    QSpinBox *Scan() const { return fScan; }
    QSpinBox *Flags() const { return fFlags; }
    QSpinBox *MessNum() const { return fMessNum; }
    QDialogButtonBox *Buttons() const { return fButtons; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *MakeFloorPage();
    QWidget *MakeAdvancedPage();
    QWidget *MakeResolutionPage();
    QWidget *MakeTimeoutPage();

    void MultiCarClick(bool checked);
    void MultiCarV2Click(bool checked);
    void UseAsciiClick(bool checked);
    void ZeroScanClick(bool checked);
    void CarNumberFollows();
    void SetCarMaximum(int cars);
    void MCTimeoutClick(bool checked);
    void TwoWayFollowsBoxes();
    void TwoWayClick();
    void CarChanged(int car);
    // The floor list into the shown car's string; false (error shown) when invalid.
    bool StoreFloorList();
    void StoreRule();
    void ShowCar(int car);
    int RuleIndex(int car) const;

    TFloorNames fFloorNames;
    TMCRedirectData fRedirect;
    int fShownCar = 1;
    bool fBothLiveTypes = false;
    bool fSettingTwoWay = false;

    QTabWidget *fPages = nullptr;
    TRangeListEdit *fFloorList = nullptr;
    QSpinBox *fCarNumber = nullptr;
    QLabel *fCarLabel = nullptr;
    QCheckBox *fMultiCar = nullptr;
    QCheckBox *fUseAscii = nullptr;
    QCheckBox *fZeroScan = nullptr;
    QCheckBox *fMCTimeout = nullptr;
    QCheckBox *fMultiCarV2 = nullptr;
    QRadioButton *fNoLive = nullptr;
    QRadioButton *fTraffic = nullptr;
    QRadioButton *fStock = nullptr;
    QRadioButton *fTrafficNoStock = nullptr;
    QCheckBox *fDestination = nullptr;
    QCheckBox *fGeneric = nullptr;
    QCheckBox *fIntercom = nullptr;
    QCheckBox *fEms = nullptr;
    QRadioButton *fTwoWayNone = nullptr;
    QRadioButton *fTwoWayEvac = nullptr;
    QRadioButton *fTwoWayDeze = nullptr;
    std::vector<QRadioButton *> fResolution;
    QWidget *fTimeoutPage = nullptr;
    QSpinBox *fChangeCar = nullptr;
    QSpinBox *fInCar = nullptr;
    QSpinBox *fSeconds = nullptr;
    QSpinBox *fScan = nullptr;
    QSpinBox *fFlags = nullptr;
    QSpinBox *fMessNum = nullptr;
    QDialogButtonBox *fButtons = nullptr;
};

} // namespace zp
