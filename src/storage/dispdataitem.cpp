/*
 * Converts message items to and from comma-separated Font and Effects values plus numbered Text
 * keys, and manages the slots of the lists that own them. Saving a single item and saving a whole
 * list both go through saveItem, while both kinds of loading end in LoadFromViews, so the field
 * order there has to stay in step with addFont and addEffects. Copy, cut and paste reuse the same
 * key format through a temporary TLargeIniFile whose text goes to the private clipboard. A list
 * slot holds either nothing or one item it owns, and an item's position in the list is its number
 * in the store.
 */
#include "storage/dispdataitem.h"

#include "platform/ansicodec.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "storage/privateclipboard.h"

#include <algorithm>
#include <cmath>

namespace zp {

// ---- Match-condition text form ---------------------------------------------------

QString DataMaskText(const DataMaskRecord &record)
{
    QString out;
    for (int b = 0; b < 3; ++b) {
        // Byte b sits at bit 8 * b, so the lowest byte becomes the first character: Mask
        // 0x00FF00FF with Data 0x00430041 gives "A*C". A partly set mask byte such as 0x0F also
        // shows its character, and comes back as 0xFF if the text is fed to SetDataMaskText.
        const std::uint8_t mask = std::uint8_t(record.Mask >> (8 * b));
        const char data = char(record.Data >> (8 * b));
        out += mask != 0 ? decodeAnsi(QByteArrayView(&data, 1)) : QStringLiteral("*");
    }
    return out;
}

void SetDataMaskText(DataMaskRecord &record, const QString &text)
{
    // Blanks added by the padding are real conditions, not wildcards. "7" becomes two blanks and
    // "7", so the low three bytes of Data end as 0x372020 with all three mask bytes 0xFF; an empty
    // text demands three blanks.
    const QString three = (QStringLiteral("   ") + text).right(3);
    for (int b = 0; b < 3; ++b) {
        const std::uint32_t clear = ~(std::uint32_t(0xFF) << (8 * b));
        // Both bytes are cleared before the asterisk test, because Matches compares against the
        // whole of Data: a data bit left under a zero mask could never match.
        record.Mask &= clear;
        record.Data &= clear;
        if (three[b] == u'*') continue;
        const auto code = std::uint8_t(encodeAnsi(QString(three[b])).at(0));
        record.Mask |= std::uint32_t(0xFF) << (8 * b);
        record.Data |= std::uint32_t(code) << (8 * b);
    }
}

int DataMaskByte3(const DataMaskRecord &record)
{
    return (record.Mask >> 24) != 0 ? int(record.Data >> 24) : -1;
}

void SetDataMaskByte3(DataMaskRecord &record, int number)
{
    record.Mask &= 0x00FFFFFF;
    record.Data &= 0x00FFFFFF;
    // The -1 that DataMaskByte3 returns for "no condition" fails this test and leaves the byte
    // cleared, so its result can be passed straight back here.
    if (number >= 0 && number <= 255) {
        record.Mask |= 0xFF000000u;
        record.Data |= std::uint32_t(number) << 24;
    }
}

// ---- TDispDataItem -----------------------------------------------------------------

namespace {

// A field of an encoded value: absent, a number, or something else.
bool fieldNumber(const TFieldViews &fields, int i, int &value)
{
    // The range test comes first, so a short value is never indexed past its end. Callers use
    // value only when this returns true.
    return i < fields.size() && TryStrToInt(fields[i], value);
}

// For fields that pick from a fixed table (alignment, direction), numbers
// outside the table are treated like text that is not a number: the field
// keeps its value.
template <typename T>
void setRanged(const TFieldViews &fields, int i, int lo, int hi, T &field)
{
    int v;
    if (fieldNumber(fields, i, v) && v >= lo && v <= hi) field = static_cast<T>(v);
}

// Depths and styles are one byte each and kept as read, whatever the editors
// offer: the label draws a deeper effect, or an unknown style, by its own
// rules, and saving writes the number back unchanged.
template <typename T>
void setByte(const TFieldViews &fields, int i, T &field)
{
    int v;
    // Only the low byte survives the cast: 300 is stored as 44 and -1 as 255.
    if (fieldNumber(fields, i, v)) field = static_cast<T>(std::uint8_t(v));
}

} // namespace

void TDispDataItem::Assign(const TDispDataItem &Source)
{
    // Saving the number around a whole-object assignment means that a field added to the class
    // later is copied without a change here. PasteFromClipBoard relies on this to leave an
    // occupied slot's number alone.
    const std::int32_t ems = fEMSNum;
    *this = Source;
    fEMSNum = ems;
}

namespace {

void addFont(TValueBuilder &s, const TDispDataItem &item)
{
    s.add(item.fFont.name).add(u',').addDecimal(item.fFont.size).add(u',').addHexWord(item.fFont.colour).add(u',');
    s.addDecimal(item.fFont.style);
    // The eight condition words are written all together or not at all. LoadFromViews reads
    // missing ones as 0, so an item without conditions can use the short four-field form.
    if (!item.EmptyGeneric()) {
        for (std::uint32_t w : {item.fFlagsR.Mask, item.fFlagsR.Data, item.fFloorR.Mask, item.fFloorR.Data,
                                item.fMessR.Mask, item.fMessR.Data, item.fextraFlags, item.fSecondary.Word()})
            s.add(u',').addHexWord(w);
    }
}

void addEffects(TValueBuilder &s, const TDispDataItem &item)
{
    // The nine fields are found again by position alone, indexes 0 to 8 in LoadFromViews, so a new
    // one can only go at the end without shifting what existing layouts mean.
    s.addDecimal(int(item.fAlignment)).add(u',').addHexWord(item.fColourHighlight).add(u',');
    s.addHexWord(item.fColourShadow);
    for (int v : {int(item.fDepthHighlight), int(item.fDepthShadow), int(item.fDirectionHighlight),
                  int(item.fDirectionShadow), int(item.fStyleHighlight), int(item.fStyleShadow)})
        s.add(u',').addDecimal(v);
}

// The item's keys under base (which ends where the key names begin).
void saveItem(const TDispDataItem &item, TLargeIniFile &ini, QStringView base)
{
    // One key and one value buffer for all the item's keys.
    TValueBuilder key, value;
    key.add(base).add(u"Font");
    addFont(value, item);
    ini.WriteStringView(key.view(), value.view());
    key.truncate(base.size());
    key.add(u"Effects");
    value.truncate(0);
    addEffects(value, item);
    ini.WriteStringView(key.view(), value.view());
    TFieldViews lines;
    TIniList::SplitLineViews(item.fText, lines);
    // With base "3-", a text of "A" and "B" on two lines gives the keys 3-Text0 and 3-Text1. The
    // numbers must run from 0 without a gap, since loading a single item stops at the first
    // missing one.
    for (int k = 0; k < lines.size(); ++k) {
        key.truncate(base.size());
        key.add(u"Text").addDecimal(k);
        value.truncate(0);
        value.add(u'"').add(lines[k]).add(u'"');
        ini.WriteStringView(key.view(), value.view());
    }
}

} // namespace

QString TDispDataItem::FontString() const
{
    TValueBuilder s;
    addFont(s, *this);
    return s.text();
}

QString TDispDataItem::EffectsString() const
{
    TValueBuilder s;
    addEffects(s, *this);
    return s.text();
}

QStringList TDispDataItem::TextLines() const { return TIniList::SplitLines(fText); }

void TDispDataItem::LoadFromStrings(const QString &FontStr, const QString &EffectsStr, const QString &TextStr)
{
    LoadFromViews(FontStr, EffectsStr, TextStr);
}

void TDispDataItem::LoadFromViews(QStringView FontStr, QStringView EffectsStr, const QString &TextStr)
{
    if (!FontStr.isEmpty()) {
        TFieldViews f;
        SplitFieldViews(FontStr, u',', f);
        // Comparing first avoids building a new string when the name is unchanged, which is common
        // when one working item decodes a whole list.
        if (!f.isEmpty() && f[0] != fFont.name) fFont.name = f[0].toString();
        int v;
        if (fieldNumber(f, 1, v)) fFont.size = v;
        if (fieldNumber(f, 2, v)) fFont.colour = TColor(v);
        if (fieldNumber(f, 3, v)) fFont.style = v;
        // Mask comes before Data here, the reverse of their declaration in DataMaskRecord, to
        // agree with the order addFont writes. The null entry marks the last word, which has to be
        // unpacked into fSecondary.
        std::uint32_t *match[] = {&fFlagsR.Mask, &fFlagsR.Data, &fFloorR.Mask, &fFloorR.Data,
                                  &fMessR.Mask,  &fMessR.Data,  &fextraFlags,  nullptr};
        for (int k = 0; k < 8; ++k) {
            const int i = 4 + k;
            std::uint32_t w;
            // A missing field and an unreadable one differ: the first resets its word to 0, the
            // second keeps the old value. "Arial,12,255,1" has four fields, so all eight condition
            // words become 0 and nothing lingers from an item decoded earlier into the same
            // object.
            if (i >= f.size()) w = 0;
            else if (TryStrToInt(f[i], v)) w = std::uint32_t(v);
            else continue;
            if (match[k]) *match[k] = w;
            else fSecondary = TSecondary_Num_record::FromWord(w);
        }
    }
    if (!EffectsStr.isEmpty()) {
        TFieldViews e;
        SplitFieldViews(EffectsStr, u',', e);
        int v;
        setRanged(e, 0, 0, 2, fAlignment);
        if (fieldNumber(e, 1, v)) fColourHighlight = TColor(v);
        if (fieldNumber(e, 2, v)) fColourShadow = TColor(v);
        setByte(e, 3, fDepthHighlight);
        setByte(e, 4, fDepthShadow);
        setRanged(e, 5, 0, int(edUpLeft), fDirectionHighlight);
        setRanged(e, 6, 0, int(edUpLeft), fDirectionShadow);
        setByte(e, 7, fStyleHighlight);
        setByte(e, 8, fStyleShadow);
    }
    fText = TextStr;
}

void TDispDataItem::SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const
{
    saveItem(*this, ConfigIni, BaseName);
}

void TDispDataItem::LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName)
{
    const QString font = ConfigIni.ReadString(BaseName + QStringLiteral("Font"), QString());
    const QString effects = ConfigIni.ReadString(BaseName + QStringLiteral("Effects"), QString());
    QString text;
    for (int k = 0;; ++k) {
        const QString key = BaseName + QStringLiteral("Text") + QString::number(k);
        // The key's presence is tested rather than its value, so an empty line in the middle of a
        // text does not end it. Lines are rejoined with CR LF whatever break they were split at.
        if (!ConfigIni.HasKey(key)) break;
        if (k > 0) text += QLatin1String("\r\n");
        text += ConfigIni.ReadString(key, QString());
    }
    LoadFromStrings(font, effects, text);
}

// Font, alignment and effects do not count: an item with only those set is Empty, while one
// without text but with a condition is not.
bool TDispDataItem::Empty() const { return fText.isEmpty() && EmptyGeneric(); }

bool TDispDataItem::EmptyGeneric() const { return EmptyMc() && fextraFlags == 0 && EmptySecondary(); }

// Only the masks are looked at; a Data value under a zero mask does not make the item count as
// having a condition.
bool TDispDataItem::EmptyMc() const { return fFlagsR.Mask == 0 && fFloorR.Mask == 0 && fMessR.Mask == 0; }

bool TDispDataItem::EmptySecondary() const { return fSecondary.Word() == 0; }

// ---- TDispDataList ---------------------------------------------------------------------

TDispDataList::TDispDataList(int Elements) : fCount(std::clamp(Elements, 0, MaxCount)) {}

TDispDataList::~TDispDataList() = default;

TDispDataItem *TDispDataList::GetDataItem(int Index) const
{
    // The list keeps ownership. The pointer stays good while the item exists, but moving items
    // between slots can give it another number.
    return Index >= 0 && Index < fCount ? fData[Index].get() : nullptr;
}

void TDispDataList::SetDataItem(int Index, std::unique_ptr<TDispDataItem> Item)
{
    if (Index >= 0 && Index < fCount) fData[Index] = std::move(Item);
}

std::unique_ptr<TDispDataItem> TDispDataList::TakeDataItem(int Index)
{
    if (Index < 0 || Index >= fCount) return {};
    return std::move(fData[Index]);
}

QString TDispDataList::GetShortStr(int Index) const
{
    const TDispDataItem *item = GetDataItem(Index);
    return item ? item->fText : QString();
}

void TDispDataList::SetShortStr(int Index, const QString &Value)
{
    if (Index < 0 || Index >= fCount) return;
    // A missing item is created with default font and effects even when Value is empty, so the
    // slot is occupied afterwards although GetShortStr still returns an empty string.
    if (!fData[Index]) fData[Index] = std::make_unique<TDispDataItem>();
    fData[Index]->fText = Value;
}

void TDispDataList::Clear()
{
    // Items are freed but the capacity stays as it was.
    for (auto &p : fData) p.reset();
}

void TDispDataList::Assign(const TDispDataList &Source)
{
    // Without this test, assigning a list to itself would clear the very items about to be copied.
    if (&Source == this) return;
    Clear();
    fCount = Source.fCount;
    // Each item is duplicated with the copy constructor, so unlike TDispDataItem::Assign this
    // carries fEMSNum along. The capacity is taken over as well.
    for (int i = 0; i < SlotCount; ++i)
        if (Source.fData[i]) fData[i] = std::make_unique<TDispDataItem>(*Source.fData[i]);
}

void TDispDataList::ClearBlank()
{
    // Extra flags alone keep a textless item; match conditions and a secondary input do not.
    // Remaining items keep their numbers.
    for (auto &p : fData)
        if (p && p->fText.isEmpty() && p->fextraFlags == 0) p.reset();
}

void TDispDataList::ClearMatchEMSItem(std::int32_t Value)
{
    for (auto &p : fData) {
        // New items start with fEMSNum 0, so a Value of 0 also hits items that were never given a
        // number. Font and conditions stay in place, and the -1 stops a later call with the same
        // non-negative Value from finding the item again.
        if (p && p->fEMSNum == Value) {
            p->fText.clear();
            p->fEMSNum = -1;
        }
    }
}

TDispDataItem *TDispDataList::FindExtraFlagMatch(std::uint32_t CmpFlags) const
{
    // The search starts at 1, so item 0 is never returned. One shared bit is enough, the
    // lowest-numbered match wins, and CmpFlags 0 finds nothing.
    for (int i = 1; i < fCount; ++i)
        if (fData[i] && (fData[i]->fextraFlags & CmpFlags) != 0) return fData[i].get();
    return nullptr;
}

bool TDispDataList::MCDataEmpty() const
{
    // Empty slots count as having no conditions, so a list without items gives true.
    return std::all_of(fData.begin(), fData.end(), [](const auto &p) { return !p || p->EmptyMc(); });
}

bool TDispDataList::SecondaryDataEmpty() const
{
    return std::all_of(fData.begin(), fData.end(), [](const auto &p) { return !p || p->EmptySecondary(); });
}

void TDispDataList::ResizeFonts(int Value)
{
    // Value is a percentage, and halves round away from zero: size 9 at 50 gives 5. The rounded
    // size replaces the old one, so repeated calls build on each other, and 200 afterwards gives
    // 10, not 9.
    for (auto &p : fData)
        if (p && !p->fText.isEmpty()) p->fFont.size = int(std::lround(double(p->fFont.size) * Value / 100.0));
}

bool TDispDataList::HasTrafficPlaceholder() const
{
    for (const auto &p : fData) {
        // The cheap brace test spares most texts the nine searches below. The closing brace is
        // part of each search, so "{10}" does not count as "{1}".
        if (!p || !p->fText.contains(u'{')) continue;
        for (char d = '1'; d <= '9'; ++d)
            if (p->fText.contains(QStringLiteral("{%1}").arg(QLatin1Char(d)))) return true;
    }
    return false;
}

void TDispDataList::RemoveItem(int Index)
{
    if (Index < 0 || Index >= fCount) return;
    // The first assignment frees the removed item, the rest pass ownership down one slot, and the
    // last slot within the capacity ends empty.
    for (int i = Index; i < fCount; ++i)
        fData[i] = i + 1 < fCount ? std::move(fData[i + 1]) : nullptr;
}

int TDispDataList::RemoveUnusedItems(int First, int Last)
{
    First = std::max(First, 0);
    Last = std::min(Last, fCount - 1);
    int used = 0; // used items found above the one looked at
    // Going downwards keeps the places still to be visited unaffected by each removal. With First
    // 1, Last 4 and items 2 and 4 used, removing 3 and then 1 leaves them at 1 and 2, and the
    // result is 1 - 1 + 2 = 2. Unused places above the highest used one are left alone.
    for (int i = Last; i >= First; --i) {
        const TDispDataItem *item = fData[i].get();
        if (item && !item->Empty())
            ++used;
        else if (used > 0)
            RemoveItem(i);
    }
    return First - 1 + used;
}

void TDispDataList::SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const
{
    TValueBuilder base;
    base.add(BaseName);
    for (int i = 0; i < fCount; ++i) {
        // Text alone decides, so an item that has only conditions is not written. Numbers are not
        // closed up, and the remaining items return to their own slots on loading.
        if (!fData[i] || fData[i]->fText.isEmpty()) continue;
        base.truncate(BaseName.size());
        base.addDecimal(i).add(u'-');
        saveItem(*fData[i], ConfigIni, base.view());
    }
}

void TDispDataList::LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName)
{
    // Clearing comes before the search, so a store without this list leaves it empty rather than
    // unchanged.
    Clear();
    if (!ConfigIni.FindPartialName(BaseName)) return;
    // One working item for the whole list: a block without Font or Effects
    // keeps the values of the block decoded before it.
    TDispDataItem work;
    TLargeIniFile::TItemViews item;
    // Decoding a value again changes nothing: items mostly share them.
    QString lastFont, lastEffects;
    auto fresh = [](QStringView value, QString &last) {
        // An empty view tells LoadFromViews to leave the fields alone, which is right for a
        // repeated value because work still holds its result. last changes only when a value is
        // passed on for decoding, so it always describes what work contains.
        if (value.isEmpty() || value == last) return QStringView();
        last.resize(0);
        last.append(value);
        return value;
    };
    int beyond = -1; // the first item numbered past the list's places
    for (;;) {
        const int n = ConfigIni.GetNextItem(BaseName, item);
        if (n < 0) break;
        // Blocks without text are skipped before decoding, so their Font and Effects are not
        // inherited by later blocks. The same holds for blocks numbered past the capacity.
        if (item.Text.isEmpty() || (item.Text.size() == 1 && item.Text[0].isEmpty())) continue;
        if (n >= fCount) {
            if (beyond < 0) beyond = n;
            continue;
        }
        work.LoadFromViews(fresh(item.Font, lastFont), fresh(item.Effects, lastEffects), item.JoinedText());
        fData[n] = std::make_unique<TDispDataItem>(work);
    }
    if (beyond >= 0) ConfigIni.NoteListBeyondCapacity(BaseName, beyond, fCount);
    ConfigIni.CheckListEnd(BaseName);
}

QString TDispDataList::CopyToClipBoard(int Index, int CopyCount) const
{
    TLargeIniFile clip{QString()};
    clip.SetCurSubKey(QStringLiteral("0"));
    clip.WriteInteger(QStringLiteral("itemcount"), CopyCount);
    // The sum is formed in 64 bits so that a very large CopyCount cannot overflow before it is
    // limited to the capacity.
    const int last = std::min<qint64>(qint64(Index) + CopyCount, fCount);
    for (int i = std::max(Index, 0); i < last; ++i) {
        const TDispDataItem *item = fData[i].get();
        // Keys are numbered from the start of the copied range, so they can be pasted at any
        // position. An empty slot writes no keys but is still included in itemcount, which lets
        // the paste reproduce the gap.
        if (item && !item->fText.isEmpty())
            item->SaveToConfigIni(clip, QStringLiteral("Clip") + QString::number(i - Index) + u'-');
    }
    clip.Flush();
    const QString text = clip.Text();
    SetPrivateClipboardText(text);
    return text;
}

QString TDispDataList::CutToClipBoard(int Index, int CutCount)
{
    // Limiting the count first makes the itemcount on the clipboard agree with the number of
    // places really closed up.
    CutCount = std::min(CutCount, fCount - Index);
    const QString text = CopyToClipBoard(Index, CutCount);
    if (Index < 0 || Index >= fCount || CutCount <= 0) return text;
    // With capacity 10, Index 2 and CutCount 3, slot 2 receives item 5, slot 6 receives item 9,
    // and slots 7 to 9 end empty.
    for (int i = Index; i < fCount; ++i)
        fData[i] = i + CutCount < fCount ? std::move(fData[i + CutCount]) : nullptr;
    return text;
}

void TDispDataList::PasteFromClipBoard(int Index, bool Insert)
{
    const QString text = GetPrivateClipboardText();
    if (!text.contains(QLatin1String("itemcount="))) {
        showMessage(QString::fromLatin1(kNoElementsToPaste), TMsgKind::mkWarning, TMsgButtons::mbOK);
        return;
    }
    TLargeIniFile clip{QString()};
    clip.SetText(text);
    clip.SetCurSubKey(QStringLiteral("0"));
    // Items that would land past the capacity are not pasted.
    const int n = std::min(clip.ReadInteger(QStringLiteral("itemcount"), 0), fCount - Index);
    if (Index < 0 || n <= 0) return;
    if (Insert) {
        // Working from the top moves each item before its slot is overwritten. With capacity 10,
        // Index 2 and n 3, item 6 goes to slot 9 and item 2 to slot 5, slots 2 to 4 become empty,
        // and the old items 7 to 9 are freed.
        for (int i = fCount - 1; i >= Index; --i)
            fData[i] = i - n >= Index ? std::move(fData[i - n]) : nullptr;
    }
    for (int k = 0; k < n; ++k) {
        TDispDataItem item;
        item.LoadFromConfigIni(clip, QStringLiteral("Clip") + QString::number(k) + u'-');
        auto &slot = fData[Index + k];
        // A gap in the copied range empties the target slot, even when pasting over existing
        // items.
        if (item.fText.isEmpty()) {
            slot.reset();
        } else if (slot) {
            slot->Assign(item);
        } else {
            slot = std::make_unique<TDispDataItem>(item);
        }
    }
}

} // namespace zp
