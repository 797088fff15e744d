#include "porttime/fit_result_window.h"

#include <algorithm>
#include <string>

#include "porttime/result_layout.h"
#include "runtime/graphics/operations.h"
#include "runtime/graphics/ps_font_metrics.h"
#include "runtime/graphics/text_layout.h"
#include "runtime/graphics/window.h"

namespace porttime {

namespace {

using rt::Value;
constexpr double kPointsPerCm = 72 / 2.54;

rt::Rect position(rt::Handle h) {
    const auto p = rt::get(Value(h), "Position").real();
    return {p[0], p[1], p[2], p[3]};
}

// Where the twelve lines stand in the block: side by side as the two columns at x = 1 and
// x = 6 with rows 6 down to 1 (YLim [0 7]), or stacked at x = 1, the right column's lines in
// rows 6 ... 1 below the left one's in rows 12 ... 7 (YLim [0 13]).
void placeLines(const std::vector<rt::Handle>& texts, rt::Handle block, bool stacked) {
    for (int i = 0; i < 12; ++i) {
        const double x = stacked || i < 6 ? 1 : 6, y = (stacked && i < 6 ? 12 : 6) - i % 6;
        rt::setProps(texts[i], {{"Position", {x, y, 0}}});
    }
    rt::setProps(block, {{"YLim", {0, stacked ? 13.0 : 7.0}}});
}

// The room (cm) that the lines need at `font`, on screen or on paper, whichever is larger:
// a line ends a character before the next column or the frame, and each line keeps to its
// row. Leaves the lines placed for that layout, at that size.
Extent2 linesRoom(const std::vector<rt::Handle>& texts, rt::Handle fig, rt::Handle block,
                  bool stacked, double font) {
    placeLines(texts, block, stacked);
    for (const rt::Handle t : texts) rt::setProps(t, {{"FontSize", font}});
    const auto figure = rt::get(Value(fig), "Position").real();  // centimetres
    const rt::Rect box = position(block);                        // normalized
    const auto ylim = rt::get(Value(block), "YLim").real();
    // Points per data unit across (XLim [0 10]) and up.
    const double across = box[2] * figure[2] * kPointsPerCm / 10;
    const double up = box[3] * figure[3] * kPointsPerCm / (ylim[1] - ylim[0]);
    const rt::PsFontMetrics print = rt::psFontMetrics(rt::PsFamily::Courier);
    double unit = 0, row = (print.capHeight + print.descent) * font;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto extent = rt::get(Value(texts[i]), "Extent").real();  // data units
        const std::u16string line = rt::get(Value(texts[i]), "String").text16();
        const double width = std::max(extent[2] * across,
                                      rt::psTextWidth(line, rt::PsFamily::Courier, false) * font);
        const double character = width / static_cast<double>(std::max<std::size_t>(line.size(), 1));
        // Data units from the line's start to the next column or the frame.
        const double span = stacked ? 9 : i < 6 ? 5 : 4;
        unit = std::max(unit, (width + character) / span);
        row = std::max(row, extent[3] * up);
    }
    return {10 * unit / kPointsPerCm, (stacked ? 13 : 7) * row / kPointsPerCm};
}

// The height in points of a line of the axes' tick numbers, on screen or on paper, whichever
// is taller.
double tickNumberHeight(rt::Handle ax) {
    const std::string font = rt::get(Value(ax), "FontName").text();
    const double size = rt::get(Value(ax), "FontSize").scalar();
    const rt::TextSize screen = rt::hostLineMeasure({font, size}, 72)(u"-0123456789");
    const rt::PsFontMetrics paper = rt::psFontMetrics(rt::psFamily(font));
    return std::max(screen.ascent + screen.descent, (paper.capHeight + paper.descent) * size);
}

}  // namespace

void fit_result_window(rt::Handle fig, rt::Handle map, rt::Handle chord, rt::Handle block,
                       const std::vector<rt::Handle>& texts) {
    ResultLayoutInput in;
    const auto xlim = rt::get(Value(map), "XLim").real();
    const auto ylim = rt::get(Value(map), "YLim").real();
    in.map = {(xlim[1] - xlim[0]) / 10, (ylim[1] - ylim[0]) / 10};
    in.mapCell = position(map);
    in.chordCell = position(chord);
    in.blockCell = position(block);
    const rt::Graphics& g = rt::graphics();
    const double cmPerPixel = 2.54 / g.screen().pixelsPerInch;
    const auto room = g.windowRoom();
    in.room = {room[0] * cmPerPixel, room[1] * cmPerPixel};
    // The numbers stand 0.4 em off the box; under the map also the half line by which the
    // chord's top number stands above its box. A point to spare, so that rounding cannot put
    // a number on a frame.
    const double line = tickNumberHeight(chord);
    const double em = rt::get(Value(chord), "FontSize").scalar();
    in.underChord = (0.4 * em + line + 1) / kPointsPerCm;
    in.underMap = in.underChord + line / 2 / kPointsPerCm;
    in.lines = [&](bool stacked, double font) {
        return linesRoom(texts, fig, block, stacked, font);
    };
    const ResultLayout r = result_layout(in);

    placeLines(texts, block, r.stacked);
    for (const rt::Handle t : texts) rt::setProps(t, {{"FontSize", r.font}});
    rt::setProps(block, {{"Position", r.block}});
    rt::setProps(chord, {{"Position", r.chord}});
    rt::setProps(map, {{"Position", r.map}});
    const double w = r.paper.width, h = r.paper.height;
    rt::setProps(fig, {{"PaperPosition", {1, 1, w, h}}});
    rt::setProps(fig, {{"Position", {1, 1, r.scale * w, r.scale * h}}});
}

}  // namespace porttime
