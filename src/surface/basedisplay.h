#pragma once
// The base of every display element: position and size in the layout,
// car number, name, layer and layer masking, control flags, display state,
// scaling, the common layout keys, and painting (picture, effect text,
// layout outline). Element kinds override the virtual hooks.
#include "media/displaystate.h"
#include "media/qvpicture.h"
#include "render/effectlabel.h"
#include "surface/livedata.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;

namespace zp {

class TDispDataItem;
class TLargeIniFile;
class TMasterPanel;

// Control flag bits.
inline constexpr std::uint32_t cfHideDBD = 0x100;
inline constexpr std::uint32_t cfHideETA = 0x200;
inline constexpr std::uint32_t cfHallIOChosen = 0x1000;
inline constexpr std::uint32_t cfHallIOAvailable = 0x2000;
inline constexpr std::uint32_t cfFloorListUnedited = 0x4000;

class TBaseDisplay : public TLabelEffect, public IQVPictureOwner {
public:
    // defaultName is the class's default element name ("Floor Position", ...).
    explicit TBaseDisplay(const QString &defaultName = QString());
    ~TBaseDisplay() override;
    TBaseDisplay(const TBaseDisplay &) = delete;
    TBaseDisplay &operator=(const TBaseDisplay &) = delete;

    // The registered class name ("TFloorDisplay"); the layout stores it.
    virtual QString ClassName() const { return QStringLiteral("TBaseDisplay"); }
    QString DefaultName() const { return fDefaultName; }

    // ---- Virtual hooks, in the order element kinds usually override them ----

    // Alignment, font, the eight effects, then the text through SetText.
    // Nothing when Item is null.
    virtual void SetDispData(const TDispDataItem *Item);
    virtual void SetDisplayState(TDisplayState Value);
    // Mask plus HideLayers when this element shows something and its own
    // layer is not masked; Mask otherwise.
    virtual std::uint32_t AddMaskedLayers(std::uint32_t Mask) const;
    // Scales left, top, width, height and the font size by Value/100 from
    // the current geometry; nothing when Value equals the stored magnifier.
    virtual void SetMagnifier(int Value);
    // Reads/writes the keys of the store's current section. Kinds call the
    // base first, then handle their own keys. Errors are EUserError.
    virtual void LoadConfigData(TLargeIniFile &ConfigIni);
    virtual void SaveConfigData(TLargeIniFile &ConfigIni);
    // The panel's timer pass (only for elements on its timer list): returns
    // the hide-layers word when what the element shows changed, else 0.
    virtual std::uint32_t OnTimer();
    // Live-data messages. Kinds handle their numbers first and then call the
    // base, which sets the result of the known numbers to 0.
    virtual void HandleMessage(TLiveDataMessage &Message);
    // The computed live-data members this element asks for (ldtTraffic,
    // ldtStock, ldtDestination|ldtDestForced); the base asks for none.
    virtual TLiveDataType LiveDataNeeds() const { return 0; }
    // Picture, then effect text when not masked (or in layout state), then
    // the dashed outline in layout state; at (Left, Top) in the painter's
    // coordinates.
    void Paint(QPainter &p) override;
    // True when a paint may show something new without a change being
    // reported (a movie, stream or Flash movie picks its frame as it paints).
    virtual bool PaintsMovingPicture() const;

    // ---- Item and text ----
    void GetDispDataItem(TDispDataItem *Item) const;
    QString Text() const { return fFullCaption; }
    // Shown value: the text, or empty while masked; the picture container
    // interprets it and its result becomes the label caption.
    void SetText(const QString &Value);

    // ---- Display state and visibility ----
    TDisplayState DisplayState() const { return fDisplayState; }
    bool Visible() const { return fVisible; }
    void SetVisible(bool value);

    // ---- Common properties ----
    int CarNumber() const { return fCarNumber; }
    void SetCarNumber(int value) { fCarNumber = value; }
    QString ElementName() const { return fElementName; }
    void SetElementName(const QString &value);
    int Magnifier() const { return fMagnifier; }
    int Layer() const { return fLayer; }
    void SetLayer(int value) { fLayer = value; }
    std::uint32_t ControlFlags() const { return fControlFlags; }
    void SetControlFlags(std::uint32_t value) { fControlFlags = value; }
    // "D", "E", "D,E" or empty.
    QString ControlFlagsText() const;

    // Layers this element masks, bit n = layer n (1..16).
    std::uint32_t HideLayersWord() const { return fHideLayersWord; }
    void SetHideLayersWord(std::uint32_t value) { fHideLayersWord = value; }
    // As text: ascending runs, each followed by a comma ("2,4-6,").
    QString HideLayers() const;
    void SetHideLayers(const QString &text);

    // Applies the panel's layer mask: masked = Mask AND the own layer's bit.
    void SetMaskedLayers(std::uint32_t Mask);
    bool ObjectMasked() const { return fObjectMasked != 0; }

    // ---- Ownership ----
    TMasterPanel *Panel() const { return fPanel; }
    // The layout section the element was read from (empty when placed).
    QString LoadedSection() const { return fLoadedSection; }
    TQVPicture &QVPicture() { return *fQVPicture; }
    const TQVPicture &QVPicture() const { return *fQVPicture; }

    // Location value helpers (the layout text of position, car, flags, name).
    QString LocationText() const;
    void ApplyLocationText(const QString &value);

protected:
    // The appearance saved as the element's own keys (its text becomes
    // "Base"): by default what it shows, unless live data dressed it.
    virtual void GetSavedDispData(TDispDataItem *Item) const;
    // Shows an item that live data chose. The first time, the design's own
    // look is kept aside: a preview is not an edit, and saving writes the
    // design. Any other change of the look ends that.
    void ShowLiveItem(const TDispDataItem *Item);

    // Repaint request after a change of what the element shows.
    void Invalidate() override;
    void DrawLayoutOutline(QPainter &p) const;
    // The element's name, small and grey, in layout state.
    void DrawLayoutName(QPainter &p) const;

    // IQVPictureOwner
    QRect PictureOwnerBounds() const override { return BoundsRect(); }
    void PictureOwnerRepaint() override { Invalidate(); }
    // The panel's picture folder; none while the element is on no panel.
    QString PictureOwnerFolder() const override;

    std::unique_ptr<TQVPicture> fQVPicture;
    QString fFullCaption;
    TDisplayState fDisplayState = 0;
    int fCarNumber = 0;
    QString fElementName;
    QString fDefaultName;
    int fMagnifier = 100;
    int fLayer = 1;
    std::uint32_t fHideLayersWord = 0;
    std::uint32_t fObjectMasked = 0;
    std::uint32_t fControlFlags = 0;
    bool fMaskChanged = false;
    bool fVisible = true;

private:
    friend class TMasterPanel;
    TMasterPanel *fPanel = nullptr;
    QRect fLastBounds;
    QString fLoadedSection;
    std::unique_ptr<TDispDataItem> fDesignLook;
    bool fShowingLive = false;
    // The name layout state shows, drawn once for its text, font and room.
    mutable QString fLayoutNameText;
    mutable QFont fLayoutNameFont;
    mutable QImage fLayoutNameImage;
    // The dashed outline's four sides for the element's size.
    mutable QSize fOutlineSize;
    mutable QImage fOutlineStrips[4];
};

} // namespace zp
