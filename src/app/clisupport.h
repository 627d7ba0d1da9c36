#pragma once
// The front end every zephra-cli command shares: printing, the argument
// parser, the user interface the core talks to while a command runs, and
// scopes that put back what a command changes in the process.
#include "media/flashpictobj.h"
#include "media/moviebackend.h"
#include "platform/clock.h"
#include "platform/userinterface.h"
#include "surface/timedatedisplay.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zp::cli {

constexpr int kUsageStatus = 64; // bad arguments
constexpr int kFailedStatus = 1; // the work itself failed

void err(const QString &text); // a line on stderr
void out(const QString &text); // a line on stdout

// The largest file taken for a layout. A layout with hundreds of elements is
// a few megabytes; anything far beyond is not one, and reading it whole would
// only cost memory.
constexpr qint64 kMaxLayoutBytes = qint64(64) << 20;

// Empty when path is a file that can be opened for reading; otherwise why not.
QString inputFileProblem(const QString &path);
// Empty when path is a file that can be read as a layout; otherwise why not
// ("file not found", "is a folder, not a layout file", the system's reason...).
QString layoutFileProblem(const QString &path);
// Why a file whose store holds no [Master] section is not a layout: empty,
// UTF-16 text without its byte order mark, binary data, or other text.
QString notALayoutProblem(const QString &path);
// Empty when the folder dir exists or can be made; otherwise why not.
QString outputFolderProblem(const QString &dir);

// One command's arguments. Every option takes a value, written "--name value"
// or "--name=value" ("-o value" for the output); the rest are positional.
class TCommandArgs {
public:
    // options as typed on the command line: "-o", "--state", ...
    TCommandArgs(const QString &command, const QStringList &options);

    // False after printing why; the command then exits with kUsageStatus.
    bool parse(const QStringList &args);

    const QString &command() const { return fCommand; }
    QStringList positional() const { return fParser.positionalArguments(); }
    bool has(const QString &option) const;
    QString value(const QString &option, const QString &fallback = QString()) const;

    // The option as a whole number from low to high; value is left alone when
    // the option is not given. False after printing why.
    bool number(const QString &option, qint64 low, qint64 high, qint64 &value) const;
    bool number(const QString &option, int low, int high, int &value) const;
    // The option as "YYYY-MM-DD hh:mm"; value is left alone when not given.
    bool dateTime(const QString &option, QDateTime &value) const;
    // The option as a locale name such as "de_DE"; nullopt when not given.
    bool locale(const QString &option, std::optional<QLocale> &value) const;

    // Prints "zephra-cli COMMAND: problem (try ...)" and returns kUsageStatus.
    int usage(const QString &problem) const;

private:
    static QString key(const QString &option);

    QString fCommand;
    QStringList fOptions;
    QCommandLineParser fParser;
};

// The user interface while a command runs: messages go to stderr (Print) or
// into messages for the command to report its own way (Collect). Status texts
// draw a progress bar when stderr is a terminal and plain lines otherwise.
// Questions get their default button; the design-set file conflict question
// gets the answer chosen by --on-conflict. Installed for its lifetime.
class TCliUserInterface : public IUserInterface {
public:
    enum class TMode { Print, Collect };
    explicit TCliUserInterface(TMode mode = TMode::Print, TMsgResult conflictAnswer = TMsgResult::mrYes);
    ~TCliUserInterface() override;
    TCliUserInterface(const TCliUserInterface &) = delete;
    TCliUserInterface &operator=(const TCliUserInterface &) = delete;

    TMsgResult messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                          const QString &caption = QString()) override;
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    void setStatusText(const QString &text) override;
    QString statusText() const override { return fStatus; }
    void setProgress(int percent) override;
    void beep() override {}

    QStringList messages; // what Collect kept

private:
    void drawBar();
    void endBar();

    TMode fMode;
    TMsgResult fConflictAnswer;
    bool fTerminal;
    bool fBarShown = false;
    QString fStatus;
    QSet<QString> fPrinted;
    int fPercent = 0;
    IUserInterface *fPrevious;
};

// Message-box text for a terminal: the boxes break lines with CR as well as LF.
QString forTerminal(QString text);

// The clock the command runs on; the previous one comes back afterwards.
class TClockScope {
public:
    explicit TClockScope(IClock *clock);
    ~TClockScope();
    TClockScope(const TClockScope &) = delete;
    TClockScope &operator=(const TClockScope &) = delete;

private:
    IClock *fPrevious;
};

// The names and patterns time/date displays use while the command runs:
// the locale's when one is given, else the fixed default.
class TDateTimeLocaleScope {
public:
    explicit TDateTimeLocaleScope(const std::optional<QLocale> &locale);
    ~TDateTimeLocaleScope();
    TDateTimeLocaleScope(const TDateTimeLocaleScope &) = delete;
    TDateTimeLocaleScope &operator=(const TDateTimeLocaleScope &) = delete;

private:
    TDateTimeFormatSettings fPrevious;
};

// Collects, while it lives, what went wrong with media as a command painted
// the design: the Flash movies that stopped playing and the movies FFmpeg
// found damaged (its own error lines, which never reach stderr raw). One
// line per movie file, for the command to report with its other problems.
class TMediaProblemScope {
public:
    TMediaProblemScope();
    ~TMediaProblemScope();
    TMediaProblemScope(const TMediaProblemScope &) = delete;
    TMediaProblemScope &operator=(const TMediaProblemScope &) = delete;

    QStringList problems() const;

private:
    QStringList fFlashProblems;
    QSet<QString> fFlashFiles;
    TFlashProblemHandler fPreviousFlash;
    struct TDamage {
        QString fileName, firstLine;
        qint64 lines = 0;
    };
    QList<TDamage> fDamaged;
    TMovieNoteHandler fPreviousMovie;
};

} // namespace zp::cli
