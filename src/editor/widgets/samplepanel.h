#pragma once
// The preview of the element editors: a sunken panel 8 pixels larger than the
// element, holding a live sample element at 4,4 over the picture of what lies
// under the real element, centred in a scroll area. The sample lives on a
// private master panel of its own, so it finds a panel (picture folder, boot
// count) and its repaint requests reach this widget.
#include "render/textfit.h"

#include <QImage>
#include <QScrollArea>

#include <memory>

namespace zp {

class TBaseDisplay;
class TMasterPanel;

class TSamplePanel : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int Border = 4;

    explicit TSamplePanel(QWidget *parent = nullptr);
    ~TSamplePanel() override;

    // Takes the sample and shows it at its own size, in display state
    // dsNoPlayAVI until the editor says otherwise. Returns it.
    TBaseDisplay *SetSample(std::unique_ptr<TBaseDisplay> sample);
    TBaseDisplay *Sample() const { return fSample; }
    // The sample's size (the edited element's); the panel follows it.
    void SetSampleSize(int width, int height);
    QSize SampleSize() const;
    // The picture behind the sample, stretched to the sample's size.
    void SetBackground(const QImage &image);
    const QImage &Background() const { return fBackground; }
    // The master panel the sample lives on (picture folder, boot count).
    TMasterPanel &Host() { return *fHost; }
    // The sunken panel.
    QWidget *Panel() const;
    // What the panel shows inside its border: the background with the sample over it.
    QImage RenderSample();
    // Whether the sample's text fits it (the panel marks text that does not).
    TTextFit SampleTextFit() const;

private:
    class TSampleView;
    void FitPanel();

    std::unique_ptr<TMasterPanel> fHost;
    TBaseDisplay *fSample = nullptr;
    QImage fBackground;
    TSampleView *fView = nullptr;
};

} // namespace zp
