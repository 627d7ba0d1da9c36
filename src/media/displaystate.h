#pragma once
// The display state an element owns and hands to its picture object: a
// one-byte set, bit n = member n.
#include <cstdint>

namespace zp {

using TDisplayState = std::uint8_t;

inline constexpr TDisplayState dsLayout = 1;     // layout (editing) mode
inline constexpr TDisplayState dsNoPlayAVI = 2;  // media must not play; show a still frame
inline constexpr TDisplayState dsInclude = 4;    // in a value given to SetDisplayState: add the members
inline constexpr TDisplayState dsExclude = 8;    // in a value given to SetDisplayState: remove the members
inline constexpr TDisplayState dsHidden = 16;    // hidden in layout mode
inline constexpr TDisplayState dsLocked = 32;    // position and size locked in the editor

// A value for SetDisplayState that adds members, or removes them.
constexpr TDisplayState IncludeStates(TDisplayState members) { return TDisplayState(members | dsInclude); }
constexpr TDisplayState ExcludeStates(TDisplayState members) { return TDisplayState(members | dsExclude); }
// What a design is given on entering the editor's layout state (editing) and
// view state (running, media playing).
inline constexpr TDisplayState dsLayoutState = IncludeStates(dsLayout);
inline constexpr TDisplayState dsViewState = ExcludeStates(dsLayout | dsNoPlayAVI);

// Whether an item's picture governs how long the item stays on screen.
enum TDoneStatusValues : std::uint8_t {
    DSUseTime = 0, // no running time: the item's own display time applies
    DSNotDone = 1, // a movie is still playing its count
    DSDone = 2,    // the movie has played its count
};

} // namespace zp
