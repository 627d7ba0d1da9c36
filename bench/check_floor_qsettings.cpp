// The floor of the check benchmark: the least a Qt program does to read a
// layout's every key, through QSettings' INI reader: every key of every group
// read as a value. Prints how many characters it read, so nothing is skipped.
#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: check-floor-qsettings FILE\n");
        return 2;
    }
    QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    long long chars = 0, keys = 0;
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        settings.beginGroup(group);
        const QStringList names = settings.childKeys();
        for (const QString &name : names) {
            chars += settings.value(name).toString().size();
            ++keys;
        }
        settings.endGroup();
    }
    if (settings.status() != QSettings::NoError) return 1;
    std::printf("groups: %lld keys: %lld characters: %lld\n", static_cast<long long>(groups.size()), keys, chars);
    return 0;
}
