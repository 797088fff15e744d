// Where objects lie in pixels, data-to-pixel mapping, text extents and paper sizes.
#include <algorithm>
#include <cmath>

#include "runtime/dispatch/error.h"
#include "runtime/graphics/axis_labels.h"
#include "runtime/graphics/model.h"
#include "runtime/graphics/text_layout.h"

namespace rt {

namespace {

// Takes the first four real elements as x, y, width and height; the value must hold at least four.
Rect rectOf(const Value& v) {
    const auto d = v.real();
    return {d[0], d[1], d[2], d[3]};
}

}  // namespace

// Looks up a paper type by exact, case-sensitive name and returns width and height in inches; an
// unknown type keeps US letter. Metric sizes are in centimetres divided by 2.54, so a4 is about
// 8.27 by 11.69.
std::array<double, 2> paperSizeInches(const std::string& type, const std::string& orientation) {
    static const struct {
        const char* name;
        double w, h;  // inches
    } sizes[] = {{"usletter", 8.5, 11},
                 {"uslegal", 8.5, 14},
                 {"tabloid", 11, 17},
                 {"ledger", 17, 11},
                 {"executive", 7.25, 10.5},
                 {"a0", 84.1 / 2.54, 118.9 / 2.54},
                 {"a1", 59.4 / 2.54, 84.1 / 2.54},
                 {"a2", 42.0 / 2.54, 59.4 / 2.54},
                 {"a3", 29.7 / 2.54, 42.0 / 2.54},
                 {"a4", 21.0 / 2.54, 29.7 / 2.54},
                 {"a5", 14.8 / 2.54, 21.0 / 2.54},
                 {"b4", 25.0 / 2.54, 35.3 / 2.54},
                 {"b5", 17.6 / 2.54, 25.0 / 2.54},
                 {"a4letter", 21.0 / 2.54, 11}};
    std::array<double, 2> s{8.5, 11};
    for (const auto& e : sizes)
        if (type == e.name) s = {e.w, e.h};
    // Landscape only swaps the pair, so ledger, already stored wider than tall, comes back 11 by
    // 17.
    if (orientation == "landscape") std::swap(s[0], s[1]);
    return s;
}

// Figures and the root measure against the screen; any other object against its parent's pixel
// rectangle, which recurses up the parent chain.
std::array<double, 2> GraphicsModel::parentPixelSize(const Object& o) const {
    if (o.type == ObjectType::Figure || o.type == ObjectType::Root)
        return {screen().width, screen().height};
    const Rect p = pixelRect(obj(o.parent));
    return {p[2], p[3]};
}

Rect GraphicsModel::pixelRect(const Object& o) const {
    // Rectangles are relative to the parent's lower-left corner: figures to the screen, axes and
    // controls to their parent, and lines, patches and images span their axes from 0, 0.
    switch (o.type) {
        case ObjectType::Root:
            return {0, 0, screen().width, screen().height};
        case ObjectType::Figure:
        case ObjectType::Axes:
        case ObjectType::UIControl: {
            const auto ps = parentPixelSize(o);
            return rectToPixels(rectOf(prop(o, "position")), unitFromName(prop(o, "units").text()),
                                ps[0], ps[1], screen().pixelsPerInch);
        }
        case ObjectType::Text: {
            const auto p = textPositionPixels(o);
            return {p[0], p[1], 0, 0};
        }
        default: {
            // Lines, patches and images fill their axes.
            const auto ps = parentPixelSize(o);
            return {0, 0, ps[0], ps[1]};
        }
    }
}

// True when the axes lies wholly beyond one edge of its parent; touching counts, so axes at x =
// -100 with width 100 has a right edge of 0 and is out of sight.
bool GraphicsModel::outOfSight(const Object& ax) const {
    const Rect a = pixelRect(ax);
    const auto f = parentPixelSize(ax);
    return a[0] + a[2] <= 0 || a[1] + a[3] <= 0 || a[0] >= f[0] || a[1] >= f[1];
}

// Converts pixels back into the object's own Units against the parent's size and stores Position
// with the same host flag that setFromHost passes.
void GraphicsModel::setPixelRect(Object& o, const Rect& px) {
    if (o.type != ObjectType::Figure && o.type != ObjectType::Axes &&
        o.type != ObjectType::UIControl)
        throw Error(std::string("A ") + typeName(o.type) + " has no pixel position to set.");
    const auto ps = parentPixelSize(o);
    const Rect r = rectFromPixels(px, unitFromName(prop(o, "units").text()), ps[0], ps[1],
                                  screen().pixelsPerInch);
    set(o.handle, "Position", Value::row({r[0], r[1], r[2], r[3]}), true);
}

std::array<double, 2> GraphicsModel::dataToPixels(const Object& ax, double x, double y) const {
    settleLimits(ax);
    const Rect r = pixelRect(ax);
    const auto xl = prop(ax, "xlim").real();
    const auto yl = prop(ax, "ylim").real();
    // Result is pixels from the axes' lower-left corner: with xlim 0 to 10, x = 2.5 and a box 400
    // wide, fx is 0.25 and the pixel 100, or 300 when XDir is reverse.
    double fx = (x - xl[0]) / (xl[1] - xl[0]);
    double fy = (y - yl[0]) / (yl[1] - yl[0]);
    if (prop(ax, "xdir").text() == "reverse") fx = 1 - fx;
    if (prop(ax, "ydir").text() == "reverse") fy = 1 - fy;
    return {fx * r[2], fy * r[3]};
}

std::array<double, 2> GraphicsModel::pixelsToData(const Object& ax, double px, double py) const {
    settleLimits(ax);
    const Rect r = pixelRect(ax);
    const auto xl = prop(ax, "xlim").real();
    const auto yl = prop(ax, "ylim").real();
    // A zero-size box gives fraction 0 before direction is applied, so every pixel maps to the
    // lower limit, or the upper one when reversed.
    double fx = r[2] != 0 ? px / r[2] : 0;
    double fy = r[3] != 0 ? py / r[3] : 0;
    if (prop(ax, "xdir").text() == "reverse") fx = 1 - fx;
    if (prop(ax, "ydir").text() == "reverse") fy = 1 - fy;
    return {xl[0] + fx * (xl[1] - xl[0]), yl[0] + fy * (yl[1] - yl[0])};
}

namespace {

// Which of the axes' labels `t` is: 0 title, 1 x label, 2 y label; -1 for other texts.
int labelIndex(const Object& ax, Handle t) {
    for (int k = 0; k < 3; ++k)
        if (ax.labels[static_cast<std::size_t>(k)] == t) return k;
    return -1;
}

// The font of `o` (an axes' is its tick labels'), and when asked its size in pixels;
// normalized FontUnits are of `heightPx`.
FontSpec objectFont(const GraphicsModel& m, const Object& o, double heightPx,
                    double* sizePx = nullptr) {
    // Font size is converted to pixels in its FontUnits; normalized sizes are fractions of
    // heightPx, which textExtent passes as 0 for texts.
    const double px =
        lengthToPixels(m.prop(o, "fontsize").scalar(), unitFromName(m.prop(o, "fontunits").text()),
                       heightPx, m.screen().pixelsPerInch);
    if (sizePx) *sizePx = px;
    FontSpec f;
    f.name = m.prop(o, "fontname").text();
    // Pixels back to points at 72 per inch: 16 pixels on a 96 ppi screen are 12 points.
    f.points = px * 72.0 / m.screen().pixelsPerInch;
    f.bold = m.prop(o, "fontweight").text() == "bold";
    f.italic = m.prop(o, "fontangle").text() != "normal";
    return f;
}

// The widest of the y tick labels the axes draws, in pixels.
double widestYTickLabel(const GraphicsModel& m, const Object& ax, const FontSpec& font) {
    const std::vector<double> ticks = m.get(ax.handle, "YTick").real();
    const std::vector<std::u16string> labels = tickLabelTexts(
        m.prop(ax, "yticklabel"), m.prop(ax, "yticklabelmode").text() == "auto", ticks);
    if (labels.empty()) return 0;
    const auto lim = m.get(ax.handle, "YLim").real();
    const LineMeasure measure = hostLineMeasure(font, m.screen().pixelsPerInch);
    double widest = 0;
    // Labels repeat cyclically: with five ticks and two labels, ticks 0, 2 and 4 use the first.
    // Ticks outside the limits are skipped so labels not drawn do not widen the offset.
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (tickInside(ticks[i], lim[0], lim[1]))
            widest = std::max(widest, measure(labels[i % labels.size()]).width);
    return widest;
}

}  // namespace

Rect GraphicsModel::textPositionPixels(const Object& t) const {
    const Object& ax = obj(t.parent);
    // Only the title, x label and y label place themselves; any other text, or a label with
    // autoPosition off, falls through to its stored Position.
    if (t.autoPosition) {
        // Title above the box, x label below the tick labels, y label left of them.
        const Rect a = pixelRect(ax);
        double em = 0;
        // em, the axes' tick font size in pixels, scales every offset; normalized FontUnits are
        // taken of the axes' pixel height.
        const FontSpec font = objectFont(*this, ax, a[3], &em);
        switch (labelIndex(ax, t.handle)) {
            case 0:
                // Title centred half an em above the box's top edge; the x label 1.6 em below its
                // bottom, leaving room for the tick labels.
                return {a[2] / 2, a[3] + 0.5 * em, 0, 0};
            case 1:
                return {a[2] / 2, -1.6 * em, 0, 0};
            case 2:
                // Measured: a fixed offset lets wide tick labels run into the label, and
                // narrow ones leave it farther out than the space beside the axes may hold.
                return {-yLabelOffset(widestYTickLabel(*this, ax, font), em), a[3] / 2, 0, 0};
            default:
                break;
        }
    }
    const auto pos = prop(t, "position").real();
    const Unit u = unitFromName(prop(t, "units").text());
    if (u == Unit::Data) {
        const auto p = dataToPixels(ax, pos[0], pos[1]);
        return {p[0], p[1], 0, 0};
    }
    const Rect a = pixelRect(ax);
    const Rect p = rectToPixels({pos[0], pos[1], 0, 0}, u, a[2], a[3], screen().pixelsPerInch);
    return {p[0], p[1], 0, 0};
}

// Manually placed texts report Position as stored; auto-placed labels report where they are drawn,
// converted back into their own Units with z 0.
Value GraphicsModel::textPosition(const Object& t) const {
    const Value stored = prop(t, "position");
    if (!t.autoPosition) return stored;
    const auto px = textPositionPixels(t);
    const Object& ax = obj(t.parent);
    const Unit u = unitFromName(prop(t, "units").text());
    if (u == Unit::Data) {
        const auto d = pixelsToData(ax, px[0], px[1]);
        return Value::row({d[0], d[1], 0});
    }
    const Rect a = pixelRect(ax);
    const Rect r = rectFromPixels({px[0], px[1], 0, 0}, u, a[2], a[3], screen().pixelsPerInch);
    return Value::row({r[0], r[1], 0});
}

Value GraphicsModel::textExtent(const Object& o) const {
    if (o.type != ObjectType::Text && o.type != ObjectType::UIControl)
        throw Error(std::string("A ") + typeName(o.type) + " has no Extent.");
    const FontSpec style =
        objectFont(*this, o, o.type == ObjectType::UIControl ? pixelRect(o)[3] : 0);
    std::vector<std::u16string> lines = textLines(get(o.handle, "String"));
    // An empty String still stands one line high.
    if (lines.empty()) lines.emplace_back();
    const LineMeasure measure = hostLineMeasure(style, screen().pixelsPerInch);
    if (o.type == ObjectType::UIControl) {
        // A control's extent is its unrotated left-top block converted into its Units against the
        // parent's size, with origin 0, 0.
        const TextBlock b = layoutText(lines, HAlign::Left, VAlign::Top, 0, measure);
        const Unit u = unitFromName(prop(o, "units").text());
        const auto ps = parentPixelSize(o);
        const Rect r =
            rectFromPixels({0, 0, b.width, b.height}, u, ps[0], ps[1], screen().pixelsPerInch);
        return Value::row({0, 0, r[2], r[3]});
    }
    const TextBlock b = layoutText(lines, hAlignFromName(prop(o, "horizontalalignment").text()),
                                   vAlignFromName(prop(o, "verticalalignment").text()),
                                   prop(o, "rotation").scalar(), measure);
    const auto at = textPositionPixels(o);
    const double left = at[0] + b.boxLeft, bottom = at[1] + b.boxBottom;
    const Object& ax = obj(o.parent);
    const Unit u = unitFromName(prop(o, "units").text());
    if (u == Unit::Data) {
        const auto p0 = pixelsToData(ax, left, bottom);
        const auto p1 = pixelsToData(ax, left + b.boxWidth, bottom + b.boxHeight);
        // min and fabs keep width and height positive when a reversed axis maps the box's corners
        // the other way round.
        return Value::row({std::min(p0[0], p1[0]), std::min(p0[1], p1[1]), std::fabs(p1[0] - p0[0]),
                           std::fabs(p1[1] - p0[1])});
    }
    const Rect a = pixelRect(ax);
    const Rect r = rectFromPixels({left, bottom, b.boxWidth, b.boxHeight}, u, a[2], a[3],
                                  screen().pixelsPerInch);
    return Value::row({r[0], r[1], r[2], r[3]});
}

}  // namespace rt
