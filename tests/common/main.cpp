// Test main: a Qt application (offscreen unless a display was asked for) so
// painting, fonts and image codecs work, then GoogleTest. A manual clock is
// installed for the whole run, so no test reads the wall clock by accident;
// tests that move time install their own for a scope.
#include "platform/clock.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Kept Flash frames and the like go to a folder of this run, never the
    // user's cache: every run starts cold, and leaves nothing behind.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    zp::TManualClock clock;
    zp::setClock(&clock);
    const int status = RUN_ALL_TESTS();
    zp::setClock(nullptr);
    return status;
}
