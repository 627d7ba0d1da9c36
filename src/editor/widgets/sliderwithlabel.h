#pragma once
// A horizontal slider with captions at both ends and a label under it that
// shows what the current position means, updated as the slider moves.
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace zp {

class TSliderWithLabel : public QWidget {
    Q_OBJECT
public:
    using TFormatter = std::function<QString(int position)>;

    TSliderWithLabel(int minimum, int maximum, const QString &minCaption, const QString &maxCaption,
                     TFormatter formatter, QWidget *parent = nullptr);

    int Position() const;
    // Out-of-range values are clamped to the slider's range.
    void SetPosition(int value);
    // SetPosition for the value a dialog opens with; Moved() then tells
    // whether the slider left that place.
    void SetStartPosition(int value);
    bool Moved() const;
    QString ValueText() const;
    QSlider *Slider() const { return fSlider; }

signals:
    void positionChanged(int value);

private:
    void showValue();

    QSlider *fSlider = nullptr;
    QLabel *fValue = nullptr;
    TFormatter fFormatter;
    int fStartPosition = 0;
};

} // namespace zp
