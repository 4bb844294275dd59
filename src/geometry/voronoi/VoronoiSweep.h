#pragma once

#include <functional>
#include <vector>

namespace corvantia {

/// One site of the Voronoi sweep: a position and the caller's index for it.
struct VoronoiSite {
    double x = 0.0;
    double y = 0.0;
    int index = 0;
};

/// Fortune's sweep-line construction of the Voronoi diagram of a set of sites. Of the diagram only the
/// bisectors are reported: every time the sweep creates the bisector of two sites, `link` is called with
/// their indexes, which gives the Delaunay neighbours of every site.
///
/// The sites must be sorted by y, then x, without two at the same position. Fewer than three sites give
/// no bisector. When memory runs out the sweep names the site it was at on the standard error stream, and the
/// allocation failure goes on to the caller.
void SweepVoronoiBisectors(const std::vector<VoronoiSite>& sites, const std::function<void(int, int)>& link);

} // namespace corvantia
