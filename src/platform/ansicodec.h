#pragma once
// The 8-bit "ANSI" code page of layout files is Windows-1252, fixed, so a file
// written here reads the same on every machine whatever the locale.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zp {

QString decodeAnsi(QByteArrayView bytes);
// Characters outside the code page become 0x1A (SUB); *ok is cleared when any did.
QByteArray encodeAnsi(const QString &text, bool *ok = nullptr);
// The same into out, which has room for text.size() bytes; false when any
// character had to be replaced.
bool encodeAnsiTo(QStringView text, char *out);

} // namespace zp
