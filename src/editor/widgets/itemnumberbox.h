#pragma once
// The number box that picks the message of the scheduled and generic
// editors: a spin box from the first item to the highest one reachable, an
// optional "Max Messages:" display, and "+" to make one more reachable.
#include <QWidget>

class QLabel;
class QSpinBox;
class QToolButton;

namespace zp {

class TItemNumberBox : public QWidget {
    Q_OBJECT
public:
    // caption: "Message Number:" or "Item Number:"; limit: the highest
    // maximum "+" may reach.
    TItemNumberBox(const QString &caption, bool showMaximum, int limit, QWidget *parent = nullptr);

    int Number() const;
    void SetNumber(int value); // limited to the range; emits numberChanged when it moves
    int Minimum() const { return fMinimum; }
    int Maximum() const { return fMaximum; }
    void SetRange(int minimum, int maximum); // maximum limited to the limit
    // "+": raises the maximum by one (not past the limit); false when it could not.
    bool Increase();

    QSpinBox *SpinBox() const { return fSpin; }
    QToolButton *PlusButton() const { return fPlus; }
    QLabel *MaximumLabel() const { return fMaxValue; }

signals:
    void numberChanged(int value);
    void maximumChanged(int value);

private:
    void showRange();

    int fMinimum = 1;
    int fMaximum = 1;
    int fLimit;
    QSpinBox *fSpin = nullptr;
    QLabel *fMaxValue = nullptr;
    QToolButton *fPlus = nullptr;
};

} // namespace zp
