#pragma once
// Layout stores for tests: a store over no file holding given text or lines.
// Header-only, for test programs that link the storage library.
#include "storage/configstore.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zp::test {

// A store over no file holding the given text.
inline std::unique_ptr<TLargeIniFile> storeFromText(const QString &text)
{
    auto ini = std::make_unique<TLargeIniFile>(QString());
    ini->SetText(text);
    return ini;
}

// A store over no file holding the lines, each ended by CR LF.
inline std::unique_ptr<TLargeIniFile> storeFromLines(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return storeFromText(text);
}

} // namespace zp::test
