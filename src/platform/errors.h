#pragma once
// The one exception type for errors a user must see: it carries the
// user-visible text; the command's caller shows it.
#include <QString>
#include <stdexcept>

namespace zp {

class EUserError : public std::runtime_error {
public:
    explicit EUserError(const QString &message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    const QString &message() const noexcept { return fMessage; }

private:
    QString fMessage;
};

} // namespace zp
