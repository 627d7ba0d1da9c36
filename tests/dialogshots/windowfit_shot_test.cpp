// The window in a real X server follows the design's size: after Design
// Setup makes the design larger, the window grows so the design and the
// whole tool bar show (no chevron hiding buttons), as far as the screen allows.
#include "dialogshot.h"

#include "common/scripteduserinterface.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/mainform.h"
#include "editor/modaldialog.h"
#include "platform/settings.h"
#include "surface/masterpanel.h"

#include <QAction>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

namespace zp::test {
namespace {

// The tool bar's overflow button is shown when buttons do not fit.
bool ToolBarOverflows(const QToolBar &bar)
{
    for (const QToolButton *b : bar.findChildren<QToolButton *>())
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button") && b->isVisible())
            return true;
    return false;
}

TEST(WindowFitShot, DesignSetupToALargerDesignGrowsTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSettings settings(dir.filePath(QStringLiteral("ZephrapiDesigner18.ini")));
    setSettings(&settings);
    TScriptedUserInterface ui;
    {
        TMainForm form;
        form.Document().OpenDocument(QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn"), false);
        form.SetLock(false);
        form.move(0, 0);
        form.resize(500, 400); // smaller than the design and the tool bar
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        const TDialogRunner before = SetDialogRunner([](QDialog &d) {
            auto *options = dynamic_cast<TOptionsDialog *>(&d);
            EXPECT_NE(options, nullptr);
            if (!options)
                return int(QDialog::Rejected);
            options->ResolutionButton(QStringLiteral("1024 x 768"))->setChecked(true);
            return int(QDialog::Accepted);
        });
        ui.answers.enqueue(TMsgResult::mrNo); // the elements keep their places
        form.findChild<QAction *>(QStringLiteral("Options1"))->trigger();
        SetDialogRunner(before);
        ASSERT_EQ(form.DisplayPanel()->Size(), QSize(1024, 768));
        QTest::qWait(300); // let the X server place the resized window

        const QSize viewport = form.ScrollBox()->viewport()->size();
        EXPECT_GE(viewport.width(), 1024);
        EXPECT_GE(viewport.height(), 768);
        QToolBar *bar = form.findChild<QToolBar *>();
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(ToolBarOverflows(*bar));
        const QImage shot = form.grab().toImage();
        shot.save(QDir(shotFolder()).filePath(QStringLiteral("window-after-design-setup.png")));
        ui.answers.clear();
    }
    setSettings(nullptr);
}

} // namespace
} // namespace zp::test
