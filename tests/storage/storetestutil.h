#pragma once
// Small helpers shared by the storage tests, besides the common ones.
#include "common/storesupport.h"
#include "common/testsupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace zp::test {

// Lines joined with CR LF after each, as the store writes them.
inline QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) out += l.toLatin1() + "\r\n";
    return out;
}

// Limits the size of files this process may write, as a full disk would.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &fOld);
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = fOld;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }

private:
    struct rlimit fOld {};
    void (*fOldHandler)(int) = nullptr;
};

} // namespace zp::test
