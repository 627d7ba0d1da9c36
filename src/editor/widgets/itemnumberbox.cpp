/*
 * Keeps a spin box, an optional maximum display and a "+" button in step with one range. SetRange
 * and Increase change fMinimum and fMaximum, then call showRange, which is where the widgets take
 * them over. Listeners hear maximumChanged after that, when the spin box already accepts the new
 * maximum.
 */
#include "editor/widgets/itemnumberbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace zp {

TItemNumberBox::TItemNumberBox(const QString &caption, bool showMaximum, int limit, QWidget *parent)
    : QWidget(parent), fLimit(limit)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, this);
    fSpin = new QSpinBox(this);
    fSpin->setMinimumWidth(fSpin->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 30);
    label->setBuddy(fSpin);
    row->addWidget(label);
    row->addWidget(fSpin);
    fPlus = new QToolButton(this);
    fPlus->setText(QStringLiteral("+"));
    fPlus->setToolTip(tr("Increase Number of Messages"));
    row->addWidget(fPlus);
    if (showMaximum) {
        auto *maxLabel = new QLabel(tr("Max Messages:"), this);
        fMaxValue = new QLabel(this);
        row->addSpacing(8);
        row->addWidget(maxLabel);
        row->addWidget(fMaxValue);
    }
    row->addStretch(1);
    setFocusProxy(fSpin);
    connect(fSpin, &QSpinBox::valueChanged, this, &TItemNumberBox::numberChanged);
    connect(fPlus, &QToolButton::clicked, this, [this] { Increase(); });
    showRange();
}

int TItemNumberBox::Number() const { return fSpin->value(); }

void TItemNumberBox::SetNumber(int value) { fSpin->setValue(std::clamp(value, fMinimum, fMaximum)); }

void TItemNumberBox::SetRange(int minimum, int maximum)
{
    fMinimum = minimum;
    // The minimum wins over both other bounds, so the range is never empty and the clamp in
    // SetNumber stays valid. With limit 40, (1, 50) gives 1 to 40 and (1, 0) gives 1 to 1.
    fMaximum = std::max(minimum, std::min(maximum, fLimit));
    showRange();
    emit maximumChanged(fMaximum);
}

bool TItemNumberBox::Increase()
{
    if (fMaximum >= fLimit) return false;
    ++fMaximum;
    showRange();
    emit maximumChanged(fMaximum);
    return true;
}

void TItemNumberBox::showRange()
{
    // A number outside the new range is pulled in by the spin box, so numberChanged can arrive
    // before maximumChanged.
    fSpin->setRange(fMinimum, fMaximum);
    if (fMaxValue) fMaxValue->setNum(fMaximum);
    fPlus->setEnabled(fMaximum < fLimit);
}

} // namespace zp
