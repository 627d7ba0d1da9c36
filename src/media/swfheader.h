#pragma once
// The header of a Flash movie file: the Flash version it needs and its frame
// size, rate and count. Uncompressed ("FWS") and zlib-compressed ("CWS",
// version 6 and later) files are read; nothing past the data is ever read.
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <cstdint>

namespace zp {

struct TSwfHeader {
    QByteArray Signature;         // "FWS" or "CWS" as in the file
    std::uint8_t Version = 0;     // Flash version required
    std::uint32_t FileLength = 0; // as stored in the file (not trusted)
    std::int32_t Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0; // frame rectangle in twips
    std::uint8_t FrameRateWhole = 0;
    std::uint8_t FrameRateFraction = 0; // in 1/256
    std::uint32_t FrameCount = 0;

    // The frame in pixels (20 twips to the pixel), each side rounded to the nearest.
    QSize PixelSize() const;
    double FrameRate() const { return FrameRateWhole + FrameRateFraction / 256.0; }
};

// True when fileName holds a valid header. A file of 22 bytes or fewer is
// invalid; otherwise signature, version and length are filled even when the
// rest is not valid (the player version test still wants the version byte).
bool ReadSwfHeader(const QString &fileName, TSwfHeader &header);

// The same over the first bytes of a file (all of it, or at least as much as
// the compressed header needs).
bool ReadSwfHeaderData(QByteArrayView data, TSwfHeader &header);

} // namespace zp
