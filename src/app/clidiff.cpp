// zephra-cli diff: what changed between two layouts, for people and for git.
#include "app/clisupport.h"
#include "app/commands.h"
#include "app/layoutdiff.h"
#include "platform/errors.h"
#include "storage/configstore.h"
#include "surface/designfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace zp::cli {

namespace {

constexpr int kSame = 0, kDifferent = 1, kTrouble = 2; // as diff(1) has them

// The file's bytes; a path git gives for a file that is not there is empty.
QByteArray layoutBytes(const QString &path)
{
    // Tested first, so this path never reaches the file checks below; the missing side is compared
    // as empty bytes.
    if (path == QLatin1String("/dev/null"))
        return {};
    if (const QString why = layoutFileProblem(path); !why.isEmpty())
        throw EUserError(QStringLiteral("cannot read layout \"%1\": %2").arg(path, why));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EUserError(QStringLiteral("cannot read layout \"%1\": %2").arg(path, f.errorString()));
    // readAll() returns what it got even when reading breaks off, so only the error state checked
    // next tells a short read from a whole file.
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EUserError(QStringLiteral("cannot read layout \"%1\": %2").arg(path, f.errorString()));
    // What is no layout (random bytes, UTF-16 without its mark) is not compared key by key.
    if (!HoldsLayout(TLargeIniFile(path)))
        throw EUserError(QStringLiteral("cannot read layout \"%1\": %2").arg(path, notALayoutProblem(path)));
    // The raw bytes are returned, not the parsed store, because cmdDiff first compares the two
    // files byte for byte.
    return bytes;
}

// These words are the "kind" values of the --json output, so changing one changes what its readers
// see. The switch has no default, which lets the compiler warn when a new kind is left out.
const char *kindName(TLayoutChange::TKind kind)
{
    switch (kind) {
    case TLayoutChange::ckMaster: return "master";
    case TLayoutChange::ckAdded: return "added";
    case TLayoutChange::ckRemoved: return "removed";
    case TLayoutChange::ckMoved: return "moved";
    case TLayoutChange::ckResized: return "resized";
    case TLayoutChange::ckKey: return "key";
    case TLayoutChange::ckOrder: return "order";
    }
    return "";
}

// The two pictures side by side, each changed element outlined where it is
// in that layout: red in the old, green in the new.
QImage sideBySide(const QImage &older, const QImage &newer, const QList<TLayoutChange> &changes)
{
    constexpr int kGap = 16;
    // Layouts of 800x600 and 640x480 give 800 + 16 + 640 = 1456 by 600. Both start at the top, and
    // the space under the shorter one keeps the dark fill.
    QImage both(older.width() + kGap + newer.width(), qMax(older.height(), newer.height()), QImage::Format_RGB32);
    both.fill(QColor(48, 48, 48));
    QPainter p(&both);
    p.drawImage(0, 0, older);
    p.drawImage(older.width() + kGap, 0, newer);
    p.setBrush(Qt::NoBrush);
    for (const TLayoutChange &c : changes) {
        // An empty rectangle draws nothing, so a change can be outlined on one side, on both or on
        // neither.
        if (!c.oldRect.isEmpty()) {
            p.setPen(QPen(QColor(255, 40, 40), 3));
            // The rectangle grows so that the 3-pixel line runs round the element and does not
            // cover it: 10,10 20x20 becomes 8,8 23x23.
            p.drawRect(c.oldRect.adjusted(-2, -2, 1, 1));
        }
        if (!c.newRect.isEmpty()) {
            p.setPen(QPen(QColor(40, 220, 40), 3));
            // newRect is in the new layout's own coordinates and has to move by the old width and
            // the gap: beside an 800 wide picture, x 10 becomes 826 before the outline is widened.
            p.drawRect(c.newRect.translated(older.width() + kGap, 0).adjusted(-2, -2, 1, 1));
        }
    }
    return both;
}

} // namespace

// Works in four steps: sort the arguments, read and compare both files, print the changes, and
// paint the picture if --png asks for it. Wrong arguments return kTrouble even with --git; from
// the reading on, --git turns an unreadable layout into text and kSame.
int cmdDiff(const QStringList &args)
{
    // --json and --git are switches; --png and --at take a value.
    QStringList positional;
    bool json = false, git = false;
    QString png;
    // A fixed default moment, used for both sides, so that the time of the run makes no difference
    // in the pictures.
    QDateTime at(QDate(2026, 1, 1), QTime(12, 0));
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--json"))
            json = true;
        else if (a == QLatin1String("--git"))
            git = true;
        else if (a == QLatin1String("--png") || a == QLatin1String("--at")) {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("zephra-cli diff: option %1 needs a value").arg(a));
                return kTrouble;
            }
            // The next word is taken whatever it looks like, and the loop then skips it: "--png
            // --json" writes to a file named "--json" and leaves JSON output off. When an option
            // is repeated, the last value counts.
            const QString value = args[++i];
            if (a == QLatin1String("--png")) {
                png = value;
            } else {
                at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd hh:mm"));
                if (!at.isValid()) {
                    err(QStringLiteral("zephra-cli diff: --at takes \"YYYY-MM-DD hh:mm\", not \"%1\"").arg(value));
                    return kTrouble;
                }
            }
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            err(QStringLiteral("zephra-cli diff: unknown option \"%1\" (try zephra-cli diff --help)").arg(a));
            return kTrouble;
        } else
            positional << a;
    }
    // git's external diff: PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE.
    QString shownOld, shownNew, oldPath, newPath;
    if (git) {
        if (positional.size() != 7) {
            err(QStringLiteral("zephra-cli diff: --git takes the 7 arguments git gives an external diff"));
            return kTrouble;
        }
        // The files to read are at 1 and 4, while the name to show is at 0. For the path
        // "lobby.ini" the output says "a/lobby.ini" and "b/lobby.ini", wherever git put the two
        // contents.
        oldPath = positional[1];
        newPath = positional[4];
        shownOld = QStringLiteral("a/") + positional[0];
        shownNew = QStringLiteral("b/") + positional[0];
    } else {
        if (positional.size() != 2) {
            err(QStringLiteral("zephra-cli diff: expected two layout files (try zephra-cli diff --help)"));
            return kTrouble;
        }
        shownOld = oldPath = positional[0];
        shownNew = newPath = positional[1];
    }

    QList<TLayoutChange> changes;
    try {
        // The old file is read first, so when both are unreadable the message is about the old
        // one.
        const QByteArray oldBytes = layoutBytes(oldPath);
        const QByteArray newBytes = layoutBytes(newPath);
        // The same bytes are the same layout: nothing to read.
        if (oldBytes != newBytes)
            changes = DiffLayouts(oldBytes, newBytes);
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli diff: %1").arg(e.message()));
        // git stops at an external diff that fails: it gets the reason as text.
        if (git) {
            out(QStringLiteral("zephra diff %1 %2\n%3").arg(shownOld, shownNew, e.message()));
            return kSame;
        }
        return kTrouble;
    }

    // JSON is printed even when nothing changed, with "same" true and an empty list, so a reader
    // always gets a document. The text form prints nothing for equal layouts. If --json and --git
    // are both given, the output is JSON.
    if (json) {
        QJsonArray list;
        for (const TLayoutChange &c : std::as_const(changes))
            list.append(QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(kindName(c.kind))},
                                    {QStringLiteral("oldSection"), c.oldSection},
                                    {QStringLiteral("newSection"), c.newSection},
                                    {QStringLiteral("element"), c.element},
                                    {QStringLiteral("what"), c.what},
                                    {QStringLiteral("key"), c.key},
                                    {QStringLiteral("old"), c.oldValue},
                                    {QStringLiteral("new"), c.newValue},
                                    {QStringLiteral("text"), DescribeChange(c)}});
        const QJsonObject doc{{QStringLiteral("old"), shownOld},
                              {QStringLiteral("new"), shownNew},
                              {QStringLiteral("same"), changes.isEmpty()},
                              {QStringLiteral("changes"), list}};
        // constData() points into the temporary array from toJson(), which lives until this
        // statement ends; the pointer must not be kept.
        std::fputs(QJsonDocument(doc).toJson(QJsonDocument::Indented).constData(), stdout);
    } else if (!changes.isEmpty()) {
        out(git ? QStringLiteral("zephra diff %1 %2").arg(shownOld, shownNew)
                : QStringLiteral("--- %1\n+++ %2").arg(shownOld, shownNew));
        for (const TLayoutChange &c : std::as_const(changes))
            out(DescribeChange(c));
    }
    // Also runs when there are no changes, and then gives the two pictures without outlines.
    // PaintLayoutAt loads the files again from their paths, so they must still be there.
    if (!png.isEmpty()) {
        try {
            WriteImageFile(sideBySide(PaintLayoutAt(oldPath, true, at), PaintLayoutAt(newPath, true, at), changes), png,
                           TImageFileFormat::ifPng);
        } catch (const EUserError &e) {
            err(QStringLiteral("zephra-cli diff: %1").arg(e.message()));
            return kTrouble;
        }
    }
    if (git)
        return kSame; // any other status makes git give up
    // Without --git, the status alone tells a script whether the layouts differ, also when the
    // output is JSON.
    return changes.isEmpty() ? kSame : kDifferent;
}

} // namespace zp::cli
