// Where an axes' tick labels and y label stand beside its plot box: one rule for the object
// model, which answers a label's Position and Extent, and the painter, which draws them.
#pragma once

#include <string>
#include <vector>

#include "runtime/value/value.h"

namespace rt {

// The texts of an axis' tick labels: the TickLabel property's lines, or in "auto" mode with
// none given, num2str of each tick. They are used cyclically over the ticks.
std::vector<std::u16string> tickLabelTexts(const Value& tickLabel, bool autoMode,
                                           const std::vector<double>& ticks);

// Whether a tick at `t` is drawn within the limits [lim0, lim1] (either order).
bool tickInside(double t, double lim0, double lim1);

// The space between the plot box and its tick labels, and between those and the y label,
// for a tick label font of `em` pixels.
double tickLabelGap(double em);

// How far left of the plot box the y label's anchor stands (pixels, >= 0): one gap beyond
// the widest tick label, which stands one gap off the box. The label is turned by 90 degrees
// and anchored at its bottom, so all of it lies left of that point.
double yLabelOffset(double widestTickLabel, double em);

}  // namespace rt
