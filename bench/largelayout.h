/*
 * Builds a synthetic design in memory and writes it out as a layout file for measuring. design()
 * fills one shared TDesignData on first use; makeLayout saves its lists under numbered sections of
 * a fresh TLargeIniFile, repeating the same lists for each car; TLayoutFile does this in a
 * temporary folder and records the size and line count. Writes go to whichever section
 * SetCurSubKey chose last, so that call has to come before the keys of a section.
 */
#pragma once
// The large layout the store and review benchmarks share (about 98 000
// lines): 24 cars, per car a floor display with 250 three-line floor items
// and a message display with floor, priority and scheduled messages and 604
// periods, plus the [Master] keys with floor names and traffic data.
#include "platform/ansicodec.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "storage/timeperiods.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace zp::bench {

constexpr int kCars = 24;
// Matches the keys writeCommonKeys writes by name, apart from "type"; change the two together.
const QStringList kCommonKeys{"Location", "CarNumber", "Layer", "Hidden", "Locked", "Transparent",
                              "WordWrap", "Magnifier", "AutoSize", "DisplayTime", "Options"};

// The caller must have selected the section already. The name is used twice: as the last field of
// Location and as the text of the display's own item. Car 3 named "Messages" gets
// "30,40,200,90,0,V,U,Messages" and CarNumber 4.
inline void writeCommonKeys(TLargeIniFile &s, int car, const QString &type, const QString &name)
{
    s.WriteString("type", type);
    s.WriteString("Location", QStringLiteral("%1,40,200,90,0,V,U,%2").arg(car * 10).arg(name));
    s.WriteInteger("CarNumber", car + 1);
    s.WriteString("Layer", "1,3-5,");
    s.WriteBoolean("Hidden", false);
    s.WriteBoolean("Locked", true);
    s.WriteBoolean("Transparent", true);
    s.WriteBoolean("WordWrap", false);
    s.WriteInteger("Magnifier", 100);
    s.WriteBoolean("AutoSize", false);
    s.WriteInteger("DisplayTime", 3000);
    s.WriteString("Options", "$00000000");
    TDispDataItem own;
    own.fText = name;
    own.SaveToConfigIni(s, QString());
}

inline void fillList(TDispDataList &l, int count, const QString &prefix, int lines)
{
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TDispDataItem>();
        QStringList text;
        for (int k = 0; k < lines; ++k) text << QStringLiteral("%1 %2 line %3").arg(prefix).arg(i).arg(k);
        item->fText = text.join("\r\n");
        // Sizes run from 10 to 39 and start again at item 30.
        item->fFont.size = 10 + i % 30;
        if (i % 7 == 0) item->SetMaskFloor(0xFF);
        // The list takes ownership, so the item must be complete before this call.
        l.SetDataItem(i, std::move(item));
    }
}

// The design is built once; saving it is what the store benchmark measures.
struct TDesignData {
    TFloorNames names;
    TTrafficData traffic;
    TMCRedirectData redirect;
    // These sizes repeat the counts passed to fillList in the constructor; change both together.
    TDispDataList floors{250}, fmess{250}, pmess{250}, tmess{151};
    TTimePeriodCollection periods{604};
    TDesignData()
    {
        for (int c = 0; c < kCars; ++c) names.SetFloorStr(c, "B, L, 1 - 248");
        for (int n = 1; n <= 18; ++n) traffic.SetText(n, QStringLiteral("Traffic line %1").arg(n));
        redirect.SetRule(0, {0, 1, -1, -1, -1});
        fillList(floors, 250, "Floor", 3);
        fillList(fmess, 250, "Floor message", 2);
        fillList(pmess, 250, "Priority", 1);
        fillList(tmess, 151, "Scheduled", 1);
        for (int i = 0; i < 604; ++i) {
            TimePeriodRecord r;
            r.StartDate = DateToDayNumber(QDate(2024, 1, 1));
            r.EndDate = DateToDayNumber(QDate(2030, 12, 31));
            r.StartTime = 6 * 3600;
            r.EndTime = 22 * 3600;
            r.ActiveDays = 127;
            r.DisplayFor = 5;
            // Four periods in a row share a message: 0 to 3 give 1, and 603 gives 151, the number
            // of items in tmess.
            r.TimeMessNum = std::uint8_t(i / 4 + 1);
            r.ValidDirection = 3;
            periods.SetTimePeriod(i, r);
        }
    }
};

inline const TDesignData &design()
{
    static TDesignData d;
    return d;
}

inline QString makeLayout(const QString &path)
{
    const TDesignData &d = design();
    auto s = TLargeIniFile::CreateFresh(path);
    s->SetCurSubKey("Master");
    s->WriteString("BackgroundFileName", "\"~\"");
    s->WriteInteger("MinScanSlot", 1);
    s->WriteInteger("MaxScanSlot", 250);
    s->WriteBoolean("MultiCar", true);
    s->WriteString("ValidFloors", "1,5,10DCAR03B,L,3");
    d.names.SaveToConfigIni(*s, "FloorNames");
    d.traffic.SaveToConfigIni(*s, "TrafficData");
    d.redirect.SaveToConfigIni(*s, "MCRedirect");
    int section = 0;
    for (int car = 0; car < kCars; ++car) {
        // Two sections per car: car 0 gets 0 and 1, car 23 gets 46 and 47.
        s->SetCurSubKey(QString::number(section++));
        writeCommonKeys(*s, car, "TFloorDisplay", "Floor Position");
        d.floors.SaveToConfigIni(*s, "FloorList");
        s->SetCurSubKey(QString::number(section++));
        writeCommonKeys(*s, car, "TFMTDisplay", "Messages");
        for (const char *k : {"IgnoreDoorSignal", "InvertDoorSignal", "UseEmsCycling"}) s->WriteBoolean(k, true);
        d.fmess.SaveToConfigIni(*s, "FMessage");
        d.pmess.SaveToConfigIni(*s, "PMessage");
        d.tmess.SaveToConfigIni(*s, "TMessage");
        d.periods.SaveToConfigIni(*s, "TPeriods");
    }
    // TLayoutFile reads the file by its path right after this returns, so the text must be written
    // out first.
    s->Flush();
    return path;
}

// The path is good only while this object lives, because QTemporaryDir removes the folder when
// destroyed.
struct TLayoutFile {
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
    int lines = 0;
    TLayoutFile()
    {
        path = makeLayout(dir.filePath("large.zyn"));
        bytes = QFileInfo(path).size();
        lines = TLargeIniFile(path).LineCount();
    }
};

} // namespace zp::bench
