/*
 * Shows one live element inside a bordered view within a scroll area. The private master panel
 * fHost owns the sample and also holds the sample size, which SampleSize reads back for painting,
 * fitting and the text check. A repaint request from the sample passes through fHost's handler to
 * the view, which paints background and sample through PaintSample. RenderSample uses that same
 * routine, so its image matches the panel's inside without border or warning marks.
 */
#include "editor/widgets/samplepanel.h"

#include "render/textpaint.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace zp {

class TSamplePanel::TSampleView : public QFrame {
public:
    explicit TSampleView(TSamplePanel &owner) : QFrame(&owner), fOwner(owner)
    {
        setObjectName(QStringLiteral("SamplePanel"));
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        setAutoFillBackground(true);
    }

    // Draws in element coordinates with the origin at the sample's top left corner; the caller
    // shifts the painter past the border.
    void PaintSample(QPainter &p)
    {
        const QSize size = fOwner.SampleSize();
        const QRect area(0, 0, size.width(), size.height());
        if (fOwner.fBackground.isNull())
            p.fillRect(area, Qt::black);
        else
            p.drawImage(area, fOwner.fBackground);
        if (fOwner.fSample && fOwner.fSample->Visible())
            fOwner.fSample->Paint(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QSize size = fOwner.SampleSize();
        // Text the display would cut off: the border beside the side it
        // overflows turns red, and the tip says so.
        const TTextFit fit = fOwner.SampleTextFit();
        // For a 100 x 50 sample the view is 108 x 58: the right strip covers x 104 to 107, the
        // bottom one y 54 to 57. They come after the frame, which they would otherwise lie under.
        if (fit.tooWide)
            p.fillRect(QRect(Border + size.width(), 0, Border, height()), Qt::red);
        if (fit.tooTall)
            p.fillRect(QRect(0, Border + size.height(), width(), Border), Qt::red);
        setToolTip(fit.Fits() ? QString()
                              : QStringLiteral("The text needs %1 x %2 in this %3 x %4 element: the display cuts it off")
                                    .arg(fit.needed.width())
                                    .arg(fit.needed.height())
                                    .arg(size.width())
                                    .arg(size.height()));
        // The shift comes before the clip because the clip rectangle is given in the shifted
        // coordinates; it keeps the sample from painting over the border.
        p.translate(Border, Border);
        p.setClipRect(QRect(0, 0, size.width(), size.height()));
        PaintSample(p);
    }

private:
    TSamplePanel &fOwner;
};

TSamplePanel::TSamplePanel(QWidget *parent) : QScrollArea(parent), fHost(std::make_unique<TMasterPanel>())
{
    setObjectName(QStringLiteral("SampleScrollBox"));
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    fView = new TSampleView(*this);
    setWidget(fView);
    // The handler uses fView, so it is set once the view exists. Requests arrive in element
    // coordinates and are moved by the border.
    fHost->SetRepaintHandler([this](const QRect &r) { fView->update(r.translated(Border, Border)); });
    SetSampleSize(100, 50);
}

TSamplePanel::~TSamplePanel()
{
    // The sample goes with its host; nothing may repaint into a dying widget.
    fHost->SetRepaintHandler(nullptr);
    fHost->ClearChildren();
}

TBaseDisplay *TSamplePanel::SetSample(std::unique_ptr<TBaseDisplay> sample)
{
    const QSize size = SampleSize();
    fHost->ClearChildren();
    // fSample only points at the element, which belongs to the host from here on. It is replaced
    // straight after ClearChildren so that it does not keep naming the old sample.
    fSample = fHost->AppendChild(std::move(sample));
    if (fSample) {
        fSample->SetBounds(0, 0, size.width(), size.height());
        fSample->SetDisplayState(dsNoPlayAVI);
    }
    fView->update();
    return fSample;
}

void TSamplePanel::SetSampleSize(int width, int height)
{
    // At least one pixel each way, since RenderSample cannot paint on an image of size zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    fHost->SetBounds(0, 0, width, height);
    if (fSample)
        fSample->SetBounds(0, 0, width, height);
    FitPanel();
}

QWidget *TSamplePanel::Panel() const { return fView; }

TTextFit TSamplePanel::SampleTextFit() const
{
    if (!fSample)
        return {};
    return FitOfText(fSample->GetCaption(), toQFont(fSample->GetFont()), fSample->GetAlignment(), SampleSize());
}

QSize TSamplePanel::SampleSize() const { return fHost->Size(); }

void TSamplePanel::SetBackground(const QImage &image)
{
    fBackground = image;
    fView->update();
}

QImage TSamplePanel::RenderSample()
{
    const QSize size = SampleSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    fView->PaintSample(p);
    // Painting has to end before the image is handed out.
    p.end();
    return image;
}

void TSamplePanel::FitPanel()
{
    const QSize size = SampleSize();
    // The view is resized first because the minimum below reads its new width and height. A 100 x
    // 50 sample asks for 120 x 70 plus the scroll area's frame; beyond 700 x 500 the view scrolls.
    fView->setFixedSize(size.width() + 2 * Border, size.height() + 2 * Border);
    // Room for the whole panel where the screen allows.
    setMinimumSize(std::min(fView->width() + 2 * frameWidth() + 12, 700),
                   std::min(fView->height() + 2 * frameWidth() + 12, 500));
}

} // namespace zp
