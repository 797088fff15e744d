#include "porttime/result_layout.h"

#include <algorithm>
#include <cmath>

namespace porttime {

namespace {

constexpr double kSmallestScale = 0.01;
// A point to spare where the block grows, so that rounding cannot put a line on its frame.
constexpr double kSpare = 2.54 / 72;

// The window at true scale when it is shown at `scale`, the block holds `lines` (cm on
// screen; zero asks for nothing) and the gaps hold the tick numbers; and what each part
// grew by for that.
struct Grown {
    Extent2 paper;
    double dx = 0, dyLines = 0, dyChord = 0, dyMap = 0;
};

Grown grownAt(const ResultLayoutInput& in, double scale, Extent2 lines) {
    const double w0 = in.map.width / in.mapCell[2], h0 = in.map.height / in.mapCell[3];
    const double gapChord = (in.chordCell[1] - in.blockCell[1] - in.blockCell[3]) * h0;
    const double gapMap = (in.mapCell[1] - in.chordCell[1] - in.chordCell[3]) * h0;
    // Room on screen over the scale is room at true scale.
    const auto more = [scale](double needed, double has) {
        return std::max(0.0, needed / scale - has);
    };
    Grown g;
    g.dx = more(lines.width, in.blockCell[2] * w0);
    g.dyLines = more(lines.height, in.blockCell[3] * h0);
    g.dyChord = more(in.underChord, gapChord);
    g.dyMap = more(in.underMap, gapMap);
    g.paper = {w0 + g.dx, h0 + g.dyLines + g.dyChord + g.dyMap};
    return g;
}

// The largest scale at which the window fits the room. The window on screen only grows with
// the scale (the texts' room stays, the rest scales), so halving the interval finds it.
double largestScale(const ResultLayoutInput& in, Extent2 lines) {
    const auto fits = [&](double s) {
        const Extent2 p = grownAt(in, s, lines).paper;
        return s * p.width <= in.room.width && s * p.height <= in.room.height;
    };
    if (fits(1)) return 1;
    double lo = kSmallestScale, hi = 1;
    if (!fits(lo)) return lo;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// The largest font up to kLargestResultFont with which the lines fit `block` (cm on
// screen); below kSmallestResultFont when even that does not fit.
double fittingFont(const ResultLayoutInput& in, bool stacked, Extent2 block) {
    double font = kLargestResultFont;
    while (font >= kSmallestResultFont) {
        const Extent2 need = in.lines(stacked, font);
        const double k = std::min(block.width / need.width, block.height / need.height);
        // Halving the interval leaves the scale a hair short of the exact one.
        if (k >= 1 - 1e-9) return font;
        // Text widths are not quite proportional to the size (hinting): measure again.
        font = std::min(font - 0.1, std::floor(font * k * 10) / 10);
    }
    return font;
}

ResultLayout placed(const ResultLayoutInput& in, double scale, const Grown& g, bool stacked,
                    double font) {
    const double w0 = in.map.width / in.mapCell[2], h0 = in.map.height / in.mapCell[3];
    const double w = g.paper.width, h = g.paper.height;
    const rt::Rect& b = in.blockCell;
    const rt::Rect& c = in.chordCell;
    const rt::Rect& m = in.mapCell;
    ResultLayout r;
    r.paper = g.paper;
    r.scale = scale;
    r.stacked = stacked;
    r.font = font;
    // The block takes the extra room; the chord and the map keep their centimetres, centred
    // above it, each raised by what grew beneath it.
    r.block = {b[0] * w0 / w, b[1] * h0 / h, (b[2] * w0 + g.dx) / w, (b[3] * h0 + g.dyLines) / h};
    r.chord = {(c[0] * w0 + g.dx / 2) / w, (c[1] * h0 + g.dyLines + g.dyChord) / h, c[2] * w0 / w,
               c[3] * h0 / h};
    r.map = {(m[0] * w0 + g.dx / 2) / w, (m[1] * h0 + g.dyLines + g.dyChord + g.dyMap) / h,
             in.map.width / w, in.map.height / h};
    return r;
}

}  // namespace

ResultLayout result_layout(const ResultLayoutInput& in) {
    const double scale = largestScale(in, {});
    const Grown asIs = grownAt(in, scale, {});
    const double w0 = in.map.width / in.mapCell[2], h0 = in.map.height / in.mapCell[3];
    const Extent2 block{scale * in.blockCell[2] * w0, scale * in.blockCell[3] * h0};
    for (const bool stacked : {false, true}) {
        const double font = fittingFont(in, stacked, block);
        if (font >= kSmallestResultFont) return placed(in, scale, asIs, stacked, font);
    }
    // Neither fits at the smallest size: the block grows for the layout that lets the window
    // be shown largest, or where both scales are equal the one that grows it least.
    struct Choice {
        double scale;
        Grown grown;
    } choice[2];
    for (const bool stacked : {false, true}) {
        Extent2 need = in.lines(stacked, kSmallestResultFont);
        need.width += kSpare;
        need.height += kSpare;
        const double s = largestScale(in, need);
        choice[stacked] = {s, grownAt(in, s, need)};
    }
    const auto area = [](const Choice& c) { return c.grown.paper.width * c.grown.paper.height; };
    const bool stacked = choice[1].scale > choice[0].scale ||
                         (choice[1].scale == choice[0].scale && area(choice[1]) < area(choice[0]));
    return placed(in, choice[stacked].scale, choice[stacked].grown, stacked, kSmallestResultFont);
}

}  // namespace porttime
