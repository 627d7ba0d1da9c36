#pragma once
// The 8-bit "ANSI" code page of layout files is Windows-1252, fixed, so a file
// written here reads the same on every machine whatever the locale.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zp {

QString decodeAnsi(QByteArrayView bytes);
// Characters outside the code page become 0x1A (SUB); *ok is cleared when any did.
QByteArray encodeAnsi(const QString &text, bool *ok = nullptr);

} // namespace zp
