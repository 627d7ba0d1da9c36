#pragma once
// Helpers shared by the packaging tests: the common ones (files, the ZIP
// tools, a private temporary folder for each test) and the font folder.
#include "common/testsupport.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

namespace zp::test {

// A tool's output as raw bytes (names in archives are 8-bit).
inline QByteArray toolBytes(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

struct CentralName {
    quint16 flags; // general purpose bits; 0x0800 marks a UTF-8 name
    QByteArray name;
};

// The flags and raw name of every central directory entry of an archive.
inline QList<CentralName> centralNames(const QString &archive)
{
    const QByteArray b = readBytes(archive);
    auto u16 = [&](qsizetype at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); };
    QList<CentralName> names;
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= b.size(); at = b.indexOf("PK\x01\x02", at + 4))
        names.append({u16(at + 8), b.mid(at + 46, u16(at + 28))});
    return names;
}

} // namespace zp::test
