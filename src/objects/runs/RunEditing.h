#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"

#include <vector>

namespace corvantia {

class COutlines;
class COru4DocInterface;
class DigitizePoint;
class Surface;

/// Editing steps that the line objects (runs and manual stitches) share.
namespace RunEditing {

/// The document's editing mode in which single stitches, not points, are selected.
inline constexpr int kStitchEditingMode = 3;
/// Edit results of a rubber-band selection.
inline constexpr int kSelected = 45400;
inline constexpr int kSelectionCleared = 45401;

/// Deletes the stitches that the document has selected, from the last to the first, and selects the stitch
/// that follows the deleted ones. The object keeps its stitches as edited from then on. 0 (after a beep when
/// nothing is selected) when there is nothing to delete.
int DeleteSelectedStitches(COutlines& object, COru4DocInterface& document);

/// Rubber-band selection: in stitch editing the stitches inside the rectangle go into the document's
/// selection, otherwise the path points whose rounded positions lie in it go into `selection`.
int SelectInRect(
    COutlines& object, COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect);

/// Draws one line in the not-xor raster mode, device coordinates rounded as floor(v + 0.5); drawing the same
/// line again erases it.
void DrawInvertedLine(Surface& surface, const CPoint2D& from, const CPoint2D& to);

/// A design position in device units at the zoom percentage.
CPoint2D ToDevice(const CPoint2D& position, int zoomPercent);

} // namespace RunEditing

} // namespace corvantia
