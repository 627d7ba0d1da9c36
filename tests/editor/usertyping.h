#pragma once
// Typing into dialogs as the user does: a click puts the focus into a box,
// keys go to whichever widget then has the focus, never to a box's inner
// line edit directly.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <gtest/gtest.h>

namespace zp::test {

// Clicks the tab of the page box sits on when the page is not in view.
inline void ShowPageOf(QWidget *box)
{
    for (QWidget *w = box; w && !box->isVisible(); w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(box))
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                      tabs->tabBar()->tabRect(i).center());
            return;
        }
}

// Clicks into box (where the user clicks: the text part of a combo or spin
// box) and returns the widget that took the focus.
inline QWidget *ClickInto(QWidget *box)
{
    ShowPageOf(box);
    QWidget *window = box->window();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget *target = box;
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    else if (qobject_cast<QAbstractSpinBox *>(box))
        target = box->findChild<QLineEdit *>();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
    return QApplication::focusWidget();
}

// Replaces the text of the box that has the focus by typing text, then
// presses finish (Tab, Return ...; Qt::Key_unknown for none).
inline void RetypeInFocus(const QString &text, Qt::Key finish = Qt::Key_unknown)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Delete);
    QTest::keyClicks(focus, text);
    if (finish != Qt::Key_unknown)
        QTest::keyClick(QApplication::focusWidget(), finish);
}

// Clicks into box and retypes its text.
inline void TypeInto(QWidget *box, const QString &text, Qt::Key finish = Qt::Key_unknown)
{
    ClickInto(box);
    RetypeInFocus(text, finish);
}

// Clicks the dialog's OK: its button box, else the "Ok" button of its tool bar.
inline void ClickOk(QDialog &dialog)
{
    if (auto *box = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
    for (QToolBar *bar : dialog.findChildren<QToolBar *>())
        for (QAction *a : bar->actions())
            if (a->text() == QLatin1String("Ok")) {
                QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no OK in " << dialog.windowTitle().toStdString();
}

} // namespace zp::test
