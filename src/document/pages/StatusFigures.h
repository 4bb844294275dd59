#pragma once

#include <vector>

namespace corvantia {

/// What the status page shows of the objects of its page context: their stitches' extent in points, where the
/// last stitch ends, the stitch totals and the stitches of each colour, and whether a locked object was met.
struct StatusFigures {
    bool hasStitches = false;
    int minimumX = 0;
    int maximumX = 0;
    int minimumY = 0;
    int maximumY = 0;
    int endX = 0;
    int endY = 0;
    int total = 0;
    int shortest = 0;
    int longest = 0;
    std::vector<int> colorStitches;
    bool locked = false;

    int Width() const { return maximumX - minimumX; }
    int Height() const { return maximumY - minimumY; }

    /// Gathers the figures by the context's mode: every design, the current design, or its selected objects;
    /// empty figures in any other mode.
    static StatusFigures OfPageContext();
};

} // namespace corvantia
