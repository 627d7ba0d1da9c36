/*
 * Walks a saved layout and hands its font and picture keys to a callback. VisitLayoutKeys() does
 * the walking and classifies keys by name and value alone; MissingReferencedFiles() and
 * VisitLayoutReferences() are built on it and add the file checks, the font lookup and the
 * question to the user. The walk moves the store's current section along, so callbacks act on the
 * section being visited and the store is left at the last one.
 */
#include "packaging/layoutreferences.h"

#include "media/picturereference.h"
#include "media/qvpicture.h"
#include "packaging/fileops.h"
#include "packaging/userfonts.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"

#include <QFileInfo>
#include <QStringList>

namespace zp {

bool ClassSkipsOwnFontKeys(const QString &cls)
{
    return cls == QLatin1String("TFMTDisplay") || cls == QLatin1String("TFloorDisplay") ||
           cls == QLatin1String("TArrowDisplay") || cls == QLatin1String("TDestinationDisplay");
}

void VisitLayoutKeys(TLargeIniFile &store, const TLayoutKeyVisitor &visit, const TSectionVisitor &onSection)
{
    // At the root GetSubKeys() lists the sections; inside a section the same call lists its keys.
    // Both lists are fetched before their loop, so a callback that rewrites a value does not
    // disturb the walk.
    store.SetCurSubKey(QString());
    const QStringList sections = store.GetSubKeys();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (onSection)
            onSection(i, sections.size());
        store.SetCurSubKey(sections[i]);
        // A section's class is its own: a later section without a "type" key
        // must not have its fonts passed over as the previous element's.
        QString elementClass;
        const QStringList keys = store.GetSubKeys();
        for (const QString &key : keys) {
            if (key.isEmpty())
                continue;
            const QString value = store.ReadString(key, QString());
            // The class applies to the keys after this one: a "Font..." key that stands before it
            // is visited with an empty class.
            if (key.contains(QLatin1String("type"))) {
                elementClass = value;
                continue;
            }
            if (key.contains(QLatin1String("Font"))) {
                // In such a class "FontName" is passed over, but "TitleFont" is still visited
                // because "Font" is not at its start. A font key is settled here, even if its
                // value begins with "~".
                if (key.startsWith(QLatin1String("Font")) && ClassSkipsOwnFontKeys(elementClass))
                    continue;
                visit({TLayoutKeyKind::lkFont, sections[i], key, value, elementClass});
            } else if (value.startsWith(u'~')) {
                visit({TLayoutKeyKind::lkPicture, sections[i], key, value, elementClass});
            }
        }
    }
}

QStringList MissingReferencedFiles(TLargeIniFile &store, const QString &folder)
{
    QStringList missing;
    VisitLayoutKeys(store, [&](const TLayoutKey &k) {
        if (k.kind != TLayoutKeyKind::lkPicture)
            return;
        const QString ref = PictureReference::Path(k.value);
        if (ref.isEmpty() || ref.contains(QLatin1String("://")))
            return;
        if (QFileInfo(ResolvePicturePath(ref, folder)).isFile())
            return;
        // Named with this system's separators, as the user finds it.
        const QString file = ReferenceFilePath(ref, folder);
        // Two references can lead to the same file, so the resolved path is compared, not the
        // text.
        if (!missing.contains(file))
            missing << file;
    });
    return missing;
}

void VisitLayoutReferences(TLargeIniFile &store, const TReferenceVisitor &visit, const TSectionVisitor &onSection)
{
    // Both live for one walk: a font ignored now is asked about again in the next walk.
    QStringList askedFonts;
    TFontFileCache fonts;
    VisitLayoutKeys(
        store,
        [&](const TLayoutKey &k) {
            if (k.kind == TLayoutKeyKind::lkPicture) {
                // A lone "~" leaves an empty text, which skips the format check and is still
                // passed to the visitor.
                const QString text = k.value.mid(1).trimmed();
                // A layout can name any file; only what a display can show is carried.
                if (!text.isEmpty() && !text.contains(QLatin1String("://"))) {
                    // Separators are unified first so that the suffix comes from the file name:
                    // "C:\a.b\logo" has none, but uncut it would yield "b\logo".
                    const QString ext = QFileInfo(QString(text).replace(u'\\', u'/')).suffix();
                    if (!GetPictObjFormats().FindExt(ext))
                        throw EUserError(QStringLiteral("[%1] %2: \"%3\" is not a picture, movie or Flash file, so it is "
                                                        "not packed")
                                             .arg(k.section, k.key, text));
                }
                visit({TLayoutRefKind::lrPicture, k.key, k.value, k.elementClass, text});
                return;
            }
            // The text of the result is the file when found, the font's name when missing, and
            // empty when there is nothing to look for; the last case falls through without a
            // question.
            const TFontFileResult font = fonts.find(k.value);
            if (font.found) {
                visit({TLayoutRefKind::lrFont, k.key, k.value, k.elementClass, font.text});
                return;
            }
            if (!font.text.isEmpty() && !askedFonts.contains(font.text, Qt::CaseInsensitive)) {
                askedFonts.append(font.text);
                // Abort leaves the whole walk by exception, so references visited earlier have
                // already been handled by the visitor.
                if (showMessage(QStringLiteral("Font ") + font.text + QStringLiteral(" not found so Abort or Ignore?"),
                                TMsgKind::mkWarning, TMsgButtons::mbAbortIgnore) == TMsgResult::mrAbort)
                    throw EUserError(QStringLiteral("Could not find File ") + font.text + '\n' +
                                     QStringLiteral("Collection Aborted"));
            }
        },
        onSection);
}

} // namespace zp
