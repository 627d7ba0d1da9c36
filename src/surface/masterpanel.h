#pragma once
// The design surface and root of a layout document: owns the elements in
// drawing order (first at the back), keeps the [Master] settings, paints the
// background and the elements, reads and writes the whole layout, and is the
// one channel through which live data reaches the elements.
#include "media/displaystate.h"
#include "media/graphic.h"
#include "surface/demosettings.h"
#include "surface/secondaryio.h"
#include "surface/livedata.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRegion;

namespace zp {

class TBaseDisplay;
class TFloorNames;
class TLargeIniFile;
class TMCRedirectData;
class TTrafficData;

class TMasterPanel {
public:
    static constexpr int DefaultWidth = 640;
    static constexpr int DefaultHeight = 480;
    // The largest design side, and the largest element side a layout may set.
    static constexpr int MaxDesignSide = 8192;

    TMasterPanel();
    ~TMasterPanel();
    TMasterPanel(const TMasterPanel &) = delete;
    TMasterPanel &operator=(const TMasterPanel &) = delete;

    // ---- The layout ----

    // Replaces every element with the layout's. A section that fails (an
    // unknown class, an error while the element reads its keys) is reported
    // through showMessage and recorded in LoadErrors(); the rest still loads.
    void LoadConfigData(TLargeIniFile &ConfigIni);
    // [Master] first, then one numbered section per element in child order.
    void SaveConfigData(TLargeIniFile &ConfigIni);

    struct TLoadError {
        QString Section;
        QString Message;
    };
    // The failures of the last LoadConfigData, in file order.
    const std::vector<TLoadError> &LoadErrors() const { return fLoadErrors; }

    // ---- Elements (child controls, drawing order: first at the back) ----

    int ChildCount() const { return static_cast<int>(fChildren.size()); }
    TBaseDisplay *Child(int index) const;
    int IndexOf(const TBaseDisplay *element) const;
    // Appends as the last (topmost) child and returns it.
    TBaseDisplay *AppendChild(std::unique_ptr<TBaseDisplay> element);
    TBaseDisplay *InsertChild(int index, std::unique_ptr<TBaseDisplay> element);
    // Removes the element (also from the timer list) and hands it over.
    std::unique_ptr<TBaseDisplay> TakeChild(TBaseDisplay *element);
    void DeleteChild(TBaseDisplay *element);
    void ClearChildren();
    void BringToFront(TBaseDisplay *element);
    void SendToBack(TBaseDisplay *element);
    // An element of a registered class placed by the user: at the band's
    // top left, with the band's size when it is larger than 15 x 15 (else
    // its own), in the panel's display state. A timed kind joins the timer
    // list at once, as it would when loaded. Throws for an unknown class.
    TBaseDisplay *PlaceElement(const QString &className, const QRect &band);
    // A copy of element made from its saved section, for an editor to change:
    // it reads this design's folder and names but is none of its elements
    // (not drawn, not timed, the design's live-data type untouched).
    std::unique_ptr<TBaseDisplay> DetachedCopy(TBaseDisplay &element);

    // Elements with timed behaviour register when they load or are placed.
    void AddToTimerList(TBaseDisplay *element);
    void RemoveFromTimerList(TBaseDisplay *element);
    bool InTimerList(const TBaseDisplay *element) const;

    // ---- Live data ----

    // Delivers the message from the topmost element down, stopping after an
    // element that sets a non-zero result, then recomputes the layer mask.
    // Dropped with a beep while a broadcast, timer pass or paint runs.
    void Broadcast(TLiveDataMessage &Message);
    template <class R>
    void Broadcast(const R &record)
    {
        TLiveDataMessage m = TLiveDataMessage::From(record);
        Broadcast(m);
    }
    // Every element, first to last, until the result becomes non-zero; no
    // busy check, no mask pass (the traffic-data hook-up).
    void PlainBroadcast(TLiveDataMessage &Message);
    // The periodic pass: every registered element's timer hook, then a
    // mask pass (message 0x4D0) when any reported a change.
    void OnTimer();
    // The last layer mask (bit n = layer n masked).
    std::uint32_t LastMaskedLayers() const { return fLastMaskedLayers; }

    // Broadcasts the initial live data: 27 car packets (cars 0-26), the time
    // and date, the temperature (format 1). Nothing without a panel.
    static void SendPresetData(TMasterPanel *Panel, int Scan, int MessNum, const QDateTime &DateTime,
                               bool DoorOpen, bool ArrivalUp, bool TravelUp, int Temperature);

    // ---- Settings ----

    QString BackgroundFileName() const { return fBkgrdFilename; }
    // Loads the picture when the file exists (relative names resolve against
    // the picture folder); otherwise no picture. The name is kept only
    // when the file exists, unless keepMissing (loading a layout) is set.
    void SetBackgroundFileName(const QString &name, bool keepMissing = false);
    const TPicture &GetBackground() const { return fBackGround; }
    // The background under the element's bounds, stretched to the panel, as
    // a 24-bit image of the element's size; blank without a background.
    QImage GetBackGroundPiece(const TBaseDisplay *element) const;

    int MinScanSlot() const { return fMinScanSlot; }
    void SetMinScanSlot(int v) { fMinScanSlot = v; }
    int MaxScanSlot() const { return fMaxScanSlot; }
    void SetMaxScanSlot(int v) { fMaxScanSlot = v; }
    // The simulator's timings, valid floors and messages, multi-car and
    // ASCII options, as the [Master] section keeps them.
    const TDemoSettings &DemoSettings() const { return fDemoSettings; }
    TDemoSettings &DemoSettings() { return fDemoSettings; }
    void SetDemoSettings(const TDemoSettings &v) { fDemoSettings = v; }
    QString BootCount() const { return fBootCount; }
    void SetBootCount(const QString &v) { fBootCount = v; }
    QString DesignerVersion() const { return fDesignerVersion; }
    // The full version text of this program, as saving writes it.
    static QString ProgramVersionText();
    void SetDesignerVersion(const QString &v) { fDesignerVersion = v; }

    // The stored set as it stands.
    TLiveDataType LiveDataType() const { return fLiveDataType; }
    // Stores the set and hooks the traffic data to the elements when
    // ldtTraffic is in it (unhooks otherwise).
    void SetLiveDataType(TLiveDataType Value);
    // Recomputes the members the elements decide, stores and returns the set.
    TLiveDataType GetLiveDataType();
    // The same set, computed without storing it.
    TLiveDataType ComputedLiveDataType() const;

    const TFloorNames &FloorNames() const { return *fFloorNames; }
    // Copies the table, then takes MinScanSlot/MaxScanSlot from car 0.
    void SetFloorNames(const TFloorNames &Value);
    TTrafficData &TrafficData() { return *fTrafficData; }
    const TTrafficData &TrafficData() const { return *fTrafficData; }
    TMCRedirectData &MCRedirectData() { return *fMCRedirectData; }
    const TMCRedirectData &MCRedirectData() const { return *fMCRedirectData; }
    // The design's secondary inputs: the simulator switches them, generic
    // displays show by them.
    TSecondaryIOSets &SecondaryIOSets() { return fSecondaryIOSets; }
    const TSecondaryIOSets &SecondaryIOSets() const { return fSecondaryIOSets; }

    // The folder that relative picture names of this design resolve against:
    // the folder of the layout file. Empty for a design not read from a file;
    // its relative names then resolve to nothing.
    QString PictureFolder() const { return fPictureFolder; }
    void SetPictureFolder(const QString &folder) { fPictureFolder = folder; }
    // Absolute names cleaned, relative ones joined to the picture folder.
    QString ResolvePicture(const QString &name) const;

    TDisplayState DisplayState() const { return fDisplayState; }
    // Stores the value as given and passes it to every element.
    void SetDisplayState(TDisplayState Value);

    int Magnifier() const { return fMagnifier; }
    // A one-shot rescale of the panel and every element by Value/100 from
    // the current geometry; the stored value only when it equals Value.
    void SetMagnifier(int Value);

    // ---- Geometry (in the parent's client area) ----

    int Left() const { return fLeft; }
    int Top() const { return fTop; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    QSize Size() const { return QSize(fWidth, fHeight); }
    void SetBounds(int left, int top, int width, int height);
    // The client size of the panel's parent, used to centre a design whose
    // size is not 640 x 480. Without one the design is centred on itself.
    QSize ParentClientSize() const { return fParentClientSize; }
    void SetParentClientSize(const QSize &size) { fParentClientSize = size; }

    // The colour shown where there is no background picture (0x00BBGGRR).
    std::uint32_t Color() const { return fColor; }
    void SetColor(std::uint32_t c)
    {
        if (c == fColor)
            return;
        fColor = c;
        RequestRepaint(QRect(0, 0, fWidth, fHeight));
    }

    // ---- Painting ----

    // The background stretched over (0, 0, Width, Height) and every visible
    // element in child order, into any device; panel coordinates. An
    // unmagnified painter gets a kept frame in which only the areas asked
    // for through RequestRepaint (and elements that play media) are drawn
    // again.
    void Paint(QPainter &p);
    // The design at its size as an RGB32 image, drawn afresh.
    QImage RenderImage();

    // Called with the panel rectangle that must be drawn again.
    using TRepaintHandler = std::function<void(const QRect &)>;
    void SetRepaintHandler(TRepaintHandler handler) { fRepaint = std::move(handler); }
    // Every change of what the design shows comes through here: the area is
    // drawn again in the kept frame and the handler is told.
    void RequestRepaint(const QRect &rect);

private:
    void ApplyTrafficHook(bool hook);
    void ApplyMask(const std::vector<TBaseDisplay *> &elements, std::uint32_t mask);
    // Background and the elements that meet `area`, drawn within it.
    void PaintArea(QPainter &p, const QRect &area, const QRegion *clip);
    // Brings the kept frame up to date.
    void UpdateFrame();

    TPicture fBackGround;
    QString fBkgrdFilename;
    int fMinScanSlot = 0;
    int fMaxScanSlot = 119;
    TDemoSettings fDemoSettings;
    TSecondaryIOSets fSecondaryIOSets;
    QString fPictureFolder;
    TLiveDataType fLiveDataType = 0;
    std::unique_ptr<TFloorNames> fFloorNames;
    std::unique_ptr<TTrafficData> fTrafficData;
    std::unique_ptr<TMCRedirectData> fMCRedirectData;
    QString fBootCount = QStringLiteral("bcount");
    QString fDesignerVersion;
    TDisplayState fDisplayState = 0;
    int fMagnifier = 100;
    std::vector<TBaseDisplay *> fTimerList;
    bool fBroadCastInProcess = false;
    bool fInWMPaint = false;
    std::uint32_t fLastMaskedLayers = 0;

    std::vector<std::unique_ptr<TBaseDisplay>> fChildren;
    std::vector<TLoadError> fLoadErrors;
    int fLeft = 0;
    int fTop = 0;
    int fWidth = DefaultWidth;
    int fHeight = DefaultHeight;
    QSize fParentClientSize;
    std::uint32_t fColor = 0x000000;
    TRepaintHandler fRepaint;
    // The kept frame and what of it is out of date (all of it when the list
    // grows long: one large area draws faster than many overlapping ones).
    QImage fFrame;
    std::vector<QRect> fDirty;
    bool fAllDirty = true;
};

} // namespace zp
