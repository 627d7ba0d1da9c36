#include "app/clisupport.h"

#include <cstdio>

namespace zp::cli {

void err(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void out(const QString &text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

TCollectingUserInterface::TCollectingUserInterface() : fPrevious(&userInterface()) { setUserInterface(this); }
TCollectingUserInterface::~TCollectingUserInterface() { setUserInterface(fPrevious); }

TMsgResult TCollectingUserInterface::messageBox(const QString &text, TMsgKind, TMsgButtons buttons, const QString &)
{
    messages << text;
    switch (buttons) {
    case TMsgButtons::mbOK:
    case TMsgButtons::mbOKCancel: return TMsgResult::mrOK;
    case TMsgButtons::mbAbortIgnore: return TMsgResult::mrAbort;
    case TMsgButtons::mbCancel: return TMsgResult::mrCancel;
    default: return TMsgResult::mrYes;
    }
}

} // namespace zp::cli
