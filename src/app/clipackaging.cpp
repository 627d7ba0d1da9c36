/*
 * Runs the terminal commands that pack and unpack designs: collecting a layout, building a USB
 * installer, extracting a collection and making a design set. Each command parses its own options,
 * then hands a work function to runPackaging, which checks the input and output paths, runs the
 * work and prints the path it returns. Mistakes in the arguments end with a usage status before
 * any work starts, while an EUserError thrown by the work is printed to standard error and becomes
 * kFailedStatus. The commands share no state; what the work needs reaches it through parameters
 * and lambda captures.
 */
#include "app/commands.h"

#include "app/clisupport.h"

#include "packaging/collectionbuilder.h"
#include "packaging/collectionopener.h"
#include "packaging/designset.h"
#include "packaging/usbinstaller.h"
#include "packaging/userfonts.h"
#include "packaging/packagingsettings.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "surface/designfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

namespace zp::cli {

namespace {

// Prints one error to standard error and returns the status for the caller to pass on. The cast
// gives null for an error that is not an EFontError, and the context then stays empty.
int failed(const EUserError &e)
{
    // Which font, in front of the system's own text.
    const auto *font = dynamic_cast<const EFontError *>(&e);
    const QString context = font ? QStringLiteral("font \"%1\": ").arg(font->fontName()) : QString();
    std::fprintf(stderr, "zephra-cli: %s%s\n", qPrintable(context), qPrintable(forTerminal(e.message())));
    return kFailedStatus;
}

// Goes by the last suffix alone, whatever its case: "Set.ZIP" and "set.v2.zip" both count, and the
// content is not looked at here.
bool isCollectionPath(const QString &path) { return QFileInfo(path).suffix().toLower() == QLatin1String("zip"); }

// The one input and the -o output every packaging command takes.
bool inputAndOutput(const TCommandArgs &p, QString &input, QString &output, int &status)
{
    // Argument mistakes are reported first, then a missing file, then an unreadable one. On false,
    // status holds the exit code; on true, it is left as the caller set it, and both paths are
    // absolute.
    const QStringList positional = p.positional();
    if (positional.size() != 1) {
        status = p.usage(positional.isEmpty() ? QStringLiteral("name one input file")
                                              : QStringLiteral("name only one input file"));
        return false;
    }
    output = p.value(QStringLiteral("-o"));
    if (output.isEmpty()) {
        status = p.usage(QStringLiteral("-o is required"));
        return false;
    }
    input = QFileInfo(positional.first()).absoluteFilePath();
    output = QFileInfo(output).absoluteFilePath();
    if (!QFileInfo::exists(input)) {
        std::fprintf(stderr, "zephra-cli: Configuration File not Found\n%s\n", qPrintable(QDir::toNativeSeparators(input)));
        status = kFailedStatus;
        return false;
    }
    // The suffix picks the check: a .zip is tested as a plain input file, anything else as a
    // layout. An empty string means no problem was found.
    QString why = isCollectionPath(input) ? inputFileProblem(input) : layoutFileProblem(input);
    // Collecting needs only the references, so text without a [Master] section
    // is taken; empty, binary and BOM-less UTF-16 files are not text to take.
    if (why.isEmpty() && !isCollectionPath(input) && !HoldsLayout(TLargeIniFile(input)) &&
        notALayoutProblem(input) != NotALayoutReason())
        why = notALayoutProblem(input);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "zephra-cli %s: cannot read \"%s\": %s\n", qPrintable(p.command()),
                     qPrintable(QDir::toNativeSeparators(input)), qPrintable(why));
        status = kFailedStatus;
        return false;
    }
    return true;
}

// Returns the first line of the file as UTF-8 text. The result is not empty, because an empty
// first line throws; passwordFileOption relies on that.
QString readPasswordFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EUserError(QStringLiteral("Cannot read the password file \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), f.errorString()));
    QString pw = QString::fromUtf8(f.readLine());
    // Strips the line ending of either kind, so "abc\r\n" gives "abc". Spaces are kept, as they
    // can be part of the password.
    while (pw.endsWith('\n') || pw.endsWith('\r'))
        pw.chop(1);
    if (pw.isEmpty())
        throw EUserError(QStringLiteral("The password file \"%1\" holds no password on its first line")
                             .arg(QDir::toNativeSeparators(path)));
    return pw;
}

// The password read from the --password-file option; null when it is not given.
QString passwordFileOption(const TCommandArgs &p)
{
    const QString option = QStringLiteral("--password-file");
    // Null stands for an option that was not given, which callers can tell apart because
    // readPasswordFile throws instead of returning an empty password.
    return p.has(option) ? readPasswordFile(p.value(option)) : QString();
}

// A packaging command on its one input and -o output: work returns the path
// printed on success; its EUserError is reported and fails the command.
int runPackaging(const TCommandArgs &p, const std::function<QString(const QString &input, const QString &output)> &work,
                 TMsgResult conflictAnswer = TMsgResult::mrYes)
{
    QString input, output;
    int status = 0;
    if (!inputAndOutput(p, input, output, status))
        return status;
    // Declared outside the try block, so it exists for the whole of the work and still while an
    // error is being reported.
    TCliUserInterface ui(TCliUserInterface::TMode::Print, conflictAnswer);
    try {
        // The work runs to its end inside this call, which is why the commands may capture their
        // local TCommandArgs by reference. Exceptions other than EUserError pass through to the
        // caller.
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
    TCommandArgs p(QStringLiteral("collect"), {QStringLiteral("-o")});
    if (!p.parse(args))
        return kUsageStatus;
    // The archive path is returned only after the collecting has finished without throwing, so a
    // printed path means success.
    return runPackaging(p, [](const QString &layout, const QString &archive) {
        CollectForTransfer(layout, archive);
        return archive;
    });
}

int cmdUsbInstaller(const QStringList &args)
{
    TCommandArgs p(QStringLiteral("usb-installer"), {QStringLiteral("-o"), QStringLiteral("--password-file")});
    if (!p.parse(args))
        return kUsageStatus;
    return runPackaging(p, [&p](const QString &input, const QString &target) {
        // Read inside the work, so that an unreadable password file is reported by runPackaging
        // like other failures.
        QString password = passwordFileOption(p);
        if (password.isNull())
            password = InstallerPassword();
        if (isCollectionPath(input)) {
            // Only a real collection goes into an installer.
            FindCollectionLayout(input);
            // The source goes into one of the first two arguments and the other stays null: here
            // the collection, in the other branch the layout.
            MakeUsbInstaller(QString(), input, target, password);
        } else {
            MakeUsbInstaller(input, QString(), target, password);
        }
        return target;
    });
}

int cmdExtract(const QStringList &args)
{
    TCommandArgs p(QStringLiteral("extract"), {QStringLiteral("-o"), QStringLiteral("--password-file")});
    if (!p.parse(args))
        return kUsageStatus;
    return runPackaging(p, [&p](const QString &input, const QString &folder) {
        const QString password = passwordFileOption(p);
        TCollectionFolders folders; // holds an unwrapped installer until we are done
        // An empty result means the input was not unwrapped, and it is then tried as a collection
        // itself. The password is null when no password file was given.
        QString collection = folders.UnwrapUsbInstaller(input, password);
        if (collection.isEmpty())
            collection = input;
        if (FindCollectionLayout(collection).isEmpty())
            throw EUserError(QStringLiteral("Not a collection or USB installer: ") + QDir::toNativeSeparators(input));
        int failure = 0;
        const QString layout = ExtractCollectionInto(collection, folder, &failure);
        // All or nothing: a script must not take part of a collection for the whole.
        if (failure > 0)
            throw EUserError(QStringLiteral("Not every entry of \"%1\" could be extracted, so nothing was put into \"%2\" (see above)")
                                 .arg(QDir::toNativeSeparators(input), QDir::toNativeSeparators(folder)));
        return layout;
    });
}

int cmdDesignSet(const QStringList &args)
{
    TCommandArgs p(QStringLiteral("design-set"), {QStringLiteral("-o"), QStringLiteral("--on-conflict")});
    if (!p.parse(args))
        return kUsageStatus;
    const QString conflict = p.value(QStringLiteral("--on-conflict"), QStringLiteral("rename"));
    TMsgResult answer;
    if (conflict == QLatin1String("rename"))
        answer = TMsgResult::mrYes;
    else if (conflict == QLatin1String("existing"))
        answer = TMsgResult::mrNo;
    else if (conflict == QLatin1String("new"))
        answer = TMsgResult::mrIgnore;
    else
        return p.usage(QStringLiteral("--on-conflict takes rename, existing or new"));
    // MakeDesignSet is itself the work: it takes the input and output paths, and the path it
    // returns is printed. The answer chosen above replaces the default mrYes, which is also what
    // "rename" gives.
    return runPackaging(p, MakeDesignSet, answer);
}

} // namespace zp::cli
