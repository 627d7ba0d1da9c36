#pragma once
// The designer's help: the HTML manual (or, without it, a short page shipped
// inside the program), shown in a help window of its own. The window belongs to the window that asked for
// it, so it stays usable while a modal editor is open.
#include <QString>

class QAction;
class QMenu;
class QTextBrowser;
class QWidget;

namespace zp {

// The address of the manual's contents page.
QString HelpContentsUrl();

// Shows the contents page in owner's help window (made on first use, raised
// afterwards) and returns the window.
QTextBrowser *ShowHelpContents(QWidget *owner);

// "&Demo Keys": the simulator's keys in view state, one a line.
QString DemoKeysText();

// Adds "&Contents" with F1 to a Help menu; it shows the contents for owner.
QAction *AddHelpContentsAction(QMenu *helpMenu, QWidget *owner);

} // namespace zp
