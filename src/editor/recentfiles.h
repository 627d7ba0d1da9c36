#pragma once
// The recent-files list of the File menu: five entries, kept in the settings
// file, new entries appended, duplicates ignored.
#include <QString>
#include <QStringList>

namespace zp {

class TSettings;

class TRecentFiles {
public:
    static constexpr int Capacity = 5;
    static constexpr int CaptionLength = 40;
    static constexpr const char *Section = "RecentFiles";

    // Reads the list from settings (the process's settings when none is given).
    explicit TRecentFiles(TSettings *settings = nullptr);

    const QStringList &Items() const { return fItems; }
    int Count() const { return static_cast<int>(fItems.size()); }
    // Appends path unless it is listed already; the oldest entry goes when
    // the list is full. Saved at once. True when the list changed.
    bool Add(const QString &path);
    void Remove(const QString &path);

    // The menu text of entry index (0-based): its number, a blank and the
    // path cut to 40 characters, with "&" doubled so it shows as it is.
    static QString Caption(int index, const QString &path);

private:
    TSettings &Store() const;
    void Load();
    void Save();

    TSettings *fSettings;
    QStringList fItems;
};

} // namespace zp
