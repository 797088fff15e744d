/*
 * Picks tick label texts, tests ticks against the limits, and spaces labels from the plot box by
 * the tick font size.
 */
#include "runtime/graphics/axis_labels.h"

#include <algorithm>
#include <cmath>

#include "runtime/graphics/text_layout.h"
#include "runtime/value/num2str.h"

namespace rt {

std::vector<std::u16string> tickLabelTexts(const Value& tickLabel, bool autoMode,
                                           const std::vector<double>& ticks) {
    std::vector<std::u16string> labels = textLines(tickLabel);
    if (labels.empty() && autoMode)
        for (double t : ticks) labels.push_back(utf16(num2str(t)));
    return labels;
}

bool tickInside(double t, double lim0, double lim1) {
    // Tolerance scales with the span: with limits 0 and 10, a tick up to 1e-8 outside still
    // counts.
    const double tol = 1e-9 * std::fabs(lim1 - lim0);
    return t >= std::min(lim0, lim1) - tol && t <= std::max(lim0, lim1) + tol;
}

double tickLabelGap(double em) { return 0.4 * em; }

double yLabelOffset(double widestTickLabel, double em) {
    const double gap = tickLabelGap(em);
    // Without tick labels only one gap remains.
    return gap + (widestTickLabel > 0 ? widestTickLabel + gap : 0);
}

}  // namespace rt
