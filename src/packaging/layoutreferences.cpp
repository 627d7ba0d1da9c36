#include "packaging/layoutreferences.h"

#include "packaging/userfonts.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"

#include <QStringList>

namespace zp {

bool ClassSkipsOwnFontKeys(const QString &cls)
{
    return cls == QLatin1String("TFMTDisplay") || cls == QLatin1String("TFloorDisplay") ||
           cls == QLatin1String("TArrowDisplay") || cls == QLatin1String("TDestinationDisplay");
}

void VisitLayoutReferences(TLargeIniFile &store, const TReferenceVisitor &visit, const TSectionVisitor &onSection)
{
    store.SetCurSubKey(QString());
    const QStringList sections = store.GetSubKeys();
    QStringList askedFonts;
    TFontFileCache fonts;
    QString elementClass;

    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (onSection)
            onSection(i, sections.size());
        store.SetCurSubKey(sections[i]);
        const QStringList keys = store.GetSubKeys();
        for (const QString &key : keys) {
            if (key.isEmpty())
                continue;
            const QString value = store.ReadString(key, QString());
            if (key.contains(QLatin1String("type"))) {
                elementClass = value;
                continue;
            }
            if (key.contains(QLatin1String("Font"))) {
                if (key.startsWith(QLatin1String("Font")) && ClassSkipsOwnFontKeys(elementClass))
                    continue;
                const TFontFileResult font = fonts.find(value);
                if (!font.found) {
                    if (!font.text.isEmpty() && !askedFonts.contains(font.text, Qt::CaseInsensitive)) {
                        askedFonts.append(font.text);
                        if (showMessage(QStringLiteral("Font ") + font.text + QStringLiteral(" not found so Abort or Ignore?"),
                                        TMsgKind::mkWarning, TMsgButtons::mbAbortIgnore) == TMsgResult::mrAbort)
                            throw EUserError(QStringLiteral("Could not find File ") + font.text + '\n' +
                                             QStringLiteral("Collection Aborted"));
                    }
                    continue;
                }
                visit({TLayoutRefKind::lrFont, key, value, elementClass, font.text});
            } else {
                if (!value.startsWith('~'))
                    continue;
                visit({TLayoutRefKind::lrPicture, key, value, elementClass, value.mid(1).trimmed()});
            }
        }
    }
}

} // namespace zp
