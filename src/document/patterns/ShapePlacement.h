#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"

#include <memory>
#include <vector>

namespace corvantia {

class CEditView;
class COutlines;
class CPrjDefaults;

/// The built-in shapes that the view's shape tools place.
namespace BuiltInShape {
inline constexpr int kCircle = 1;
inline constexpr int kEllipse = 2;
inline constexpr int kSquare = 3;
inline constexpr int kRectangle = 4;
inline constexpr int kStar = 5;
} // namespace BuiltInShape

/// How a placement sizes the shape: the circle is drawn from its centre in two clicks, the others in one drag.
enum class PlacementMode { OneClick, TwoClick };

/// The modifier that changes how the pointer sizes the shape; Shift wins over Alt.
enum class PlacementModifier { None, Alt, Shift };

/// What the placement maps: the box round the shape's outlines, the reference length that the pointer's distance
/// is measured against, and the corner that Shift turns the shape about.
struct PlacementBox {
    CRect2D box;
    double referenceLength = 1;
    CPoint2D anchor;
};

/// The placement points in design units: the first click, the second point (the pointer until the second click)
/// and, in the two-click mode, the third that gives the width.
struct PlacementPoints {
    CPoint2D first;
    CPoint2D second;
    CPoint2D third;
    int clicks = 1;
};

/// The transformation that takes the shape from its nominal place to where the pointer puts it.
CAffineTransformation PlacementTransformation(
    const PlacementBox& box, PlacementMode mode, PlacementModifier modifier, const PlacementPoints& points);

/// The box, reference length and anchor of outlines: their joint bounding box, its diagonal (its width for the
/// circle), its lower left corner.
PlacementBox MeasurePlacementBox(const std::vector<COutlines*>& outlines, int shapeKind);

/// Follows the mouse from the click at `click` (design units) while the user sizes the outline drawn in
/// `outline`, until the placement is completed or cancelled. True with the transformation in `out` when
/// completed; false when cancelled or when another window holds the mouse.
bool TrackShapePlacement(CEditView& view, const std::vector<CPoint2D>& outline, const PlacementBox& box,
    PlacementMode mode, const CPoint2D& click, CAffineTransformation& out);

class CVectorFill;

/// Makes the built-in shape 1 to 5 at its nominal size and place; `midStart` starts a star in the middle of an
/// edge instead of on a point. False for another shape kind.
bool MakeBuiltInShape(CVectorFill& fill, int shapeKind, bool midStart);

/// Places a built-in shape with the mouse from a click, as objects of the target type (0 keeps them as vector
/// fills), made from the defaults and regenerated; they go to `results`, which the caller adds to a design.
/// False, with nothing made, when the user cancelled, the shape came out too small or the type cannot be made.
bool PlaceBuiltInShape(CEditView& view, int shapeKind, const CPoint2D& click, int targetType,
    const CPrjDefaults* defaults, std::vector<std::unique_ptr<COutlines>>& results);

class CCustom;

/// Places a custom of the library with the mouse from a click, its objects copied, sized as the pointer gives
/// and turned into objects of the target type: 0 keeps the pattern's kinds (its split outlines become runs for
/// an original shape, complex fills otherwise), another type converts the outline-like objects and leaves out
/// the rest. The objects made go to `results`, regenerated. False, with nothing made, when the user cancelled.
bool PlaceCustom(CEditView& view, CCustom& custom, const CPoint2D& click, int targetType, const CPrjDefaults* defaults,
    std::vector<std::unique_ptr<COutlines>>& results);

/// Places a custom of the library at its natural size with the middle of its objects' box at `centre` (design
/// units), its objects made as PlaceCustom makes them, except that with target type 0 its vector art is sewn: vector
/// fills become fills (walks for an original shape) and vector lines walks. False, with nothing made, when the
/// custom has no objects that the target type can take.
bool PlaceCustomAt(CCustom& custom, const CPoint2D& centre, int targetType, const CPrjDefaults* defaults,
    std::vector<std::unique_ptr<COutlines>>& results);

} // namespace corvantia
