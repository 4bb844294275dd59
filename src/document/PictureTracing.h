#pragma once

#include "geometry/points/Point2D.h"

#include <optional>
#include <vector>

namespace corvantia {

/// How a background picture is traced by the object interpreter (`COru4Doc::VectorizeArtwork`).
struct PictureTraceRequest {
    /// Vector artwork shapes in a new vector layer; zero makes stitch objects in a new embroidery design. The
    /// interpreter's options dialog may change it, and the caller reads back what was chosen.
    int vectorOutput = 0;
    /// The interpreter shows its "Image Processing Options" first.
    bool showOptions = true;
    /// A design point on the picture: only the area of its colour is traced, and the object is handed back
    /// instead of entering the document.
    std::optional<CPoint2D> click;
    /// Design points of a polygon: only what lies inside it is traced.
    std::optional<std::vector<CPoint2D>> polygon;
    /// The picture stays after a trace into vector shapes.
    bool keepPicture = false;
};

/// The texts that name the undo steps of tracing.
namespace TracingText {
inline constexpr int kDeleteGraphic = 45101;
inline constexpr int kChangeGraphic = 45102;
} // namespace TracingText

/// The profile value that chooses how the interpreter fits curves to traced outlines.
inline constexpr const char* kBezierDigitizingModeKey = "BezierDigitizingMode";
inline constexpr int kDefaultBezierDigitizingMode = 1;

class COru4Doc;
class COutlines;

/// A template outline round the stitches of the document's current design (of every design without one): the
/// convex hull of their needle points, moved out by the offset and smoothed, as a vector fill without fill colour
/// (an outline group without `vectorFill`) appended to the current design, else to the last one. The last object
/// appended, or null with fewer than three stitches.
COutlines* GenerateTemplateOutline(COru4Doc& document, double offset, bool vectorFill);

/// Adds the texts of the tracing steps to the built-in texts.
void RegisterPictureTracingTexts();

} // namespace corvantia
