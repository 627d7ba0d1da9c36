/*
 * Keeps a layout's elements in one vector, whose order serves as drawing order and as section
 * numbering when saving, and runs loading, live messages and painting over it. Broadcast walks the
 * vector from the top down and gathers a layer mask on the way; OnTimer ends in the same walk when
 * a hook reports a change. Two flags, one for broadcasts and timer passes and one for painting,
 * make Broadcast and OnTimer back out while either is set. Visible changes pass through
 * RequestRepaint, which collects rectangles until Paint has UpdateFrame redraw them in the kept
 * frame. Loading reads the master section first, because the elements are created against its
 * settings.
 */
#include "surface/masterpanel.h"

#include "media/flashpictobj.h"
#include "media/picturereference.h"
#include "media/qvpicture.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <QSet>

#include <algorithm>

namespace zp {

namespace {

// Clears a busy flag however the pass ends.
class TFlagGuard {
public:
    // Holds a reference, so the flag must outlive the guard. The destructor sets the flag to false
    // instead of restoring its earlier value, so an inner guard on the same flag would end the
    // busy state for the outer one too.
    explicit TFlagGuard(bool &flag) : fFlag(flag) { fFlag = true; }
    ~TFlagGuard() { fFlag = false; }
    TFlagGuard(const TFlagGuard &) = delete;
    TFlagGuard &operator=(const TFlagGuard &) = delete;

private:
    bool &fFlag;
};

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor toQColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

const QString kMaster = QStringLiteral("Master");

// A design larger than this is refused as damaged rather than allocated.
constexpr int kMaxDesignSide = TMasterPanel::MaxDesignSide;

} // namespace

// A build that does not define ZP_VERSION_TEXT reports itself as V0. When defined, the macro has
// to expand to a string literal, since QStringLiteral takes nothing else.
QString TMasterPanel::ProgramVersionText()
{
#ifdef ZP_VERSION_TEXT
    const QString version = QStringLiteral(ZP_VERSION_TEXT);
#else
    const QString version = QStringLiteral("0");
#endif
    return QStringLiteral("V%1  supports Multicar, Ascii Floors, Layers, Intercom, User Fonts").arg(version);
}

TMasterPanel::TMasterPanel()
    : fFloorNames(std::make_unique<TFloorNames>()),
      fTrafficData(std::make_unique<TTrafficData>()),
      fMCRedirectData(std::make_unique<TMCRedirectData>())
{
    // Uses PlainBroadcast so that the hook-up also gets through while a broadcast or paint is
    // running, where Broadcast would only beep. The message's function captures the raw check
    // pointer, so an element that keeps the function may call it only as long as that traffic data
    // exists.
    fTrafficData->SetBroadcastTo([this](const TTrafficData *check) {
        TLiveDataMessage m(wmTrafficHook);
        if (check) {
            m.SetWParam(1);
            m.TrafficDataCheck = [check](const QString &text) { return check->TrafficDataCheck(text); };
        }
        PlainBroadcast(m);
    });
}

TMasterPanel::~TMasterPanel()
{
    // The handler goes first because ClearChildren requests a repaint, which would otherwise call
    // out to the panel's user in the middle of destruction.
    fRepaint = nullptr;
    fTimerList.clear();
    ClearChildren();
}

// ---- Elements ---------------------------------------------------------------------

TBaseDisplay *TMasterPanel::Child(int index) const
{
    // Tested before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return fChildren[std::size_t(index)].get();
}

int TMasterPanel::IndexOf(const TBaseDisplay *element) const
{
    // Compares addresses without dereferencing the argument, so null or an element of another
    // panel simply gives -1.
    for (std::size_t i = 0; i < fChildren.size(); ++i)
        if (fChildren[i].get() == element)
            return int(i);
    return -1;
}

TBaseDisplay *TMasterPanel::AppendChild(std::unique_ptr<TBaseDisplay> element)
{
    return InsertChild(ChildCount(), std::move(element));
}

TBaseDisplay *TMasterPanel::InsertChild(int index, std::unique_ptr<TBaseDisplay> element)
{
    if (!element)
        return nullptr;
    // Out-of-range positions are pulled in, not refused: with three children, -5 inserts at 0 (the
    // back) and 99 at 3 (the top).
    index = std::clamp(index, 0, ChildCount());
    // Taken before the move below, which leaves the unique pointer empty.
    TBaseDisplay *raw = element.get();
    raw->fPanel = this;
    raw->fLastBounds = raw->BoundsRect();
    fChildren.insert(fChildren.begin() + index, std::move(element));
    RequestRepaint(raw->BoundsRect());
    return raw;
}

std::unique_ptr<TBaseDisplay> TMasterPanel::TakeChild(TBaseDisplay *element)
{
    const int i = IndexOf(element);
    if (i < 0)
        return nullptr;
    // The timer list holds plain pointers, so the element has to leave it before ownership is
    // given away; otherwise a later timer pass could call a deleted element.
    RemoveFromTimerList(element);
    std::unique_ptr<TBaseDisplay> taken = std::move(fChildren[std::size_t(i)]);
    fChildren.erase(fChildren.begin() + i);
    const QRect r = taken->BoundsRect();
    taken->fPanel = nullptr;
    // Requested only after the element has left the vector, so a handler that paints at once no
    // longer draws it.
    RequestRepaint(r);
    return taken;
}

// For an element that is not a child, TakeChild returns null and nothing is deleted.
void TMasterPanel::DeleteChild(TBaseDisplay *element) { TakeChild(element).reset(); }

void TMasterPanel::ClearChildren()
{
    fTimerList.clear();
    // Last first, so an element never outlives one drawn over it.
    while (!fChildren.empty()) {
        // Each element is out of the vector and has lost its panel pointer by the time it is
        // destroyed at the end of the pass, so its destructor cannot reach a panel that still
        // lists it.
        std::unique_ptr<TBaseDisplay> e = std::move(fChildren.back());
        fChildren.pop_back();
        e->fPanel = nullptr;
    }
    RequestRepaint(QRect(0, 0, fWidth, fHeight));
}

void TMasterPanel::BringToFront(TBaseDisplay *element)
{
    const int i = IndexOf(element);
    if (i < 0 || i == ChildCount() - 1)
        return;
    // Only the owning pointer moves, so the element's address stays valid for callers, the timer
    // list and the repaint request below.
    std::unique_ptr<TBaseDisplay> e = std::move(fChildren[std::size_t(i)]);
    fChildren.erase(fChildren.begin() + i);
    fChildren.push_back(std::move(e));
    RequestRepaint(element->BoundsRect());
}

void TMasterPanel::SendToBack(TBaseDisplay *element)
{
    const int i = IndexOf(element);
    // Covers both an element that is not a child (-1) and one already at the back (0).
    if (i <= 0)
        return;
    std::unique_ptr<TBaseDisplay> e = std::move(fChildren[std::size_t(i)]);
    fChildren.erase(fChildren.begin() + i);
    fChildren.insert(fChildren.begin(), std::move(e));
    RequestRepaint(element->BoundsRect());
}

TBaseDisplay *TMasterPanel::PlaceElement(const QString &className, const QRect &band)
{
    const TElementClasses &classes = TElementClasses::Instance();
    // An unknown class throws here, before the panel has changed; this is also why the result of
    // Find can be used below without a null test.
    std::unique_ptr<TBaseDisplay> made = classes.Create(className);
    made->SetLeft(band.left());
    made->SetTop(band.top());
    // Both sides must exceed 15: a band of 100 x 10 gives only the position, and the element keeps
    // its own size.
    if (band.width() > 15 && band.height() > 15) {
        made->SetWidth(band.width());
        made->SetHeight(band.height());
    }
    TBaseDisplay *element = AppendChild(std::move(made));
    element->SetDisplayState(fDisplayState);
    if (classes.Find(className)->Timed)
        AddToTimerList(element);
    return element;
}

std::unique_ptr<TBaseDisplay> TMasterPanel::DetachedCopy(TBaseDisplay &element)
{
    // A throwaway store carries the settings from the element to the copy, so whatever the element
    // does not save is not copied.
    TLargeIniFile store{QString()};
    store.SetCurSubKey(QStringLiteral("0"));
    element.SaveConfigData(store);
    std::unique_ptr<TBaseDisplay> copy = TElementClasses::Instance().Create(element.ClassName());
    // Loading an element can change the panel's live-data set and put the element on the timer
    // list. The set is remembered here and put back after the load, and the copy is taken off the
    // list.
    const TLiveDataType type = fLiveDataType;
    // The pointer stays set although the copy is not in fChildren, so whoever holds the copy has
    // to drop it before the panel goes.
    copy->fPanel = this; // relative pictures resolve in the design's folder
    copy->LoadConfigData(store);
    RemoveFromTimerList(copy.get());
    fLiveDataType = type;
    copy->SetMagnifier(fMagnifier);
    copy->SetDisplayState(element.DisplayState());
    return copy;
}

void TMasterPanel::AddToTimerList(TBaseDisplay *element)
{
    // Refusing duplicates keeps the timer pass to one call per element; null is ignored.
    if (element && !InTimerList(element))
        fTimerList.push_back(element);
}

void TMasterPanel::RemoveFromTimerList(TBaseDisplay *element)
{
    fTimerList.erase(std::remove(fTimerList.begin(), fTimerList.end(), element), fTimerList.end());
}

bool TMasterPanel::InTimerList(const TBaseDisplay *element) const
{
    return std::find(fTimerList.begin(), fTimerList.end(), element) != fTimerList.end();
}

// ---- Live data -----------------------------------------------------------------------

void TMasterPanel::Broadcast(TLiveDataMessage &Message)
{
    if (fBroadCastInProcess || fInWMPaint) {
        userInterface().beep();
        return;
    }
    // Set even for an empty panel, and cleared on every return, including when a handler throws.
    TFlagGuard busy(fBroadCastInProcess);
    if (fChildren.empty())
        return;

    // The walk runs over a copy, so a handler may add or reorder children without upsetting the
    // iteration. The copy holds plain pointers, so a handler must not delete an element that is
    // still to be visited.
    std::vector<TBaseDisplay *> elements;
    elements.reserve(fChildren.size());
    for (const auto &c : fChildren)
        elements.push_back(c.get());

    // The mask is rebuilt from zero each time and handed down from the top, so each element
    // receives what the ones above it have collected and returns it with its own share.
    std::uint32_t mask = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // wmElementsChanged is not delivered to the elements; it makes the walk recompute the mask
        // and nothing else.
        if (Message.Msg != wmElementsChanged)
            (*it)->HandleMessage(Message);
        mask = (*it)->AddMaskedLayers(mask);
        if (Message.Result != 0)
            break;
    }
    // Elements are told only when the mask differs from the last one applied, so a message that
    // changes no layer costs no second pass.
    if (mask != fLastMaskedLayers)
        ApplyMask(elements, mask);
}

void TMasterPanel::ApplyMask(const std::vector<TBaseDisplay *> &elements, std::uint32_t mask)
{
    for (TBaseDisplay *e : elements)
        e->SetMaskedLayers(mask);
    fLastMaskedLayers = mask;
}

void TMasterPanel::PlainBroadcast(TLiveDataMessage &Message)
{
    // Works on a copy for the same reason as Broadcast, but goes from the back to the front.
    std::vector<TBaseDisplay *> elements;
    for (const auto &c : fChildren)
        elements.push_back(c.get());
    for (TBaseDisplay *e : elements) {
        e->HandleMessage(Message);
        if (Message.Result != 0)
            break;
    }
}

void TMasterPanel::OnTimer()
{
    // Skipped without a beep, unlike Broadcast, because the pass comes round again.
    if (fBroadCastInProcess || fInWMPaint)
        return;
    std::uint32_t changed = 0;
    {
        // The inner block matters: the flag must be down again before the Broadcast that follows,
        // which would otherwise beep and drop the mask pass.
        TFlagGuard busy(fBroadCastInProcess);
        const std::vector<TBaseDisplay *> timers = fTimerList; // a hook may unregister
        // The results are merged with |=, so a hook that reports a change does not keep the later
        // ones from running.
        for (TBaseDisplay *e : timers)
            changed |= e->OnTimer();
    }
    if (changed) {
        TLiveDataMessage m(wmElementsChanged);
        Broadcast(m);
    }
}

void TMasterPanel::SendPresetData(TMasterPanel *Panel, int Scan, int MessNum, const QDateTime &DateTime,
                                  bool DoorOpen, bool ArrivalUp, bool TravelUp, int Temperature)
{
    if (!Panel)
        return;
    // One travel flag and one arrival flag are always present, and the door flag is added only
    // when open. Travelling up with a down arrival and a closed door gives pfTravelUp +
    // pfArrivalDown.
    const std::uint8_t flags = std::uint8_t((TravelUp ? pfTravelUp : pfTravelDown) +
                                            (ArrivalUp ? pfArrivalUp : pfArrivalDown) + (DoorOpen ? pfDoorOpen : 0));
    // The message number is cut to its low byte for each packet: 300 goes out as 44.
    for (int car = 0; car <= 26; ++car)
        Panel->Broadcast(MakeCarPacket(car, Scan, MessNum & 0xFF, flags));
    Panel->Broadcast(MakeTimeDate(DateTime, 0));
    Panel->Broadcast(MakeTemperature(Temperature, 1));
}

// ---- Settings -------------------------------------------------------------------------

void TMasterPanel::SetBackgroundFileName(const QString &name, bool keepMissing)
{
    // The old picture goes first, so every way out, including a missing file, leaves no picture
    // that disagrees with the name.
    fBackGround.Clear();
    RequestRepaint(QRect(0, 0, fWidth, fHeight));
    // A name holding a NUL (a damaged file) cannot name a file.
    const QString path = (name.isEmpty() || name.contains(QChar(0))) ? QString() : ResolvePicture(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        fBkgrdFilename = keepMissing ? name : QString();
        return;
    }
    // Stored before the load is tried, so a file that exists but cannot be read keeps its name
    // even though the exception reaches the caller.
    fBkgrdFilename = name;
    try {
        fBackGround.LoadFromFile(path);
    } catch (const EUserError &) {
        fBackGround.Clear();
        throw;
    }
}

QString TMasterPanel::ResolvePicture(const QString &name) const { return ResolvePicturePath(name, fPictureFolder); }

QImage TMasterPanel::GetBackGroundPiece(const TBaseDisplay *element) const
{
    if (!element || element->GetWidth() <= 0 || element->GetHeight() <= 0)
        return QImage();
    QImage piece(element->GetWidth(), element->GetHeight(), QImage::Format_RGB888);
    piece.fill(toQColor(fColor));
    if (fBackGround.Width() > 0 && fBackGround.Height() > 0) {
        QPainter p(&piece);
        // Shifts panel coordinates so that the element's top left lands on the image's origin. For
        // an element at (100, 50) the whole stretched picture is drawn from (-100, -50), and the
        // image edges cut out the right piece.
        p.translate(-element->GetLeft(), -element->GetTop());
        fBackGround.Draw(p, QRect(0, 0, fWidth, fHeight));
    }
    return piece;
}

void TMasterPanel::SetLiveDataType(TLiveDataType Value)
{
    fLiveDataType = Value;
    ApplyTrafficHook((Value & ldtTraffic) != 0);
}

void TMasterPanel::ApplyTrafficHook(bool hook) { fTrafficData->BroadcastNow(hook); }

TLiveDataType TMasterPanel::GetLiveDataType()
{
    // Only the stored set changes; the traffic hook stays as SetLiveDataType last left it.
    fLiveDataType = ComputedLiveDataType();
    return fLiveDataType;
}

TLiveDataType TMasterPanel::ComputedLiveDataType() const
{
    // Bits already stored are kept even when no element asks for them any more. ldtDestForced is
    // the exception: it survives only if an element reports it.
    TLiveDataType type = TLiveDataType(fLiveDataType & ~ldtDestForced);
    TLiveDataType added = 0;
    for (const auto &c : fChildren) {
        added |= c->LiveDataNeeds();
        // As reading marks a design with a car above 8.
        if (c->CarNumber() > 8)
            added |= ldtMultiLarge;
    }
    type |= added;
    // Decided by what the elements need, not by the stored set: if ldtTraffic is stored but no
    // element needs traffic or stock data, ldtTraffic stays and ldtForced is cleared.
    if (added & (ldtTraffic | ldtStock))
        type |= ldtForced;
    else
        type &= TLiveDataType(~ldtForced);
    return type;
}

void TMasterPanel::SetFloorNames(const TFloorNames &Value)
{
    // Loading passes the panel's own table just to refresh the two scan slots, and then there is
    // nothing to copy.
    if (&Value != fFloorNames.get())
        fFloorNames->Assign(Value);
    fMaxScanSlot = fFloorNames->MaxScan(0);
    fMinScanSlot = fFloorNames->MinScan(0);
}

void TMasterPanel::SetDisplayState(TDisplayState Value)
{
    fDisplayState = Value;
    for (const auto &c : fChildren)
        c->SetDisplayState(Value);
    RequestRepaint(QRect(0, 0, fWidth, fHeight));
}

void TMasterPanel::SetMagnifier(int Value)
{
    if (Value == fMagnifier)
        return;
    fMagnifier = Value;
    // The factor applies to the current geometry, not to an unscaled original: a width of 640
    // becomes 960 at 150, and a following 100 leaves it at 960.
    SetBounds(MulDiv(fLeft, Value, 100), MulDiv(fTop, Value, 100), MulDiv(fWidth, Value, 100),
              MulDiv(fHeight, Value, 100));
    for (const auto &c : fChildren)
        c->SetMagnifier(Value);
}

void TMasterPanel::SetBounds(int left, int top, int width, int height)
{
    fLeft = left;
    fTop = top;
    fWidth = width;
    fHeight = height;
    // The kept frame is not resized here; UpdateFrame replaces it at the next paint when it sees
    // that the sizes differ.
    RequestRepaint(QRect(0, 0, fWidth, fHeight));
}

// ---- Loading and saving --------------------------------------------------------------

void TMasterPanel::LoadConfigData(TLargeIniFile &ConfigIni)
{
    ClearChildren();
    fTimerList.clear();
    // The old mask belonged to the elements just removed; from zero, the first broadcast that
    // finds a masked layer will apply it to the new ones.
    fLastMaskedLayers = 0;
    fLoadErrors.clear();

    auto report = [this](const QString &section, const QString &message, bool nameSection = false) {
        fLoadErrors.push_back(TLoadError{section, message});
        // Loading goes on unattended: the box closes by itself.
        const QString where = nameSection ? QStringLiteral("In section [%1]: ").arg(section) : QString();
        userInterface().timedMessageBox(QStringLiteral("Error found. Error message of : \n") + where + message,
                                        TMsgKind::mkError, TMsgButtons::mbCancel, 35000);
    };
    // What the readers noted while they read (lists that ended early, values
    // that had to be bounded).
    auto reportNoted = [&]() {
        for (const auto &p : ConfigIni.TakeReadProblems())
            report(p.Section, p.Message, true);
    };
    ConfigIni.TakeReadProblems(); // left from an earlier use of the store

    ConfigIni.SetCurSubKey(kMaster);
    // Saving puts a tilde in front of the name, and exactly one is taken off here. A missing key
    // yields a lone tilde and so an empty name.
    QString background = ConfigIni.ReadString(QStringLiteral("BackgroundFileName"), QStringLiteral("~"));
    if (background.startsWith(QLatin1Char('~')))
        background.remove(0, 1);
    try {
        // A missing file keeps its name so saving again does not lose it.
        SetBackgroundFileName(background, true);
    } catch (const EUserError &e) {
        report(kMaster, e.message());
    }

    fMinScanSlot = ConfigIni.ReadInteger(QStringLiteral("MinScanSlot"), 1);
    fMaxScanSlot = ConfigIni.ReadInteger(QStringLiteral("MaxScanSlot"), 31);
    TDemoSettings &demo = fDemoSettings;
    // The present values serve as defaults, so a key missing from the layout leaves that setting
    // as it was; MultiCar and UseAscii fall back to false instead.
    demo.MinFloorRun = ConfigIni.ReadInteger(QStringLiteral("MinFloorRun"), demo.MinFloorRun);
    demo.FloorRunTime = ConfigIni.ReadInteger(QStringLiteral("FloorRunTime"), demo.FloorRunTime);
    demo.FloorStopTime = ConfigIni.ReadInteger(QStringLiteral("FloorStopTime"), demo.FloorStopTime);
    demo.FloorAcDcTime = ConfigIni.ReadInteger(QStringLiteral("FloorAcDcTime"), demo.FloorAcDcTime);
    demo.PriorityOnTime = ConfigIni.ReadInteger(QStringLiteral("PriorityOnTime"), demo.PriorityOnTime);
    demo.PriorityOffTime = ConfigIni.ReadInteger(QStringLiteral("PriorityOffTime"), demo.PriorityOffTime);
    demo.ValidFloors = ConfigIni.ReadString(QStringLiteral("ValidFloors"), demo.ValidFloors);
    demo.ValidMessages = ConfigIni.ReadString(QStringLiteral("ValidMessages"), demo.ValidMessages);
    demo.MultiCar = ConfigIni.ReadBoolean(QStringLiteral("MultiCar"), false);
    demo.UseAscii = ConfigIni.ReadBoolean(QStringLiteral("UseAscii"), false);
    // No elements exist yet, so a traffic hook sent from here reaches nobody; it is repeated after
    // the elements have loaded.
    SetLiveDataType(TLiveDataType(ConfigIni.ReadInteger(QStringLiteral("LiveDataType"), 0)));
    int width = ConfigIni.ReadInteger(QStringLiteral("DesignWidth"), DefaultWidth);
    int height = ConfigIni.ReadInteger(QStringLiteral("DesignHeight"), DefaultHeight);

    if (width != DefaultWidth || height != DefaultHeight) {
        // A refused size is reported and replaced by 640 x 480, and the panel is still centred
        // below, since the branch has already been entered.
        if (width < 1 || height < 1 || width > kMaxDesignSide || height > kMaxDesignSide) {
            report(kMaster, QStringLiteral("Invalid design size %1 x %2; using %3 x %4")
                                .arg(width)
                                .arg(height)
                                .arg(DefaultWidth)
                                .arg(DefaultHeight));
            width = DefaultWidth;
            height = DefaultHeight;
        }
        SetBounds(fLeft, fTop, width, height);
        // Runs after the size is set and scales it by 100/100, so only the stored magnifier
        // changes.
        SetMagnifier(100);
        // An 800 x 600 design in a 1024 x 768 parent goes to (112, 84). Without a parent size the
        // design stands in for it, which gives (0, 0).
        const QSize parent = fParentClientSize.isValid() ? fParentClientSize : QSize(width, height);
        SetBounds((parent.width() - width) / 2, (parent.height() - height) / 2, width, height);
    }

    fFloorNames->LoadFromConfigIni(ConfigIni, QStringLiteral("FloorNames"), fMaxScanSlot, fMinScanSlot);
    // The slots read from the master section serve as arguments for reading the table, maximum
    // before minimum. This call then replaces them with the values the table gives for car 0.
    SetFloorNames(*fFloorNames);
    fTrafficData->LoadFromConfigIni(ConfigIni, QStringLiteral("TrafficData"));
    fMCRedirectData->LoadFromConfigIni(ConfigIni, QStringLiteral("MCRedirect"));

    // A PriorityOffTime of -1 replaces all the timings and both lists with fixed values; MultiCar
    // and UseAscii keep what was read.
    if (demo.PriorityOffTime == -1) {
        demo.MinFloorRun = 1;
        demo.FloorRunTime = 500;
        demo.FloorStopTime = 300;
        demo.FloorAcDcTime = 700;
        demo.PriorityOnTime = 3000;
        demo.PriorityOffTime = 10000;
        demo.ValidFloors.clear();
        demo.ValidMessages.clear();
    }
    // Emptied here and again after each element, so notes about the master section are reported
    // ahead of those from the elements.
    reportNoted();

    ConfigIni.SetCurSubKey(QString());
    QStringList sections;
    ConfigIni.GetSubKeys(sections);
    // Loaded elements get dsInclude on top of the panel's state; the panel's own fDisplayState is
    // left without it.
    const TDisplayState state = TDisplayState(fDisplayState | dsInclude);
    QSet<QString> seen;
    for (const QString &section : sections) {
        // Keys are found under the first header of a name, so a second
        // section of the same name cannot be read.
        const QString folded = AsciiUpper(section);
        if (seen.contains(folded)) {
            report(section,
                   QStringLiteral("the section [%1] appears more than once; only the first one is loaded").arg(section));
            continue;
        }
        seen.insert(folded);
        ConfigIni.SetCurSubKey(section);
        // The first non-empty one of three keys names the class. A section with none of them is
        // not an element and is passed over without a report.
        QString className = ConfigIni.ReadString(QStringLiteral("type"), QString());
        if (className.isEmpty())
            className = ConfigIni.ReadString(QStringLiteral("advtype"), QString());
        if (className.isEmpty())
            className = ConfigIni.ReadString(QStringLiteral("emstype"), QString());
        if (className.isEmpty())
            continue;
        TBaseDisplay *element = nullptr;
        try {
            // If Create throws, element stays null and nothing is added. Otherwise the element
            // joins the panel before it reads its keys, because loading relies on the panel, for
            // instance to resolve relative pictures.
            element = AppendChild(TElementClasses::Instance().Create(className));
            element->fLoadedSection = section;
            element->LoadConfigData(ConfigIni);
        } catch (const EUserError &e) {
            report(section, e.message());
        } catch (const std::exception &e) {
            // Other exceptions carry plain bytes, read here in the system's local encoding.
            // Catching them per section lets the remaining sections load.
            report(section, QString::fromLocal8Bit(e.what()));
        }
        reportNoted();
        // An element that failed half-way stays (its keys are kept for
        // saving) and gets the same scale and state as the others.
        if (element) {
            element->SetMagnifier(fMagnifier);
            element->SetDisplayState(state);
        }
    }

    // Now that the elements exist, the hook sent earlier from SetLiveDataType can reach them.
    if (fLiveDataType & ldtTraffic)
        ApplyTrafficHook(true);
    for (const auto &c : fChildren) {
        if (c->CarNumber() > 8) {
            // Set directly in the stored value, since going through SetLiveDataType would send the
            // traffic hook a second time.
            fLiveDataType |= ldtMultiLarge;
            break;
        }
    }
    RequestRepaint(QRect(0, 0, fWidth, fHeight));
}

void TMasterPanel::SaveConfigData(TLargeIniFile &ConfigIni)
{
    ConfigIni.SetCurSubKey(kMaster);
    ConfigIni.WriteString(QStringLiteral("BackgroundFileName"), QStringLiteral("\"~%1\"").arg(fBkgrdFilename));
    ConfigIni.WriteInteger(QStringLiteral("MinScanSlot"), fMinScanSlot);
    ConfigIni.WriteInteger(QStringLiteral("MaxScanSlot"), fMaxScanSlot);
    const TDemoSettings &demo = fDemoSettings;
    ConfigIni.WriteInteger(QStringLiteral("MinFloorRun"), demo.MinFloorRun);
    ConfigIni.WriteInteger(QStringLiteral("FloorRunTime"), demo.FloorRunTime);
    ConfigIni.WriteInteger(QStringLiteral("FloorStopTime"), demo.FloorStopTime);
    ConfigIni.WriteInteger(QStringLiteral("FloorAcDcTime"), demo.FloorAcDcTime);
    ConfigIni.WriteInteger(QStringLiteral("PriorityOnTime"), demo.PriorityOnTime);
    ConfigIni.WriteInteger(QStringLiteral("PriorityOffTime"), demo.PriorityOffTime);
    ConfigIni.WriteString(QStringLiteral("ValidFloors"), demo.ValidFloors);
    ConfigIni.WriteString(QStringLiteral("ValidMessages"), demo.ValidMessages);
    ConfigIni.WriteBoolean(QStringLiteral("MultiCar"), demo.MultiCar);
    ConfigIni.WriteBoolean(QStringLiteral("UseAscii"), demo.UseAscii);
    // Recomputes the set and also stores it, so saving can change the panel's own value.
    ConfigIni.WriteInteger(QStringLiteral("LiveDataType"), GetLiveDataType());
    ConfigIni.WriteInteger(QStringLiteral("DesignWidth"), fWidth);
    ConfigIni.WriteInteger(QStringLiteral("DesignHeight"), fHeight);
    ConfigIni.WriteString(QStringLiteral("DesignerVersion"), QStringLiteral("\"%1\"").arg(fDesignerVersion));
    fFloorNames->SaveToConfigIni(ConfigIni, QStringLiteral("FloorNames"));
    fTrafficData->SaveToConfigIni(ConfigIni, QStringLiteral("TrafficData"));
    fMCRedirectData->SaveToConfigIni(ConfigIni, QStringLiteral("MCRedirect"));

    const TElementClasses &classes = TElementClasses::Instance();
    for (int i = 0; i < ChildCount(); ++i) {
        TBaseDisplay *e = Child(i);
        // Sections are numbered by present position, not by the name an element was loaded under:
        // one sent to the back is saved as [0].
        ConfigIni.SetCurSubKey(QString::number(i));
        // The key has to be one of the three that LoadConfigData looks for, or the section would
        // be skipped when read back.
        ConfigIni.WriteString(classes.FramingKey(e->ClassName()), e->ClassName());
        e->SaveConfigData(ConfigIni);
    }
}

// ---- Painting ----------------------------------------------------------------------------

void TMasterPanel::Paint(QPainter &p)
{
    TFlagGuard painting(fInWMPaint);
    // A painter that scales or rotates gets everything drawn directly, so the elements are drawn
    // through its transform and the frame's pixels are not stretched. Plain offsets can use the
    // frame.
    if (p.transform().type() > QTransform::TxTranslate || fWidth <= 0 || fHeight <= 0) {
        PaintArea(p, QRect(0, 0, fWidth, fHeight), nullptr);
        return;
    }
    UpdateFrame();
    if (fFrame.isNull()) { // too large to keep
        PaintArea(p, QRect(0, 0, fWidth, fHeight), nullptr);
        return;
    }
    // The finished frame must simply cover what is there, whatever mode the caller had set; that
    // mode is put back afterwards.
    const QPainter::CompositionMode mode = p.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver)
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, fFrame);
    if (mode != QPainter::CompositionMode_SourceOver)
        p.setCompositionMode(mode);
}

void TMasterPanel::PaintArea(QPainter &p, const QRect &area, const QRegion *clip)
{
    const QRect client(0, 0, fWidth, fHeight);
    if (fBackGround.Width() > 0 && fBackGround.Height() > 0)
        fBackGround.Draw(p, client);
    else
        p.fillRect(clip ? area : client, toQColor(fColor));
    for (const auto &c : fChildren) {
        if (!c->Visible())
            continue;
        const QRect b = c->BoundsRect();
        // The bounding area is tested first as the cheaper check, then the exact region. With
        // dirty squares at (0, 0) and (100, 100), an element at (50, 50) can lie inside the
        // bounding area yet meet neither, and is skipped.
        if (clip && !(b.intersects(area) && clip->intersects(b)))
            continue;
        c->Paint(p);
    }
}

void TMasterPanel::UpdateFrame()
{
    const QRect client(0, 0, fWidth, fHeight);
    // Also true on the first call, when the frame is still null. The limit is on the pixel count,
    // not the sides: 8192 x 2048 is exactly 4096 x 4096 pixels and is kept, 8192 x 8192 is not.
    if (fFrame.size() != client.size()) {
        // A frame is kept up to 4096 x 4096 (64 MB); larger designs are
        // drawn afresh each time rather than holding that much.
        if (qint64(client.width()) * client.height() > 4096ll * 4096) {
            fFrame = QImage();
            return;
        }
        fFrame = QImage(client.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so all of it must be drawn. If the allocation failed
        // the frame is null, and Paint draws directly.
        fAllDirty = true;
        if (fFrame.isNull())
            return;
    }
    // Movies, streams and Flash show a new picture at every paint.
    if (!fAllDirty)
        for (const auto &c : fChildren)
            if (c->Visible() && c->PaintsMovingPicture())
                fDirty.push_back(c->BoundsRect());
    QRegion region;
    QRect area;
    if (fAllDirty) {
        area = client;
    } else {
        for (const QRect &r : fDirty)
            region += r.intersected(client);
        area = region.boundingRect();
    }
    // Emptied before any drawing, so a request made while an element paints is kept for the next
    // pass and not wiped out.
    fDirty.clear();
    // The bounding area can equal the panel although the region has gaps: two small rectangles in
    // opposite corners lead to a full redraw.
    const bool whole = fAllDirty || area == client;
    fAllDirty = false;
    if (area.isEmpty())
        return;
    QPainter fp(&fFrame);
    // Without the clip, an element redrawn for a small area would also paint over its neighbours
    // on top that are not being redrawn.
    if (!whole)
        fp.setClipRegion(region);
    PaintArea(fp, area, whole ? nullptr : &region);
}

QImage TMasterPanel::RenderImage()
{
    if (fWidth <= 0 || fHeight <= 0)
        return QImage();
    QImage image(fWidth, fHeight, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Gives the undefined pixels of the new image a value, which shows wherever a background
    // picture is transparent.
    image.fill(toQColor(fColor));
    QPainter p(&image);
    {
        TFlagGuard painting(fInWMPaint);
        PaintArea(p, QRect(0, 0, fWidth, fHeight), nullptr);
    }
    // The painter has to let go of the image before it is returned. The kept frame and its dirty
    // list are not involved here.
    p.end();
    return image;
}

void TMasterPanel::RequestRepaint(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    if (!fAllDirty) {
        // Up to 64 rectangles are held; the next request marks the whole frame instead, and
        // nothing more is collected until UpdateFrame has run.
        if (fDirty.size() >= 64)
            fAllDirty = true;
        else
            fDirty.push_back(rect);
    }
    // The handler gets the rectangle it was asked for even when the whole frame is already marked.
    if (fRepaint)
        fRepaint(rect);
}

} // namespace zp
