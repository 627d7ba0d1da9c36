#include "editor/help.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTextBrowser>
#include <QUrl>

static void InitHelpResources() { Q_INIT_RESOURCE(editorhelp); }

namespace zp {

QString HelpContentsUrl()
{
    // The manual built with the program sits beside it in the same place in the
    // build tree as when installed; the short page inside the program stands in
    // when it is missing.
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zephra-designer/manual/index.html");
    if (QFileInfo(manual).isFile())
        return QUrl::fromLocalFile(QFileInfo(manual).canonicalFilePath()).toString();
    return QStringLiteral("qrc:/editor/help/index.html");
}

QTextBrowser *ShowHelpContents(QWidget *owner)
{
    InitHelpResources();
    auto *browser = owner ? owner->findChild<QTextBrowser *>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly)
                          : nullptr;
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setObjectName(QStringLiteral("HelpWindow"));
        browser->setWindowFlag(Qt::Window);
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(QStringLiteral("Zephra PI Designer Help"));
        browser->setOpenExternalLinks(true);
        browser->resize(800, 640);
    }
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
    QObject::connect(contents, &QAction::triggered, owner, [owner]() { ShowHelpContents(owner); });
    return contents;
}

} // namespace zp
