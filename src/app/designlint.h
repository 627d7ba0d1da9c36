#pragma once
// What will go wrong with a loaded design on a display or in a collection:
// files that are missing or will not show, pictures too large for their
// place, fonts and movie codecs the display lacks, references that break
// design sets, elements that are never seen, floors the design lacks and
// lists with nothing to show. Each finding carries a stable code.
#include <QHash>
#include <QList>
#include <QString>

namespace zp {
class TLargeIniFile;
class TMasterPanel;
} // namespace zp

namespace zp::cli {

enum class TLintSeverity { lsError, lsWarning };

struct TLintFinding {
    QString code;
    TLintSeverity severity = TLintSeverity::lsError;
    QString section; // the element's section ("0", "1", ...), "Master" for the design itself
    QString name;    // the element's name; empty for the design
    QString message;
};

struct TLintCode {
    const char *code;
    TLintSeverity severity;
    const char *meaning;
};
// Every code the lint can report, in the order the README lists them.
const QList<TLintCode> &LintCodes();

QString SeverityText(TLintSeverity severity);

// Why each still picture cannot be shown, decoded once per file however
// often a layout names it: empty when it decodes. Movies, streams and Flash
// are not decoded (only looked for), so they are never "still".
class TPictureDecodeCache {
public:
    static bool IsStill(const QString &pictObjClassName);
    const QString &Problem(const QString &file);

private:
    QHash<QString, QString> fProblems;
};

// ini is the store panel was loaded from; layoutFolder the layout file's folder.
QList<TLintFinding> LintDesign(TLargeIniFile &ini, const TMasterPanel &panel, const QString &layoutFolder);

} // namespace zp::cli
