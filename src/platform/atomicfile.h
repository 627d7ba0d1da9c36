#pragma once
// Every file we save is written beside its target and renamed over it, so a
// crash or a full disk leaves either the old or the new file, never half of one.
#include <QByteArray>
#include <QString>

namespace zp {

// Throws EUserError naming the file and the reason on any failure; the old
// file is then untouched.
void writeFileAtomically(const QString &path, const QByteArray &data);

} // namespace zp
