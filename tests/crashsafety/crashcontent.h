#pragma once
// The contents the kill tests save, shared by the saving child and the test
// that checks what it left: every byte depends on the seed, so the old and the
// new file of one save always differ and a mix of them is never either one.
#include "platform/settings.h"
#include "storage/configstore.h"

#include <QRandomGenerator>
#include <QString>

namespace zp::crashtest {

// Name of the layout entry a collection built from the layout holds.
inline constexpr const char *kLayoutEntry = "big.clt";

// A layout of about a MB, in the store ready to be flushed: its lines are
// set in one go and a final write marks it unsaved.
inline void fillLayout(TLargeIniFile &store, quint32 seed)
{
    QRandomGenerator rng(seed);
    const int pages = 110 + int(rng.bounded(20));
    QString text;
    text.reserve(pages * 130 * 72);
    for (int p = 0; p < pages; ++p) {
        text += QStringLiteral("[Page%1]\r\n").arg(p);
        const int items = 110 + int(rng.bounded(20));
        for (int i = 0; i < items; ++i)
            text += QStringLiteral("Item%1=Arial,%2,%3,\"%4 %5\"\r\n")
                        .arg(i)
                        .arg(8 + rng.bounded(60))
                        .arg(HexWord(rng.generate()))
                        .arg(rng.generate64(), 0, 36)
                        .arg(rng.generate(), 0, 16);
        text += QStringLiteral("\r\n");
    }
    store.SetText(text);
    store.WriteString(QStringLiteral("Saver"), QStringLiteral("Seed"), QString::number(seed));
}

// The bytes a flushed fillLayout() store puts on disk.
inline QByteArray layoutBytes(quint32 seed)
{
    TLargeIniFile memory{QString()};
    fillLayout(memory, seed);
    return memory.EncodedBytes();
}

// A settings file of a few hundred KB, replacing whatever s held.
inline void fillSettings(TSettings &s, quint32 seed)
{
    for (const QString &section : s.sections())
        s.eraseSection(section);
    QRandomGenerator rng(seed);
    const int sections = 50 + int(rng.bounded(10));
    for (int n = 0; n < sections; ++n) {
        const QString section = QStringLiteral("Recent%1").arg(n);
        for (int k = 0; k < 100; ++k)
            s.writeString(section, QStringLiteral("File%1").arg(k),
                          QStringLiteral("/home/user/layouts/%1/%2.clt").arg(rng.generate64(), 0, 36).arg(rng.generate(), 0, 16));
    }
    s.writeInteger(QString::fromLatin1(TSettings::kDefaultSection), QStringLiteral("Seed"), int(seed & 0x7fffffff));
}

} // namespace zp::crashtest
