#pragma once
// Keys that drive the simulator by hand, as Qt key codes plus modifiers so a
// QKeyEvent can be passed on as it is, and the command line can name them.
#include <QString>
#include <Qt>
#include <optional>
#include <vector>

namespace zp {

struct TDemoKey {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    bool operator==(const TDemoKey &o) const { return key == o.key && modifiers == o.modifiers; }
};

// Drops modifiers the simulator never looks at (keypad, meta, group switch)
// and turns the shifted digit keys of a US keyboard ("!" for Shift+1) back
// into digits, since Qt reports the shifted character.
TDemoKey normalizedDemoKey(TDemoKey k);

// "Up", "PgUp", "Shift+PgDown", "Ctrl+3", "Alt+Left", "O", "Space", "Clear".
// Names are Qt's portable key names; "PageUp"/"PageDown" are accepted too.
std::optional<TDemoKey> parseDemoKey(const QString &name);
QString demoKeyName(const TDemoKey &k);

// A timed key list "TICK:KEY,TICK:KEY" such as "20:Up,35:O,40:Shift+PgUp".
// Ticks are 100 ms timer calls counted from 0; several keys may share a tick
// and are pressed in the order written.
struct TTimedDemoKey {
    int tick = 0;
    TDemoKey key;
};
// Throws EUserError naming the faulty entry.
std::vector<TTimedDemoKey> parseDemoKeySchedule(const QString &text);

} // namespace zp
