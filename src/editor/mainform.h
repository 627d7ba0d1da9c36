#pragma once
// The main window: window chrome and dispatch. It shows the design document
// on the design surface, owns the simulator of view state, the menus, tool
// bar and status line, and hands the design's mouse and keys to the
// selection controller (placement, band, frame, popups) and the arrange
// controller (clipboard, order, visibility). Every change of the design is a
// document operation; every message goes through the user-interface seam.
#include "demo/demodataprocess.h"
#include "editor/designdocument.h"
#include "editor/designsurface.h"
#include "editor/arrangecontroller.h"
#include "editor/elementeditors.h"
#include "editor/selectioncontroller.h"
#include "media/displaystate.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QActionGroup;
class QDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QToolBar;

namespace zp {

class TBaseDisplay;
class TZoomControl;
class TMasterPanel;
class TRecentFiles;
class TUndoHistory;

class TMainForm : public QMainWindow, public ISurfaceEvents {
    Q_OBJECT
public:
    static QString BaseTitle(); // "Zephra PI Designer V1.8.0.17"

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- Program start ----
    // The screen checks: false when the program must end (the error was shown).
    static bool CheckScreen(int width, int height, int depth);
    // Screen checks on the primary screen (the window is shown when they
    // pass), then the file named first on the command line. False: end.
    bool StartUp(const QStringList &arguments);

    // ---- The document ----
    TDesignDocument &Document() { return *fDocument; }
    // The changes made to it, for undo and redo.
    TUndoHistory &History() { return fDocument->History(); }
    // What the mouse and keys do on the design, and the clipboard and arrange commands.
    TSelectionController &Selection() { return *fSelection; }
    TArrangeController &Arrange() { return *fArrange; }

    // Menu and tool bar commands.
    void FileNew() { fDocument->FileNew(); }
    void FileOpenItemClick() { fDocument->FileOpen(); }
    // True when the design was written (false: cancelled, read-only or failed
    // with the error shown).
    bool FileSave() { return fDocument->FileSave(); }
    bool FileSaveAs() { return fDocument->FileSaveAs(); }
    void FileExitItemClick() { close(); }
    // The files dropped on the window.
    void DropFiles(const QStringList &paths);
    bool FormCloseQuery() { return fDocument->CloseQuery(); }
    void UpdateButtons();
    bool EditingAllowed() { return fDocument->EditingAllowed(); }

    // ---- Packaging commands ----
    void CollectForTransfer1Click() { fDocument->CollectForTransfer(); }
    void MakeUSBInstaller1Click() { fDocument->MakeUsbInstaller(); }
    void ConvertCollectiontoDesign1Click() { fDocument->MakeDesignSet(); }
    void SelectBackground() { fDocument->SelectBackground(); }
    // "Design &Setup": the dialog, then its settings applied to the design.
    void Options1Click();

    // ---- States ----
    bool InLayoutState() const;
    bool Locked() const;
    // Puts the Layout State / Lock button up or down and runs its handler.
    void SetLayoutState(bool layout);
    void SetLock(bool locked);
    void LayoutStateButtonClick();
    void LockSBnClick();
    void Timer1Timer();
    // The window's key handling, for keys pressed on the design (before the
    // selection frame moves) and keys no control took; true when used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ShowDemoKeys();

    // ---- Placement, selection and arrangement (the controllers') ----
    TBaseDisplay *CurrentControl() const { return fSelection->CurrentControl(); }
    void SetCurrentControl(TBaseDisplay *control) { fSelection->SetCurrentControl(control); }
    QString GetEditorControl() const { return fSelection->GetEditorControl(); }
    TPlacement CheckedPlacement() const { return fSelection->CheckedPlacement(); }
    void ClickPlacement(TPlacement placement) { fSelection->ClickPlacement(placement); }
    void PointerBtnClick() { fSelection->PointerBtnClick(); }
    void DeleteCurrentControl() { fSelection->DeleteCurrentControl(); }
    void EditCurrentControl() { fSelection->EditCurrentControl(); }
    void EditCurrentControlWith(TEditCommand command) { fSelection->EditCurrentControlWith(command); }
    void PropertiesClick() { fSelection->PropertiesClick(); }
    void Position1Click() { fSelection->Position1Click(); }
    void Alignment1Click() { fSelection->Alignment1Click(); }
    void CopyBtnClick() { fArrange->CopyBtnClick(); }
    void CutBtnClick() { fArrange->CutBtnClick(); }
    void PasteBtnClick() { fArrange->PasteBtnClick(); }
    void BringToFront1Click() { fArrange->BringToFront1Click(); }
    void SendToBack1Click() { fArrange->SendToBack1Click(); }
    void Hide1Click() { fArrange->Hide1Click(); }
    void ShowAllClick() { fArrange->ShowAllClick(); }
    void ElementsClick() { fArrange->ElementsClick(*fElementsMenu); }
    void ChangeOrderClick() { fArrange->ChangeOrderClick(); }
    // "&Demo Properties" and "&Sample Traffic/Intercomm Data".
    void DemoPropertiesClick();
    void SampleDataClick();

    // ---- Window pieces, for the tests and the program's main ----
    TMasterPanel *DisplayPanel() const { return fDocument->Panel(); }
    TDesignSurface *Surface() const { return fSurface; }
    QScrollArea *ScrollBox() const { return fScrollBox; }
    TZoomControl *Zoom() const { return fZoom; }
    TStretchHandle &StretchHandle() { return fSelection->Frame(); }
    TBandingBox &BandingBox() { return fSelection->Band(); }
    TDemoDataProcess &Demo() { return *fDemo; }
    QTimer &Timer() { return fTimer; }
    QLabel *StatusLabel() const { return fStatusLb; }
    QLabel *HintLabel() const { return fHintLb; }
    QProgressBar *ProgressBar() const { return fProgressBar; }
    QAction *PlacementAction(TPlacement placement) const { return fSelection->PlacementAction(placement); }
    QAction *LayoutStateAction() const { return fLayoutStateAct; }
    QAction *LockAction() const { return fLockAct; }
    QAction *SaveAsAction() const { return fSaveAsAct; }
    QAction *SaveAction() const { return fSaveAct; }
    QAction *CollectAction() const { return fCollectAct; }
    QAction *SampleDataAction() const { return fSampleDataAct; }
    // The sample-data command is offered (its dialog comes with the demo dialogs).
    bool SampleDataEnabled() const { return fSampleDataEnabled; }
    QAction *ShowTempAction() const { return fShowTempAct; }
    QMenu *ElementsMenu() const { return fElementsMenu; }
    QMenu *FileMenu() const { return fFileMenu; }
    QMenu *EditMenu() const { return fEditMenu; }
    const TRecentFiles &RecentFiles() const { return *fRecentFiles; }
    // The status text shown (the simulator's state in view state).
    QString StatusText() const;

signals:
    // Once, after the design was painted for the first time.
    void firstFramePainted();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // ISurfaceEvents
    void SurfaceMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void ElementMouseDown(TBaseDisplay *element, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                          QPoint pos) override;
    void FrameDoubleClick() override;
    void SurfaceHover(TBaseDisplay *element) override;
    bool SurfaceKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectDocument();
    void ShowPanel();
    void AttachDemo();
    void FitWindowToPanel();
    void FormResize();
    void RebuildRecentMenu();
    void AddRecentFile(const QString &path);
    void SetStatusText(const QString &text);
    void SetHintText(const QString &text);
    void SetCaptionFor(const QString &path);
    void RestoreSettings();
    void StoreSettings();
    // The history's hooks: the selection around a step.
    void ConnectHistory();

    QString fBaseTitle;
    // Declared first: the design outlives the frame and the simulator pointing into it.
    std::unique_ptr<TDesignDocument> fDocument;
    TSelectionController *fSelection = nullptr;
    TArrangeController *fArrange = nullptr;
    // The selection around a step that makes no element of its own.
    std::vector<TBaseDisplay *> fSelectedBefore;
    std::unique_ptr<TDemoDataProcess> fDemo;
    std::unique_ptr<TRecentFiles> fRecentFiles;
    QTimer fTimer;
    bool fDestroying = false;
    bool fFirstFrameSeen = false;
    bool fSampleDataEnabled = false;

    QToolBar *fSpeedPanel = nullptr;
    QScrollArea *fScrollBox = nullptr;
    TDesignSurface *fSurface = nullptr;
    TZoomControl *fZoom = nullptr;
    QLabel *fStatusLb = nullptr;
    QLabel *fHintLb = nullptr;
    QProgressBar *fProgressBar = nullptr;

    QAction *fNewAct = nullptr;
    QAction *fCloseAct = nullptr;
    QAction *fOpenAct = nullptr;
    QAction *fCollectAct = nullptr;
    QAction *fUsbAct = nullptr;
    QAction *fDesignSetAct = nullptr;
    QAction *fSaveAct = nullptr;
    QAction *fSaveAsAct = nullptr;
    QAction *fExitAct = nullptr;
    QAction *fRecentSeparator = nullptr;
    QList<QAction *> fRecentActs;
    QAction *fLayoutStateAct = nullptr;
    QAction *fLockAct = nullptr;
    QAction *fBackgroundAct = nullptr;
    QAction *fOptionsAct = nullptr;
    QAction *fDemoPropAct = nullptr;
    QAction *fSimTimeAct = nullptr;
    QAction *fSampleDataAct = nullptr;
    QAction *fShowTempAct = nullptr;
    QMenu *fFileMenu = nullptr;
    QMenu *fEditMenu = nullptr;
    QMenu *fConfigMenu = nullptr;
    QMenu *fElementsMenu = nullptr;
    QMenu *fHelpMenu = nullptr;
};

} // namespace zp
