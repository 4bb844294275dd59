#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/VectorLine.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cmath>

namespace corvantia {

namespace {

/// Point classes of the polygon and splice input.
constexpr int kPlainPoint = 0;
constexpr int kCornerPoint = 1;
constexpr int kFirstMainPoint = 2;
constexpr int kNoIdentifier = -1;

/// Two thirds: the share of the way to a quadratic's control point at which the equal cubic's handles lie.
constexpr double kQuadraticToCubic = 2.0 / 3.0;

bool IsInlineHandle(const DigitizePoint* point)
{
    return point->GetType() == PointKind::BezierHandle;
}

/// Hands a list of main points over as lines and Bezier segments from the first point. A segment's handles
/// are the ones that the owner keeps for its two ends, or the handle points that stand in the list between
/// them, as shapes and traced outlines give them. `emit` receives (c1, c2, end, isBezier) for every segment
/// after the first point.
template <class Emit>
void ForEachMainSegment(COutlines& owner, const DigitizePointList& points, bool askFirstOutgoing, Emit emit)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        DigitizePoint* previous = points[i - 1];
        std::size_t end = i;
        while (end + 1 < points.size() && IsInlineHandle(points[end]))
            ++end;
        const std::size_t handles = end - i;
        if (IsInlineHandle(previous) || handles > 2 || (handles > 0 && IsInlineHandle(points[end]))) {
            // Handles with no node on one side, or more than a cubic holds, are passed through as corners.
            emit(CPoint2D(), CPoint2D(), points[i]->GetPoint(), false);
            continue;
        }
        const CPoint2D from = previous->GetPoint();
        const CPoint2D to = points[end]->GetPoint();
        if (handles == 2) {
            emit(points[i]->GetPoint(), points[i + 1]->GetPoint(), to, true);
            i = end;
            continue;
        }
        if (handles == 1) {
            const CPoint2D control = points[i]->GetPoint();
            emit(from + (control - from) * kQuadraticToCubic, to + (control - to) * kQuadraticToCubic, to, true);
            i = end;
            continue;
        }
        DigitizePoint* point = points[i];
        DigitizePoint* incoming = nullptr;
        DigitizePoint* outgoing = nullptr;
        DigitizePoint* unused = nullptr;
        owner.FindAttachedAtPoint(point, &incoming, &unused);
        if (i > 1 || askFirstOutgoing)
            owner.FindAttachedAtPoint(previous, &unused, &outgoing);
        if (!incoming && !outgoing) {
            emit(CPoint2D(), CPoint2D(), point->GetPoint(), false);
            continue;
        }
        const CPoint2D c1 = outgoing ? outgoing->GetPoint() : from;
        const CPoint2D c2 = incoming ? incoming->GetPoint() : point->GetPoint();
        emit(c1, c2, point->GetPoint(), true);
    }
}

void AddMainPointsToSplice(CSplices& splices, COutlines& line, const DigitizePointList& points, bool askFirstOutgoing)
{
    ForEachMainSegment(line, points, askFirstOutgoing, [&](CPoint2D c1, CPoint2D c2, CPoint2D end, bool bezier) {
        if (bezier)
            splices.AddBezier(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        else
            splices.AddLineTo(end.x, end.y);
    });
}

/// Hands one side list of a splice line over, from the line's first main point through the side's points to its
/// last main point. Under a placement every point is handed over where the placement puts it.
void AddSideOfSplice(
    CSplices& splices, CVectorLine& line, DigitizePointList& side, int which, const CAffineTransformation* placement)
{
    if (side.empty())
        return;
    const auto at = [placement](const CPoint2D& p) { return PlacedPoint(placement, p); };
    const DigitizePointList& main = line.MainPoints();
    splices.BeginSpliceAdditional(which);
    const CPoint2D start = main.front()->GetPoint();
    const CPoint2D placedStart = at(start);
    splices.AddPoint(placedStart.x, placedStart.y, kFirstMainPoint, kNoIdentifier);
    // The side path runs from the line's first main point through its own points; the first point's
    // outgoing handle belongs to the line itself and is not asked for.
    DigitizePointList path;
    path.Append(start, PointKind::Corner);
    for (DigitizePoint* point : side)
        path.Append(std::make_unique<DigitizePoint>(*point));
    for (std::size_t i = 1; i < path.size(); ++i) {
        DigitizePoint* previous = i == 1 ? nullptr : side[i - 2];
        DigitizePoint* incoming = nullptr;
        DigitizePoint* outgoing = nullptr;
        DigitizePoint* unused = nullptr;
        line.FindAttachedAtPoint(side[i - 1], &incoming, &unused);
        if (previous)
            line.FindAttachedAtPoint(previous, &unused, &outgoing);
        const CPoint2D end = at(path[i]->GetPoint());
        if (!incoming && !outgoing) {
            splices.AddLineTo(end.x, end.y);
            continue;
        }
        const CPoint2D c1 = at(outgoing ? outgoing->GetPoint() : path[i - 1]->GetPoint());
        const CPoint2D c2 = incoming ? at(incoming->GetPoint()) : end;
        splices.AddBezier(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    }
    const CPoint2D last = at(main.back()->GetPoint());
    splices.AddLineTo(last.x, last.y);
    splices.EndSpliceAdditional();
}

/// Hands a splice line over: its main points, or its wireframe when it has none or lies under a placement (the
/// wireframe being what the placement puts where the fill is sewn), then its side lists.
void AddSplice(CSplices& splices, CVectorLine& line, int number, const CAffineTransformation* placement)
{
    const bool placed = placement != nullptr;
    splices.BeginSplice(number, 0);
    const DigitizePointList& main = line.MainPoints();
    if (placed || main.empty()) {
        const DigitizePtArray& wireframe = line.CurvePoints();
        for (std::size_t i = 0; i < wireframe.size(); ++i) {
            const bool corner = i == 0 || i + 1 == wireframe.size() || IsPointKindGroupA(wireframe[i].GetType()) != 0;
            const CPoint2D& p = wireframe[i].GetPoint();
            splices.AddPoint(p.x, p.y, corner ? kCornerPoint : kPlainPoint, kNoIdentifier);
        }
    } else {
        const CPoint2D first = main.front()->GetPoint();
        splices.AddPoint(first.x, first.y, kFirstMainPoint, kNoIdentifier);
        AddMainPointsToSplice(splices, line, main, true);
    }
    splices.EndSplice();
    if (main.empty())
        return;
    AddSideOfSplice(splices, line, line.LeftPoints(), -1, placement);
    AddSideOfSplice(splices, line, line.RightPoints(), 1, placement);
}

CPoint2D Rotated(const CPoint2D& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

void AddSplitOutline(CSGFillInformation& request, const DigitizePtArray& points, const CAffineTransformation& frame)
{
    request.BeginSplitOutline();
    for (const DigitizePt& pt : points) {
        CPoint2D p = pt.GetPoint();
        frame.TransformPoint(p);
        request.AddSplitPoint(p.x, p.y);
    }
    request.EndSplitOutline();
}

DigitizePtArray PlacedCopy(const CAffineTransformation& placement, const DigitizePtArray& points)
{
    DigitizePtArray placed = points;
    for (DigitizePt& pt : placed) {
        CPoint2D p = pt.GetPoint();
        placement.TransformPoint(p);
        pt.SetPoint(p);
    }
    return placed;
}

} // namespace

void AddSpliceLineToInput(CSplices& splices, CVectorLine& line, int number)
{
    AddSplice(splices, line, number, nullptr);
}

void AddOutlineToPolygon(CPolygonObject& polygon, COutlines& outline, const DigitizePtArray& wireframe, bool placed)
{
    int a = 0;
    int b = 0;
    polygon.BeginOutline();
    const DigitizePointList& points = outline.MainPoints();
    if (placed || points.empty()) {
        for (const DigitizePt& pt : wireframe)
            polygon.AddPoint(pt.GetPoint().x, pt.GetPoint().y, kPlainPoint, kNoIdentifier, nullptr, nullptr);
    } else {
        const CPoint2D first = points.front()->GetPoint();
        polygon.AddPoint(first.x, first.y, kFirstMainPoint, kNoIdentifier, &a, &b);
        ForEachMainSegment(outline, points, true, [&](CPoint2D c1, CPoint2D c2, CPoint2D end, bool bezier) {
            if (bezier)
                polygon.AddBezier(c1.x, c1.y, c2.x, c2.y, end.x, end.y, &a, &b);
            else
                polygon.AddLineTo(end.x, end.y, &a, &b);
        });
    }
    polygon.EndOutline();
}

std::unique_ptr<CPolygonIterator> COutlineGroup::EvaluateFillOutlines()
{
    // Under a placement only the wireframes lie where the fill is sewn.
    const CAffineTransformation* placement = GetTransformation();
    const bool placed = placement != nullptr;
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, m_nFillRule);
    for (const auto& child : m_children) {
        int marks = 0;
        child->ClosePointList(true, &marks, true);
        if (!IsSplitLine(child.get())) {
            const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
            const DigitizePtArray& wireframe = outline ? outline->CurvePoints() : child->OutlinePoints(1);
            // A fill outline keeps its wireframe where it was digitised and is placed by its owner; other
            // vector objects place their own.
            if (placed && dynamic_cast<const CCmplxFillOutline*>(child.get()))
                AddOutlineToPolygon(polygon, *child, PlacedCopy(*placement, wireframe), true);
            else
                AddOutlineToPolygon(polygon, *child, wireframe, placed);
        }
        child->ClosePointList(false, &marks, true);
    }
    polygon.EndObject();

    CSplices splices;
    int number = 1;
    for (const auto& line : m_SpliceLines)
        AddSplice(splices, *line, number++, placement);

    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, &splices, 0, 0.0, 0, nullptr));
    m_SpliceConnects.clear();
    int u = 0;
    int v = 0;
    int w = 0;
    for (int i = 0; regions && regions->GetSpliceConnect(i, &u, &v, &w); ++i)
        m_SpliceConnects.push_back({v, w, u});
    return regions;
}

void COutlineGroup::AddSplitInformation(CCmplxFillOutline& split, CSGFillInformation& request)
{
    request.BeginSplit(split.GetOutlineKind(), 1);
    request.SetSplitFillParams(&split.Style().GetStitchLineParams()->StitchLine);

    // A split keeps its outline, tile frame and direction where they were digitised, as the fill outlines do;
    // under a placement they are handed over where the placement puts them, so that the split regions lie on
    // the placed fill and its tiles repeat along the placed frame.
    const CAffineTransformation* placement = GetTransformation();
    const auto place = [placement](const CPoint2D& p) { return PlacedPoint(placement, p); };
    const auto placeVector = [&place](const CPoint2D& v) { return place(v) - place(CPoint2D()); };
    CAffineTransformation frame;
    if (placement)
        frame.Assign(*placement);
    const CCmplxFillOutline* parent = split.GetParentOutline();
    if (split.GetSplitKind() != SplitKind::kNone || (parent && parent->GetSplitKind() != SplitKind::kNone)) {
        const CPoint2D d = placeVector(split.m_RelativeDirection);
        const double theta = d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
        const CCmplxFillOutline& tile
            = parent && parent->GetOutlineKind() == OutlineType::kParent && parent->GetSplitKind() != SplitKind::kNone
            ? *parent
            : split;
        const CPoint2D origin = place(tile.m_CenterTilePoint.GetPoint());
        const CPoint2D u = Rotated(place(tile.m_XTilePoint.GetPoint()) - origin, -theta);
        const CPoint2D v = Rotated(place(tile.m_YTilePoint.GetPoint()) - origin, -theta);
        request.SetSplitTiled(1, u.x, u.y, v.x, v.y);
        frame.RotateAbout(-theta, origin);
    }

    if (!split.CurvePoints().empty()) {
        AddSplitOutline(request, split.CurvePoints(), frame);
        for (const auto& child : split.ChildOutlines())
            if (child->GetOutlineKind() == OutlineType::kHole && !child->CurvePoints().empty())
                AddSplitOutline(request, child->CurvePoints(), frame);
    }
    for (const auto& child : split.ChildOutlines())
        if (child->GetOutlineKind() != OutlineType::kHole)
            AddSplitInformation(*child, request);
    request.EndSplit();
}

} // namespace corvantia
