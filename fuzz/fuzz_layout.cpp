// Whole layouts loaded through the master panel: any text must load (with
// errors reported, never a crash), take live data and paint, and what it
// saves must load back to the same saved text.
#include "media/picturereference.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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

QString saved(zp::TMasterPanel &panel)
{
    zp::TLargeIniFile ini{QString()};
    panel.SaveConfigData(ini);
    ini.Flush();
    return ini.Text();
}

} // namespace

// Fontconfig keeps its caches for the life of the process; the font database
// of the one application object holds them until exit.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static TSilentUserInterface ui;
    zp::setUserInterface(&ui);
    // The panels have no picture folder: relative picture names resolve to nothing.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    zp::TLargeIniFile ini{QString()};
    ini.SetText(zp::TLargeIniFile::DecodeBytes(bytes));

    zp::TMasterPanel panel;
    panel.LoadConfigData(ini);
    panel.SetDisplayState(zp::dsLayout | zp::dsInclude);
    panel.SetDisplayState(zp::dsLayout | zp::dsNoPlayAVI | zp::dsExclude);
    zp::TMasterPanel::SendPresetData(&panel, panel.MinScanSlot(), 3, QDateTime(QDate(2026, 1, 2), QTime(3, 4)), true,
                                     false, true, 70);
    for (int scan : {0, 1, 2, 5, 40, 255})
        panel.Broadcast(zp::MakeCarPacket(0, scan, 0, zp::pfTravelDown | zp::pfArrivalUp, 0, QByteArray("B1 ")));
    panel.OnTimer();
    if (panel.Width() * panel.Height() <= 1024 * 1024) {
        const QImage frame = panel.RenderImage();
        if (frame.size() != panel.Size())
            std::abort();
    }

    // Saving is a fixed point after one load: what was saved loads back to
    // the same saved text. (The store cuts a written line at a NUL, which can
    // drop a closing quote, so inputs holding one are only loaded.)
    const QString first = saved(panel);
    if (ini.Text().contains(QChar(0)))
        return 0;
    zp::TLargeIniFile again{QString()};
    again.SetText(first);
    zp::TMasterPanel reloaded;
    reloaded.LoadConfigData(again);
    if (saved(reloaded) != first)
        std::abort();
    return 0;
}
