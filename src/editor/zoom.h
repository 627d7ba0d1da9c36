#pragma once
// The zoom of the design view: Ctrl+plus, Ctrl+minus and Ctrl+0, Ctrl with
// the mouse wheel (the point under the pointer stays put), and a box in the
// status line with the steps from 25 % to 400 % and "Fit" (the whole design
// in the window, kept while the window changes size). Only the view changes:
// the design and its files keep their 100 % geometry.
#include <QObject>
#include <QPoint>
#include <QSize>

class QAction;
class QComboBox;
class QScrollArea;
class QWidget;

namespace zp {

class TDesignSurface;

class TZoomControl : public QObject {
    Q_OBJECT
public:
    static constexpr int MinPercent = 25;
    static constexpr int MaxPercent = 400;

    // Adds the shortcuts to window and watches the scroll area for the wheel
    // and for size changes.
    TZoomControl(QWidget &window, QScrollArea &scroll, TDesignSurface &surface);

    // For the status line.
    QComboBox *Box() const { return fBox; }

    int Percent() const;
    bool Fitting() const { return fFit; }
    void SetPercent(int percent);
    void ZoomIn();
    void ZoomOut();
    void Fit();

    // The next step up (direction > 0) or down from percent.
    static int NextStep(int percent, int direction);
    // The largest percent (within the limits) at which design fits in view.
    static int FitPercent(QSize design, QSize view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply(int percent, bool fit, QPoint anchor);
    void ShowInBox();

    QScrollArea &fScroll;
    TDesignSurface &fSurface;
    QComboBox *fBox = nullptr;
    bool fFit = false;
};

} // namespace zp
