/*
 * Collects the wireframes of an outline group as measured paths, so that a position on one can be
 * stored as an object number, a section index and a parameter. Fill outlines are numbered by child
 * index, splice lines by their index plus a bit, and the lists of one splice line share a running
 * section count. The entries point into the group's own curve points, so they hold only while the
 * group lives and those lists stay in place.
 */
#include "objects/fills/OutlineWireframes.h"

#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"

namespace corvantia {

namespace {

/// Sections shorter than this take no parameter from a point inside them.
constexpr double kShortestSection = 0.01;

// Appends one list and moves `start` on by its section count, so the next list of the same object
// continues the numbering. A list with fewer than two points has no section: it adds no entry and
// leaves `start` alone.
void AddWireframe(std::vector<AttachableWireframe>& out, int object, const DigitizePtArray& points, int& start,
    const CAffineTransformation* placement)
{
    if (points.size() < 2)
        return;
    AttachableWireframe wireframe{object, &points, MeasureWireframe(points), start, placement};
    start += wireframe.path.GetSectionCount();
    out.push_back(std::move(wireframe));
}

} // namespace

CPoint2D AttachableWireframe::ToWireframe(const CPoint2D& p) const
{
    return PlacedPoint(placement, p);
}

CPoint2D AttachableWireframe::FromWireframe(const CPoint2D& p) const
{
    return UnplacedPoint(placement, p);
}

DigitizePtArray PlacedWireframe(const COutlines& part, const CAffineTransformation* placement)
{
    const auto* outline = dynamic_cast<const CVectorObject*>(&part);
    if (!outline)
        return {};
    DigitizePtArray points = outline->CurvePoints();
    // Works on a copy, so the outline's own points stay where they were digitised. Other vector
    // objects are returned untransformed, since placing them here would apply the placement twice.
    if (placement && dynamic_cast<const CCmplxFillOutline*>(&part))
        for (DigitizePt& pt : points)
            pt.SetPoint(placement->TransformCopy(pt.GetPoint()));
    return points;
}

CMeasuredPath MeasureWireframe(const DigitizePtArray& points)
{
    std::vector<TypedPoint> typed;
    typed.reserve(points.size());
    for (const DigitizePt& p : points)
        typed.push_back({p.GetPoint(), p.GetKind()});
    CMeasuredPath path;
    path.Build(typed, false);
    return path;
}

std::vector<AttachableWireframe> AttachableWireframes(const COutlineGroup& group, SpliceLists splices)
{
    std::vector<AttachableWireframe> out;
    const CAffineTransformation* placement = group.GetTransformation();
    const auto& children = group.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto* outline = dynamic_cast<const CVectorObject*>(children[i].get());
        if (!outline || COutlineGroup::IsSplitLine(outline))
            continue;
        int start = 0;
        // This is the reverse of the test in PlacedWireframe: an outline that is not a
        // CCmplxFillOutline already lies in its placed position, so its entry carries the
        // placement for converting positions.
        const bool placesItself = dynamic_cast<const CCmplxFillOutline*>(outline) == nullptr;
        AddWireframe(out, static_cast<int>(i), outline->CurvePoints(), start, placesItself ? placement : nullptr);
    }
    if (splices == SpliceLists::None)
        return out;
    const auto& lines = const_cast<COutlineGroup&>(group).SpliceLines();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // The main, left and right lists of a line all get this same number; only sectionStart
        // tells them apart.
        const int object = COutlineGroup::kSpliceLineIndexBit + static_cast<int>(n);
        const CVectorLine& line = *lines[n];
        int start = 0;
        AddWireframe(out, object, line.CurvePoints(), start, placement);
        if (splices == SpliceLists::All) {
            // The second side's sections begin two past the first side's when that side has any.
            const int before = start;
            AddWireframe(out, object, line.LeftCurvePoints(), start, placement);
            // With 3 main and 2 left sections, the left list starts at 3 and the right at 5 + 2 =
            // 7. If the left list is too short to be added, the right one starts at 3.
            if (start != before)
                start += 2;
            AddWireframe(out, object, line.RightCurvePoints(), start, placement);
        }
    }
    return out;
}

void SectionParameterOnSegment(
    const CMeasuredPath& path, int segment, const CPoint2D& point, int& section, double& parameter)
{
    path.SectionOfVertex(segment, section, parameter);
    const double length = path.GetSectionLength(section);
    if (length > kShortestSection)
        parameter += point.Distance(path.GetPoint(segment)) / length;
}

const COutlines* DirectionLineOf(const CObject* object)
{
    const auto* line = dynamic_cast<const COutlines*>(object);
    return line && line->ObjectType() != ObjectTypeCode::kDirectionPoints ? line : nullptr;
}

// The reference leads into the line's own points, so it must not outlive the line.
const DigitizePtArray& DirectionWireframe(const COutlines& line)
{
    if (const auto* vector = dynamic_cast<const CVectorObject*>(&line))
        return vector->CurvePoints();
    return const_cast<COutlines&>(line).OutlinePoints(1);
}

} // namespace corvantia
