#pragma once
// "Properties": one element's place and size, name, layers, car number,
// control flags, door-signal modifiers (message elements) and list settings
// (destination elements), and the background piece behind it. Without the
// sizeable flag it only places the selection frame (a group's "Position").
// Preview and the centre buttons show the new place on the design; when the
// dialog closes everything is as before, and Result() is what the user chose.
#include "surface/elementproperties.h"

#include <QDialog>
#include <QImage>
#include <QRect>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zp {

class TBaseDisplay;
class TMasterPanel;
class TStretchHandle;

class TPropDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPropDialog(QWidget *parent = nullptr);

    // Car numbers: stored 0..7 are cars 1..8, 9..16 cars 9..16, 18..25 cars
    // 17..24 (8 and 17 are no car).
    static int CarShown(int stored);
    static int CarStored(int shown);
    // A position edit's value: the trimmed whole number, else -1 (OK and
    // Preview refuse such text first).
    static int EditValue(const QString &text);

    // ---- What the dialog edits ----
    void SetSelectedControl(TBaseDisplay *control);
    void SetSelectedFrame(TStretchHandle *frame);
    void SetSizeable(bool value);
    void SetSingleCar(bool value);
    void SetCarMaximum(int value);
    void SetShowDoorTab(bool value);
    void SetShowSettingsTab(bool value);
    void SetFloorString(const QString &value) { fFloorString = value; }
    void SetImageBkgnd(const QImage &piece) { fImageBkgnd = piece; }

    // Fills the dialog from an element of panel, as the element popup opens it.
    void ReadElement(TMasterPanel &panel, TBaseDisplay *element);
    // What the dialog holds: for a group, Bounds is the frame's new place.
    TElementProperties Result() const;
    // The element or frame back where the dialog found it (after a preview).
    void EndPreview();
    // The centre buttons centre on a design of this size.
    void SetDesignSize(QSize size) { fDesignSize = size; }

    // ---- Values ----
    void SetCarNumber(int stored);
    int GetCarNumber() const { return fCarNumber; }
    void SetElementName(const QString &value);
    QString GetElementName() const;
    void SetLayer(int value);
    int GetLayer() const;
    void SetHideLayers(const QString &value);
    QString GetHideLayers() const;
    void SetControlFlags(std::uint32_t value);
    std::uint32_t GetControlFlags() const;
    void SetIgnoreDoorSignal(bool value);
    bool GetIgnoreDoorSignal() const;
    void SetInvertDoorSignal(bool value);
    bool GetInvertDoorSignal() const;
    void SetDestFlags(std::uint8_t value);
    std::uint8_t GetDestFlags() const;
    void SetNumRows(int value);
    int GetNumRows() const;
    void SetNumCols(int value);
    int GetNumCols() const;
    int GetNumCells() const { return GetNumRows() * GetNumCols(); }
    void SetScrollDelay(int value);
    int GetScrollDelay() const;
    void SetFlashRate(int value);
    int GetFlashRate() const;
    void SetValidFloors(const QString &value);
    QString GetValidFloors() const;
    QString CellSizeText() const;

    bool TabShown(const QString &title) const;

    // ---- Buttons ----
    void Preview();
    void CenterHorz();
    void CenterVert();
    void CopyBackground();
    void AllFloors();
    void accept() override;
    void reject() override;

signals:
    // The edited control moved or changed size; the surface shows it again.
    void controlMoved();

private:
    QRect ControlBounds() const;
    // The four position edits hold whole numbers (width and height at least
    // 1); else an error names the first that does not.
    bool CheckBoundsText() const;
    void SetControlBounds(const QRect &r);
    void ShowStartBounds();
    void UpdateTabs();
    void UpdateCellSize();

    TBaseDisplay *fControl = nullptr;
    TStretchHandle *fFrame = nullptr;
    QRect fStart;
    QSize fDesignSize{640, 480};
    QWidget *fNameLabel = nullptr;
    bool fSizeable = true;
    bool fSingleCar = false;
    bool fShowDoor = false;
    bool fShowSettings = false;
    bool fHallIOShown = false;
    bool fLastPreviewOK = false;
    int fCarNumber = 0;
    QString fFloorString;
    QImage fImageBkgnd;

    QTabWidget *fTabs;
    QWidget *fPositionTab, *fBackgroundTab, *fLayerTab, *fCarTab, *fDoorTab, *fSettingsTab;
    QLineEdit *fTop, *fLeft, *fWidth, *fHeight, *fName;
    QRadioButton *fToClipboard, *fToFile;
    QSpinBox *fLayer;
    QLineEdit *fHideLayers;
    QCheckBox *fHideDBD, *fHideETA;
    QLabel *fCarLabel;
    QSpinBox *fCar;
    QCheckBox *fHallIO;
    QCheckBox *fIgnoreDoor, *fInvertDoor;
    QSpinBox *fRows, *fCols, *fScrollDelay, *fFlashRate;
    QLabel *fCellSize;
    QCheckBox *fFixed, *fReversed;
    QLineEdit *fFloors;
};

} // namespace zp
