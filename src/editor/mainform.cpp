/*
 * Builds the designer's main window and ties the document, selection, arranging, undo history,
 * simulator and drawing surface together. Menu and tool bar actions run their commands through
 * RunGuarded. The document's signals move the surface, simulator and selection from one panel to
 * the next, detaching them before the old panel goes. The checked state of the layout and lock
 * actions is the window's state: it decides whether keys reach the selection or the simulator,
 * whether the timer runs, and which buttons UpdateButtons enables.
 */
#include "editor/mainform.h"

#include "editor/commandguard.h"
#include "editor/dialogs/aboutbox.h"
#include "editor/dialogs/demoprmultidlg.h"
#include "editor/dialogs/demoproperdlg.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/sampdialog.h"
#include "editor/dialogs/simtdtdialog.h"
#include "editor/help.h"
#include "editor/modaldialog.h"
#include "editor/recentfiles.h"
#include "editor/undohistory.h"
#include "editor/zoom.h"
#include "flash/flash.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"
#include "surface/timedatedisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

// A global function, because Q_INIT_RESOURCE cannot be used inside a namespace.
static void InitEditorResources() { Q_INIT_RESOURCE(editoricons); }

namespace zp {

namespace {

// Keys of the settings file.
constexpr const char *kMainFormSection = "MainForm";

// "Short|Long": the tool tip shows the short part, the status line the long one.
void SetHint(QAction *action, const QString &hint)
{
    // "Open|Open a existing File " gives the tool tip "Open" and the rest as status text. A hint
    // without a bar, such as "Background graphic", is used whole for both.
    const qsizetype bar = hint.indexOf('|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

QString TMainForm::BaseTitle() { return ProductName() + QLatin1Char(' ') + ProductVersion(); }

// The order matters: document and selection come before the surface, which is built from the
// selection's frame and band; actions come before the menus and tool bar that hold them, and
// before the document signals whose handlers use them.
TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    InitEditorResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(BaseTitle());
    // Read back before SetCaptionFor adds the path and the "[*]" mark, so later captions start
    // from the plain title.
    fBaseTitle = windowTitle();
    SetCaptionFor(QString());
    setWindowIcon(QIcon(QStringLiteral(":/editor/icons/designer.png")));

    // FormCreate
    fDocument = std::make_unique<TDesignDocument>();
    fSelection = new TSelectionController(*fDocument, this);
    fArrange = new TArrangeController(*fDocument, *fSelection, this);
    fSelection->ShowStatus = [this](const QString &text) { SetStatusText(text); };
    fSelection->ButtonsChanged = [this]() { UpdateButtons(); };
    fArrange->ButtonsChanged = [this]() { UpdateButtons(); };
    fRecentFiles = std::make_unique<TRecentFiles>();
    fDemo = std::make_unique<TDemoDataProcess>();
    // The designer shows times and dates the way this computer writes them
    // (the system locale, unless the program chose another default).
    TDateTimeFormatSettings::SetDefault(TDateTimeFormatSettings::FromLocale(QLocale()));

    fScrollBox = new QScrollArea(this);
    fScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    fScrollBox->setFrameShape(QFrame::NoFrame);
    fScrollBox->setAlignment(Qt::AlignCenter); // centres a design smaller than the window
    fScrollBox->setBackgroundRole(QPalette::Dark);
    fScrollBox->setFocusPolicy(Qt::NoFocus); // keys belong to the design, not to scrolling
    fSurface = new TDesignSurface(fSelection->Frame(), fSelection->Band(), *this);
    fSelection->SetSurface(fSurface);
    fScrollBox->setWidget(fSurface);
    // Flash movies: first frames in layout state, players over the design in view state.
    RegisterFlashGraphic(this);
    // Players are given widget coordinates, so design rectangles go through the surface. The test
    // covers the time when the surface is already gone.
    SetFlashPlayerFactory(MakeFlashPlayerFactory(fSurface, [this](const QRect &r) {
        return fSurface ? fSurface->ToWidget(r) : r;
    }));
    // The surface keeps the size it sets for itself, and the scroll area scrolls or centres it
    // instead of stretching it.
    fScrollBox->setWidgetResizable(false);
    setCentralWidget(fScrollBox);
    // Emitted for the first paint only; the flag is set before the signal, so a paint caused by a
    // receiver does not emit it again.
    connect(fSurface, &TDesignSurface::painted, this, [this]() {
        if (!fFirstFrameSeen) {
            fFirstFrameSeen = true;
            emit firstFramePainted();
        }
    });

    // Runs before the actions exist, which is why the history's Allowed test checks
    // fLayoutStateAct for null.
    ConnectHistory();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    // Ten ticks a second for the simulator. Only the interval is set here; LayoutStateButtonClick
    // starts the timer when view state begins.
    fTimer.setInterval(100);
    connect(&fTimer, &QTimer::timeout, this, [this]() { RunGuarded([this]() { Timer1Timer(); }); });

    ConnectDocument();
    ShowPanel();
    SetCurrentControl(nullptr);
    SetLayoutState(true);
    AttachDemo();

    // The client area holds the design, the tool bar and the status bar exactly.
    const int extra = menuBar()->sizeHint().height() + fSpeedPanel->sizeHint().height() +
                      statusBar()->sizeHint().height();
    resize(DisplayPanel()->Width(), DisplayPanel()->Height() + extra);
    setMinimumSize(200, 200);
    // Comes after the default size so that stored geometry, where there is some, replaces it.
    RestoreSettings();

    setAcceptDrops(true);
    // The wheel over the design or around it.
    fScrollBox->viewport()->installEventFilter(this);
    fSurface->installEventFilter(this);
    // After the window's own wheel filter, so Ctrl+wheel zooms first.
    fZoom = new TZoomControl(*this, *fScrollBox, *fSurface);
    statusBar()->addPermanentWidget(fZoom->Box());
    UpdateButtons();
}

TMainForm::~TMainForm()
{
    // Set first: selection and scroll area are still being taken apart below, and FormResize must
    // not touch the surface from then on.
    fDestroying = true;
    // eventFilter uses the scroll area and the history, so the filters go before either of them
    // does.
    fScrollBox->viewport()->removeEventFilter(this);
    fSurface->removeEventFilter(this);
    fTimer.stop();
    fSelection->SetCurrentControl(nullptr);
    if (fDemo)
        fDemo->SetDisplayPanel(nullptr);
    // The repaint handler and the Flash factory lead back to the window and its surface, so both
    // are cleared while the surface still exists.
    DisplayPanel()->SetRepaintHandler({});
    SetFlashPlayerFactory({});
    UnregisterFlashGraphic();
    // The surface refers to the frame and band; it goes before they do.
    delete fScrollBox;
    fScrollBox = nullptr;
    fSurface = nullptr;
}

void TMainForm::CreateActions()
{
    // The object name is how an action can be found with findChild. The window is the parent and
    // so owns the action.
    auto make = [this](const QString &text, const char *name, const char *icon = nullptr) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (icon)
            a->setIcon(QIcon(QStringLiteral(":/editor/icons/%1.png").arg(QLatin1String(icon))));
        return a;
    };
    // Connects to triggered, which fires when the user picks the action but not when code calls
    // setChecked. The command is captured by value because it outlives this function.
    auto guarded = [this](QAction *a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [this, f]() { RunGuarded(f); });
    };

    fNewAct = make(QStringLiteral("&New"), "New1", "new");
    SetHint(fNewAct, QStringLiteral("New File|Create a new File"));
    fNewAct->setShortcut(QKeySequence::New);
    guarded(fNewAct, [this]() { FileNew(); });
    fCloseAct = make(QStringLiteral("&Close"), "Close1");
    // Close runs the same command as New, so closing a design leaves a new one in the window.
    guarded(fCloseAct, [this]() { FileNew(); });
    fOpenAct = make(QStringLiteral("&Open"), "FileOpenItem", "open");
    SetHint(fOpenAct, QStringLiteral("Open|Open a existing File "));
    fOpenAct->setShortcut(QKeySequence::Open);
    guarded(fOpenAct, [this]() { FileOpenItemClick(); });
    fCollectAct = make(QStringLiteral("Collect For &Transfer"), "CollectForTransfer1");
    guarded(fCollectAct, [this]() { CollectForTransfer1Click(); });
    fUsbAct = make(QStringLiteral("Make &USB Installer"), "MakeUSBInstaller1");
    guarded(fUsbAct, [this]() { MakeUSBInstaller1Click(); });
    fDesignSetAct = make(QStringLiteral("Make &Design Set"), "ConvertCollectiontoDesign1");
    guarded(fDesignSetAct, [this]() { ConvertCollectiontoDesign1Click(); });
    fSaveAct = make(QStringLiteral("&Save"), "FileSaveItem", "save");
    SetHint(fSaveAct, QStringLiteral("Save|Save current file"));
    fSaveAct->setShortcut(QKeySequence::Save);
    guarded(fSaveAct, [this]() { FileSave(); });
    fSaveAsAct = make(QStringLiteral("Save &As..."), "FileSaveAsItem");
    guarded(fSaveAsAct, [this]() { FileSaveAs(); });
    fExitAct = make(QStringLiteral("E&xit"), "FileExitItem");
    guarded(fExitAct, [this]() { FileExitItemClick(); });

    fLayoutStateAct = make(QStringLiteral("Layout State"), "LayoutStateButton", "layout");
    SetHint(fLayoutStateAct, QStringLiteral("Layout State|Select Design or View Layout State"));
    fLayoutStateAct->setCheckable(true);
    guarded(fLayoutStateAct, [this]() { LayoutStateButtonClick(); });
    fLockAct = make(QStringLiteral("Lock"), "LockSBn", "lock");
    SetHint(fLockAct, QStringLiteral("Lock Design|Lock Elements Size and Location"));
    fLockAct->setCheckable(true);
    guarded(fLockAct, [this]() { LockSBnClick(); });
    // The window's states are the document's too: it refuses edits by them.
    connect(fLockAct, &QAction::toggled, fDocument.get(), &TDesignDocument::SetLocked);
    // Uses toggled, unlike the commands above, so the document also learns of changes made in code
    // with setChecked.
    connect(fLayoutStateAct, &QAction::toggled, fDocument.get(), &TDesignDocument::SetLayoutState);

    fBackgroundAct = make(QStringLiteral("Background graphic"), "BackgroundBtn", "background");
    SetHint(fBackgroundAct, QStringLiteral("Background graphic"));
    guarded(fBackgroundAct, [this]() { SelectBackground(); });

    fOptionsAct = make(QStringLiteral("Design &Setup"), "Options1");
    guarded(fOptionsAct, [this]() { Options1Click(); });
    fDemoPropAct = make(QStringLiteral("&Demo Properties"), "DemoProperties1");
    guarded(fDemoPropAct, [this]() { DemoPropertiesClick(); });
    fSimTimeAct = make(QStringLiteral("Simulated &Time/Date and Temp"), "SimulatedTimeDate1");
    guarded(fSimTimeAct, [this]() {
        TSimTDTDialog dialog(Demo(), this);
        ExecDialog(dialog);
    });
    fSampleDataAct = make(QStringLiteral("&Sample Traffic/Intercomm Data"), "SampleTrafficData1");
    guarded(fSampleDataAct, [this]() { SampleDataClick(); });
    fShowTempAct = make(QStringLiteral("Show Temp Button"), "ShowTempButton1");
    fShowTempAct->setCheckable(true);
    // The checked state directly decides whether the temperature placement button is visible.
    connect(fShowTempAct, &QAction::toggled, this,
            [this](bool on) { PlacementAction(plTemperature)->setVisible(on); });
}

void TMainForm::CreateMenus()
{
    fFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fFileMenu->addAction(fNewAct);
    fFileMenu->addAction(fCloseAct);
    fFileMenu->addAction(fOpenAct);
    fFileMenu->addSeparator();
    fFileMenu->addAction(fCollectAct);
    fFileMenu->addAction(fUsbAct);
    fFileMenu->addAction(fDesignSetAct);
    fFileMenu->addSeparator();
    fFileMenu->addAction(fSaveAct);
    fFileMenu->addAction(fSaveAsAct);
    // Kept because the recent files are inserted in front of this separator, between "Save As" and
    // "Exit".
    fRecentSeparator = fFileMenu->addSeparator();
    fFileMenu->addAction(fExitAct);
    // Needs the file menu, its separator and the "Save As" action, all of which exist by now.
    RebuildRecentMenu();

    fEditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    fEditMenu->setObjectName(QStringLiteral("Edit1"));
    // The history owns these two actions; the tool bar shows the same objects, so enabling or
    // disabling them changes both places.
    fEditMenu->addAction(History().UndoAction());
    fEditMenu->addAction(History().RedoAction());

    fConfigMenu = menuBar()->addMenu(QStringLiteral("&Configuration Setup"));
    fConfigMenu->addAction(fOptionsAct);
    fConfigMenu->addAction(fDemoPropAct);
    fConfigMenu->addAction(fSimTimeAct);
    fConfigMenu->addAction(fSampleDataAct);
    fConfigMenu->addAction(fShowTempAct);

    fElementsMenu = menuBar()->addMenu(QStringLiteral("&Elements"));
    fElementsMenu->setObjectName(QStringLiteral("Elements1"));
    fElementsMenu->addAction(fArrange->ShowAllAction());
    fElementsMenu->addAction(fArrange->ChangeOrderAction());
    // ElementsClick runs each time just before the menu opens, so the menu can match the design of
    // that moment.
    connect(fElementsMenu, &QMenu::aboutToShow, this, [this]() { RunGuarded([this]() { ElementsClick(); }); });

    fHelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    // No shortcut is given here; F1 is handled in FormKeyDown, where it depends on the state.
    fHelpMenu->addAction(QStringLiteral("&Contents"), this, [this]() { ShowHelpContents(this); });
    QAction *keys = fHelpMenu->addAction(QStringLiteral("&Demo Keys"));
    connect(keys, &QAction::triggered, this, [this]() { ShowDemoKeys(); });
    QAction *about = fHelpMenu->addAction(QStringLiteral("&About"));
    connect(about, &QAction::triggered, this, [this]() {
        TAboutBox box(this);
        ExecDialog(box);
    });
}

void TMainForm::CreateToolBar()
{
    fSpeedPanel = addToolBar(QStringLiteral("SpeedPanel"));
    fSpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    fSpeedPanel->setMovable(false);
    fSpeedPanel->setFloatable(false);
    fSpeedPanel->setIconSize(QSize(24, 24));
    // Keeps a right click on the tool bar from reaching the main window, whose standard menu would
    // let the user hide the bar.
    fSpeedPanel->setContextMenuPolicy(Qt::PreventContextMenu);
    fSpeedPanel->addAction(fNewAct);
    fSpeedPanel->addAction(fOpenAct);
    fSpeedPanel->addAction(fSaveAct);
    fSpeedPanel->addSeparator();
    fSpeedPanel->addAction(fArrange->CutAction());
    fSpeedPanel->addAction(fArrange->CopyAction());
    fSpeedPanel->addAction(fArrange->PasteAction());
    fSpeedPanel->addAction(History().UndoAction());
    fSpeedPanel->addAction(History().RedoAction());
    fSpeedPanel->addSeparator();
    fSpeedPanel->addAction(fLayoutStateAct);
    fSpeedPanel->addAction(fLockAct);
    fSpeedPanel->addSeparator();
    // Relies on the placement values running from 0 to plCount - 1 without a gap.
    for (int i = 0; i < plCount; ++i)
        fSpeedPanel->addAction(PlacementAction(TPlacement(i)));
    fSpeedPanel->addSeparator();
    fSpeedPanel->addAction(fBackgroundAct);
}

void TMainForm::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusPn"));
    bar->setSizeGripEnabled(false);
    fStatusLb = new QLabel(this);
    fStatusLb->setObjectName(QStringLiteral("StatusLb"));
    fHintLb = new QLabel(this);
    fHintLb->setObjectName(QStringLiteral("HintLb"));
    // Hint and status label share the same place in the bar; SetHintText shows one and hides the
    // other.
    fHintLb->hide();
    fProgressBar = new QProgressBar(this);
    fProgressBar->setObjectName(QStringLiteral("ProgressBar1"));
    fProgressBar->setRange(0, 100);
    fProgressBar->setValue(0);
    fProgressBar->setMaximumWidth(160);
    bar->addWidget(fStatusLb, 1);
    bar->addWidget(fHintLb, 1);
    bar->addPermanentWidget(fProgressBar);
}

// ---- Program start ---------------------------------------------------------------------

bool TMainForm::CheckScreen(int width, int height, int depth)
{
    if (width < 800) {
        showMessage(QStringLiteral("Display MUST be set to Desktop area of 800 x 600 pixels or more to run this "
                                   "program\nDisplay Currently set for Desktop area of ") +
                        QString::number(width) + QStringLiteral(" x ") + QString::number(height) +
                        QStringLiteral(" pixels."),
                    TMsgKind::mkError);
        return false;
    }
    // A depth of 24 passes silently, 8 passes with a warning, and 7 or less falls through to the
    // error below.
    if (depth > 7) {
        if (depth == 8)
            showMessage(QStringLiteral("Display is only set for 8 bit color (256 colors)\nImage quality will be poor"),
                        TMsgKind::mkWarning);
        return true;
    }
    showMessage(QStringLiteral("Display MUST be set to 8 bit color (256 Colors) or more to run this program.\n"
                               "Display Currently set for ") +
                    QString::number(depth) + QStringLiteral(" bit color"),
                TMsgKind::mkError);
    return false;
}

bool TMainForm::StartUp(const QStringList &arguments)
{
    // Without a primary screen the size and depth become 0, which CheckScreen refuses by its width
    // test.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(0, 0);
    const int depth = screen ? screen->depth() : 0;
    // The window shows before the 8-bit warning; a refused screen shows nothing.
    if (size.width() >= 800 && depth > 7)
        show();
    if (!CheckScreen(size.width(), size.height(), depth))
        return false;
    // Only the first argument is opened, and only if it is an existing file; otherwise the window
    // starts with its empty design.
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile()) {
        const QString path = arguments.first();
        QGuiApplication::clipboard()->setText(path);
        // The result stays true whatever comes of opening the file: only a refused screen ends the
        // program here.
        RunGuarded([&]() { fDocument->OpenDocument(path, true); });
    }
    return true;
}

// ---- Settings --------------------------------------------------------------------------

void TMainForm::RestoreSettings()
{
    const TSettings &s = settings();
    const QString sec = QLatin1String(kMainFormSection);
    // "Width" stands for the whole group: without it nothing has been stored yet, and the size
    // from the constructor stays.
    if (!s.contains(sec, QStringLiteral("Width")))
        return;
    const int w = s.readInteger(sec, QStringLiteral("Width"), width());
    const int h = s.readInteger(sec, QStringLiteral("Height"), height());
    const int l = s.readInteger(sec, QStringLiteral("Left"), x());
    const int t = s.readInteger(sec, QStringLiteral("Top"), y());
    // The same lower limit of 200 as the window's minimum size, applied to whatever the settings
    // file holds.
    resize(std::max(w, 200), std::max(h, 200));
    move(l, t);
    // 2 is the value StoreSettings writes for a maximized window. The normal size is set first, so
    // leaving the maximized state returns to it.
    if (s.readInteger(sec, QStringLiteral("WindowState"), 0) == 2)
        setWindowState(Qt::WindowMaximized);
}

void TMainForm::StoreSettings()
{
    TSettings &s = settings();
    const QString sec = QLatin1String(kMainFormSection);
    // For a maximized window this is the geometry it goes back to, not the full screen. The
    // current geometry is used when no normal one is known.
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    s.writeInteger(sec, QStringLiteral("Left"), g.x());
    s.writeInteger(sec, QStringLiteral("Top"), g.y());
    s.writeInteger(sec, QStringLiteral("Width"), g.width());
    s.writeInteger(sec, QStringLiteral("Height"), g.height());
    s.writeInteger(sec, QStringLiteral("WindowState"), isMaximized() ? 2 : 0);
    // A settings file that cannot be written is reported here and does not keep the window from
    // closing.
    try {
        s.save();
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkError);
    }
}

// ---- Status line -----------------------------------------------------------------------

void TMainForm::SetStatusText(const QString &text) { fStatusLb->setText(text); }

QString TMainForm::StatusText() const { return fStatusLb->text(); }

void TMainForm::SetHintText(const QString &text)
{
    // An empty text ends the hint and brings the status label back with its text unchanged, since
    // SetStatusText writes to the hidden label too.
    fHintLb->setText(text);
    fHintLb->setVisible(!text.isEmpty());
    fStatusLb->setVisible(text.isEmpty());
}

bool TMainForm::event(QEvent *e)
{
    // Handled here instead of in QMainWindow, which would show the tip as a temporary message
    // across the status bar.
    if (e->type() == QEvent::StatusTip) {
        SetHintText(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// ---- The panel -------------------------------------------------------------------------

void TMainForm::ConnectHistory()
{
    TUndoHistory &history = History();
    history.Allowed = [this]() { return fLayoutStateAct && InLayoutState(); };
    // The selection is remembered and then dropped before a step, so that no frame refers to an
    // element the step replaces or removes.
    history.BeforeChange = [this]() {
        fSelectedBefore = fSelection->Selected();
        SetCurrentControl(nullptr);
    };
    history.AfterChange = [this](const std::vector<TBaseDisplay *> &touched) {
        // A step that names no elements (an order, the design's settings)
        // keeps the selection, where its elements are still on the design.
        std::vector<TBaseDisplay *> shown;
        QSet<const TBaseDisplay *> onPanel; // one pass, not a search per element
        for (int i = 0; i < DisplayPanel()->ChildCount(); ++i)
            onPanel.insert(DisplayPanel()->Child(i));
        // A remembered pointer may belong to an element that is gone. It is only compared with the
        // panel's children first, and Visible is called on it only when it was found there.
        for (TBaseDisplay *e : touched.empty() ? fSelectedBefore : touched)
            if (onPanel.contains(e) && e->Visible())
                shown.push_back(e);
        fSelectedBefore.clear();
        fSelection->SelectElements(shown);
        // A step can change the size of the design, so the surface is measured again before it is
        // redrawn.
        fSurface->UpdateSize();
        fSurface->update();
        UpdateButtons();
    };
    connect(&history, &TUndoHistory::demoSettingsChanged, this, [this]() { AttachDemo(); });
}

// The window follows the document: nothing points into a panel that goes,
// and each new or loaded design starts in layout state.
void TMainForm::ConnectDocument()
{
    TDesignDocument *doc = fDocument.get();
    // Asked for at the time of use, so the document gets the visible area as it is then, not as it
    // was at start.
    doc->ViewSize = [this]() { return fScrollBox->viewport()->size(); };
    // Runs while the old panel still exists: selection, simulator and surface let go of it here
    // and take the new one in panelChanged.
    connect(doc, &TDesignDocument::panelAboutToChange, this, [this]() {
        fSelectedBefore.clear(); // nothing of the old panel may be selected again
        SetCurrentControl(nullptr);
        fDemo->SetDisplayPanel(nullptr);
        fSurface->SetPanel(nullptr);
    });
    connect(doc, &TDesignDocument::panelChanged, this, [this]() {
        // The surface must have the new panel first, since entering layout state applies the
        // selection and updates the buttons for it.
        ShowPanel();
        SetLayoutState(true);
        AttachDemo();
        UpdateButtons();
    });
    connect(doc, &TDesignDocument::layoutLoaded, this, [this]() {
        fLayoutStateAct->setChecked(true);
        fSurface->SetPanel(DisplayPanel());
        AttachDemo();
        UpdateButtons();
    });
    connect(doc, &TDesignDocument::opened, this, [this]() {
        // The status line tells the simulator's state: it takes over what the
        // opening data showed.
        fDemo->AdoptOpeningPreset();
        SetStatusText(fDemo->CurrentState());
        // Every opened design starts locked.
        fLockAct->setChecked(true);
        // setChecked does not run LockSBnClick, so the selection frame has to be told about the
        // lock separately.
        fSelection->FrameLockFollows();
        FitWindowToPanel();
        FormResize();
        UpdateButtons();
    });
    connect(doc, &TDesignDocument::fileNameChanged, this, [this](const QString &path) {
        SetCaptionFor(path);
        // Whether collecting and saving are possible depends on the file the document now has, so
        // both are asked again with each new name.
        fCollectAct->setEnabled(fDocument->CanCollect());
        fSaveAct->setEnabled(fDocument->CanSave());
    });
    connect(doc, &TDesignDocument::fileUsed, this, [this](const QString &path) { AddRecentFile(path); });
    // Qt shows the modified state at the "[*]" that SetCaptionFor puts in the title.
    connect(doc, &TDesignDocument::modifiedChanged, this, &QWidget::setWindowModified);
}

void TMainForm::ShowPanel() { fSurface->SetPanel(DisplayPanel()); }

void TMainForm::AttachDemo()
{
    fDemo->SetDisplayPanel(DisplayPanel());
}

void TMainForm::FitWindowToPanel()
{
    // Grow (never shrink) so the design and the whole tool bar show, as far
    // as the screen allows; a design larger than the screen scrolls.
    const QSize viewport = fScrollBox->viewport()->size();
    const QSize design = DisplayPanel()->Size();
    // Only the part that does not fit is added: a design 1024 wide in a viewport of 800 widens the
    // window by 224, and one of 640 adds nothing.
    int wantWidth = width() + std::max(0, design.width() - viewport.width());
    int wantHeight = height() + std::max(0, design.height() - viewport.height());
    wantWidth = std::max(wantWidth, fSpeedPanel->sizeHint().width());
    if (QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // The frame's own width is taken off the available room, because resize sets the size
        // without the frame.
        wantWidth = std::min(wantWidth, room.width() - (frameGeometry().width() - width()));
        wantHeight = std::min(wantHeight, room.height() - (frameGeometry().height() - height()));
    }
    // The screen limit can lie below the present size, so each side is compared again and the
    // larger value wins.
    if (wantWidth > width() || wantHeight > height())
        resize(std::max(wantWidth, width()), std::max(wantHeight, height()));
}

void TMainForm::FormResize()
{
    if (fDestroying)
        return;
    fSurface->UpdateSize();
    fSurface->update();
}

// ---- Names and caption -----------------------------------------------------------------

void TMainForm::SetCaptionFor(const QString &path)
{
    // "[*]" is where the title marks a modified design.
    setWindowTitle((path.isEmpty() ? fBaseTitle : fBaseTitle + QStringLiteral(": ") + path) + QStringLiteral("[*]"));
}

void TMainForm::AddRecentFile(const QString &path)
{
    // The menu is rebuilt only when the list reports a change.
    if (fRecentFiles->Add(path))
        RebuildRecentMenu();
}

void TMainForm::RebuildRecentMenu()
{
    for (QAction *a : fRecentActs) {
        fFileMenu->removeAction(a);
        // Deleted later, not at once: choosing a recent file opens it, which can rebuild this menu
        // while that very action is still sending its signal.
        a->deleteLater();
    }
    fRecentActs.clear();
    const QStringList items = fRecentFiles->Items();
    for (int i = 0; i < items.size(); ++i) {
        auto *a = new QAction(TRecentFiles::Caption(i, items[i]), this);
        a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        // Captured by value, so the action keeps its own path after the list has changed.
        const QString path = items[i];
        connect(a, &QAction::triggered, this,
                [this, path]() { RunGuarded([&]() { fDocument->OpenDocument(path, true); }); });
        // Each one goes directly before the separator, which keeps the entries in list order.
        fFileMenu->insertAction(fRecentSeparator, a);
        fRecentActs << a;
    }
    fSaveAsAct->setEnabled(!items.isEmpty());
}

// ---- Document commands -----------------------------------------------------------------

void TMainForm::DropFiles(const QStringList &paths)
{
    // Also answers a drop that carries no file at all.
    if (paths.size() != 1) {
        showMessage(QStringLiteral("Please only drop one file at a time"), TMsgKind::mkInformation);
        return;
    }
    RunGuarded([&]() { fDocument->OpenChosenFile(paths.first()); });
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    // An address that is not a local file is passed on as text, leaving it to the document to
    // accept or refuse it.
    for (const QUrl &url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    DropFiles(paths);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A refusal keeps the window open with the timer still running; settings are stored only once
    // closing is certain.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    fTimer.stop();
    StoreSettings();
    event->accept();
}

// ---- Buttons and states ----------------------------------------------------------------

bool TMainForm::InLayoutState() const { return fLayoutStateAct->isChecked(); }
bool TMainForm::Locked() const { return fLockAct->isChecked(); }

void TMainForm::SetLayoutState(bool layout)
{
    // setChecked fires toggled, which informs the document, but not triggered, so the rest of the
    // state change is run by hand below.
    fLayoutStateAct->setChecked(layout);
    LayoutStateButtonClick();
}

void TMainForm::SetLock(bool locked)
{
    // As with the layout state, the click handler must be called because setChecked does not
    // trigger it.
    fLockAct->setChecked(locked);
    LockSBnClick();
}

void TMainForm::UpdateButtons()
{
    TMasterPanel *panel = DisplayPanel();
    // Editing needs both conditions, layout state and no lock; the placement buttons and the
    // background button follow it.
    const bool editing = !Locked() && InLayoutState();
    fBackgroundAct->setEnabled(editing);

    const TLiveDataType ldt = panel->GetLiveDataType();
    // Starts from off and the plain caption, then each kind of live data switches it on. If
    // several are present the last test that sets a caption wins, so intercom goes before Deze.
    fSampleDataEnabled = false;
    fSampleDataAct->setText(QStringLiteral("&Sample Traffic/Intercomm Data"));
    if (ldt & ldtTraffic)
        fSampleDataEnabled = true;
    if (ldt & ldtEms) {
        fSampleDataEnabled = true;
        fSampleDataAct->setText(QStringLiteral("Sample Deze data"));
    }
    if (ldt & ldtIntercom) {
        fSampleDataEnabled = true;
        fSampleDataAct->setText(QStringLiteral("Sample Evac/Intercom data"));
    }
    fSampleDataAct->setEnabled(fSampleDataEnabled);

    fSelection->UpdatePlacementButtons(ldt, editing);

    // Done on each update while such data is in the design, not only when its kind changes.
    if (fSampleDataEnabled)
        panel->TrafficData().BroadcastNow(true);
    History().UpdateActions();
}

void TMainForm::LayoutStateButtonClick()
{
    fSelection->FrameLockFollows();
    if (InLayoutState()) {
        // The timer stops before the simulator does, so no further tick can overwrite the status
        // text set below.
        fTimer.stop();
        fDemo->SetRunDemo(false);
        SetStatusText(fDemo->CurrentState());
        DisplayPanel()->SetDisplayState(dsLayoutState);
    } else {
        // The selection is dropped before the view starts, so no selection frame is carried into
        // view state.
        SetCurrentControl(nullptr);
        fDemo->StartView(DisplayPanel()); // afresh with each view, running
        fTimer.start();
        fSurface->setFocus(Qt::OtherFocusReason); // the simulator's keys arrive there
        DisplayPanel()->SetDisplayState(dsViewState);
    }
    // Passes the current selection through once more, now that the panel has its new state, and
    // only then are the buttons worked out.
    SetCurrentControl(CurrentControl());
    UpdateButtons();
}

void TMainForm::LockSBnClick()
{
    fSelection->FrameLockFollows();
    // Only locking calls PointerBtnClick; unlocking leaves the chosen tool as it is.
    if (Locked())
        PointerBtnClick();
    UpdateButtons();
}

void TMainForm::Timer1Timer()
{
    fDemo->OnTimer();
    // Written on every tick, so while the simulator runs any other status text lasts a tenth of a
    // second at most.
    SetStatusText(fDemo->CurrentState() + QStringLiteral("  (Running)"));
}

bool TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // In layout state the result tells whether a key was used, so others can still take it. In
    // view state every key goes to the simulator, F1 included, and counts as used.
    if (InLayoutState() || !fDemo) {
        const bool ctrl = modifiers & Qt::ControlModifier;
        if (ctrl && key == Qt::Key_B) {
            SendToBack1Click();
            return true;
        }
        if (ctrl && key == Qt::Key_F) {
            BringToFront1Click();
            return true;
        }
        if (key == Qt::Key_F1) {
            ShowHelpContents(this);
            return true;
        }
        return fSelection->KeyDown(key, modifiers);
    }
    fDemo->KeyDown(TDemoKey{key, modifiers});
    SetStatusText(fDemo->CurrentState());
    return true;
}

bool TMainForm::SurfaceKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Stays false unless FormKeyDown comes to its end, so a key whose command broke off is
    // reported as not used.
    bool used = false;
    RunGuarded([&]() { used = FormKeyDown(key, modifiers); });
    return used;
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    // Keys that no control took, with the focus off the design.
    if (SurfaceKeyDown(event->key(), event->modifiers()))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The history only takes note of the input; the event goes on as usual.
    if (watched == fSurface)
        History().NoteSurfaceInput(*event);
    if (event->type() == QEvent::Wheel && fScrollBox &&
        (watched == fScrollBox->viewport() || watched == fSurface)) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = fScrollBox->verticalScrollBar();
        // One notch of an ordinary wheel reports 120, which moves the design 40 pixels. Turning
        // the wheel away gives a positive value and so scrolls up.
        bar->setValue(bar->value() - wheel->angleDelta().y() / 3);
        // Stops the event here, otherwise the scroll area would scroll a second time by its own
        // step.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowDemoKeys() { showMessage(DemoKeysText(), TMsgKind::mkInformation); }

// ---- The design's events ---------------------------------------------------------------

void TMainForm::SurfaceMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    fSelection->SurfaceMouseDown(button, shift, pos);
}

void TMainForm::ElementMouseDown(TBaseDisplay *element, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                 QPoint pos)
{
    fSelection->ElementMouseDown(element, button, shift, pos);
}

void TMainForm::FrameDoubleClick() { EditCurrentControl(); }

void TMainForm::SurfaceHover(TBaseDisplay *element)
{
    // Leaving all elements passes null, and the empty hint then uncovers the status text again.
    SetHintText(element ? TSelectionController::HoverHint(element) : QString());
}

// ---- Packaging commands ----------------------------------------------------------------

void TMainForm::Options1Click()
{
    if (!EditingAllowed())
        return;
    TOptionsDialog dialog(this);
    dialog.LoadFromPanel(*DisplayPanel());
    if (!DialogAccepted(dialog))
        return;
    // The dialog only returns a result; the panel still has its old size here, which is what makes
    // the comparison below possible.
    const TDesignSetup setup = dialog.Result();
    if (setup.DesignRes != DisplayPanel()->Size())
        SetCurrentControl(nullptr); // a design of another size starts without a selection
    fDocument->ChangeDesignSetup(setup);
    fSurface->UpdateSize(); // the scroll box centres the design at its new size
    // Comes after the document has applied the setup, because the window is fitted to the panel's
    // present size.
    FitWindowToPanel();
    fSurface->update();
    UpdateButtons();
}

void TMainForm::DemoPropertiesClick()
{
    const TMasterPanel &panel = *DisplayPanel();
    // The dialog for several cars is used if the settings ask for it or if the elements on the
    // design call for it, even when the setting is off.
    if (panel.DemoSettings().MultiCar || (panel.ComputedLiveDataType() & ldtMultiCar)) {
        TDemoPrMultiDlg dialog(panel, this);
        if (DialogAccepted(dialog))
            fDocument->SetDemoSettings(dialog.Result());
    } else {
        TDemoProperDlg dialog(panel, this);
        if (DialogAccepted(dialog))
            fDocument->SetDemoSettings(dialog.Result());
    }
}

void TMainForm::SampleDataClick()
{
    // The dialog reads the panel through a const reference or its own copy of the result; the data
    // reaches the design through the document after OK.
    TSampDialog dialog(*DisplayPanel(), this);
    if (DialogAccepted(dialog))
        fDocument->SetSampleData(dialog.Result());
}

} // namespace zp
