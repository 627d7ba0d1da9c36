/*
 * Each call is recorded first and then answered from the front of a queue, so nothing waits for a
 * person. The three file dialogs share one queue, so a test must fill it in the order the dialogs
 * will open.
 */
#include "common/scripteduserinterface.h"

namespace zp::test {

TMsgResult TScriptedUserInterface::messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                              const QString &caption)
{
    // Appended before any answer is chosen; timedMessageBox then sets its timeout on this last
    // entry.
    messages.append({text, kind, buttons, caption});
    if (!answers.isEmpty()) return answers.dequeue();
    return defaultAnswer(buttons);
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
