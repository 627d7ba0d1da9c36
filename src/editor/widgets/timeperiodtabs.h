#pragma once
// The four time periods of one scheduled message on tabs "Time Period 1" to
// "Time Period 4": one set of controls under a tab bar, bound to a period
// collection it stores into whenever the tab or the message changes.
#include "storage/timeperiods.h"

#include <QDate>
#include <QWidget>

#include <array>

class QCheckBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTimeEdit;

namespace zp {

// A date or time picker that can be unchecked: it then shows blank and its
// value is -1. It keeps the date or time it would show when checked again.
class TCheckedDateTimeEdit : public QWidget {
    Q_OBJECT
public:
    enum TKind { kDate, kTime };
    TCheckedDateTimeEdit(TKind kind, QWidget *parent = nullptr);

    bool IsChecked() const;
    void SetChecked(bool value);
    // Day number (dates) or seconds since midnight (times), -1 when unchecked.
    std::int32_t Value() const;
    // A value of -1 unchecks and shows proposal when checked again.
    void SetValue(std::int32_t value, std::int32_t proposal);

    QCheckBox *CheckBox() const { return fCheck; }
    QWidget *Editor() const;

signals:
    void changed();

private:
    void showState();

    TKind fKind;
    QCheckBox *fCheck = nullptr;
    QDateEdit *fDate = nullptr;
    QTimeEdit *fTime = nullptr;
    QDate fKeptDate;
    int fKeptSeconds = 0;
};

class TTimePeriodTabs : public QWidget {
    Q_OBJECT
public:
    explicit TTimePeriodTabs(QWidget *parent = nullptr);

    // The collection edited (not owned); nothing is shown until a message is.
    void SetPeriods(TTimePeriodCollection *periods);
    // Stores the shown period, then shows period tab of message m.
    void ShowMessage(int m);
    int Message() const { return fMessage; }
    int CurrentTab() const;
    // Stores the shown period and shows tab (0-3) of the same message.
    void SetCurrentTab(int tab);
    // The controls into record 4m + tab, TimeMessNum = m.
    void StorePeriod();
    // The period as the controls show it.
    TimePeriodRecord ShownPeriod() const;

    // "Set As Valid": 20 years either side of today, all day, every day,
    // 15 seconds, both directions.
    void SetAsValid();
    // "Clear Period": an empty period (with the proposal shown unchecked).
    void ClearPeriod();
    void SetDuration(int seconds);

    // The proposal an empty period shows, relative to today.
    static TimePeriodRecord Proposal(const QDate &today);

    // For tests.
    QTabBar *TabBar() const { return fTabs; }
    TCheckedDateTimeEdit *StartDate() const { return fStartDate; }
    TCheckedDateTimeEdit *StartTime() const { return fStartTime; }
    TCheckedDateTimeEdit *EndDate() const { return fEndDate; }
    TCheckedDateTimeEdit *EndTime() const { return fEndTime; }
    QSpinBox *Duration() const { return fDuration; }
    QCheckBox *ValidUp() const { return fValidUp; }
    QCheckBox *ValidDown() const { return fValidDown; }
    QCheckBox *Day(int weekday) const { return fDays[weekday]; } // 0 = Sunday
    QPushButton *SetAsValidButton() const { return fSetAsValid; }
    QPushButton *ClearButton() const { return fClear; }
    // The context menu of the controls ("Always Valid Time Period", "Clear Time Period").
    QMenu *ContextMenu() const { return fMenu; }

signals:
    void changed();

private:
    void showPeriod(const TimePeriodRecord &rec);
    void tabChanged(int tab);

    TTimePeriodCollection *fPeriods = nullptr;
    int fMessage = -1;
    int fShownTab = 0;
    bool fShowing = false;
    // Bits the controls do not edit, kept as they came.
    std::uint8_t fOtherDays = 0;
    std::uint8_t fOtherDirections = 0;

    QTabBar *fTabs = nullptr;
    TCheckedDateTimeEdit *fStartDate = nullptr;
    TCheckedDateTimeEdit *fStartTime = nullptr;
    TCheckedDateTimeEdit *fEndDate = nullptr;
    TCheckedDateTimeEdit *fEndTime = nullptr;
    QSpinBox *fDuration = nullptr;
    QCheckBox *fValidUp = nullptr;
    QCheckBox *fValidDown = nullptr;
    std::array<QCheckBox *, 7> fDays{};
    QPushButton *fSetAsValid = nullptr;
    QPushButton *fClear = nullptr;
    QMenu *fMenu = nullptr;
};

} // namespace zp
