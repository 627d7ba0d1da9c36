#pragma once
// The files a saved layout refers to: fonts named by "...Font..." keys and
// pictures (and movies) named by "~" values. Collections and design sets both
// walk a layout this way before carrying the files somewhere else.
#include <QString>
#include <QStringList>

#include <functional>

namespace zp {

class TLargeIniFile;

enum class TLayoutRefKind { lrFont, lrPicture };

struct TLayoutReference {
    TLayoutRefKind kind;
    QString key;          // in the store's current section
    QString value;        // as written in the layout
    QString elementClass; // from the section's last "type" key
    // Font: the font file found. Picture: the text after "~", trimmed; empty
    // for a "no picture" reference.
    QString text;
};

// Element classes whose own "Font..." keys describe built-in glyph sets, not fonts to carry.
bool ClassSkipsOwnFontKeys(const QString &cls);

// Called before each section is read, with its index and the number of sections.
using TSectionVisitor = std::function<void(qsizetype index, qsizetype count)>;
// While it runs the store's current section is the reference's own, so it may rewrite the key.
using TReferenceVisitor = std::function<void(const TLayoutReference &)>;

enum class TLayoutKeyKind { lkFont, lkPicture };

struct TLayoutKey {
    TLayoutKeyKind kind;
    QString section;
    QString key;          // in the store's current section
    QString value;        // as written in the layout
    QString elementClass; // from the section's "type" key, empty before it
};
using TLayoutKeyVisitor = std::function<void(const TLayoutKey &)>;

// Visits every "...Font..." key and "~" value of store, section by section
// and key by key in file order, without looking anything up or asking: own
// "Font..." keys of the element classes whose fonts are built-in glyph sets
// are passed over.
void VisitLayoutKeys(TLargeIniFile &store, const TLayoutKeyVisitor &visit,
                     const TSectionVisitor &onSection = TSectionVisitor());

// The files the "~" references of store name that are not there, resolved
// against folder, each once, in file order (addresses of streams are not files).
QStringList MissingReferencedFiles(TLargeIniFile &store, const QString &folder);

// Visits every font and "~" reference of store, section by section and key by
// key in file order. Own "Font..." keys of the element classes whose fonts are
// built-in glyph sets are passed over. A font that cannot be found is asked
// about once ("Abort or Ignore?"): Abort throws EUserError, Ignore passes over
// every key naming it; standard fonts are passed over without a question.
void VisitLayoutReferences(TLargeIniFile &store, const TReferenceVisitor &visit,
                           const TSectionVisitor &onSection = TSectionVisitor());

} // namespace zp
