#include "editor/mainform.h"

#include "editor/dialogs/aboutbox.h"
#include "editor/dialogs/alignmentdialog.h"
#include "editor/dialogs/demoprmultidlg.h"
#include "editor/dialogs/demoproperdlg.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/orderdialog.h"
#include "editor/dialogs/propdialog.h"
#include "editor/dialogs/sampdialog.h"
#include "editor/dialogs/simtdtdialog.h"
#include "editor/help.h"
#include "editor/recentfiles.h"
#include "editor/undohistory.h"
#include "editor/zoom.h"
#include "flash/flash.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"
#include "surface/elementclipboard.h"
#include "surface/masterpanel.h"
#include "surface/timedatedisplay.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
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
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

static void InitEditorResources() { Q_INIT_RESOURCE(editoricons); }

namespace zp {

namespace {

// The element buttons take their hint and icon from the element kind.
struct TPlacementInfo {
    const char *objectName;
    const char *caption;
    const char *className;
};

const TPlacementInfo kPlacements[plCount] = {
    {"PointerBtn", "", ""},
    {"TimeBtn", "", "TTimeDateDisplay"},
    {"TempBtn", "", "TTempDisplay"},
    {"FloorBtn", "", "TFloorDisplay"},
    {"DirectionBtn", "", "TArrowDisplay"},
    {"MessagesBtn", "", "TFMTDisplay"},
    {"StockTickerBtn", "", "TStockTickerDisplay"},
    {"DestinationBtn", " DS", "TDestinationDisplay"},
    {"GenericBtn", "GM", "TGenericDisplay"},
    {"RealTimeBtn", "RTM", "TRealTimeDisplay"},
};

// The Pointer button has no element kind.
const TElementClass kPointerButton{QString(), QString(), nullptr, QStringLiteral("Pointer"), QStringLiteral("pointer")};

const TElementClass &placementKind(const TPlacementInfo &info)
{
    const TElementClass *kind = TElementClasses::Instance().Find(QLatin1String(info.className));
    return kind ? *kind : kPointerButton;
}

// Keys of the settings file.
constexpr const char *kMainFormSection = "MainForm";

const char *const kDemoKeyLines[] = {
    " O - Open Door ",
    " C - Close Door ",
    " Up Arrow Key  - Go up a floor ",
    " Down Arrow Key  - Go down a floor ",
    " G - Start Simulation ",
    " S - Stop Simulation ",
    " Page Down - Down one priority message",
    " Page Up - Up one priority message ",
    " Space - Go to next valid schedule message ",
    " Right Arrow - Next Schedule message ",
    " Left Arrow - Previous Schedule message ",
    " End Key - Decrease Temperature ",
    " Home Key - Increase Temperature ",
    " A - Toggle Arrival Mask",
    " R - Real Time Full Screen toggle on/off ",
    " H - Real Time Half Screen toggle on/off ",
    " D - Destination floor toggle on/off ",
    " E - Erase / Clear Active Destinations ",
    " F - Flash Destination Floor Toggle On/Off ",
    " 0 - Make all channels change the same (MultiChannel)",
    " 1 - 8 - Set 1 - 8 channel to change (MultiChannel)",
    " Shift 1 - 8 - Set 9 - 16 channel to change (MultiChannel)",
    " Ctrl 1 - 8 - Set 17 - 24 channel to change (MultiChannel)",
    " Shift Page Up/Down Priority and IO Messages",
    " Ctrl Page Up/Down Priority and IO Messages (toggle)",
    " Shift+Ctrl Page Up/Down Priority and Hall IO Messages",
    " T - Message Flash Toggle On/Off ",
    " M - Fire Main Toggle On/Off ",
    " L - Fire Alt Toggle On/Off ",
};

// "Short|Long": the tool tip shows the short part, the status line the long one.
void SetHint(QAction *action, const QString &hint)
{
    const qsizetype bar = hint.indexOf('|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QString EscapeAmpersands(QString text) { return text.replace('&', QStringLiteral("&&")); }

} // namespace

// ---- Construction ------------------------------------------------------------------------

QString TMainForm::BaseTitle() { return ProductName() + QLatin1Char(' ') + ProductVersion(); }

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    InitEditorResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(BaseTitle());
    setWindowIcon(QIcon(QStringLiteral(":/editor/icons/designer.png")));

    // FormCreate
    fBaseTitle = windowTitle();
    fDocument = std::make_unique<TDesignDocument>();
    fHistory = std::make_unique<TUndoHistory>(*fDocument);
    fRecentFiles = std::make_unique<TRecentFiles>();
    fDemo = std::make_unique<TDemoDataProcess>();
    // The designer shows times and dates the way this computer writes them
    // (the system locale, unless the program chose another default).
    TDateTimeFormatSettings::SetDefault(TDateTimeFormatSettings::FromLocale(QLocale()));

    PopupExec = [](QMenu &menu, QPoint at) { return menu.exec(at); };
    OrderDialogExec = [](TOrderDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    OptionsDialogExec = [](TOptionsDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    PropDialogExec = [](TPropDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    AlignmentDialogExec = [](TAlignmentDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    EditorDialogExec = [](QDialog &dialog) { return dialog.exec() == QDialog::Accepted; };

    fScrollBox = new QScrollArea(this);
    fScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    fScrollBox->setFrameShape(QFrame::NoFrame);
    fScrollBox->setAlignment(Qt::AlignCenter); // centres a design smaller than the window
    fScrollBox->setBackgroundRole(QPalette::Dark);
    fScrollBox->setFocusPolicy(Qt::NoFocus); // keys belong to the design, not to scrolling
    fSurface = new TDesignSurface(fStretchHandle, fBandingBox, *this);
    fScrollBox->setWidget(fSurface);
    // Flash movies: first frames in layout state, players over the design in view state.
    RegisterFlashGraphic(this);
    SetFlashPlayerFactory(MakeFlashPlayerFactory(fSurface, [this](const QRect &r) {
        return fSurface ? fSurface->ToWidget(r) : r;
    }));
    fScrollBox->setWidgetResizable(false);
    setCentralWidget(fScrollBox);
    connect(fSurface, &TDesignSurface::painted, this, [this]() {
        if (!fFirstFrameSeen) {
            fFirstFrameSeen = true;
            emit firstFramePainted();
        }
    });

    fStretchHandle.OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Guard([&]() { FrameMouseDown(b, s, x, y); });
    };
    fBandingBox.OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s) {
        Guard([&]() { BandMouseUp(b, s); });
    };
    ConnectHistory();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    fTimer.setInterval(100);
    connect(&fTimer, &QTimer::timeout, this, [this]() { Guard([this]() { Timer1Timer(); }); });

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
    fDestroying = true;
    fScrollBox->viewport()->removeEventFilter(this);
    fSurface->removeEventFilter(this);
    fTimer.stop();
    fStretchHandle.Detach();
    if (fDemo)
        fDemo->SetDisplayPanel(nullptr);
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
    auto make = [this](const QString &text, const char *name, const char *icon = nullptr) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (icon)
            a->setIcon(QIcon(QStringLiteral(":/editor/icons/%1.png").arg(QLatin1String(icon))));
        return a;
    };
    auto guarded = [this](QAction *a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [this, f]() { Guard(f); });
    };

    fNewAct = make(QStringLiteral("&New"), "New1", "new");
    SetHint(fNewAct, QStringLiteral("New File|Create a new File"));
    fNewAct->setShortcut(QKeySequence::New);
    guarded(fNewAct, [this]() { FileNew(); });
    fCloseAct = make(QStringLiteral("&Close"), "Close1");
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

    fCutAct = make(QStringLiteral("Cut"), "CutBtn", "cut");
    SetHint(fCutAct, QStringLiteral("Cut|"));
    fCutAct->setShortcut(QKeySequence::Cut);
    guarded(fCutAct, [this]() { CutBtnClick(); });
    fCopyAct = make(QStringLiteral("Copy"), "CopyBtn", "copy");
    SetHint(fCopyAct, QStringLiteral("Copy|"));
    fCopyAct->setShortcut(QKeySequence::Copy);
    guarded(fCopyAct, [this]() { CopyBtnClick(); });
    fPasteAct = make(QStringLiteral("Paste"), "PasteBtn", "paste");
    SetHint(fPasteAct, QStringLiteral("Paste|"));
    fPasteAct->setShortcut(QKeySequence::Paste);
    guarded(fPasteAct, [this]() { PasteBtnClick(); });

    fLayoutStateAct = make(QStringLiteral("Layout State"), "LayoutStateButton", "layout");
    SetHint(fLayoutStateAct, QStringLiteral("Layout State|Select Design or View Layout State"));
    fLayoutStateAct->setCheckable(true);
    guarded(fLayoutStateAct, [this]() { LayoutStateButtonClick(); });
    fLockAct = make(QStringLiteral("Lock"), "LockSBn", "lock");
    SetHint(fLockAct, QStringLiteral("Lock Design|Lock Elements Size and Location"));
    fLockAct->setCheckable(true);
    guarded(fLockAct, [this]() { LockSBnClick(); });

    fPlacementGroup = new QActionGroup(this);
    fPlacementGroup->setExclusive(true);
    for (int i = 0; i < plCount; ++i) {
        const TPlacementInfo &info = kPlacements[i];
        const TElementClass &kind = placementKind(info);
        const QString caption = QString::fromLatin1(info.caption).trimmed();
        QAction *a = make(caption.isEmpty() ? kind.Hint : caption, info.objectName, kind.Icon.toLatin1().constData());
        SetHint(a, kind.Hint);
        a->setCheckable(true);
        fPlacementGroup->addAction(a);
        fPlacement[i] = a;
        const auto p = static_cast<TPlacement>(i);
        if (p == plPointer)
            guarded(a, [this]() { PointerBtnClick(); });
        else if (p != plRealTime) // the Real Time button only goes down
            guarded(a, [this, p]() { PlacementClick(p); });
    }
    fPlacement[plPointer]->setChecked(true);
    fPlacement[plTemperature]->setVisible(false);

    fBackgroundAct = make(QStringLiteral("Background graphic"), "BackgroundBtn", "background");
    SetHint(fBackgroundAct, QStringLiteral("Background graphic"));
    guarded(fBackgroundAct, [this]() { SelectBackground(); });

    fOptionsAct = make(QStringLiteral("Design &Setup"), "Options1");
    guarded(fOptionsAct, [this]() { Options1Click(); });
    fDemoPropAct = make(QStringLiteral("&Demo Properties"), "DemoProperties1");
    guarded(fDemoPropAct, [this]() {
        fHistory->RecordChange(QStringLiteral("Demo Properties"), [this]() {
            TMasterPanel &panel = *DisplayPanel();
            if (panel.DemoSettings().MultiCar || (panel.GetLiveDataType() & ldtMultiCar))
                TDemoPrMultiDlg(panel, Demo(), this).exec();
            else
                TDemoProperDlg(panel, Demo(), this).exec();
        });
    });
    fSimTimeAct = make(QStringLiteral("Simulated &Time/Date and Temp"), "SimulatedTimeDate1");
    guarded(fSimTimeAct, [this]() { TSimTDTDialog(Demo(), this).exec(); });
    fSampleDataAct = make(QStringLiteral("&Sample Traffic/Intercomm Data"), "SampleTrafficData1");
    guarded(fSampleDataAct, [this]() {
        fHistory->RecordChange(QStringLiteral("Sample Data"), [this]() { TSampDialog(*DisplayPanel(), this).exec(); });
    });
    fShowTempAct = make(QStringLiteral("Show Temp Button"), "ShowTempButton1");
    fShowTempAct->setCheckable(true);
    connect(fShowTempAct, &QAction::toggled, this,
            [this](bool on) { fPlacement[plTemperature]->setVisible(on); });

    fShowAllAct = make(QStringLiteral("&Show All"), "ShowAll");
    guarded(fShowAllAct, [this]() { ShowAllClick(); });
    fChangeOrderAct = make(QStringLiteral("&Change Order"), "ChangeOrder");
    guarded(fChangeOrderAct, [this]() { ChangeOrderClick(); });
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
    fRecentSeparator = fFileMenu->addSeparator();
    fFileMenu->addAction(fExitAct);
    RebuildRecentMenu();

    fEditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    fEditMenu->setObjectName(QStringLiteral("Edit1"));
    fEditMenu->addAction(fHistory->UndoAction());
    fEditMenu->addAction(fHistory->RedoAction());

    fConfigMenu = menuBar()->addMenu(QStringLiteral("&Configuration Setup"));
    fConfigMenu->addAction(fOptionsAct);
    fConfigMenu->addAction(fDemoPropAct);
    fConfigMenu->addAction(fSimTimeAct);
    fConfigMenu->addAction(fSampleDataAct);
    fConfigMenu->addAction(fShowTempAct);

    fElementsMenu = menuBar()->addMenu(QStringLiteral("&Elements"));
    fElementsMenu->setObjectName(QStringLiteral("Elements1"));
    fElementsMenu->addAction(fShowAllAct);
    fElementsMenu->addAction(fChangeOrderAct);
    connect(fElementsMenu, &QMenu::aboutToShow, this, [this]() { Guard([this]() { ElementsClick(); }); });

    fHelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    fHelpMenu->addAction(QStringLiteral("&Contents"), this, [this]() { ShowHelpContents(this); });
    QAction *keys = fHelpMenu->addAction(QStringLiteral("&Demo Keys"));
    connect(keys, &QAction::triggered, this, [this]() { ShowDemoKeys(); });
    QAction *about = fHelpMenu->addAction(QStringLiteral("&About"));
    connect(about, &QAction::triggered, this, [this]() {
        TAboutBox box(this);
        box.exec();
    });
}

void TMainForm::CreateToolBar()
{
    fSpeedPanel = addToolBar(QStringLiteral("SpeedPanel"));
    fSpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    fSpeedPanel->setMovable(false);
    fSpeedPanel->setFloatable(false);
    fSpeedPanel->setIconSize(QSize(24, 24));
    fSpeedPanel->setContextMenuPolicy(Qt::PreventContextMenu);
    fSpeedPanel->addAction(fNewAct);
    fSpeedPanel->addAction(fOpenAct);
    fSpeedPanel->addAction(fSaveAct);
    fSpeedPanel->addSeparator();
    fSpeedPanel->addAction(fCutAct);
    fSpeedPanel->addAction(fCopyAct);
    fSpeedPanel->addAction(fPasteAct);
    fSpeedPanel->addAction(fHistory->UndoAction());
    fSpeedPanel->addAction(fHistory->RedoAction());
    fSpeedPanel->addSeparator();
    fSpeedPanel->addAction(fLayoutStateAct);
    fSpeedPanel->addAction(fLockAct);
    fSpeedPanel->addSeparator();
    for (QAction *a : fPlacement)
        fSpeedPanel->addAction(a);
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
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(0, 0);
    const int depth = screen ? screen->depth() : 0;
    // The window shows before the 8-bit warning; a refused screen shows nothing.
    if (size.width() >= 800 && depth > 7)
        show();
    if (!CheckScreen(size.width(), size.height(), depth))
        return false;
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile()) {
        const QString path = arguments.first();
        QGuiApplication::clipboard()->setText(path);
        Guard([&]() { fDocument->OpenDocument(path, true); });
    }
    return true;
}

// ---- Settings --------------------------------------------------------------------------

void TMainForm::RestoreSettings()
{
    const TSettings &s = settings();
    const QString sec = QLatin1String(kMainFormSection);
    if (!s.contains(sec, QStringLiteral("Width")))
        return;
    const int w = s.readInteger(sec, QStringLiteral("Width"), width());
    const int h = s.readInteger(sec, QStringLiteral("Height"), height());
    const int l = s.readInteger(sec, QStringLiteral("Left"), x());
    const int t = s.readInteger(sec, QStringLiteral("Top"), y());
    resize(std::max(w, 200), std::max(h, 200));
    move(l, t);
    if (s.readInteger(sec, QStringLiteral("WindowState"), 0) == 2)
        setWindowState(Qt::WindowMaximized);
}

void TMainForm::StoreSettings()
{
    TSettings &s = settings();
    const QString sec = QLatin1String(kMainFormSection);
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    s.writeInteger(sec, QStringLiteral("Left"), g.x());
    s.writeInteger(sec, QStringLiteral("Top"), g.y());
    s.writeInteger(sec, QStringLiteral("Width"), g.width());
    s.writeInteger(sec, QStringLiteral("Height"), g.height());
    s.writeInteger(sec, QStringLiteral("WindowState"), isMaximized() ? 2 : 0);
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
    fHintLb->setText(text);
    fHintLb->setVisible(!text.isEmpty());
    fStatusLb->setVisible(text.isEmpty());
}

bool TMainForm::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip) {
        SetHintText(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::Guard(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkError);
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()), TMsgKind::mkError);
    }
}

// ---- The panel -------------------------------------------------------------------------

void TMainForm::ConnectHistory()
{
    fHistory->Allowed = [this]() { return fLayoutStateAct && InLayoutState(); };
    fHistory->BeforeChange = [this]() { SetCurrentControl(nullptr); };
    fHistory->AfterChange = [this](const std::vector<TBaseDisplay *> &touched) {
        std::vector<TBaseDisplay *> shown;
        for (TBaseDisplay *e : touched)
            if (e->Visible())
                shown.push_back(e);
        if (shown.size() == 1) {
            SetCurrentControl(shown.front());
        } else {
            for (TBaseDisplay *e : shown)
                fStretchHandle.Attach(e);
            FrameLockFollows();
        }
        fSurface->UpdateSize();
        fSurface->update();
        UpdateButtons();
    };
    fStretchHandle.OnDragStart = [this]() { fHistory->BeginDrag(fStretchHandle.Children()); };
    fStretchHandle.OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        const bool moved = fHistory->EndDrag(
            fStretchHandle.DragStyle() == TDragStyle::dsMove ? QStringLiteral("Move") : QStringLiteral("Resize"));
        if (moved)
            SetStatusText(TUndoHistory::BoundsText(fStretchHandle.Children()));
    };
}

// The window follows the document: nothing points into a panel that goes,
// and each new or loaded design starts in layout state.
void TMainForm::ConnectDocument()
{
    TDesignDocument *doc = fDocument.get();
    doc->ViewSize = [this]() { return fScrollBox->viewport()->size(); };
    connect(doc, &TDesignDocument::panelAboutToChange, this, [this]() {
        SetCurrentControl(nullptr);
        fDemo->SetDisplayPanel(nullptr);
        fSurface->SetPanel(nullptr);
    });
    connect(doc, &TDesignDocument::panelChanged, this, [this]() {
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
        FrameLockFollows();
        FitWindowToPanel();
        FormResize();
        UpdateButtons();
    });
    connect(doc, &TDesignDocument::changed, fSurface, [this]() { fSurface->update(); });
    connect(doc, &TDesignDocument::fileNameChanged, this, [this](const QString &path) {
        SetCaptionFor(path);
        fCollectAct->setEnabled(fDocument->CanCollect());
        fSaveAct->setEnabled(fDocument->CanSave());
    });
    connect(doc, &TDesignDocument::fileUsed, this, [this](const QString &path) { AddRecentFile(path); });
}

void TMainForm::ShowPanel() { fSurface->SetPanel(DisplayPanel()); }

void TMainForm::AttachDemo()
{
    fDemo->SetDisplayPanel(DisplayPanel());
}

void TMainForm::FitWindowToPanel()
{
    const QSize viewport = fScrollBox->viewport()->size();
    QScreen *screen = this->screen();
    const int screenWidth = screen ? screen->size().width() : 0;
    if (viewport.width() < DisplayPanel()->Width() && DisplayPanel()->Width() + 30 < screenWidth)
        resize(width() + DisplayPanel()->Width() - viewport.width(), height() + DisplayPanel()->Height() - viewport.height());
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
    setWindowTitle(path.isEmpty() ? fBaseTitle : fBaseTitle + QStringLiteral(": ") + path);
}

void TMainForm::AddRecentFile(const QString &path)
{
    if (fRecentFiles->Add(path))
        RebuildRecentMenu();
}

void TMainForm::RebuildRecentMenu()
{
    for (QAction *a : fRecentActs) {
        fFileMenu->removeAction(a);
        a->deleteLater();
    }
    fRecentActs.clear();
    const QStringList items = fRecentFiles->Items();
    for (int i = 0; i < items.size(); ++i) {
        auto *a = new QAction(TRecentFiles::Caption(i, items[i]), this);
        a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        const QString path = items[i];
        connect(a, &QAction::triggered, this,
                [this, path]() { Guard([&]() { fDocument->OpenDocument(path, true); }); });
        fFileMenu->insertAction(fRecentSeparator, a);
        fRecentActs << a;
    }
    fSaveAsAct->setEnabled(!items.isEmpty());
}

// ---- Document commands -----------------------------------------------------------------

void TMainForm::FileNew() { fDocument->FileNew(); }

void TMainForm::FileOpenItemClick() { fDocument->FileOpen(); }

bool TMainForm::FileSave() { return fDocument->FileSave(); }

bool TMainForm::FileSaveAs() { return fDocument->FileSaveAs(); }

void TMainForm::FileExitItemClick() { close(); }

bool TMainForm::FormCloseQuery() { return fDocument->CloseQuery(); }

void TMainForm::DropFiles(const QStringList &paths)
{
    if (paths.size() != 1) {
        showMessage(QStringLiteral("Please only drop one file at a time"), TMsgKind::mkInformation);
        return;
    }
    Guard([&]() { fDocument->OpenChosenFile(paths.first()); });
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    DropFiles(paths);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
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
    fLayoutStateAct->setChecked(layout);
    LayoutStateButtonClick();
}

void TMainForm::SetLock(bool locked)
{
    fLockAct->setChecked(locked);
    LockSBnClick();
}

void TMainForm::FrameLockFollows() { fStretchHandle.SetLocked(Locked() || !InLayoutState()); }

void TMainForm::UpdateButtons()
{
    TMasterPanel *panel = DisplayPanel();
    const bool editing = !Locked() && InLayoutState();
    for (TPlacement p : {plDirection, plTemperature, plFloor, plMessages, plTime, plGeneric})
        fPlacement[p]->setEnabled(editing);
    fBackgroundAct->setEnabled(editing);

    const TLiveDataType ldt = panel->GetLiveDataType();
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

    auto visibleWhen = [&](TPlacement p, bool visible) {
        fPlacement[p]->setVisible(visible);
        fPlacement[p]->setEnabled(visible && editing);
    };
    visibleWhen(plStockTicker, ldt & ldtStock);
    visibleWhen(plDestination, ldt & ldtDestination);
    visibleWhen(plGeneric, ldt & ldtGenericCar);
    visibleWhen(plRealTime, ldt & (ldtIntercom | ldtEms));
    // A hidden or disabled button cannot stay down.
    if (!fPlacementGroup->checkedAction() || !fPlacementGroup->checkedAction()->isEnabled() ||
        !fPlacementGroup->checkedAction()->isVisible())
        fPlacement[plPointer]->setChecked(true);

    if (fSampleDataEnabled)
        panel->TrafficData().BroadcastNow(true);
    fHistory->UpdateActions();
}

bool TMainForm::EditingAllowed()
{
    bool allowed = true;
    if (Locked()) {
        showMessage(QStringLiteral("Operation not allowed on a locked design"), TMsgKind::mkWarning);
        allowed = false;
    }
    if (!InLayoutState()) {
        showMessage(QStringLiteral("Must be in Layout mode to perform this operation"), TMsgKind::mkWarning);
        allowed = false;
    }
    return allowed;
}

void TMainForm::LayoutStateButtonClick()
{
    FrameLockFollows();
    if (InLayoutState()) {
        fTimer.stop();
        fDemo->SetRunDemo(false);
        SetStatusText(fDemo->CurrentState());
        DisplayPanel()->SetDisplayState(dsLayoutState);
    } else {
        SetCurrentControl(nullptr);
        fDemo->StartView(DisplayPanel()); // afresh with each view, running
        fTimer.start();
        fSurface->setFocus(Qt::OtherFocusReason); // the simulator's keys arrive there
        DisplayPanel()->SetDisplayState(dsViewState);
    }
    SetCurrentControl(CurrentControl());
    UpdateButtons();
}

void TMainForm::LockSBnClick()
{
    FrameLockFollows();
    if (Locked()) {
        fPlacement[plPointer]->setChecked(true);
        PointerBtnClick();
    }
    UpdateButtons();
}

void TMainForm::Timer1Timer()
{
    fDemo->OnTimer();
    SetStatusText(fDemo->CurrentState() + QStringLiteral("  (Running)"));
}

bool TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (InLayoutState() || !fDemo) {
        const bool ctrl = modifiers & Qt::ControlModifier;
        if (key == Qt::Key_Delete) {
            if (EditingAllowed())
                DeleteCurrentControl();
            return true;
        }
        if (ctrl && key == Qt::Key_B) {
            SendToBack1Click();
            return true;
        }
        if (ctrl && key == Qt::Key_F) {
            BringToFront1Click();
            return true;
        }
        if (ctrl && key == Qt::Key_D) {
            SetCurrentControl(nullptr);
            return true;
        }
        if (key == Qt::Key_F1) {
            ShowHelpContents(this);
            return true;
        }
        QString where;
        if (fHistory->Nudge(fStretchHandle, key, modifiers, where)) {
            if (!where.isEmpty())
                SetStatusText(where);
            return true;
        }
        return false;
    }
    fDemo->KeyDown(TDemoKey{key, modifiers});
    SetStatusText(fDemo->CurrentState());
    return true;
}

bool TMainForm::SurfaceKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    bool used = false;
    Guard([&]() { used = FormKeyDown(key, modifiers); });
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
    if (watched == fSurface)
        fHistory->NoteSurfaceInput(*event);
    if (event->type() == QEvent::Wheel && fScrollBox &&
        (watched == fScrollBox->viewport() || watched == fSurface)) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = fScrollBox->verticalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y() / 3);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowDemoKeys()
{
    QString text;
    for (const char *line : kDemoKeyLines)
        text += QLatin1String(line) + QLatin1Char('\r');
    showMessage(text, TMsgKind::mkInformation);
}

// ---- Placement and selection -----------------------------------------------------------

TBaseDisplay *TMainForm::CurrentControl() const
{
    return fStretchHandle.ChildCount() == 1 ? fStretchHandle.GetChildControl(0) : nullptr;
}

void TMainForm::SelectElementState(TBaseDisplay *element, TDisplayState state)
{
    // The element's own lock mark is part of the layout: selecting must not drop it.
    element->SetDisplayState(TDisplayState(state | (element->DisplayState() & dsLocked)));
}

void TMainForm::SetCurrentControl(TBaseDisplay *control)
{
    if (!control) {
        fStretchHandle.Detach();
        return;
    }
    if (TBaseDisplay *previous = CurrentControl())
        previous->SetDisplayState(DisplayPanel()->DisplayState());
    fStretchHandle.Detach();
    fStretchHandle.Attach(control);
    FrameLockFollows();
    SelectElementState(control, dsLayout);
}

TPlacement TMainForm::CheckedPlacement() const
{
    for (int i = 0; i < plCount; ++i)
        if (fPlacement[i]->isChecked())
            return static_cast<TPlacement>(i);
    return plPointer;
}

QString TMainForm::GetEditorControl() const
{
    for (int i = plTime; i < plCount; ++i)
        if (fPlacement[i]->isChecked())
            return QString::fromLatin1(kPlacements[i].className);
    return QString();
}

void TMainForm::ClickPlacement(TPlacement placement) { fPlacement[placement]->trigger(); }

void TMainForm::PlacementClick(TPlacement placement)
{
    fSurface->SetSurfaceCursor(Qt::PointingHandCursor);
    if (!Locked() && InLayoutState()) {
        SetCurrentControl(nullptr);
        fPlacement[placement]->setChecked(true);
    } else {
        fPlacement[plPointer]->setChecked(true);
        fSurface->SetSurfaceCursor(Qt::ArrowCursor);
        EditingAllowed();
    }
}

void TMainForm::PointerBtnClick()
{
    fSurface->SetSurfaceCursor(Qt::ArrowCursor);
    fPlacement[plPointer]->setChecked(true);
}

void TMainForm::SurfaceMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    // View state has no selection: the band is a layout tool.
    if (button != Qt::LeftButton || !InLayoutState())
        return;
    if (!(shift & Qt::ShiftModifier))
        SetCurrentControl(nullptr);
    fBandingBox.StartBandingBox(DisplayPanel(), pos.x(), pos.y());
}

TBaseDisplay *TMainForm::PlaceElement(const QString &className, const QRect &band)
{
    return DisplayPanel()->PlaceElement(className, band);
}

void TMainForm::BandMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift)
{
    const QRect band = fBandingBox.Bounds();
    const QString className = GetEditorControl();
    if (!className.isEmpty()) {
        TBaseDisplay *element = nullptr;
        try {
            element = PlaceElement(className, band);
        } catch (...) {
            PointerBtnClick();
            throw;
        }
        PointerBtnClick();
        const int place = DisplayPanel()->IndexOf(element);
        fHistory->RecordAdded(QStringLiteral("Place"), place, place + 1);
        SetCurrentControl(element);
        UpdateButtons();
        return;
    }
    if (!(shift & Qt::ShiftModifier))
        SetCurrentControl(nullptr);
    for (int i = 0; i < DisplayPanel()->ChildCount(); ++i) {
        TBaseDisplay *e = DisplayPanel()->Child(i);
        const bool inside = e->GetLeft() >= band.left() && e->GetTop() >= band.top() &&
                            e->GetLeft() + e->GetWidth() <= band.left() + band.width() &&
                            e->GetTop() + e->GetHeight() <= band.top() + band.height();
        if (!inside)
            continue;
        if ((shift & Qt::ShiftModifier) && fStretchHandle.IndexOf(e) >= 0)
            fStretchHandle.ReleaseChild(e);
        else
            fStretchHandle.Attach(e);
    }
    FrameLockFollows();
    fSurface->update();
}

void TMainForm::ElementMouseDown(TBaseDisplay *element, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                 QPoint pos)
{
    if (!GetEditorControl().isEmpty()) {
        SurfaceMouseDown(button, shift, pos); // a band can start over an element
        return;
    }
    if (!InLayoutState() || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    Guard([&]() {
        if (shift & Qt::ShiftModifier) {
            if (fStretchHandle.IndexOf(element) >= 0)
                fStretchHandle.ReleaseChild(element);
            else
                fStretchHandle.Attach(element);
            fStretchHandle.SetLocked(Locked());
        } else if ((shift & Qt::ControlModifier) && button == Qt::LeftButton) {
            if (TBaseDisplay *choice = ShowSelectControlPopup(pos))
                SetCurrentControl(choice);
        } else {
            SetCurrentControl(element);
        }
    });
}

void TMainForm::FrameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    const QPoint pos(fStretchHandle.Left() + X, fStretchHandle.Top() + Y);
    if (!GetEditorControl().isEmpty()) {
        SurfaceMouseDown(button, shift, pos);
        return;
    }
    const bool plainCursor = fStretchHandle.Locked() || fStretchHandle.HitTest(X, Y) == TDragStyle::dsMove;
    if (button == Qt::LeftButton && (shift & Qt::ControlModifier) && plainCursor) {
        TBaseDisplay *choice = ShowSelectControlPopup(pos);
        if (choice && choice != CurrentControl() && fStretchHandle.IndexOf(choice) < 0)
            SetCurrentControl(choice);
    } else if (button == Qt::RightButton) {
        if (fStretchHandle.ChildCount() == 1) {
            ShowElementPopup(CurrentControl());
        } else if (fStretchHandle.ChildCount() > 1) {
            QMenu popup(this);
            QAction *alignment = popup.addAction(QStringLiteral("Alignment"));
            QAction *position = popup.addAction(QStringLiteral("Position"));
            QAction *chosen = PopupExec(popup, QCursor::pos());
            if (chosen == alignment)
                Alignment1Click();
            else if (chosen == position)
                Position1Click();
        }
    }
}

void TMainForm::FrameDoubleClick() { EditCurrentControl(); }

void TMainForm::EditCurrentControl() { EditCurrentControlWith(TEditCommand::ecEdit); }

void TMainForm::EditCurrentControlWith(TEditCommand command)
{
    if (fStretchHandle.ChildCount() != 1 || !CurrentControl())
        return;
    TBaseDisplay *element = CurrentControl();
    Guard([this, element, command]() { EditElement(*this, element, command); });
}

void TMainForm::SurfaceHover(TBaseDisplay *element)
{
    if (!element) {
        SetHintText(QString());
        return;
    }
    QString hint = element->ElementName();
    for (int i = plTime; i <= plStockTicker; ++i)
        if (element->ClassName() == QLatin1String(kPlacements[i].className))
            hint = placementKind(kPlacements[i]).Hint;
    SetHintText(hint);
}

QString TMainForm::SelectPopupCaption(const TBaseDisplay *element)
{
    return element->ElementName() + QStringLiteral("  L = ") + QString::number(element->Layer()) +
           QStringLiteral(" ML = ") + element->HideLayers() + QStringLiteral(" ");
}

TBaseDisplay *TMainForm::ShowSelectControlPopup(QPoint pos)
{
    QMenu popup(this);
    std::vector<TBaseDisplay *> found;
    for (int i = DisplayPanel()->ChildCount() - 1; i >= 0; --i) {
        TBaseDisplay *e = DisplayPanel()->Child(i);
        if (e->Visible() && e->BoundsRect().contains(pos)) {
            auto *item = new TBaseDMenuItem(EscapeAmpersands(SelectPopupCaption(e)), e, &popup);
            popup.addAction(item);
            found.push_back(e);
        }
    }
    if (found.empty())
        return nullptr;
    if (found.size() == 1)
        return found.front();
    auto *chosen = qobject_cast<TBaseDMenuItem *>(PopupExec(popup, fSurface->mapToGlobal(fSurface->ToWidget(pos))));
    return chosen ? chosen->BaseDisplay() : nullptr;
}

void TMainForm::ShowElementPopup(TBaseDisplay *element)
{
    if (!element)
        return;
    const TElementClass *kind = TElementClasses::Instance().Find(element->ClassName());
    const TElementPopup menu = kind ? kind->Popup : TElementPopup::epElement;
    const bool messages = menu == TElementPopup::epMessages;
    const bool destinations = menu == TElementPopup::epDestinations;
    QMenu popup(this);
    // The editors this kind offers, each with the command it runs.
    std::vector<std::pair<QAction *, TEditCommand>> edits;
    auto addEdit = [&](const QString &text, TEditCommand command) {
        edits.emplace_back(popup.addAction(text), command);
    };
    if (messages) {
        addEdit(QStringLiteral("Edit &Priority Messages"), TEditCommand::ecPriorityMessages);
        addEdit(QStringLiteral("Edit &Floor Messages"), TEditCommand::ecFloorMessages);
        addEdit(QStringLiteral("Edit &Scheduled Messages"), TEditCommand::ecScheduledMessages);
    } else if (destinations) {
        addEdit(QStringLiteral("Edit Active &Destinations"), TEditCommand::ecActiveDestinations);
        addEdit(QStringLiteral("Edit &NonActive Destinations"), TEditCommand::ecNonActiveDestinations);
    } else {
        addEdit(QStringLiteral("&Edit"), TEditCommand::ecEdit);
    }
    QAction *del = popup.addAction(QStringLiteral("Delete"));
    del->setEnabled(!Locked());
    QAction *properties = popup.addAction(QStringLiteral("&Properties"));
    QAction *front = nullptr, *back = nullptr, *hide = nullptr;
    if (messages || destinations) {
        back = popup.addAction(QStringLiteral("Send To &Back"));
        front = popup.addAction(QStringLiteral("Bring To &Front"));
        if (messages)
            hide = popup.addAction(QStringLiteral("&Hide"));
    } else {
        front = popup.addAction(QStringLiteral("Bring To &Front"));
        back = popup.addAction(QStringLiteral("Send To &Back"));
        hide = popup.addAction(QStringLiteral("&Hide"));
    }
    QAction *chosen = PopupExec(popup, QCursor::pos());
    if (!chosen)
        return;
    for (const auto &[action, command] : edits)
        if (chosen == action) {
            EditCurrentControlWith(command);
            return;
        }
    if (chosen == properties)
        PropertiesClick();
    else if (chosen == del)
        DeleteCurrentControl();
    else if (chosen == front)
        BringToFront1Click();
    else if (chosen == back)
        SendToBack1Click();
    else if (chosen == hide)
        Hide1Click();
}

void TMainForm::DeleteCurrentControl()
{
    if (fStretchHandle.ChildCount() != 1)
        return;
    if (showMessage(QStringLiteral("Delete this item?"), TMsgKind::mkConfirmation, TMsgButtons::mbOKCancel) !=
        TMsgResult::mrOK)
        return;
    TBaseDisplay *element = CurrentControl();
    std::vector<TElementRecord> deleted = CaptureElements(*DisplayPanel(), {element});
    SetCurrentControl(nullptr);
    DisplayPanel()->DeleteChild(element);
    fHistory->RecordDeleted(QStringLiteral("Delete"), std::move(deleted));
    UpdateButtons();
}

// ---- Clipboard -------------------------------------------------------------------------

void TMainForm::CopyBtnClick()
{
    if (!fStretchHandle.Attached()) {
        fDocument->SaveSnapshot();
        return;
    }
    QGuiApplication::clipboard()->setText(ElementsToClipboardText(fStretchHandle.Children()));
}

void TMainForm::CutBtnClick()
{
    if (!EditingAllowed())
        return;
    if (!fStretchHandle.Attached()) {
        showMessage(QStringLiteral("Error no elements to Cut"), TMsgKind::mkError);
        return;
    }
    CopyBtnClick();
    const std::vector<TBaseDisplay *> selected = fStretchHandle.Children();
    std::vector<TElementRecord> cut = CaptureElements(*DisplayPanel(), selected);
    for (TBaseDisplay *e : selected) {
        fStretchHandle.ReleaseChild(e);
        DisplayPanel()->DeleteChild(e);
    }
    fHistory->RecordDeleted(QStringLiteral("Cut"), std::move(cut));
    SetCurrentControl(nullptr);
    UpdateButtons();
}

void TMainForm::PasteBtnClick()
{
    if (!EditingAllowed())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (!ClipboardTextHoldsElements(text)) {
        showMessage(QStringLiteral("Warning no elements to Paste"), TMsgKind::mkWarning);
        return;
    }
    SetCurrentControl(nullptr);
    // Also after an error: the elements pasted before it stay, as one step.
    struct TUpdateAfter {
        TMainForm *form;
        int first;
        ~TUpdateAfter()
        {
            form->fHistory->RecordAdded(QStringLiteral("Paste"), first, form->DisplayPanel()->ChildCount());
            form->UpdateButtons();
        }
    } updateAfter{this, DisplayPanel()->ChildCount()};
    PasteClipboardElements(*DisplayPanel(), text, [this](TBaseDisplay *element) {
        fStretchHandle.Attach(element);
        fStretchHandle.SetLocked(Locked());
    });
}

// ---- Ordering and visibility -----------------------------------------------------------

void TMainForm::BringToFront1Click()
{
    if (TBaseDisplay *e = CurrentControl()) {
        const std::vector<TBaseDisplay *> before = fHistory->Order();
        DisplayPanel()->BringToFront(e);
        fHistory->RecordReorder(QStringLiteral("Bring To Front"), before);
        fSurface->update();
    }
}

void TMainForm::SendToBack1Click()
{
    if (TBaseDisplay *e = CurrentControl()) {
        const std::vector<TBaseDisplay *> before = fHistory->Order();
        DisplayPanel()->SendToBack(e);
        fHistory->RecordReorder(QStringLiteral("Send To Back"), before);
        fSurface->update();
    }
}

void TMainForm::Hide1Click()
{
    if (TBaseDisplay *e = CurrentControl()) {
        const std::vector<bool> before = fHistory->HiddenFlags();
        SelectElementState(e, dsLayout | dsHidden);
        SetCurrentControl(nullptr);
        fHistory->RecordHidden(QStringLiteral("Hide"), before);
    }
}

void TMainForm::ShowAllClick()
{
    const std::vector<bool> before = fHistory->HiddenFlags();
    DisplayPanel()->SetDisplayState(ExcludeStates(dsHidden));
    fHistory->RecordHidden(QStringLiteral("Show All"), before);
    // The panel keeps the last value it was given; new and pasted elements
    // take it, so it must go on meaning "layout state".
    if (InLayoutState())
        DisplayPanel()->SetDisplayState(dsLayoutState);
}

QString TMainForm::ElementListLine(const TBaseDisplay *element)
{
    return element->ElementName() + QStringLiteral("  L = ") + QString::number(element->Layer()) +
           QStringLiteral(" ML = ") + element->HideLayers() + QStringLiteral(" F = ") +
           element->ControlFlagsText();
}

void TMainForm::ElementsClick()
{
    const bool layout = InLayoutState();
    fShowAllAct->setEnabled(layout);
    fChangeOrderAct->setEnabled(layout);
    for (QAction *a : fElementsMenu->actions())
        if (a != fShowAllAct && a != fChangeOrderAct) {
            fElementsMenu->removeAction(a);
            a->deleteLater();
        }
    if (DisplayPanel()->ChildCount() == 0) {
        fElementsMenu->addAction(new TBaseDMenuItem(QStringLiteral("NO Elements"), nullptr, fElementsMenu));
        return;
    }
    for (int i = DisplayPanel()->ChildCount() - 1; i >= 0; --i) {
        TBaseDisplay *e = DisplayPanel()->Child(i);
        auto *item = new TBaseDMenuItem(EscapeAmpersands(ElementListLine(e)), e, fElementsMenu);
        item->setCheckable(true);
        item->setChecked(e->Visible());
        item->setEnabled(layout);
        connect(item, &QAction::triggered, this, [this, e]() {
            if (DisplayPanel()->IndexOf(e) < 0)
                return;
            const bool visible = e->Visible();
            SetCurrentControl(nullptr);
            const std::vector<bool> before = fHistory->HiddenFlags();
            e->SetDisplayState(visible ? IncludeStates(dsHidden) : ExcludeStates(dsHidden));
            fHistory->RecordHidden(visible ? QStringLiteral("Hide") : QStringLiteral("Show"), before);
        });
        fElementsMenu->addAction(item);
    }
}

void TMainForm::ChangeOrderClick()
{
    std::vector<TBaseDisplay *> elements;
    QStringList lines;
    for (int i = DisplayPanel()->ChildCount() - 1; i >= 0; --i) {
        elements.push_back(DisplayPanel()->Child(i));
        lines << TOrderDialog::OrderLine(static_cast<int>(elements.size()), elements.back()->ElementName());
    }
    TOrderDialog dialog(this);
    dialog.SetElements(lines);
    if (!OrderDialogExec(dialog))
        return;
    const std::vector<TBaseDisplay *> before = fHistory->Order();
    // Each line in turn goes to the back: the first line ends up in front.
    for (const QString &line : dialog.GetElements()) {
        const int n = TOrderDialog::LineNumber(line);
        if (n >= 1 && n <= static_cast<int>(elements.size()))
            DisplayPanel()->SendToBack(elements[std::size_t(n - 1)]);
    }
    fHistory->RecordReorder(QStringLiteral("Change Order"), before);
    fSurface->update();
}

void TMainForm::PropertiesClick()
{
    TBaseDisplay *element = CurrentControl();
    if (!element || fStretchHandle.ChildCount() != 1)
        return;
    fHistory->RecordChange(QStringLiteral("Properties"), [this, element]() {
        TPropDialog dialog(this);
        dialog.ReadElement(*DisplayPanel(), element);
        connect(&dialog, &TPropDialog::controlMoved, fSurface, qOverload<>(&QWidget::update));
        if (PropDialogExec(dialog))
            dialog.WriteElement(element);
        SetCurrentControl(element); // the frame takes the element's new bounds
    }, element);
    fSurface->update();
}

void TMainForm::Position1Click()
{
    if (fStretchHandle.ChildCount() < 2)
        return;
    TPropDialog dialog(this);
    dialog.SetSizeable(false);
    dialog.SetCarNumber(-1);
    dialog.SetSelectedFrame(&fStretchHandle);
    connect(&dialog, &TPropDialog::controlMoved, fSurface, qOverload<>(&QWidget::update));
    const std::vector<TElementBounds> before = fHistory->Bounds(fStretchHandle.Children());
    PropDialogExec(dialog);
    fHistory->RecordMove(QStringLiteral("Position"), before);
    fSurface->update();
}

void TMainForm::Alignment1Click()
{
    // The dialog moves the elements itself, past the frame's lock.
    if (fStretchHandle.ChildCount() < 2 || !EditingAllowed())
        return;
    TAlignmentDialog dialog(this);
    dialog.SetFrame(&fStretchHandle);
    connect(&dialog, &TAlignmentDialog::elementsMoved, fSurface, qOverload<>(&QWidget::update));
    const std::vector<TElementBounds> before = fHistory->Bounds(fStretchHandle.Children());
    AlignmentDialogExec(dialog);
    fHistory->RecordMove(QStringLiteral("Alignment"), before);
    fSurface->update();
}

// ---- Packaging commands ----------------------------------------------------------------

void TMainForm::CollectForTransfer1Click() { fDocument->CollectForTransfer(); }

void TMainForm::MakeUSBInstaller1Click() { fDocument->MakeUsbInstaller(); }

void TMainForm::ConvertCollectiontoDesign1Click() { fDocument->MakeDesignSet(); }

void TMainForm::Options1Click()
{
    TOptionsDialog dialog(this);
    dialog.LoadFromPanel(*DisplayPanel());
    if (!OptionsDialogExec(dialog))
        return;
    if (dialog.GetDesignRes() != DisplayPanel()->Size())
        SetCurrentControl(nullptr);
    fHistory->RecordChange(QStringLiteral("Design Setup"), [&]() {
        ApplyDesignSetup(dialog, *DisplayPanel());
        AttachDemo();
        ApplyDesignLiveData(dialog, *DisplayPanel());
    });
    fSurface->UpdateSize(); // the scroll box centres the design at its new size
    fSurface->update();
    UpdateButtons();
}

void TMainForm::SelectBackground()
{
    if (EditingAllowed())
        fHistory->RecordChange(QStringLiteral("Background"), [this]() { fDocument->SelectBackground(); });
}

} // namespace zp
