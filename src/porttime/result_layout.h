// Where the result window's three parts go and how large the window is, on paper and on
// screen: pure arithmetic, no graphics objects.
#pragma once

#include <functional>

#include "runtime/graphics/units.h"

namespace porttime {

// Width and height in centimetres.
struct Extent2 {
    double width = 0, height = 0;
};

struct ResultLayoutInput {
    // The port map at true scale (cm): the bore's circumference by the stroke.
    Extent2 map;
    // The cells the grid gives the port map, the chord view and the result block (normalized
    // [left bottom width height]); the map's cell fills its axes at true scale.
    rt::Rect mapCell, chordCell, blockCell;
    // The room on screen for the window's own area (cm).
    Extent2 room;
    // The room on screen (cm) the tick numbers need under the chord view and under the map.
    double underChord = 0, underMap = 0;
    // The room on screen (cm) the twelve lines need at `font` points, in two columns or
    // stacked in one. Grows with the font.
    std::function<Extent2(bool stacked, double font)> lines;
};

struct ResultLayout {
    // The window at true scale (cm): its paper size.
    Extent2 paper;
    // The window on screen over the window at true scale, in (0, 1]: below 1 only where the
    // true-scale window does not fit the room.
    double scale = 1;
    rt::Rect map, chord, block;  // normalized, of the window
    bool stacked = false;
    double font = 10;  // of the result lines, in points on screen
};

// The result lines are read down to this size on screen; below it the window grows.
inline constexpr double kSmallestResultFont = 7;
// ... and are not set larger than this.
inline constexpr double kLargestResultFont = 10;

// The window follows the port map at true scale. Where the block under it cannot hold the
// lines at 7 pt, or a gap between the parts the tick numbers, the window grows there (the
// map and the chord keep their size in centimetres, centred above the block). Where the
// window is larger than the room, it is shown scaled down as a whole, as little as it can
// be: the texts keep their size on screen, so a smaller scale may need a taller block. The
// lines keep their two columns when those fit at 7 pt or more, else stand in one; without
// growing, they take the largest size up to 10 pt that fits; when the block must grow, the
// layout that lets the window be shown largest (then the smaller one) at 7 pt. A room too
// small for even a tiny window gives the smallest scale tried (1 %).
ResultLayout result_layout(const ResultLayoutInput& in);

}  // namespace porttime
