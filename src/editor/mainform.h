#pragma once
// The main window: shows the design document on the design surface, owns the
// selection frame and rubber band, the simulator of view state, the menus,
// tool bar and status line, and dispatches the commands. Every message goes
// through the user-interface seam.
#include "demo/demodataprocess.h"
#include "editor/designdocument.h"
#include "editor/designsurface.h"
#include "editor/elementeditors.h"
#include "editor/stretchhandle.h"
#include "media/displaystate.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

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
class TOptionsDialog;
class TOrderDialog;
class TAlignmentDialog;
class TPropDialog;
class TRecentFiles;
class TUndoHistory;

// The placement buttons, Pointer first, then in the order GetEditorControl tests them.
enum TPlacement {
    plPointer,
    plTime,
    plTemperature,
    plFloor,
    plDirection,
    plMessages,
    plStockTicker,
    plDestination,
    plGeneric,
    plRealTime,
    plCount
};

// A menu item that stands for an element (none for an informational item).
class TBaseDMenuItem : public QAction {
    Q_OBJECT
public:
    TBaseDMenuItem(const QString &text, TBaseDisplay *element, QObject *parent)
        : QAction(text, parent), FBaseDisplay(element) {}
    TBaseDisplay *BaseDisplay() const { return FBaseDisplay; }

private:
    TBaseDisplay *FBaseDisplay;
};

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
    TUndoHistory &History() { return *fHistory; }

    // Menu and tool bar commands.
    void FileNew();
    void FileOpenItemClick();
    // True when the design was written (false: cancelled, read-only or failed
    // with the error shown).
    bool FileSave();
    bool FileSaveAs();
    void FileExitItemClick();
    // The files dropped on the window.
    void DropFiles(const QStringList &paths);
    bool FormCloseQuery();
    void UpdateButtons();
    bool EditingAllowed();

    // ---- Packaging commands ----
    void CollectForTransfer1Click();
    void MakeUSBInstaller1Click();
    void ConvertCollectiontoDesign1Click();
    void SelectBackground();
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

    // ---- Placement and selection ----
    TBaseDisplay *CurrentControl() const;
    void SetCurrentControl(TBaseDisplay *control);
    // Class name of the placement button that is down; empty for the Pointer.
    QString GetEditorControl() const;
    TPlacement CheckedPlacement() const;
    // A click on a placement button (it goes down first).
    void ClickPlacement(TPlacement placement);
    void PlacementClick(TPlacement placement);
    void PointerBtnClick();
    void DeleteCurrentControl();
    // The editor of the one selected element ("&Edit", double click on the frame).
    void EditCurrentControl();
    // The editor the popup entry chose for the one selected element.
    void EditCurrentControlWith(TEditCommand command);
    TBaseDisplay *ShowSelectControlPopup(QPoint pos);
    void BandMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void FrameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    // The properties of the one selected element; a group's position and alignment.
    void PropertiesClick();
    void Position1Click();
    void Alignment1Click();

    // ---- Clipboard, ordering and visibility ----
    void CopyBtnClick();
    void CutBtnClick();
    void PasteBtnClick();
    void BringToFront1Click();
    void SendToBack1Click();
    void Hide1Click();
    void ShowAllClick();
    void ElementsClick();
    void ChangeOrderClick();
    // "Name  L = 1 ML =  F = D"
    static QString ElementListLine(const TBaseDisplay *element);
    // The caption of an element in the select popup.
    static QString SelectPopupCaption(const TBaseDisplay *element);

    // ---- Window pieces, for the tests and the program's main ----
    TMasterPanel *DisplayPanel() const { return fDocument->Panel(); }
    TDesignSurface *Surface() const { return fSurface; }
    QScrollArea *ScrollBox() const { return fScrollBox; }
    TZoomControl *Zoom() const { return fZoom; }
    TStretchHandle &StretchHandle() { return fStretchHandle; }
    TBandingBox &BandingBox() { return fBandingBox; }
    TDemoDataProcess &Demo() { return *fDemo; }
    QTimer &Timer() { return fTimer; }
    QLabel *StatusLabel() const { return fStatusLb; }
    QLabel *HintLabel() const { return fHintLb; }
    QProgressBar *ProgressBar() const { return fProgressBar; }
    QAction *PlacementAction(TPlacement placement) const { return fPlacement[placement]; }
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

    // How a popup menu is shown and answered: the chosen action or none.
    // Tests replace it; the program shows the menu at the cursor.
    std::function<QAction *(QMenu &, QPoint)> PopupExec;
    // How the order dialog is run: true for "Apply".
    std::function<bool(TOrderDialog &)> OrderDialogExec;
    // How Design Setup is run: true for OK.
    std::function<bool(TOptionsDialog &)> OptionsDialogExec;
    // How the properties and alignment dialogs are run: true for OK.
    std::function<bool(TPropDialog &)> PropDialogExec;
    std::function<bool(TAlignmentDialog &)> AlignmentDialogExec;
    // How the element editors are run: true for OK.
    std::function<bool(QDialog &)> EditorDialogExec;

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
    void FrameLockFollows();
    void SelectElementState(TBaseDisplay *element, TDisplayState state);
    void ShowElementPopup(TBaseDisplay *element);
    TBaseDisplay *PlaceElement(const QString &className, const QRect &band);
    void RestoreSettings();
    void StoreSettings();
    // Runs a command; an error it raises is shown in an error box.
    void Guard(const std::function<void()> &command);
    // The history's hooks: the selection around an undone or redone step.
    void ConnectHistory();

    QString fBaseTitle;
    // Declared first: the design outlives the frame and the simulator pointing into it.
    std::unique_ptr<TDesignDocument> fDocument;
    std::unique_ptr<TUndoHistory> fHistory;
    TStretchHandle fStretchHandle;
    TBandingBox fBandingBox;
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
    QAction *fCutAct = nullptr;
    QAction *fCopyAct = nullptr;
    QAction *fPasteAct = nullptr;
    QAction *fLayoutStateAct = nullptr;
    QAction *fLockAct = nullptr;
    QAction *fBackgroundAct = nullptr;
    std::array<QAction *, plCount> fPlacement{};
    QActionGroup *fPlacementGroup = nullptr;
    QAction *fOptionsAct = nullptr;
    QAction *fDemoPropAct = nullptr;
    QAction *fSimTimeAct = nullptr;
    QAction *fSampleDataAct = nullptr;
    QAction *fShowTempAct = nullptr;
    QAction *fShowAllAct = nullptr;
    QAction *fChangeOrderAct = nullptr;
    QMenu *fFileMenu = nullptr;
    QMenu *fEditMenu = nullptr;
    QMenu *fConfigMenu = nullptr;
    QMenu *fElementsMenu = nullptr;
    QMenu *fHelpMenu = nullptr;
};

} // namespace zp
