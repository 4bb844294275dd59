#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_AREAS_POLYGONKIT_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_AREAS_POLYGONKIT_H

/* The polygon boolean operations the converter merges fill areas with: contours on a 20-bit integer grid, areas
   of an outer contour and its holes, and union, intersection, difference and exclusive or of two area lists. */

#include "tools/geometry/PlaneGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia::kestrol {

using tools::IntBox;
using tools::IntPoint;

inline constexpr std::int32_t kGridMin = -524288;
inline constexpr std::int32_t kGridMax = 524287;

/// The integer errors the kit raises and returns.
enum PolygonKitCode : int { kKitOk = 0, kKitOutOfMemory = 1, kKitOutOfDomain = 2, kKitHoleWithoutOutline = 3 };

struct PolygonKitError {
    int code;
};

struct KitContour {
    std::vector<IntPoint> ring;
    /// Left, top, right, bottom with top the larger y.
    IntBox box;
    bool outer = false;
};

/// An outer contour followed by its holes.
struct KitArea {
    std::vector<KitContour> contours;
};

using AreaList = std::vector<KitArea>;

enum class BooleanKind : int { Union = 0, Intersection = 1, Difference = 2, ExclusiveOr = 3 };

/// Appends a vertex; an empty handle becomes a new one-vertex contour.
void AddVertex(std::unique_ptr<KitContour>& contour, IntPoint point);
/// Drops repeated vertices and vertices on the line through their neighbours, then sets the box and the outer
/// flag (the ring's signed sum positive). False, with the flag unchanged, when fewer than 3 vertices remain or
/// the ring encloses nothing.
bool PrepareContour(KitContour& contour);
bool IsOuter(const KitContour& contour);
void InvertContour(KitContour& contour);
/// An outer contour starts a new area at the list's end; a hole joins the innermost area whose outer contour
/// holds it, or raises kKitHoleWithoutOutline.
void AddContour(AreaList& areas, std::unique_ptr<KitContour> contour);
/// kKitOk with the result in `result`, or an error code with `result` empty; a and b are not changed.
int BooleanOp(const AreaList& a, const AreaList& b, AreaList& result, BooleanKind operation);
/// Whether every bounding box lies on the 20-bit grid.
bool CheckDomain(const AreaList& areas);
void DeleteAreas(AreaList& areas);

} // namespace corvantia::kestrol

#endif
