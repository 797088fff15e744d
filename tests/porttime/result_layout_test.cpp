// The result window's arithmetic: true scale on paper, the whole window scaled down on a
// screen too small for it, the lines' size and layout, and where the block grows.
#include "porttime/result_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using porttime::Extent2;
using porttime::ResultLayout;
using porttime::ResultLayoutInput;

constexpr double kSpare = 2.54 / 72;  // the point kept free where the block grows

// Lines whose room grows in proportion to the font: `columns` and `stacked` give it in cm per
// point.
struct Lines {
    Extent2 columns, stacked;
};

// A window of 20 / 0.8 x 10 / 0.4 = 25 x 25 cm at true scale: the map 20 x 10 cm, the block
// 20 x 5 cm, gaps of 1.25 cm between the parts.
ResultLayoutInput input(Extent2 room, Lines lines, double underChord = 0.5) {
    ResultLayoutInput in;
    in.map = {20, 10};
    in.mapCell = {0.1, 0.5, 0.8, 0.4};
    in.chordCell = {0.1, 0.3, 0.8, 0.15};
    in.blockCell = {0.1, 0.05, 0.8, 0.2};
    in.room = room;
    in.underChord = underChord;
    in.underMap = underChord + 0.2;
    in.lines = [lines](bool stacked, double font) {
        const Extent2 per = stacked ? lines.stacked : lines.columns;
        return Extent2{per.width * font, per.height * font};
    };
    return in;
}

TEST(ResultLayout, ScaleFontLayoutAndGrowthForEachRoomAndLines) {
    const Lines comfortable{{2, 0.3}, {1.2, 0.6}};
    struct Case {
        const char* name;
        ResultLayoutInput in;
        double scale;
        Extent2 paper;
        bool stacked;
        double font;
    } cases[] = {
        {"room enough: as it is, at 10 pt", input({40, 40}, comfortable), 1, {25, 25}, false, 10},
        {"wide lines shrink to fit",
         input({40, 40}, {{2.5, 0.3}, {1.2, 0.6}}),
         1,
         {25, 25},
         false,
         8},
        {"too wide in two columns: stacked",
         input({40, 40}, {{3.5, 0.3}, {1.2, 0.6}}),
         1,
         {25, 25},
         true,
         8.3},
        // Two columns would widen the window by 4.5 cm, one column heighten it by 2 cm.
        {"neither fits at 7 pt: the block grows least",
         input({40, 40}, {{3.5, 0.3}, {1.2, 1}}),
         1,
         {25, 25 + 7 - 5 + kSpare},
         true,
         7},
        {"too wide for the screen: scaled as a whole",
         input({20, 40}, comfortable),
         0.8,
         {25, 25},
         false,
         8},
        // At 0.48 the block on screen is 9.6 x 2.4 cm: one column fits its width, and grows in
        // height to 4.2 cm on screen; two columns (14 cm) would not fit the room at any scale.
        // The gap under the map, 1.25 cm on paper, is 0.6 cm on screen of the 0.7 needed.
        {"scaled, and the block grows for the lines",
         input({12, 40}, comfortable),
         0.48,
         {25, 25 + (4.2 + kSpare) / 0.48 - 5 + 0.7 / 0.48 - 1.25},
         true,
         7},
        // The tick numbers need 2 cm on screen under the chord, 2.2 cm under the map; at
        // 0.8 that is 2.5 and 2.75 cm on paper, against gaps of 1.25 cm.
        {"scaled: the gaps for the tick numbers grow",
         input({20, 40}, comfortable, 2),
         0.8,
         {25, 25 + 1.25 + 1.5},
         false,
         8},
        // At 1 % the tick numbers' gaps grow by 48.75 and 68.75 cm; one column grows the
        // window less than two.
        {"a room too small for anything: the smallest scale",
         input({0.1, 0.1}, comfortable),
         0.01,
         {25 + (8.4 + kSpare) / 0.01 - 20, 25 + (4.2 + kSpare) / 0.01 - 5 + 48.75 + 68.75},
         true,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultLayout r = porttime::result_layout(c.in);
        EXPECT_NEAR(r.scale, c.scale, 1e-9);
        EXPECT_NEAR(r.paper.width, c.paper.width, 1e-6);
        EXPECT_NEAR(r.paper.height, c.paper.height, 1e-6);
        EXPECT_EQ(r.stacked, c.stacked);
        EXPECT_NEAR(r.font, c.font, 1e-9);

        // Whatever grew: the map keeps its centimetres on paper, and the parts keep their
        // order and their gaps for the tick numbers (on screen: times the scale).
        EXPECT_NEAR(r.map[2] * r.paper.width, 20, 1e-9);
        EXPECT_NEAR(r.map[3] * r.paper.height, 10, 1e-9);
        EXPECT_NEAR(r.chord[2] * r.paper.width, 20, 1e-9);
        EXPECT_NEAR(r.map[0] + r.map[2] / 2, 0.5, 1e-9) << "centred";
        const double h = r.paper.height * r.scale;
        EXPECT_GE((r.chord[1] - r.block[1] - r.block[3]) * h, c.in.underChord - 1e-9);
        EXPECT_GE((r.map[1] - r.chord[1] - r.chord[3]) * h, c.in.underMap - 1e-9);
        EXPECT_LE(r.map[1] + r.map[3], 1 + 1e-12);
        if (r.scale > 0.01) {
            // On screen the window fits the room, and the lines fit the block.
            EXPECT_LE(r.paper.width * r.scale, c.in.room.width + 1e-9);
            EXPECT_LE(h, c.in.room.height + 1e-9);
            const Extent2 need = c.in.lines(r.stacked, r.font);
            EXPECT_LE(need.width, r.block[2] * r.paper.width * r.scale + 1e-9);
            EXPECT_LE(need.height, r.block[3] * h + 1e-9);
        }
    }
}

// Text widths are not proportional to the size (a hinted font, a margin): the font is
// measured again until its lines fit.
TEST(ResultLayout, TheFontIsMeasuredAgainUntilTheLinesFit) {
    ResultLayoutInput in = input({40, 40}, {});
    in.lines = [](bool stacked, double font) {
        return stacked ? Extent2{100, 100} : Extent2{2 * font + 3, 1};
    };
    // 10 pt needs 23 cm of 20; in proportion 8.6 pt would do, but needs 20.2 cm.
    const ResultLayout r = porttime::result_layout(in);
    EXPECT_FALSE(r.stacked);
    EXPECT_NEAR(r.font, 8.5, 1e-9);
}

}  // namespace
