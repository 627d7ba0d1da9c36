/*
 * Routes messages from the program to whichever user interface is installed. showMessage asks
 * userInterface() for the current one, which is the console object until setUserInterface installs
 * another. The console prints the text and returns at once with the answer defaultAnswer gives for
 * the button set.
 */
#include "platform/userinterface.h"

#include <cstdio>

namespace zp {

TMsgResult defaultAnswer(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::mbOK:
    case TMsgButtons::mbOKCancel: return TMsgResult::mrOK;
    case TMsgButtons::mbYesNo:
    case TMsgButtons::mbYesNoCancel:
    case TMsgButtons::mbYesNoIgnore:
    case TMsgButtons::mbRecoverDiscard: return TMsgResult::mrYes;
    case TMsgButtons::mbCancel: return TMsgResult::mrCancel;
    case TMsgButtons::mbAbortIgnore: return TMsgResult::mrAbort;
    }
    // Reached only with a value outside the enumeration.
    return TMsgResult::mrNone;
}

TMsgResult TConsoleUserInterface::messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                             const QString &caption)
{
    // Confirmations are labelled "Information" as well; the caption is not printed.
    const char *prefix = kind == TMsgKind::mkError     ? "Error"
                         : kind == TMsgKind::mkWarning ? "Warning"
                                                       : "Information";
    std::fprintf(stderr, "%s: %s\n", prefix, text.toLocal8Bit().constData());
    return defaultAnswer(buttons);
}

namespace {
TConsoleUserInterface gConsole;
// Null stands for gConsole. An installed object must outlive its use here or be taken out first.
IUserInterface *gCurrent = nullptr;
} // namespace

IUserInterface &userInterface() { return gCurrent ? *gCurrent : gConsole; }
void setUserInterface(IUserInterface *ui) { gCurrent = ui; }

TMsgResult showMessage(const QString &text, TMsgKind kind, TMsgButtons buttons)
{
    return userInterface().messageBox(text, kind, buttons);
}

} // namespace zp
