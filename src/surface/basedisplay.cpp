/*
 * Keeps the look, text, layer, display state and bounds of a surface element, stores them in the
 * layout and paints them. SetText() is the centre: the full text is kept, the picture object loads
 * it, and what that object returns becomes the caption. Masking a layer runs the same path with
 * empty text, so the full text survives. Live items change the look only for the moment, as the
 * design look is set aside for saving. Changes that need a repaint go through Invalidate() to the
 * panel.
 */
#include "surface/basedisplay.h"

#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "render/textpaint.h"
#include "surface/masterpanel.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace zp {

namespace {

// Bit of a layer in a layer word (bit n = layer n); layers outside the word
// have none.
std::uint32_t layerBit(int layer)
{
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so the range is
    // tested before the shift.
    return (layer >= 0 && layer < 32) ? (std::uint32_t(1) << layer) : 0;
}

} // namespace

TBaseDisplay::TBaseDisplay(const QString &defaultName)
    : fQVPicture(std::make_unique<TQVPicture>(this)), fElementName(defaultName), fDefaultName(defaultName)
{
    // Starting values for an element whose layout holds no settings; LoadConfigData() later
    // replaces the bounds and the look.
    SetBounds(0, 0, 100, 50);
    SetTransparent(true);
    TItemFont font;
    font.name = QStringLiteral("Arial");
    font.size = 15;
    font.colour = 0x00FFFFFF;
    font.style = 0;
    SetFont(font);
    SetDepthHighlight(1);
    SetDepthShadow(0);
    SetDirectionHighlight(edDownRight);
    SetDirectionShadow(edNone);
    SetColourHighlight(0);
    SetColourShadow(0);
    SetStyleHighlight(eoNormal);
    SetStyleShadow(eoNormal);
    SetWordWrap(true);
    SetAlignment(taCenter);
}

TBaseDisplay::~TBaseDisplay()
{
    // The picture object may still ask its owner for a repaint while it stops.
    fPanel = nullptr;
    // Released here rather than with the other members, so that the rest of the element still
    // exists while the picture stops. With no panel, Invalidate() asks for no repaint.
    fQVPicture.reset();
}

// ---- Item and text -----------------------------------------------------------

void TBaseDisplay::SetDispData(const TDispDataItem *Item)
{
    if (!Item)
        return;
    // A look set from outside ShowLiveItem() becomes the design look itself, so the copy set aside
    // earlier is dropped and no longer saved.
    if (!fShowingLive)
        fDesignLook.reset();
    SetAlignment(Item->GetAlignment());
    SetFont(Item->GetFont());
    SetDepthHighlight(Item->GetDepthHighlight());
    SetDepthShadow(Item->GetDepthShadow());
    SetDirectionHighlight(Item->GetDirectionHighlight());
    SetDirectionShadow(Item->GetDirectionShadow());
    SetColourHighlight(Item->GetColourHighlight());
    SetColourShadow(Item->GetColourShadow());
    SetStyleHighlight(Item->GetStyleHighlight());
    SetStyleShadow(Item->GetStyleShadow());
    SetText(Item->GetText());
}

void TBaseDisplay::ShowLiveItem(const TDispDataItem *Item)
{
    if (!Item)
        return;
    // Only the first live item takes the copy. Later ones would otherwise save the look of the
    // previous live item as the design.
    if (!fDesignLook) {
        fDesignLook = std::make_unique<TDispDataItem>();
        GetDispDataItem(fDesignLook.get());
    }
    // The flag keeps SetDispData() from dropping the copy just made.
    fShowingLive = true;
    SetDispData(Item);
    fShowingLive = false;
}

void TBaseDisplay::GetSavedDispData(TDispDataItem *Item) const
{
    // Once live items have been shown, the design look is the one set aside; until then the
    // present look is the design. A null Item ends in GetDispDataItem(), which ignores it.
    if (Item && fDesignLook)
        *Item = *fDesignLook;
    else
        GetDispDataItem(Item);
}

void TBaseDisplay::GetDispDataItem(TDispDataItem *Item) const
{
    if (!Item)
        return;
    Item->SetAlignment(GetAlignment());
    Item->SetFont(GetFont());
    Item->SetDepthHighlight(GetDepthHighlight());
    Item->SetDepthShadow(GetDepthShadow());
    Item->SetDirectionHighlight(GetDirectionHighlight());
    Item->SetDirectionShadow(GetDirectionShadow());
    Item->SetColourHighlight(GetColourHighlight());
    Item->SetColourShadow(GetColourShadow());
    Item->SetStyleHighlight(GetStyleHighlight());
    Item->SetStyleShadow(GetStyleShadow());
    // The full text is taken rather than the caption, because the caption is only what the picture
    // object returned and is loaded from empty text while the layer is masked.
    Item->SetText(fFullCaption);
}

void TBaseDisplay::SetText(const QString &Value)
{
    // Equal text is normally skipped, so a picture is not loaded again for nothing. After a mask
    // change the same text must pass, because what is shown differs.
    if (Value == fFullCaption && !fMaskChanged)
        return;
    fFullCaption = Value;
    // While masked, the picture object is given empty text, and fFullCaption keeps the real one
    // for the time the mask is lifted.
    const QString shown = fObjectMasked ? QString() : Value;
    SetCaption(fQVPicture->LoadText(shown));
    fMaskChanged = false;
    Invalidate();
}

// ---- Display state -------------------------------------------------------------

void TBaseDisplay::SetDisplayState(TDisplayState Value)
{
    if (Value == fDisplayState)
        return;
    // With dsInclude the bits of Value are added to the present state, with dsExclude they are
    // removed, and with neither Value replaces the state. dsInclude wins when both are present.
    if (Value & dsInclude)
        fDisplayState |= Value;
    else if (Value & dsExclude)
        fDisplayState &= TDisplayState(~Value);
    else
        fDisplayState = Value;

    // The combined state is tested, not Value, since Value may hold only the bits to add or
    // remove. dsHidden takes effect in layout state only; outside it the element is shown.
    if (fDisplayState & dsLayout) {
        fDisplayState |= dsNoPlayAVI;
        SetVisible(!(fDisplayState & dsHidden));
    } else {
        SetVisible(true);
    }
    // The picture object gets the combined state, including the dsNoPlayAVI bit that layout state
    // adds.
    fQVPicture->SetDisplayState(fDisplayState);
    Invalidate();
}

void TBaseDisplay::SetVisible(bool value)
{
    if (fVisible == value)
        return;
    fVisible = value;
    Invalidate();
}

// ---- Layers ----------------------------------------------------------------------

std::uint32_t TBaseDisplay::AddMaskedLayers(std::uint32_t Mask) const
{
    // An element hides other layers only while it has text and its own layer is not masked
    // already. On layer 2 with layer 3 to hide, Mask 0 becomes 0x8, while Mask 0x4 comes back
    // unchanged. The full text is tested, so the answer does not depend on whether the element is
    // masked at present.
    if (fHideLayersWord != 0 && !(Mask & layerBit(fLayer)) && !fFullCaption.isEmpty())
        return Mask | fHideLayersWord;
    return Mask;
}

void TBaseDisplay::SetMaskedLayers(std::uint32_t Mask)
{
    // Holds the layer's bit itself, not 0 or 1; any value other than zero means masked.
    const std::uint32_t masked = Mask & layerBit(fLayer);
    if (masked == fObjectMasked)
        return;
    fObjectMasked = masked;
    // SetText() is called with the text it already has, so without this flag it would return early
    // and the caption would stay as it was.
    fMaskChanged = true;
    SetText(fFullCaption);
}

QString TBaseDisplay::HideLayers() const
{
    TNumberSet set(16);
    // Only layers 1 to 16 are listed. Other bits, which a stored location can bring in, do not
    // appear in this text but are kept in the word and written by LocationText().
    for (int layer = 1; layer <= 16; ++layer)
        if (fHideLayersWord & layerBit(layer))
            set.Add(layer);
    return WriteNumberList(set);
}

void TBaseDisplay::SetHideLayers(const QString &text)
{
    TNumberSet set(16);
    ReadNumberList(text, set); // invalid entries are skipped; the rest stands
    // The word is built afresh, so layers absent from the text are no longer hidden by this
    // element. Layers 2 and 5 give 0x24.
    std::uint32_t word = 0;
    for (int layer : set.Members())
        word |= layerBit(layer);
    fHideLayersWord = word;
}

QString TBaseDisplay::ControlFlagsText() const
{
    // Gives "D", "E", "D,E" or an empty string; other flag bits have no letter.
    QStringList parts;
    if (fControlFlags & cfHideDBD)
        parts << QStringLiteral("D");
    if (fControlFlags & cfHideETA)
        parts << QStringLiteral("E");
    return parts.join(QLatin1Char(','));
}

// ---- Scaling ----------------------------------------------------------------------

void TBaseDisplay::SetMagnifier(int Value)
{
    // Scaling starts from the present bounds and font size, so a repeated call with the same value
    // would enlarge the element again without this return.
    if (Value == fMagnifier)
        return;
    fMagnifier = Value;
    // Value is a percentage: at 150, a left of 20 becomes 30 and a width of 100 becomes 150.
    SetBounds(MulDiv(GetLeft(), Value, 100), MulDiv(GetTop(), Value, 100), MulDiv(GetWidth(), Value, 100),
              MulDiv(GetHeight(), Value, 100));
    TItemFont font = GetFont();
    font.size = MulDiv(font.size, Value, 100);
    SetFont(font);
}

// ---- Layout keys ------------------------------------------------------------------

QString TBaseDisplay::LocationText() const
{
    QString name = fElementName;
    // The comma separates the fields, so one inside the name would shift those after it;
    // ApplyLocationText() turns the sign back.
    name.replace(QLatin1Char(','), QLatin1Char('^'));
    // An unlocked, visible element "Lobby" for car 3 at 10,20 and 100 by 50 gives
    // "10,20,100,50,3,V,U,Lobby". The name is filled in last, because a "%1" within it would be
    // taken as a place marker by a later arg().
    QString text = QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
                       .arg(GetLeft())
                       .arg(GetTop())
                       .arg(GetWidth())
                       .arg(GetHeight())
                       .arg(fCarNumber)
                       .arg((fDisplayState & dsHidden) ? QLatin1Char('H') : QLatin1Char('V'))
                       .arg((fDisplayState & dsLocked) ? QLatin1Char('L') : QLatin1Char('U'))
                       .arg(name);
    // The three extra fields are written together or not at all, as they are read by position. The
    // words are written as signed numbers, so bit 31 gives a negative value that the integer
    // reader can take back.
    if (fLayer != 1 || fControlFlags != 0 || fHideLayersWord != 0)
        text += QStringLiteral(",%1,%2,%3").arg(fLayer).arg(qint32(fControlFlags)).arg(qint32(fHideLayersWord));
    return text;
}

void TBaseDisplay::ApplyLocationText(const QString &value)
{
    // Every comma separates, an empty field counts as a field.
    const QStringList f = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    // Starting from the present bounds means that a missing or unreadable field leaves that side
    // unchanged.
    int left = GetLeft(), top = GetTop(), width = GetWidth(), height = GetHeight();
    TryFieldToInt(f, 0, left);
    TryFieldToInt(f, 1, top);
    TryFieldToInt(f, 2, width);
    TryFieldToInt(f, 3, height);
    SetBounds(left, top, width, height);
    TryFieldToInt(f, 4, fCarNumber);
    // "H" and "L" only add their bits; any other letter leaves the state alone. The bits are set
    // directly, without the visibility step of SetDisplayState().
    if (f.size() > 5 && f[5].trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        fDisplayState |= dsHidden;
    if (f.size() > 6 && f[6].trimmed().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        fDisplayState |= dsLocked;
    // An empty name field keeps the present name, which at first is the default given to the
    // constructor.
    if (f.size() > 7 && !f[7].isEmpty()) {
        QString name = f[7];
        name.replace(QLatin1Char('^'), QLatin1Char(','));
        fElementName = name;
    }
    TryFieldToInt(f, 8, fLayer);
    // The words are unsigned but read as signed integers, so they pass through int variables and
    // are converted back only when the field could be read.
    int flags = int(fControlFlags), hide = int(fHideLayersWord);
    if (TryFieldToInt(f, 9, flags))
        fControlFlags = std::uint32_t(flags);
    if (TryFieldToInt(f, 10, hide))
        fHideLayersWord = std::uint32_t(hide);
}

void TBaseDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    const QString location = ConfigIni.ReadString(QStringLiteral("Location"), QString());
    if (!location.isEmpty()) {
        ApplyLocationText(location);
        // Elements allocate by their size (pictures, the ticker's strip): a
        // damaged size is bounded before anything is made at it.
        const int maxSide = TMasterPanel::MaxDesignSide;
        // A width of -5 becomes 0 and one above maxSide becomes maxSide. The position is not
        // limited.
        const int width = std::clamp(GetWidth(), 0, maxSide);
        const int height = std::clamp(GetHeight(), 0, maxSide);
        if (width != GetWidth() || height != GetHeight()) {
            ConfigIni.NoteReadProblem(QStringLiteral("the element size %1 x %2 lies outside 0 to %3; using %4 x %5")
                                          .arg(GetWidth())
                                          .arg(GetHeight())
                                          .arg(maxSide)
                                          .arg(width)
                                          .arg(height));
            SetBounds(GetLeft(), GetTop(), width, height);
        }
    }
    TDispDataItem item;
    item.LoadFromConfigIni(ConfigIni, QString());
    // Only the look is taken from the layout here. The element starts without text, and
    // SetDispData() also drops any design look set aside earlier.
    item.SetText(QString());
    SetDispData(&item);
}

void TBaseDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    ConfigIni.WriteString(QStringLiteral("Location"), LocationText());
    TDispDataItem item;
    // Takes the design look, so that saving while a live item is shown does not store that item's
    // font and colours.
    GetSavedDispData(&item);
    // A fixed word stands in for the text, which is not stored here; LoadConfigData() clears it
    // again.
    item.SetText(QStringLiteral("Base"));
    item.SaveToConfigIni(ConfigIni, QString());
}

// ---- Live data and timers ----------------------------------------------------------

std::uint32_t TBaseDisplay::OnTimer() { return 0; }

void TBaseDisplay::HandleMessage(TLiveDataMessage &Message)
{
    // The live data messages listed get result 0; for others the result stays as the sender or a
    // derived class left it.
    switch (Message.Msg) {
    case wmTemperature:
    case wmCarPacket:
    case wmTimeDate:
    case wmDynamicText:
    case wmTrafficHook:
    case wmDestination:
    case wmStockTicker:
        Message.Result = 0;
        break;
    default:
        break;
    }
}

// ---- Painting ------------------------------------------------------------------------

bool TBaseDisplay::PaintsMovingPicture() const
{
    // The pointer is tested because unique_ptr::reset() clears it before destroying the picture
    // object, which may still call its owner. A loaded object of any class but the still picture
    // counts as moving.
    const TQVPictObj *obj = fQVPicture ? fQVPicture->QVPictObj() : nullptr;
    return obj && obj->ClassType() != &TPictureQVPictObj::ClassInfo;
}

void TBaseDisplay::SetElementName(const QString &value)
{
    if (value == fElementName)
        return;
    fElementName = value;
    Invalidate(); // layout state shows the name of an element with nothing else to show
}

void TBaseDisplay::Paint(QPainter &p)
{
    if (!fVisible)
        return;
    const bool layout = fDisplayState & dsLayout;
    // Layout state paints masked elements too, so they can still be edited. Their caption is
    // loaded from empty text, so the name may appear in its place.
    if (layout || !fObjectMasked) {
        auto paintPicture = [&] {
            if (!fQVPicture->QVPictObj())
                return;
            p.save();
            p.translate(GetLeft(), GetTop());
            // After the translation the clip is in element coordinates. Intersecting keeps a clip
            // already set on the painter, such as the area being repainted.
            p.setClipRect(ClientRect(), Qt::IntersectClip);
            fQVPicture->PaintPict(p, fDisplayState, ClientRect());
            p.restore();
        };
        // A playing stream lies above the element, as its window would.
        const bool covers = fQVPicture->CoversCaption();
        if (!covers)
            paintPicture();
        if (!GetCaption().isEmpty())
            DrawEffectText(p);
        if (covers)
            paintPicture();
    }
    if (layout) {
        // An element with nothing to show is still told apart from the others.
        if (GetCaption().isEmpty() && !fQVPicture->QVPictObj())
            DrawLayoutName(p);
        // Drawn last, because it inverts what lies beneath and anything painted later would cover
        // it.
        DrawLayoutOutline(p);
    }
}

void TBaseDisplay::DrawLayoutName(QPainter &p) const
{
    // The margin of 2 pixels on each side needs 4, so at this size no room is left for the name.
    if (GetWidth() <= 4 || GetHeight() <= 4)
        return;
    const QRect room = ClientRect().adjusted(2, 2, -2, -2);
    const QString name = ElementName().isEmpty() ? ClassName() : ElementName();
    auto nameFont = [&] {
        QFont font = p.font();
        // A quarter of the height, kept within 8 to 14 pixels: height 50 gives 12, height 20 gives
        // 8 and height 100 gives 14.
        font.setPixelSize(std::clamp(GetHeight() / 4, 8, 14));
        return font;
    };
    // The kept image below is made at one pixel per unit and would be stretched by a scaling
    // transform.
    if (p.transform().type() > QTransform::TxTranslate) { // magnified: drawn at the painter's scale
        const QFont font = nameFont();
        p.save();
        p.translate(GetLeft(), GetTop());
        p.setClipRect(room, Qt::IntersectClip);
        p.setFont(font);
        p.setPen(QColor(160, 160, 160));
        drawLabelText(p, room, taCenter, name);
        p.restore();
        return;
    }
    // Laid out once: a large design shows hundreds of names on every full paint.
    if (name != fLayoutNameText || room.size() != fLayoutNameImage.size() || p.font() != fLayoutNameFont) {
        fLayoutNameText = name;
        // The painter's own font is kept for the comparison, not the one with the changed size.
        // That size follows from the height, which the image size already covers.
        fLayoutNameFont = p.font();
        fLayoutNameImage = QImage(room.size(), QImage::Format_ARGB32_Premultiplied);
        fLayoutNameImage.fill(Qt::transparent);
        QPainter np(&fLayoutNameImage);
        np.setFont(nameFont());
        np.setPen(QColor(160, 160, 160));
        drawLabelText(np, QRect(QPoint(0, 0), room.size()), taCenter, name);
    }
    const QPainter::CompositionMode mode = p.compositionMode();
    // The image is transparent round the letters, so it has to be blended; another mode left on
    // the painter could disturb the background. The mode is put back afterwards.
    if (mode != QPainter::CompositionMode_SourceOver)
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(GetLeft(), GetTop()) + room.topLeft(), fLayoutNameImage);
    if (mode != QPainter::CompositionMode_SourceOver)
        p.setCompositionMode(mode);
}

void TBaseDisplay::DrawLayoutOutline(QPainter &p) const
{
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0)
        return;
    // A dashed white outline XORed onto what lies beneath, so drawing it
    // twice restores the pixels. The pixels are walked once round the border
    // (clockwise from the top left) so no corner is inverted twice.
    const bool xorAvailable = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    auto *frame = p.device() && p.device()->devType() == QInternal::Image ? static_cast<QImage *>(p.device()) : nullptr;
    // Writing to the pixels bypasses the painter, so this way is open only when there is no clip
    // to respect, the transform merely shifts, and the format has a known layout of 32 bits.
    if (frame && frame->format() == QImage::Format_RGB32 && !p.hasClipping() &&
        p.transform().type() <= QTransform::TxTranslate) {
        // An unclipped frame: the pixels are inverted in place, a dash at a
        // time, without a painter call per dash.
        const QPoint at = p.transform().map(QPoint(GetLeft(), GetTop()));
        constexpr int dash = 6, gap = 3;
        // Counts pixels round the whole border and is not reset at a corner, so the dashes run on
        // from side to side. Counts 0 to 5 are inverted, 6 to 8 skipped, and then it repeats.
        int along = 0;
        const int fw = frame->width(), fh = frame->height();
        auto run = [&](int x0, int y0, int dx, int dy, int count) {
            for (int i = 0; i < count; ++i, ++along) {
                if (along % (dash + gap) >= dash)
                    continue;
                const int x = at.x() + x0 + i * dx, y = at.y() + y0 + i * dy;
                // Nothing clips these writes, so pixels of an element reaching beyond the frame
                // are left out here, while the dash count still advances.
                if (x >= 0 && y >= 0 && x < fw && y < fh)
                    reinterpret_cast<QRgb *>(frame->scanLine(y))[x] ^= 0x00FFFFFFu;
            }
        };
        // With a single row or column, the way back would cross the same pixels and invert them a
        // second time.
        if (h == 1) {
            run(0, 0, 1, 0, w);
        } else if (w == 1) {
            run(0, 0, 0, 1, h);
        } else {
            // Each side starts one pixel after the previous one ends. For 100 by 50 the counts are
            // 100, 49, 99 and 48, together 296, which is exactly the number of border pixels.
            run(0, 0, 1, 0, w);
            run(w - 1, 1, 0, 1, h - 1);
            run(w - 2, h - 1, -1, 0, w - 1);
            run(0, h - 2, 0, -1, h - 2);
        }
        return;
    }
    // Above 2 by 2 no strip is empty, and the horizontal strips are at least 2 wide, so a width of
    // 1 in the lambda below marks a vertical strip.
    if (xorAvailable && w > 2 && h > 2 && p.transform().type() <= QTransform::TxTranslate) {
        // The same dashes as below, as four strips made once per size (black
        // leaves a pixel alone under XOR): a full paint of a large design
        // draws thousands of outlines.
        if (fOutlineSize != QSize(w, h)) {
            // The size alone decides the strips, because the pattern starts at the element's top
            // left corner wherever it stands.
            fOutlineSize = QSize(w, h);
            fOutlineStrips[0] = QImage(w, 1, QImage::Format_RGB32);
            fOutlineStrips[1] = QImage(1, h - 1, QImage::Format_RGB32);
            fOutlineStrips[2] = QImage(w - 1, 1, QImage::Format_RGB32);
            fOutlineStrips[3] = QImage(1, h - 2, QImage::Format_RGB32);
            for (QImage &strip : fOutlineStrips)
                strip.fill(Qt::black);
            constexpr int dash = 6, gap = 3;
            int along = 0;
            auto run = [&](QImage &strip, int count, bool reversed) {
                for (int i = 0; i < count; ++i, ++along)
                    if (along % (dash + gap) < dash) {
                        // The bottom and left sides are walked backwards, but their strips are
                        // stored forwards. For width 100 the first step of the bottom side lands
                        // on pixel 98, next to the corner that the right side covers.
                        const int at = reversed ? count - 1 - i : i;
                        strip.setPixel(strip.width() == 1 ? 0 : at, strip.width() == 1 ? at : 0, 0xFFFFFFFFu);
                    }
            };
            run(fOutlineStrips[0], w, false);     // top, left to right
            run(fOutlineStrips[1], h - 1, false); // right, downwards
            run(fOutlineStrips[2], w - 1, true);  // bottom, right to left
            run(fOutlineStrips[3], h - 2, true);  // left, upwards
        }
        const QPainter::CompositionMode mode = p.compositionMode();
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const int x = GetLeft(), y = GetTop();
        p.drawImage(QPoint(x, y), fOutlineStrips[0]);
        p.drawImage(QPoint(x + w - 1, y + 1), fOutlineStrips[1]);
        p.drawImage(QPoint(x, y + h - 1), fOutlineStrips[2]);
        p.drawImage(QPoint(x, y + 1), fOutlineStrips[3]);
        p.setCompositionMode(mode);
        return;
    }
    // Handles what the faster ways above leave over, such as scaled painters, very small elements
    // and paint engines without XOR, where the outline is plain white.
    p.save();
    p.translate(GetLeft(), GetTop());
    // Smoothed edges would spread a dash over neighbouring pixels, and overlapping parts would be
    // inverted twice under XOR.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (xorAvailable)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor white(255, 255, 255);
    constexpr int dash = 6, gap = 3;
    int along = 0;
    // One side: count pixels from (x0, y0) in steps (dx, dy); the dashes of
    // the pattern are filled as whole rectangles.
    auto run = [&](int x0, int y0, int dx, int dy, int count) {
        int i = 0;
        while (i < count) {
            const int phase = (along + i) % (dash + gap);
            // The piece ends with the present dash or gap, or with the side. If 100 pixels lie
            // behind, the phase is 100 % 9 = 1, so the first piece is the remaining 5 pixels of a
            // dash.
            const int len = std::min(count - i, phase < dash ? dash - phase : dash + gap - phase);
            if (phase < dash) {
                const int xa = x0 + i * dx, ya = y0 + i * dy;
                const int xb = x0 + (i + len - 1) * dx, yb = y0 + (i + len - 1) * dy;
                // On the bottom and left sides the end point lies before the start point, so the
                // corners are sorted first. A QRect made from two points includes both.
                p.fillRect(QRect(QPoint(std::min(xa, xb), std::min(ya, yb)), QPoint(std::max(xa, xb), std::max(ya, yb))),
                           white);
            }
            i += len;
        }
        along += count;
    };
    if (h == 1) {
        run(0, 0, 1, 0, w);
    } else if (w == 1) {
        run(0, 0, 0, 1, h);
    } else {
        run(0, 0, 1, 0, w);             // top, left to right
        run(w - 1, 1, 0, 1, h - 1);     // right, downwards
        run(w - 2, h - 1, -1, 0, w - 1); // bottom, right to left
        run(0, h - 2, 0, -1, h - 2);    // left, upwards
    }
    p.restore();
}

QString TBaseDisplay::PictureOwnerFolder() const { return fPanel ? fPanel->PictureFolder() : QString(); }

void TBaseDisplay::Invalidate()
{
    const QRect now = BoundsRect();
    // Covers the old place as well as the new one, so a moved element leaves no trace. Moving a
    // 100 by 50 element from x 10 to x 200 repaints a strip 290 wide from x 10.
    if (fPanel)
        fPanel->RequestRepaint(fLastBounds.isNull() ? now : fLastBounds.united(now));
    // Updated without a panel too, so the next call starts from the latest bounds.
    fLastBounds = now;
}

} // namespace zp
