// The scheduled-message editor over a message with a period, its preview
// showing the message over the element's background piece, photographed in a
// real X server.
#include "dialogshot.h"
#include "editor/dialogs/timeeditdialog.h"
#include "storage/dispdataitem.h"
#include "storage/timeperiods.h"

#include <QLinearGradient>
#include <QPainter>

namespace zp::test {
namespace {

// Photographs the scheduled-message editor with one message and one period in its lists. Message 1
// is the link: it is the index of the item, the TimeMessNum of the period and the active item.
TEST(DialogScreenshot, TimeEditDialog)
{
    QImage background(320, 100, QImage::Format_RGB32);
    QPainter p(&background);
    QLinearGradient gradient(0, 0, 320, 100);
    gradient.setColorAt(0, QColor(10, 60, 30));
    gradient.setColorAt(1, QColor(20, 20, 110));
    p.fillRect(background.rect(), gradient);
    // The painter must let go of the image before the dialog is given it.
    p.end();

    TDispDataList messages(151);
    auto item = std::make_unique<TDispDataItem>();
    TItemFont font;
    font.size = 28;
    font.colour = 0x0000D7FF;
    item->SetFont(font);
    item->SetAlignment(taCenter);
    item->SetDirectionShadow(edDownRight);
    item->SetDepthShadow(2);
    item->SetText(QStringLiteral("Good Morning"));
    messages.SetDataItem(1, std::move(item));
    // 604 is 4 x 151, the size of the message list, and the period of message 1 goes in at 1 x 4 =
    // 4.
    TTimePeriodCollection periods(604);
    TimePeriodRecord r;
    r.StartDate = DateToDayNumber(QDate(2026, 1, 1));
    // Times are seconds from midnight: 7 x 3600 = 25200 is 07:00.
    r.StartTime = 7 * 3600;
    r.EndDate = DateToDayNumber(QDate(2026, 12, 31));
    r.EndTime = 11 * 3600;
    r.ActiveDays = 62;
    r.DisplayFor = 10;
    r.TimeMessNum = 1;
    r.ValidDirection = 3;
    periods.SetTimePeriod(4, r);

    TTimeEditDialog dialog;
    dialog.SetEditWidth(320);
    dialog.SetEditHeight(100);
    dialog.SetImageBkgnd(background);
    dialog.SetDataList(messages);
    dialog.SetTPList(periods);
    dialog.SetActiveItem(1);
    screenshotDialog(dialog, QStringLiteral("timeeditdialog"));
}

} // namespace
} // namespace zp::test
