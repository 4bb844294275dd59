#pragma once

#include "geometry/paths/MeasuredPath.h"
#include "stitches/points/DigitizePoint.h"

#include <vector>

namespace corvantia {

class CAffineTransformation;
class CObject;
class CPolygonObject;
class CSplices;
class CVectorLine;
class COutlineGroup;
class COutlines;

/// One wireframe of a group that direction-points records and splice ends can be attached to: a fill outline
/// by its child index, or a splice line with the splice bit set.
/// A splice line's side lists number their sections after those of the lists before them.
struct AttachableWireframe {
    int object = 0;
    const DigitizePtArray* points = nullptr;
    CMeasuredPath path;
    /// Added to a section of this list to give the section index stored in a record.
    int sectionStart = 0;
    /// Set when the wireframe lies where the group's placement puts it (a splice line or a vector object of its
    /// own under a placed group), while the fill outlines keep theirs where they were digitised: a position
    /// beside the fill outlines goes through it to reach this wireframe.
    const CAffineTransformation* placement = nullptr;

    /// A position beside the fill outlines, on this wireframe's side of the placement, and back.
    CPoint2D ToWireframe(const CPoint2D& p) const;
    CPoint2D FromWireframe(const CPoint2D& p) const;
};

/// Which wireframes of the splice lines are offered besides the fill outlines.
enum class SpliceLists { None, Main, All };

/// The wireframe as a measured path whose sections run between its corner and curve points.
CMeasuredPath MeasureWireframe(const DigitizePtArray& points);

/// The fill outlines of the group (split lines skipped) and then the asked lists of its splice lines, each with
/// at least two wireframe points.
std::vector<AttachableWireframe> AttachableWireframes(const COutlineGroup& group, SpliceLists splices);

/// The section that holds wireframe segment i and the parameter of a point on that segment within it.
void SectionParameterOnSegment(
    const CMeasuredPath& path, int segment, const CPoint2D& point, int& section, double& parameter);

/// Hands an outline to the fill engine's polygon input: its main points as lines and Bezier segments by the
/// handles the outline keeps, or its wireframe when it has no main points or when `placed` says that only the
/// wireframe lies where the outline is sewn (under a placement the main points stay where they were digitised).
void AddOutlineToPolygon(
    CPolygonObject& polygon, COutlines& outline, const DigitizePtArray& wireframe, bool placed = false);

/// Hands a splice line to the fill engine's splice input under a number: its main points as lines and Bezier
/// segments, or its wireframe without main points, then its side paths.
void AddSpliceLineToInput(CSplices& splices, CVectorLine& line, int number);

/// The wireframe of a part of a group where the group shows and sews it: a fill outline keeps its wireframe where
/// it was digitised and is placed here; other vector objects place their own. Empty for a part without one.
DigitizePtArray PlacedWireframe(const COutlines& part, const CAffineTransformation* placement);

/// The object of a direction list as a direction line; null for effect lines and other objects.
const COutlines* DirectionLineOf(const CObject* object);
/// The wireframe points of a direction line.
const DigitizePtArray& DirectionWireframe(const COutlines& line);

} // namespace corvantia
