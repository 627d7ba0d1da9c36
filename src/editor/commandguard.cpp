/*
 * Runs a command under two handlers, so that a user error or standard exception ends in an error
 * box.
 */
#include "editor/commandguard.h"

#include "platform/errors.h"
#include "platform/userinterface.h"

#include <exception>

namespace zp {

void RunGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkError);
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()), TMsgKind::mkError);
    }
}

} // namespace zp
