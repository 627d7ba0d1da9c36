/*
 * Zooms the design surface from shortcuts, the zoom box and Ctrl with the wheel. Each route ends
 * in Apply, which limits the percent, sets it on the surface, updates the box and scrolls so that
 * one design point stays put. The surface holds the percent itself; fFit here records whether the
 * zoom should follow the window. While it is set, a viewport resize runs Fit again, and choosing a
 * percent or step clears it.
 */
#include "editor/zoom.h"

#include "editor/designsurface.h"
#include "surface/masterpanel.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace zp {

namespace {

// Must stay ascending, as NextStep searches it from both ends; the outer steps equal MinPercent
// and MaxPercent.
constexpr std::array<int, 9> kSteps{25, 50, 75, 100, 125, 150, 200, 300, 400};
const QString kFit = QStringLiteral("Fit");

QString PercentText(int percent) { return QStringLiteral("%1 %").arg(percent); }

} // namespace

TZoomControl::TZoomControl(QWidget &window, QScrollArea &scroll, TDesignSurface &surface)
    : QObject(&window), fScroll(scroll), fSurface(surface)
{
    // Adding the action to the window is what makes its keys work there.
    auto shortcut = [&](const QString &name, QList<QKeySequence> keys, void (TZoomControl::*slot)()) {
        auto *a = new QAction(name, &window);
        a->setObjectName(name);
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, slot);
        window.addAction(a);
    };
    // Ctrl+= too: plus needs Shift on many keyboards.
    shortcut(QStringLiteral("ZoomIn"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &TZoomControl::ZoomIn);
    shortcut(QStringLiteral("ZoomOut"), {QKeySequence::ZoomOut}, &TZoomControl::ZoomOut);
    // Made separately because the helper takes only slots without arguments.
    auto *reset = new QAction(QStringLiteral("ZoomReset"), &window);
    reset->setObjectName(QStringLiteral("ZoomReset"));
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(reset, &QAction::triggered, this, [this]() { SetPercent(100); });
    window.addAction(reset);

    fBox = new QComboBox(&window);
    fBox->setObjectName(QStringLiteral("ZoomBox"));
    fBox->setFocusPolicy(Qt::NoFocus); // keys belong to the design
    fBox->setToolTip(QStringLiteral("Zoom"));
    for (int step : kSteps)
        fBox->addItem(PercentText(step), step);
    // The data 0 marks the fit entry; no step has that value.
    fBox->addItem(kFit, 0);
    ShowInBox();
    // activated comes only from the user's choice, so ShowInBox can set the index without zooming
    // again.
    connect(fBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const int percent = fBox->itemData(index).toInt();
        if (percent == 0)
            Fit();
        else
            SetPercent(percent);
    });

    fScroll.viewport()->installEventFilter(this);
    // Over the design the wheel event reaches the surface first, so watching the viewport alone
    // would not be enough.
    fSurface.installEventFilter(this);
}

int TZoomControl::Percent() const { return fSurface.Zoom(); }

// percent may lie between the steps after a fit: from 110, up gives 125 and down gives 100. At the
// ends the limit is returned.
int TZoomControl::NextStep(int percent, int direction)
{
    if (direction > 0) {
        for (int step : kSteps)
            if (step > percent)
                return step;
        return MaxPercent;
    }
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
        if (*it < percent)
            return *it;
    return MinPercent;
}

int TZoomControl::FitPercent(QSize design, QSize view)
{
    if (design.width() <= 0 || design.height() <= 0)
        return 100;
    // Division rounds down, so the result does not overshoot the view. A design of 800 x 600 in
    // 1000 x 600 gives 125 and 100, and the smaller is used.
    const int byWidth = view.width() * 100 / design.width();
    const int byHeight = view.height() * 100 / design.height();
    return std::clamp(std::min(byWidth, byHeight), MinPercent, MaxPercent);
}

void TZoomControl::SetPercent(int percent) { Apply(percent, false, QPoint(-1, -1)); }

void TZoomControl::ZoomIn() { SetPercent(NextStep(Percent(), +1)); }

void TZoomControl::ZoomOut() { SetPercent(NextStep(Percent(), -1)); }

void TZoomControl::Fit()
{
    const TMasterPanel *panel = fSurface.Panel();
    // Without a panel the size is invalid and FitPercent answers 100.
    const QSize design = panel ? QSize(panel->Width(), panel->Height()) : QSize();
    Apply(FitPercent(design, fScroll.viewport()->size()), true, QPoint(-1, -1));
}

void TZoomControl::Apply(int percent, bool fit, QPoint anchor)
{
    fFit = fit;
    percent = std::clamp(percent, MinPercent, MaxPercent);
    // The design point under the anchor (a viewport position; else the
    // viewport's centre) stays where it is.
    QScrollBar *h = fScroll.horizontalScrollBar();
    QScrollBar *v = fScroll.verticalScrollBar();
    // Negative coordinates mean that the caller has no anchor.
    if (anchor.x() < 0)
        anchor = QPoint(fScroll.viewport()->width() / 2, fScroll.viewport()->height() / 2);
    // Taken before SetZoom, while the old zoom still applies. With the pointer at x 200 and the
    // view scrolled by 300, the surface point is 500; going from 100 to 200 percent moves it to
    // 1000, so the bar is set to 800.
    const QPointF atSurface = fSurface.mapFrom(fScroll.viewport(), anchor);
    const QPointF design = atSurface * (100.0 / fSurface.Zoom());
    fSurface.SetZoom(percent);
    ShowInBox();
    const QPointF after = design * (percent / 100.0);
    h->setValue(int(after.x()) - anchor.x());
    v->setValue(int(after.y()) - anchor.y());
}

void TZoomControl::ShowInBox()
{
    // While fitting, the box shows the fit entry even if the percent equals a step.
    const int index = fFit ? fBox->findData(0) : fBox->findData(fSurface.Zoom());
    if (index >= 0) {
        fBox->setCurrentIndex(index);
        return;
    }
    // A percent between the steps (a fit kept while resizing): shown as it is.
    fBox->setCurrentIndex(-1);
    // The placeholder is visible only while no item is current.
    fBox->setPlaceholderText(PercentText(fSurface.Zoom()));
}

bool TZoomControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false; // scrolling, as the window does it
        // The event may come from the surface or the viewport, so its global position is used
        // instead of the local one.
        const QPoint anchor = fScroll.viewport()->mapFromGlobal(wheel->globalPosition().toPoint());
        const int percent = NextStep(Percent(), wheel->angleDelta().y() > 0 ? +1 : -1);
        Apply(percent, false, anchor);
        // Consumes the event, or the area would scroll as well.
        return true;
    }
    if (event->type() == QEvent::Resize && watched == fScroll.viewport() && fFit)
        Fit();
    return false;
}

} // namespace zp
