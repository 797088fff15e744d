// Sizes the result window "Exhaust Plot" and places its parts once they are drawn.
#pragma once

#include <vector>

#include "runtime/graphics/graphics.h"

namespace porttime {

// Lays out the result window `fig` (Units and PaperUnits centimeters) whose port map, chord
// view and result block stand in their grid cells, the map's limits spanning the port at
// true scale, and whose twelve result lines (`texts`, in drawing order) are drawn in the
// block: measures what the lines and tick numbers need on this screen, asks result_layout
// where everything goes, and sets it: the axes' positions, the lines' places and their font
// size, PaperPosition [1 1 w h] at true scale and Position [1 1 w h] times the screen scale.
void fit_result_window(rt::Handle fig, rt::Handle map, rt::Handle chord, rt::Handle block,
                       const std::vector<rt::Handle>& texts);

}  // namespace porttime
