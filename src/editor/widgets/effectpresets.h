#pragma once
// Ready-made looks for effect text, offered by the scheduled-message editor:
// an effect style sets the highlight's and shadow's directions, depths and
// styles; a colour scheme sets the face, highlight and shadow colours.
// "Custom" changes nothing; it is what a look matching no preset shows.
#include <QStringList>

namespace zp {

class TLabelEffect;

const QStringList &EffectStyleNames();  // None, Custom, Raised, Sunken, Shadow, Flying
const QStringList &ColourSchemeNames(); // Custom, Text, Windows, Embossed, Gold, Steel

void ApplyEffectStyle(TLabelEffect &label, int index);
void ApplyColourScheme(TLabelEffect &label, int index);
// The preset the label's look matches, else the index of "Custom".
int MatchingEffectStyle(const TLabelEffect &label);
int MatchingColourScheme(const TLabelEffect &label);

} // namespace zp
