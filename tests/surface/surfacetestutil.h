#pragma once
// Helpers for the surface tests: in-memory layout stores, a probe element
// kind that records what reaches it, and small pictures on disk.
#include "common/layoutsupport.h"
#include "common/testsupport.h"
#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zp::test {

// What saving the panel into a fresh store gives, lines joined by CR LF.
inline QString savedText(TMasterPanel &panel)
{
    TLargeIniFile ini{QString()};
    panel.SaveConfigData(ini);
    ini.Flush();
    return ini.Text();
}

// The lines of one section of a saved layout (header excluded, up to the
// separating empty line).
inline QStringList sectionLines(const QString &text, const QString &section)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QStringList out;
    bool in = false;
    for (const QString &l : lines) {
        if (l.startsWith(QLatin1Char('['))) {
            if (in)
                break;
            in = (l == QLatin1Char('[') + section + QLatin1Char(']'));
            continue;
        }
        if (in) {
            if (l.isEmpty())
                break;
            out << l;
        }
    }
    return out;
}

// An element kind that records the messages it receives and can stop a
// broadcast, ask for live data, or report a change from its timer hook.
class TProbeDisplay : public TBaseDisplay {
public:
    TProbeDisplay() : TBaseDisplay(QStringLiteral("Probe")) {}
    QString ClassName() const override { return QStringLiteral("TProbeDisplay"); }
    void HandleMessage(TLiveDataMessage &m) override
    {
        received.push_back(m.Msg);
        TBaseDisplay::HandleMessage(m);
        if (resultToSet)
            m.Result = resultToSet;
    }
    TLiveDataType LiveDataNeeds() const override { return needs; }
    std::uint32_t OnTimer() override
    {
        ++timerCalls;
        return timerResult;
    }

    std::vector<std::uint32_t> received;
    std::int32_t resultToSet = 0;
    TLiveDataType needs = 0;
    std::uint32_t timerResult = 0;
    int timerCalls = 0;
};

// The same probe framed with the other two section keys.
class TAdvProbeDisplay : public TProbeDisplay {
public:
    QString ClassName() const override { return QStringLiteral("TAdvProbeDisplay"); }
};
class TEmsProbeDisplay : public TProbeDisplay {
public:
    QString ClassName() const override { return QStringLiteral("TEmsProbeDisplay"); }
};

// Writes a solid w x h PNG and returns its path.
inline QString writePng(const QString &path, int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    img.save(path, "PNG");
    return path;
}

} // namespace zp::test
