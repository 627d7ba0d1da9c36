#pragma once
// The user interface of the desktop program: message boxes with their kind
// and exact buttons, the file and folder dialogs, and the main window's
// status text and progress bar.
#include "platform/userinterface.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zp {

// Turns a filter written as "Text|*.a;*.b|Text|*.*" into the form Qt's file
// dialogs take ("Text (*.a *.b);;Text (*.*)"); a filter without "|" is kept.
QString QtFileFilter(const QString &filter);

class TWidgetUserInterface : public IUserInterface {
public:
    TWidgetUserInterface() = default;

    // The window the dialogs belong to and the status area they report to.
    void SetWindow(QWidget *window) { fWindow = window; }
    void SetStatusWidgets(QLabel *status, QProgressBar *progress);
    // For tests that run the program: every box showing a button of this
    // text (without its "&") has it pressed as soon as it opens, and its text
    // goes to stderr.
    void SetScriptedButton(const QString &text) { fScriptedButton = text; }

    TMsgResult messageBox(const QString &text, TMsgKind kind, TMsgButtons buttons,
                          const QString &caption = QString()) override;
    TMsgResult timedMessageBox(const QString &text, TMsgKind kind, TMsgButtons buttons, int timeoutMs) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    void setStatusText(const QString &text) override;
    QString statusText() const override;
    void setProgress(int percent) override;
    void beep() override;

private:
    QString fScriptedButton;
    TMsgResult RunBox(const QString &text, TMsgKind kind, TMsgButtons buttons, const QString &caption,
                      int timeoutMs);

    QPointer<QWidget> fWindow;
    QPointer<QLabel> fStatus;
    QPointer<QProgressBar> fProgress;
};

} // namespace zp
