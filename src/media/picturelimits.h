#pragma once
// What one picture may cost to decode, from the settings file (section
// "Pictures"): the pixels any decoder allocates, whatever the picture kind,
// and the records of a metafile. A hostile header cannot make us allocate or
// loop beyond these; a larger picture is refused by name.
#include <QString>
#include <QtGlobal>

namespace zp {

inline constexpr char kPictureSection[] = "Pictures";
inline constexpr char kMaxMegapixelsKey[] = "MaxMegapixels";
// An 8K still (7680 x 4320) fits; at four bytes a pixel that is 160 MB.
inline constexpr int kDefaultMaxMegapixels = 40;
inline constexpr char kMaxMetafileRecordsKey[] = "MaxMetafileRecords";
// Each record becomes a drawing node, and so does each polygon; four points
// or 256 bitmap pixels cost about as much. 50 000 cost a few seconds and
// under 400 MB to convert and draw.
inline constexpr int kDefaultMaxMetafileRecords = 50000;

// The settings' values; a value below 1 means the default.
qint64 MaxPicturePixels();
int MaxMetafileRecords();

// Empty when a width x height picture is within MaxPicturePixels(); otherwise
// the reason to refuse it ("the picture is W x H pixels, more than ...").
QString PicturePixelsProblem(qint64 width, qint64 height);
// The reason to refuse a metafile of more than MaxMetafileRecords() records.
QString MetafileRecordsProblem(qint64 records);

} // namespace zp
