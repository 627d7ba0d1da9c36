// Live data dresses a floor or generic display in the look of the item it
// shows. Saving must still write the design: a preview in view state is not
// an edit, and a design saved after one must be the design saved before it.
#include "common/testsupport.h"
#include "elementtestutil.h"
#include "surface/floordisplay.h"
#include "surface/genericdisplay.h"
#include "surface/livedata.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

QString savedText(TMasterPanel &panel)
{
    TLargeIniFile ini{QString()};
    panel.SaveConfigData(ini);
    ini.Flush();
    return ini.Text();
}

QString exampleText(const char *relative)
{
    QFile f(QStringLiteral(ZP_SOURCE_DIR "/examples/") + QString::fromUtf8(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative;
    return QString::fromLatin1(f.readAll());
}

// A floor display whose floor 3 is drawn bigger and in another colour than
// floor 0 and the element itself.
const char *const kFloorLayout =
    "[Master]\r\nMinScanSlot=1\r\nMaxScanSlot=8\r\n\r\n"
    "[0]\r\ntype=TFloorDisplay\r\nLocation=10,10,300,200,0,V,U,Floor Position\r\n"
    "Font=Arial,80,$0000FFFF,1\r\nEffects=2,$00FFFFFF,$00000000,1,8,8,4,0,3\r\nText0=\"Base\"\r\n"
    "FScan0-Font=Arial,80,$0000FFFF,1\r\nFScan0-Effects=2,$00FFFFFF,$00000000,1,8,8,4,0,3\r\nFScan0-Text0=\"--\"\r\n"
    "FScan3-Font=Times New Roman,120,$000000FF,0\r\nFScan3-Effects=2,$00000000,$00000000,0,2,0,4,0,0\r\n"
    "FScan3-Text0=\"3\"\r\n";

TEST(SavedLook, AViewStatePreviewLeavesTheSavedDesignAsItWas)
{
    const struct {
        const char *name;
        QString layout;
        int scan;
        const char *floor;
    } cases[] = {
        {"floor display", QString::fromLatin1(kFloorLayout), 3, "  3"},
        // The intercom's generic message for the lobby has its own colour.
        {"generic display", exampleText("intercom/intercom.zyn"), 2, "  L"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMasterPanel panel;
        auto ini = storeFromText(c.layout);
        panel.LoadConfigData(*ini);
        const QString designed = savedText(panel);
        TBaseDisplay *element = panel.Child(0);
        const TItemFont before = element->GetFont();

        panel.SetDisplayState(kViewState);
        for (int car = 0; car < 24; ++car)
            panel.Broadcast(MakeCarPacket(car, c.scan, 0, 0, 0, QByteArray(c.floor)));
        ASSERT_NE(element->GetFont().colour, before.colour) << "the preview shows the item's own look";
        EXPECT_EQ(savedText(panel), designed) << "saved during the preview";

        panel.SetDisplayState(kLayoutState);
        EXPECT_EQ(savedText(panel), designed) << "saved back in layout state";

        // An edit after the preview is the design again, and is saved.
        TDispDataItem edited;
        element->GetDispDataItem(&edited);
        TItemFont f = edited.GetFont();
        f.size = 33;
        edited.SetFont(f);
        element->SetDispData(&edited);
        EXPECT_NE(savedText(panel), designed);
        EXPECT_TRUE(savedText(panel).contains(QStringLiteral("\r\nFont=") + f.name + QStringLiteral(",33,")))
            << qPrintable(savedText(panel));
    }
}

} // namespace
