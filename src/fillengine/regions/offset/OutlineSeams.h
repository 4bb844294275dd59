#pragma once

#include "fillengine/input/ScanPoint.h"
#include "fillengine/regions/scan/ScanOutlines.h"

#include <memory>
#include <vector>

namespace corvantia {

/// Joins the contours of a shape where they run along one another in opposite directions, as where an outline
/// held in past a narrow band leaves the hole beside the band with its side lying on the outer contour's side.
/// Such a seam encloses nothing, and a region built along it would have no width, so that whatever travels
/// through that region goes over the hole. The two sides of a seam are taken out and the contours on either
/// side are joined into one. A shape whose seams do not join up one way only is left as it is.
///
/// The points that the joined contours need are made in `points`; the shapes refer to them afterwards.
void JoinAtSeams(std::vector<ScanShape>& shapes, std::vector<std::unique_ptr<CScanPoint>>& points);

} // namespace corvantia
