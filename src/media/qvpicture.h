#pragma once
// The picture container every element owns, the abstract picture object, the
// still-picture object, and the registry that maps file extensions to
// picture-object classes.
#include "media/displaystate.h"
#include "media/graphic.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace zp {

class TQVPicture;
class TQVPictObj;

// A class reference: name, base class and the virtual constructor.
struct TQVPictObjClassInfo {
    const char *ClassName;
    const TQVPictObjClassInfo *Parent;                   // null for the root
    std::unique_ptr<TQVPictObj> (*Create)(TQVPicture *); // null for abstract classes
    bool InheritsFrom(const TQVPictObjClassInfo *other) const;
};
using TQVPictObjClass = const TQVPictObjClassInfo *;

// What a picture object needs from the element that owns its container.
class IQVPictureOwner {
public:
    virtual ~IQVPictureOwner() = default;
    // The element's rectangle within the design surface (size = client size).
    virtual QRect PictureOwnerBounds() const = 0;
    // Ask the element to paint again (a player changed what it shows).
    virtual void PictureOwnerRepaint() = 0;
    // The folder relative picture names resolve against; empty when none.
    virtual QString PictureOwnerFolder() const { return QString(); }
};

// MulDiv: a·b/c rounded to the nearest integer (halves away from zero); -1 when c is 0.
int MulDiv(int a, int b, int c);

// Fits a pw x ph picture into box, shrunk with its aspect ratio kept and never
// enlarged. box is a client rectangle (x, y, width, height); the inclusive box
// size (width + 1, height + 1) is what is fitted, as the displays do. Centred:
// the result lies in box; not centred: at (0, 0). The result is w x h.
// A picture without pixels gives an empty rectangle at the box's top left.
QRect FitPictureRect(const QRect &box, int pw, int ph, bool centre);

// Base of every picture object.
class TQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TQVPictObj(TQVPicture *owner) : fAOwnPict(owner) {}
    virtual ~TQVPictObj() = default;
    TQVPictObj(const TQVPictObj &) = delete;
    TQVPictObj &operator=(const TQVPictObj &) = delete;

    virtual TQVPictObjClass ClassType() const { return &ClassInfo; }
    QString ClassName() const { return QString::fromLatin1(ClassType()->ClassName); }

    virtual void DisplayStateChanged() {}
    virtual TDoneStatusValues GetDoneStatus() { return DSUseTime; }
    virtual void ReloadPlayCount() {}
    // Loads a picture reference; returns the caption the element still draws.
    virtual QString LoadText(const QString &value) = 0;
    // Draws into the element's client rectangle.
    virtual void PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect) = 0;
    // True while the object shows video that lies above the element, hiding
    // its caption: the element then paints the picture after the caption.
    virtual bool CoversCaption() const { return false; }

    TQVPicture *Owner() const { return fAOwnPict; }

protected:
    TDisplayState OwnerDisplayState() const;
    QSize OwnerClientSize() const;
    // A reference path as a file name, relative ones against the owner's folder.
    QString ResolvePath(const QString &path) const;
    void RepaintOwner() const;

    TQVPicture *fAOwnPict;
};

// Holds a media object's busy flag for a scope: painting does nothing while a
// load runs, and the flag drops however the load ends.
class TBusyScope {
public:
    explicit TBusyScope(bool &flag) : fFlag(flag) { fFlag = true; }
    ~TBusyScope() { fFlag = false; }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

private:
    bool &fFlag;
};

// Still pictures; base of every other media kind.
class TPictureQVPictObj : public TQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TPictureQVPictObj(TQVPicture *owner) : TQVPictObj(owner) {}
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;
    void PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect) override;

    // Registers this class for every extension the picture loader knows now.
    static void RegisterFileFormats();

    bool PictureLoaded() const { return fPictureLoaded; }
    const QString &FullFileName() const { return fFullFileName; }
    const TPicture &Picture() const { return fPicture; }

protected:
    bool fPictureLoaded = false;
    QString fFullFileName;
    TPicture fPicture;

private:
    // The picture at the size it was last drawn at: stretching it again on
    // every paint costs more than the rest of the frame.
    QImage fFitted;
    // Lets a reload of an unchanged file skip decoding it again.
    QString fDecodedPath;
    qint64 fDecodedSize = -1;
    qint64 fDecodedTime = 0;
};

// One registry entry.
struct TQVFileFormat {
    TQVPictObjClass QVPictObjClass = nullptr;
    QString Extension; // lower case, no dot
    QString Description;
    int DescResID = 0;
};

class TQVFileFormatsList {
public:
    void Add(const QString &ext, const QString &desc, int descID, TQVPictObjClass aClass);
    // Backward search: the last registration of an extension wins. Null when none.
    TQVPictObjClass FindExt(const QString &ext) const;
    TQVPictObjClass FindClassName(const QString &className) const;
    // Removes every entry whose class is aClass or derives from it.
    void Remove(TQVPictObjClass aClass);
    // File-dialog filter texts for every entry whose class derives from
    // qvPictObjClass, last registration first, with an "All" entry first when
    // more than one matched.
    void BuildFilterStrings(TQVPictObjClass qvPictObjClass, QString &descriptions, QString &filters);

    const std::vector<TQVFileFormat> &Records() const { return fRecords; }
    // Looks up the description of an entry that has only a resource id.
    static QString (*ResourceString)(int id);

private:
    std::vector<TQVFileFormat> fRecords;
};

// The one registry of the process, created and filled with the start-up
// registrations on first use.
TQVFileFormatsList &GetPictObjFormats();

// The container an element owns.
class TQVPicture {
public:
    explicit TQVPicture(IQVPictureOwner *owner = nullptr);
    ~TQVPicture();
    TQVPicture(const TQVPicture &) = delete;
    TQVPicture &operator=(const TQVPicture &) = delete;

    // Interprets the element's text; returns the caption the element draws.
    // A file that cannot be shown never escapes as an error: the object is
    // dropped and the text comes back.
    QString LoadText(const QString &value);
    void PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect);
    void SetDisplayState(TDisplayState value);
    bool CoversCaption() const { return fQVPictObj && fQVPictObj->CoversCaption(); }
    TDisplayState DisplayState() const { return fDisplayState; }
    void ReloadPlayCount();
    TDoneStatusValues GetDoneStatus() const;

    TQVPictObj *QVPictObj() const { return fQVPictObj.get(); }
    IQVPictureOwner *OwnerControl() const { return fAOwnCont; }
    // A reference path as a file name, relative ones against the owner's folder.
    QString ResolvePath(const QString &path) const;

    static void RegisterFileFormat(const QString &extension, const QString &description,
                                   TQVPictObjClass aClass);

private:
    std::unique_ptr<TQVPictObj> fQVPictObj;
    TDisplayState fDisplayState = 0;
    IQVPictureOwner *fAOwnCont;
};

} // namespace zp
