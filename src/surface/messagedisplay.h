#pragma once
// The message display ("Priority, Time, Landing Messages"): one message at a
// time from three lists - priority messages by the car's priority number,
// floor messages by its scan slot while the door allows, and scheduled
// messages by date, weekday, time of day and direction, shown in turn each
// for its own time. Texts pushed by an EMS source can fill floor and
// scheduled messages at run time.
#include "surface/basedisplay.h"

#include <cstdint>
#include <memory>

namespace zp {

class TDispDataList;
class TTimePeriodCollection;
struct TimePeriodRecord;

class TFMTDisplay : public TBaseDisplay {
public:
    static constexpr int FloorCapacity = 250;
    static constexpr int PriorityCapacity = 64;
    static constexpr int TimeCapacity = 151;
    static constexpr int PeriodCapacity = 604;
    // fDisplayTime value that marks a pending forced choice.
    static constexpr std::int32_t ForcedChoice = -2000000000;
    // Sub-commands of the dynamic-text message this element takes from an
    // EMS source.
    static constexpr int EmsCyclingText = 237;
    static constexpr int EmsFloorText = 238;
    static constexpr int EmsSchedule = 239;

    TFMTDisplay();
    ~TFMTDisplay() override;

    QString ClassName() const override { return QStringLiteral("TFMTDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    // As the base, but the text goes through the traffic-data check first in
    // view mode.
    void SetDispData(const TDispDataItem *Item) override;
    void SetDisplayState(TDisplayState Value) override;
    void SetMagnifier(int Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;
    std::uint32_t OnTimer() override;
    TLiveDataType LiveDataNeeds() const override;

    // True when any list holds a traffic-data placeholder.
    bool NeedsTrafficData() const;

    // ---- Door and EMS options ----
    bool IgnoreDoorSignal() const { return fIgnoreDoorSignal; }
    void SetIgnoreDoorSignal(bool v) { fIgnoreDoorSignal = v; }
    bool InvertDoorSignal() const { return fInvertDoorSignal; }
    void SetInvertDoorSignal(bool v) { fInvertDoorSignal = v; }
    bool FollowIDSSignal() const { return fFollowIDSSignal; }
    void SetFollowIDSSignal(bool v) { fFollowIDSSignal = v; }
    bool UseEmsDir() const { return fUseEmsDir; }
    void SetUseEmsDir(bool v) { fUseEmsDir = v; }
    bool UseEmsCycling() const { return fUseEmsCycling; }
    void SetUseEmsCycling(bool v) { fUseEmsCycling = v; }

    // ---- Lists and periods (the editor's hooks: clear and copy) ----
    const TDispDataList &FloorMessages() const { return *fFloorMessages; }
    const TDispDataList &PriorityMessages() const { return *fPriorityMessages; }
    const TDispDataList &TimeMessages() const { return *fTimeMessages; }
    const TTimePeriodCollection &TimePeriods() const { return *fTimePeriods; }
    void SetFloorMessages(const TDispDataList &Value);
    void SetPriorityMessages(const TDispDataList &Value);
    // Setting the scheduled list or the periods forces a new choice.
    void SetTimeMessages(const TDispDataList &Value);
    void SetTimePeriods(const TTimePeriodCollection &Value);

    // ---- Previews in the editor ----
    void PreviewFloorMessage(int m);
    void PreviewPriorityMessage(int m);
    void PreviewTimeMessage(int m);

    // ---- The choice ----
    void ChooseMessage();
    // The scheduled message in force now (the rotation's next one when the
    // current one has run out), or -1.
    int FindTimeMessageNumber();
    // Steps +1 or -1 through the scheduled messages to the next one that has
    // a valid period and previews it.
    void StepTimeMessage(int delta);

    // ---- State, for the editor's status and for tests ----
    int ActiveFloor() const { return fActiveFloor; }
    int LocalLFlags() const { return fLocalLFlags; }
    int LocalPriorityMess() const { return fLocalPriorityMess; }
    std::int32_t LocalDate() const { return fLocalDate; }
    std::int32_t LocalTime() const { return fLocalTime; }
    int LastDirection() const { return fLastDirection; }
    int CurrentTimeRecord() const { return fCurrentTimeRecord; }
    int CurrentTimeMessageNumber() const { return fCurrentTimeMessageNumber; }
    std::int32_t DisplayTime() const { return fDisplayTime; }
    bool DisplayingTimeMess() const { return fDisplayingTimeMess; }
    const TDispDataItem *LastDispData() const { return fLastDispData; }
    bool HasTrafficDataCheck() const { return bool(fOnTrafficDataCheck); }

    // Sets the local date and time (day number, seconds since midnight) as a
    // time message would, without choosing.
    void SetLocalDateTime(std::int32_t day, std::int32_t seconds);

protected:
    // The designed appearance, not the message on show: live data must not
    // change what the layout saves.
    void GetSavedDispData(TDispDataItem *Item) const override;

private:
    bool periodInForce(const TimePeriodRecord &rec, int direction) const;
    bool messageHasValidPeriod(int m) const;
    void forgetAppliedItem();
    void handleEms(const TLiveDataMessage &Message);
    TDispDataItem *makeEmsItem(TDispDataList &list, int index);

    std::unique_ptr<TDispDataList> fFloorMessages;
    std::unique_ptr<TDispDataList> fPriorityMessages;
    std::unique_ptr<TDispDataList> fTimeMessages;
    std::unique_ptr<TTimePeriodCollection> fTimePeriods;
    // The element's own keys as loaded (or as made), whichever message shows.
    std::unique_ptr<TDispDataItem> fBaseItem;

    bool fIgnoreDoorSignal = false;
    bool fInvertDoorSignal = false;
    bool fFollowIDSSignal = false;
    bool fUseEmsDir = false;
    bool fUseEmsCycling = false;

    int fActiveFloor = 0;
    int fLocalLFlags = 0;
    int fLocalPriorityMess = 0;
    std::int32_t fLocalDate = 0;
    std::int32_t fLocalTime = 0;
    int fLocalDayMask = 0;
    int fLastDirection = 2;
    int fCurrentTimeRecord = -1;
    int fCurrentTimeMessageNumber = 0;
    int fLastUpRecord = 0;
    int fLastDownRecord = 0;
    std::int32_t fDisplayTime = 0;
    std::uint32_t fLastTickCount = 0;
    bool fDisplayingTimeMess = false;
    bool fForceUpdate = false;
    const TDispDataItem *fLastDispData = nullptr;
    TTrafficDataCheck fOnTrafficDataCheck;
};

} // namespace zp
