/*
 * Builds a list of time zone records from Qt's zone database and lets one be picked and adjusted
 * by hand. SystemTimeZones() gets a record for each zone id from SystemZoneRecord(), merges the
 * ids whose records are equal, then names and sorts the entries. In the dialog a record picked
 * from the list or handed in goes through ShowZone(), which keeps it as fBase and fills the
 * controls; TimeZone() starts from fBase and overwrites what the controls hold. A record's Bias is
 * the minutes to add to local time to reach UTC, the opposite sign of the offset shown, so each
 * crossing between the two negates it.
 */
#include "editor/dialogs/edtzdlg.h"

#include "platform/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <cstdlib>

namespace zp {

namespace {

const QLocale &englishNames()
{
    // Zone names go into layouts: the same on every machine.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

// The sign is written apart from the digits, as dividing a negative number would put a minus on
// both parts: -12600 seconds are 210 minutes and give "UTC-03:30". Zero gets a plus.
QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Keeps the date and clock reading and only relabels them as UTC, so arithmetic on the result
// cannot trip over a daylight change in the machine's own zone.
QDateTime utcOf(const QDateTime &wallClock) { return QDateTime(wallClock.date(), wallClock.time(), Qt::UTC); }

// Falls back to the zone's id when Qt has no long name for it.
QString zoneName(const QTimeZone &tz, QTimeZone::TimeType type)
{
    QString name = tz.displayName(type, QTimeZone::LongName, englishNames());
    if (name.isEmpty())
        name = QString::fromLatin1(tz.id());
    name.truncate(TTimeZoneInformation::MaxNameLength);
    return name;
}

// The order matters: ShowRule() and ReadRule() convert between the index and wDay, so index 0 is
// occurrence 1 and "Last", index 4, is 5.
const QStringList kOccurrences = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                                  QStringLiteral("Fourth"), QStringLiteral("Last")};
// Sunday has to come first, because the index is used directly as wDayOfWeek.
const QStringList kWeekdays = {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                               QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                               QStringLiteral("Saturday")};
// The index plus one is the month number.
const QStringList kMonths = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                             QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                             QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                             QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

} // namespace

QList<TSystemZone> SystemTimeZones(const QDateTime &reference)
{
    QList<TSystemZone> zones;
    for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
        // An id Qt cannot load would get the blank record, and all such ids would merge into one
        // meaningless entry.
        if (!QTimeZone(id).isValid())
            continue;
        const TTimeZoneInformation record = SystemZoneRecord(id, reference);
        // The first id with a given record creates the entry and later ones join it.
        auto same = std::find_if(zones.begin(), zones.end(), [&](const TSystemZone &z) { return z.Record == record; });
        if (same == zones.end()) {
            zones.append({QString(), id, {}, {}, record});
            // Appending can move the list's storage and invalidate the iterator, so it is taken
            // afresh.
            same = zones.end() - 1;
        }
        same->Ids.append(id);
    }
    for (TSystemZone &zone : zones) {
        // The zone systems name for the entry's kind of time leads (New York
        // for "Eastern Standard Time"), then the main zones of other names,
        // then the rest, each by place.
        auto rank = [&](const QByteArray &id) {
            // An id is a main zone only if it is the default for its Windows name. America/Detroit
            // maps to "Eastern Standard Time", whose default is America/New_York, so it ranks 2.
            const QByteArray windowsId = QTimeZone::ianaIdToWindowsId(id);
            if (windowsId.isEmpty() || QTimeZone::windowsIdToDefaultIanaId(windowsId) != id)
                return 2;
            return QString::fromLatin1(windowsId) == zone.Record.StandardName ? 0 : 1;
        };
        // Within a rank the part after the last slash decides, so America/Detroit sorts under
        // Detroit. Without a slash lastIndexOf gives -1, the cut starts at 0 and the whole id is
        // compared.
        std::stable_sort(zone.Ids.begin(), zone.Ids.end(), [&](const QByteArray &a, const QByteArray &b) {
            if (rank(a) != rank(b))
                return rank(a) < rank(b);
            return a.mid(a.lastIndexOf('/') + 1) < b.mid(b.lastIndexOf('/') + 1);
        });
        // Has to follow the sort. Each entry holds at least one id, and changing the leading id
        // leaves Record valid because all ids of the entry share it.
        zone.Id = zone.Ids.first();
        // Ids without a slash, such as UTC, give no place, so Places can be shorter than Ids or
        // empty. America/New_York becomes "New York".
        for (const QByteArray &id : zone.Ids)
            if (id.contains('/'))
                zone.Places << QString::fromLatin1(id.mid(id.lastIndexOf('/') + 1)).replace(u'_', u' ');
        // The lower offset of the year, as the record's Bias has it.
        QString name = QStringLiteral("(%1) %2").arg(offsetText(-60 * zone.Record.Bias), zone.Record.StandardName);
        constexpr int shownPlaces = 3;
        if (!zone.Places.isEmpty())
            name += QStringLiteral(": ") + zone.Places.mid(0, shownPlaces).join(QStringLiteral(", "));
        // With 23 places the name lists three and ends in "+20".
        if (zone.Places.size() > shownPlaces)
            name += QStringLiteral(" +%1").arg(zone.Places.size() - shownPlaces);
        zone.DisplayName = name;
    }
    // A larger Bias lies further west: New York's 300 sorts before London's 0.
    std::sort(zones.begin(), zones.end(), [](const TSystemZone &a, const TSystemZone &b) {
        if (a.Record.Bias != b.Record.Bias)
            return a.Record.Bias > b.Record.Bias; // west to east
        return a.DisplayName < b.DisplayName;
    });
    return zones;
}

// In a month of 31 days, day 10 is occurrence (10 - 1) / 7 + 1 = 2, while day 27 becomes 5 because
// 27 + 7 runs past the end of the month. Seconds and the year are not carried over.
TSystemTime YearlyRule(const QDateTime &wallClock)
{
    const QDate d = wallClock.date();
    TSystemTime rule;
    rule.wMonth = std::uint16_t(d.month());
    // Qt counts Monday as 1 to Sunday as 7, so the remainder changes only Sunday.
    rule.wDayOfWeek = std::uint16_t(d.dayOfWeek() % 7); // Sunday 0
    // A day in the month's last week is "the last" (5), so the rule holds
    // in years with four and with five such weekdays.
    rule.wDay = std::uint16_t(d.day() + 7 > d.daysInMonth() ? 5 : (d.day() - 1) / 7 + 1);
    rule.wHour = std::uint16_t(wallClock.time().hour());
    rule.wMinute = std::uint16_t(wallClock.time().minute());
    return rule;
}

TTimeZoneInformation SystemZoneRecord(const QByteArray &id, const QDateTime &reference)
{
    TTimeZoneInformation zone;
    const QTimeZone tz(id);
    if (!tz.isValid())
        return zone;
    zone.StandardName = zoneName(tz, QTimeZone::StandardTime);
    zone.DaylightName = zoneName(tz, QTimeZone::DaylightTime);
    const QDateTime at = utcOf(reference);
    const int year = reference.date().year();
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    // Stops a millisecond short, so that a change exactly at the next New Year is not counted in
    // this year.
    const QDateTime to = QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(-1);

    // The year's first change up and first change down between the same two
    // offsets are the daylight and the standard rule.
    struct Change {
        QDateTime atUtc;
        int before = 0, after = 0;
    };
    std::optional<Change> up, down;
    for (const QTimeZone::OffsetData &t : tz.transitions(from, to)) {
        // The offset one second earlier is the one being left. A transition that leaves the offset
        // as it was has before equal to after and is passed over by both branches.
        const Change c{t.atUtc, tz.offsetFromUtc(t.atUtc.addSecs(-1)), t.offsetFromUtc};
        if (c.after > c.before && !up)
            up = c;
        else if (c.after < c.before && !down)
            down = c;
    }
    // A year with a single change, or with changes among three offsets, fails this test. Which
    // change comes first does not matter, so southern zones pass too.
    if (up && down && up->before == down->after && up->after == down->before) {
        const int standard = up->before, daylight = up->after;
        // For New York, -18000 and -14400 seconds give a Bias of 300 and a DaylightBias of -60.
        zone.Bias = -standard / 60;
        zone.DaylightBias = -(daylight - standard) / 60;
        // Each change takes the offset in force before it: New York's spring change at 07:00 UTC
        // becomes 02:00 with the standard offset, and the autumn one at 06:00 UTC becomes 02:00
        // with the daylight offset.
        zone.DaylightDate = YearlyRule(utcOf(up->atUtc).addSecs(standard));
        zone.StandardDate = YearlyRule(utcOf(down->atUtc).addSecs(daylight));
        return zone;
    }
    zone.Bias = -tz.offsetFromUtc(at) / 60;
    return zone;
}

// ---- The dialog ------------------------------------------------------------------

TEdTzDlg::TEdTzDlg(QWidget *parent) : QDialog(parent), fReference(clock().now())
{
    setObjectName(QStringLiteral("EdTzDlg"));
    setWindowTitle(QStringLiteral("Edit Time Zone"));
    fZones = SystemTimeZones(fReference);

    fZoneBox = new QComboBox(this);
    fZoneBox->setObjectName(QStringLiteral("ZoneBox"));
    // Row numbers in the box serve as indexes into fZones, so the box must keep this order and get
    // no extra rows.
    for (const TSystemZone &z : fZones) {
        fZoneBox->addItem(z.DisplayName);
        fZoneBox->setItemData(fZoneBox->count() - 1, z.Places.join(QStringLiteral(", ")), Qt::ToolTipRole);
    }
    // A combo box selects its first item by itself, which would look like a choice already made.
    fZoneBox->setCurrentIndex(-1);
    fZoneBox->setMaxVisibleItems(20);

    fOffset = new QSpinBox(this);
    fOffset->setObjectName(QStringLiteral("OffsetBox"));
    fOffset->setRange(-24 * 60, 24 * 60);
    fDaylight = new QCheckBox(QStringLiteral("Automatically set Daylight Savings Time"), this);
    fDaylight->setObjectName(QStringLiteral("DaylightBox"));
    fStart = MakeRule(QStringLiteral("Start"));
    fLast = MakeRule(QStringLiteral("Last"));
    fDaylightBias = new QSpinBox(this);
    fDaylightBias->setObjectName(QStringLiteral("DaylightBiasBox"));
    fDaylightBias->setRange(-24 * 60, 24 * 60);

    auto ruleRow = [](const TRuleControls &r) {
        auto *row = new QHBoxLayout;
        row->addWidget(r.Occurrence);
        row->addWidget(r.Weekday);
        row->addWidget(r.Month);
        row->addWidget(r.Time);
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("TimeZone:"), fZoneBox);
    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(fOffset);
    offsetRow->addStretch(1);
    form->addRow(QStringLiteral("Offset from GMT:"), offsetRow);
    form->addRow(fDaylight);
    QHBoxLayout *startRow = ruleRow(fStart);
    QHBoxLayout *lastRow = ruleRow(fLast);
    form->addRow(QStringLiteral("Start Day:"), startRow);
    form->addRow(QStringLiteral("Last Day:"), lastRow);
    auto *biasRow = new QHBoxLayout;
    biasRow->addWidget(fDaylightBias);
    biasRow->addStretch(1);
    form->addRow(QStringLiteral("Daylight Bias:"), biasRow);
    // Everything that is enabled and disabled with the check box; the row labels are added below.
    fDaylightControls = {fStart.Occurrence, fStart.Weekday, fStart.Month, fStart.Time,
                         fLast.Occurrence,  fLast.Weekday,  fLast.Month,  fLast.Time, fDaylightBias};
    for (QLayout *row : {static_cast<QLayout *>(startRow), static_cast<QLayout *>(lastRow), static_cast<QLayout *>(biasRow)})
        if (QWidget *label = form->labelForField(row))
            fDaylightControls.append(label);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addStretch(1);
    top->addWidget(buttons);

    // Connected only once the box is filled, so that adding entries does not run ZoneChosen().
    connect(fZoneBox, &QComboBox::currentIndexChanged, this, &TEdTzDlg::ZoneChosen);
    connect(fDaylight, &QCheckBox::toggled, this, &TEdTzDlg::DaylightToggled);
    ShowZone(fBase);
}

// The name becomes a prefix of the object names, as in "StartMonth". The dialog is the parent of
// the controls and deletes them.
TEdTzDlg::TRuleControls TEdTzDlg::MakeRule(const QString &name)
{
    TRuleControls r;
    r.Occurrence = new QComboBox(this);
    r.Occurrence->addItems(kOccurrences);
    r.Weekday = new QComboBox(this);
    r.Weekday->addItems(kWeekdays);
    r.Month = new QComboBox(this);
    r.Month->addItems(kMonths);
    r.Time = new QTimeEdit(this);
    r.Time->setDisplayFormat(QStringLiteral("HH:mm"));
    r.Occurrence->setObjectName(name + QStringLiteral("Occurrence"));
    r.Weekday->setObjectName(name + QStringLiteral("Weekday"));
    r.Month->setObjectName(name + QStringLiteral("Month"));
    r.Time->setObjectName(name + QStringLiteral("Time"));
    return r;
}

// Each field is range-checked, so an odd value cannot give an invalid index or time. wDay 5
// selects index 4, "Last", and wMonth 3 selects index 2, "March".
void TEdTzDlg::ShowRule(const TRuleControls &controls, const TSystemTime &rule)
{
    // A rule left empty (no daylight time) shows the first entries, ready
    // to be filled in.
    controls.Occurrence->setCurrentIndex(rule.wDay >= 1 && rule.wDay <= 5 ? rule.wDay - 1 : 0);
    controls.Weekday->setCurrentIndex(rule.wDayOfWeek <= 6 ? rule.wDayOfWeek : 0);
    controls.Month->setCurrentIndex(rule.wMonth >= 1 && rule.wMonth <= 12 ? rule.wMonth - 1 : 0);
    controls.Time->setTime(QTime(rule.wHour < 24 ? rule.wHour : 0, rule.wMinute < 60 ? rule.wMinute : 0));
}

// The inverse of ShowRule(), except that an empty rule comes back as the first Sunday of January,
// since the boxes cannot show "none". TimeZone() clears such rules when daylight time is off.
TSystemTime TEdTzDlg::ReadRule(const TRuleControls &controls)
{
    TSystemTime rule;
    rule.wDay = std::uint16_t(controls.Occurrence->currentIndex() + 1);
    rule.wDayOfWeek = std::uint16_t(controls.Weekday->currentIndex());
    rule.wMonth = std::uint16_t(controls.Month->currentIndex() + 1);
    rule.wHour = std::uint16_t(controls.Time->time().hour());
    rule.wMinute = std::uint16_t(controls.Time->time().minute());
    return rule;
}

void TEdTzDlg::ShowZone(const TTimeZoneInformation &zone)
{
    // Keeps the parts that have no control, such as the names, for TimeZone() to hand back.
    fBase = zone;
    // A Bias of 300 shows as -300; likewise a DaylightBias of -60 shows as 60 below.
    fOffset->setValue(-zone.Bias);
    fDaylight->setChecked(zone.HasTransitions());
    ShowRule(fStart, zone.DaylightDate);
    ShowRule(fLast, zone.StandardDate);
    fDaylightBias->setValue(-zone.DaylightBias);
    // The check box signals only a change of state, so the controls are brought in line by an
    // explicit call.
    DaylightToggled();
}

void TEdTzDlg::SetTimeZone(const TTimeZoneInformation &zone)
{
    // Stays -1, no selection, when nothing matches or the record has no standard name.
    int found = -1;
    for (int i = 0; i < fZones.size() && found < 0 && !zone.StandardName.isEmpty(); ++i)
        if (fZones[i].Record == zone)
            found = i;
    {
        // Keeps the selection from running ZoneChosen(); the call below shows the given record
        // whether or not it is listed.
        const QSignalBlocker block(fZoneBox);
        fZoneBox->setCurrentIndex(found);
    }
    ShowZone(zone);
}

bool TEdTzDlg::ChooseZone(const QByteArray &id)
{
    for (int i = 0; i < fZones.size(); ++i)
        if (fZones[i].Ids.contains(id)) {
            // Left unblocked, so the new index runs ZoneChosen() and fills the controls. If the
            // entry is selected already there is no signal, and edits made by hand stay.
            fZoneBox->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TEdTzDlg::ZoneChosen(int index)
{
    // Index -1, no selection, leaves the controls as they are.
    if (index >= 0 && index < fZones.size())
        ShowZone(fZones[index].Record);
}

// Disabled controls keep their values, so ticking the box again brings the same rules back.
void TEdTzDlg::DaylightToggled()
{
    for (QWidget *w : fDaylightControls)
        w->setEnabled(fDaylight->isChecked());
}

TTimeZoneInformation TEdTzDlg::TimeZone() const
{
    TTimeZoneInformation zone = fBase;
    zone.Bias = -fOffset->value();
    zone.DaylightBias = -fDaylightBias->value();
    zone.DaylightDate = ReadRule(fStart);
    zone.StandardDate = ReadRule(fLast);
    if (!fDaylight->isChecked()) {
        // No daylight time: rules without occurrence and month.
        for (TSystemTime *rule : {&zone.DaylightDate, &zone.StandardDate}) {
            // Windows zone records likewise use month 0 for a zone without changes. Weekday, time
            // and bias keep what the controls hold.
            rule->wDay = 0;
            rule->wMonth = 0;
        }
    }
    return zone;
}

} // namespace zp
