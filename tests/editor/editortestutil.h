#pragma once
// A real main window, offscreen, with the messages and file dialogs answered
// by a script, the drag clock driven by hand and the settings file in a
// temporary folder.
#include "common/scripteduserinterface.h"
#include "dialogscript.h"
#include "common/testsupport.h"
#include "editor/mainform.h"
#include "editor/designdocument.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"
#include "surface/masterpanel.h"

#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QMenu>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zp::test {

// Records the folder or file each file dialog was offered with.
class TRecordingUserInterface : public TScriptedUserInterface {
public:
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        offered.append(dir);
        return TScriptedUserInterface::openFileName(caption, dir, filter);
    }
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        offered.append(dir);
        return TScriptedUserInterface::saveFileName(caption, dir, filter);
    }
    QStringList offered;

    QStringList texts() const
    {
        QStringList out;
        for (const RecordedMessage &m : messages)
            out << m.text;
        return out;
    }
};

// The common file helpers under the names the editor tests use.
inline QByteArray ReadBytes(const QString &path) { return readBytes(path); }
// A window's title as its frame shows it ("[*]" becomes "*" when modified).
inline QString ShownTitle(const QWidget &window)
{
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}
inline void WriteBytes(const QString &path, const QByteArray &bytes) { writeBytes(path, bytes); }

// Makes the window run `run` on the editors it opens, shown as exec shows
// them, instead of a modal loop; OK is whatever `run` closed it with.
// `opened` counts the editors of class Dialog that came.
// Returns the handler's number: remove it before opened goes.
template <class Dialog>
int RunEditorWith(TDialogScript &dialogs, int &opened, std::function<void(Dialog &)> run)
{
    opened = 0;
    return dialogs.On<QDialog>([&opened, run = std::move(run)](QDialog &d) {
        auto *dialog = dynamic_cast<Dialog *>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return false;
        ++opened;
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        run(*dialog);
        dialog->hide();
        return dialog->result() == QDialog::Accepted;
    });
}

// A small design of our own: a direction display at (20, 20) 100 x 100 and a
// floor position at (200, 150) 200 x 100, both for car 0.
inline QByteArray SmallLayout()
{
    return "[Master]\r\n"
           "BackgroundFileName=\"~\"\r\n"
           "MinScanSlot=1\r\n"
           "MaxScanSlot=33\r\n"
           "UseAscii=TRUE\r\n"
           "DesignWidth=640\r\n"
           "DesignHeight=480\r\n"
           "FloorNames0=\"B, L, 1 - 31\"\r\n"
           "\r\n"
           "[0]\r\n"
           "type=TArrowDisplay\r\n"
           "Location=20,20,100,100,0,V,U,Direction Display\r\n"
           "Font=Arial,15,$00FFFFFF,0\r\n"
           "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
           "Text0=\"Base\"\r\n"
           "\r\n"
           "[1]\r\n"
           "type=TFloorDisplay\r\n"
           "Location=200,150,200,100,0,V,U,Floor Position\r\n"
           "Font=Arial,15,$00FFFFFF,0\r\n"
           "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
           "Text0=\"Base\"\r\n"
           "FScan0-Font=Arial,60,$0000FFFF,1\r\n"
           "FScan0-Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
           "FScan0-Text0=\"--\"\r\n";
}

inline QString ExamplePath() { return QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn"); }

// A temporary folder for the test's files, with the settings file in it.
class LayoutFilesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fSettings = std::make_unique<TSettings>(fDir.filePath(QStringLiteral("ZephrapiDesigner18.ini")));
        setSettings(fSettings.get());
    }
    void TearDown() override { setSettings(nullptr); }

    QString TempPath(const QString &name) const { return fDir.filePath(name); }
    QString WriteLayout(const QString &name, const QByteArray &bytes = SmallLayout())
    {
        const QString path = TempPath(name);
        WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir fDir;
    std::unique_ptr<TSettings> fSettings;
};

class EditorFixture : public LayoutFilesFixture {
protected:
    void SetUp() override
    {
        LayoutFilesFixture::SetUp();
        QGuiApplication::clipboard()->clear();
        form = std::make_unique<TMainForm>();
        form->Selection().PopupExec = [this](QMenu &menu, QPoint) -> QAction * {
            popupTexts.clear();
            popupEnabled.clear();
            for (QAction *a : menu.actions()) {
                popupTexts << a->text();
                popupEnabled << a->isEnabled();
            }
            for (QAction *a : menu.actions())
                if (a->text() == popupChoice)
                    return a;
            return nullptr;
        };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        // Nothing may be left to ask on the way out.
        if (form) {
            ui.answers.clear();
            form.reset();
        }
        LayoutFilesFixture::TearDown();
    }

    // Opens a design and unlocks it for editing.
    void OpenForEditing(const QString &path)
    {
        form->Document().OpenDocument(path, false);
        form->SetLock(false);
    }

    TMasterPanel &Panel() { return *form->DisplayPanel(); }
    TBaseDisplay *Element(int i) { return Panel().Child(i); }
    QWidget *Surface() { return form->Surface(); }

    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(Surface()->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(Surface(), &e);
    }
    void Press(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, pos, button, button, mods);
    }
    void Move(QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseMove, pos, Qt::NoButton, buttons, mods);
    }
    void Release(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
    }
    // Press, move in two steps, wait delayMs on the drag clock, release.
    void Drag(QPoint from, QPoint to, std::uint32_t delayMs, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(from, mods);
        Move((from + to) / 2, Qt::LeftButton, mods);
        Move(to, Qt::LeftButton, mods);
        fClock.advance(delayMs);
        Release(to, mods);
    }
    void Click(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(pos, mods);
        Release(pos, mods);
        Move(pos, Qt::NoButton, mods); // the hover after a click ends the frame's capture
    }
    // Runs the window's action of that object name; act handles the modal
    // dialog it opens (shown as exec shows it) and closes it with OK or not.
    void RunMenuItem(const char *objectName, std::function<void(QDialog &)> act)
    {
        auto *action = form->findChild<QAction *>(QLatin1String(objectName));
        ASSERT_NE(action, nullptr) << objectName;
        bool handled = false;
        const int handler = dialogs.On<QDialog>([&](QDialog &dialog) {
            handled = true;
            dialog.show();
            act(dialog);
            dialog.hide();
            return dialog.result() == QDialog::Accepted;
        });
        action->trigger();
        dialogs.Remove(handler);
        EXPECT_TRUE(handled) << objectName;
    }

    // Selects the element at pos and chooses entry from its popup ("&Edit",
    // "Edit &Scheduled Messages" ...); run drives the editor of class Dialog.
    // True when one such editor came. An editor's OK makes the element anew
    // from its edited section: pointers to it must be taken again.
    template <class Dialog>
    bool EditFromPopup(QPoint pos, const QString &entry, std::function<void(Dialog &)> run)
    {
        int opened = 0;
        const int handler = RunEditorWith<Dialog>(dialogs, opened, std::move(run));
        Click(pos);
        popupChoice = entry;
        Press(pos, Qt::NoModifier, Qt::RightButton);
        Release(pos, Qt::NoModifier, Qt::RightButton);
        dialogs.Remove(handler);
        return opened == 1;
    }

    TClockScope fClock{QDateTime(QDate(2026, 1, 1), QTime(12, 0))}; // drives drags, for the fixture's life
    TRecordingUserInterface ui;
    TDialogScript dialogs;
    std::unique_ptr<TMainForm> form;
    QStringList popupTexts;
    QList<bool> popupEnabled;
    QString popupChoice;
};

// The document on its own, without a window: the same settings, clock and
// scripted answers as the window tests.
class DocumentFixture : public LayoutFilesFixture {
protected:
    void SetUp() override
    {
        LayoutFilesFixture::SetUp();
        setClock(&fClock);
    }
    void TearDown() override
    {
        setClock(nullptr);
        LayoutFilesFixture::TearDown();
    }
    void OpenForEditing(const QString &path) { doc.OpenDocument(path, false); }
    TMasterPanel &Panel() { return *doc.Panel(); }
    TBaseDisplay *Element(int i) { return Panel().Child(i); }

    TManualClock fClock;
    TRecordingUserInterface ui;
    TDesignDocument doc;
};

} // namespace zp::test
