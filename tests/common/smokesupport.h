#pragma once
// What a test that runs the real designer in an X server needs under the
// sanitizers.
#include <QFile>
#include <QProcessEnvironment>

namespace zp::test {

// Mesa unloads its software driver before the leak check, which then cannot
// name the driver's own leak for the suppression file: keep it loaded.
inline void keepMesaLoadedForTheLeakCheck(QProcessEnvironment &env)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZP_SMOKE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZP_SMOKE_ADDRESS_SANITIZER)
    const QString mesa = QStringLiteral("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so");
    if (QFile::exists(mesa))
        env.insert(QStringLiteral("LD_PRELOAD"), mesa);
#else
    (void)env;
#endif
}

} // namespace zp::test
