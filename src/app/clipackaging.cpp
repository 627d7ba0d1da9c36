#include "app/commands.h"

#include "packaging/collectionbuilder.h"
#include "packaging/collectionopener.h"
#include "packaging/designset.h"
#include "packaging/usbinstaller.h"
#include "packaging/userfonts.h"
#include "packaging/packagingsettings.h"
#include "platform/errors.h"
#include "platform/userinterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace zp::cli {

namespace {

constexpr int kUsage = 64;
constexpr int kFailed = 1;

QString forTerminal(QString text)
{
    // Message boxes break lines with CR as well as LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text;
}

// Messages on stderr; a progress bar when stderr is a terminal, plain status
// lines otherwise. Questions get fixed answers: Abort for a missing font, and
// the chosen answer for a design-set file conflict.
class TCliUserInterface : public IUserInterface {
public:
    explicit TCliUserInterface(TMsgResult conflictAnswer = TMsgResult::mrYes)
        : fConflictAnswer(conflictAnswer), fTerminal(isatty(fileno(stderr)) != 0)
    {
        setUserInterface(this);
    }
    ~TCliUserInterface() override
    {
        endBar();
        setUserInterface(nullptr);
    }

    TMsgResult messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons, const QString & = QString()) override
    {
        endBar();
        const char *prefix = kind == TMsgKind::mkError     ? "error: "
                             : kind == TMsgKind::mkWarning ? "warning: "
                                                           : "";
        TMsgResult answer = TMsgResult::mrOK;
        QString note;
        switch (buttons) {
        case TMsgButtons::mbOK:
        case TMsgButtons::mbOKCancel: answer = TMsgResult::mrOK; break;
        case TMsgButtons::mbYesNo:
        case TMsgButtons::mbYesNoCancel: answer = TMsgResult::mrYes; break;
        case TMsgButtons::mbAbortIgnore:
            answer = TMsgResult::mrAbort;
            note = QStringLiteral(" [Abort]");
            break;
        case TMsgButtons::mbCancel: answer = TMsgResult::mrCancel; break;
        case TMsgButtons::mbYesNoIgnore:
            answer = fConflictAnswer;
            note = answer == TMsgResult::mrYes  ? QStringLiteral(" [Yes: --on-conflict rename]")
                   : answer == TMsgResult::mrNo ? QStringLiteral(" [No: --on-conflict existing]")
                                                : QStringLiteral(" [Ignore: --on-conflict new]");
            break;
        }
        std::fprintf(stderr, "zephra-cli: %s%s%s\n", prefix, qPrintable(forTerminal(text)), qPrintable(note));
        return answer;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    void setStatusText(const QString &text) override
    {
        if (text == fStatus)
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
    QString statusText() const override { return fStatus; }
    void setProgress(int percent) override
    {
        percent = qBound(0, percent, 100);
        if (percent == fPercent)
            return;
        fPercent = percent;
        if (fTerminal)
            drawBar();
    }
    void beep() override {}

private:
    void drawBar()
    {
        if (fPercent == 0 && fStatus.isEmpty()) {
            endBar();
            return;
        }
        const int filled = fPercent * 30 / 100;
        const QString bar = QString(filled, '#') + QString(30 - filled, '.');
        std::fprintf(stderr, "\r\033[K[%s] %3d%% %s", qPrintable(bar), fPercent, qPrintable(fStatus.left(60)));
        std::fflush(stderr);
        fBarShown = true;
    }
    void endBar()
    {
        if (fBarShown) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
            fBarShown = false;
        }
    }

    TMsgResult fConflictAnswer;
    bool fTerminal;
    bool fBarShown = false;
    QString fStatus;
    QSet<QString> fPrinted;
    int fPercent = 0;
};

struct TParsed {
    QStringList positional;
    QHash<QString, QString> options;
    QString error;
};

// Options all take a value: "-o X", "--name X" or "--name=X".
TParsed parse(const QStringList &args, const QStringList &known)
{
    TParsed p;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith('-') || a == QLatin1String("-")) {
            p.positional.append(a);
            continue;
        }
        QString name = a, value;
        const qsizetype eq = a.indexOf('=');
        if (a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            p.error = QStringLiteral("option %1 needs a value").arg(a);
            return p;
        }
        if (!known.contains(name)) {
            p.error = QStringLiteral("unknown option %1").arg(name);
            return p;
        }
        p.options.insert(name, value);
    }
    return p;
}

int usage(const QString &command, const QString &problem)
{
    std::fprintf(stderr, "zephra-cli %s: %s (see zephra-cli %s --help)\n", qPrintable(command), qPrintable(problem),
                 qPrintable(command));
    return kUsage;
}

int failed(const EUserError &e)
{
    // Which font, in front of the system's own text.
    const auto *font = dynamic_cast<const EFontError *>(&e);
    const QString context = font ? QStringLiteral("font \"%1\": ").arg(font->fontName()) : QString();
    std::fprintf(stderr, "zephra-cli: %s%s\n", qPrintable(context), qPrintable(forTerminal(e.message())));
    return kFailed;
}

// The one input and the -o output every packaging command takes.
bool inputAndOutput(const QString &command, const TParsed &p, QString &input, QString &output, int &status)
{
    if (!p.error.isEmpty()) {
        status = usage(command, p.error);
        return false;
    }
    if (p.positional.size() != 1) {
        status = usage(command, p.positional.isEmpty() ? QStringLiteral("name one input file")
                                                       : QStringLiteral("name only one input file"));
        return false;
    }
    output = p.options.value(QStringLiteral("-o"));
    if (output.isEmpty()) {
        status = usage(command, QStringLiteral("-o is required"));
        return false;
    }
    input = QFileInfo(p.positional.first()).absoluteFilePath();
    output = QFileInfo(output).absoluteFilePath();
    if (!QFileInfo(input).isFile()) {
        std::fprintf(stderr, "zephra-cli: Configuration File not Found\n%s\n", qPrintable(QDir::toNativeSeparators(input)));
        status = kFailed;
        return false;
    }
    return true;
}

QString readPasswordFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EUserError(QStringLiteral("Cannot read the password file \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), f.errorString()));
    QString pw = QString::fromUtf8(f.readLine());
    while (pw.endsWith('\n') || pw.endsWith('\r'))
        pw.chop(1);
    if (pw.isEmpty())
        throw EUserError(QStringLiteral("The password file \"%1\" holds no password on its first line")
                             .arg(QDir::toNativeSeparators(path)));
    return pw;
}

// The password read from the --password-file option; null when it is not given.
QString passwordFileOption(const TParsed &p)
{
    const QString option = QStringLiteral("--password-file");
    return p.options.contains(option) ? readPasswordFile(p.options.value(option)) : QString();
}

bool isCollectionPath(const QString &path) { return QFileInfo(path).suffix().toLower() == QLatin1String("zip"); }

// A packaging command on its one input and -o output: work returns the path
// printed on success; its EUserError is reported and fails the command.
int runPackaging(const QString &command, const TParsed &p,
                 const std::function<QString(const QString &input, const QString &output)> &work,
                 TMsgResult conflictAnswer = TMsgResult::mrYes)
{
    QString input, output;
    int status = 0;
    if (!inputAndOutput(command, p, input, output, status))
        return status;
    TCliUserInterface ui(conflictAnswer);
    try {
        const QString result = work(input, output);
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(result)));
    } catch (const EUserError &e) {
        return failed(e);
    }
    return 0;
}

} // namespace

int cmdCollect(const QStringList &args)
{
    const TParsed p = parse(args, {QStringLiteral("-o")});
    return runPackaging(QStringLiteral("collect"), p, [](const QString &layout, const QString &archive) {
        CollectForTransfer(layout, archive);
        return archive;
    });
}

int cmdUsbInstaller(const QStringList &args)
{
    const TParsed p = parse(args, {QStringLiteral("-o"), QStringLiteral("--password-file")});
    return runPackaging(QStringLiteral("usb-installer"), p, [&p](const QString &input, const QString &target) {
        QString password = passwordFileOption(p);
        if (password.isNull())
            password = InstallerPassword();
        if (isCollectionPath(input)) {
            // Only a real collection goes into an installer.
            FindCollectionLayout(input);
            MakeUsbInstaller(QString(), input, target, password);
        } else {
            MakeUsbInstaller(input, QString(), target, password);
        }
        return target;
    });
}

int cmdExtract(const QStringList &args)
{
    const TParsed p = parse(args, {QStringLiteral("-o"), QStringLiteral("--password-file")});
    return runPackaging(QStringLiteral("extract"), p, [&p](const QString &input, const QString &folder) {
        const QString password = passwordFileOption(p);
        TCollectionFolders folders; // holds an unwrapped installer until we are done
        QString collection = folders.UnwrapUsbInstaller(input, password);
        if (collection.isEmpty())
            collection = input;
        if (FindCollectionLayout(collection).isEmpty())
            throw EUserError(QStringLiteral("Not a collection or USB installer: ") + QDir::toNativeSeparators(input));
        return ExtractCollectionInto(collection, folder);
    });
}

int cmdDesignSet(const QStringList &args)
{
    const TParsed p = parse(args, {QStringLiteral("-o"), QStringLiteral("--on-conflict")});
    const QString conflict = p.options.value(QStringLiteral("--on-conflict"), QStringLiteral("rename"));
    TMsgResult answer;
    if (conflict == QLatin1String("rename"))
        answer = TMsgResult::mrYes;
    else if (conflict == QLatin1String("existing"))
        answer = TMsgResult::mrNo;
    else if (conflict == QLatin1String("new"))
        answer = TMsgResult::mrIgnore;
    else
        return usage(QStringLiteral("design-set"), QStringLiteral("--on-conflict takes rename, existing or new"));
    return runPackaging(QStringLiteral("design-set"), p, MakeDesignSet, answer);
}

} // namespace zp::cli
