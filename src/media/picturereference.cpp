/*
 * Takes picture-reference text apart, builds it, and turns its path into a file name on this
 * system. Path, SecondLine and Settings work on the lines that Lines yields, while Caption reads
 * the raw text so that blank lines survive. ResolvePicturePath is separate and works on the bare
 * path.
 */
#include "media/picturereference.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zp {

namespace PictureReference {

bool IsReference(const QString &text) { return text.startsWith(u'~'); }

QStringList Lines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

QString TrimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last >= first && text.at(last).unicode() <= 0x20)
        --last;
    // For text of nothing but blanks, first ends one past last, so the length is 0 and the result
    // empty.
    return text.mid(first, last - first + 1);
}

QString Path(const QString &text)
{
    const QStringList lines = Lines(text);
    // The first character is dropped unchecked, so callers pass text that begins with "~".
    return lines.isEmpty() ? QString() : TrimControls(lines.first().mid(1));
}

QString Caption(const QString &text)
{
    const qsizetype lf = text.indexOf(u'\n');
    return lf < 0 ? QString() : text.mid(lf + 1);
}

// value(1) gives an empty string when there is no second line.
QString SecondLine(const QString &text) { return Lines(text).value(1); }

QList<QPair<QString, QString>> Settings(const QString &text)
{
    QList<QPair<QString, QString>> result;
    const QStringList lines = Lines(text);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(u'=');
        // "a=b=c" gives three parts and is skipped; "a=" gives two and is kept with an empty
        // value.
        if (parts.size() != 2)
            continue;
        result.append({TrimControls(parts.at(0)).toLower(), TrimControls(parts.at(1))});
    }
    return result;
}

QString Make(const QString &path, const QStringList &followingLines)
{
    QString text = QStringLiteral("~") + path;
    for (const QString &line : followingLines)
        text += QStringLiteral("\r\n") + line;
    return text;
}

} // namespace PictureReference

QString ResolvePicturePath(const QString &path, const QString &folder)
{
    if (path.isEmpty())
        return path;
    const auto resolve = [&folder](const QString &p) {
        if (QDir::isAbsolutePath(p))
            return QDir::cleanPath(p);
        return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).filePath(p));
    };
    const QString direct = resolve(path);
    // Layouts made for the displays use backslashes ("..\Images\Floors\1.jpg");
    // read them as separators when the name as written does not exist.
    if (path.contains(QLatin1Char('\\')) && (direct.isEmpty() || !QFileInfo::exists(direct))) {
        QString slashed = path;
        slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString alt = resolve(slashed);
        if (!alt.isEmpty() && QFileInfo::exists(alt))
            return alt;
    }
    // May be empty or name a file that does not exist; callers have to check.
    return direct;
}

} // namespace zp
