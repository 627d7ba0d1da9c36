#pragma once
// Helpers shared by the packaging tests: the common ones (files, the ZIP
// tools, a private temporary folder for each test) and the font folder.
#include "common/testsupport.h"

#include <QString>

namespace zp::test {

// Where the Liberation fonts live on the machines we build on.
inline const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");

} // namespace zp::test
