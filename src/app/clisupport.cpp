/*
 * Gives the commands their common ground: checks of paths, option parsing, messages and progress
 * on the terminal, and guards around process-wide settings. The path checks return an empty string
 * for success or a reason, and leave the printing to the caller. The option readers print their
 * own error, return false and leave the caller's value alone. The guards and the terminal
 * interface remember what was installed before them and put it back when destroyed, so nested ones
 * of a kind have to end in reverse order.
 */
#include "app/clisupport.h"

#include "surface/designfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace zp::cli {

// The text goes through "%s", so a percent sign in a path or message is not read as a format.
void err(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void out(const QString &text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

// ---- Input and output files -------------------------------------------------------------

QString inputFileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("file not found (a link to nothing)") : QStringLiteral("file not found");
    if (info.isDir())
        return QStringLiteral("is a folder, not a file");
    // Tested before the open below, because opening a pipe for reading can block until something
    // writes to it.
    if (!info.isFile())
        return QStringLiteral("is not a regular file");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    return QString();
}

QString layoutFileProblem(const QString &path)
{
    const QFileInfo info(path);
    // Tested here first only for the wording; inputFileProblem would turn a folder away too.
    if (info.isDir())
        return QStringLiteral("is a folder, not a layout file");
    if (const QString why = inputFileProblem(path); !why.isEmpty())
        return why;
    if (info.size() > kMaxLayoutBytes)
        return QStringLiteral("is %1 bytes, too large for a layout (at most %2)").arg(info.size()).arg(kMaxLayoutBytes);
    return QString();
}

QString notALayoutProblem(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    // The verdict rests on the first 64 KB, so a large file is not read whole just to word an
    // error.
    const QByteArray head = f.read(64 * 1024);
    if (head.isEmpty())
        return QStringLiteral("the file is empty, not a layout");
    // Text of two bytes a character without its BOM: NULs at every other place.
    qsizetype evenNuls = 0, oddNuls = 0, nuls = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head[i] != '\0')
            continue;
        ++nuls;
        // Plain Latin text in UTF-16 has a NUL in each pair: "[M" is 5B 00 4D 00 in little-endian
        // order, with NULs at odd places, and 00 5B 00 4D in big-endian order, with them at even
        // places.
        ++(i % 2 ? oddNuls : evenNuls);
    }
    const qsizetype half = head.size() / 2;
    // Four fifths of the pairs must have their NUL on the same side: 100 bytes make 50 pairs, so
    // 40 are enough. Without the half > 0 test a file of one byte would pass as 0 >= 0.
    if (half > 0 && (oddNuls * 10 >= half * 8 || evenNuls * 10 >= half * 8))
        return QStringLiteral("UTF-16 text without a byte order mark: save it as ANSI, or with its BOM");
    if (nuls > 0)
        return QStringLiteral("binary data, not layout text");
    return NotALayoutReason();
}

QString outputFolderProblem(const QString &dir)
{
    // mkpath also makes missing parent folders, so a successful check leaves the folder in place.
    if (QFileInfo(dir).isDir() || QDir().mkpath(dir))
        return QString();
    // Why not: the nearest part of the path that exists.
    QString existing = QFileInfo(dir).absoluteFilePath();
    // The root is its own parent, and the second test ends the climb there. If /a/b is a file,
    // asking for /a/b/c stops at /a/b and names it as the obstacle.
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    if (!QFileInfo(existing).isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(QDir::toNativeSeparators(existing));
    return QStringLiteral("cannot make folders in \"%1\"").arg(QDir::toNativeSeparators(existing));
}

// ---- Arguments ----------------------------------------------------------------------

TCommandArgs::TCommandArgs(const QString &command, const QStringList &options) : fCommand(command), fOptions(options)
{
    // Qt wants option names without their dashes, and naming a value is what makes the option take
    // one.
    for (const QString &option : options)
        fParser.addOption(QCommandLineOption(key(option), QString(), QStringLiteral("value")));
}

QString TCommandArgs::key(const QString &option)
{
    QString name = option;
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

bool TCommandArgs::parse(const QStringList &args)
{
    // The parser skips the first entry as the program name, so one is put in front; otherwise the
    // first real argument would be lost.
    if (fParser.parse(QStringList{QStringLiteral("zephra-cli")} + args))
        return true;
    const QStringList unknown = fParser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        usage(QStringLiteral("unknown option \"%1%2\"").arg(name.size() == 1 ? "-" : "--", name));
    } else if (!args.isEmpty() && fOptions.contains(args.last())) {
        // Every option takes a value: the only one that can miss it is the last.
        usage(QStringLiteral("option %1 needs a value").arg(args.last()));
    } else {
        usage(fParser.errorText());
    }
    return false;
}

bool TCommandArgs::has(const QString &option) const { return fParser.isSet(key(option)); }

QString TCommandArgs::value(const QString &option, const QString &fallback) const
{
    return has(option) ? fParser.value(key(option)) : fallback;
}

bool TCommandArgs::number(const QString &option, qint64 low, qint64 high, qint64 &value) const
{
    if (!has(option))
        return true;
    const QString text = this->value(option);
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // ok is false for text such as "1.5" and for numbers too big for 64 bits. Both limits are
    // themselves allowed.
    if (!ok || v < low || v > high) {
        err(QStringLiteral("zephra-cli %1: %2 must be a whole number from %3 to %4, not \"%5\"")
                .arg(fCommand, option)
                .arg(low)
                .arg(high)
                .arg(text));
        return false;
    }
    value = v;
    return true;
}

bool TCommandArgs::number(const QString &option, int low, int high, int &value) const
{
    // Starting from the caller's value means an option not given writes the same number back. The
    // limits are ints, so the cast back cannot overflow.
    qint64 v = value;
    if (!number(option, qint64(low), qint64(high), v))
        return false;
    value = int(v);
    return true;
}

bool TCommandArgs::dateTime(const QString &option, QDateTime &value) const
{
    if (!has(option))
        return true;
    // A date that does not exist, such as 2026-02-30, comes back invalid and is refused like a
    // misspelt one.
    const QDateTime when = QDateTime::fromString(this->value(option).trimmed(), QStringLiteral("yyyy-MM-dd hh:mm"));
    if (!when.isValid()) {
        err(QStringLiteral("zephra-cli %1: %2 must be \"YYYY-MM-DD hh:mm\", not \"%3\"")
                .arg(fCommand, option, this->value(option)));
        return false;
    }
    value = when;
    return true;
}

bool TCommandArgs::locale(const QString &option, std::optional<QLocale> &value) const
{
    if (!has(option))
        return true;
    const QString name = this->value(option).trimmed();
    const QLocale locale(name);
    // Qt falls back to the C locale for names it does not know.
    if (locale.language() == QLocale::C && name != QLatin1String("C") && name != QLatin1String("POSIX")) {
        err(QStringLiteral("zephra-cli %1: %2 must name a locale such as en_US or de_DE, not \"%3\"")
                .arg(fCommand, option, name));
        return false;
    }
    value = locale;
    return true;
}

int TCommandArgs::usage(const QString &problem) const
{
    // Both texts go in with one arg call, so a percent sequence inside problem stays as it is, and
    // the command name fills both places marked %1.
    err(QStringLiteral("zephra-cli %1: %2 (try zephra-cli %1 --help)").arg(fCommand, problem));
    return kUsageStatus;
}

// ---- User interface -------------------------------------------------------------------

QString forTerminal(QString text)
{
    // The pairs go first; otherwise the CR of each CR LF would become a second line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TCliUserInterface::TCliUserInterface(TMode mode, TMsgResult conflictAnswer)
    : fMode(mode), fConflictAnswer(conflictAnswer), fTerminal(isatty(fileno(stderr)) != 0),
      fPrevious(&userInterface())
{
    setUserInterface(this);
}

TCliUserInterface::~TCliUserInterface()
{
    endBar();
    setUserInterface(fPrevious);
}

TMsgResult TCliUserInterface::messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons, const QString &)
{
    // Worked out before the mode is looked at, so a question gets the same answer whether its text
    // is printed or collected.
    const TMsgResult answer = buttons == TMsgButtons::mbYesNoIgnore ? fConflictAnswer : defaultAnswer(buttons);
    if (fMode == TMode::Collect) {
        messages << text;
        return answer;
    }
    // The bar has no line end, so it is wiped first or the message would run on behind it. It
    // returns with the next change of status or percentage.
    endBar();
    const char *prefix = kind == TMsgKind::mkError     ? "error: "
                         : kind == TMsgKind::mkWarning ? "warning: "
                                                       : "";
    // Say which button the program pressed where there was a real choice.
    QString note;
    if (buttons == TMsgButtons::mbAbortIgnore)
        note = QStringLiteral(" [Abort]");
    else if (buttons == TMsgButtons::mbYesNoIgnore)
        note = answer == TMsgResult::mrYes  ? QStringLiteral(" [Yes: --on-conflict rename]")
               : answer == TMsgResult::mrNo ? QStringLiteral(" [No: --on-conflict existing]")
                                            : QStringLiteral(" [Ignore: --on-conflict new]");
    std::fprintf(stderr, "zephra-cli: %s%s%s\n", prefix, qPrintable(forTerminal(text)), qPrintable(note));
    return answer;
}

void TCliUserInterface::setStatusText(const QString &text)
{
    if (fMode == TMode::Collect || text == fStatus)
        return;
    fStatus = text;
    if (fTerminal)
        drawBar();
    else if (!text.isEmpty() && !fPrinted.contains(text)) {
        // Plain lines: each step once, not the texts put back afterwards.
        fPrinted.insert(text);
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
}

void TCliUserInterface::setProgress(int percent)
{
    // Clamped before the comparison, so 120 after 100 counts as no change and draws nothing.
    percent = qBound(0, percent, 100);
    if (fMode == TMode::Collect || percent == fPercent)
        return;
    fPercent = percent;
    if (fTerminal)
        drawBar();
}

void TCliUserInterface::drawBar()
{
    // No progress and no status text together mean that nothing is under way, so the bar is
    // removed instead of drawn empty.
    if (fPercent == 0 && fStatus.isEmpty()) {
        endBar();
        return;
    }
    // The bar has 30 cells and the division rounds down: 50 percent fills 15 and 99 percent 29, so
    // it is full only at 100.
    const int filled = fPercent * 30 / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(30 - filled, QLatin1Char('.'));
    // The carriage return and the erase code clear the old line first, so a shorter text leaves
    // nothing behind. Without a line end the output needs the flush to show.
    std::fprintf(stderr, "\r\033[K[%s] %3d%% %s", qPrintable(bar), fPercent, qPrintable(fStatus.left(60)));
    std::fflush(stderr);
    fBarShown = true;
}

void TCliUserInterface::endBar()
{
    // Only drawBar sets the flag, and it runs only on a terminal, so no control codes reach a
    // redirected stderr.
    if (fBarShown) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        fBarShown = false;
    }
}

// ---- Scopes -----------------------------------------------------------------------------

TClockScope::TClockScope(IClock *clock) : fPrevious(&zp::clock()) { setClock(clock); }
// The clock is not owned: it has to live until this has put the previous one back.
TClockScope::~TClockScope() { setClock(fPrevious); }

TDateTimeLocaleScope::TDateTimeLocaleScope(const std::optional<QLocale> &locale)
    : fPrevious(TDateTimeFormatSettings::Default())
{
    if (locale)
        TDateTimeFormatSettings::SetDefault(TDateTimeFormatSettings::FromLocale(*locale));
}
TDateTimeLocaleScope::~TDateTimeLocaleScope() { TDateTimeFormatSettings::SetDefault(fPrevious); }

TMediaProblemScope::TMediaProblemScope()
{
    // The handlers capture this object, so they must not outlast it; the destructor hands the
    // earlier ones back. Those are not called in the meantime.
    fPreviousFlash = SetFlashProblemHandler([this](const QString &fileName, const QString &problem) {
        // Every element showing the movie gives up on it alike: it is named once.
        if (fFlashFiles.contains(fileName))
            return;
        fFlashFiles.insert(fileName);
        fFlashProblems << QStringLiteral("Flash movie \"%1\" does not play: %2").arg(fileName, problem);
    });
    fPreviousMovie = SetMovieNoteHandler([this](const QString &fileName, const QString &line) {
        // Only the first line for a file is kept and later ones are counted, so a badly damaged
        // movie cannot flood the report.
        for (TDamage &d : fDamaged)
            if (d.fileName == fileName) {
                ++d.lines;
                return;
            }
        fDamaged.append({fileName, line, 1});
    });
}

TMediaProblemScope::~TMediaProblemScope()
{
    SetFlashProblemHandler(std::move(fPreviousFlash));
    SetMovieNoteHandler(std::move(fPreviousMovie));
}

QStringList TMediaProblemScope::problems() const
{
    QStringList lines = fFlashProblems;
    for (const TDamage &d : fDamaged) {
        QString line = QStringLiteral("Movie \"%1\" is damaged: %2").arg(d.fileName, d.firstLine);
        // The count includes the line already shown, so three lines in all read "and 2 more".
        if (d.lines > 1)
            line += QStringLiteral(" (and %1 more such lines from FFmpeg)").arg(d.lines - 1);
        lines << line;
    }
    return lines;
}

} // namespace zp::cli
