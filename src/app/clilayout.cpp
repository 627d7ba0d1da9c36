// zephra-cli check / resave / render: a layout loaded through the master
// panel, listed, saved again, or painted into a PNG.
#include "app/commands.h"

#include "app/clisupport.h"
#include "app/designlint.h"
#include "flash/flash.h"

#include "media/graphic.h"
#include "media/picturereference.h"
#include "media/qvpicture.h"
#include "packaging/userfonts.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/folderlock.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace zp::cli {

namespace {

// A loaded layout: the store, the panel and what went wrong while loading.
struct TLoadedLayout {
    QString path;
    // Store and panel sit behind pointers, so their addresses stay the same when the struct is
    // moved out of loadLayout. Members are destroyed in reverse order, so the panel goes before
    // the store it was loaded from.
    std::unique_ptr<TLargeIniFile> ini;
    std::unique_ptr<TMasterPanel> panel;
    QStringList problems; // "[section]: message" lines
};

// Returns nullopt (after printing why) when the file cannot be read.
std::optional<TLoadedLayout> loadLayout(const QString &path)
{
    // An empty reason means no objection so far. The store is opened only if the path passes, and
    // the content is judged only after that, so the first obstacle is the one reported.
    QString reason = layoutFileProblem(path);
    TLoadedLayout l;
    if (reason.isEmpty()) {
        l.ini = std::make_unique<TLargeIniFile>(path);
        // Nothing of a file that is not a layout is worth painting or saving.
        if (!HoldsLayout(*l.ini))
            reason = notALayoutProblem(path);
    }
    if (!reason.isEmpty()) {
        err(QStringLiteral("zephra-cli: cannot read layout \"%1\": %2").arg(path, reason));
        return std::nullopt;
    }
    l.path = path;
    l.panel = std::make_unique<TMasterPanel>();
    // Relative picture references resolve against the layout's folder.
    l.panel->SetPictureFolder(QFileInfo(path).absolutePath());
    // Not used by name again: it has to exist before LoadConfigData and stay alive until the end
    // of the function, so it must not be moved below the load.
    TCliUserInterface ui(TCliUserInterface::TMode::Collect);
    l.panel->LoadConfigData(*l.ini);
    // Line breaks in a message become blanks, so each problem stays one line and the number of
    // entries is the number of lines printed.
    for (const auto &e : l.panel->LoadErrors())
        l.problems << QStringLiteral("[%1]: %2").arg(e.Section, QString(e.Message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return l;
}

// Every picture reference of the layout ("~" values) that is missing or
// cannot be shown: "[section] key: "path": reason". Relative references
// resolve against folder.
QStringList pictureProblems(TLargeIniFile &ini, const QString &folder)
{
    QStringList problems;
    // With no section selected, GetSubKeys lists the section names; once a section is selected, it
    // lists keys.
    ini.SetCurSubKey(QString());
    const QStringList sections = ini.GetSubKeys();
    // A repeated section name finds its first section again, and a picture
    // named many times decodes the same each time: each is looked at once.
    QSet<QString> sectionsSeen;
    TPictureDecodeCache decoded;
    bool flash = false;
    for (const QString &section : sections) {
        QString folded = section; // section names compare with ASCII case folded
        // "[Lobby]" and "[LOBBY]" fold to the same name, so the second is skipped. Letters outside
        // ASCII are left alone, so names that differ only in the case of such a letter count as
        // two sections.
        for (QChar &c : folded)
            if (c.unicode() < 128)
                c = c.toUpper();
        if (sectionsSeen.contains(folded))
            continue;
        sectionsSeen.insert(folded);
        ini.SetCurSubKey(section);
        // Gives the index of the header line, and the walk starts one below it. If the result is
        // negative, i starts below 1 and the loop does not run.
        const int header = ini.FindSectionHeader(section);
        // The lines are looked at in place: a copy of each (or of every
        // value) would cost more than the rest of the walk.
        for (int i = header + 1; i >= 1 && i < ini.LineCount(); ++i) {
            // A view into the store's own line: it is valid only while the store is not changed,
            // so this loop must only read.
            const QStringView line = ini.Line(i);
            if (line.startsWith(u'['))
                break;
            // Without "=" the search ends at the line's end and eq equals its size; a line that
            // begins with "=" gives 0. Both are skipped. "Pic=~a.bmp" gives 3, so the key is "Pic"
            // and the value begins at 4.
            const qsizetype eq = std::find(line.begin(), line.end(), u'=') - line.begin();
            if (eq <= 0 || eq == line.size())
                continue;
            // Quotes are taken off before the "~" test, so a quoted reference is found as well.
            const QStringView unquoted = UnquotedView(line.mid(eq + 1));
            if (!unquoted.startsWith(u'~')) // no reference begins otherwise
                continue;
            // Copied only here, after the cheap test has dropped the values that cannot be
            // references.
            const QString value = unquoted.toString();
            if (!PictureReference::IsReference(value))
                continue;
            const QString ref = PictureReference::Path(value);
            if (ref.isEmpty())
                continue;
            // The common start of the messages for this reference: section, key and the path as
            // written in the layout, not the resolved one.
            const QString where = QStringLiteral("[%1] %2: \"%3\"").arg(section, line.left(eq).toString(), ref);
            const QString file = ResolvePicturePath(ref, folder);
            // isFile() follows links and is false for folders, so a folder with the right name is
            // reported too.
            if (!QFileInfo(file).isFile()) {
                // A FIFO or a device is there but never opened: reading it would hang.
                const QString kind = inputPathProblem(file);
                problems << where + (kind.isEmpty() ? QStringLiteral(": picture file not found (") + file + QLatin1Char(')')
                                                    : QStringLiteral(": %1 (%2)").arg(kind, file));
                continue;
            }
            // Only the text after the last dot counts, so "a.b.png" is looked up as "png". The
            // class is chosen by name, before anything is read from the file.
            const QString ext = QFileInfo(file).suffix();
            const TQVPictObjClass kind = GetPictObjFormats().FindExt(ext);
            if (!kind) {
                problems << where + QStringLiteral(": Unknown picture file extension (.%1)").arg(ext);
                continue;
            }
            // Still pictures are decoded to prove they can be shown; movies,
            // streams and Flash are only looked for.
            const QString cls = QString::fromLatin1(kind->ClassName);
            // A missing movie never gets this far, so the Flash message after the loop needs at
            // least one movie file that exists.
            flash = flash || cls == QLatin1String("TSWFQVPictObj");
            if (TPictureDecodeCache::IsStill(cls)) {
                if (const QString &why = decoded.Problem(file); !why.isEmpty())
                    problems << where + QStringLiteral(": ") + why;
            }
        }
    }
    // Said once, however many movies there are.
    if (flash) {
        const QString why = FlashPlayerProblem();
        if (!why.isEmpty())
            problems << QStringLiteral("Flash movies cannot be shown: ") + why;
    }
    return problems;
}

// Treats t as a set of bits and lists the names of those that are set, behind the number: a value
// with two known bits reads "N (ldtTraffic, ldtStock)". If no known bit is set, the number stands
// alone, so an unexpected value still shows.
QString liveDataTypeText(TLiveDataType t)
{
    static const std::pair<TLiveDataType, const char *> names[] = {
        {ldtTraffic, "ldtTraffic"},         {ldtStock, "ldtStock"},       {ldtForced, "ldtForced"},
        {ldtDestination, "ldtDestination"}, {ldtDestForced, "ldtDestForced"}, {ldtEms, "ldtEms"},
        {ldtMultiCar, "ldtMultiCar"},       {ldtGenericCar, "ldtGenericCar"}, {ldtMultiLarge, "ldtMultiLarge"},
        {ldtIntercom, "ldtIntercom"},
    };
    QStringList members;
    for (const auto &[bit, name] : names)
        if (t & bit)
            members << QString::fromLatin1(name);
    return members.isEmpty() ? QString::number(t) : QStringLiteral("%1 (%2)").arg(t).arg(members.join(QStringLiteral(", ")));
}

// The path starts each line because check can handle several layouts in one run and their messages
// would otherwise mix.
void printProblems(const QString &path, const QStringList &problems)
{
    for (const QString &p : problems)
        err(QStringLiteral("%1: %2").arg(path, p));
}

} // namespace

namespace {

enum class TCheckMode { Plain, Lint, Json };

// The listing of one loaded layout, as check always printed it.
void printListing(const QString &path, TMasterPanel &panel)
{
    out(QStringLiteral("layout: %1").arg(path));
    out(QStringLiteral("design size: %1 x %2").arg(panel.Width()).arg(panel.Height()));
    out(QStringLiteral("scan range: %1 - %2").arg(panel.MinScanSlot()).arg(panel.MaxScanSlot()));
    out(QStringLiteral("live-data type: %1").arg(liveDataTypeText(panel.GetLiveDataType())));
    out(QStringLiteral("background: %1").arg(panel.BackgroundFileName().isEmpty() ? QStringLiteral("(none)")
                                                                                  : panel.BackgroundFileName()));
    out(QStringLiteral("elements: %1").arg(panel.ChildCount()));
    for (int i = 0; i < panel.ChildCount(); ++i) {
        // Elements are listed in the panel's child order, under the section each was loaded from,
        // which is also the name that render's --element expects.
        const TBaseDisplay *e = panel.Child(i);
        out(QStringLiteral("  [%1] %2 \"%3\" bounds %4,%5 %6x%7 car %8")
                .arg(e->LoadedSection(), e->ClassName(), e->ElementName())
                .arg(e->GetLeft())
                .arg(e->GetTop())
                .arg(e->GetWidth())
                .arg(e->GetHeight())
                .arg(e->CarNumber()));
    }
}

// The section is stored under "element", the same key that the elements list in checkOne uses, so
// a reader can match a finding to its element.
QJsonObject findingJson(const TLintFinding &f)
{
    return QJsonObject{{QStringLiteral("code"), f.code},
                       {QStringLiteral("severity"), SeverityText(f.severity)},
                       {QStringLiteral("element"), f.section},
                       {QStringLiteral("name"), f.name},
                       {QStringLiteral("message"), f.message}};
}

// Checks one layout; 0 clean, 1 unreadable, 2 load problems or findings.
int checkOne(const QString &path, TCheckMode mode, QJsonArray &json)
{
    // Filled in step by step and appended to the caller's array in the unreadable case and in Json
    // mode. cmdCheck prints the array only in Json mode.
    QJsonObject entry{{QStringLiteral("path"), path}};
    std::optional<TLoadedLayout> l = loadLayout(path);
    if (!l) {
        entry.insert(QStringLiteral("readable"), false);
        // loadLayout has printed the reason but returns only nullopt, so it is worked out again
        // here, in the same order: first the path, then the content.
        const QString why = layoutFileProblem(path);
        entry.insert(QStringLiteral("error"), why.isEmpty() ? notALayoutProblem(path) : why);
        // The empty arrays give an unreadable layout the same lists as a readable one, so a reader
        // can loop over them without testing "readable". Only width and height are absent.
        entry.insert(QStringLiteral("elements"), QJsonArray());
        entry.insert(QStringLiteral("problems"), QJsonArray());
        entry.insert(QStringLiteral("findings"), QJsonArray());
        json.append(entry);
        return 1;
    }
    TMasterPanel &panel = *l->panel;
    // In Json mode stdout must hold the document alone, so the listing is left out.
    if (mode != TCheckMode::Json)
        printListing(path, panel);

    if (mode == TCheckMode::Plain) {
        // A copy, so the picture problems are added to this list only and l->problems keeps just
        // what loading reported.
        QStringList problems = l->problems;
        problems << pictureProblems(*l->ini, l->panel->PictureFolder());
        printProblems(path, problems);
        if (!problems.isEmpty()) {
            out(QStringLiteral("problems: %1").arg(problems.size()));
            return 2;
        }
        out(QStringLiteral("problems: none"));
        return 0;
    }

    // A collection's layout finds the fonts carried beside it.
    TCollectionLayoutFonts fonts(path);
    // Must stay below the fonts object, which has to be alive while the design is examined.
    const QList<TLintFinding> findings = LintDesign(*l->ini, panel, QFileInfo(path).absolutePath());
    // Load problems go out through err in both remaining modes, while findings are part of the
    // normal output. In Json mode the problems appear in the document as well.
    printProblems(path, l->problems);
    if (mode == TCheckMode::Lint) {
        for (const TLintFinding &f : findings)
            out(QStringLiteral("  %1 %2 [%3]%4: %5")
                    .arg(SeverityText(f.severity), f.code, f.section,
                         f.name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(f.name), f.message));
        out(l->problems.isEmpty() ? QStringLiteral("problems: none") : QStringLiteral("problems: %1").arg(l->problems.size()));
        out(findings.isEmpty() ? QStringLiteral("findings: none") : QStringLiteral("findings: %1").arg(findings.size()));
    } else {
        QJsonArray elements, problems, found;
        for (int i = 0; i < panel.ChildCount(); ++i) {
            const TBaseDisplay *e = panel.Child(i);
            elements.append(QJsonObject{{QStringLiteral("element"), e->LoadedSection()},
                                        {QStringLiteral("class"), e->ClassName()},
                                        {QStringLiteral("name"), e->ElementName()},
                                        {QStringLiteral("left"), e->GetLeft()},
                                        {QStringLiteral("top"), e->GetTop()},
                                        {QStringLiteral("width"), e->GetWidth()},
                                        {QStringLiteral("height"), e->GetHeight()},
                                        {QStringLiteral("car"), e->CarNumber()}});
        }
        for (const QString &p : l->problems)
            problems.append(p);
        for (const TLintFinding &f : findings)
            found.append(findingJson(f));
        entry.insert(QStringLiteral("readable"), true);
        // A JSON null, so the key "error" is present in every entry: null when the layout was
        // read, a text when it was not.
        entry.insert(QStringLiteral("error"), QJsonValue());
        entry.insert(QStringLiteral("width"), panel.Width());
        entry.insert(QStringLiteral("height"), panel.Height());
        entry.insert(QStringLiteral("elements"), elements);
        entry.insert(QStringLiteral("problems"), problems);
        entry.insert(QStringLiteral("findings"), found);
        json.append(entry);
    }
    // Findings of any severity give 2, so even the mildest one changes the exit status.
    return l->problems.isEmpty() && findings.isEmpty() ? 0 : 2;
}

} // namespace

int cmdCheck(const QStringList &args)
{
    // --lint and --json are switches; every other option takes a value.
    QStringList rest;
    bool lint = false, json = false;
    // The switches are picked out before parsing, because the parser would expect a value after an
    // option. They may therefore stand anywhere among the file names.
    for (const QString &a : args) {
        if (a == QLatin1String("--lint"))
            lint = true;
        else if (a == QLatin1String("--json"))
            json = true;
        else
            rest << a;
    }
    TCommandArgs p(QStringLiteral("check"), {});
    if (!p.parse(rest))
        return kUsageStatus;
    const QStringList positional = p.positional();
    if (positional.isEmpty())
        return p.usage(QStringLiteral("expected one or more layout files"));
    // With both switches given, --json wins; its document holds the findings too, so nothing of
    // --lint is lost.
    const TCheckMode mode = json ? TCheckMode::Json : lint ? TCheckMode::Lint : TCheckMode::Plain;

    // Ends as 1 if any layout was unreadable, else 2 if any had problems or findings, else 0: the
    // results 2, 1, 0 give 1, and 0, 2, 0 give 2.
    int worst = 0;
    QJsonArray layouts;
    for (const QString &path : positional) {
        const int status = checkOne(path, mode, layouts);
        // An unreadable layout outranks findings in another one.
        if (status == 1 || (status == 2 && worst == 0))
            worst = status;
    }
    // Printed once, after the last layout, so that stdout holds a single document; "status"
    // repeats the exit status for readers that see only the output.
    if (mode == TCheckMode::Json) {
        const QJsonObject doc{{QStringLiteral("layouts"), layouts}, {QStringLiteral("status"), worst}};
        std::fputs(QJsonDocument(doc).toJson(QJsonDocument::Indented).constData(), stdout);
    }
    return worst;
}

// The output is written from the loaded panel, not copied from the input text. Load problems do
// not stop the save: the file is written and the status is 2. Status 1 means that reading or
// saving failed.
int cmdResave(const QStringList &args)
{
    TCommandArgs p(QStringLiteral("resave"), {});
    if (!p.parse(args))
        return kUsageStatus;
    const QStringList positional = p.positional();
    if (positional.size() != 2)
        return p.usage(QStringLiteral("expected a layout file and an output file"));
    const QString path = positional[0];
    const QString target = positional[1];
    std::optional<TLoadedLayout> l = loadLayout(path);
    if (!l)
        return 1;
    printProblems(path, l->problems);

    // Lost characters are only a warning: the message is printed and the exit status stays as it
    // is. Only an EUserError from the save gives 1.
    try {
        if (SaveLayoutFile(*l->panel, target).lostCharacters)
            err(QStringLiteral("zephra-cli resave: ") + LostCharactersText(target));
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli resave: %1").arg(e.message()));
        return 1;
    }
    return l->problems.isEmpty() ? 0 : 2;
}

int cmdRender(const QStringList &args)
{
    TCommandArgs p(QStringLiteral("render"), {QStringLiteral("-o"), QStringLiteral("--state"), QStringLiteral("--scan"),
                                              QStringLiteral("--car"), QStringLiteral("--at"), QStringLiteral("--locale"),
                                              QStringLiteral("--element")});
    if (!p.parse(args))
        return kUsageStatus;
    const QStringList positional = p.positional();
    if (positional.size() != 1 || !p.has(QStringLiteral("-o")))
        return p.usage(QStringLiteral("expected a layout file and -o OUT.png"));
    const QString state = p.value(QStringLiteral("--state"), QStringLiteral("view"));
    if (state != QLatin1String("view") && state != QLatin1String("layout"))
        return p.usage(QStringLiteral("--state must be layout or view, not \"%1\"").arg(state));
    // -1 stands for "not given". It lies outside both accepted ranges, 0 to 255 and 0 to 26, so it
    // cannot be confused with a value from the command line.
    int scan = -1, car = -1;
    if (!p.number(QStringLiteral("--scan"), 0, 255, scan) || !p.number(QStringLiteral("--car"), 0, 26, car))
        return kUsageStatus;
    // A fixed moment makes the picture the same on every run.
    std::optional<QDateTime> at;
    if (p.has(QStringLiteral("--at"))) {
        // The optional must hold a value first, because dateTime() writes through the reference
        // *at.
        at.emplace();
        if (!p.dateTime(QStringLiteral("--at"), *at))
            return kUsageStatus;
    }
    std::optional<QLocale> locale;
    if (!p.locale(QStringLiteral("--locale"), locale))
        return kUsageStatus;
    // The clock stands still while the picture is made, so a movie shows the
    // frame of its first moment on every run.
    TManualClock fixedClock(at ? *at : zp::clock().now());
    // From here on zp::clock() gives the fixed moment, so this has to come before the layout is
    // loaded. The clock is declared before the scope and is therefore destroyed after it, so the
    // scope never refers to a dead clock.
    TClockScope clockScope(&fixedClock);
    TDateTimeLocaleScope localeScope(locale);
    // Opened before loading and kept to the end, so that it covers both loading and painting; its
    // list is read after the picture is made and again for the exit status.
    TMediaProblemScope mediaProblems;

    const QString path = positional[0];
    const QString target = p.value(QStringLiteral("-o"));
    std::optional<TLoadedLayout> l = loadLayout(path);
    if (!l)
        return 1;
    printProblems(path, l->problems);
    TMasterPanel &panel = *l->panel;

    // The panel is put into the layout state in either case, and the view state is entered from
    // there. PaintLayoutAt takes the same steps in the same order; keep the two alike.
    panel.SetDisplayState(dsLayoutState);
    if (state == QLatin1String("view"))
        panel.SetDisplayState(dsViewState);
    // The default can be chosen only now, because the lowest slot comes from the loaded layout.
    if (scan < 0)
        scan = panel.MinScanSlot();
    // The same moment the fixed clock shows, so the time sent to the elements agrees with the one
    // they can ask the clock for.
    const QDateTime now = zp::clock().now();
    // Tested as below zero, so "--car 0" counts as a chosen car.
    if (car < 0) {
        SendOpeningPreset(panel, now, scan);
    } else {
        // Only the chosen car moves; time and temperature as the preset sends them.
        panel.Broadcast(MakeCarPacket(car, scan, 0, pfTravelUp | pfArrivalUp | pfDoorOpen));
        panel.Broadcast(MakeTimeDate(now, 0));
        panel.Broadcast(MakeTemperature(70, 1));
    }
    // Nothing here runs an event loop, so the timer step is made by hand: after the packets, and
    // before the painting that should show its effect.
    panel.OnTimer();

    // One element's area of the whole picture (what lies under it included).
    QRect crop;
    if (p.has(QStringLiteral("--element"))) {
        const QString wanted = p.value(QStringLiteral("--element"));
        // Stops at the first element whose section matches exactly, case included, and whose
        // rectangle is not null.
        for (int i = 0; i < panel.ChildCount() && crop.isNull(); ++i) {
            const TBaseDisplay *e = panel.Child(i);
            if (e->LoadedSection() == wanted)
                crop = QRect(e->GetLeft(), e->GetTop(), e->GetWidth(), e->GetHeight());
        }
        // Cuts off what sticks out of the design: an element at -10,5 of 50x20 leaves 0,5 of
        // 40x20.
        crop &= QRect(0, 0, panel.Width(), panel.Height());
        // Covers three cases with one message: no such section, an element without area, and one
        // wholly outside the design. Nothing has been painted or written at this point.
        if (crop.isEmpty()) {
            err(QStringLiteral("zephra-cli render: %1: no element in section [%2] inside the design").arg(path, wanted));
            return 1;
        }
    }

    QImage image;
    try {
        image = PaintDesign(panel);
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli render: %1: %2").arg(path, e.message()));
        return 1;
    }
    // Printed only after painting, so that problems met while the elements draw are included.
    printProblems(path, mediaProblems.problems());
    // An --element without a usable area has already returned, so a null rectangle here means that
    // the whole picture is wanted.
    if (!crop.isNull())
        image = image.copy(crop);
    try {
        WriteImageFile(image, target, TImageFileFormat::ifPng);
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli render: %1").arg(e.message()));
        return 1;
    }
    // The size is the written picture's, after any crop, and the slot is the one really used, also
    // when it came from the layout.
    out(QStringLiteral("wrote %1 (%2 x %3, %4 state, scan %5%6%7)")
            .arg(target)
            .arg(image.width())
            .arg(image.height())
            .arg(state)
            .arg(scan)
            .arg(car >= 0 ? QStringLiteral(", car %1").arg(car) : QString())
            .arg(crop.isNull() ? QString() : QStringLiteral(", element [%1]").arg(p.value(QStringLiteral("--element")))));
    // Problems do not hold back the picture: it has been written by now, and 2 says that something
    // in it may be missing.
    return l->problems.isEmpty() && mediaProblems.problems().isEmpty() ? 0 : 2;
}

// Does what render does without --car, --scan and --element, but returns the picture and reports
// failure by exception. Clock and panel belong to the call, so cmdDiff can paint two layouts one
// after the other at the same moment without either affecting the other.
QImage PaintLayoutAt(const QString &path, bool viewState, const QDateTime &at)
{
    TManualClock fixedClock(at);
    TClockScope clockScope(&fixedClock);
    TMediaProblemScope mediaProblems;
    std::optional<TLoadedLayout> l = loadLayout(path);
    // loadLayout has already printed the reason, so the exception names only the file.
    if (!l)
        throw EUserError(QStringLiteral("cannot read layout \"%1\"").arg(path));
    TMasterPanel &panel = *l->panel;
    panel.SetDisplayState(dsLayoutState);
    if (viewState)
        panel.SetDisplayState(dsViewState);
    SendOpeningPreset(panel, at, panel.MinScanSlot());
    panel.OnTimer();
    // Painted before the panel is destroyed on return; the caller gets an image of its own.
    return PaintDesign(panel);
}

} // namespace zp::cli
