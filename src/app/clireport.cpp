// zephra-cli report: a set of designs at a glance, as one static HTML page
// that opens from its folder: each design painted in layout state and as a
// short preview of view state, its size, its elements by kind, the files it
// carries with their sizes, and its lint findings; an index sorted by findings.
#include "app/clisupport.h"
#include "app/commands.h"
#include "app/designlint.h"
#include "media/picturereference.h"
#include "packaging/layoutreferences.h"
#include "packaging/userfonts.h"
#include "platform/atomicfile.h"
#include "platform/errors.h"
#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace zp::cli {

namespace {

// One row of a design's file table. A negative size is shown as "missing" and marked as an error
// on the page.
struct TCarried {
    QString kind, file;
    qint64 bytes = -1; // -1: not there
};

// Everything page needs to know about one design. When trouble is not empty the design could not
// be read, and page shows that text in place of the other details. The stem names the picture
// files and is also the anchor that links the index to the section.
struct TDesignReport {
    QString path, stem, trouble;
    int width = 0, height = 0;
    qint64 bytes = 0;
    QMap<QString, int> kinds;
    QList<TCarried> carried;
    QList<TLintFinding> findings;
    int errors = 0, warnings = 0;
    bool preview = false;
};

QString esc(const QString &text) { return text.toHtmlEscaped(); }

// The C locale keeps the decimal point the same on every machine, and the traditional format
// counts in steps of 1024: 1536 bytes read "1.5 kB".
QString sizeText(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("missing") : QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Sorts by suffix alone, whatever its case; a file with an unknown suffix or none counts as a
// picture.
QString kindOfFile(const QString &file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("avi") || ext == QLatin1String("mpg") || ext == QLatin1String("wmv"))
        return QStringLiteral("movie");
    if (ext == QLatin1String("swf"))
        return QStringLiteral("Flash");
    return QStringLiteral("picture");
}

// Reads one layout, gathers its facts and writes its pictures into folder. An unreadable layout
// comes back with trouble set and no pictures painted; an EUserError thrown on the way is left to
// cmdReport.
TDesignReport describe(const QString &path, const QString &stem, const QString &folder, const QDateTime &at, int seconds)
{
    TDesignReport r;
    r.path = path;
    r.stem = stem;
    if (const QString why = layoutFileProblem(path); !why.isEmpty()) {
        r.trouble = why;
        return r;
    }
    r.bytes = QFileInfo(path).size();
    const QString layoutFolder = QFileInfo(path).absolutePath();
    TLargeIniFile ini(path);
    if (!HoldsLayout(ini)) {
        r.trouble = notALayoutProblem(path);
        return r;
    }
    TCollectionLayoutFonts fonts(path);
    TMasterPanel panel;
    // Set before LoadConfigData, in the same order as the replace command does it. The size, the
    // kinds and the findings below are all taken from this loaded panel.
    panel.SetPictureFolder(layoutFolder);
    panel.LoadConfigData(ini);
    r.width = panel.Width();
    r.height = panel.Height();
    // Counts the panel's direct children by class name. The map starts a new name at 0 and keeps
    // the names sorted, which gives the page its row order.
    for (int i = 0; i < panel.ChildCount(); ++i)
        ++r.kinds[panel.Child(i)->ClassName()];
    r.findings = LintDesign(ini, panel, layoutFolder);
    // The conditional picks which counter to raise: every finding that is not an error counts as a
    // warning.
    for (const TLintFinding &f : std::as_const(r.findings))
        ++(f.severity == TLintSeverity::lsError ? r.errors : r.warnings);

    // Every file the design names, once, with its size.
    QStringList seen;
    TFontFileCache fontFiles;
    // The visitor captures by reference and fills seen and carried while it is called. Its return
    // statements skip one key, not the rest of the visit.
    VisitLayoutKeys(ini, [&](const TLayoutKey &k) {
        TCarried c;
        if (k.kind == TLayoutKeyKind::lkFont) {
            // A font without a text in its result is skipped. One that has a text but was not
            // found is still listed, with its size left at -1.
            const TFontFileResult font = fontFiles.find(k.value);
            if (font.text.isEmpty())
                return;
            c.kind = QStringLiteral("font");
            c.file = font.text;
            if (font.found)
                c.bytes = QFileInfo(font.text).size();
        } else {
            // An empty reference names no file, and one containing "://" is a network address, so
            // neither belongs among the files the design carries.
            const QString ref = PictureReference::Path(k.value);
            if (ref.isEmpty() || ref.contains(QLatin1String("://")))
                return;
            c.kind = kindOfFile(ref);
            c.file = ref;
            // The reference is resolved against the layout's folder to get the size, but the page
            // shows it as the design writes it.
            const QFileInfo file(ResolvePicturePath(ref, layoutFolder));
            if (file.isFile())
                c.bytes = file.size();
        }
        // Kind and name together form the key, compared with case. Two spellings of one file are
        // therefore listed as two rows.
        if (seen.contains(c.kind + c.file))
            return;
        seen << c.kind + c.file;
        r.carried << c;
    });

    // The file name must stay in step with the one page puts into its img tag: stem plus
    // "-layout.png", next to index.html.
    const QString png = folder + QLatin1Char('/') + stem + QStringLiteral("-layout.png");
    const QImage layout = PaintLayoutAt(path, false, at);
    WriteImageFile(layout, png, TImageFileFormat::ifPng);
    out(QStringLiteral("wrote %1 (%2 x %3, layout state)").arg(png).arg(layout.width()).arg(layout.height()));
    // The preview is the simulator's own film of the first seconds.
    const QString gif = folder + QLatin1Char('/') + stem + QStringLiteral("-view.gif");
    // Calls the simulate command in-process with the arguments a user would type. The start time
    // is passed to the minute, so seconds in the given time are dropped. The preview is shown only
    // if the GIF is really there; without it the design still counts as readable.
    r.preview = cmdSimulate({path, QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--gif"), gif,
                             QStringLiteral("--start"), at.toString(QStringLiteral("yyyy-MM-dd hh:mm"))}) != kFailedStatus &&
                QFileInfo(gif).isFile();
    return r;
}

// Builds the whole page as one string and writes nothing itself. Text that comes from a design or
// a path goes through esc before it is put into the HTML.
QString page(const QList<TDesignReport> &designs, const QDateTime &at)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
                        "<title>Design report</title>\n<style>\n"
                        "body{font-family:sans-serif;margin:2em;color:#222}\n"
                        "table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #bbb;padding:.2em .6em;text-align:left}\n"
                        "th{background:#eee}.error{color:#b00}.warning{color:#a60}.ok{color:#070}\n"
                        "figure{display:inline-block;margin:0 1em 1em 0;vertical-align:top}img{border:1px solid #888;max-width:100%;max-height:420px}small{color:#666}\n"
                        "section{border-top:2px solid #888;margin-top:2em}#broken{display:none;background:#fdd;padding:.5em}\n"
                        "</style></head>\n<body>\n");
    h += QStringLiteral("<h1>Design report</h1>\n<p>%1 designs, painted at %2.</p>\n"
                        "<p id=\"broken\">Some pictures of this report could not be shown: keep the page in the folder "
                        "it was written to, with its pictures.</p>\n")
             .arg(designs.size())
             .arg(esc(at.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    // The index: the designs with the most to fix first.
    QList<int> order(designs.size());
    // Sorts indexes, not the reports, so the sections further down keep the order of the command
    // line.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Unreadable designs come first, then those with more errors, then more warnings. Keys
        // (1,0,0), (0,2,5) and (0,2,1) end up in that order. Equal designs keep their command-line
        // order, as the sort is stable.
        const auto key = [&](int i) { return std::make_tuple(designs[i].trouble.isEmpty() ? 0 : 1, designs[i].errors, designs[i].warnings); };
        return key(a) > key(b);
    });
    h += QStringLiteral("<table id=\"index\"><tr><th>design</th><th>size</th><th>elements</th><th>errors</th><th>warnings</th></tr>\n");
    for (int i : std::as_const(order)) {
        const TDesignReport &d = designs[i];
        int elements = 0;
        for (int n : d.kinds)
            elements += n;
        // The folder too: designs of one name from several buildings are told apart.
        h += QStringLiteral("<tr><td><a href=\"#%1\">%2</a> <small>%3</small></td>")
                 .arg(esc(d.stem), esc(QFileInfo(d.path).fileName()),
                      esc(QDir::toNativeSeparators(QFileInfo(d.path).absolutePath())));
        // The remaining four columns become one cell with the reason, since size, elements and
        // counts are not known for such a design.
        if (!d.trouble.isEmpty()) {
            h += QStringLiteral("<td colspan=\"4\" class=\"error\">cannot be read: %1</td></tr>\n").arg(esc(d.trouble));
            continue;
        }
        h += QStringLiteral("<td>%1 x %2</td><td>%3</td><td class=\"%4\">%5</td><td>%6</td></tr>\n")
                 .arg(d.width)
                 .arg(d.height)
                 .arg(elements)
                 .arg(d.errors ? QStringLiteral("error") : QStringLiteral("ok"))
                 .arg(d.errors)
                 .arg(d.warnings);
    }
    h += QStringLiteral("</table>\n");

    for (const TDesignReport &d : designs) {
        // The id is the same escaped stem the index links to. Filling all three places in one arg
        // call keeps a percent sign in a file name from being taken for a place marker.
        h += QStringLiteral("<section id=\"%1\">\n<h2>%2</h2>\n<p>%3</p>\n")
                 .arg(esc(d.stem), esc(QFileInfo(d.path).fileName()), esc(QDir::toNativeSeparators(QFileInfo(d.path).absoluteFilePath())));
        if (!d.trouble.isEmpty()) {
            h += QStringLiteral("<p class=\"error\">Cannot be read: %1</p>\n</section>\n").arg(esc(d.trouble));
            continue;
        }
        h += QStringLiteral("<figure><img src=\"%1-layout.png\" alt=\"%2 in layout state\"><figcaption>Layout state</figcaption></figure>\n")
                 .arg(esc(d.stem), esc(QFileInfo(d.path).fileName()));
        // Left out when the GIF was not made, as a missing image would make the script at the end
        // show its warning.
        if (d.preview)
            h += QStringLiteral("<figure><img src=\"%1-view.gif\" alt=\"%2 in view state\"><figcaption>View state, first seconds</figcaption></figure>\n")
                     .arg(esc(d.stem), esc(QFileInfo(d.path).fileName()));
        h += QStringLiteral("<p>Design %1 x %2, layout file %3.</p>\n").arg(d.width).arg(d.height).arg(esc(sizeText(d.bytes)));
        h += QStringLiteral("<table class=\"kinds\"><tr><th>element kind</th><th>count</th></tr>\n");
        for (auto it = d.kinds.cbegin(); it != d.kinds.cend(); ++it)
            h += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(esc(it.key())).arg(it.value());
        h += QStringLiteral("</table>\n<table class=\"files\"><tr><th>kind</th><th>file</th><th>size</th></tr>\n");
        // A missing file gets the error class inside the opening cell tag; for the others that
        // place is filled with nothing.
        for (const TCarried &c : d.carried)
            h += QStringLiteral("<tr><td>%1</td><td>%2</td><td%3>%4</td></tr>\n")
                     .arg(esc(c.kind), esc(c.file), c.bytes < 0 ? QStringLiteral(" class=\"error\"") : QString(),
                          esc(sizeText(c.bytes)));
        h += QStringLiteral("</table>\n");
        if (d.findings.isEmpty()) {
            h += QStringLiteral("<p class=\"ok findings\">No findings.</p>\n");
        } else {
            h += QStringLiteral("<ul class=\"findings\">\n");
            // The severity text serves twice, as the CSS class that colours the item and as its
            // first word. The name is shown only when the finding has one.
            for (const TLintFinding &f : d.findings)
                h += QStringLiteral("<li class=\"%1\">%1 <code>%2</code> [%3]%4: %5</li>\n")
                         .arg(esc(SeverityText(f.severity)), esc(f.code), esc(f.section),
                              f.name.isEmpty() ? QString() : esc(QStringLiteral(" \"%1\"").arg(f.name)), esc(f.message));
            h += QStringLiteral("</ul>\n");
        }
        h += QStringLiteral("</section>\n");
    }
    // Says so when the page was moved without its pictures.
    h += QStringLiteral("<script>\nwindow.addEventListener('load', function () {\n"
                        "  var shown = 0, broken = 0;\n"
                        "  for (var img of document.images) { if (img.complete && img.naturalWidth > 0) shown++; else broken++; }\n"
                        "  document.body.dataset.shown = shown; document.body.dataset.broken = broken;\n"
                        "  if (broken) document.getElementById('broken').style.display = 'block';\n"
                        "});\n</script>\n</body></html>\n");
    // The script just added counts the images once the page has loaded. It shows the hidden
    // "broken" paragraph if one failed, and leaves both counts in the body's data attributes.
    return h;
}

} // namespace

int cmdReport(const QStringList &args)
{
    TCommandArgs p(QStringLiteral("report"), {QStringLiteral("-o"), QStringLiteral("--at"), QStringLiteral("--seconds")});
    if (!p.parse(args))
        return kUsageStatus;
    const QStringList layouts = p.positional();
    if (layouts.isEmpty() || !p.has(QStringLiteral("-o")))
        return p.usage(QStringLiteral("expected one or more layout files and -o DIR"));
    // A fixed moment, not the clock, so that runs without --at paint the designs at the same time.
    QDateTime at(QDate(2026, 1, 1), QTime(12, 0));
    if (!p.dateTime(QStringLiteral("--at"), at))
        return kUsageStatus;
    int seconds = 3;
    // The preview length is a whole number from 1 to 60, and 3 when the option is not given.
    if (!p.number(QStringLiteral("--seconds"), 1, 60, seconds))
        return kUsageStatus;
    const QString folder = QDir(p.value(QStringLiteral("-o"))).absolutePath();
    // Has to be asked before outputFolderProblem, which may make the folder; afterwards a new
    // folder could not be told from one that was already there.
    const bool folderWasThere = QFileInfo(folder).isDir();
    if (const QString why = outputFolderProblem(folder); !why.isEmpty()) {
        err(QStringLiteral("zephra-cli report: cannot make the output folder \"%1\": %2").arg(folder, why));
        return kFailedStatus;
    }

    QList<TDesignReport> designs;
    int unreadable = 0;
    // Everything outside this set becomes an underscore, so the stem can be used as a file name, a
    // link target and an HTML id alike.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    for (const QString &path : layouts) {
        // The number is the position on the command line, padded to two digits, and it keeps
        // designs of the same name apart. A first layout "Lobby 1.ini" gets the stem "01-Lobby_1",
        // and the same name in second place gets "02-Lobby_1".
        const QString stem = QStringLiteral("%1-%2").arg(designs.size() + 1, 2, 10, QLatin1Char('0'))
                                 .arg(QFileInfo(path).completeBaseName().replace(unsafe, QStringLiteral("_")));
        err(QStringLiteral("zephra-cli report: %1").arg(path));
        try {
            designs << describe(path, stem, folder, at, seconds);
        } catch (const EUserError &e) {
            // A new report is needed because the throw lost the one describe was filling. Adding
            // it keeps one entry for each layout, which the numbering and the final comparison
            // depend on.
            TDesignReport r;
            r.path = path;
            r.stem = stem;
            r.trouble = e.message();
            designs << r;
        }
        // Covers both ways a design can fail: trouble returned by describe and trouble filled in
        // from an exception.
        if (!designs.last().trouble.isEmpty()) {
            err(QStringLiteral("zephra-cli report: %1: %2").arg(path, designs.last().trouble));
            ++unreadable;
        }
    }
    // A page of nothing but unreadable files is no report.
    if (unreadable == designs.size()) {
        err(QStringLiteral("zephra-cli report: no layout could be read; nothing was written"));
        // A folder that was there before is left alone. For a new one, rmdir removes it only if it
        // is empty, so pictures written before a failure are not deleted.
        if (!folderWasThere)
            QDir().rmdir(folder);
        return kFailedStatus;
    }
    const QString index = folder + QStringLiteral("/index.html");
    try {
        // Written last, when the pictures it refers to have been made. The text is encoded as
        // UTF-8 to match the charset the page declares.
        writeFileAtomically(index, page(designs, at).toUtf8());
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli report: %1").arg(e.message()));
        return kFailedStatus;
    }
    out(QStringLiteral("wrote %1 (%2 designs, %3 unreadable)").arg(index).arg(designs.size()).arg(unreadable));
    // With some layouts unreadable the page is still written and names them, but the status tells
    // a script that the report is not complete.
    return unreadable ? kFailedStatus : 0;
}

} // namespace zp::cli
