#pragma once
// Types shared by message items, the effect label and the elements: colours
// in the 0x00BBGGRR layout, alignment, the effect enumerations and the font.
#include <QString>
#include <cstdint>

namespace zp {

using TColor = std::uint32_t; // 0x00BBGGRR, red in the low byte

enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

enum TEffectDirection : std::uint8_t {
    edNone, edUp, edUpRight, edRight, edDownRight, edDown, edDownLeft, edLeft, edUpLeft
};

enum TEffectOption : std::uint8_t { eoNormal, eoReal, eoExtrude, eoGraduated };

using TEffectDepth = std::uint8_t; // 0..10

// Font style set as stored in layouts.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The font a layout names. The name is kept as written, whatever family the
// system resolves it to.
struct TItemFont {
    QString name = QStringLiteral("Arial");
    int size = 12;             // points
    TColor colour = 0x00FFFFFF;
    int style = 0;             // TFontStyle bits
    bool operator==(const TItemFont &) const = default;
};

} // namespace zp
