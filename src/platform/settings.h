#pragma once
// The designer's own settings file, "ZephrapiDesigner18.ini" in the user's
// configuration folder: [Section] headers and key=value lines. Sections and
// keys compare without regard to case and keep the order they were written in.
// The file may hold the installer password, so it is written owner-only.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zp {

class TSettings {
public:
    static constexpr const char *kDefaultSection = "Default";
    static constexpr const char *kFileName = "ZephrapiDesigner18.ini";

    // $XDG_CONFIG_HOME (or ~/.config) + "/ZephrapiDesigner18.ini".
    static QString defaultPath();

    // Reads path when it exists; a missing or unreadable file gives empty settings.
    explicit TSettings(const QString &path = defaultPath());

    const QString &path() const { return fPath; }
    void reload();
    // Writes the file atomically; throws EUserError naming it on failure.
    void save() const;

    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    // True for TRUE, YES, Y; false for FALSE, NO, N (any case); otherwise def.
    bool readBool(const QString &section, const QString &key, bool def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    Section *find(const QString &section);
    const Section *find(const QString &section) const;

    QString fPath;
    QList<Section> fSections;
};

// The settings of this process, read on first use from defaultPath().
TSettings &settings();
// Installs s (not owned) in place of the file's settings; nullptr goes back.
void setSettings(TSettings *s);

} // namespace zp
