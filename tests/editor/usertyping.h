#pragma once
// Typing into dialogs as the user does: a click puts the focus into a box,
// keys go to whichever widget then has the focus, never to a box's inner
// line edit directly.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zp::test {

// Clicks into box (where the user clicks: the text part of a combo or spin
// box) and returns the widget that took the focus.
inline QWidget *ClickInto(QWidget *box)
{
    QWidget *window = box->window();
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

} // namespace zp::test
