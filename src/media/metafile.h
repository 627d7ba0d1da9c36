#pragma once
// Windows metafiles as pictures: WMF through libwmf, EMF through libemf2svg;
// both become SVG, which Qt draws stretched into any rectangle.
#include "media/graphic.h"

#include <QByteArray>
#include <QSize>

#include <memory>

class QSvgRenderer;

namespace zp {

class TMetafileGraphic : public TGraphic {
public:
    TMetafileGraphic();
    ~TMetafileGraphic() override;
    QString ClassName() const override { return QStringLiteral("TMetafileGraphic"); }
    void Assign(const TGraphic &source) override;
    void Draw(QPainter &canvas, const QRect &rect) const override;
    bool Empty() const override { return fSvg.isEmpty(); }
    int Width() const override { return fSize.width(); }
    int Height() const override { return fSize.height(); }
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    // By extension: ".wmf" or ".emf". EInvalidGraphic naming the file when
    // the converter refuses it.
    void LoadFromFile(const QString &fileName) override;
    void SaveToFile(const QString &fileName) const override;
    void LoadFromStream(QIODevice &stream) override;
    void SaveToStream(QIODevice &stream) const override;
    void LoadFromClipboardFormat() override;
    void SaveToClipboardFormat() const override;

    // The SVG the metafile became.
    const QByteArray &Svg() const { return fSvg; }

private:
    void setSvg(const QByteArray &svg, QSize size, const QString &fileName);

    QByteArray fSvg;
    QSize fSize;
    std::shared_ptr<QSvgRenderer> fRenderer;
};

// The WMF or EMF bytes as SVG, with the picture's size in pixels (96 per
// inch). Throw EInvalidGraphic when the bytes are not such a metafile.
QByteArray WmfToSvg(const QByteArray &wmf, QSize &size);
QByteArray EmfToSvg(const QByteArray &emf, QSize &size);

} // namespace zp
