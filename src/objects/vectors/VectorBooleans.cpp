/*
 * Unites or subtracts outline shapes by sorting the operands, handing their areas to an installed
 * evaluator and putting the results into the design. BooleanVectorElements does this for both
 * modes, and the first fill it meets becomes the lead that decides the type and look of the
 * results. The evaluator is a shared global pointer; while it is null, a boolean returns 0 and
 * changes neither list. CVectorFill::MergeTouchingParts builds on this: it snaps the shared edges
 * of small pieces together, makes a separate fill of each piece, combines them and thins out the
 * points of the merged outlines.
 */
#include "objects/vectors/VectorBooleans.h"

#include "geometry/points/PointKinds.h"
#include "objects/columns/PolylineOffset.h"
#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace corvantia {

namespace {

// The atomic covers the pointer alone, not the life of the object behind it, so an evaluator may
// be destroyed only when no boolean that loaded it is still running.
std::atomic<IOutlineShapeEvaluator*> g_evaluator{nullptr};

constexpr int kWireframeFinished = 4;
/// The scale at which the evaluator takes its operands.
constexpr double kEvaluationScale = 254.0;
/// A run cuts half this much on either side, and no line cuts less.
constexpr double kLeastHalfWidth = 0.5;
constexpr double kThinnestHalfWidth = 0.1;
/// Fills whose first part is larger than this many overlaps squared are shrunk by the overlap.
constexpr double kOverlapAreaFactor = 5.0;

enum class Role { Evaluated, Line, Ignored };

CRect2D OrderedBounds(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 1);
    // Intersect relies on left <= right and top <= bottom, so a rectangle from top 10 to bottom 2
    // is turned into 2 to 10.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

bool Intersect(const CRect2D& a, const CRect2D& b)
{
    // Rectangles that merely share a border count as intersecting.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsFillOperand(const COutlines& object)
{
    const int type = object.ObjectType();
    if (type == ObjectTypeCode::kComplexFill)
        return true;
    const auto* fill = dynamic_cast<const CVectorFill*>(&object);
    // A vector fill without a fill colour is only an outline and has no area to offer; a complex
    // fill needs no such test.
    return type == ObjectTypeCode::kVectorFill && fill && fill->GetFillColor() != CVectorObject::kNoColor;
}

/// A strip along the line's wireframe, the half width to either side, as a temporary vector fill.
std::unique_ptr<CVectorFill> StripAlong(COutlines& line)
{
    const double half = CuttingHalfWidth(line);
    DigitizePtArray left = line.OutlinePoints(1);
    if (auto* vector = dynamic_cast<CVectorObject*>(&line))
        left = vector->CurvePoints();
    // A line whose wireframe is not built yet runs along its points.
    if (left.size() < 2) {
        left.clear();
        for (const DigitizePoint* point : line.MainPoints())
            left.emplace_back(point->GetPoint(), PointKind::Corner);
    }
    if (left.size() < 2)
        return nullptr;
    // The copy must be taken before the first offset, since both sides start from the same centre
    // line.
    DigitizePtArray right = left;
    OffsetPolyline(left, half, false, false);
    OffsetPolyline(right, -half, false, false);
    Contour contour;
    for (const DigitizePt& p : left)
        contour.push_back({p.GetPoint(), PointKind::Corner, {}, {}});
    // The right side is walked backwards so that the two sides form one ring; walked forwards, the
    // ring would cross itself. Repeating the first point afterwards closes it.
    for (auto p = right.rbegin(); p != right.rend(); ++p)
        contour.push_back({p->GetPoint(), PointKind::Corner, {}, {}});
    contour.push_back(contour.front());
    auto strip = std::make_unique<CVectorFill>(nullptr);
    strip->SetFillColor(0);
    strip->SetContours({contour});
    return strip;
}

/// Gives a result the look of the lead operand.
void TakeLeadSettings(COutlines& result, const COutlines& lead)
{
    const bool leadComplex = lead.ObjectType() == ObjectTypeCode::kComplexFill;
    if (leadComplex && result.ObjectType() == ObjectTypeCode::kComplexFill) {
        result.CopySettingsFrom(lead);
        return;
    }
    auto* vector = dynamic_cast<CVectorObject*>(&result);
    const auto* from = dynamic_cast<const CVectorObject*>(&lead);
    // When either object is not a CVectorObject there are no common settings to hand over, and the
    // result stays as the evaluator made it.
    if (!vector || !from)
        return;
    vector->SetFillColor(from->GetFillColor());
    vector->SetLineColor(from->GetLineColor());
    vector->SetLineWidth(from->GetLineWidth());
    vector->m_nFillRule = from->m_nFillRule;
    vector->m_colorInfo = from->m_colorInfo;
}

bool Contains(const std::vector<COutlines*>& list, const COutlines* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

void SetOutlineShapeEvaluator(IOutlineShapeEvaluator* evaluator)
{
    g_evaluator.store(evaluator);
}

IOutlineShapeEvaluator* GetOutlineShapeEvaluator()
{
    return g_evaluator.load();
}

double CuttingHalfWidth(const COutlines& line)
{
    if (const auto* vector = dynamic_cast<const CVectorLine*>(&line)) {
        const double half = vector->GetLineWidth() / 2.0;
        // A pen width of 3 gives 1.5, while widths of 0.6 and 0.1 both end at 0.5.
        return half < kThinnestHalfWidth ? kLeastHalfWidth : std::max(half, kLeastHalfWidth);
    }
    return kLeastHalfWidth;
}

int BooleanVectorElements(
    std::vector<std::unique_ptr<COutlines>>& design, std::vector<COutlines*>& operands, int mode, double overlap)
{
    const bool subtract = mode == IOutlineShapeEvaluator::kSubtract;
    std::vector<COutlines*> walk;
    // With a design list the operands are taken in design order, not in the order they were
    // passed, which decides the lead and the shape that is subtracted from. Operands not found in
    // the design are left out.
    if (design.empty())
        walk = operands;
    else
        for (const auto& object : design)
            if (Contains(operands, object.get()))
                walk.push_back(object.get());

    std::vector<COutlines*> evaluated;
    std::vector<COutlines*> lines;
    std::vector<std::unique_ptr<COutlines>> temporary;
    const COutlines* lead = nullptr;
    CRect2D area;
    bool areaEmpty = true;
    for (COutlines* object : walk) {
        // When subtracting, an object clear of the first fill's bounds cannot cut it. The test
        // starts only once a fill has supplied the area, so earlier objects are not filtered.
        if (subtract && !areaEmpty && !Intersect(OrderedBounds(*object), area))
            continue;
        const int type = object->ObjectType();
        if (IsFillOperand(*object)) {
            evaluated.push_back(object);
            if (!lead)
                lead = object;
            if (areaEmpty) {
                CRect2D bounds;
                if (object->GetBoundingRect(bounds, 1)) {
                    area = OrderedBounds(*object);
                    areaEmpty = false;
                }
            }
        } else if (type == ObjectTypeCode::kSingleLineColumn) {
            if (lead)
                evaluated.push_back(object);
        } else if (type == ObjectTypeCode::kVectorLine || type == ObjectTypeCode::kWalk) {
            // Lines are only collected here; they are used further down, when a subtraction has
            // found a single shape.
            lines.push_back(object);
        } else if (lead && (type == ObjectTypeCode::kLettering || object->IsColumnOrFill())) {
            std::vector<std::unique_ptr<COutlines>> copies;
            // The copies stand in for the object during the evaluation. The object itself never
            // enters the evaluated list, so it is not deleted from the design later.
            object->ConvertToVectorObjects(copies);
            for (auto& copy : copies) {
                // The raw pointer is taken before the move; it stays valid because the object
                // itself does not move and its new owner lives until the function returns.
                evaluated.push_back(copy.get());
                temporary.push_back(std::move(copy));
            }
        }
    }

    std::vector<COutlines*> overlapping;
    // A positive overlap of any size passes, a negative one only below -1: 0.5 and -2 count, -0.5
    // does not. With an overlap of 2, a fill qualifies when its measure exceeds 5 * 2 * 2 = 20.
    if ((overlap > 0.0 || std::fabs(overlap) > 1.0) && evaluated.size() > 1)
        for (COutlines* object : operands) {
            const int type = object->ObjectType();
            if ((type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kComplexFill)
                && std::fabs(object->GetColumnWidthAt(0)) > kOverlapAreaFactor * overlap * overlap)
                overlapping.push_back(object);
        }

    // One shape has nothing to be subtracted from it except strips made from the lines. The strips
    // are appended after the shape because the evaluator subtracts the later operands from the
    // first. The lines stay in the design.
    if (subtract && evaluated.size() == 1) {
        if (lines.empty() || design.empty())
            return 0;
        for (COutlines* line : lines)
            if (auto strip = StripAlong(*line)) {
                evaluated.push_back(strip.get());
                temporary.push_back(std::move(strip));
            }
        // Strips cut at their exact width, without any overlap.
        overlap = 0.0;
    }
    if (evaluated.empty() || !lead)
        return 0;
    IOutlineShapeEvaluator* evaluator = GetOutlineShapeEvaluator();
    std::vector<std::unique_ptr<COutlines>> results;
    const bool vectorResults = lead->ObjectType() != ObjectTypeCode::kComplexFill;
    // Neither the design nor the operand list has been touched up to here, so a failed evaluation
    // leaves both as they were.
    if (!evaluator
        || !evaluator->CombineOutlines(
            evaluated, results, 0.0, kEvaluationScale, mode, vectorResults, overlapping, overlap))
        return 0;
    // This must come before the clean-up of the design, which may delete the lead.
    for (auto& result : results)
        TakeLeadSettings(*result, *lead);

    // Without a design, the results are handed over as they are: no wireframe or stitches are
    // calculated, nothing is deleted, and the operand list keeps its inputs.
    if (design.empty()) {
        for (auto& result : results)
            design.push_back(std::move(result));
        return 1;
    }
    operands.clear();
    const auto first = std::find_if(design.begin(), design.end(),
        [&](const std::unique_ptr<COutlines>& object) { return Contains(evaluated, object.get()); });
    // An index is kept because each insertion may invalidate iterators. Raising it after each one
    // keeps the results in the evaluator's order, ahead of the first operand.
    std::ptrdiff_t at = first - design.begin();
    for (auto& result : results) {
        result->CalcWireframeAt({}, kWireframeFinished);
        result->GenerateStitches(1);
        operands.push_back(result.get());
        design.insert(design.begin() + at++, std::move(result));
    }
    // The flag is captured by reference because the algorithm may copy the predicate. Combining
    // removes every evaluated object; subtracting removes only the first in design order, the
    // shape that was cut, and the cutters stay with a recalculated wireframe.
    bool firstGone = false;
    std::erase_if(design, [&](const std::unique_ptr<COutlines>& object) {
        if (!Contains(evaluated, object.get()))
            return false;
        if (!subtract || !firstGone) {
            firstGone = true;
            return true;
        }
        object->CalcWireframeAt({}, kWireframeFinished);
        return false;
    });
    return 1;
}

int CombineVectorElements(std::vector<std::unique_ptr<COutlines>>& design, std::vector<COutlines*>& operands)
{
    return BooleanVectorElements(design, operands, IOutlineShapeEvaluator::kCombine, 0.0);
}

int SubtractVectorElements(
    std::vector<std::unique_ptr<COutlines>>& design, std::vector<COutlines*>& operands, double overlap)
{
    return BooleanVectorElements(design, operands, IOutlineShapeEvaluator::kSubtract, overlap);
}

} // namespace corvantia

namespace corvantia {

namespace {

/// Pieces of hatching have at most this many points.
constexpr std::size_t kLargestPiece = 5;
/// Corners of neighbouring pieces this close are one corner.
constexpr double kSeamDistance = 1.5;
/// A merged outline loses points where it hardly turns or where they crowd.
constexpr double kStraightTurn = 0.3;
constexpr double kCrowdedPoints = 1.0;
constexpr int kCleaningPasses = 3;

using Points = std::vector<ContourPoint>;

// Joins the contours into one flat list in which a start kind marks each part and the first
// position is repeated at its end. Four corners become five points: a start, three corners and the
// closing corner.
Points FlatParts(CVectorFill& fill)
{
    Points points;
    for (Contour& contour : ObjectContours(fill)) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            ContourPoint point = contour[i];
            point.kind = i == 0 ? static_cast<short>(PointKind::OutlineStart) : static_cast<short>(PointKind::Corner);
            points.push_back(point);
        }
        if (!contour.empty())
            points.push_back({contour.front().position, PointKind::Corner, {}, {}});
    }
    return points;
}

// Answers whether the list looks like hatching made of small pieces. A square with its closing
// point has five points and still passes; an empty list fails because no start was seen.
bool AllPartsSmall(const Points& points)
{
    std::size_t length = 0;
    bool starts = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (IsPartStartKind(points[i].kind)) {
            starts = true;
            length = 0;
        }
        if (++length > kLargestPiece)
            return false;
    }
    return starts;
}

/// The angle at the middle point between the directions to its neighbours.
double TurnAt(const CPoint2D& before, const CPoint2D& at, const CPoint2D& after)
{
    const CPoint2D a = before - at;
    const CPoint2D b = after - at;
    const double la = std::hypot(a.x, a.y);
    const double lb = std::hypot(b.x, b.y);
    // Coincident points have no direction, and dividing by a zero length must be avoided.
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    // Rounding can push the cosine slightly past 1 or -1, where acos would give no number; the
    // clamp prevents that.
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

/// Drops points of a merged outline that add nothing: nearly straight on, or crowding their neighbours.
void CleanMergedOutline(CVectorFill& fill)
{
    for (int pass = 0; pass < kCleaningPasses; ++pass) {
        std::vector<Contour> contours = ObjectContours(fill);
        for (Contour& contour : contours) {
            // The index stands still after an erase, because the next point has moved into its
            // place. The first point is never tested, and a contour is not reduced below three
            // points.
            for (std::size_t i = 1; contour.size() > 3 && i < contour.size();) {
                const CPoint2D& before = contour[i - 1].position;
                const CPoint2D& at = contour[i].position;
                const CPoint2D& after = contour[(i + 1) % contour.size()].position;
                const bool useless = TurnAt(before, at, after) < kStraightTurn
                    || std::hypot(after.x - before.x, after.y - before.y) < kCrowdedPoints
                    || std::hypot(at.x - before.x, at.y - before.y) < kCrowdedPoints;
                if (useless)
                    contour.erase(contour.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    ++i;
            }
        }
        // The contours are written back after each pass, and the next pass reads them again, so
        // points are judged by their new neighbours.
        fill.SetContours(contours);
    }
}

} // namespace

// Looks for seams where one piece ends on the edge at which the next begins, and returns their
// number when the merge succeeds. This fill's own contours are not changed, as the work is done on
// copies.
int CVectorFill::MergeTouchingParts(std::vector<std::unique_ptr<COutlines>>& result)
{
    Points points = FlatParts(*this);
    if (!AllPartsSmall(points))
        return 0;
    int joined = 0;
    // Here i is the second point of a part and i - 1 its start. With five-point pieces and i = 6,
    // points 2 and 3 of the first piece are compared with points 6 and 5 of the second: the shared
    // edge, run in opposite directions. Starting at 4 keeps i - 4 within the list.
    for (std::size_t i = 4; i < points.size(); ++i) {
        if (!IsPartStartKind(points[i - 1].kind))
            continue;
        if (std::hypot(points[i - 4].position.x - points[i].position.x, points[i - 4].position.y - points[i].position.y)
                < kSeamDistance
            && std::hypot(points[i - 3].position.x - points[i - 1].position.x,
                   points[i - 3].position.y - points[i - 1].position.y)
                < kSeamDistance) {
            // Moving the earlier corners exactly onto the later ones closes the small gap, so the
            // two pieces share one edge when they are combined.
            points[i - 4].position = points[i].position;
            points[i - 3].position = points[i - 1].position;
            ++joined;
        }
    }
    // A single seam is not enough; at least two are needed, and the result list is left untouched
    // otherwise.
    if (joined <= 1)
        return 0;
    points.front().kind = PointKind::OutlineStart;
    std::vector<Contour> parts;
    for (const ContourPoint& point : points) {
        if (parts.empty() || IsPartStartKind(point.kind))
            parts.emplace_back();
        parts.back().push_back(point);
    }
    std::vector<std::unique_ptr<COutlines>> pieces;
    std::vector<COutlines*> operands;
    for (const Contour& part : parts) {
        auto piece = WithLookOf(*this);
        piece->SetContours({part});
        // Pieces without extent or with fewer than four points enclose no area and are left out.
        // The pointer is noted before ownership moves to the list.
        if (piece->GetColumnWidthAt(0) != 0.0 && part.size() > 3) {
            operands.push_back(piece.get());
            pieces.push_back(std::move(piece));
        }
    }
    // The pieces serve as the design list, so after success it holds the merged shapes in place of
    // the pieces they came from.
    if (!CombineVectorElements(pieces, operands)) {
        result.clear();
        return 0;
    }
    for (auto& piece : pieces) {
        if (auto* fill = dynamic_cast<CVectorFill*>(piece.get()))
            CleanMergedOutline(*fill);
        result.push_back(std::move(piece));
    }
    return joined;
}

} // namespace corvantia
