/*
 * Fits a diagram window's axes to its visible curves and labels them, and is reached through the
 * table entry "ax_lims". The limits come first, from every visible line. Then comes either the
 * two-scale layout (second_scale) or a single y label, and in both cases the axes move clear of
 * the comment blocks (keep_clear_of_comments). Half-scale curves are recognised only by a Tag that
 * starts with "2", as plot_diag gives them. The "NOT FOR SALE" text is redrawn last, after ticks
 * have changed.
 */
#include "diagram/ax_lims.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/dispatch/error.h"
#include "runtime/event_loop.h"
#include "runtime/graphics/operations.h"
#include "runtime/graphics/text_layout.h"
#include "runtime/graphics/window.h"
#include "runtime/value/num2str.h"
#include "shell/axis_choices.h"
#include "signal/label_family.h"

namespace diagram {

namespace {

using rt::Value;

// The starting lo of +infinity and hi of -infinity make lo > hi, so the span is empty until a
// first finite value sets both ends.
struct Span {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    bool empty() const { return lo > hi; }
};

// NaN points are gaps in a line, not values. Infinite ones are not drawn either: a run with
// one (a pressure of 0 typed) would otherwise leave its window without usable limits, and
// every later run of that window would fail on them.
Span span_of(const std::vector<double>& v) {
    Span s;
    for (double d : v)
        if (std::isfinite(d)) {
            s.lo = std::min(s.lo, d);
            s.hi = std::max(s.hi, d);
        }
    return s;
}

std::vector<double> visible_lines(rt::Handle ad) {
    return rt::findobj({Value(ad), Value("Type"), Value("line"), Value("Visible"), Value("on")})
        .real();
}

void set_limits(rt::Handle ad, const std::vector<double>& lines) {
    // The upper limits start at 0, so they never fall below it, and the lower y limit is also
    // taken with 0.0, so it never rises above 0. The lower x limit stays at 1000000 unless some
    // finite x is smaller.
    double mx = 1000000, my = 1000000, Mx = 0, My = 0;
    // With two or more lines the top gets 5% of headroom: a top of 9.6 becomes 10.08 and the limit
    // 11, while a single line with that top gets 10.
    const double factor = lines.size() >= 2 ? 1.05 : 1.0;
    for (double h : lines) {
        const Span x = span_of(rt::get(h, "XData").real());
        const Span y = span_of(rt::get(h, "YData").real());
        if (!x.empty()) {
            Mx = std::max(Mx, x.hi);
            mx = std::min(mx, x.lo);
        }
        if (!y.empty()) {
            My = std::max(My, factor * y.hi);
            my = std::min({my, y.lo, 0.0});
        }
    }
    // Limits are widened outward to whole numbers, so x from 2.4 to 97.3 gives [2 98]; a curve
    // whose x values are all 3 gives the equal pair [3 3].
    rt::setProps(ad, {{"XLim", {std::floor(mx), std::ceil(Mx)}},
                      {"YLim", {std::floor(my), std::ceil(My)}},
                      {"XMinorTick", "off"},
                      {"YMinorTick", "on"},
                      {"YMinorGrid", "off"},
                      {"YGrid", "on"},
                      {"XGrid", "on"},
                      {"Box", "on"}});
}

// The comment blocks stand left of the axes; the y label and tick labels between them take
// a room that is fixed in pixels, so on a narrow screen the axes must stand farther right.
void keep_clear_of_comments(rt::Handle ad, const std::u16string& figname) {
    const rt::Handle fig = rt::graphics().parent(ad);
    const Value frames = rt::findobj({Value(fig), Value("Tag"), Value(figname + u"CommentFrame")});
    const Value label = rt::get(ad, "YLabel");
    if (frames.isEmpty() || rt::textLines(rt::get(label, "String")).empty()) return;
    double column = 0;
    for (std::size_t i = 0; i < frames.numel(); ++i) {
        const auto p = rt::get(Value(frames.at(i)), "Position").real();
        // plot_diag makes each block's frame start at 0.001 and 0.31 wide, so the column usually
        // ends at 0.311 in normalized units.
        column = std::max(column, p[0] + p[2]);
    }
    const std::vector<double> pos = rt::get(ad, "Position").real();
    const std::vector<double> xlim = rt::get(ad, "XLim").real();
    if (!(xlim[1] > xlim[0])) return;
    const std::vector<double> ext = rt::get(label, "Extent").real();  // data units
    const double per_unit = pos[2] / (xlim[1] - xlim[0]);
    // per_unit turns the label's data-unit Extent into normalized window units. room is how far
    // the label reaches left of the plot box, and margin is a third of its width. With column
    // 0.311, room 0.04 and margin 0.005, the left edge becomes 0.356.
    const double left = axes_left(column, (xlim[0] - ext[0]) * per_unit, ext[2] * per_unit / 3);
    // The right edge stays and only the width changes; a near-equal position is not set again.
    if (std::fabs(left - pos[0]) > 1e-9)
        rt::setProps(ad, {{"Position", {left, pos[1], pos[0] + pos[2] - left, pos[3]}}});
}

// The half-scale curves read at their real values beside the right-hand edge.
void second_scale(rt::Handle ad, const std::vector<double>& lines, const std::u16string& figname,
                  const std::u16string& var_y) {
    // Redraws first, so that YTick is read for the limits just set.
    rt::drawnow();
    const std::vector<double> ticks = rt::get(ad, "YTick").real();
    const std::vector<double> xlim = rt::get(ad, "XLim").real();
    const Value font = rt::get(ad, "FontSize");

    double My2 = 0;
    for (double h : lines) {
        const Value tag = rt::get(h, "Tag");
        if (!tag.isChar() || tag.isEmpty() || tag.charData()[0] != u'2') continue;
        const Span y = span_of(rt::get(h, "YData").real());
        if (!y.empty()) My2 = std::max(My2, y.hi);
    }
    const auto below = static_cast<std::size_t>(
        std::count_if(ticks.begin(), ticks.end(), [&](double t) { return t < My2; }));

    // The axes take their place before anything is measured in their data units.
    const auto [left, right] = shell::split_row(var_y);
    sig::setLabel(sig::LabelKind::YLabel, ad, Value(left), {});
    keep_clear_of_comments(ad, figname);

    const std::u16string tag = u"YTicks2" + figname;
    // The texts of an earlier call share this tag and are deleted in any window, so repeated calls
    // do not stack scales.
    rt::deleteObjects(rt::findobj({Value("Tag"), Value(tag)}));
    double ticks_right = xlim[1];
    // The labels cover the ticks below the half-scale top plus one beyond it. Ticks 0 2 4 6 8 with
    // a top of 4.5 give below = 3 and four labels: "-0", "-4", "-8", "-12".
    for (std::size_t i = 0; i < std::min(below + 1, ticks.size()); ++i) {
        const rt::Handle t = rt::makeText(ad, {{"Position", {xlim[1], ticks[i]}},
                                               {"String", "-" + rt::num2str(2 * ticks[i])},
                                               {"FontSize", font},
                                               {"HorizontalAlignment", "left"},
                                               {"FontWeight", "bold"},
                                               {"Tag", tag}});
        const auto e = rt::get(t, "Extent").real();
        ticks_right = std::max(ticks_right, e[0] + e[2]);
    }
    if (!right) return;
    const rt::Handle label = rt::makeText(ad, {{"Position", {1.025 * xlim[1], My2 / 2}},
                                               {"String", *right},
                                               {"Rotation", 270},
                                               {"FontSize", font},
                                               {"HorizontalAlignment", "center"},
                                               {"VerticalAlignment", "middle"},
                                               {"FontWeight", "bold"},
                                               {"Tag", tag}});
    const double width = rt::get(label, "Extent").at(2);
    rt::setProps(label, {{"Position", {second_label_x(ticks_right, width), My2 / 2}}});
}

// Only the window updated last carries the text.
void watermark() {
    rt::deleteObjects(rt::findobj({Value("Tag"), Value("NotForSale")}));
    const rt::Handle ax = rt::gca();
    const std::vector<double> xt = rt::get(ax, "XTick").real();
    const std::vector<double> yt = rt::get(ax, "YTick").real();
    if (xt.size() < 2 || yt.size() < 2)
        rt::error(
            "ax_lims: the axes shows fewer than two ticks, so \"NOT FOR SALE\" has no place.");
    // The text sits 5% of the first x-tick interval right of the first x tick, halfway between the
    // first two y ticks. Ticks 0 20 and 0 10 place it at (1, 5).
    rt::makeText(ax, {{"Position", {xt[0] + 0.05 * (xt[1] - xt[0]), yt[0] + 0.5 * (yt[1] - yt[0])}},
                      {"String", "NOT FOR SALE"},
                      {"Tag", "NotForSale"},
                      {"FontSize", 6}});
}

}  // namespace

AxLims ax_lims(rt::Handle ad, int ly, const std::u16string& figname, const std::u16string& var_y) {
    rt::Graphics& g = rt::graphics();
    if (!g.isValid(ad) || g.type(ad) != rt::ObjectType::Axes)
        rt::error("ax_lims: the first argument must be the diagram's axes.");
    const std::vector<double> lines = visible_lines(ad);
    if (!lines.empty()) {
        set_limits(ad, lines);
        if (ly == 2) {
            second_scale(ad, lines, figname, var_y);
        } else {
            sig::setLabel(sig::LabelKind::YLabel, ad, Value(var_y), {});
            keep_clear_of_comments(ad, figname);
        }
    }

    AxLims out;
    // Marker "none" leaves out the dotted marker lines, so each curve appears once, including the
    // half-scale curve itself.
    out.diags = rt::findobj({Value(ad), Value("Type"), Value("line"), Value("Visible"), Value("on"),
                             Value("Marker"), Value("none")});
    out.xx = rt::get(out.diags, "XData");
    out.yy = rt::get(out.diags, "YData");
    watermark();
    return out;
}

double axes_left(double column, double room, double margin) {
    return std::clamp(column + margin + room, kDiagramAxes[0], 0.5);
}

// The label's left edge is ticks_right plus a third of its width, and half the width more gives
// its centre: ticks_right 102 and width 3 give 104.5.
double second_label_x(double ticks_right, double width) {
    return ticks_right + width / 3 + width / 2;
}

void register_ax_lims(rt::FunctionTable& table) {
    // Any ly other than exactly 2 draws a single scale. The outputs are cut to nargout, but at
    // least xx is always returned.
    table.add("ax_lims", 4, 3, [](const rt::Values& in, int nargout) {
        if (in.size() < 4) rt::error("Not enough input arguments.");
        if (in[0].isEmpty()) rt::error("ax_lims: there is no diagram axes.");
        if (!in[2].isChar() || !in[3].isChar())
            rt::error("ax_lims: the window name and the y quantity must be texts.");
        AxLims r =
            ax_lims(in[0].scalar(), in[1].scalar() == 2 ? 2 : 1, in[2].text16(), in[3].text16());
        rt::Values out{std::move(r.xx), std::move(r.yy), std::move(r.diags)};
        out.resize(static_cast<std::size_t>(std::max(nargout, 1)));
        return out;
    });
}

}  // namespace diagram
