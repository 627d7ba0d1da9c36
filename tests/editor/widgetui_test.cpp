// The desktop user interface: message boxes with the kind and the exact
// buttons asked for, answers mapped back, and the file dialog filters.
#include "editor/widgetuserinterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace zp {
namespace {

// Each row asks for one box, presses one of its buttons from inside the modal loop, and compares
// both what was shown and what came back.
TEST(WidgetUserInterface, MessageBoxesShowTheirButtonsAndReturnTheOnePressed)
{
    struct Case {
        TMsgKind kind;
        TMsgButtons buttons;
        // The exact set, so an extra button fails as much as a missing one. mbRecoverDiscard, for
        // example, must show the standard Yes and No pair, and pressing No gives mrNo.
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        TMsgResult result;
    } cases[] = {
        {TMsgKind::mkError, TMsgButtons::mbOK, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, TMsgResult::mrOK},
        {TMsgKind::mkConfirmation, TMsgButtons::mbOKCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question,
         QMessageBox::Cancel, TMsgResult::mrCancel},
        {TMsgKind::mkConfirmation, TMsgButtons::mbYesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::No, TMsgResult::mrNo},
        {TMsgKind::mkWarning, TMsgButtons::mbAbortIgnore, QMessageBox::Abort | QMessageBox::Ignore,
         QMessageBox::Warning, QMessageBox::Ignore, TMsgResult::mrIgnore},
        {TMsgKind::mkWarning, TMsgButtons::mbYesNoIgnore, QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore,
         QMessageBox::Warning, QMessageBox::Yes, TMsgResult::mrYes},
        {TMsgKind::mkError, TMsgButtons::mbCancel, QMessageBox::Cancel, QMessageBox::Critical, QMessageBox::Cancel,
         TMsgResult::mrCancel},
        {TMsgKind::mkInformation, TMsgButtons::mbYesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Information,
         QMessageBox::Yes, TMsgResult::mrYes},
        {TMsgKind::mkWarning, TMsgButtons::mbRecoverDiscard, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
         QMessageBox::No, TMsgResult::mrNo},
    };
    TWidgetUserInterface ui;
    for (const Case &c : cases) {
        QMessageBox::StandardButtons seen;
        // No row expects NoIcon, so a box that was never inspected cannot pass the icon check.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        // Queued before the call below because messageBox blocks until it is answered; the timer
        // fires in the box's own event loop. Capturing by reference works since the locals outlive
        // that call.
        QTimer::singleShot(0, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->standardButtons();
            icon = box->icon();
            text = box->text();
            // The click ends the modal loop and lets messageBox return, so the box's properties
            // have to be copied out before it.
            box->button(c.press)->click();
        });
        // The lone \r must reach the box as \n, while the \n already there stays single: three
        // lines in all.
        EXPECT_EQ(ui.messageBox(QStringLiteral("first\rsecond\nthird"), c.kind, c.buttons), c.result);
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, QStringLiteral("first\nsecond\nthird"));
    }
}

// Nobody presses a button here; the 50 ms limit alone has to end the call.
TEST(WidgetUserInterface, TimedBoxClosesByItselfAsCancel)
{
    TWidgetUserInterface ui;
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(ui.timedMessageBox(QStringLiteral("Error found. Error message of : \nx"), TMsgKind::mkError,
                                 TMsgButtons::mbCancel, 50),
              TMsgResult::mrCancel);
    // Only a lower bound, so a slow machine cannot fail the test.
    EXPECT_GE(waited.elapsed(), 50);
}

TEST(WidgetUserInterface, StatusAndProgressGoToTheWindowsWidgets)
{
    TWidgetUserInterface ui;
    QLabel status;
    QProgressBar progress;
    progress.setRange(0, 100);
    ui.SetStatusWidgets(&status, &progress);
    ui.setStatusText(QStringLiteral("Creating Collection"));
    ui.setProgress(25);
    EXPECT_EQ(status.text(), QStringLiteral("Creating Collection"));
    EXPECT_EQ(ui.statusText(), QStringLiteral("Creating Collection"));
    EXPECT_EQ(progress.value(), 25);
    // QProgressBar ignores a value outside its range and would stay at 25; reading 100 shows that
    // setProgress limits the value itself.
    ui.setProgress(140);
    EXPECT_EQ(progress.value(), 100);
}

TEST(WidgetUserInterface, FiltersBecomeQtFilters)
{
    // Label and pattern alternate between the bars. The label is kept whole, its pattern follows
    // in parentheses with spaces for semicolons, and ;; joins the pairs: *.zyn;*.clt becomes
    // (*.zyn *.clt).
    EXPECT_EQ(QtFileFilter(QStringLiteral("Collections (*.zip)|*.zip|Layouts (*.zyn, *.clt)|*.zyn;*.clt|All Files (*.*)|*.*")),
              QStringLiteral("Collections (*.zip) (*.zip);;Layouts (*.zyn, *.clt) (*.zyn *.clt);;All Files (*.*) (*.*)"));
    // The semicolon that ends the first pattern must not leave an empty entry or a trailing space.
    EXPECT_EQ(QtFileFilter(QStringLiteral("All (*.bmp;*.jpg)|*.bmp;*.jpg;|Bitmaps (*.bmp)|*.bmp")),
              QStringLiteral("All (*.bmp;*.jpg) (*.bmp *.jpg);;Bitmaps (*.bmp) (*.bmp)"));
    // Without a bar there is no pattern to move, and the text comes back unchanged.
    EXPECT_EQ(QtFileFilter(QStringLiteral("Images (*.png)")), QStringLiteral("Images (*.png)"));
}

} // namespace
} // namespace zp
