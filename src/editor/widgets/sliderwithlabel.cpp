/*
 * Couples a slider with a label whose text comes from a caller's formatter. Each change of the
 * slider's value renews the label and then emits positionChanged, so a listener already finds the
 * new ValueText. fStartPosition is the reference that Moved compares with.
 */
#include "editor/widgets/sliderwithlabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace zp {

TSliderWithLabel::TSliderWithLabel(int minimum, int maximum, const QString &minCaption, const QString &maxCaption,
                                   TFormatter formatter, QWidget *parent)
    : QWidget(parent), fFormatter(std::move(formatter))
{
    fSlider = new QSlider(Qt::Horizontal, this);
    fSlider->setRange(minimum, maximum);
    fSlider->setMinimumWidth(220);
    fValue = new QLabel(this);
    fValue->setAlignment(Qt::AlignCenter);
    auto *low = new QLabel(minCaption, this);
    auto *high = new QLabel(maxCaption, this);
    high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    grid->addWidget(fSlider, 0, 0, 1, 3);
    grid->addWidget(low, 1, 0);
    grid->addWidget(fValue, 1, 1);
    grid->addWidget(high, 1, 2);
    grid->setColumnStretch(1, 1);

    // Connected after setRange, so a jump to a minimum above 0 is not handled here; the showValue
    // at the end fills the label instead.
    connect(fSlider, &QSlider::valueChanged, this, [this](int v) {
        showValue();
        emit positionChanged(v);
    });
    setFocusProxy(fSlider);
    fStartPosition = fSlider->value();
    showValue();
}

int TSliderWithLabel::Position() const { return fSlider->value(); }

void TSliderWithLabel::SetPosition(int value)
{
    fSlider->setValue(value);
    showValue(); // also when the value did not change
}

void TSliderWithLabel::SetStartPosition(int value)
{
    SetPosition(value);
    // Read back from the slider because it may have clamped the value: with range 0 to 10, a start
    // of 15 is kept as 10 and Moved() is false. positionChanged has gone out by then, so a
    // listener calling Moved() still compares with the old start.
    fStartPosition = fSlider->value();
}

bool TSliderWithLabel::Moved() const { return fSlider->value() != fStartPosition; }

QString TSliderWithLabel::ValueText() const { return fValue->text(); }

void TSliderWithLabel::showValue() { fValue->setText(fFormatter ? fFormatter(fSlider->value()) : QString()); }

} // namespace zp
