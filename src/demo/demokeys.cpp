/*
 * Turns key names and timed key lists into key codes, and key codes back into names. The schedule
 * parser hands the text after each colon to the single-key parser, which lets Qt read it and then
 * normalizes the result, so that keys can be compared by value.
 */
#include "demo/demokeys.h"

#include "platform/errors.h"

#include <QKeySequence>
#include <QStringList>
#include <algorithm>

namespace zp {

TDemoKey normalizedDemoKey(TDemoKey k)
{
    k.modifiers &= (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Shift itself stays set, so Shift+2, reported as Key_At, becomes Key_2 with Shift and remains
    // distinct from a plain 2.
    if (k.modifiers & Qt::ShiftModifier) {
        static const int shiftedDigits[] = {Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign,
                                            Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum,
                                            Qt::Key_Ampersand, Qt::Key_Asterisk};
        for (int i = 0; i < 8; ++i)
            if (k.key == shiftedDigits[i]) k.key = Qt::Key_1 + i;
    }
    if (k.key >= Qt::Key_A + 32 && k.key <= Qt::Key_Z + 32) k.key -= 32; // lower-case letters
    return k;
}

std::optional<TDemoKey> parseDemoKey(const QString &name)
{
    QString text = name.trimmed();
    if (text.isEmpty()) return std::nullopt;
    text.replace("PageUp", "PgUp", Qt::CaseInsensitive);
    text.replace("PageDown", "PgDown", Qt::CaseInsensitive);
    text.replace("PgDn", "PgDown", Qt::CaseInsensitive);
    const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A text that Qt reads as several key strokes in a row is refused, as one TDemoKey holds a
    // single stroke.
    if (seq.count() != 1) return std::nullopt;
    const QKeyCombination comb = seq[0];
    if (comb.key() == Qt::Key_unknown || comb.key() == 0) return std::nullopt;
    return normalizedDemoKey(TDemoKey{int(comb.key()), comb.keyboardModifiers()});
}

QString demoKeyName(const TDemoKey &k)
{
    return QKeySequence(QKeyCombination(k.modifiers, Qt::Key(k.key))).toString(QKeySequence::PortableText);
}

std::vector<TTimedDemoKey> parseDemoKeySchedule(const QString &text)
{
    std::vector<TTimedDemoKey> result;
    const QStringList entries = text.split(',', Qt::SkipEmptyParts);
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        const int colon = entry.indexOf(':');
        bool ok = false;
        // A missing colon (-1) or one in first place (0) leaves ok false, so the check below also
        // catches entries without a tick.
        const int tick = colon > 0 ? entry.left(colon).trimmed().toInt(&ok) : 0;
        if (!ok || tick < 0)
            throw EUserError(QString("Bad key entry \"%1\": expected TICK:KEY, such as 20:Up").arg(entry));
        const auto key = parseDemoKey(entry.mid(colon + 1));
        if (!key)
            throw EUserError(QString("Bad key entry \"%1\": unknown key name \"%2\"")
                                 .arg(entry, entry.mid(colon + 1).trimmed()));
        result.push_back({tick, *key});
    }
    // The sort must be stable to keep the written order within a tick: "5:O,2:Up,5:A" becomes
    // 2:Up, 5:O, 5:A.
    std::stable_sort(result.begin(), result.end(),
                     [](const TTimedDemoKey &a, const TTimedDemoKey &b) { return a.tick < b.tick; });
    return result;
}

} // namespace zp
