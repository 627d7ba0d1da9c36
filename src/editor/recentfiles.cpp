#include "editor/recentfiles.h"

#include "platform/errors.h"
#include "platform/settings.h"

namespace zp {

namespace {
QString ItemKey(int i) { return QStringLiteral("Item%1").arg(i + 1); }
bool SamePath(const QString &a, const QString &b) { return a.compare(b, Qt::CaseSensitive) == 0; }
} // namespace

TRecentFiles::TRecentFiles(TSettings *settings) : fSettings(settings) { Load(); }

TSettings &TRecentFiles::Store() const { return fSettings ? *fSettings : settings(); }

void TRecentFiles::Load()
{
    fItems.clear();
    const TSettings &s = Store();
    for (int i = 0; i < Capacity; ++i) {
        const QString v = s.readString(QLatin1String(Section), ItemKey(i));
        if (!v.isEmpty() && !fItems.contains(v))
            fItems << v;
    }
}

void TRecentFiles::Save()
{
    TSettings &s = Store();
    s.eraseSection(QLatin1String(Section));
    for (int i = 0; i < fItems.size(); ++i)
        s.writeString(QLatin1String(Section), ItemKey(i), fItems[i]);
    try {
        s.save();
    } catch (const EUserError &) {
        // The list still works for this session; a settings file that cannot
        // be written must not stop opening or saving a design.
    }
}

bool TRecentFiles::Add(const QString &path)
{
    if (path.isEmpty())
        return false;
    for (const QString &p : fItems)
        if (SamePath(p, path))
            return false;
    fItems << path;
    while (fItems.size() > Capacity)
        fItems.removeFirst();
    Save();
    return true;
}

void TRecentFiles::Remove(const QString &path)
{
    if (fItems.removeAll(path) > 0)
        Save();
}

QString TRecentFiles::Caption(int index, const QString &path)
{
    QString shown = path;
    if (shown.size() > CaptionLength) {
        // Keep the start and the file name; the middle of the path goes.
        const int head = 10;
        shown = shown.left(head) + QStringLiteral("...") + shown.right(CaptionLength - head - 3);
    }
    shown.replace('&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace zp
