#pragma once
// How the core reaches the user without knowing about windows: message boxes
// with a kind and fixed buttons, file and folder questions, status and progress.
// The editor installs a Qt Widgets implementation; tests install a scripted one;
// the command line installs one that prints to stderr.
#include <QString>
#include <QStringList>

namespace zp {

enum class TMsgKind { mkError, mkWarning, mkInformation, mkConfirmation };
// mbRecoverDiscard: "Recover" answers mrYes, "Discard" mrNo.
enum class TMsgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel, mbAbortIgnore, mbYesNoIgnore, mbCancel, mbRecoverDiscard };
enum class TMsgResult { mrNone, mrOK, mrCancel, mrYes, mrNo, mrAbort, mrIgnore };

// The button that answers a box nobody looks at: the set's default (first)
// button, so unattended runs behave as a user pressing Enter would.
TMsgResult defaultAnswer(TMsgButtons buttons);

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    virtual TMsgResult messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                                  const QString &caption = QString()) = 0;
    // A box that closes by itself after timeoutMs, answering like its cancel
    // button; where nobody waits for it, an ordinary box is as good.
    virtual TMsgResult timedMessageBox(const QString &text, TMsgKind kind, TMsgButtons buttons, int timeoutMs)
    {
        Q_UNUSED(timeoutMs);
        return messageBox(text, kind, buttons);
    }
    // Empty result means the user cancelled.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString folderName(const QString &caption, const QString &dir) = 0;
    virtual void setStatusText(const QString &text) = 0;
    // The status text shown now, so a long operation can put it back afterwards.
    virtual QString statusText() const { return QString(); }
    virtual void setProgress(int percent) = 0; // 0..100
    virtual void beep() = 0;
};

// A plain implementation used when nothing else is installed: messages go to
// stderr, questions get their first (default) button, dialogs are cancelled.
class TConsoleUserInterface : public IUserInterface {
public:
    TMsgResult messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                          const QString &caption = QString()) override;
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    void setStatusText(const QString &) override {}
    void setProgress(int) override {}
    void beep() override {}
};

IUserInterface &userInterface();
// Installs ui (not owned); nullptr restores the console implementation.
void setUserInterface(IUserInterface *ui);

// Convenience wrappers.
TMsgResult showMessage(const QString &text, TMsgKind kind, TMsgButtons buttons = TMsgButtons::mbOK);

} // namespace zp
