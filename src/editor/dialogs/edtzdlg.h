#pragma once
// "Edit Time Zone": a zone record picked from the system's zone database and
// adjusted by hand - offset, the yearly daylight-time rules and their bias.
#include "surface/timezone.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>


class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimeEdit;

namespace zp {

// One entry of the zone list: the system's zones that give the same zone
// record. A layout keeps only the record, so zones the record cannot tell
// apart (New York and Detroit) are one entry, which reopens as itself.
struct TSystemZone {
    QString DisplayName; // "(UTC-05:00) Eastern Standard Time: New York, Detroit, Toronto +20"
    QByteArray Id;       // the zone the record is made from: the main one of its kind
    QList<QByteArray> Ids; // every zone of the entry, Id first
    QStringList Places;    // their places ("New York"), Id's first
    TTimeZoneInformation Record;
};

// The system's zones for the year of reference, one entry per zone record,
// sorted by offset and then by name.
QList<TSystemZone> SystemTimeZones(const QDateTime &reference);

// The zone record of a system zone for the year of reference (a wall-clock
// time): offsets in minutes and, when the zone changes between two offsets
// that year, yearly rules for both changes, each written in the wall-clock
// time in force before it. A zone without such a pair gets no rules and the
// offset it has at reference.
TTimeZoneInformation SystemZoneRecord(const QByteArray &id, const QDateTime &reference);

// The yearly rule that falls on a wall-clock time: its weekday, the month and
// the occurrence of that weekday in the month (5 for the last one).
TSystemTime YearlyRule(const QDateTime &wallClock);

class TEdTzDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEdTzDlg(QWidget *parent = nullptr);

    // Shows the zone and selects the listed zone equal to it, if any.
    void SetTimeZone(const TTimeZoneInformation &zone);
    // The zone as edited: the chosen zone (names, StandardBias) with the
    // offset, the rules and the daylight bias of the controls.
    TTimeZoneInformation TimeZone() const;

    const QList<TSystemZone> &Zones() const { return fZones; }
    // Selects the entry holding the zone of that id, as choosing it in the list does.
    bool ChooseZone(const QByteArray &id);

    QComboBox *ZoneBox() const { return fZoneBox; }
    QSpinBox *OffsetBox() const { return fOffset; }
    QCheckBox *DaylightBox() const { return fDaylight; }
    QSpinBox *DaylightBiasBox() const { return fDaylightBias; }

private:
    struct TRuleControls {
        QComboBox *Occurrence;
        QComboBox *Weekday;
        QComboBox *Month;
        QTimeEdit *Time;
    };
    TRuleControls MakeRule(const QString &name);
    static void ShowRule(const TRuleControls &controls, const TSystemTime &rule);
    static TSystemTime ReadRule(const TRuleControls &controls);
    void ShowZone(const TTimeZoneInformation &zone);
    void ZoneChosen(int index);
    void DaylightToggled();

    QDateTime fReference;
    QList<TSystemZone> fZones;
    TTimeZoneInformation fBase;

    QComboBox *fZoneBox;
    QSpinBox *fOffset;
    QCheckBox *fDaylight;
    TRuleControls fStart, fLast;
    QSpinBox *fDaylightBias;
    QList<QWidget *> fDaylightControls;
};

} // namespace zp
