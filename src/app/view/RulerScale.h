#pragma once

#include <optional>
#include <vector>

namespace corvantia {

/// One tick of a grid ruler: its position in zoomed internal points from the project's left or top edge (the
/// vertical ruler counts downwards as negative positions), its length in the band's units and the label of a
/// major tick.
struct RulerTick {
    double position = 0;
    int length = 0;
    std::optional<int> label;
};

/// What a ruler's scale depends on.
struct RulerScaleInput {
    bool horizontal = true;
    /// The project's width (horizontal) or height (vertical) in internal points.
    double length = 0;
    /// The unit of the grid size: metric rulers count centimetres and millimetres, the others units of
    /// `unitPoints` internal points with quarter and sixteenth ticks.
    bool metric = true;
    double unitPoints = 254;
    /// The band's thickness; half of it is the major tick, a quarter the minor.
    int thickness = 16;
    double zoom = 100;
};

/// The ticks of a ruler, major ticks centred on the project so that the middle one lies on the design origin and
/// reads 0. Inch rulers leave out the sixteenth ticks that fall on quarter ticks.
std::vector<RulerTick> RulerTicks(const RulerScaleInput& input);

} // namespace corvantia
