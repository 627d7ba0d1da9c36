/*
 * Keeps an INI file in memory as an ordered list of sections, each an ordered list of key and
 * value pairs. The constructor fills the list through reload, the read and write methods work on
 * the list alone, and changes reach the disk only when save is called. Typed reads and writes go
 * through readString and writeString, so the text form is the single one stored. settings() picks
 * the object the process uses: an installed one first, else one read from the default file.
 */
#include "platform/settings.h"

#include "platform/atomicfile.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace zp {

QString TSettings::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset, so the file's place does not depend on the
    // current directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + '/' + QLatin1String(kFileName);
}

TSettings::TSettings(const QString &path) : fPath(path) { reload(); }

void TSettings::reload()
{
    // Cleared before the file is opened, so a missing file leaves no old values; unsaved changes
    // are lost too.
    fSections.clear();
    QFile f(fPath);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    // Points into fSections, whose append may move the elements; that is why it is set again after
    // each append below.
    Section *current = nullptr;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &raw : lines) {
        // Blanks at the line's end go here, but those right after '=' stay: "Key = a " gives key
        // "Key" and value " a".
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = line.mid(1, line.size() - 2);
            // A section header that occurs again, in whatever case, continues the first section
            // instead of starting a second.
            current = find(name);
            if (!current) {
                fSections.append({name, {}});
                current = &fSections.last();
            }
            continue;
        }
        // The first '=' splits the line, so "A=b=c" gives "b=c" for A. Lines without '=' or with
        // nothing before it are skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // Keys ahead of the first header go to the default section. No section exists yet at this
        // point, so appending cannot make a duplicate.
        if (!current) {
            fSections.append({QLatin1String(kDefaultSection), {}});
            current = &fSections.last();
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        // For a repeated key the last value wins, while the place and spelling of the first are
        // kept.
        bool replaced = false;
        for (auto &kv : current->values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                kv.second = value;
                replaced = true;
                break;
            }
        if (!replaced)
            current->values.append({key, value});
    }
}

void TSettings::save() const
{
    QByteArray out;
    for (const Section &s : fSections) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + s.name.toUtf8() + "]\n";
        for (const auto &kv : s.values)
            out += kv.first.toUtf8() + '=' + kv.second.toUtf8() + '\n';
    }
    QDir().mkpath(QFileInfo(fPath).absolutePath());
    // It may hold the installer password: never readable by others, not even
    // for a moment after the first save.
    writeFileAtomically(fPath, out, TFileAccess::taOwnerOnly);
}

// The pointer is good only until fSections next changes.
TSettings::Section *TSettings::find(const QString &section)
{
    for (auto &s : fSections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TSettings::Section *TSettings::find(const QString &section) const
{
    return const_cast<TSettings *>(this)->find(section);
}

bool TSettings::contains(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const auto &kv : s->values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// An existing key with an empty value returns that empty value; def is for a missing key or
// section.
QString TSettings::readString(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = find(section))
        for (const auto &kv : s->values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                return kv.second;
    return def;
}

int TSettings::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key reads as an empty string, which toInt rejects, as it does "12x" or a number
    // too large for int; each of these ends in def.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool TSettings::readBool(const QString &section, const QString &key, bool def) const
{
    const QString v = readString(section, key).trimmed().toUpper();
    if (v == QLatin1String("TRUE") || v == QLatin1String("YES") || v == QLatin1String("Y"))
        return true;
    if (v == QLatin1String("FALSE") || v == QLatin1String("NO") || v == QLatin1String("N"))
        return false;
    return def;
}

void TSettings::writeString(const QString &section, const QString &key, const QString &value)
{
    // One line per value: line breaks would split the key.
    QString clean = value;
    // Each break character becomes one blank, so "a\r\nb" is stored as "a", two blanks and "b".
    clean.replace('\r', ' ').replace('\n', ' ');
    Section *s = find(section);
    if (!s) {
        fSections.append({section, {}});
        s = &fSections.last();
    }
    for (auto &kv : s->values)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = clean;
            return;
        }
    s->values.append({key, clean});
}

void TSettings::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void TSettings::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void TSettings::deleteKey(const QString &section, const QString &key)
{
    // The section stays in the list even when its last key goes.
    if (Section *s = find(section))
        s->values.removeIf([&](const auto &kv) { return kv.first.compare(key, Qt::CaseInsensitive) == 0; });
}

void TSettings::eraseSection(const QString &section)
{
    fSections.removeIf([&](const Section &s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

QStringList TSettings::sections() const
{
    QStringList names;
    for (const auto &s : fSections)
        names.append(s.name);
    return names;
}

QStringList TSettings::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = find(section))
        for (const auto &kv : s->values)
            names.append(kv.first);
    return names;
}

namespace {
TSettings *gInstalled = nullptr;
std::unique_ptr<TSettings> gFromFile;
} // namespace

TSettings &settings()
{
    if (gInstalled)
        return *gInstalled;
    // Kept once made, so setSettings(nullptr) brings back the same object with its unsaved changes
    // and does not read the file again.
    if (!gFromFile)
        gFromFile = std::make_unique<TSettings>();
    return *gFromFile;
}

void setSettings(TSettings *s) { gInstalled = s; }

} // namespace zp
