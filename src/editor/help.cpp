/*
 * Shows the help contents in a text browser window that belongs to the window asking for it, and
 * supplies the Help menu's contents action and the list of simulator keys. ShowHelpContents
 * registers the built-in page, finds or makes the owner's browser by its object name, and loads
 * whatever address HelpContentsUrl picks at that moment.
 */
#include "editor/help.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTextBrowser>
#include <QUrl>

// Stays outside the namespace because Q_INIT_RESOURCE declares a global function and does not work
// inside one.
static void InitHelpResources() { Q_INIT_RESOURCE(editorhelp); }

namespace zp {

QString HelpContentsUrl()
{
    // The manual built with the program sits beside it in the same place in the
    // build tree as when installed; the short page inside the program stands in
    // when it is missing.
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zephra-designer/manual/index.html");
    // Tested first because canonicalFilePath gives an empty string for a file that does not exist.
    // It also resolves the ".." in the path.
    if (QFileInfo(manual).isFile())
        return QUrl::fromLocalFile(QFileInfo(manual).canonicalFilePath()).toString();
    return QStringLiteral("qrc:/editor/help/index.html");
}

QTextBrowser *ShowHelpContents(QWidget *owner)
{
    InitHelpResources();
    // Only direct children count, so each owner has its own window. Without an owner every call
    // makes a new one.
    auto *browser = owner ? owner->findChild<QTextBrowser *>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly)
                          : nullptr;
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setObjectName(QStringLiteral("HelpWindow"));
        // Without this flag a browser with a parent would be drawn inside the owner instead of as
        // a separate window.
        browser->setWindowFlag(Qt::Window);
        // Closing deletes the browser, so the next call no longer finds it and builds another.
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(QStringLiteral("Zephra PI Designer Help"));
        browser->setOpenExternalLinks(true);
        browser->resize(800, 640);
    }
    // Set on a reused window too, which brings it back to the contents page.
    browser->setSource(QUrl(HelpContentsUrl()));
    browser->show();
    browser->raise();
    browser->activateWindow();
    return browser;
}

QAction *AddHelpContentsAction(QMenu *helpMenu, QWidget *owner)
{
    QAction *contents = helpMenu->addAction(QStringLiteral("&Contents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    contents->setShortcutContext(Qt::WindowShortcut);
    // With owner as the context object, the connection ends when the owner is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(contents, &QAction::triggered, owner, [owner]() { ShowHelpContents(owner); });
    return contents;
}

namespace {

const char *const kDemoKeyLines[] = {
    " O - Open Door ",
    " C - Close Door ",
    " Up Arrow Key  - Go up a floor ",
    " Down Arrow Key  - Go down a floor ",
    " G - Start Simulation ",
    " S - Stop Simulation ",
    " Page Down - Down one priority message",
    " Page Up - Up one priority message ",
    " Space - Go to next valid schedule message ",
    " Right Arrow - Next Schedule message ",
    " Left Arrow - Previous Schedule message ",
    " End Key - Decrease Temperature ",
    " Home Key - Increase Temperature ",
    " A - Toggle Arrival Mask",
    " R - Real Time Full Screen toggle on/off ",
    " H - Real Time Half Screen toggle on/off ",
    " D - Destination floor toggle on/off ",
    " E - Erase / Clear Active Destinations ",
    " F - Flash Destination Floor Toggle On/Off ",
    " 0 - Make all channels change the same (MultiChannel)",
    " 1 - 8 - Set 1 - 8 channel to change (MultiChannel)",
    " Shift 1 - 8 - Set 9 - 16 channel to change (MultiChannel)",
    " Ctrl 1 - 8 - Set 17 - 24 channel to change (MultiChannel)",
    " Shift Page Up/Down Priority and IO Messages",
    " Ctrl Page Up/Down Priority and IO Messages (toggle)",
    " Shift+Ctrl Page Up/Down Priority and Hall IO Messages",
    " T - Message Flash Toggle On/Off ",
    " M - Fire Main Toggle On/Off ",
    " L - Fire Alt Toggle On/Off ",
};

} // namespace

// Each line is followed by a carriage return, the last one included.
QString DemoKeysText()
{
    QString text;
    for (const char *line : kDemoKeyLines)
        text += QLatin1String(line) + QLatin1Char('\r');
    return text;
}

} // namespace zp
