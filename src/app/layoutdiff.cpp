/*
 * Compares two layout texts and lists what differs between them. Each text is split into sections,
 * every section but Master becomes an element, and old and new elements are paired in passes that
 * go from exact to loose. Pairs then yield moves, resizes, key changes and order changes, while
 * elements left alone become removals and additions. Elements point into the parsed section lists,
 * so those lists must stay alive and unchanged until the result is built. Master changes come
 * first, then the old elements in their old order, then the additions in their new order.
 */
#include "app/layoutdiff.h"

#include "platform/errors.h"
#include "storage/configstore.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace zp::cli {

namespace {

// The list keeps the order in which changes are reported and the hash serves lookups. Both are
// filled together, so they hold the same keys.
struct TSection {
    QString name;
    QList<QPair<QString, QString>> keys; // first of duplicates only, in file order
    QHash<QString, QString> values;
};

struct TElement {
    // Borrowed from the list given to elementsOf, not owned.
    const TSection *section = nullptr;
    int order = 0; // place among the elements: the stacking order
    QString type, name;
    int bounds[4] = {0, 0, 0, 0};
    // Set only when Location has at least four comma-separated fields. Otherwise the bounds stay
    // zero and the whole Location value remains part of the content.
    bool hasBounds = false;
    QString content; // every key but the bounds
    QString whole;   // content and bounds
};

// Always begins with a nameless section, so that a key has somewhere to go even before a header is
// met. A repeated header starts another section of the same name; the two are not merged.
QList<TSection> parseSections(const QByteArray &bytes)
{
    const QString text = TLargeIniFile::DecodeBytes(bytes);
    QList<TSection> sections;
    sections.append(TSection{}); // lines before the first header
    qsizetype lineNumber = 0;
    // A line ends at CR LF, CR or LF.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView raw = QStringView(text).mid(start, end - start);
        // Steps over the line end: in "a\r\nb" the first line ends at 1 and the next starts at 3.
        // At the end of the text the step of 1 takes start past the size, which ends the loop.
        start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        ++lineNumber;
        // Measured before trimming, so blanks at either end count towards the limit. One such line
        // stops the whole comparison.
        if (raw.size() > TLargeIniFile::kMaxLineChars)
            throw EUserError(QStringLiteral("line %1 is longer than the %2 characters a layout line may have")
                                 .arg(lineNumber).arg(TLargeIniFile::kMaxLineChars));
        const QStringView line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append(TSection{line.mid(1, line.size() - 2).toString(), {}, {}});
            continue;
        }
        // Splits at the first '=', so "a = b=c" gives the key "a" and the value " b=c", with its
        // leading blank kept. A line without '=' becomes a key with an empty value.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = (eq < 0 ? line : line.left(eq).trimmed()).toString();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).toString();
        TSection &s = sections.last();
        if (s.values.contains(key))
            continue; // the store reads the first
        s.values.insert(key, value);
        s.keys.append({key, value});
    }
    // Without keys the nameless section would turn into an empty element at the bottom of the
    // stacking order and shift the place of each real one.
    if (sections.first().keys.isEmpty())
        sections.removeFirst();
    return sections;
}

bool isMaster(const QString &section) { return section.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0; }

// Turns sections into elements and prepares the texts they are matched by. The result points into
// the given list, so the caller must keep that list as it is.
QList<TElement> elementsOf(const QList<TSection> &sections)
{
    QList<TElement> elements;
    for (const TSection &s : sections) {
        if (isMaster(s.name))
            continue;
        TElement e;
        e.section = &s;
        // Counts elements rather than sections, so the position of Master in the file does not
        // change an element's place.
        e.order = int(elements.size());
        // The class key has three names, for the element families of the displays.
        for (const char *classKey : {"type", "advtype", "emstype"}) {
            // The first class key with a non-empty value wins. If none has one, the type stays
            // empty and the element can still pair with others of empty type.
            e.type = s.values.value(QLatin1String(classKey));
            if (!e.type.isEmpty())
                break;
        }
        QStringList parts;
        for (const auto &[key, value] : s.keys) {
            if (key == QLatin1String("Location")) {
                // For "10,20,100,50,1,0,0,Lobby^A" the bounds are 10, 20, 100 and 50, the name is
                // "Lobby,A", and "Location=1,0,0,Lobby^A" goes into the content. A field that is
                // not a number reads as 0.
                const QStringList f = value.split(u',');
                if (f.size() >= 4) {
                    e.hasBounds = true;
                    for (int i = 0; i < 4; ++i)
                        e.bounds[i] = f[i].trimmed().toInt();
                    // Commas in the name are written as '^'.
                    if (f.size() > 7)
                        e.name = QString(f[7]).replace(u'^', u',');
                    parts << key + u'=' + f.mid(4).join(u',');
                    continue;
                }
            }
            parts << key + u'=' + value;
        }
        // Sorted so that two elements whose keys are only written in a different order have equal
        // content.
        parts.sort();
        e.content = parts.join(u'\n');
        e.whole = e.content + QStringLiteral("\n@%1,%2,%3,%4").arg(e.bounds[0]).arg(e.bounds[1]).arg(e.bounds[2]).arg(e.bounds[3]);
        elements.append(e);
    }
    return elements;
}

// Blanks outside the quotes are dropped and those inside are kept. The size check leaves a lone
// quote character as it is.
QString unquoted(const QString &v)
{
    const QString t = v.trimmed();
    return t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"') ? t.mid(1, t.size() - 2) : t;
}

bool isPicture(const QString &value) { return unquoted(value).startsWith(u'~'); }

// A value as a designer reads it: a picture by its file.
QString shown(const QString &value, bool present)
{
    // A missing key and an empty value must look different: the first reads (none), the second a
    // pair of quotes.
    if (!present)
        return QStringLiteral("(none)");
    const QString u = unquoted(value);
    // "~lobby.png", quoted or not, is shown as lobby.png, and a bare '~' means that no picture is
    // chosen.
    if (u.startsWith(u'~'))
        return u.size() == 1 ? QStringLiteral("(no picture)") : u.mid(1).trimmed();
    // Plain text gets quotes so that blanks at its ends can be seen; text that is already quoted
    // is not quoted twice.
    return value.trimmed().startsWith(u'"') ? value.trimmed() : u'"' + value + u'"';
}

// A key as a designer reads it: items and periods by their number.
QString keyWords(const QString &key, bool picture)
{
    // The letters match as few as possible, then digits up to the dash: "FScan12-Text0" gives
    // FScan, 12 and Text0, and reads as "floor item 12 picture" or "floor item 12 text".
    static const QRegularExpression item(QStringLiteral("^([A-Za-z]+?)(\\d+)-(.+)$"));
    static const QRegularExpression numbered(QStringLiteral("^(TPeriods|TrafficData|FloorNames)(\\d+)$"));
    static const QHash<QString, QString> items = {
        {QStringLiteral("FScan"), QStringLiteral("floor item")},
        {QStringLiteral("FSelDest"), QStringLiteral("selected destination item")},
        {QStringLiteral("FNSDest"), QStringLiteral("destination item")},
        {QStringLiteral("TMessage"), QStringLiteral("scheduled message")},
        {QStringLiteral("FMessage"), QStringLiteral("floor message")},
        {QStringLiteral("PMessage"), QStringLiteral("priority message")},
    };
    static const QHash<QString, QString> lists = {
        {QStringLiteral("TPeriods"), QStringLiteral("period")},
        {QStringLiteral("TrafficData"), QStringLiteral("traffic data")},
        {QStringLiteral("FloorNames"), QStringLiteral("floor names of car")},
    };
    if (key == QLatin1String("BackgroundFileName"))
        return QStringLiteral("background picture");
    // A key that has the right shape but an unlisted prefix falls through and is shown as written.
    if (const auto m = item.match(key); m.hasMatch() && items.contains(m.captured(1))) {
        QString field = m.captured(3);
        if (field == QLatin1String("Text0"))
            field = picture ? QStringLiteral("picture") : QStringLiteral("text");
        else if (field == QLatin1String("Font") || field == QLatin1String("Effects"))
            field = field.toLower();
        return QStringLiteral("%1 %2 %3").arg(items.value(m.captured(1)), m.captured(2), field);
    }
    if (const auto m = numbered.match(key); m.hasMatch())
        return QStringLiteral("%1 %2").arg(lists.value(m.captured(1)), m.captured(2));
    return picture ? key + QStringLiteral(" picture") : key;
}

// At least one of the two must be given. Name and type come from the new element when there is
// one, and a pair whose section was renumbered shows both sections, as in [3]->[5].
QString label(const TElement *a, const TElement *b)
{
    const TElement *e = b ? b : a;
    QString where;
    if (a && b && a->section->name != b->section->name)
        where = QStringLiteral("[%1]->[%2]").arg(a->section->name, b->section->name);
    else
        where = QStringLiteral("[%1]").arg(e->section->name);
    return QStringLiteral("%1 \"%2\" (%3)").arg(where, e->name, e->type);
}

QString boundsText(const TElement &e)
{
    return QStringLiteral("%1,%2, %3x%4").arg(e.bounds[0]).arg(e.bounds[1]).arg(e.bounds[2]).arg(e.bounds[3]);
}

// A null rectangle stands for an element that is absent or has no usable Location.
QRect rectOf(const TElement *e)
{
    return e && e->hasBounds ? QRect(e->bounds[0], e->bounds[1], e->bounds[2], e->bounds[3]) : QRect();
}

// The values follow the member order of TLayoutChange. The four empty ones are what, key, oldValue
// and newValue, which callers fill in as the kind requires.
TLayoutChange change(TLayoutChange::TKind kind, const TElement *a, const TElement *b)
{
    TLayoutChange c{kind, a ? a->section->name : QString(), b ? b->section->name : QString(), label(a, b), {}, {}, {}, {},
                    rectOf(a), rectOf(b)};
    return c;
}

// Reports removed and changed keys in old file order, then keys found only in the new text in
// theirs. Since keys are unique within a section, each difference is reported once.
void compareKeys(const QList<QPair<QString, QString>> &oldKeys, const QHash<QString, QString> &oldValues,
                 const QList<QPair<QString, QString>> &newKeys, const QHash<QString, QString> &newValues,
                 const std::function<void(const QString &key, bool inOld, bool inNew)> &changed)
{
    for (const auto &[key, value] : oldKeys) {
        const auto other = newValues.constFind(key);
        if (other == newValues.cend())
            changed(key, true, false);
        else if (*other != value)
            changed(key, true, true);
    }
    for (const auto &[key, value] : newKeys)
        if (!oldValues.contains(key))
            changed(key, false, true);
}

// One pair can add several changes: a move, a resize and one for each differing key. Position and
// size are compared apart, so an element that was both moved and resized gets two entries.
void describePair(const TElement &a, const TElement &b, QList<TLayoutChange> &out)
{
    if (a.hasBounds && b.hasBounds) {
        if (a.bounds[0] != b.bounds[0] || a.bounds[1] != b.bounds[1]) {
            TLayoutChange c = change(TLayoutChange::ckMoved, &a, &b);
            c.oldValue = QStringLiteral("%1,%2").arg(a.bounds[0]).arg(a.bounds[1]);
            c.newValue = QStringLiteral("%1,%2").arg(b.bounds[0]).arg(b.bounds[1]);
            out << c;
        }
        if (a.bounds[2] != b.bounds[2] || a.bounds[3] != b.bounds[3]) {
            TLayoutChange c = change(TLayoutChange::ckResized, &a, &b);
            c.oldValue = QStringLiteral("%1x%2").arg(a.bounds[2]).arg(a.bounds[3]);
            c.newValue = QStringLiteral("%1x%2").arg(b.bounds[2]).arg(b.bounds[3]);
            out << c;
        }
    }
    compareKeys(a.section->keys, a.section->values, b.section->keys, b.section->values,
                [&](const QString &key, bool inOld, bool inNew) {
                    const QString oldValue = a.section->values.value(key), newValue = b.section->values.value(key);
                    // Applies only if both sides have bounds. If either lacks them, nothing was
                    // said about the bounds above, so the general case below shows the whole
                    // Location value.
                    if (key == QLatin1String("Location") && inOld && inNew && a.hasBounds && b.hasBounds) {
                        // Bounds are told above; the rest of the line is the layer, flags and name.
                        const QStringList fa = oldValue.split(u','), fb = newValue.split(u',');
                        // Drops the four bounds fields. If the rest is equal, only the bounds
                        // changed and they are already reported.
                        const QString ra = fa.mid(4).join(u','), rb = fb.mid(4).join(u',');
                        if (ra == rb)
                            return;
                        TLayoutChange c = change(TLayoutChange::ckKey, &a, &b);
                        c.key = key;
                        // Fields 4 to 6 being equal leaves only the part from the name on. Going
                        // from "1,0,0,Lobby" to "1,0,0,Hall" is told as a name change; if a flag
                        // differs as well, the raw remainder is shown, name included.
                        if (fa.mid(7) != fb.mid(7) && fa.mid(4, 3) == fb.mid(4, 3)) {
                            c.what = QStringLiteral("name");
                            c.oldValue = u'"' + a.name + u'"';
                            c.newValue = u'"' + b.name + u'"';
                        } else {
                            c.what = QStringLiteral("layer and flags");
                            c.oldValue = ra;
                            c.newValue = rb;
                        }
                        out << c;
                        return;
                    }
                    TLayoutChange c = change(TLayoutChange::ckKey, &a, &b);
                    c.key = key;
                    // The old value decides whether the key is worded as a picture; the new value
                    // does so only for an added key.
                    c.what = keyWords(key, isPicture(inOld ? oldValue : newValue));
                    c.oldValue = shown(oldValue, inOld);
                    c.newValue = shown(newValue, inNew);
                    out << c;
                });
}

// Counts keys with equal values on both sides. The contains check matters for empty values:
// value() also returns an empty string for a missing key, which would otherwise count as the same.
int sameKeyValues(const TElement &a, const TElement &b)
{
    int same = 0;
    for (const auto &[key, value] : a.section->keys)
        if (b.section->values.value(key) == value && b.section->values.contains(key))
            ++same;
    return same;
}

} // namespace

QList<TLayoutChange> DiffLayouts(const QByteArray &oldBytes, const QByteArray &newBytes)
{
    const QList<TSection> oldSections = parseSections(oldBytes);
    const QList<TSection> newSections = parseSections(newBytes);
    QList<TLayoutChange> out;

    // [Master] (and any keys before the first section) key by key.
    const auto master = [](const QList<TSection> &s) -> const TSection * {
        for (const TSection &section : s)
            if (isMaster(section.name))
                return &section;
        return nullptr;
    };
    // Stands in for a Master section that one side lacks, so that all keys of the other side are
    // reported as added or removed.
    static const TSection none;
    const TSection *oldMaster = master(oldSections), *newMaster = master(newSections);
    const TSection &om = oldMaster ? *oldMaster : none, &nm = newMaster ? *newMaster : none;
    compareKeys(om.keys, om.values, nm.keys, nm.values, [&](const QString &key, bool inOld, bool inNew) {
        const QString oldValue = om.values.value(key), newValue = nm.values.value(key);
        TLayoutChange c{TLayoutChange::ckMaster, QStringLiteral("Master"), QStringLiteral("Master"), QStringLiteral("[Master]"),
                        keyWords(key, isPicture(inOld ? oldValue : newValue)), key, shown(oldValue, inOld),
                        shown(newValue, inNew), {}, {}};
        out << c;
    });

    const QList<TElement> oldElements = elementsOf(oldSections);
    const QList<TElement> newElements = elementsOf(newSections);
    QList<int> partner(oldElements.size(), -1); // old element -> new element
    QList<bool> taken(newElements.size(), false);
    // Keeps both directions in step. The passes rely on it to skip paired old elements and to
    // leave taken new ones out.
    const auto pair = [&](int i, int j) {
        partner[i] = j;
        taken[j] = true;
    };
    // Passes from the surest match to the loosest, each through an index so
    // that large layouts stay linear; each prefers the element's own section.
    const auto indexedPass = [&](const std::function<QString(const TElement &)> &keyOf) {
        // Built anew for each pass from the elements still free, so a looser pass cannot undo a
        // surer match.
        QHash<QString, QList<int>> index;
        for (int j = 0; j < newElements.size(); ++j)
            if (!taken[j])
                index[keyOf(newElements[j])].append(j);
        for (int i = 0; i < oldElements.size(); ++i) {
            if (partner[i] >= 0)
                continue;
            const auto found = index.find(keyOf(oldElements[i]));
            if (found == index.end() || found->isEmpty())
                continue;
            // Takes the first candidate unless some share the old element's section name, in which
            // case the last of those wins. Removing the pick from the list keeps it from being
            // paired twice; an emptied list stays in the index, hence the check for emptiness
            // above.
            int pick = 0;
            for (int k = 0; k < found->size(); ++k)
                if (newElements[found->at(k)].section->name == oldElements[i].section->name)
                    pick = k;
            pair(i, found->takeAt(pick));
        }
    };
    // Identical elements first, so a renumbered design pairs each with itself.
    indexedPass([](const TElement &e) { return e.whole; });
    // Leaves out the bounds, which finds elements that were moved or resized but are otherwise the
    // same, even under another section name.
    indexedPass([](const TElement &e) { return e.type + u'\n' + e.content; });
    // Finds elements edited in place: same type and same section name, whatever their keys say.
    indexedPass([](const TElement &e) { return e.type + u'\n' + e.section->name; });
    // What is left pairs with the most alike of its kind (at least half its
    // keys the same); pairwise, so only while few are left.
    constexpr qsizetype kPairwiseLimit = 4000;
    // Limits the product of the two counts to 16 million comparisons, so 100 old against 100,000
    // new elements still run. Beyond it the rest stays unpaired and is reported as removed and
    // added.
    if (std::count(partner.cbegin(), partner.cend(), -1) * std::count(taken.cbegin(), taken.cend(), false) <=
        kPairwiseLimit * kPairwiseLimit) {
        for (int i = 0; i < oldElements.size(); ++i) {
            if (partner[i] >= 0)
                continue;
            int best = -1, bestSame = 0;
            for (int j = 0; j < newElements.size(); ++j) {
                if (taken[j] || newElements[j].type != oldElements[i].type)
                    continue;
                const int keys = int(qMax(oldElements[i].section->keys.size(), newElements[j].section->keys.size()));
                const int same = sameKeyValues(oldElements[i], newElements[j]);
                // With 6 keys against 9, keys is 9, so 5 equal ones are enough (10 >= 9) and 4 are
                // not. The strict comparison keeps the earliest candidate on a tie.
                if (keys > 0 && same * 2 >= keys && same > bestSame) {
                    best = j;
                    bestSame = same;
                }
            }
            if (best >= 0)
                pair(i, best);
        }
    }

    // Pairs out of their order are the ones outside the longest run kept in order.
    QList<int> order; // old indexes of paired elements, in old order
    for (int i = 0; i < oldElements.size(); ++i)
        if (partner[i] >= 0)
            order << i;
    QSet<int> inOrder;
    {
        // The longest run in increasing new places, by patience sorting.
        QList<int> tails; // for each run length, the run's last entry of order with the smallest place
        QList<int> previous(order.size(), -1);
        // For new places 2, 0, 1 the tails go from [0] to [1] to [1, 2], and walking back from
        // entry 2 yields entries 2 and 1. Only the first element is then out of order, so moving
        // one element to the end gives one order change instead of three. Places are distinct
        // because a new element is paired at most once.
        for (int x = 0; x < order.size(); ++x) {
            const int place = partner[order[x]];
            const auto at = std::lower_bound(tails.begin(), tails.end(), place,
                                             [&](int t, int v) { return partner[order[t]] < v; });
            const int length = int(at - tails.begin());
            previous[x] = length > 0 ? tails[length - 1] : -1;
            if (at == tails.end())
                tails.append(x);
            else
                *at = x;
        }
        // Follows the links back from the end of the longest run; -1 marks its start.
        for (int x = tails.isEmpty() ? -1 : tails.last(); x >= 0; x = previous[x])
            inOrder.insert(order[x]);
    }

    for (int i = 0; i < oldElements.size(); ++i) {
        const TElement &a = oldElements[i];
        if (partner[i] < 0) {
            TLayoutChange c = change(TLayoutChange::ckRemoved, &a, nullptr);
            c.oldValue = boundsText(a);
            out << c;
            continue;
        }
        const TElement &b = newElements[partner[i]];
        if (!inOrder.contains(i)) {
            TLayoutChange c = change(TLayoutChange::ckOrder, &a, &b);
            // Places are counted from 1 in the report and from 0 inside.
            c.oldValue = QString::number(a.order + 1);
            c.newValue = QString::number(b.order + 1);
            out << c;
        }
        describePair(a, b, out);
    }
    for (int j = 0; j < newElements.size(); ++j) {
        if (taken[j])
            continue;
        TLayoutChange c = change(TLayoutChange::ckAdded, nullptr, &newElements[j]);
        c.newValue = boundsText(newElements[j]);
        out << c;
    }
    return out;
}

// The kind decides which fields are read: oldValue and newValue hold positions, sizes, places or
// key values accordingly, and what is used only for the key kinds.
QString DescribeChange(const TLayoutChange &c)
{
    switch (c.kind) {
    case TLayoutChange::ckMaster:
    case TLayoutChange::ckKey:
        // All values go into a single arg call, which fills the places in one go. With chained
        // calls, a "%1" inside a layout's own text would be taken for a place to fill.
        return QStringLiteral("%1: %2: %3 -> %4").arg(c.element, c.what, c.oldValue, c.newValue);
    case TLayoutChange::ckAdded:
        return QStringLiteral("%1: added at %2").arg(c.element, c.newValue);
    case TLayoutChange::ckRemoved:
        return QStringLiteral("%1: removed (was at %2)").arg(c.element, c.oldValue);
    case TLayoutChange::ckMoved:
        return QStringLiteral("%1: moved %2 -> %3").arg(c.element, c.oldValue, c.newValue);
    case TLayoutChange::ckResized:
        return QStringLiteral("%1: resized %2 -> %3").arg(c.element, c.oldValue, c.newValue);
    case TLayoutChange::ckOrder:
        return QStringLiteral("%1: moved in the stacking order, from place %2 to %3").arg(c.element, c.oldValue, c.newValue);
    }
    return {};
}

} // namespace zp::cli
