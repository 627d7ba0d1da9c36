// zephra-cli check --lint and --json, run as the program a design team runs in
// its own CI, on small designs written by the tests: one per finding code.
#include "app/clitestutil.h"
#include "app/designlint.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <functional>

namespace {

using zp::test::runCliProgram;
using zp::test::TProgramRun;
using zp::test::writeBytes;

// Writes small designs with their pictures and movies into a temporary folder, runs the program on
// them, and compares its exit code, text output and JSON with what each design must give. Helpers
// build the design text and media files, the fixture supplies the folder and the runs, and
// schemaErrors checks the shape of the JSON apart from its values. Files have to be in place
// before a run, since the program is handed only paths. With the lint on, the tests expect 0 for
// no findings, 2 for findings and 1 as soon as one layout cannot be read.
const QString kExample = QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn");

// A 320 x 200 design with the default floors "B, L, 1 - 31".
QByteArray layout(const QByteArray &master, const QByteArray &elements)
{
    // A master that names its own background keeps it; otherwise the key is added with a bare "~",
    // so the section holds the key once either way.
    const QByteArray background = master.contains("BackgroundFileName=") ? QByteArray() : "BackgroundFileName=\"~\"\r\n";
    return "[Master]\r\n" + background + "DesignWidth=320\r\nDesignHeight=200\r\n" + master + "\r\n" + elements;
}

// The text becomes the only item of the floor list. A leading "~" makes it a file name relative to
// the design's folder, as in "~gone.png". The element is 100 x 50 in car 0, and the picture cases
// are measured against that size.
QByteArray floorShowing(const QByteArray &text)
{
    return "[0]\r\ntype=TFloorDisplay\r\nLocation=10,10,100,50,0,V,U,Floor\r\nFScan1-Text0=\"" + text + "\"\r\n";
}

// The location is passed whole, so a case can vary the bounds, the car and the name, or append
// further fields after the name. Extra lines in more must bring their own line ends, because
// nothing is added after them.
QByteArray temperature(const QByteArray &location, const QByteArray &more = QByteArray())
{
    return "[0]\r\ntype=TTempDisplay\r\nLocation=" + location + "\r\n" + more;
}

void writePicture(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // QImage::save does not create folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed ASSERT returns from this helper only, which is also why it must return void; the
    // calling test records the failure and carries on.
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// An AVI whose one video stream carries the FourCC tag; no frames needed.
void writeMovie(const QString &path, AVCodecID codec, const char (&tag)[5])
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    AVFormatContext *out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, "avi", name.constData()), 0);
    AVStream *stream = avformat_new_stream(out, nullptr);
    // No encoder is opened to fill these in, so the stream is described by hand. All of it has to
    // be set before avformat_write_header, which writes the AVI header from it.
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = codec;
    // MKTAG puts the first character in the lowest byte, so the tag reads in order in the file,
    // such as "H264". The parameter is an array of five: four characters and the terminator, which
    // is not used.
    stream->codecpar->codec_tag = MKTAG(tag[0], tag[1], tag[2], tag[3]);
    stream->codecpar->width = 32;
    stream->codecpar->height = 16;
    stream->time_base = AVRational{1, 25};
    ASSERT_GE(avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    // The trailer is still written through out->pb, so the file is closed after it.
    // avformat_free_context does not close that file itself, hence the separate avio_closep before
    // it.
    av_write_trailer(out);
    avio_closep(&out->pb);
    avformat_free_context(out);
}

// An installed font that is not TrueType; empty when there is none.
QString cffFamily()
{
    // fc-list can print several names for a family on one line, separated by commas. The first
    // name of the first line is taken: "Some Sans,Some Sans Light" gives "Some Sans". A run that
    // succeeds but lists nothing also ends as an empty string, through value(0).
    const zp::test::ToolResult list = zp::test::runTool(QStringLiteral("fc-list"), {QStringLiteral(":fontformat=CFF"), QStringLiteral("family")});
    return list.exitCode == 0 ? list.output.split('\n', Qt::SkipEmptyParts).value(0).section(',', 0, 0).trimmed() : QString();
}

// GoogleTest builds a new fixture for each test, so tests do not see each other's files, and
// QTemporaryDir removes the folder when the fixture is destroyed. Runs within one test share the
// "sandbox" folder, so designs should not be written under that name.
class CliLint : public testing::Test {
protected:
    QString work(const QString &name) const { return fDir.filePath(name); }
    TProgramRun cli(const QStringList &args) { return runCliProgram(args, work(QStringLiteral("sandbox"))); }

    QTemporaryDir fDir;
};

// The document check --json prints, checked field by field: what is missing or
// of the wrong type, one line each.
QStringList schemaErrors(const QByteArray &text)
{
    // Errors are gathered so that one run shows them together. Only a root that is not an object,
    // or layouts that is not an array, ends the check early, as there is nothing to walk then. An
    // empty list means the shape holds.
    QStringList errors;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    // Text that parses can still be an array at the root, so both conditions are needed.
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return {QStringLiteral("not a JSON object: ") + parse.errorString()};
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("status")).isDouble())
        errors << QStringLiteral("status: not a number");
    if (!root.value(QStringLiteral("layouts")).isArray())
        return errors << QStringLiteral("layouts: not an array");
    // Reports a mismatch but returns the value all the same, so callers can convert it and go on;
    // a value of the wrong type converts to an empty array or object or to false. A missing key
    // has the type Undefined and is caught by the same comparison: without "path" the first layout
    // gives "layouts[0].path: type 128, expected 3".
    auto need = [&errors](const QJsonObject &o, const QString &where, const char *key, QJsonValue::Type type) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.type() != type)
            errors << QStringLiteral("%1.%2: type %3, expected %4").arg(where, QLatin1String(key)).arg(v.type()).arg(type);
        return v;
    };
    // Lower-case words joined by single hyphens: "text-clipped" passes, while "Text-clipped",
    // "text--clipped" and an empty string do not.
    static const QRegularExpression codeShape(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    const QJsonArray layouts = root.value(QStringLiteral("layouts")).toArray();
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        const QString at = QStringLiteral("layouts[%1]").arg(i);
        if (!layouts[i].isObject()) {
            errors << at + QStringLiteral(": not an object");
            continue;
        }
        const QJsonObject l = layouts[i].toObject();
        need(l, at, "path", QJsonValue::String);
        const bool readable = need(l, at, "readable", QJsonValue::Bool).toBool();
        // A readable layout must carry an explicit null here, since a missing key is Undefined and
        // not Null. An unreadable one must carry a string, and is excused only from width and
        // height.
        need(l, at, "error", readable ? QJsonValue::Null : QJsonValue::String);
        if (readable) {
            need(l, at, "width", QJsonValue::Double);
            need(l, at, "height", QJsonValue::Double);
        }
        const QJsonArray elements = need(l, at, "elements", QJsonValue::Array).toArray();
        for (qsizetype e = 0; e < elements.size(); ++e) {
            // An entry that is not an object becomes an empty one here, so each key below is
            // reported as missing.
            const QJsonObject o = elements[e].toObject();
            const QString w = at + QStringLiteral(".elements[%1]").arg(e);
            for (const char *key : {"element", "class", "name"})
                need(o, w, key, QJsonValue::String);
            for (const char *key : {"left", "top", "width", "height", "car"})
                need(o, w, key, QJsonValue::Double);
        }
        for (const QJsonValue &p : need(l, at, "problems", QJsonValue::Array).toArray())
            if (!p.isString())
                errors << at + QStringLiteral(".problems: an entry is not a string");
        const QJsonArray findings = need(l, at, "findings", QJsonValue::Array).toArray();
        for (qsizetype f = 0; f < findings.size(); ++f) {
            const QJsonObject o = findings[f].toObject();
            const QString w = at + QStringLiteral(".findings[%1]").arg(f);
            for (const char *key : {"code", "severity", "element", "name", "message"})
                need(o, w, key, QJsonValue::String);
            if (!codeShape.match(o.value(QStringLiteral("code")).toString()).hasMatch())
                errors << w + QStringLiteral(".code: not a code");
            const QString severity = o.value(QStringLiteral("severity")).toString();
            if (severity != QLatin1String("error") && severity != QLatin1String("warning"))
                errors << w + QStringLiteral(".severity: \"%1\"").arg(severity);
        }
    }
    return errors;
}

// One design and the single finding it must give. An element of "Master" goes with an empty name.
// messageHas is only a part of the message, so wording around it may change. files may be null;
// otherwise it is called with the design's folder, without a trailing slash, after the layout is
// written and before the first run.
struct TLintCase {
    const char *code;
    const char *severity;
    const char *element; // section
    const char *name;
    const char *messageHas;
    QByteArray master;
    QByteArray elements;
    std::function<void(const QString &designFolder)> files;
};

TEST_F(CliLint, EachCodeFromASmallDesign)
{
    const QString cff = cffFamily();
    // The expected severities follow from a 320 x 200 design and a 100 x 50 element. A picture of
    // 110 x 55 is a tenth over and only a warning, while one 126 wide is an error. An element at
    // 330 starts beyond the right edge and is an error; one at 250 ends at 350, so it is partly
    // outside and a warning. Of the floors B, 3 and 40, only 40 is missing from "B, L, 1 - 31".
    const TLintCase cases[] = {
        {"missing-picture", "error", "0", "Floor", "\"gone.png\"", {}, floorShowing("~gone.png"), nullptr},
        {"missing-movie", "error", "0", "Floor", "\"gone.avi\"", {}, floorShowing("~gone.avi"), nullptr},
        {"unreadable-picture", "error", "0", "Floor", "\"bad.png\"", {}, floorShowing("~bad.png"),
         [](const QString &d) { writeBytes(d + "/bad.png", "not a picture"); }},
        {"unknown-picture-format", "error", "0", "Floor", "(.xyz)", {}, floorShowing("~notes.xyz"),
         [](const QString &d) { writeBytes(d + "/notes.xyz", "text"); }},
        {"unreadable-movie", "error", "0", "Floor", "\"bad.avi\"", {}, floorShowing("~bad.avi"),
         [](const QString &d) { writeBytes(d + "/bad.avi", "not a movie at all"); }},
        {"movie-codec", "error", "0", "Floor", "codec H264", {}, floorShowing("~clip.avi"),
         [](const QString &d) { writeMovie(d + "/clip.avi", AV_CODEC_ID_H264, "H264"); }},
        {"missing-font", "error", "0", "Temp", "\"Zephra Missing Font\"", {},
         temperature("10,10,100,50,0,V,U,Temp", "Font=Zephra Missing Font,15,$00FFFFFF,0\r\n"), nullptr},
        {"font-not-truetype", "error", "0", "Temp", "Error Not a TrueType Font", {},
         temperature("10,10,100,50,0,V,U,Temp", "Font=" + cff.toUtf8() + ",15,$00FFFFFF,0\r\n"), nullptr},
        {"picture-oversize", "warning", "0", "Floor", "110 x 55", {}, floorShowing("~big.png"),
         [](const QString &d) { writePicture(d + "/big.png", 110, 55); }},
        {"picture-too-large", "error", "0", "Floor", "126 x 50", {}, floorShowing("~huge.png"),
         [](const QString &d) { writePicture(d + "/huge.png", 126, 50); }},
        {"background-oversize", "warning", "Master", "", "330 x 200", "", temperature("10,10,100,50,0,V,U,Temp"),
         [](const QString &d) { writePicture(d + "/back.png", 330, 200); }},
        {"background-too-large", "error", "Master", "", "640 x 480", "", temperature("10,10,100,50,0,V,U,Temp"),
         [](const QString &d) { writePicture(d + "/back.png", 640, 480); }},
        {"outside-folder", "warning", "0", "Floor", "\"../shared.png\"", {}, floorShowing("~../shared.png"),
         [](const QString &d) { writePicture(d + "/../shared.png", 40, 20); }},
        {"outside-design", "error", "0", "Temp", "bounds 330,10 100x50", {}, temperature("330,10,100,50,0,V,U,Temp"), nullptr},
        {"partly-outside-design", "warning", "0", "Temp", "bounds 250,10 100x50", {}, temperature("250,10,100,50,0,V,U,Temp"), nullptr},
        {"self-masked", "error", "0", "Temp", "layer 2", {}, temperature("10,10,100,50,0,V,U,Temp,2,0,12"), nullptr},
        {"unknown-floor", "warning", "Master", "", "does not have: 40", "FloorNames0=\"B, L, 1 - 31\"\r\nValidFloors=B, 3, 40\r\n", temperature("10,10,100,50,0,V,U,Temp"), nullptr},
        {"unknown-floor", "warning", "0", "Dest", "does not have: 40 (the element's car 30 has no floor names of its own)",
         "FloorNames0=\"B, L, 1 - 31\"\r\n",
         "[0]\r\nadvtype=TDestinationDisplay\r\nLocation=10,10,100,50,30,V,U,Dest\r\nValidFloors=\"3, 40\"\r\nFSelDest1-Text0=\"1\"\r\n", nullptr},
        {"empty-list", "error", "0", "Floor", "floor list", {},
         "[0]\r\ntype=TFloorDisplay\r\nLocation=10,10,100,50,0,V,U,Floor\r\n", nullptr},
        // One word wider than the element; words that wrap to more lines than fit.
        {"text-clipped", "warning", "0", "Floor", "floor list item 1 \"Penthouse\" needs ", {},
         "[0]\r\ntype=TFloorDisplay\r\nLocation=10,10,100,50,0,V,U,Floor\r\n"
         "FScan1-Font=Arial,30,$00FFFFFF,0\r\nFScan1-Text0=\"Penthouse\"\r\n"
         "FScan2-Font=Arial,10,$00FFFFFF,0\r\nFScan2-Text0=\"2\"\r\n", nullptr},
        {"text-clipped", "warning", "0", "Msg", "scheduled message list item 1 \"Lift out of service today\" needs ", {},
         "[0]\r\ntype=TFMTDisplay\r\nLocation=10,10,100,50,0,V,U,Msg\r\n"
         "TMessage1-Font=Arial,14,$00FFFFFF,0\r\nTMessage1-Text0=\"Lift out of\"\r\nTMessage1-Text1=\"service today\"\r\n"
         "TMessage2-Font=Arial,14,$00FFFFFF,0\r\nTMessage2-Text0=\"{1}\"\r\n", nullptr},
    };
    QStringList covered;
    int n = 0;
    for (const TLintCase &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // Recorded before the font check below, so a machine without a CFF font fails once for
        // that reason and not again for a code without a case.
        covered << code;
        if (code == QLatin1String("font-not-truetype") && cff.isEmpty()) {
            ADD_FAILURE() << "no CFF font installed for " << c.code;
            continue;
        }
        // Each case gets its own folder, and the extra "design" level matters: outside-folder
        // writes ../shared.png, which lands in d1, d2 and so on, and not among the files of
        // another case.
        const QString folder = work(QStringLiteral("d%1/design").arg(++n));
        QByteArray master = c.master;
        // Replaces the table's empty master for both background cases. layout() then finds the key
        // and leaves out its default background.
        if (code.startsWith(QLatin1String("background-")))
            master = "BackgroundFileName=\"~back.png\"\r\n";
        writeBytes(folder + "/case.zyn", layout(master, c.elements));
        if (c.files)
            c.files(folder);
        const QString path = folder + "/case.zyn";

        const TProgramRun text = cli({QStringLiteral("check"), QStringLiteral("--lint"), path});
        // Warnings alone also give 2; the severity does not change the exit code.
        EXPECT_EQ(text.code, 2) << c.code << "\n" << text.out.toStdString() << text.err.toStdString();
        const QString where = QString::fromLatin1(c.element) == QLatin1String("Master")
                                  ? QStringLiteral("[Master]")
                                  : QStringLiteral("[%1] \"%2\"").arg(QLatin1String(c.element), QLatin1String(c.name));
        // Gives, for example, "  error missing-picture [0] "Floor": ". The text run is checked
        // only up to the colon; the message itself is compared in the JSON below.
        const QString line = QStringLiteral("  %1 %2 %3: ").arg(QLatin1String(c.severity), code, where);
        EXPECT_TRUE(text.out.contains(line)) << line.toStdString() << "\n" << text.out.toStdString();

        const TProgramRun json = cli({QStringLiteral("check"), QStringLiteral("--json"), path});
        EXPECT_EQ(json.code, 2) << c.code;
        EXPECT_EQ(schemaErrors(json.out.toUtf8()), QStringList()) << json.out.toStdString();
        // The design shows this finding and nothing else.
        const QJsonArray findings =
            QJsonDocument::fromJson(json.out.toUtf8()).object()[QStringLiteral("layouts")].toArray()[0].toObject()[QStringLiteral("findings")].toArray();
        // An ASSERT, because findings[0] is read next. It ends the whole test, so the cases after
        // a failing one are not run.
        ASSERT_EQ(findings.size(), 1) << c.code << "\n" << json.out.toStdString();
        const QJsonObject f = findings[0].toObject();
        EXPECT_EQ(f[QStringLiteral("code")].toString(), code);
        EXPECT_EQ(f[QStringLiteral("severity")].toString(), QLatin1String(c.severity)) << c.code;
        EXPECT_EQ(f[QStringLiteral("element")].toString(), QLatin1String(c.element)) << c.code;
        EXPECT_EQ(f[QStringLiteral("name")].toString(), QLatin1String(c.name)) << c.code;
        EXPECT_TRUE(f[QStringLiteral("message")].toString().contains(QLatin1String(c.messageHas)))
            << c.code << ": " << f[QStringLiteral("message")].toString().toStdString();
    }
    // Every code the lint knows has its design here (bar a font file that
    // cannot be read, which a test cannot make without breaking fontconfig).
    for (const zp::cli::TLintCode &c : zp::cli::LintCodes()) {
        // The list comes from the lint itself, so a code added there without a row in the table
        // fails here.
        if (QLatin1String(c.code) != QLatin1String("unreadable-font")) {
            EXPECT_TRUE(covered.contains(QLatin1String(c.code))) << c.code << " has no case";
        }
    }
}

TEST_F(CliLint, DesignsThatAreSoundHaveNoFindings)
{
    const QString folder = work(QStringLiteral("sound"));
    // A movie in a codec the display decodes, a picture that fits, floors the design has.
    writeMovie(folder + "/clip.avi", AV_CODEC_ID_MSMPEG4V2, "MP42");
    writePicture(folder + "/pics/fits.png", 100, 50);
    writePicture(folder + "/back.png", 320, 200);
    // Everything sits exactly on a limit. The picture is as large as its element, the background
    // as large as the design, the second element ends at 220 + 100 = 320 and 150 + 50 = 200, and
    // floor 31 is the last of its range. A limit that became exclusive would show up as a finding.
    writeBytes(folder + "/sound.zyn",
               layout("BackgroundFileName=\"~back.png\"\r\nFloorNames0=\"B, L, 1 - 31\"\r\nValidFloors=B, L, 3, 31\r\n",
                      "[0]\r\ntype=TFloorDisplay\r\nLocation=0,0,100,50,0,V,U,Floor\r\nFScan1-Text0=\"~clip.avi\"\r\n"
                      "FScan2-Text0=\"~pics/fits.png\"\r\n\r\n"
                      "[1]\r\ntype=TTempDisplay\r\nLocation=220,150,100,50,0,V,U,Temp,2,0,2\r\n"));
    const QString examples = QStringLiteral(ZP_SOURCE_DIR "/examples/");
    for (const QString &path : {folder + "/sound.zyn", kExample, examples + "tower/tower.zyn",
                                examples + "multicar/multicar.zyn", examples + "media/media.zyn",
                                examples + "intercom/intercom.zyn"}) {
        const TProgramRun r = cli({QStringLiteral("check"), QStringLiteral("--lint"), path});
        EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        // Matching the end of the output also proves that nothing is printed after the findings
        // line.
        EXPECT_TRUE(r.out.endsWith(QLatin1String("problems: none\nfindings: none\n"))) << r.out.toStdString();
    }
}

TEST_F(CliLint, ExitCodesOverSeveralLayouts)
{
    const QString clean = work(QStringLiteral("a/clean.zyn"));
    const QString finding = work(QStringLiteral("b/finding.zyn"));
    // Never written, so this path stands for a layout that cannot be read.
    const QString unreadable = work(QStringLiteral("c/none.zyn"));
    writeBytes(clean, layout({}, temperature("10,10,100,50,0,V,U,Temp")));
    // Spans 300 to 400 in a design 320 wide, so it is partly outside and gives a finding.
    writeBytes(finding, layout({}, temperature("300,10,100,50,0,V,U,Temp")));

    // An unreadable layout outranks findings, and findings outrank a clean result, wherever they
    // stand in the list. The orders are varied so that a code taken from just the first or the
    // last layout would fail.
    struct {
        QStringList layouts;
        int code;
    } cases[] = {
        {{clean, kExample}, 0},
        {{clean, finding}, 2},
        {{finding, clean}, 2},
        {{unreadable, finding, clean}, 1},
        {{clean, finding, unreadable}, 1},
    };
    for (const auto &c : cases) {
        const std::string which = c.layouts.join(' ').toStdString();
        const TProgramRun lint = cli(QStringList{QStringLiteral("check"), QStringLiteral("--lint")} + c.layouts);
        EXPECT_EQ(lint.code, c.code) << which;
        // The text output has a heading for readable layouts only: three paths with one unreadable
        // give two.
        EXPECT_EQ(lint.out.count(QLatin1String("layout: ")), c.layouts.size() - c.layouts.count(unreadable)) << which;

        const TProgramRun json = cli(QStringList{QStringLiteral("check"), QStringLiteral("--json")} + c.layouts);
        EXPECT_EQ(json.code, c.code) << which;
        ASSERT_EQ(schemaErrors(json.out.toUtf8()), QStringList()) << json.out.toStdString();
        const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(root[QStringLiteral("status")].toInt(), c.code) << which;
        const QJsonArray layouts = root[QStringLiteral("layouts")].toArray();
        // Unlike the text, the JSON keeps an entry for an unreadable layout, in the order of the
        // arguments. The sizes must agree before c.layouts is indexed below.
        ASSERT_EQ(layouts.size(), c.layouts.size()) << which;
        for (qsizetype i = 0; i < layouts.size(); ++i) {
            const QJsonObject l = layouts[i].toObject();
            EXPECT_EQ(l[QStringLiteral("path")].toString(), c.layouts[i]);
            EXPECT_EQ(l[QStringLiteral("readable")].toBool(), c.layouts[i] != unreadable) << which;
            // Holds for the unreadable layout as well: its findings array is present but empty.
            EXPECT_EQ(l[QStringLiteral("findings")].toArray().isEmpty(), c.layouts[i] != finding) << which;
        }

        // Plain check lists each layout as it lists one, findings aside.
        const TProgramRun plain = cli(QStringList{QStringLiteral("check")} + c.layouts);
        // Without the lint, the design with a finding counts as clean, so only an unreadable
        // layout raises the code.
        EXPECT_EQ(plain.code, c.layouts.contains(unreadable) ? 1 : 0) << which;
        EXPECT_FALSE(plain.out.contains(QLatin1String("findings:"))) << which;
    }
    const TProgramRun missing = cli({QStringLiteral("check"), QStringLiteral("--json"), unreadable});
    const QJsonObject entry =
        QJsonDocument::fromJson(missing.out.toUtf8()).object()[QStringLiteral("layouts")].toArray()[0].toObject();
    EXPECT_EQ(entry[QStringLiteral("error")].toString(), QStringLiteral("file not found"));
}

TEST_F(CliLint, PlainCheckOfOneLayoutIsUnchangedByTheLint)
{
    // The listing of check is the start of check --lint, line for line.
    const TProgramRun plain = cli({QStringLiteral("check"), kExample});
    const TProgramRun lint = cli({QStringLiteral("check"), QStringLiteral("--lint"), kExample});
    // Must hold before the comparison: every string starts with an empty one, so a plain run that
    // failed without output would pass the next check.
    ASSERT_EQ(plain.code, 0);
    EXPECT_TRUE(lint.out.startsWith(plain.out)) << plain.out.toStdString() << "---\n" << lint.out.toStdString();
    EXPECT_FALSE(plain.out.contains(QLatin1String("findings")));
}

} // namespace
