// Layout text as it comes from outside: store parsing and every reader of it
// (keys, numbered items, periods, floor strings, redirect rules, demo floors),
// plus the item, floor-string and time-period decoders on the raw text.
// Beyond not crashing, it checks that indexed lookups give the answers of a
// plain line walk and that decoded values survive being written again.
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "storage/privateclipboard.h"
#include "storage/timeperiods.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zp;

namespace {

class TSilentUserInterface : public TConsoleUserInterface {
public:
    // Each message box is answered with mrOK on the spot and nothing else happens, so a run does
    // not wait for an answer.
    TMsgResult messageBox(const QString &, TMsgKind, TMsgButtons, const QString &) override
    {
        return TMsgResult::mrOK;
    }
};

// Works in every build, unlike assert: the name of the failed check goes to stderr, then abort()
// lets the fuzzer record the input as a crash.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Folds only a to z, one character for one, so the result keeps its length and offsets in it fit
// the original string as well. A full Unicode upper-casing could lengthen the text and break that.
QString up(const QString &s)
{
    QString o = s;
    for (QChar &c : o)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return o;
}

// The read rule as a plain walk from the first matching header; u holds the
// lines in upper case.
QString walkRead(const QStringList &l, const QStringList &u, const QString &section, const QString &ident)
{
    // The header must equal the whole line, so "[abc] x" does not open section "abc".
    const QString header = up(u'[' + section + u']');
    int i = 0;
    while (i < u.size() && u[i] != header) ++i;
    if (i == u.size()) return QStringLiteral("<none>");
    const QString prefix = up(ident) + u'=';
    // The first step moves past the header. The key test comes before the header test, so for the
    // ident "[a" a line "[a=1" is read as a key and does not end the section.
    while (++i < l.size()) {
        // The match is made on the upper-case line but the value is cut from the original, which
        // keeps its case: for ident "type", "Type=TFoo" is cut after 5 characters and gives
        // "TFoo".
        if (u[i].startsWith(prefix)) return UnquoteValue(QStringView(l[i]).mid(ident.size() + 1));
        if (l[i].startsWith(u'[')) break;
    }
    return QStringLiteral("<none>");
}

void readLikeTheElements(TLargeIniFile &s)
{
    // Taken once, and walkRead pairs it with s.Lines() by index. It holds only while the store's
    // lines stay unchanged, so the caller calls this function again after its writes.
    QStringList upper;
    for (const QString &l : s.Lines()) upper.append(up(l));
    s.SetCurSubKey(QString());
    const QStringList sections = s.GetSubKeys();
    int n = 0;
    // Shared by all sections. Once it is used up, the key loop ends at its first key, but the
    // readers below still run on each remaining section up to the 24th.
    int budget = 200; // plain walks are slow: compare this many keys per input
    for (const QString &name : sections) {
        if (++n > 24) break;
        s.SetCurSubKey(name);
        const QStringList keys = s.GetSubKeys();
        for (const QString &key : keys) {
            if (--budget < 0) break;
            check(s.ReadString(key, QStringLiteral("<none>")) == walkRead(s.Lines(), upper, name, key), "indexed read");
            s.ReadInteger(key, 0);
            s.ReadBoolean(key, false);
        }
        TDispDataItem own;
        own.LoadFromConfigIni(s, QString());
        for (const char *base : {"GMess", "FloorList", "FMessage"}) {
            TDispDataList list(252);
            list.LoadFromConfigIni(s, QString::fromLatin1(base));
            list.HasTrafficPlaceholder();
        }
        TTimePeriodCollection periods(604);
        // A refusal by EUserError is a valid outcome; any other exception leaves the function and
        // ends the run.
        try {
            periods.LoadFromConfigIni(s, QStringLiteral("TPeriods"));
        } catch (const EUserError &) {
        }
        TFloorNames names;
        // Both limits come from the fuzzed text, so nothing here keeps the maximum above the
        // minimum.
        names.LoadFromConfigIni(s, QStringLiteral("FloorNames"), s.ReadInteger(QStringLiteral("MaxScanSlot"), 31),
                                s.ReadInteger(QStringLiteral("MinScanSlot"), 1));
        for (int car = 0; car < 3; ++car) names.MaxScan(car);
        TTrafficData traffic;
        traffic.LoadFromConfigIni(s, QStringLiteral("TrafficData"));
        TMCRedirectData redirect;
        redirect.LoadFromConfigIni(s, QStringLiteral("MCRedirect"));
        TDemoFloors demo;
        demo.SetTransString(s.ReadString(QStringLiteral("ValidFloors"), QString()));
        demo.GetMemoString(0);
        demo.GetTransString();
    }
}

void decodeRawText(const QString &text)
{
    // item strings: font line, effects line, text
    const QStringList parts = text.split(u'\n');
    // value() gives an empty string for a line that is not there, so text without a line break
    // still makes an item.
    TDispDataItem item;
    item.LoadFromStrings(parts.value(0), parts.value(1), parts.value(2));
    TDispDataItem again;
    again.LoadFromStrings(item.FontString(), item.EffectsString(), item.fText);
    // Compared with the first decoded item, not with the raw text, which need not be in the form
    // the item writes.
    check(again.FontString() == item.FontString() && again.EffectsString() == item.EffectsString(),
          "item round trip");
    DataMaskRecord r;
    SetDataMaskText(r, parts.value(0));
    DataMaskText(r);

    // floor strings
    for (bool zero : {false, true}) {
        TAsciiToScan t;
        t.SetZeroStart(zero);
        t.SetTransString(text);
        // Starts at -1 to ask for a slot below zero as well.
        for (int scan = -1; scan < 6; ++scan) t.ScanToAscii(scan);
        t.Convert(parts.value(0).left(3), 1, 2);
        t.FloorList();
    }
    TFloorNames::StoredToEdit(text);
    TFloorNames::EditToStored(text);
    TNumberSet set(64);
    ReadNumberList(text, set);
    // Both sets are made with 64, so the comparison depends only on the numbers read into them.
    TNumberSet back(64);
    ReadNumberList(WriteNumberList(set), back);
    check(back == set, "number list round trip");

    // time periods
    try {
        const TimePeriodRecord rec = TextToTimePeriod(text);
        check(TextToTimePeriod(TimePeriodToText(rec)) == rec, "period round trip");
    } catch (const EUserError &) {
    }
}

void pasteClipboard(const QString &text)
{
    // Must come before the pastes, which take no text of their own and read what was set here.
    SetPrivateClipboardText(text);
    TDispDataList list(20);
    list.SetShortStr(3, QStringLiteral("x"));
    list.PasteFromClipBoard(2, true);
    TTimePeriodCollection periods(604);
    periods.PasteFromClipBoard(600, true);
    periods.PasteFromClipBoard(1, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, because the interface is registered by address and must outlive this call.
    static TSilentUserInterface ui;
    setUserInterface(&ui);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The braces matter: with round brackets, C++ would read this line as the declaration of a
    // function.
    TLargeIniFile store{QString()};
    store.LoadBytes(bytes);
    const QStringList lines = store.Lines();
    TLargeIniFile again{QString()};
    again.SetText(store.Text());
    check(again.Lines() == lines, "text round trip");
    readLikeTheElements(store);

    // writes, then the same reads again over the changed lines
    store.SetCurSubKey(lines.isEmpty() ? QStringLiteral("Master") : lines.first().mid(1, 8));
    store.WriteString(QStringLiteral("type"), QStringLiteral("TFloorDisplay"));
    store.WriteInteger(QStringLiteral("MinScanSlot"), 0);
    store.SetCurSubKey(QStringLiteral("0"));
    store.WriteString(QStringLiteral("GMess1-Text0"), QStringLiteral("\"x\""));
    readLikeTheElements(store);

    const QString text = TLargeIniFile::DecodeBytes(bytes);
    decodeRawText(text);
    pasteClipboard(text);
    return 0;
}
