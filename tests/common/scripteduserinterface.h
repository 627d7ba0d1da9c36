#pragma once
// A user interface for tests: records every message and status text, and
// answers questions and file dialogs from queues the test fills.
#include "platform/userinterface.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace zp::test {

struct RecordedMessage {
    QString text;
    TMsgKind kind;
    TMsgButtons buttons;
    QString caption;
    int timeoutMs = 0; // set for boxes that close by themselves
};

class TScriptedUserInterface : public IUserInterface {
public:
    TScriptedUserInterface() { setUserInterface(this); }
    ~TScriptedUserInterface() override { setUserInterface(nullptr); }

    TMsgResult messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                          const QString &caption = QString()) override;
    TMsgResult timedMessageBox(const QString &text, TMsgKind kind, TMsgButtons buttons, int timeoutMs) override
    {
        const TMsgResult r = messageBox(text, kind, buttons);
        messages.last().timeoutMs = timeoutMs;
        return r;
    }
    QString openFileName(const QString &, const QString &, const QString &) override;
    QString saveFileName(const QString &, const QString &, const QString &) override;
    QString folderName(const QString &, const QString &) override;
    void setStatusText(const QString &text) override { statusTexts.append(text); }
    QString statusText() const override { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }
    void setProgress(int percent) override { progress.append(percent); }
    void beep() override { ++beeps; }

    QList<RecordedMessage> messages;
    QStringList statusTexts;
    QList<int> progress;
    int beeps = 0;
    // Answers used in order; an empty queue answers OK/Yes/Abort (the first button).
    QQueue<TMsgResult> answers;
    QQueue<QString> fileAnswers; // for open/save/folder dialogs; empty = cancelled
    QStringList dialogCaptions;
};

} // namespace zp::test
