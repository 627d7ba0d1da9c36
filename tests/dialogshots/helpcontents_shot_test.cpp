// Help -> Contents on the real main window in a real X server: the menu is
// opened and the entry clicked, the help window shows the manual built with
// the program (not the short stand-in page) with its pictures, and the screen
// is photographed where the window is.
#include "common/scripteduserinterface.h"
#include "dialogshot.h"
#include "editor/mainform.h"
#include "platform/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

namespace zp::test {
namespace {

QAction *actionNamed(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *a : actions)
        if (a->text() == text)
            return a;
    return nullptr;
}

QTextBrowser *shownHelpWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            return qobject_cast<QTextBrowser *>(w);
    return nullptr;
}

TEST(HelpScreenshot, HelpContentsShowsTheBuiltManualWithItsPictures)
{
    const QString manual = QFileInfo(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/../share/zephra-designer/manual/index.html"))
                               .canonicalFilePath();
    ASSERT_FALSE(manual.isEmpty()) << "the manual is built with the program (target manual)";

    QTemporaryDir dir;
    TSettings settings(dir.filePath(QStringLiteral("ZephrapiDesigner18.ini")));
    setSettings(&settings);
    TScriptedUserInterface ui;
    {
        TMainForm form;
        form.move(0, 0);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        QMenuBar *bar = form.menuBar();
        QAction *help = actionNamed(bar->actions(), QStringLiteral("&Help"));
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help).center());
        QMenu *menu = help->menu();
        ASSERT_NE(menu, nullptr);
        QTRY_VERIFY(menu->isVisible());
        QAction *contents = actionNamed(menu->actions(), QStringLiteral("&Contents"));
        ASSERT_NE(contents, nullptr);
        QTest::qWait(100);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(contents).center());

        QTRY_VERIFY(shownHelpWindow() != nullptr);
        QTextBrowser *browser = shownHelpWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
        EXPECT_EQ(browser->source(), QUrl::fromLocalFile(manual));
        EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Getting started")));

        // Every picture the page names is loaded by the browser.
        QFile page(manual);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        int pictures = 0;
        for (auto it = img.globalMatch(html); it.hasNext();) {
            const QUrl url = browser->source().resolved(QUrl(it.next().captured(1)));
            const QVariant resource = browser->document()->resource(QTextDocument::ImageResource, url);
            // The browser hands pictures over as the file's bytes or as an image.
            const QImage image = resource.typeId() == QMetaType::QByteArray ? QImage::fromData(resource.toByteArray())
                                                                             : resource.value<QImage>();
            EXPECT_FALSE(image.isNull()) << url.toString().toStdString();
            ++pictures;
        }
        EXPECT_GT(pictures, 0);

        browser->window()->move(20, 20);
        QTest::qWait(300); // let the X server draw the page and its pictures
        const QRect frame = browser->window()->frameGeometry();
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                .toImage();
        shot.save(QDir(shotFolder()).filePath(QStringLiteral("help-contents.png")));
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        // Text and the lobby picture: far more than a blank or text-only page.
        EXPECT_GT(colours.size(), 200) << "the help window looks blank";
        browser->window()->close();
    }
    setSettings(nullptr);
}

} // namespace
} // namespace zp::test
