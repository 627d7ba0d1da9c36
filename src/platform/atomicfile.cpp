#include "platform/atomicfile.h"

#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zp {

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    // Unbuffered: a buffered QSaveFile can report a short write (full disk) as success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EUserError(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    if (f.write(data) != data.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        throw EUserError(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
    }
    if (!f.commit())
        throw EUserError(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), f.errorString()));
}

} // namespace zp
