/*
 * Chooses and runs the object that shows a picture reference. TQVPicture::LoadText resolves the
 * path, looks the extension up in the format list, creates the registered class or reuses the
 * current object, and passes the text on; painting, state changes and the done status then go to
 * that object. Picture objects reach back through their owner for the display state, folder, size
 * and repaints. The list fills itself at the first request, and the order of its registrations
 * decides which class gets an extension.
 */
#include "media/qvpicture.h"

#include "media/flashpictobj.h"
#include "media/moviedecoder.h"
#include "media/moviepictobj.h"
#include "media/picturereference.h"
#include "media/streampictobj.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <QPainter>

#include <cstdlib>

namespace zp {

namespace {

// Gives each class a plain function whose address its ClassInfo can hold, so that the format list
// can create objects from a class record.
template <typename T>
std::unique_ptr<TQVPictObj> create(TQVPicture *owner)
{
    return std::make_unique<T>(owner);
}

// File name with extension, without folder ("/" or "\" separated).
QString fileNameOf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

QString pictureExtensionOf(const QString &path)
{
    // The folder is cut off first, so the dot in "a.b/c" is not taken for an extension.
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString noResource(int) { return QString(); }

} // namespace

// Has no Create function; TQVPicture::LoadText refuses a class without one.
const TQVPictObjClassInfo TQVPictObj::ClassInfo{"TQVPictObj", nullptr, nullptr};
const TQVPictObjClassInfo TPictureQVPictObj::ClassInfo{"TPictureQVPictObj", &TQVPictObj::ClassInfo,
                                                       &create<TPictureQVPictObj>};

// Walks up the Parent chain, starting with the class itself, so a class inherits from itself. A
// null argument gives false.
bool TQVPictObjClassInfo::InheritsFrom(const TQVPictObjClassInfo *other) const
{
    for (const TQVPictObjClassInfo *c = this; c; c = c->Parent)
        if (c == other)
            return true;
    return false;
}

// Computes a * b / c with halves rounded away from zero: 5 * 1 / 2 gives 3, and -5 * 1 / 2 gives
// -3. The product is formed in 64 bits, so it cannot overflow before the division. A zero divisor
// returns -1.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long num = static_cast<long long>(a) * b;
    const long long q = (std::llabs(num) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(((num < 0) != (c < 0)) ? -q : q);
}

// Scales by a whole percentage, the smallest of the width ratio, the height ratio and 100, so
// pictures are never enlarged. For a box of 99 x 49, W and H are 100 and 50; a 200 x 200 picture
// gets min(50, 25, 100) = 25 percent, which is 50 x 50, placed 25 to the right of the box's left
// edge and 0 below its top.
QRect FitPictureRect(const QRect &box, int pw, int ph, bool centre)
{
    if (pw <= 0 || ph <= 0)
        return QRect(centre ? box.topLeft() : QPoint(0, 0), QSize(0, 0));
    const int W = box.width() + 1;
    const int H = box.height() + 1;
    const int s = std::min({MulDiv(W, 100, pw), MulDiv(H, 100, ph), 100});
    const int w = MulDiv(pw, s, 100);
    const int h = MulDiv(ph, s, 100);
    if (!centre)
        return QRect(0, 0, w, h);
    return QRect(box.left() + (W - w) / 2, box.top() + (H - h) / 2, w, h);
}

// ---------------------------------------------------------------------------

TDisplayState TQVPictObj::OwnerDisplayState() const { return fAOwnPict ? fAOwnPict->DisplayState() : 0; }

QSize TQVPictObj::OwnerClientSize() const
{
    if (fAOwnPict && fAOwnPict->OwnerControl())
        return fAOwnPict->OwnerControl()->PictureOwnerBounds().size();
    // A default QSize is -1 x -1, which FitPictureRect treats as nothing to draw.
    return QSize();
}

QString TQVPictObj::ResolvePath(const QString &path) const
{
    return fAOwnPict ? fAOwnPict->ResolvePath(path) : ResolvePicturePath(path, QString());
}

void TQVPictObj::RepaintOwner() const
{
    if (fAOwnPict && fAOwnPict->OwnerControl())
        fAOwnPict->OwnerControl()->PictureOwnerRepaint();
}

// ---------------------------------------------------------------------------

QString TPictureQVPictObj::LoadText(const QString &value)
{
    fPictureLoaded = false;
    // Dropped on every load, since PaintPict compares sizes alone and would otherwise show the
    // previous picture scaled to the same rectangle.
    fFitted = QImage();
    fFullFileName = PictureReference::Path(value);
    QString result = PictureReference::Caption(value);

    const QString path = ResolvePath(fFullFileName);
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : -1;
    const qint64 time = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
    if (fPicture.Graphic() && path == fDecodedPath && size == fDecodedSize && time == fDecodedTime) {
        fPictureLoaded = true; // the same file, unchanged since it was decoded
        return result;
    }
    // Forgotten before decoding, so that a load that throws cannot leave a key that matches a
    // later request.
    fDecodedPath.clear();
    try {
        fPicture.LoadFromFile(path);
        fPictureLoaded = true;
        fDecodedPath = path;
        fDecodedSize = size;
        fDecodedTime = time;
    } catch (const EInvalidGraphic &) {
        // An invalid picture is replaced by its file name as the text. Other exceptions pass to
        // the caller, and TQVPicture::LoadText drops the object for those it catches.
        fPicture.Clear();
        result = fileNameOf(fFullFileName);
    }
    return result;
}

void TPictureQVPictObj::PaintPict(QPainter &canvas, TDisplayState, const QRect &clientRect)
{
    if (!fPictureLoaded)
        return;
    const QRect fit = FitPictureRect(clientRect, fPicture.Width(), fPicture.Height(), true);
    // Only plain stills: a TGA blends with what lies beneath it, and a
    // magnifying painter draws at its own scale.
    if (canvas.transform().type() > QTransform::TxTranslate || fit.isEmpty() ||
        !dynamic_cast<const TRasterGraphic *>(fPicture.Graphic())) {
        fPicture.Draw(canvas, fit);
        return;
    }
    // The scaled copy is kept between paints and rebuilt when the fitted size changes.
    if (fFitted.size() != fit.size()) {
        fFitted = QImage(fit.size(), QImage::Format_ARGB32_Premultiplied);
        // QImage is null when its memory cannot be allocated; the picture is then drawn directly.
        if (fFitted.isNull()) {
            fPicture.Draw(canvas, fit);
            return;
        }
        // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn on
        // it.
        fFitted.fill(Qt::transparent);
        QPainter p(&fFitted);
        fPicture.Draw(p, QRect(QPoint(0, 0), fit.size()));
    }
    canvas.drawImage(fit.topLeft(), fFitted);
}

void TPictureQVPictObj::RegisterFileFormats()
{
    // Takes the loader's mask as it stands at this moment; formats the loader learns later are not
    // registered for stills.
    const QStringList mask = TPicture::GraphicFileMask().split(u';', Qt::SkipEmptyParts);
    for (const QString &item : mask)
        TQVPicture::RegisterFileFormat(pictureExtensionOf(item.trimmed()), QStringLiteral("QV Picture Format"),
                                       &TPictureQVPictObj::ClassInfo);
}

// ---------------------------------------------------------------------------

QString (*TQVFileFormatsList::ResourceString)(int) = &noResource;

void TQVFileFormatsList::Add(const QString &ext, const QString &desc, int descID, TQVPictObjClass aClass)
{
    fRecords.push_back({aClass, ext.toLower(), desc, descID});
}

TQVPictObjClass TQVFileFormatsList::FindExt(const QString &ext) const
{
    const QString lowered = ext.toLower();
    // Searched from the newest record back, so a later registration wins. Add stores extensions in
    // lower case, which is why the argument is lowered too.
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it)
        if (it->Extension == lowered)
            return it->QVPictObjClass;
    return nullptr;
}

TQVPictObjClass TQVFileFormatsList::FindClassName(const QString &className) const
{
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it)
        if (it->QVPictObjClass && QLatin1String(it->QVPictObjClass->ClassName) == className)
            return it->QVPictObjClass;
    return nullptr;
}

void TQVFileFormatsList::Remove(TQVPictObjClass aClass)
{
    // Removes the class together with those derived from it; records without a class stay.
    std::erase_if(fRecords, [&](const TQVFileFormat &r) {
        return r.QVPictObjClass && r.QVPictObjClass->InheritsFrom(aClass);
    });
}

// Builds file-dialog filters for a class and its descendants, newest first. If AVI and then MPG
// match, filters becomes "*.mpg;*.avi", and descriptions begins with an "All" entry that carries
// both patterns, followed by one entry for each. A single match gets no "All" entry.
void TQVFileFormatsList::BuildFilterStrings(TQVPictObjClass qvPictObjClass, QString &descriptions, QString &filters)
{
    descriptions.clear();
    filters.clear();
    int count = 0;
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it) {
        if (!it->QVPictObjClass || !it->QVPictObjClass->InheritsFrom(qvPictObjClass) || it->Extension.isEmpty())
            continue;
        if (count > 0) {
            descriptions += u'|';
            filters += u';';
        }
        // The resource text is looked up when first needed and then kept in the record.
        if (it->Description.isEmpty() && it->DescResID != 0)
            it->Description = ResourceString(it->DescResID);
        descriptions += QStringLiteral("%1 (*.%2)|*.%2").arg(it->Description, it->Extension);
        filters += QStringLiteral("*.") + it->Extension;
        ++count;
    }
    if (count > 1)
        descriptions = QStringLiteral("All (%1)|%1|%2").arg(filters, descriptions);
}

TQVFileFormatsList &GetPictObjFormats()
{
    static std::unique_ptr<TQVFileFormatsList> list;
    if (!list) {
        // Assigned before the registrations below, because RegisterFileFormat calls this function
        // again; the nested call has to find the list present or it would recurse.
        list = std::make_unique<TQVFileFormatsList>();
        // Start-up registrations, in this order; later ones override earlier
        // ones for the same extension.
        TPictureQVPictObj::RegisterFileFormats();
        // Comes after the still formats, so a BMP extension leads to this class even if the
        // picture loader also knows it.
        TQVPicture::RegisterFileFormat(QStringLiteral("BMP"), QStringLiteral("Live Video"), &TVideoQVPictObj::ClassInfo);
        for (const char *ext : {"AVI", "MPG", "WMV"})
            TQVPicture::RegisterFileFormat(QLatin1String(ext), QStringLiteral("QV Movie Format"), &TDSQVPictObj::ClassInfo);
        // The picture loader learns movies (their first frame) only now, so
        // the still-picture object is not registered for them.
        RegisterMediaGraphic();
        TQVPicture::RegisterFileFormat(QStringLiteral("SWF"), QStringLiteral("QV SWF Format"), &TSWFQVPictObj::ClassInfo);
        TQVPicture::RegisterFileFormat(QStringLiteral("JPEG"), QStringLiteral("QV Strm Format"), &TStrmQVPictObj::ClassInfo);
    }
    return *list;
}

// ---------------------------------------------------------------------------

TQVPicture::TQVPicture(IQVPictureOwner *owner) : fAOwnCont(owner) { GetPictObjFormats(); }

// Destroyed first, while this object is still whole: the movie object's destructor asks its owner
// for the client size.
TQVPicture::~TQVPicture() { fQVPictObj.reset(); }

QString TQVPicture::LoadText(const QString &value)
{
    // Starts as the reference text. When LoadText of the object throws, the assignment never
    // happens, so the caller gets this text back.
    QString result = value;
    if (!PictureReference::IsReference(value)) {
        fQVPictObj.reset();
        return result;
    }
    const QString path = PictureReference::Path(value);
    if (path.isEmpty() || !QFileInfo(ResolvePath(path)).isFile()) {
        fQVPictObj.reset();
        return result;
    }
    try {
        const QString ext = pictureExtensionOf(path);
        TQVPictObjClass found = GetPictObjFormats().FindExt(ext);
        if (!found || !found->Create)
            throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
        // An object of the same class is kept, which lets a movie play on and a still reuse its
        // decoded picture.
        if (fQVPictObj && fQVPictObj->ClassName() == QLatin1String(found->ClassName)) {
            result = fQVPictObj->LoadText(value);
        } else {
            // The old object goes before the new one is created, so the two never exist together.
            fQVPictObj.reset();
            fQVPictObj = found->Create(this);
            result = fQVPictObj->LoadText(value);
        }
    } catch (const EUserError &) {
        // Media failures end as the reference text itself, never as a dialog.
        fQVPictObj.reset();
    }
    return result;
}

QString TQVPicture::ResolvePath(const QString &path) const
{
    return ResolvePicturePath(path, fAOwnCont ? fAOwnCont->PictureOwnerFolder() : QString());
}

void TQVPicture::PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect)
{
    if (fQVPictObj)
        fQVPictObj->PaintPict(canvas, displayState, QRect(clientRect));
}

void TQVPicture::SetDisplayState(TDisplayState value)
{
    // Setting the same state again must not reach the object, since a movie would act on it anew.
    if (value == fDisplayState)
        return;
    // Stored before the call, because the object reads the new state back through its owner.
    fDisplayState = value;
    if (fQVPictObj)
        fQVPictObj->DisplayStateChanged();
}

void TQVPicture::ReloadPlayCount()
{
    if (fQVPictObj)
        fQVPictObj->ReloadPlayCount();
}

TDoneStatusValues TQVPicture::GetDoneStatus() const
{
    // Without an object there is nothing to wait for, and DSUseTime is returned.
    return fQVPictObj ? fQVPictObj->GetDoneStatus() : DSUseTime;
}

void TQVPicture::RegisterFileFormat(const QString &extension, const QString &description, TQVPictObjClass aClass)
{
    // The 0 means no resource ID, so BuildFilterStrings uses the description as given.
    GetPictObjFormats().Add(extension, description, 0, aClass);
}

} // namespace zp
