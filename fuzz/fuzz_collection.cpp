// Collections and USB installers opened the way the designer opens them: the
// installer unwrapped, the collection extracted into a private folder, its
// fonts registered, its layout loaded into a panel with its pictures, and the
// folder closed again. Any bytes are opened or refused with an error; nothing
// crashes, and closing leaves no folder behind.
#include "packaging/collectionopener.h"
#include "platform/errors.h"
#include "platform/tempfolder.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

class TSilentUserInterface : public zp::TConsoleUserInterface {
public:
    zp::TMsgResult messageBox(const QString &, zp::TMsgKind, zp::TMsgButtons, const QString &) override
    {
        return zp::TMsgResult::mrOK;
    }
};

// The archive lives here; the collection folders go to the temporary folder,
// which is this folder's "tmp" so that what is left behind shows.
const QString &sandbox()
{
    static const QString path = zp::makePrivateFolder(QStringLiteral("zephra-fuzz-collection-"));
    return path;
}

QStringList leftovers(const QString &tmp)
{
    return QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Fontconfig keeps its caches for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static TSilentUserInterface ui;
    zp::setUserInterface(&ui);
    const QString tmp = sandbox() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", QFile::encodeName(tmp));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString archive = sandbox() + QStringLiteral("/input.zip");
    const QString tmp = sandbox() + QStringLiteral("/tmp");
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        zp::TCollectionFolders folders;
        try {
            QString collection = folders.UnwrapUsbInstaller(archive, QString());
            if (collection.isEmpty())
                collection = archive;
            const QString design = folders.OpenCollection(collection);
            if (QFileInfo(design).isFile()) {
                zp::TLargeIniFile ini(design);
                zp::TMasterPanel panel;
                panel.SetPictureFolder(QFileInfo(design).absolutePath());
                panel.LoadConfigData(ini);
            }
        } catch (const zp::EUserError &) {
        }
    }
    // The folders go with the object that opened them.
    if (!leftovers(tmp).isEmpty())
        std::abort();
    return 0;
}
