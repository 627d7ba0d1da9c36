#pragma once
// Message items (text or picture reference, font, alignment, effects and match
// conditions) and the fixed-capacity numbered lists elements keep them in.
#include "render/effecttypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace zp {

class TLargeIniFile;

// A 32-bit value matches when (value AND Mask) = Data; 0/0 matches everything.
struct DataMaskRecord {
    std::uint32_t Data = 0;
    std::uint32_t Mask = 0;
    bool Matches(std::uint32_t value) const { return (value & Mask) == Data; }
    bool operator==(const DataMaskRecord &) const = default;
};

// Text form of the low three bytes, byte 0 first: a byte with a non-zero mask
// byte shows as the character of its data byte (Windows-1252), else "*".
QString DataMaskText(const DataMaskRecord &record);
// Sets bytes 0-2 from the last three characters of text padded on the left
// with three blanks: "*" = mask 0 / data 0, any other character = mask 0xFF /
// data its code. Byte 3 is kept.
void SetDataMaskText(DataMaskRecord &record, const QString &text);
// Byte 3: the data's top byte when the mask's top byte is set, else -1.
int DataMaskByte3(const DataMaskRecord &record);
// Clears byte 3 of mask and data; a number 0-255 then sets mask 0xFF and data number.
void SetDataMaskByte3(DataMaskRecord &record, int number);

struct TSecondary_Num_record {
    std::uint8_t num = 0;   // secondary input number, 0 = no condition
    std::uint8_t flags = 0;
    std::uint8_t rate = 0;
    std::uint8_t dummy = 0;
    // The record as one 32-bit word, num in the lowest byte.
    std::uint32_t Word() const
    {
        return num | (std::uint32_t(flags) << 8) | (std::uint32_t(rate) << 16) | (std::uint32_t(dummy) << 24);
    }
    static TSecondary_Num_record FromWord(std::uint32_t w)
    {
        return {std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(w >> 16), std::uint8_t(w >> 24)};
    }
    bool operator==(const TSecondary_Num_record &) const = default;
};

class TDispDataItem {
public:
    TDispDataItem() = default;
    TDispDataItem(const TDispDataItem &) = default; // a full copy, EMSNum included
    TDispDataItem &operator=(const TDispDataItem &) = default;

    // Copies every field except fEMSNum.
    void Assign(const TDispDataItem &Source);

    // Applies the encoded Font and Effects values (an empty one leaves its
    // fields as they are); the text becomes TextStr.
    void LoadFromStrings(const QString &FontStr, const QString &EffectsStr, const QString &TextStr);
    void LoadFromViews(QStringView FontStr, QStringView EffectsStr, const QString &TextStr);
    // BaseName + "Font", BaseName + "Effects", BaseName + "Text0".. in the
    // store's current section.
    void SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const;
    void LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName);

    // The encoded values as written to a layout.
    QString FontString() const;
    QString EffectsString() const;
    // The text's lines as written (CR LF, CR or LF split; a final break adds no line).
    QStringList TextLines() const;

    bool Empty() const;
    bool EmptyGeneric() const;
    bool EmptyMc() const;
    bool EmptySecondary() const;

    // Properties.
    TAlignment GetAlignment() const { return fAlignment; }
    void SetAlignment(TAlignment v) { fAlignment = v; }
    TColor GetColourHighlight() const { return fColourHighlight; }
    void SetColourHighlight(TColor v) { fColourHighlight = v; }
    TColor GetColourShadow() const { return fColourShadow; }
    void SetColourShadow(TColor v) { fColourShadow = v; }
    const QString &GetText() const { return fText; }
    void SetText(const QString &v) { fText = v; }
    TEffectDepth GetDepthHighlight() const { return fDepthHighlight; }
    void SetDepthHighlight(TEffectDepth v) { fDepthHighlight = v; }
    TEffectDepth GetDepthShadow() const { return fDepthShadow; }
    void SetDepthShadow(TEffectDepth v) { fDepthShadow = v; }
    TEffectDirection GetDirectionHighlight() const { return fDirectionHighlight; }
    void SetDirectionHighlight(TEffectDirection v) { fDirectionHighlight = v; }
    TEffectDirection GetDirectionShadow() const { return fDirectionShadow; }
    void SetDirectionShadow(TEffectDirection v) { fDirectionShadow = v; }
    const TItemFont &GetFont() const { return fFont; }
    void SetFont(const TItemFont &v) { fFont = v; }
    TEffectOption GetStyleHighlight() const { return fStyleHighlight; }
    void SetStyleHighlight(TEffectOption v) { fStyleHighlight = v; }
    TEffectOption GetStyleShadow() const { return fStyleShadow; }
    void SetStyleShadow(TEffectOption v) { fStyleShadow = v; }
    std::int32_t GetEMSNum() const { return fEMSNum; }
    void SetEMSNum(std::int32_t v) { fEMSNum = v; }
    std::uint32_t GetExtraFlags() const { return fextraFlags; }
    void SetExtraFlags(std::uint32_t v) { fextraFlags = v; }
    const DataMaskRecord &GetFlagsR() const { return fFlagsR; }
    void SetFlagsR(const DataMaskRecord &v) { fFlagsR = v; }
    const DataMaskRecord &GetFloorR() const { return fFloorR; }
    void SetFloorR(const DataMaskRecord &v) { fFloorR = v; }
    const DataMaskRecord &GetMessR() const { return fMessR; }
    void SetMessR(const DataMaskRecord &v) { fMessR = v; }
    const TSecondary_Num_record &GetSecondaryRecd() const { return fSecondary; }
    void SetSecondaryRecd(const TSecondary_Num_record &v) { fSecondary = v; }
    std::uint32_t GetMCFlags() const { return fFlagsR.Data; }
    void SetMCFlags(std::uint32_t v) { fFlagsR.Data = v; }
    std::uint32_t GetMaskFlags() const { return fFlagsR.Mask; }
    void SetMaskFlags(std::uint32_t v) { fFlagsR.Mask = v; }
    std::uint32_t GetMCFloor() const { return fFloorR.Data; }
    void SetMCFloor(std::uint32_t v) { fFloorR.Data = v; }
    std::uint32_t GetMaskFloor() const { return fFloorR.Mask; }
    void SetMaskFloor(std::uint32_t v) { fFloorR.Mask = v; }
    std::uint32_t GetMCMess() const { return fMessR.Data; }
    void SetMCMess(std::uint32_t v) { fMessR.Data = v; }
    std::uint32_t GetMaskMess() const { return fMessR.Mask; }
    void SetMaskMess(std::uint32_t v) { fMessR.Mask = v; }

    // Fields, in declaration order (public: the item is a plain record).
    TAlignment fAlignment = taLeftJustify;
    TColor fColourHighlight = 0;
    TColor fColourShadow = 0;
    QString fText;
    TEffectDepth fDepthHighlight = 0;
    TEffectDepth fDepthShadow = 0;
    TEffectDirection fDirectionHighlight = edNone;
    TEffectDirection fDirectionShadow = edNone;
    TItemFont fFont; // Arial, 12, white, no style
    TEffectOption fStyleHighlight = eoNormal;
    TEffectOption fStyleShadow = eoNormal;
    std::int32_t fEMSNum = 0; // run-time only, never stored
    std::uint32_t fextraFlags = 0;
    DataMaskRecord fFlagsR;
    DataMaskRecord fFloorR;
    DataMaskRecord fMessR;
    TSecondary_Num_record fSecondary;
};

class TDispDataList {
public:
    static constexpr int MaxCount = 252; // usable item numbers 0..251
    static constexpr int SlotCount = 253;

    // Capacity Elements, or 252 when larger (negative gives 0); all slots empty.
    explicit TDispDataList(int Elements);
    ~TDispDataList();
    TDispDataList(const TDispDataList &) = delete;
    TDispDataList &operator=(const TDispDataList &) = delete;

    int Count() const { return fCount; } // capacity

    // None when the slot is empty or Index is outside 0..capacity-1.
    TDispDataItem *GetDataItem(int Index) const;
    // Takes Item; outside the capacity it is dropped. Frees the old item.
    void SetDataItem(int Index, std::unique_ptr<TDispDataItem> Item);
    // Removes the item from its slot and hands it over (none if empty).
    std::unique_ptr<TDispDataItem> TakeDataItem(int Index);

    QString GetShortStr(int Index) const;
    void SetShortStr(int Index, const QString &Value);

    void Clear();
    void Assign(const TDispDataList &Source);
    void ClearBlank();
    void ClearMatchEMSItem(std::int32_t Value);
    TDispDataItem *FindExtraFlagMatch(std::uint32_t CmpFlags) const;
    bool MCDataEmpty() const;
    bool SecondaryDataEmpty() const;
    void ResizeFonts(int Value);
    // True when any item's text holds one of the placeholders {1}..{9}.
    bool HasTrafficPlaceholder() const;

    // Frees item Index and moves the items after it down one place.
    void RemoveItem(int Index);
    // Items First..Last that are missing or Empty and lie below a used one
    // are removed, the following items moving down, so the used ones stand
    // together from First. Returns the highest used number afterwards, or
    // First - 1 when none is used.
    int RemoveUnusedItems(int First, int Last);

    void SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const;
    void LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName);

    // The private clipboard text (privateclipboard.h) of the items.
    QString CopyToClipBoard(int Index, int CopyCount) const;
    QString CutToClipBoard(int Index, int CutCount);
    // Shows "Warning no elements to Paste" when the clipboard holds no items.
    void PasteFromClipBoard(int Index, bool Insert);

private:
    int fCount = 0;
    std::array<std::unique_ptr<TDispDataItem>, SlotCount> fData;
};

} // namespace zp
