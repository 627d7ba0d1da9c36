/*
 * Keeps a crash copy of the open design and hands leftovers back at the next start. A timer and
 * the document's saved signal drive Tick(), which writes a .path file naming the design and a .zyn
 * copy, or deletes both when nothing is modified. The keeper holds a .lock file with the same base
 * name while it lives; Orphans() takes a copy whose lock it can acquire as abandoned, and
 * OfferRecovery() asks the user about those one by one.
 */
#include "editor/recovery.h"

#include "editor/designdocument.h"
#include "platform/atomicfile.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "surface/designfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace zp {

namespace {

QString ReadOriginal(const QString &pathFile)
{
    // A missing or unreadable .path file gives an empty string, which OfferRecovery() treats like
    // a design that was never saved.
    QFile f(pathFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

QString TRecoveryKeeper::Folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value would make the folder depend on the working directory, and a later start
    // could look elsewhere for the copies.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/zephra-designer/recovery");
}

TRecoveryKeeper::TRecoveryKeeper(TDesignDocument &document, QObject *parent)
    : QObject(parent), fDocument(document)
{
    // The process id alone can come round again after a crash; the start time in milliseconds
    // keeps a new designer off the files of an old one.
    fId = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    QDir().mkpath(Folder());
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Held while this designer runs: a copy whose lock is free was left behind.
    fLock = std::make_unique<QLockFile>(QDir(Folder()).filePath(fId + QStringLiteral(".lock")));
    // Zero turns off expiry by age, which by default is 30 seconds; otherwise a designer running
    // longer would look dead to another one. A lock whose process is gone can still be taken.
    fLock->setStaleLockTime(0);
    fLock->tryLock(0);
    // The limits keep 0 or a negative setting from making the timer fire without pause, and 3600 *
    // 1000 = 3600000 ms fits an int.
    const int seconds = std::clamp(settings().readInteger(QStringLiteral("Recovery"), QStringLiteral("IntervalSeconds"), 60), 1, 3600);
    fTimer.setInterval(seconds * 1000);
    connect(&fTimer, &QTimer::timeout, this, &TRecoveryKeeper::Tick);
    fTimer.start();
    // Without this, the copy of work just saved would stay until the next timeout.
    connect(&fDocument, &TDesignDocument::saved, this, &TRecoveryKeeper::Tick);
    // A design that goes was saved or given up by the user's own answer.
    connect(&fDocument, &TDesignDocument::panelChanged, this, &TRecoveryKeeper::RemoveOwnCopy);
}

TRecoveryKeeper::~TRecoveryKeeper()
{
    // The files go before the lock: in the other order, another designer starting now could find a
    // copy with a free lock and offer it.
    RemoveOwnCopy();
    fLock->unlock();
}

QString TRecoveryKeeper::CopyPath() const { return QDir(Folder()).filePath(fId + QStringLiteral(".zyn")); }

bool TRecoveryKeeper::HasCopy() const { return QFileInfo(CopyPath()).isFile(); }

void TRecoveryKeeper::RemoveOwnCopy()
{
    QFile::remove(CopyPath());
    QFile::remove(QDir(Folder()).filePath(fId + QStringLiteral(".path")));
}

void TRecoveryKeeper::Tick()
{
    bool modified = false;
    try {
        modified = fDocument.IsDesignModified();
    } catch (const EUserError &) {
        // When the check itself fails, assume there is work to lose; false would delete the
        // existing copy.
        modified = true;
    }
    if (!modified) {
        RemoveOwnCopy();
        return;
    }
    try {
        // The name first: a copy never stands without the file it belongs to.
        writeFileAtomically(QDir(Folder()).filePath(fId + QStringLiteral(".path")), fDocument.DesignFilename().toUtf8(),
                            TFileAccess::taOwnerOnly);
        writeFileAtomically(CopyPath(), LayoutBytes(*fDocument.Panel()), TFileAccess::taOwnerOnly);
    } catch (const EUserError &e) {
        // Not worth interrupting the user for; the next tick tries again.
        userInterface().setStatusText(QStringLiteral("Recovery copy not written: ") + e.message());
    }
}

std::vector<TRecoveryCopy> TRecoveryKeeper::Orphans()
{
    std::vector<TRecoveryCopy> found;
    const QDir dir(Folder());
    for (const QFileInfo &copy : dir.entryInfoList({QStringLiteral("*.zyn")}, QDir::Files)) {
        const QString id = copy.completeBaseName();
        QLockFile lock(dir.filePath(id + QStringLiteral(".lock")));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // its designer still runs
        lock.unlock();
        found.push_back({copy.absoluteFilePath(), ReadOriginal(dir.filePath(id + QStringLiteral(".path"))),
                         copy.lastModified()});
    }
    std::sort(found.begin(), found.end(), [](const TRecoveryCopy &a, const TRecoveryCopy &b) { return a.written > b.written; });
    return found;
}

void TRecoveryKeeper::Remove(const TRecoveryCopy &copy)
{
    // The companion files are found from the copy's own path, so 12-34.zyn also takes 12-34.path
    // and 12-34.lock with it.
    const QFileInfo info(copy.layout);
    const QDir dir = info.absoluteDir();
    const QString id = info.completeBaseName();
    QFile::remove(copy.layout);
    QFile::remove(dir.filePath(id + QStringLiteral(".path")));
    QFile::remove(dir.filePath(id + QStringLiteral(".lock")));
}

bool OfferRecovery(TDesignDocument &document)
{
    bool recovered = false;
    for (const TRecoveryCopy &copy : TRecoveryKeeper::Orphans()) {
        const QString name = copy.original.isEmpty() ? QStringLiteral("New File") : copy.original;
        const QString text = QStringLiteral("The designer did not end normally. Unsaved work on %1 was kept at %2.\r\r"
                                            "Recover it, or discard it?")
                                 .arg(name, copy.written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        if (!recovered && showMessage(text, TMsgKind::mkWarning, TMsgButtons::mbRecoverDiscard) == TMsgResult::mrYes) {
            if (!document.CloseQuery())
                return recovered; // the user keeps the open design; the copy stays for next time
            try {
                document.RecoverFrom(copy.layout, copy.original);
                recovered = true;
            } catch (const EUserError &e) {
                showMessage(copy.layout + QStringLiteral(": ") + e.message(), TMsgKind::mkError);
                continue; // kept: it may be recovered by hand
            }
        } else if (recovered) {
            continue; // one design at a time; the others are offered next start
        }
        TRecoveryKeeper::Remove(copy);
    }
    return recovered;
}

} // namespace zp
