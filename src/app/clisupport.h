#pragma once
// Pieces the layout and simulation commands share: printing, a user interface
// that collects what loading shows, and the picture folder of the layout.
#include "platform/userinterface.h"

#include <QString>
#include <QStringList>

namespace zp::cli {

void err(const QString &text); // a line on stderr
void out(const QString &text); // a line on stdout

// Collects the messages loading shows, so the command prints them its own
// way; questions get their first button. Installed for its lifetime.
class TCollectingUserInterface : public IUserInterface {
public:
    TCollectingUserInterface();
    ~TCollectingUserInterface() override;
    TCollectingUserInterface(const TCollectingUserInterface &) = delete;
    TCollectingUserInterface &operator=(const TCollectingUserInterface &) = delete;

    TMsgResult messageBox(const QString &text, TMsgKind, TMsgButtons buttons, const QString &) override;
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    void setStatusText(const QString &) override {}
    void setProgress(int) override {}
    void beep() override {}

    QStringList messages;

private:
    IUserInterface *fPrevious;
};

} // namespace zp::cli
