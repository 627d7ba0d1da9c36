#pragma once
// The video codec of a movie file as the display knows codecs: the FourCC of
// the first video stream, with MPEG-1 and MPEG-2 video both named "MPEG".
#include <QString>

namespace zp {

// The codecs the display can decode.
inline const QString kDisplayCodecs = QStringLiteral("MPEG,MPG4,MP42,MP4S,MP43,M4S2,WMV1,WMV2,WMV3,CVID,I420");

struct TMovieCodec {
    bool read = false;   // the file could be opened and has a video stream
    QString codec;       // "MP42", "MPEG", "H264", ...
    QString description; // the decoder's name, e.g. "msmpeg4v2"
    QString error;       // why not read
};

// Only ".avi", ".mpg" and ".wmv" files are movies to the display; others are
// not probed (read false, no error).
bool IsMovieFile(const QString &fileName);
TMovieCodec ProbeMovieCodec(const QString &fileName);
// The display's codec list holds the codec (a substring match, as the display
// checks; an empty codec is never supported).
bool IsDisplayCodec(const QString &codec);

} // namespace zp
