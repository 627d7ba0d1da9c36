/*
 * Maps preset numbers to effect settings and back for a label. The two tables and the two name
 * lists share their indexes, so a position chosen in a list of names can go straight to an Apply
 * function. The Matching functions go the other way, comparing the label's present values with
 * each preset and falling back to the index of Custom. No choice is stored anywhere: the preset
 * shown is worked out from the label itself.
 */
#include "editor/widgets/effectpresets.h"

#include "render/effectlabel.h"

#include <array>
#include <optional>

namespace zp {

namespace {

// One complete look: the highlight's direction, depth and style, then the same for the shadow.
// Depth 0 goes with edNone in the table.
struct TEffectStyle {
    TEffectDirection hiDir;
    TEffectDepth hiDepth;
    TEffectOption hiStyle;
    TEffectDirection shDir;
    TEffectDepth shDepth;
    TEffectOption shStyle;
};

// Values keep the byte order of the table below: Gold's face 0x0000D7FF is red FF, green D7, blue
// 00.
struct TColourScheme {
    TColor face;
    TColor highlight;
    TColor shadow;
};

// Indexed like the names; "Custom" has none.
const std::array<std::optional<TEffectStyle>, 6> kStyles = {{
    TEffectStyle{edNone, 0, eoNormal, edNone, 0, eoNormal},          // None
    std::nullopt,                                                    // Custom
    TEffectStyle{edUpLeft, 1, eoNormal, edDownRight, 1, eoNormal},   // Raised
    TEffectStyle{edDownRight, 1, eoNormal, edUpLeft, 1, eoNormal},   // Sunken
    TEffectStyle{edNone, 0, eoNormal, edDownRight, 2, eoNormal},     // Shadow
    TEffectStyle{edNone, 0, eoNormal, edDownRight, 6, eoReal},       // Flying: a far, see-through shadow
}};

// Colours are 0x00BBGGRR.
const std::array<std::optional<TColourScheme>, 6> kSchemes = {{
    std::nullopt,                                  // Custom
    TColourScheme{0x00FFFFFF, 0x00000000, 0x00000000}, // Text: white face, black effects
    TColourScheme{0x00C0C0C0, 0x00FFFFFF, 0x00808080}, // Windows: button face, light and dark edges
    TColourScheme{0x00808080, 0x00FFFFFF, 0x00404040}, // Embossed
    TColourScheme{0x0000D7FF, 0x0080FFFF, 0x00004080}, // Gold
    TColourScheme{0x00B48246, 0x00FFE0C0, 0x00402010}, // Steel
}};

// These must point at the empty entries of kStyles and kSchemes; moving Custom in a table means
// changing the number here and the matching name list.
constexpr int kCustomStyle = 1;
constexpr int kCustomScheme = 0;

} // namespace

const QStringList &EffectStyleNames()
{
    // The order must follow kStyles, since callers pass only the position.
    static const QStringList names{QStringLiteral("None"),   QStringLiteral("Custom"), QStringLiteral("Raised"),
                                   QStringLiteral("Sunken"), QStringLiteral("Shadow"), QStringLiteral("Flying")};
    return names;
}

const QStringList &ColourSchemeNames()
{
    // The order must follow kSchemes. Custom comes first here but second among the styles.
    static const QStringList names{QStringLiteral("Custom"),   QStringLiteral("Text"), QStringLiteral("Windows"),
                                   QStringLiteral("Embossed"), QStringLiteral("Gold"), QStringLiteral("Steel")};
    return names;
}

void ApplyEffectStyle(TLabelEffect &label, int index)
{
    // Custom and any index out of range, such as the -1 of an empty selection, leave the label
    // untouched.
    if (index < 0 || index >= int(kStyles.size()) || !kStyles[index]) return;
    const TEffectStyle &s = *kStyles[index];
    label.SetDirectionHighlight(s.hiDir);
    label.SetDepthHighlight(s.hiDepth);
    label.SetStyleHighlight(s.hiStyle);
    label.SetDirectionShadow(s.shDir);
    label.SetDepthShadow(s.shDepth);
    label.SetStyleShadow(s.shStyle);
}

void ApplyColourScheme(TLabelEffect &label, int index)
{
    if (index < 0 || index >= int(kSchemes.size()) || !kSchemes[index]) return;
    const TColourScheme &s = *kSchemes[index];
    // The face colour lives in the font, so the font is read, changed and set back whole to keep
    // its name, size and style.
    TItemFont font = label.GetFont();
    font.colour = s.face;
    label.SetFont(font);
    label.SetColourHighlight(s.highlight);
    label.SetColourShadow(s.shadow);
}

// All six values must agree. A label given Raised (2) whose shadow depth is then set to 2 matches
// no entry and reports Custom (1).
int MatchingEffectStyle(const TLabelEffect &label)
{
    for (int i = 0; i < int(kStyles.size()); ++i) {
        if (!kStyles[i]) continue;
        const TEffectStyle &s = *kStyles[i];
        if (label.GetDirectionHighlight() == s.hiDir && label.GetDepthHighlight() == s.hiDepth &&
            label.GetStyleHighlight() == s.hiStyle && label.GetDirectionShadow() == s.shDir &&
            label.GetDepthShadow() == s.shDepth && label.GetStyleShadow() == s.shStyle)
            return i;
    }
    return kCustomStyle;
}

// Only the three colours count, so a scheme is still recognised after the font's size or the
// effects change.
int MatchingColourScheme(const TLabelEffect &label)
{
    for (int i = 0; i < int(kSchemes.size()); ++i) {
        if (!kSchemes[i]) continue;
        const TColourScheme &s = *kSchemes[i];
        if (label.GetFont().colour == s.face && label.GetColourHighlight() == s.highlight &&
            label.GetColourShadow() == s.shadow)
            return i;
    }
    return kCustomScheme;
}

} // namespace zp
