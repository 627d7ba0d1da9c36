// zephra-cli simulate: a layout in view state driven by the traffic simulator
// on a simulated clock, written out as PNG frames and a log of what the
// simulator sent. The same seed, start and keys give the same bytes.
#include "app/commands.h"

#include "app/clisupport.h"
#include "app/videowriter.h"

#include "demo/demodataprocess.h"
#include "demo/demokeys.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <optional>

namespace zp::cli {

namespace {

// TCommandArgs puts this name into its own error lines. The other messages here spell out
// "zephra-cli simulate:" themselves, so a rename has to change both.
const QString kCommand = QStringLiteral("simulate");

// The mask keeps the low byte, so a negative or wider value still prints as two digits: 0x1FF
// gives 0xff and 5 gives 0x05.
QString hex2(int v) { return QStringLiteral("0x%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')); }

// Printable 8-bit text: CR and LF as \r and \n, other control bytes as \xNN.
QString quoted(const QByteArray &bytes)
{
    QString s = QStringLiteral("\"");
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // CR and LF have to be tested before the u < 0x20 case, which would otherwise write them
        // as \x0d and \x0a. Quotes and backslashes get a backslash, and bytes from 0x7F up are
        // escaped too, so the result is plain ASCII on one line.
        if (c == '\r') s += QStringLiteral("\\r");
        else if (c == '\n') s += QStringLiteral("\\n");
        else if (c == '"' || c == '\\') { s += QLatin1Char('\\'); s += QLatin1Char(c); }
        else if (u < 0x20 || u >= 0x7F) s += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else s += QLatin1Char(c);
    }
    return s + QLatin1Char('"');
}

// One log line for a message the simulator sent.
QString describe(const TLiveDataMessage &m)
{
    // The message number decides which record the bytes are read as, so the type given to As must
    // match its case.
    switch (m.Msg) {
    case wmCarPacket: {
        const auto p = m.As<TWMLPacket>();
        // The array has no closing NUL, so the length 3 is passed along with it below.
        const char text[] = {char(p.DAscii.MSChar), char(p.DAscii.MDChar), char(p.DAscii.LSChar)};
        return QStringLiteral("car %1 scan %2 floor %3 flags %4 flags2 %5 priority %6")
            .arg(p.Data.CarNumber)
            .arg(p.Data.Scan)
            .arg(quoted(QByteArray(text, 3)), hex2(p.Data.Flags), hex2(p.DAscii.Flags2))
            .arg(p.Data.MessNum);
    }
    case wmTimeDate: {
        const auto t = m.As<TimeDate_record>();
        return QStringLiteral("time %1-%2-%3 %4:%5 option %6")
            .arg(t.Year, 4, 10, QLatin1Char('0'))
            .arg(t.Month(), 2, 10, QLatin1Char('0'))
            .arg(t.Day, 2, 10, QLatin1Char('0'))
            .arg(t.Hour, 2, 10, QLatin1Char('0'))
            .arg(t.Minutes, 2, 10, QLatin1Char('0'))
            .arg(t.TimeOption());
    }
    case wmTemperature: {
        const auto t = m.As<Temperature_record>();
        return QStringLiteral("temperature %1 %2").arg(t.Temperature).arg(t.Format == 0 ? "C" : "F");
    }
    case wmDynamicText: {
        // The kind comes from the record and the text from m.Data. The text is filled in last, so
        // a percent sign in it is not taken for a place marker.
        const auto d = m.As<TDynamicText_record>();
        return QStringLiteral("realtime kind %1 text %2").arg(d.Kind).arg(quoted(m.Data));
    }
    case wmDestination: {
        // With source 3 the slot is logged as a plain number and the command and floor are left
        // out. Otherwise the floor is taken as exactly three bytes, so a NUL among them shows as
        // \x00 instead of ending the text.
        const auto d = m.As<TDestination_record>();
        if (d.Source == 3) return QStringLiteral("secondary number %1").arg(d.Slot);
        return QStringLiteral("destination command %1 floor %2 slot %3 source %4")
            .arg(d.Command)
            .arg(quoted(QByteArray(d.Floor, 3)))
            .arg(d.Slot)
            .arg(d.Source);
    }
    default:
        return QStringLiteral("message %1").arg(m.Msg, 0, 16);
    }
}

} // namespace

// Returns 0 for a clean run, 1 when loading or writing fails, 2 when the run finished but the
// layout or its media had problems, and kUsageStatus for bad arguments. Each tick presses the keys
// due, runs the timer, films, writes a PNG if one is due, and only then moves the clock.
int cmdSimulate(const QStringList &args)
{
    TCommandArgs p(kCommand, {QStringLiteral("-o"), QStringLiteral("--seconds"), QStringLiteral("--every"),
                              QStringLiteral("--seed"), QStringLiteral("--start"), QStringLiteral("--keys"),
                              QStringLiteral("--locale"), QStringLiteral("--video"), QStringLiteral("--gif")});
    if (!p.parse(args)) return kUsageStatus;
    const QStringList positional = p.positional();
    const bool film = p.has(QStringLiteral("--video")) || p.has(QStringLiteral("--gif"));
    if (positional.size() != 1 || (!p.has(QStringLiteral("-o")) && !film))
        return p.usage(QStringLiteral("expected a layout file and -o DIR, --video OUT.mp4 or --gif OUT.gif"));
    // These defaults stand when an option is not given. The upper limit for the seed is the
    // largest 32-bit value, so the cast for SetRandomSeed loses nothing.
    qint64 seconds = 60, every = 10, seed = 1;
    if (!p.number(QStringLiteral("--seconds"), 1, 24 * 3600, seconds) ||
        !p.number(QStringLiteral("--every"), 1, 1000000, every) ||
        !p.number(QStringLiteral("--seed"), 0, 0xFFFFFFFFLL, seed))
        return kUsageStatus;
    // A fixed default start, not the present time, keeps runs without --start repeatable.
    QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
    if (!p.dateTime(QStringLiteral("--start"), start)) return kUsageStatus;
    std::optional<QLocale> locale;
    if (!p.locale(QStringLiteral("--locale"), locale)) return kUsageStatus;
    std::vector<TTimedDemoKey> keys;
    try {
        keys = parseDemoKeySchedule(p.value(QStringLiteral("--keys")));
    } catch (const EUserError &e) {
        return p.usage(QStringLiteral("--keys: %1").arg(e.message()));
    }

    const QString path = positional[0];
    const QString outDir = p.value(QStringLiteral("-o"));
    const QFileInfo layoutInfo(path);
    // The checks build on each other: the store is made only from a file that can be read and is
    // within the size limit, and only a store without a layout is looked at again for the reason.
    QString reason = layoutFileProblem(path);
    std::unique_ptr<TLargeIniFile> store;
    if (reason.isEmpty()) {
        store = std::make_unique<TLargeIniFile>(path);
        if (!HoldsLayout(*store))
            reason = notALayoutProblem(path);
    }
    if (!reason.isEmpty()) {
        err(QStringLiteral("zephra-cli simulate: cannot read layout \"%1\": %2").arg(path, reason));
        return 1;
    }
    // Asked before the simulation so that a bad folder fails at once. The check also makes the
    // folder when it is missing.
    if (const QString why = outDir.isEmpty() ? QString() : outputFolderProblem(outDir); !why.isEmpty()) {
        err(QStringLiteral("zephra-cli simulate: cannot make the output folder \"%1\": %2").arg(outDir, why));
        return 1;
    }

    // Locals are destroyed in reverse order, so the scope puts the previous clock back before this
    // one goes, and the panel and process declared later end while the simulated clock is still
    // installed.
    TManualClock clock(start);
    TClockScope clockScope(&clock);
    TDateTimeLocaleScope localeScope(locale);
    TMediaProblemScope mediaProblems;

    TLargeIniFile &ini = *store;
    TMasterPanel panel;
    // Relative picture references resolve against the layout's folder.
    panel.SetPictureFolder(layoutInfo.absolutePath());
    QStringList problems;
    {
        // Collect keeps message boxes raised during loading off the terminal. What gets reported
        // comes from LoadErrors, with line breaks turned into spaces so each problem stays on one
        // line.
        TCliUserInterface messages(TCliUserInterface::TMode::Collect);
        panel.LoadConfigData(ini);
        for (const auto &e : panel.LoadErrors())
            problems << QStringLiteral("[%1]: %2").arg(e.Section, QString(e.Message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    // Load problems do not stop the run; they only turn the final status into 2.
    for (const QString &problem : problems) err(QStringLiteral("%1: %2").arg(path, problem));

    // As the editor opens a design (layout state, preset data) and then
    // switches to view state.
    panel.SetDisplayState(dsLayoutState);
    SendOpeningPreset(panel, clock.now());
    panel.SetDisplayState(dsViewState);

    TDemoDataProcess process;
    process.SetRandomSeed(static_cast<std::uint32_t>(seed));
    process.SetDisplayPanel(&panel);
    process.SetRunDemo(true);

    // Ten ticks make a second, so 60 seconds give ticks 0 to 599. This factor, the clock step of
    // 100 ms and the movie rate of 10 have to change together.
    const qint64 ticks = seconds * 10;
    QStringList log;
    // The header holds what is needed to repeat the run. Only the file name is logged, so the
    // folder of the layout does not change the log.
    log << QStringLiteral("# zephra-cli simulate %1 seed %2 start %3 seconds %4 every %5")
               .arg(layoutInfo.fileName())
               .arg(seed)
               .arg(start.toString(QStringLiteral("yyyy-MM-dd hh:mm")))
               .arg(seconds)
               .arg(every);
    // Declared outside the loop because the hook captures it by reference and logs its value at
    // the moment a message is sent.
    qint64 tick = 0;
    process.SetSentHook([&](const TLiveDataMessage &m) {
        log << QStringLiteral("tick %1 %2").arg(tick).arg(describe(m));
    });

    // Movies get every tick: the simulated frame rate is ten per second.
    std::vector<std::pair<QString, std::unique_ptr<TVideoWriter>>> movies;
    const QSize designSize(panel.Width(), panel.Height());
    // The writers are made before the first tick, so an error they throw here ends the command
    // before any simulating is done.
    try {
        if (p.has(QStringLiteral("--video")))
            movies.emplace_back(p.value(QStringLiteral("--video")),
                                std::make_unique<TVideoWriter>(p.value(QStringLiteral("--video")), TVideoKind::vkMp4, designSize, 10));
        if (p.has(QStringLiteral("--gif")))
            movies.emplace_back(p.value(QStringLiteral("--gif")),
                                std::make_unique<TVideoWriter>(p.value(QStringLiteral("--gif")), TVideoKind::vkGif, designSize, 10));
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli simulate: %1").arg(e.message()));
        return 1;
    }
    std::optional<TCliUserInterface> progress;
    if (!movies.empty()) {
        progress.emplace();
        progress->setStatusText(QStringLiteral("Filming %1 simulated seconds").arg(seconds));
    }

    // Padding to the width of the tick count makes the names sort in time order: 600 ticks give
    // frame-000.png, frame-010.png and so on to frame-590.png.
    const int frameDigits = QString::number(ticks).size();
    int frames = 0;
    size_t nextKey = 0;
    for (tick = 0; tick < ticks; ++tick) {
        // Keys go in before the timer, so a key takes part in the tick it is set for. The index
        // only moves forward, which needs the schedule in tick order: an entry with an earlier
        // tick would wait behind the one before it.
        for (; nextKey < keys.size() && keys[nextKey].tick <= tick; ++nextKey) {
            // Logged before KeyDown is called, so messages the key sets off come after it in the
            // log.
            log << QStringLiteral("tick %1 key %2").arg(tick).arg(demoKeyName(keys[nextKey].key));
            if (!process.KeyDown(keys[nextKey].key)) log.last() += QStringLiteral(" (not a demo key)");
        }
        process.OnTimer();
        if (!movies.empty()) {
            try {
                // One painting serves both movie writers.
                const QImage picture = PaintDesign(panel);
                for (auto &[moviePath, movie] : movies)
                    movie->AddFrame(picture);
            } catch (const EUserError &e) {
                // Ending the interface wipes the progress bar, so the error starts on an empty
                // line.
                progress.reset();
                err(QStringLiteral("zephra-cli simulate: %1").arg(e.message()));
                return 1;
            }
            progress->setProgress(static_cast<int>((tick + 1) * 100 / ticks));
        }
        // Tick 0 is always written. With 600 ticks and every 10 that makes 60 frames, the last at
        // tick 590.
        if (!outDir.isEmpty() && tick % every == 0) {
            const QString name = QStringLiteral("frame-%1.png").arg(tick, frameDigits, 10, QLatin1Char('0'));
            try {
                WriteDesignImage(panel, QDir(outDir).filePath(name), TImageFileFormat::ifPng);
            } catch (const EUserError &e) {
                err(QStringLiteral("zephra-cli simulate: %1: %2").arg(path, e.message()));
                return 1;
            }
            log << QStringLiteral("tick %1 frame %2 state %3").arg(tick).arg(name, process.CurrentState());
            ++frames;
        }
        // Moved last, so tick n runs at start plus n times 100 ms and tick 0 at the start itself.
        clock.advance(100);
    }
    // Keys left over are reported but do not change the exit status. With 600 ticks, a key at tick
    // 600 is already too late.
    for (; nextKey < keys.size(); ++nextKey)
        err(QStringLiteral("zephra-cli simulate: key %1 at tick %2 is after the last tick (%3); not pressed")
                .arg(demoKeyName(keys[nextKey].key))
                .arg(keys[nextKey].tick)
                .arg(ticks - 1));

    for (auto &[moviePath, movie] : movies) {
        try {
            movie->Finish();
        } catch (const EUserError &e) {
            progress.reset();
            err(QStringLiteral("zephra-cli simulate: %1").arg(e.message()));
            return 1;
        }
    }
    progress.reset();
    // Flash movies are known to have stopped, and movies to be damaged, only
    // once the run painted them.
    for (const QString &problem : mediaProblems.problems()) err(QStringLiteral("%1: %2").arg(path, problem));
    // Added only after the loop above has printed them, so that they count for the exit status
    // without the load problems being printed twice.
    problems << mediaProblems.problems();
    for (const auto &[moviePath, movie] : movies)
        out(QStringLiteral("wrote %1 (%2 frames, %3 x %4, 10 per second, seed %5)")
                .arg(moviePath)
                .arg(ticks)
                .arg(movie->MovieSize().width())
                .arg(movie->MovieSize().height())
                .arg(seed));
    // Without a folder the log is dropped and the movies are the whole result.
    if (outDir.isEmpty())
        return problems.isEmpty() ? 0 : 2;

    const QString logPath = QDir(outDir).filePath(QStringLiteral("simulate.log"));
    try {
        writeFileAtomically(logPath, (log.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    } catch (const EUserError &e) {
        err(QStringLiteral("zephra-cli simulate: %1").arg(e.message()));
        return 1;
    }
    out(QStringLiteral("wrote %1 frames and %2 (%3 ticks of 100 ms, seed %4)")
            .arg(frames)
            .arg(logPath)
            .arg(ticks)
            .arg(seed));
    return problems.isEmpty() ? 0 : 2;
}

} // namespace zp::cli
