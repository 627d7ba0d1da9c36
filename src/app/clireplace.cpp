// zephra-cli replace: one change across many designs (a new logo, a new font,
// a reworded message), each layout saved whole or left as it was.
#include "app/clisupport.h"
#include "app/commands.h"
#include "app/designlint.h"
#include "app/layoutdiff.h"
#include "packaging/userfonts.h"
#include "platform/ansicodec.h"
#include "platform/atomicfile.h"
#include "platform/errors.h"
#include "storage/configstore.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace zp::cli {

namespace {

// One OLD and NEW pair from the command line. cmdReplace refuses an empty from, while an empty to
// is accepted, which for a text deletes the matches.
struct TReplacement {
    enum TKind { rkPicture, rkFont, rkText } kind;
    QString from, to;
};

// Works on its own copy, so the caller's string keeps its separators. Used for comparing only;
// what is written back keeps its slashes as they were given.
QString slashes(QString path) { return path.replace(u'\\', u'/'); }

// A picture reference with old replaced: a bare file name matches the file
// name in any folder (which stays), a path matches the whole reference.
std::optional<QString> replacedPicture(const QString &reference, const TReplacement &r)
{
    // The caller has checked that the reference starts with a tilde; mid(1) drops it, and each
    // successful return puts it back.
    const QString path = reference.mid(1).trimmed();
    if (path.isEmpty())
        return std::nullopt;
    const QString from = slashes(r.from);
    // A separator in OLD selects the whole-reference match. NEW then stands for the entire
    // reference, so the old folder is not kept.
    if (from.contains(u'/')) {
        if (slashes(path).compare(from, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return u'~' + r.to;
    }
    // The index just after the last separator of either kind. With no separator both searches give
    // -1, so cut is 0 and the whole path is the file name. For "~Pictures\Old.PNG" cut is 9, and
    // replacing "old.png" by "new.png" gives "~Pictures\new.png".
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    if (path.mid(cut).compare(from, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return u'~' + path.left(cut) + r.to;
}

// A font value "Family,size,colour,style" with its family replaced, the rest kept.
std::optional<QString> replacedFont(const QString &value, const TReplacement &r)
{
    // Without a comma the whole value is the family. "Arial,12,0,1" with Arial replaced by Verdana
    // becomes "Verdana,12,0,1", and a plain "Arial" becomes "Verdana".
    const qsizetype comma = value.indexOf(u',');
    const QString family = comma < 0 ? value : value.left(comma);
    if (family.trimmed().compare(r.from, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return r.to + (comma < 0 ? QString() : value.mid(comma));
}

// Texts a display shows: an element's own (Text0) and its items' ("FScan3-Text0"), traffic texts.
bool isMessageText(const QString &key)
{
    // Both alternatives are anchored, so the whole key has to match: "Text0", "FScan3-Text0" and
    // "TrafficData2" do, "Text" and "FScan-Text0" do not, as the digits are required. Static, so
    // the pattern is built once.
    static const QRegularExpression text(QStringLiteral("^(?:[A-Za-z]+\\d+-)?Text\\d+$|^TrafficData\\d+$"));
    return text.match(key).hasMatch();
}

// Applies every replacement to store; returns the new values that must be
// stored in the file's 8-bit code page.
QStringList applyReplacements(TLargeIniFile &store, const QList<TReplacement> &replacements)
{
    QStringList written;
    // Back to the root first, so that GetSubKeys lists the sections whatever section was current
    // before. Sections and keys are both copied into lists before the loop that writes.
    store.SetCurSubKey(QString());
    const QStringList sections = store.GetSubKeys();
    for (const QString &section : sections) {
        store.SetCurSubKey(section);
        const QStringList keys = store.GetSubKeys();
        for (const QString &key : keys) {
            if (key.isEmpty() || key == QLatin1String("type"))
                continue;
            const QString value = store.ReadString(key, QString());
            // Replacements are chained in command-line order, each working on the result of the
            // one before: A to B followed by B to C turns A into C.
            QString now = value;
            bool quoted = true;
            for (const TReplacement &r : replacements) {
                std::optional<QString> next;
                if (r.kind == TReplacement::rkPicture && now.startsWith(u'~')) {
                    next = replacedPicture(now, r);
                } else if (r.kind == TReplacement::rkFont && key.contains(QLatin1String("Font"))) {
                    next = replacedFont(now, r);
                    // Font values are written back without quotes, while pictures and texts get
                    // them.
                    quoted = false;
                } else if (r.kind == TReplacement::rkText && isMessageText(key) && !now.startsWith(u'~') &&
                           now.contains(r.from)) {
                    // Replaces every occurrence and is case-sensitive, unlike the font and picture
                    // matches. The copy keeps now intact until next is taken over.
                    next = QString(now).replace(r.from, r.to);
                }
                if (next)
                    now = *next;
            }
            // Compares the end result with the stored value, so a chain that leads back to the
            // start, such as A to B and B to A, writes nothing.
            if (now == value)
                continue;
            store.WriteString(key, quoted ? u'"' + now + u'"' : now);
            written << now;
        }
    }
    return written;
}

// The findings check would report that a change brings: new errors only.
QStringList errorsOf(TLargeIniFile &store, const QString &folder)
{
    // Builds a fresh panel from the store on each call, so the second call in cmdReplace sees the
    // replaced values and nothing left over from the first. The picture folder is set before the
    // data is loaded.
    TMasterPanel panel;
    panel.SetPictureFolder(folder);
    panel.LoadConfigData(store);
    QStringList errors;
    // Warnings are left out, so a replacement that brings only warnings goes through. Code,
    // section, name and message form one string, which is what cmdReplace compares before and
    // after.
    for (const TLintFinding &f : LintDesign(store, panel, folder))
        if (f.severity == TLintSeverity::lsError)
            errors << QStringLiteral("%1 [%2]%3: %4")
                          .arg(f.code, f.section, f.name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(f.name), f.message);
    return errors;
}

} // namespace

int cmdReplace(const QStringList &args)
{
    QList<TReplacement> replacements;
    QStringList layouts;
    bool dryRun = false;
    const QHash<QString, TReplacement::TKind> kinds = {{QStringLiteral("--picture"), TReplacement::rkPicture},
                                                       {QStringLiteral("--font"), TReplacement::rkFont},
                                                       {QStringLiteral("--text"), TReplacement::rkText}};
    // Lets every argument mistake print its message and return the usage status in one statement.
    const auto usage = [](const QString &problem) {
        err(QStringLiteral("zephra-cli replace: %1 (try zephra-cli replace --help)").arg(problem));
        return kUsageStatus;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (kinds.contains(a)) {
            // Both values must follow the option. With "--font A" the size is 2 and i is 0, so 0 +
            // 2 >= 2 is refused; with "--font A B" the size is 3 and it passes. The values are
            // taken as they are, even when they start with two dashes.
            if (i + 2 >= args.size())
                return usage(QStringLiteral("%1 takes two values, OLD and NEW").arg(a));
            const TReplacement r{kinds.value(a), args[i + 1], args[i + 2]};
            // An empty string is contained in every text, so an empty OLD would insert NEW between
            // all the characters.
            if (r.from.isEmpty())
                return usage(QStringLiteral("%1: OLD is empty").arg(a));
            replacements << r;
            // Skips the two values; the loop's own increment then moves on to the next argument.
            i += 2;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option \"%1\"").arg(a));
        } else {
            layouts << a;
        }
    }
    if (replacements.isEmpty())
        return usage(QStringLiteral("nothing to replace: give --picture, --font or --text"));
    if (layouts.isEmpty())
        return usage(QStringLiteral("expected one or more layout files"));

    int failed = 0, changedFiles = 0;
    for (const QString &path : std::as_const(layouts)) {
        // Reports a problem and counts it but does not leave the iteration, so each caller inside
        // the try block follows it with continue. The remaining layouts are still worked on.
        const auto fail = [&](const QString &why) {
            err(QStringLiteral("zephra-cli replace: %1: %2; the layout is left as it was").arg(path, why));
            ++failed;
        };
        try {
            if (const QString why = layoutFileProblem(path); !why.isEmpty()) {
                fail(why);
                continue;
            }
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                fail(f.errorString());
                continue;
            }
            // The raw bytes serve twice: to see whether anything changed and as the old side of
            // DiffLayouts.
            const QByteArray before = f.readAll();
            f.close();
            TLargeIniFile store(path);
            if (!HoldsLayout(store)) {
                fail(notALayoutProblem(path));
                continue;
            }
            const QString folder = QFileInfo(path).absolutePath();
            TCollectionLayoutFonts fonts(path);
            // Has to come before applyReplacements, which changes the same store in memory;
            // afterwards the errors the layout already had could not be told from new ones.
            const QStringList errorsBefore = errorsOf(store, folder);
            const QStringList written = applyReplacements(store, replacements);
            if (written.isEmpty())
                continue; // no match: the file is not touched
            const QByteArray after = store.EncodedBytes();
            if (after == before)
                continue;
            // What this change would break is refused, named as check names it.
            QStringList broken;
            // Only a layout stored as ANSI can lose characters here, so other encodings skip this
            // check. Each new value is encoded on its own, which lets the message name the one
            // that does not fit.
            if (store.Encoding() == TTextEncoding::teAnsi)
                for (const QString &v : written) {
                    bool fits = true;
                    encodeAnsi(v, &fits);
                    if (!fits)
                        broken << QStringLiteral("\"%1\" has characters the layout's Windows-1252 text cannot hold").arg(v);
                }
            // Errors the layout already had do not block the change. The match is on the full
            // text, so an old error whose message now reads differently counts as new.
            const QSet<QString> old(errorsBefore.cbegin(), errorsBefore.cend());
            for (const QString &e : errorsOf(store, folder))
                if (!old.contains(e))
                    broken << e;
            // Everything up to here has touched only memory, so leaving now keeps the file as it
            // was.
            if (!broken.isEmpty()) {
                fail(QStringLiteral("the change would bring:\n  ") + broken.join(QStringLiteral("\n  ")));
                continue;
            }
            ++changedFiles;
            // The changes are listed in a dry run too; the write below is the one step it leaves
            // out.
            for (const TLayoutChange &c : DiffLayouts(before, after))
                out(QStringLiteral("%1: %2").arg(path, DescribeChange(c)));
            if (!dryRun)
                writeFileAtomically(path, after);
        } catch (const EUserError &e) {
            fail(e.message());
        }
    }
    if (dryRun)
        err(QStringLiteral("zephra-cli replace: dry run: %1 of %2 layouts would change; nothing was written")
                .arg(changedFiles).arg(layouts.size()));
    else
        err(QStringLiteral("zephra-cli replace: %1 of %2 layouts changed").arg(changedFiles).arg(layouts.size()));
    // One failed layout makes the whole command fail, although the others may have been changed. A
    // run in which nothing matched returns 0.
    return failed ? kFailedStatus : 0;
}

} // namespace zp::cli
