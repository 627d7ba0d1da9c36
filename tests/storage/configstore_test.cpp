#include "storage/configstore.h"

#include "platform/ansicodec.h"
#include "platform/errors.h"
#include "storetestutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

using namespace zp;
using namespace zp::test;

namespace {

// ---- A plain line walk, written straight from the rules, to compare with ----

QString up(const QString &s)
{
    QString o = s;
    for (QChar &c : o)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return o;
}

int refHeader(const QStringList &l, const QString &section)
{
    for (int i = 0; i < l.size(); ++i)
        if (up(l[i]) == up("[" + section + "]")) return i;
    return -1;
}

QString refRead(const QStringList &l, const QString &section, const QString &ident, const QString &def)
{
    int i = refHeader(l, section);
    if (i < 0) return def;
    while (++i < l.size()) {
        if (up(l[i]).startsWith(up(ident) + "=")) return UnquoteValue(QStringView(l[i]).mid(ident.size() + 1));
        if (l[i].startsWith('[')) break;
    }
    return def;
}

void refWrite(QStringList &l, const QString &section, const QString &ident, const QString &value)
{
    const QString line = ident + "=" + value;
    const int h = refHeader(l, section);
    if (h < 0) {
        l << QString() << "[" + section + "]" << line;
        return;
    }
    int i = h;
    while (i < l.size() - 1) {
        ++i;
        if (up(l[i]).startsWith(up(ident) + "=")) {
            l[i] = line;
            return;
        }
        if (l[i].isEmpty()) break;
    }
    if (i > h && l[i].isEmpty()) l.insert(i, line);
    else l.insert(i + 1, line);
}

QStringList refSubKeys(const QStringList &l, const QString &section)
{
    QStringList out;
    if (section.isEmpty()) {
        for (const QString &s : l)
            if (s.startsWith('[')) out << (s.contains(']') ? s.mid(1, s.indexOf(']') - 1) : s.mid(1));
        return out;
    }
    int i = refHeader(l, section);
    if (i < 0) return out;
    while (++i < l.size() && !l[i].startsWith('['))
        out << (l[i].contains('=') ? l[i].left(l[i].indexOf('=')) : QString());
    return out;
}

int refPartial(const QStringList &l, const QString &section, const QString &ident)
{
    int i = refHeader(l, section);
    if (i < 0) return -1;
    while (++i < l.size() && !l[i].startsWith('['))
        if (l[i].size() >= ident.size() && l[i].left(ident.size()) == ident) return i;
    return -1;
}

} // namespace

// ---- Reading -----------------------------------------------------------------

TEST(ConfigStore, ReadStringQuoteAndKeyRules)
{
    struct Case {
        const char *line;
        const char *ident;
        const char *expected;
    } cases[] = {
        {"k=5", "K", "5"},                 // keys compare case-insensitively
        {"K=", "K", ""},                   // present but empty: not the default
        {"K=\"abc\"", "K", "abc"},         // enclosing quotes removed
        {"K=\"abc", "K", "\"abc"},         // a lone opening quote stays
        {"K=  x  ", "K", "  x  "},         // no quotes: blanks kept
        {"K=\"abc\"  ", "K", "abc"},       // trimmed first, then unquoted
        {"K=\"  x  \"", "K", "  x  "},     // quotes keep the blanks inside
        {"K= \"abc\"", "K", " \"abc\""},   // a blank before the quote: left alone
        {"K=\"", "K", ""},                 // a single quote is opening and closing
        {"K=a=b", "K", "a=b"},             // the value is everything after "K="
        {"KEY2=1", "KEY", "<default>"},    // "KEY" is not "KEY2"
        {"KEY =1", "KEY", "<default>"},    // a blank belongs to the key
        {"K\xE9=1", "k\xC9", "<default>"}, // only ASCII letters fold
    };
    for (const Case &c : cases) {
        auto s = storeFromLines({"[S]", QString::fromLatin1(c.line)});
        EXPECT_EQ(s->ReadString("S", QString::fromLatin1(c.ident), "<default>"), QString::fromLatin1(c.expected))
            << c.line;
    }
}

// A key or section name that is empty (no text at all) is compared like any
// other: it once handed a null pointer to memcmp (UBSan).
TEST(ConfigStore, EmptyKeyAndSectionNamesAreReadLikeAnyOther)
{
    auto keys = storeFromLines({"[S]", "=v", "K=1"});
    EXPECT_EQ(keys->ReadString("S", QString(), "<default>"), QStringLiteral("v"));
    EXPECT_EQ(keys->ReadString("S", "K", "<default>"), QStringLiteral("1"));
    auto sections = storeFromLines({"[]", "K=2"});
    EXPECT_EQ(sections->ReadString(QString(), "K", "<default>"), QStringLiteral("2"));
}

TEST(ConfigStore, ReadIntegerAndBoolean)
{
    struct IntCase {
        const char *value;
        int expected;
    } ints[] = {{"12", 12}, {"-5", -5}, {"$1F", 31}, {"$FFFFFFFF", -1}, {"  7", 7}, {"", 99},
                {"12x", 99}, {"2147483648", 99}, {"-2147483648", -2147483647 - 1}, {"$", 99}, {"\"4\"", 4}};
    for (const IntCase &c : ints) {
        auto s = storeFromLines({"[S]", QString("N=") + c.value});
        EXPECT_EQ(s->ReadInteger("S", "N", 99), c.expected) << c.value;
    }
    struct BoolCase {
        const char *value;
        bool def;
        bool expected;
    } bools[] = {{"1", false, true},  {"TRUE", false, true}, {"true", false, true}, {"0", true, false},
                 {"FALSE", true, false}, {"yes", true, false}, {"", true, true},     {"", false, false}};
    for (const BoolCase &c : bools) {
        auto s = storeFromLines({"[S]", QString("B=") + c.value});
        EXPECT_EQ(s->ReadBoolean("S", "B", c.def), c.expected) << c.value;
    }
    auto s = storeFromLines({"[S]"});
    EXPECT_EQ(s->ReadBoolean("S", "Missing", true), true);
    EXPECT_EQ(s->ReadInteger("Nowhere", "N", 3), 3);
}

TEST(ConfigStore, ReadWalkEndsAtTheNextHeaderAndTakesTheFirstOfDuplicates)
{
    auto s = storeFromLines({"[A]", "x=1", "[B]", "k=2", "", "[a]", "k=3", "x=4", "[C]", "k=5", "k=6"});
    EXPECT_EQ(s->ReadString("A", "k", "none"), "none"); // k of [B] lies beyond the next header
    EXPECT_EQ(s->ReadString("A", "x", "none"), "1");
    EXPECT_EQ(s->ReadString("B", "k", "none"), "2");
    EXPECT_EQ(s->ReadString("C", "k", "none"), "5");   // first match in file order
    EXPECT_EQ(s->ReadString("Z", "k", "none"), "none");
    // a header that is the last line has no keys
    auto t = storeFromLines({"[A]", "k=1", "[Last]"});
    EXPECT_EQ(t->ReadString("Last", "k", "none"), "none");
    t->SetCurSubKey("Last");
    EXPECT_TRUE(t->GetSubKeys().isEmpty());
    EXPECT_FALSE(t->FindPartialName("k"));
}

TEST(ConfigStore, GetSubKeysListsSectionsOrKeys)
{
    auto s = storeFromLines({"[Master]", "MinScanSlot=1", "MultiCar=FALSE", "", "[0]", "type=TFloorDisplay", "Text0=\"a\"",
                      "", "[1"});
    EXPECT_EQ(s->GetSubKeys(), (QStringList{"Master", "0", "1"}));
    s->SetCurSubKey("master");
    EXPECT_EQ(s->GetSubKeys(), (QStringList{"MinScanSlot", "MultiCar", ""})); // the empty line gives ""
    s->SetCurSubKey("0");
    EXPECT_EQ(s->GetSubKeys(), (QStringList{"type", "Text0", ""}));
    s->SetCurSubKey("none");
    QStringList l{"stale"};
    s->GetSubKeys(l);
    EXPECT_TRUE(l.isEmpty());
}

// ---- Writing -----------------------------------------------------------------

TEST(ConfigStore, NewStoreWritesHeaderFirstKeysInOrderAndCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.zyn");
    {
        TLargeIniFile s(path);
        s.SetCurSubKey("Master");
        s.WriteString("MinScanSlot", "1");
        s.WriteInteger("MaxScanSlot", 31);
        s.SetCurSubKey("0");
        s.WriteBoolean("MultiCar", false);
        s.SetCurSubKey("Master");
        s.WriteString("Extra", "\"x\"");
        s.Flush();
    }
    EXPECT_EQ(readBytes(path), crlf({"[Master]", "MinScanSlot=1", "MaxScanSlot=31", "Extra=\"x\"", "", "[0]",
                                     "MultiCar=FALSE"}));
}

TEST(ConfigStore, WriteReplacesInPlaceAndInsertsBeforeTheSeparatingEmptyLine)
{
    auto s = storeFromLines({"[A]", "x=1", "y=2", "", "[B]", "z=3"});
    s->WriteString("a", "X", "9");   // replaced where it stands, written with the caller's spelling
    s->WriteString("A", "new", "4"); // inserted before the empty line
    s->WriteString("B", "w", "5");   // appended after the last line
    s->WriteString("C", "v", "6");   // new section: empty line, header, key
    EXPECT_EQ(s->Lines(), (QStringList{"[A]", "X=9", "y=2", "new=4", "", "[B]", "z=3", "w=5", "", "[C]", "v=6"}));
    EXPECT_TRUE(s->Changed());
}

TEST(ConfigStore, WriteWalkEndsAtAnEmptyLineNotAtTheNextHeader)
{
    // Without a separating empty line the write walk runs on into [B]: a key
    // of the same name there is replaced, a new one goes to the end.
    auto s = storeFromLines({"[A]", "x=1", "[B]", "k=2", "", "[C]"});
    s->WriteString("A", "k", "7");
    s->WriteString("A", "n", "8");
    EXPECT_EQ(s->Lines(), (QStringList{"[A]", "x=1", "[B]", "k=7", "n=8", "", "[C]"}));
}

TEST(ConfigStore, LineBreaksAndNulNeverEnterALine)
{
    auto s = storeFromLines({});
    s->WriteString("S", "a", QString("one\r\n[Master]\rtwo"));
    s->WriteString("S", "b", QString("cut") + QChar(0) + "away");
    EXPECT_EQ(s->Lines(), (QStringList{"", "[S]", "a=one  [Master] two", "b=cut"}));
}

TEST(ConfigStore, IndexedAnswersMatchAPlainLineWalk)
{
    // Random files over a small alphabet full of traps: duplicate and
    // differently-cased headers, keys that prefix others, "[" lines holding
    // "=", sections without separating empty lines; then random writes and
    // reads, each compared with the plain walk over the same lines.
    const QStringList pool{"[A]", "[a]", "[B]", "[C]", "[x=1", "", "", "k=1", "K=2", "k2=3", "kk=",
                           "k=x=y", "=v", "key", "K=\"q\"", "[A", "b=1", "B=\"2"};
    const QStringList sections{"A", "a", "B", "C", "D", "x=1"};
    const QStringList idents{"k", "K", "k2", "kk", "b", "", "x", "k=x", "new", "[x"};
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        QStringList ref;
        const int n = int(rng() % 30);
        for (int i = 0; i < n; ++i) ref << pool[rng() % pool.size()];
        auto s = storeFromLines(ref);
        ASSERT_EQ(s->Lines(), ref);
        for (int op = 0; op < 60; ++op) {
            const QString sec = sections[rng() % sections.size()];
            const QString id = idents[rng() % idents.size()];
            switch (rng() % 4) {
            case 0: {
                const QString v = QString::number(op);
                const QStringList before = ref;
                refWrite(ref, sec, id, v);
                s->WriteString(sec, id, v);
                ASSERT_EQ(s->Lines(), ref) << "write " << sec.toStdString() << "/" << id.toStdString() << " into "
                                           << before.join('|').toStdString() << "\ngot "
                                           << s->Lines().join('|').toStdString();
                break;
            }
            case 1:
                ASSERT_EQ(s->ReadString(sec, id, "<d>"), refRead(ref, sec, id, "<d>"))
                    << sec.toStdString() << "/" << id.toStdString() << "\n" << ref.join('|').toStdString();
                break;
            case 2:
                s->SetCurSubKey(sec);
                ASSERT_EQ(s->GetSubKeys(), refSubKeys(ref, sec));
                s->SetCurSubKey(QString());
                ASSERT_EQ(s->GetSubKeys(), refSubKeys(ref, QString()));
                break;
            case 3: {
                s->SetCurSubKey(sec);
                const int expected = refPartial(ref, sec, id);
                ASSERT_EQ(s->FindPartialName(id), expected >= 0);
                if (expected >= 0) {
                    ASSERT_EQ(s->CurrentPosition(), expected);
                }
                break;
            }
            }
        }
    }
}

TEST(ConfigStore, LoadedBytesGiveThePlainlySplitLinesAndTheirAnswers)
{
    // Random files cut from pieces full of line-end and code-page traps, with
    // and without the UTF-8 mark: the store's lines are the bytes split at
    // CR LF, CR and LF and each line decoded alone, and its answers are the
    // plain walk's over those lines.
    const QByteArrayList pieces{"\r\n", "\r", "\n", "\n\r", "[A]", "[a]", "[B]", "k=", "K=1", "k=\"q\"", "=",
                                "kk=2", "\x80", "\x81\x9F", "\xE9", "\xC3\xA9", "\xE2\x82", "[x=1",
                                QByteArray(3000, 'z') + "=long", "k=" + QByteArray(5000, 'v'), QByteArray(9, '\0')};
    const QStringList sections{"A", "a", "B", "x=1", "C"};
    const QStringList idents{"k", "K", "kk", "", QString(3000, u'z'), "k=\"q\""};
    std::mt19937 rng(2024);
    QTemporaryDir dir;
    for (int round = 0; round < 200; ++round) {
        const bool utf8 = round % 3 == 0;
        QByteArray body;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i) body += pieces[rng() % pieces.size()];
        // The plain split, then each line decoded on its own.
        QStringList ref;
        QByteArray line;
        for (qsizetype i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c != '\r' && c != '\n') {
                line += c;
                continue;
            }
            ref << (utf8 ? QString::fromUtf8(line) : decodeAnsi(line));
            line.clear();
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
        }
        if (!line.isEmpty()) ref << (utf8 ? QString::fromUtf8(line) : decodeAnsi(line));

        const QString path = dir.filePath("r.zyn");
        writeBytes(path, (utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + body);
        TLargeIniFile s(path);
        ASSERT_EQ(s.Lines(), ref) << body.toStdString();
        for (int i = 0; i < ref.size(); ++i) ASSERT_EQ(s.Line(i), ref[i]);
        for (const QString &sec : sections) {
            for (const QString &id : idents)
                ASSERT_EQ(s.ReadString(sec, id, "<d>"), refRead(ref, sec, id, "<d>")) << body.toStdString();
            s.SetCurSubKey(sec);
            ASSERT_EQ(s.GetSubKeys(), refSubKeys(ref, sec));
        }
        s.SetCurSubKey(QString());
        ASSERT_EQ(s.GetSubKeys(), refSubKeys(ref, QString()));
        if (!utf8) {
            // ANSI reads and writes back byte for byte, each line ended by CR LF.
            QByteArray expected;
            for (const QString &l : ref) expected += encodeAnsi(l) + "\r\n";
            ASSERT_EQ(s.EncodedBytes(), expected);
        }
    }
}

// The line a write leaves: cut at a NUL, CR and LF made blanks.
QString writtenLine(const QString &text)
{
    QString l = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    for (QChar &c : l)
        if (c == u'\r' || c == u'\n') c = u' ';
    return l;
}

// The plain write walk over lines written as the store writes them.
void refWriteLine(QStringList &l, const QString &section, const QString &ident, const QString &value)
{
    const QString line = writtenLine(ident + "=" + value);
    const int h = refHeader(l, section);
    if (h < 0) {
        l << QString() << writtenLine("[" + section + "]") << line;
        return;
    }
    int i = h;
    while (i < l.size() - 1) {
        ++i;
        if (up(l[i]).startsWith(up(ident) + "=")) {
            l[i] = line;
            return;
        }
        if (l[i].isEmpty()) {
            l.insert(i, line);
            return;
        }
    }
    l << line;
}

TEST(ConfigStore, TextsAreCutIntoLinesAtCrLfCrOrLf)
{
    // The views an item's text is saved from are the lines SplitLines gives:
    // NUL and TAB are no line ends, a final break gives no extra line.
    const QString nul(QChar(0));
    const QStringList texts{"", "a", "a\r\nb", "a\rb\nc", "a\n\rb", "a\r\n", "\r\n\r\n", "\r\r\n\n",
                            "one line longer than sixteen units\r\nand a second one as long as it\n",
                            "tab\tand" + nul + "nul, then a break after nine\runits",
                            "0123456\r\n89abcdef\r\n", QString(40, u'x') + "\r"};
    for (const QString &t : texts) {
        TFieldViews views;
        TIniList::SplitLineViews(t, views);
        QStringList got;
        for (QStringView v : views) got << v.toString();
        EXPECT_EQ(got, TIniList::SplitLines(t)) << QString(t).replace('\r', "<CR>").replace('\n', "<LF>").toStdString();
    }
}

TEST(ConfigStore, AFreshStoreFilledSectionBySectionWritesThePlainWalksLines)
{
    // Saving fills an empty store section by section; the writes that only
    // add to the last section take a shorter way. Mixed with keys written
    // twice, sections opened again, names holding line breaks, NUL, "=" or
    // "[", long values replaced many times and reads in between, every
    // state and the bytes written are the plain walk's.
    const QStringList sections{"A", "a", "B", "C", "", "a\nb", "a b", QString("x") + QChar(0) + "y", "[A]"};
    const QStringList idents{"k", "K", "k2", "Text0", "kk", "", "k=x", "=", "[x", QString(QChar(0)) + "k",
                             "a\rb", "a b", QString("k") + QChar(0)};
    std::mt19937 rng(4242);
    QTemporaryDir dir;
    for (int round = 0; round < 400; ++round) {
        QStringList ref;
        auto s = TLargeIniFile::CreateFresh(dir.filePath("fresh.zyn"));
        QString section = sections[rng() % sections.size()];
        for (int op = 0; op < 80; ++op) {
            const unsigned pick = rng() % 100;
            if (pick < 10) section = sections[rng() % sections.size()];
            if (pick < 3) {
                ASSERT_EQ(s->ReadString(section, "k", "<d>"), refRead(ref, section, "k", "<d>"));
                continue;
            }
            QString id = idents[rng() % idents.size()];
            QString v = QString::number(op);
            if (rng() % 8 == 0) v = QString(int(rng() % 3000), QChar(u'a' + op % 26));
            if (round % 4 == 0 && op % 2 == 0) {
                // One long value replaced again and again: the texts of the
                // replaced lines are dropped while the store is being filled.
                id = "k";
                v = QString(2500, QChar(u'a' + op % 26));
            }
            if (rng() % 16 == 0) v += "\r\n[B]" + QString(QChar(0)) + "z";
            refWriteLine(ref, section, id, v);
            s->SetCurSubKey(section);
            s->WriteString(id, v);
            ASSERT_EQ(s->Lines(), ref) << round << "/" << op << " " << section.toStdString() << "/"
                                       << id.toStdString();
        }
        s->Flush();
        while (!ref.isEmpty() && ref.first().isEmpty()) ref.removeFirst();
        QByteArray expected;
        for (const QString &l : ref) expected += encodeAnsi(l) + "\r\n";
        ASSERT_EQ(readBytes(dir.filePath("fresh.zyn")), expected) << round;
    }
}

TEST(ConfigStore, FreshAndEditedStoresGiveTheSameBytesForTheSameWrites)
{
    // The same writes into a fresh store and into one that already held a
    // line (so every write takes the indexed way) leave the same lines.
    struct TWrite {
        const char *section, *ident, *value;
    };
    const std::vector<std::vector<TWrite>> cases{
        {{"A", "k", "1"}, {"A", "K", "2"}, {"A", "j", "3"}},                   // a key written twice
        {{"A", "k", "1"}, {"B", "k", "2"}, {"A", "m", "3"}, {"B", "n", "4"}}, // sections opened again
        {{"A", "k", "1"}, {"a", "j", "2"}, {"B", "x", "3"}, {"b", "X", "4"}}, // names differing in case
        {{"A", "k=1", "2"}, {"A", "k", "3"}, {"A", "k=1", "4"}},               // a key holding "="
        {{"A", "[B]", "1"}, {"A", "k", "2"}, {"B]", "k", "3"}},                // a key line that opens a section
    };
    for (const auto &writes : cases) {
        auto fresh = storeFromLines({});
        auto edited = storeFromLines({"[Z]"});
        for (const TWrite &w : writes) {
            fresh->WriteString(w.section, w.ident, w.value);
            edited->WriteString(w.section, w.ident, w.value);
        }
        QStringList tail = edited->Lines();
        tail.removeFirst(); // "[Z]"
        EXPECT_EQ(fresh->Lines(), tail);
    }
}

TEST(ConfigStore, ManyRewritesOfLongValuesKeepThePlainWalksAnswers)
{
    // A store written again and again drops the texts of lines it replaced;
    // its lines and answers stay those of the plain walk throughout.
    std::mt19937 rng(77);
    QStringList ref{"[A]", "k=1", "", "[B]", "k=2", "m=3"};
    auto s = storeFromLines(ref);
    const QStringList sections{"A", "B", "C"};
    const QStringList idents{"k", "m", "n", "K"};
    for (int op = 0; op < 3000; ++op) {
        const QString sec = sections[rng() % sections.size()];
        const QString id = idents[rng() % idents.size()];
        if (rng() % 3 != 0) {
            const QString v = QString(int(rng() % 2000), QChar(u'a' + op % 26)) + QString::number(op);
            refWrite(ref, sec, id, v);
            s->WriteString(sec, id, v);
        } else {
            ASSERT_EQ(s->ReadString(sec, id, "<d>"), refRead(ref, sec, id, "<d>")) << op;
        }
        if (op % 97 == 0) {
            ASSERT_EQ(s->Lines(), ref) << op;
        }
    }
    EXPECT_EQ(s->Lines(), ref);
    EXPECT_EQ(s->Text(), ref.join("\r\n") + "\r\n");
}

// ---- Cursor operations ----------------------------------------------------------

TEST(ConfigStore, GetNextItemReadsNumberedBlocksInOrder)
{
    auto s = storeFromLines({"[0]", "type=TGenericDisplay", "GMess3-Font=Arial,24,$0000FFFF,1",
                      "GMess3-Effects=2,$00000000,$00808080,1,2,4,4,0,0", "GMess3-Text0=\"a\"", "GMess3-Text1=\"b\"",
                      "GMess5-Font=Arial,12,$00FFFFFF,0", "GMess5-Text0=\"  c  \"", "GMess7-Text0=\"d",
                      "GMess7-Text2=\"skipped\"", "Other=1", "", "[1]", "GMess9-Text0=\"x\""});
    s->SetCurSubKey("0");
    ASSERT_FALSE(s->FindPartialName("gmess")); // case-sensitive
    ASSERT_TRUE(s->FindPartialName("GMess"));
    EXPECT_EQ(s->CurrentPosition(), 2);
    QString font, effects, text;
    EXPECT_EQ(s->GetNextItem("GMess", font, effects, text), 3);
    EXPECT_EQ(font, "Arial,24,$0000FFFF,1");
    EXPECT_EQ(effects, "2,$00000000,$00808080,1,2,4,4,0,0");
    EXPECT_EQ(text, "a\r\nb");
    EXPECT_EQ(s->CurrentPosition(), 6);
    EXPECT_EQ(s->GetNextItem("GMess", font, effects, text), 5);
    EXPECT_EQ(effects, ""); // cleared, none in this block
    EXPECT_EQ(text, "  c  ");
    EXPECT_EQ(s->GetNextItem("GMess", font, effects, text), 7);
    EXPECT_EQ(text, "\"d"); // Text1 missing: the block ends after Text0
    EXPECT_EQ(s->CurrentPosition(), 9);
    // the next line continues no sequence: -1 and the cursor stays
    EXPECT_EQ(s->GetNextItem("GMess", font, effects, text), -1);
    EXPECT_EQ(s->CurrentPosition(), 9);
}

TEST(ConfigStore, GetNextItemStopsAtTheEndAndOnLinesItCannotConsume)
{
    // A block whose Font line is the last line is not returned.
    auto s = storeFromLines({"[0]", "L1-Font=Arial,1,$0,0"});
    s->SetCurSubKey("0");
    ASSERT_TRUE(s->FindPartialName("L"));
    QString f, e, t;
    EXPECT_EQ(s->GetNextItem("L", f, e, t), -1);
    EXPECT_EQ(s->GetNextItem("L", f, e, t), -1);
    // Leading zeros or an unknown key name: the line is not consumed, so the
    // walk ends instead of returning the same number for ever.
    for (const char *line : {"L03-Font=x", "L3-Colour=x", "L$3-Text0=\"x\""}) {
        auto u = storeFromLines({"[0]", line, "L4-Text0=\"y\""});
        u->SetCurSubKey("0");
        ASSERT_TRUE(u->FindPartialName("L"));
        EXPECT_EQ(u->GetNextItem("L", f, e, t), -1) << line;
        EXPECT_EQ(u->CurrentPosition(), 1);
    }
}

TEST(ConfigStore, GetNextStringReadsSingleLineNumberedKeys)
{
    auto s = storeFromLines({"[0]", "TPeriods2=a,b", "TPeriods10=\"q\"", "TPeriods11=\"r", "TPeriodsX=1", "",
                      "[1]", "T01=z"});
    s->SetCurSubKey("0");
    ASSERT_TRUE(s->FindPartialName("TPeriods"));
    QString v;
    EXPECT_EQ(s->GetNextString("TPeriods", v), 2);
    EXPECT_EQ(v, "a,b");
    EXPECT_EQ(s->GetNextString("TPeriods", v), 10);
    EXPECT_EQ(v, "q");
    EXPECT_EQ(s->GetNextString("TPeriods", v), 11);
    EXPECT_EQ(v, "\"r"); // no trimming, no unquoting of a lone quote
    EXPECT_EQ(s->GetNextString("TPeriods", v), -1);
    EXPECT_EQ(s->CurrentPosition(), 4);
    s->SetCurSubKey("1");
    ASSERT_TRUE(s->FindPartialName("T"));
    EXPECT_EQ(s->GetNextString("T", v), -1); // "T01" is not consumed: the walk ends
    EXPECT_EQ(s->CurrentPosition(), 7);
    EXPECT_EQ(s->GetNextString("T", v), -1);
}

// ---- Files, encodings, line ends ----------------------------------------------------

TEST(ConfigStore, EncodingsRoundTripWithTheirByteOrderMarks)
{
    const QString value = QString::fromUtf8("N\u00BA 5 caf\u00E9");
    const QString ansiValue = QString::fromUtf8("N\u00BA 5 caf\u00E9");
    struct Case {
        const char *name;
        QByteArray bom;
        TTextEncoding encoding;
        std::function<QByteArray(const QString &)> encode;
    } cases[] = {
        {"ansi", {}, TTextEncoding::teAnsi, [](const QString &t) { return t.toLatin1(); }},
        {"utf8", "\xEF\xBB\xBF", TTextEncoding::teUtf8, [](const QString &t) { return t.toUtf8(); }},
        {"utf16le", QByteArray("\xFF\xFE", 2), TTextEncoding::teUtf16LE,
         [](const QString &t) { return QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2); }},
        {"utf16be", QByteArray("\xFE\xFF", 2), TTextEncoding::teUtf16BE,
         [](const QString &t) {
             QByteArray b;
             for (QChar c : t) {
                 b.append(char(c.unicode() >> 8));
                 b.append(char(c.unicode() & 0xFF));
             }
             return b;
         }},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString(c.name) + ".zyn");
        const QString before = "[Master]\r\nName=" + value + "\r\n";
        writeBytes(path, c.bom + c.encode(before));
        {
            TLargeIniFile s(path);
            EXPECT_EQ(s.Encoding(), c.encoding) << c.name;
            s.SetCurSubKey("Master");
            EXPECT_EQ(s.ReadString("Name", ""), ansiValue) << c.name;
            s.WriteString("More", QString::fromUtf8("\u00E9t\u00E9"));
            s.Flush();
            EXPECT_FALSE(s.LastWriteLostCharacters());
        }
        const QString after = before + QString::fromUtf8("More=\u00E9t\u00E9\r\n");
        EXPECT_EQ(readBytes(path), c.bom + c.encode(after)) << c.name;
    }
    // the bytes of the ANSI case are Windows-1252: "º" 0xBA, "é" 0xE9
    EXPECT_TRUE(readBytes(dir.filePath("ansi.zyn")).contains("N\xBA 5 caf\xE9"));
}

TEST(ConfigStore, SavedBytesAreEachLineEncodedAndEndedByCrLfInEveryEncoding)
{
    // Lines saved as they were read go out in long runs straight from the
    // loaded text, lines written since from where the writes put them: in
    // every encoding, whatever line ends the file had and whatever was
    // edited, the bytes are the plain walk's lines, each encoded and ended
    // by CR LF.
    QStringList lines{"[Master]", QString::fromUtf8("Name=caf\u00E9 \u20AC 5"), "", "[A]"};
    for (int i = 0; i < 300; ++i) lines << QString("Key%1=value of line %1").arg(i); // runs past the cut
    lines << "Long=" + QString(5000, u'v') << "" << "[B]" << "k=1" << "";
    struct TEncoding {
        const char *name;
        QByteArray bom;
        std::function<QByteArray(const QString &)> encode;
    };
    const std::vector<TEncoding> encodings{
        {"ansi", {}, [](const QString &t) { return encodeAnsi(t); }},
        {"utf8", "\xEF\xBB\xBF", [](const QString &t) { return t.toUtf8(); }},
        {"utf16le", QByteArray("\xFF\xFE", 2),
         [](const QString &t) { return QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2); }},
        {"utf16be", QByteArray("\xFE\xFF", 2),
         [](const QString &t) {
             QByteArray b;
             for (QChar c : t) b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
             return b;
         }},
    };
    struct TEdit {
        const char *name;
        std::vector<std::array<const char *, 3>> writes; // section, key, value
    };
    const std::vector<TEdit> edits{
        {"unchanged", {}},
        {"a middle line replaced", {{"A", "Key150", "new"}}},
        {"first and last lines replaced", {{"Master", "Name", "x"}, {"B", "k", "2"}}},
        {"keys added to sections", {{"A", "Added", "1"}, {"Master", "More", "\xC3\xA9"}, {"B", "z", "9"}}},
        {"a new section", {{"C", "c", "3"}}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("e.zyn");
    for (const TEncoding &e : encodings) {
        for (const char *lineEnd : {"\r\n", "\n", "\r"}) {
            for (const TEdit &edit : edits) {
                const std::string what = std::string(e.name) + " / " + edit.name + " / " +
                                         QByteArray(lineEnd).toHex().toStdString();
                writeBytes(path, e.bom + e.encode(lines.join(QString::fromLatin1(lineEnd)) + lineEnd));
                QStringList ref = lines;
                TLargeIniFile s(path);
                for (const auto &[section, key, value] : edit.writes) {
                    s.WriteString(section, key, QString::fromUtf8(value));
                    refWrite(ref, section, key, QString::fromUtf8(value));
                }
                s.SaveNow();
                EXPECT_EQ(readBytes(path), e.bom + e.encode(ref.join("\r\n") + "\r\n")) << what;
                EXPECT_FALSE(s.LastWriteLostCharacters()) << what;
            }
        }
    }
}

TEST(ConfigStore, AnsiCannotHoldEveryCharacterAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zyn");
    TLargeIniFile s(path);
    s.WriteString("S", "K", QString::fromUtf8("\u4E2D"));
    s.Flush();
    EXPECT_TRUE(s.LastWriteLostCharacters());
    EXPECT_EQ(readBytes(path), QByteArray("[S]\r\nK=\x1A\r\n"));
}

TEST(ConfigStore, LineEndsAreCrLfCrOrLfAndWrittenAsCrLf)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\na", {"", "", "a"}},
        {"a\n\r", {"a", ""}}, // LF then a lone CR: two line ends
        {"a\r", {"a"}},
        {"a\r\rb\r\n\nc", {"a", "", "b", "", "c"}},
        {"", {}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath("l.zyn");
        writeBytes(path, c.bytes);
        TLargeIniFile s(path);
        EXPECT_EQ(s.Lines(), c.lines) << c.bytes.toStdString();
        s.SaveNow();
        EXPECT_EQ(readBytes(path), crlf(c.lines));
    }
    const QString path = dir.filePath("u.zyn");
    writeBytes(path, "\xEF\xBB\xBFx\ry\r\n\xC3\xA9\n");
    TLargeIniFile s(path);
    EXPECT_EQ(s.Lines(), (QStringList{"x", "y", QString::fromUtf8("\u00E9")}));
    s.SaveNow();
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBFx\r\ny\r\n\xC3\xA9\r\n"));
}

TEST(ConfigStore, MissingOrUnreadableFileGivesAnEmptyStore)
{
    QTemporaryDir dir;
    TLargeIniFile missing(dir.filePath("none.zyn"));
    EXPECT_EQ(missing.LineCount(), 0);
    TLargeIniFile folder(dir.path()); // a folder, not a file
    EXPECT_EQ(folder.LineCount(), 0);
    EXPECT_EQ(missing.Filename(), dir.filePath("none.zyn"));
}

TEST(ConfigStore, StoreWrittenLayoutReadsBackByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("layout.zyn");
    {
        auto s = TLargeIniFile::CreateFresh(path);
        s->SetCurSubKey("Master");
        s->WriteString("BackgroundFileName", "\"~\"");
        s->WriteInteger("MinScanSlot", 1);
        s->WriteInteger("MaxScanSlot", 31);
        s->WriteBoolean("MultiCar", false);
        for (int e = 0; e < 3; ++e) {
            s->SetCurSubKey(QString::number(e));
            s->WriteString("type", "TFloorDisplay");
            s->WriteString("Location", "120,40,200,90,0,V,U,Floor Position");
            for (int i = 0; i < 5; ++i) {
                s->WriteString(QString("FloorList%1-Font").arg(i), "Arial,15,$00FFFFFF,0");
                s->WriteString(QString("FloorList%1-Text0").arg(i), QString::fromUtf8("\"Floor \u00BA%1 \"").arg(i));
            }
        }
        s->Flush();
    }
    const QByteArray written = readBytes(path);
    ASSERT_TRUE(written.startsWith("[Master]\r\nBackgroundFileName=\"~\"\r\n"));
    ASSERT_TRUE(written.contains("\r\n\r\n[2]\r\n"));
    TLargeIniFile back(path);
    EXPECT_EQ(back.Text().toLatin1(), written);
    back.SaveNow();
    EXPECT_EQ(readBytes(path), written);
    back.SetCurSubKey("2");
    EXPECT_EQ(back.ReadString("FloorList4-Text0", ""), QString::fromUtf8("Floor \u00BA4 "));
}

TEST(ConfigStore, FreshStoreIgnoresTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.zyn");
    writeBytes(path, QByteArray("\xEF\xBB\xBF[Old]\r\nk=1\r\n"));
    {
        auto s = TLargeIniFile::CreateFresh(path);
        EXPECT_EQ(s->LineCount(), 0);
        s->WriteString("New", "k", "2");
        s->Flush();
    }
    EXPECT_EQ(readBytes(path), QByteArray("[New]\r\nk=2\r\n")); // ANSI, no mark
}

TEST(ConfigStore, FailedWriteKeepsTheOldFileAndNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.zyn");
    writeBytes(path, "[Master]\r\nMinScanSlot=1\r\n");
    QString message;
    {
        TFileSizeLimit limit(64);
        TLargeIniFile s(path);
        s.SetCurSubKey("Master");
        s.WriteString("Big", QString(8192, 'x'));
        try {
            s.Flush();
        } catch (const EUserError &e) {
            message = e.message();
        }
    }
    EXPECT_TRUE(message.contains("design.zyn")) << message.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("[Master]\r\nMinScanSlot=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.zyn"});
}

TEST(ConfigStore, NothingWrittenMeansNothingSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.zyn");
    writeBytes(path, "\n\n[S]\nk=1");
    {
        TLargeIniFile s(path);
        EXPECT_EQ(s.ReadString("S", "k", ""), "1");
    }
    EXPECT_EQ(readBytes(path), QByteArray("\n\n[S]\nk=1"));
    {
        TLargeIniFile s(path);
        s.WriteString("S", "k", "2");
        s.Flush(); // strips the leading empty lines and writes
    }
    EXPECT_EQ(readBytes(path), QByteArray("[S]\r\nk=2\r\n"));
}

TEST(ConfigStore, DestructionNeverWrites)
{
    // Neither a store over an existing file nor a fresh one touches the disk
    // unless flushed.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.zyn");
    writeBytes(path, "[S]\r\nk=1\r\n");
    {
        TLargeIniFile s(path);
        s.WriteString("S", "k", "2");
    }
    {
        auto fresh = TLargeIniFile::CreateFresh(path);
        fresh->WriteString("New", "k", "3");
    }
    {
        auto fresh = TLargeIniFile::CreateFresh(dir.filePath("new.zyn"));
        fresh->WriteString("New", "k", "3");
    }
    EXPECT_EQ(readBytes(path), QByteArray("[S]\r\nk=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.zyn"});
}

// Every number a layout holds is written by the value builder: its digits
// must be those of the plain conversion, padded with zeros to the width.
TEST(ValueBuilder, NumbersAsThePlainConversionWritesThem)
{
    struct TCase {
        int value, width;
    };
    const TCase cases[] = {{0, 1},       {7, 1},         {9, 2},          {10, 1},          {99, 1},
                           {100, 2},     {5, 4},         {1234, 2},       {2024, 4},        {-1, 1},
                           {-45, 4},     {999999999, 1}, {1000000000, 1}, {2147483647, 1},  {-2147483647 - 1, 1},
                           {65535, 10},  {123, 15},      {42, 0},         {1000000, 1},     {-1000000000, 12}};
    for (const TCase &c : cases) {
        TValueBuilder b;
        b.add(u"x=").addDecimal(c.value, c.width);
        const QString digits = QString::number(std::abs(qint64(c.value)));
        const int width = std::clamp(c.width, 1, 15);
        const QString expected =
            QStringLiteral("x=") + (c.value < 0 ? QStringLiteral("-") : QString()) +
            QString(std::max<qsizetype>(0, width - digits.size()), u'0') + digits;
        EXPECT_EQ(b.text(), expected) << c.value << " at width " << c.width;
    }
}

// A layout line longer than any a display has is refused before it is
// decoded and indexed (a 50 MB section name cost a gigabyte); long files of
// short lines, whatever their line ends, load as before.
TEST(ConfigStore, ALineBeyondTheBoundIsRefusedNamingFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qsizetype max = TLargeIniFile::kMaxLineChars;
    const struct {
        const char *label;
        QByteArray bytes;
        int refusedLine; // 0: loads
    } cases[] = {
        {"a line at the bound", "[Master]\r\nA=" + QByteArray(max - 2, 'x') + "\r\n", 0},
        {"a section name past it", "[Master]\r\nA=1\r\n\r\n[" + QByteArray(max, 'n') + "]\r\n", 4},
        {"a value past it, LF ends", "[Master]\nA=" + QByteArray(max, 'v') + "\n", 2},
        {"CR-only ends, 3 MB of short lines", QByteArray("[Master]\r") + QByteArray("Key=Value\r").repeated(300000), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath("layout.zyn");
        writeBytes(path, c.bytes);
        if (!c.refusedLine) {
            EXPECT_NO_THROW(TLargeIniFile store(path));
            continue;
        }
        try {
            TLargeIniFile store(path);
            ADD_FAILURE() << "loaded";
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().contains(path) && e.message().contains(QStringLiteral("line %1 ").arg(c.refusedLine)))
                << e.message().toStdString();
        }
    }
}
