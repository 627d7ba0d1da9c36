#include "common/scripteduserinterface.h"

namespace zp::test {

TMsgResult TScriptedUserInterface::messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                              const QString &caption)
{
    messages.append({text, kind, buttons, caption});
    if (!answers.isEmpty()) return answers.dequeue();
    switch (buttons) {
    case TMsgButtons::mbOK:
    case TMsgButtons::mbOKCancel: return TMsgResult::mrOK;
    case TMsgButtons::mbYesNo:
    case TMsgButtons::mbYesNoCancel:
    case TMsgButtons::mbYesNoIgnore: return TMsgResult::mrYes;
    case TMsgButtons::mbCancel: return TMsgResult::mrCancel;
    case TMsgButtons::mbAbortIgnore: return TMsgResult::mrAbort;
    }
    return TMsgResult::mrNone;
}

QString TScriptedUserInterface::openFileName(const QString &caption, const QString &, const QString &)
{
    dialogCaptions.append(caption);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString TScriptedUserInterface::saveFileName(const QString &caption, const QString &, const QString &)
{
    dialogCaptions.append(caption);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString TScriptedUserInterface::folderName(const QString &caption, const QString &)
{
    dialogCaptions.append(caption);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

} // namespace zp::test
