#pragma once

#include <cstddef>
#include <list>

namespace corvantia {

class COutlineRegion;
class CSGFillInformation;
class CStitchFill;

/// Lets the run that a fill has written from stitch `firstStitch` on start at the request's entry point and end
/// at its exit point. The route starts and ends at the graph vertices nearest those points, which can lie far from
/// them: along a region end that runs level with the rows, the nearest corner may be far along it, and a spike too
/// thin to fill is left out of the regions altogether. Where such an end of the top layer lies more than the entry
/// search's reach from its point, and the straight way between them stays over the regions' given shape, the run
/// is lengthened by travel stitches along that way. An end that pull compensation has laid beyond the outline
/// steps back onto the nearest point of the outline and takes that way from there. An end whose way would leave
/// the shape stays where the route put it, and so does the start of a run that an underlay began (`underlayFirst`),
/// whose stitches keep their margin from the outline, and a run of underlays alone. An underlay that found no room
/// inside its margin and sewed nothing leaves the run to the top layer, whose start reaches the entry as without
/// underlay.
void ReachRunEnds(const std::list<COutlineRegion*>& regions, CStitchFill& fill, std::size_t firstStitch,
    const CSGFillInformation& request, bool underlayFirst);

} // namespace corvantia
