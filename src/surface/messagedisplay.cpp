/*
 * Turns incoming car, clock and EMS messages into one chosen item, which is handed to the base
 * display for drawing. HandleMessage and handleEms update the local state or the lists, and
 * ChooseMessage reads that state, trying priority, then floor, then scheduled messages.
 * FindTimeMessageNumber runs the scheduled rotation over the period records, and OnTimer counts
 * fDisplayTime down in milliseconds and asks for a new choice when it runs out. An item already on
 * show is not applied again unless fForceUpdate is set, so code that changes an item in place must
 * set that flag. After a change to the periods, FindMaxRecordUsed has to run before the next
 * choice, because the rotation stops at that bound.
 */
#include "surface/messagedisplay.h"

#include "platform/ansicodec.h"
#include "platform/clock.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/timeperiods.h"
#include "surface/masterpanel.h"

#include <algorithm>
#include <limits>

namespace zp {

namespace {

// These keys are shared by LoadConfigData and SaveConfigData; changing one makes the setting
// unreadable in layouts already saved.
const QString kIgnoreDoor = QStringLiteral("IgnoreDoorSignal");
const QString kInvertDoor = QStringLiteral("InvertDoorSignal");
const QString kFollowIDS = QStringLiteral("FollowIDSSignal");
const QString kUseEmsDir = QStringLiteral("UseEmsDir");
const QString kUseEmsCycling = QStringLiteral("UseEmsCycling");
const QString kFloorList = QStringLiteral("FMessage");
const QString kPriorityList = QStringLiteral("PMessage");
const QString kTimeList = QStringLiteral("TMessage");
const QString kPeriods = QStringLiteral("TPeriods");

// Dates are held as whole days from this one, so period limits compare as plain integers: 1
// January 1600 is 0 and 1 January 1601 is 366, since 1600 is a leap year.
const QDate kDayZero(1600, 1, 1);

std::int32_t dayNumber(const QDate &date) { return std::int32_t(kDayZero.daysTo(date)); }
QDate dateOfDay(std::int32_t day) { return kDayZero.addDays(day); }
// Qt numbers Monday 1 to Sunday 7, so the remainder moves only Sunday, to 0; Saturday gives 1 << 6
// = 64.
int dayMaskOf(const QDate &date) { return 1 << (date.dayOfWeek() % 7); } // Sunday bit 0

constexpr int kEmsItemFontSize = 38;
constexpr int kEmsScheduleMessages = 50;

// The zero-terminated 8-bit text a dynamic-text message carries.
QString messageText(const QByteArray &data)
{
    // Without a terminator the whole buffer is the text.
    const int end = data.indexOf('\0');
    return decodeAnsi(end < 0 ? QByteArrayView(data) : QByteArrayView(data).first(end));
}

} // namespace

TFMTDisplay::TFMTDisplay()
    : TBaseDisplay(QStringLiteral("Priority, Time, Landing Messages")),
      fFloorMessages(std::make_unique<TDispDataList>(FloorCapacity)),
      fPriorityMessages(std::make_unique<TDispDataList>(PriorityCapacity)),
      fTimeMessages(std::make_unique<TDispDataList>(TimeCapacity)),
      fTimePeriods(std::make_unique<TTimePeriodCollection>(PeriodCapacity)),
      fBaseItem(std::make_unique<TDispDataItem>())
{
    // Captures the appearance before any message is applied, so that GetSavedDispData has a
    // designed state even if no layout is loaded.
    GetDispDataItem(fBaseItem.get());
    const QDateTime now = clock().now();
    SetLocalDateTime(dayNumber(now.date()), now.time().hour() * 3600 + now.time().minute() * 60 + now.time().second());
    fLastTickCount = clock().tickCount();
}

TFMTDisplay::~TFMTDisplay()
{
    // The timer list refers to this object by pointer, so it has to leave the list before it is
    // destroyed.
    if (Panel())
        Panel()->RemoveFromTimerList(this);
}

void TFMTDisplay::SetLocalDateTime(std::int32_t day, std::int32_t seconds)
{
    fLocalDate = day;
    fLocalTime = seconds;
    // The weekday mask is derived here so that it cannot drift from fLocalDate; periodInForce
    // tests it against ActiveDays with a single AND.
    fLocalDayMask = dayMaskOf(dateOfDay(day));
}

// ---- Live data ------------------------------------------------------------------

void TFMTDisplay::HandleMessage(TLiveDataMessage &Message)
{
    switch (Message.Msg) {
    case wmCarPacket: {
        const TWMLPacket p = Message.As<TWMLPacket>();
        // Packets for another car change nothing here and go on to the base class below.
        if (int(p.Data.CarNumber) != fCarNumber)
            break;
        // Bit 0 is dropped before the comparison, so a packet that differs only there does not
        // cause a new choice.
        const int flags = p.Data.Flags & ~1;
        if (flags == fLocalLFlags && p.Data.MessNum == fLocalPriorityMess && p.Data.Scan == fActiveFloor)
            break;
        fLocalLFlags = flags;
        fLocalPriorityMess = p.Data.MessNum;
        fActiveFloor = p.Data.Scan;
        // The base sees the packet before the choice is made; returning afterwards keeps it from
        // being delivered a second time at the end.
        TBaseDisplay::HandleMessage(Message);
        ChooseMessage();
        return;
    }
    case wmTimeDate: {
        const TimeDate_record r = Message.As<TimeDate_record>();
        const QDate date(int(r.Year), r.Month(), r.Day);
        // An impossible date or time leaves the local date and time as they
        // were; the time option still counts.
        if (date.isValid() && r.Hour < 24 && r.Minutes < 60) {
            const std::int32_t day = dayNumber(date);
            // Only hours and minutes are used, so after a time message fLocalTime is a whole
            // minute: 14:30 gives 52200.
            const std::int32_t seconds = r.Hour * 3600 + r.Minutes * 60;
            if (day != fLocalDate || seconds != fLocalTime) {
                SetLocalDateTime(day, seconds);
                ChooseMessage();
            }
        }
        switch (r.TimeOption()) {
        case 1:
            // With this value FindTimeMessageNumber cannot keep the current message, so the
            // rotation moves on even if time was left or a movie is unfinished.
            fDisplayTime = ForcedChoice;
            ChooseMessage();
            break;
        case 2:
            StepTimeMessage(+1);
            break;
        case 3:
            StepTimeMessage(-1);
            break;
        default:
            break;
        }
        break;
    }
    case wmTrafficHook:
        fOnTrafficDataCheck = Message.TrafficDataCheck;
        // The item may stay the same while the new hook yields another text, so it has to be
        // applied again.
        fForceUpdate = true;
        ChooseMessage();
        break;
    case wmDynamicText:
        // Only lists, periods and fForceUpdate change here; the next ChooseMessage brings the
        // result to the screen.
        handleEms(Message);
        break;
    default:
        break;
    }
    TBaseDisplay::HandleMessage(Message);
}

TDispDataItem *TFMTDisplay::makeEmsItem(TDispDataList &list, int index)
{
    // An existing item is reused in place, which keeps its design and leaves a pointer held in
    // fLastDispData valid.
    if (TDispDataItem *item = list.GetDataItem(index))
        return item;
    auto item = std::make_unique<TDispDataItem>();
    TItemFont font = item->GetFont();
    font.size = kEmsItemFontSize;
    item->SetFont(font);
    // Slot 0 serves as the template for new items. It is assigned after the default font size, so
    // whatever it copies takes precedence.
    if (index != 0)
        if (const TDispDataItem *first = list.GetDataItem(0))
            item->Assign(*first);
    // The pointer is taken before the move, because the list owns the item afterwards.
    TDispDataItem *raw = item.get();
    list.SetDataItem(index, std::move(item));
    return raw;
}

void TFMTDisplay::handleEms(const TLiveDataMessage &Message)
{
    const int command = Message.Byte(4);
    const int ems = Message.Byte(5);
    // The meaning depends on the command: a floor slot, a scheduled message index less one, or the
    // number of pairs in a schedule.
    const int b = Message.Byte(6);
    switch (command) {
    case EmsFloorText: {
        if (!fUseEmsDir)
            return;
        const QString text = messageText(Message.Data);
        // Designed items carry EMS number 0: clearing "number 0" would wipe
        // the floor messages of the design, so only real numbers move.
        if (ems != 0)
            fFloorMessages->ClearMatchEMSItem(ems);
        // The range check follows the clearing, so a slot out of range still withdraws this EMS
        // number's earlier text without placing a new one.
        if (b > 250 || b >= fFloorMessages->Count())
            return;
        TDispDataItem *item = makeEmsItem(*fFloorMessages, b);
        if (item->GetText() != text || item->GetEMSNum() != ems) {
            item->SetText(text);
            item->SetEMSNum(ems);
            fForceUpdate = true;
        }
        return;
    }
    case EmsCyclingText: {
        if (!fUseEmsCycling)
            return;
        // Pushed messages start at 1, so b = 0 fills message 1 and slot 0 stays free as the
        // template used by makeEmsItem.
        const int index = b + 1;
        if (index >= fTimeMessages->Count())
            return;
        const QString text = messageText(Message.Data);
        TDispDataItem *item = makeEmsItem(*fTimeMessages, index);
        if (item->GetText() != text) {
            item->SetText(text);
            item->SetEMSNum(ems);
            fForceUpdate = true;
        }
        return;
    }
    case EmsSchedule: {
        if (!fUseEmsCycling)
            return;
        const QByteArray &data = Message.Data;
        const QDate today = dateOfDay(fLocalDate);
        // The announced count is also limited by the data received, and a lone last byte is
        // ignored: b = 3 with 5 bytes handles two pairs.
        for (int pair = 0; pair < b && 2 * pair + 1 < data.size(); ++pair) {
            const int c = std::uint8_t(data[2 * pair]);
            const int t = std::uint8_t(data[2 * pair + 1]);
            if (c >= kEmsScheduleMessages)
                continue;
            // Message m owns the four slots from 4 * m, and pair value c stands for message c + 1.
            // So c = 2 is message 3 and uses slot 12, the first of 12 to 15.
            const int slot = 4 * c + 4;
            if (t != 0) {
                TimePeriodRecord rec;
                // The period is open in date, weekday, time of day and direction, which leaves t,
                // the display time in seconds, as the only thing the source controls.
                rec.StartDate = dayNumber(today.addYears(-30));
                rec.EndDate = dayNumber(today.addYears(30));
                rec.StartTime = 0;
                rec.EndTime = 23 * 3600 + 59 * 60;
                rec.ActiveDays = 0x7F;
                rec.DisplayFor = std::uint16_t(t);
                rec.TimeMessNum = std::uint8_t(c + 1);
                rec.ValidDirection = 3;
                fTimePeriods->SetTimePeriod(slot, rec);
            } else if (fTimePeriods->IsValidRecord(slot)) {
                // A zero time takes the message out of the rotation; if the slot was already
                // empty, nothing changes and no update is forced.
                fTimePeriods->ClearRecord(slot);
            } else {
                continue;
            }
            // The highest used slot may have risen or fallen, and FindTimeMessageNumber searches
            // no further than that.
            fTimePeriods->FindMaxRecordUsed();
            fForceUpdate = true;
        }
        return;
    }
    default:
        return;
    }
}

// ---- Applying an item ---------------------------------------------------------

void TFMTDisplay::SetDispData(const TDispDataItem *Item)
{
    if (!Item)
        return;
    if (!(fDisplayState & dsLayout) && fOnTrafficDataCheck) {
        // The text is replaced in a copy, so the list item keeps its placeholder for the next
        // substitution.
        TDispDataItem substituted(*Item);
        substituted.SetText(fOnTrafficDataCheck(Item->GetText()));
        TBaseDisplay::SetDispData(&substituted);
        return;
    }
    TBaseDisplay::SetDispData(Item);
}

void TFMTDisplay::SetDisplayState(TDisplayState Value)
{
    TBaseDisplay::SetDisplayState(Value);
    // The layout bit decides whether SetDispData substitutes traffic data, so the same item can
    // need a different text after a state change.
    fForceUpdate = true;
    ChooseMessage();
}

void TFMTDisplay::SetMagnifier(int Value)
{
    if (Value == fMagnifier)
        return;
    TBaseDisplay::SetMagnifier(Value);
    // All three lists are resized, not just the item on show, because a later choice may apply any
    // of their items.
    fFloorMessages->ResizeFonts(Value);
    fPriorityMessages->ResizeFonts(Value);
    fTimeMessages->ResizeFonts(Value);
}

// ---- The choice -------------------------------------------------------------------

void TFMTDisplay::ChooseMessage()
{
    fDisplayingTimeMess = false;
    const TDispDataItem *item = nullptr;
    // A priority number of 0 means none; a number whose slot is empty falls through to the floor
    // and scheduled messages.
    if (fLocalPriorityMess > 0)
        item = fPriorityMessages->GetDataItem(fLocalPriorityMess);
    if (!item) {
        const bool doorOpen = (fLocalLFlags & pfDoorOpen) != 0;
        // The inversion swaps the door condition: with fInvertDoorSignal set, a closed door gives
        // false != true and lets the floor message show.
        if (fIgnoreDoorSignal || doorOpen != fInvertDoorSignal)
            item = fFloorMessages->GetDataItem(fActiveFloor);
    }
    if (!item) {
        // Set even when no scheduled message is found, so that OnTimer keeps counting and tries
        // again later.
        fDisplayingTimeMess = true;
        const int m = FindTimeMessageNumber();
        if (m >= 0)
            item = fTimeMessages->GetDataItem(m);
    }
    // The comparison is by address, so a new text inside the same item goes unnoticed without
    // fForceUpdate.
    if (fForceUpdate || item != fLastDispData) {
        fLastDispData = item;
        fForceUpdate = false;
        if (item)
            SetDispData(item);
        else
            SetText(QString());
    }
    // An unfinished movie gets six seconds at every choice, replacing the period's own time, so it
    // is looked at again until it ends.
    if (fQVPicture->GetDoneStatus() == DSNotDone)
        fDisplayTime = 6000;
}

bool TFMTDisplay::periodInForce(const TimePeriodRecord &rec, int direction) const
{
    if (!IsValidTimePeriod(rec))
        return false;
    // Both end dates are included. The check uses today's date, so a window past midnight that
    // starts on EndDate is not continued the next morning.
    if (rec.StartDate > fLocalDate || fLocalDate > rec.EndDate)
        return false;
    if (!(rec.ActiveDays & fLocalDayMask) || !(rec.ValidDirection & direction))
        return false;
    // A window from 22:00 to 06:00 has 79200 > 21600 and goes to the test below, where 05:00
    // (18000) counts only from the day after StartDate.
    if (rec.StartTime <= rec.EndTime)
        return rec.StartTime <= fLocalTime && fLocalTime <= rec.EndTime;
    // A window that runs past midnight: from StartTime to the end of the day,
    // and from the start of the day to EndTime on the days after the first.
    return fLocalTime >= rec.StartTime || (fLocalTime <= rec.EndTime && fLocalDate > rec.StartDate);
}

int TFMTDisplay::FindTimeMessageNumber()
{
    // Directions are bits matching ValidDirection: 2 up, 1 down, 3 both. A car that reports
    // neither keeps the last direction used for a search.
    const int d = (fLocalLFlags & pfTravelUp) ? 2 : (fLocalLFlags & pfTravelDown) ? 1 : fLastDirection;
    const TDoneStatusValues done = fQVPicture->GetDoneStatus();

    // A timed message is kept while time remains. An unfinished movie is kept even after its time
    // is up, unless a forced choice is pending; a finished one is not kept.
    const bool timeLeft = (done == DSUseTime && fDisplayTime > 0) || (done == DSNotDone && fDisplayTime > ForcedChoice);
    if (timeLeft && fCurrentTimeMessageNumber >= 0) {
        const TimePeriodRecord rec = fTimePeriods->GetTimePeriod(fCurrentTimeRecord);
        // The current record must still allow the direction, so a reversal can end a message
        // early; an unfinished movie must also still be within its dates, weekdays and end time.
        bool keep = (rec.ValidDirection & d) != 0;
        if (keep && done == DSNotDone)
            keep = rec.EndDate >= fLocalDate && (rec.ActiveDays & fLocalDayMask) && rec.EndTime >= fLocalTime;
        if (keep)
            return fCurrentTimeMessageNumber;
    }

    fLastDirection = d;
    // Each direction has its own place in the rotation, so a reversal resumes where that direction
    // left off.
    const int s = d == 2 ? fLastUpRecord : fLastDownRecord;
    fCurrentTimeRecord = s;
    const int h = fTimePeriods->MaxRecordUsed();
    if (h < 0) {
        fDisplayTime = -1;
        return -1;
    }
    // If no period is in force, this stays as the wait of five seconds before the next search.
    fDisplayTime = 5000;
    int result = -1;
    int slot = s;
    // The search starts after s, wraps at h and reaches s last: with h = 3 and s = 2 it tries 3,
    // 0, 1, 2. A sole valid record is therefore found again.
    for (int k = 0; k <= h; ++k) {
        slot = slot + 1 > h ? 0 : slot + 1;
        const TimePeriodRecord rec = fTimePeriods->GetTimePeriod(slot);
        if (periodInForce(rec, d)) {
            result = rec.TimeMessNum;
            // DisplayFor is in seconds; its 16-bit maximum gives 65535000 ms, which fits the
            // field.
            fDisplayTime = std::int32_t(rec.DisplayFor) * 1000;
            break;
        }
    }
    // The same record again (or nothing): a finished movie plays once more.
    if (slot == s && done == DSDone)
        fQVPicture->ReloadPlayCount();
    fCurrentTimeRecord = slot;
    const TimePeriodRecord ended = fTimePeriods->GetTimePeriod(slot);
    // A record valid both ways moves both places, so it is not shown again straight after a
    // reversal.
    if (ended.ValidDirection == 3) {
        fLastUpRecord = slot;
        fLastDownRecord = slot;
    } else if (d == 2) {
        fLastUpRecord = slot;
    } else {
        fLastDownRecord = slot;
    }
    fCurrentTimeMessageNumber = result;
    return result;
}

bool TFMTDisplay::messageHasValidPeriod(int m) const
{
    // These are the four slots belonging to message m, such as 8 to 11 for message 2; validity is
    // checked here, not whether a period is in force now.
    for (int slot = 4 * m; slot < 4 * m + 4; ++slot)
        if (fTimePeriods->IsValidRecord(slot))
            return true;
    return false;
}

void TFMTDisplay::StepTimeMessage(int delta)
{
    const int n = fTimeMessages->Count();
    if (n == 0)
        return;
    int m = fCurrentTimeMessageNumber;
    // One step more than the number of messages brings the search back round to the current one;
    // if none has a valid period, nothing changes.
    for (int k = 0; k <= n; ++k) {
        m += delta;
        if (m > n - 1)
            m = 0;
        else if (m < 0)
            m = n - 1;
        if (!messageHasValidPeriod(m))
            continue;
        // Only the message number and its time change: the record in force
        // and the rotation's places stay, so the stepped-to message shows
        // even without a period for the current direction, and the rotation
        // goes on from where it was.
        PreviewTimeMessage(m);
        return;
    }
}

// ---- Timer ------------------------------------------------------------------------

std::uint32_t TFMTDisplay::OnTimer()
{
    const std::uint32_t now = clock().tickCount();
    if (!fDisplayingTimeMess) {
        // Keeping the tick count current means time spent on priority or floor messages is not
        // charged to the scheduled one.
        fLastTickCount = now;
        // An interrupted message with a little time left gets at least three seconds when it
        // returns; one at zero or below is left to expire.
        if (fDisplayTime >= 1 && fDisplayTime <= 2999)
            fDisplayTime = 3000;
        return 0;
    }
    // The unsigned subtraction survives the tick counter's wrap: from 4294967291 to 5 it gives 10
    // ms.
    const std::int64_t left = std::int64_t(fDisplayTime) - std::int64_t(std::uint32_t(now - fLastTickCount));
    // ForcedChoice lies near the 32-bit minimum, so counting down further is clamped to avoid
    // overflow. Values below ForcedChoice still count as forced.
    fDisplayTime = std::int32_t(std::max<std::int64_t>(left, std::numeric_limits<std::int32_t>::min()));
    fLastTickCount = now;
    // A finished movie moves on at once, without waiting for its remaining time.
    if (fDisplayTime > 0 && fQVPicture->GetDoneStatus() != DSDone)
        return 0;
    ChooseMessage();
    return fHideLayersWord;
}

// ---- Editor hooks ---------------------------------------------------------------------

void TFMTDisplay::forgetAppliedItem()
{
    // The items were replaced: the one applied last no longer exists.
    fLastDispData = nullptr;
    // Clearing the pointer is not enough: if the next choice finds no item either, both are null
    // and the old text would stay on screen.
    fForceUpdate = true;
}

void TFMTDisplay::SetFloorMessages(const TDispDataList &Value)
{
    fFloorMessages->Clear();
    fFloorMessages->Assign(Value);
    forgetAppliedItem();
}

void TFMTDisplay::SetPriorityMessages(const TDispDataList &Value)
{
    fPriorityMessages->Clear();
    fPriorityMessages->Assign(Value);
    forgetAppliedItem();
}

void TFMTDisplay::SetTimeMessages(const TDispDataList &Value)
{
    fTimeMessages->Clear();
    fTimeMessages->Assign(Value);
    forgetAppliedItem();
    // The rotation must search afresh, as the current message number may now refer to another item
    // or to none.
    fDisplayTime = ForcedChoice;
}

void TFMTDisplay::SetTimePeriods(const TTimePeriodCollection &Value)
{
    fTimePeriods->Clear();
    fTimePeriods->Assign(Value);
    // The bound belongs to the old collection until it is recomputed, and the search relies on it.
    fTimePeriods->FindMaxRecordUsed();
    fDisplayTime = ForcedChoice;
}

void TFMTDisplay::PreviewFloorMessage(int m)
{
    fActiveFloor = m;
    fLocalLFlags = pfDoorOpen;
    // A priority message would win over the floor message, so it is cleared; these previews
    // overwrite the live state itself.
    fLocalPriorityMess = 0;
    ChooseMessage();
}

void TFMTDisplay::PreviewPriorityMessage(int m)
{
    fLocalPriorityMess = m;
    ChooseMessage();
}

void TFMTDisplay::PreviewTimeMessage(int m)
{
    fLocalPriorityMess = 0;
    fLocalLFlags = 0;
    // Twenty seconds of remaining time lets FindTimeMessageNumber keep m for a timed message
    // instead of searching, provided the current record allows the direction.
    fDisplayTime = 20000;
    fCurrentTimeMessageNumber = m;
    ChooseMessage();
}

bool TFMTDisplay::NeedsTrafficData() const
{
    return fFloorMessages->HasTrafficPlaceholder() || fPriorityMessages->HasTrafficPlaceholder() ||
           fTimeMessages->HasTrafficPlaceholder();
}

TLiveDataType TFMTDisplay::LiveDataNeeds() const
{
    TLiveDataType needs = NeedsTrafficData() ? ldtTraffic : 0;
    // As reading marks it.
    if (fFollowIDSSignal || fUseEmsDir || fUseEmsCycling)
        needs |= ldtEms;
    return needs;
}

// ---- Layout ---------------------------------------------------------------------------

void TFMTDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    // Taken after the base has read its keys and before a message is applied, so that it holds the
    // design and not a message's look.
    GetDispDataItem(fBaseItem.get());
    fIgnoreDoorSignal = ConfigIni.ReadBoolean(kIgnoreDoor, false);
    fInvertDoorSignal = ConfigIni.ReadBoolean(kInvertDoor, false);
    fFollowIDSSignal = ConfigIni.ReadBoolean(kFollowIDS, false);
    fUseEmsDir = ConfigIni.ReadBoolean(kUseEmsDir, false);
    fUseEmsCycling = ConfigIni.ReadBoolean(kUseEmsCycling, false);
    fFloorMessages->LoadFromConfigIni(ConfigIni, kFloorList);
    fPriorityMessages->LoadFromConfigIni(ConfigIni, kPriorityList);
    fTimeMessages->LoadFromConfigIni(ConfigIni, kTimeList);
    forgetAppliedItem();
    fTimePeriods->LoadFromConfigIni(ConfigIni, kPeriods);
    fTimePeriods->FindMaxRecordUsed();
    fDisplayTime = ForcedChoice;

    if (TMasterPanel *panel = Panel()) {
        if (fFollowIDSSignal || fUseEmsDir || fUseEmsCycling)
            panel->SetLiveDataType(TLiveDataType(panel->LiveDataType() | ldtEms));
        // With EMS cycling the timer is needed even without stored periods, since a schedule may
        // arrive later and nothing else would drive the rotation.
        if (fTimePeriods->MaxRecordUsed() >= 0 || fUseEmsCycling)
            panel->AddToTimerList(this);
    }
}

void TFMTDisplay::GetSavedDispData(TDispDataItem *Item) const
{
    if (Item)
        *Item = *fBaseItem;
}

void TFMTDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    const std::pair<const QString *, bool> flags[] = {{&kIgnoreDoor, fIgnoreDoorSignal},
                                                      {&kInvertDoor, fInvertDoorSignal},
                                                      {&kFollowIDS, fFollowIDSSignal},
                                                      {&kUseEmsDir, fUseEmsDir},
                                                      {&kUseEmsCycling, fUseEmsCycling}};
    // Only options that are on are written; a missing key reads back as false in LoadConfigData.
    for (const auto &[key, on] : flags)
        if (on)
            ConfigIni.WriteBoolean(*key, true);
    fFloorMessages->SaveToConfigIni(ConfigIni, kFloorList);
    fPriorityMessages->SaveToConfigIni(ConfigIni, kPriorityList);
    fTimeMessages->SaveToConfigIni(ConfigIni, kTimeList);
    fTimePeriods->SaveToConfigIni(ConfigIni, kPeriods);
}

} // namespace zp
