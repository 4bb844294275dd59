/*
 * Turns pointer input into outline points. Adding, moving, clicking and completing each look for
 * an edge detector first, then for freehand input, and only then touch the point list. In that
 * list the last point is a rubber point that follows the mouse: a click settles its kind and
 * handles and appends the next one, and completion removes it. Bezier handles hang on their node
 * in a handle record, though a loose handle may wait at the end of a list. Freehand trails and
 * traced paths become points when the input ends.
 */
#include "geometry/curves/BezierApprox.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/EdgeDetector.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineTexts.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "platform/text/StringTable.h"

#include <cmath>

namespace corvantia {

namespace {

/// Recomputation mode of the wireframe after a digitizing step.
constexpr int kWireframeAfterEdit = 4;
/// The closing form of `SplitAtPoint` that drops the copy of the first point and leaves the closed flag.
constexpr int kImplicitClosing = 0;
/// Answer of a click during freehand input.
constexpr int kFreehandClick = 200;
/// A second click closer than this many screen pixels (scaled by zoom) ends a curve.
constexpr double kDoubleClickPixels = 700.0;
/// Handles within this angle make a node smooth.
constexpr double kSmoothDegrees = 7.0;
/// Points closer than this are the same point when a chain is assembled.
constexpr double kDuplicateDistance = 0.00001;
/// Freehand trails are fitted with this divisor.
constexpr int kFreehandFitDivisor = 100;
/// A spacing of this many screen pixels between kept trail points.
constexpr double kFreehandPixels = 1000.0;
/// The digitizing state of a column while it is built.
constexpr int kColumnTransientState = 3;
constexpr int kClassicState = 0;
constexpr int kBezierState = 1;
constexpr int kFreehandState = 2;

// Point reflection: around (10,10) the point (13,14) gives (7,6), which puts an incoming handle
// opposite the outgoing one at equal length.
CPoint2D Mirror(const CPoint2D& around, const CPoint2D& p)
{
    return around + (around - p);
}

CPoint2D RoundedPoint(const CPoint2D& p)
{
    return {static_cast<double>(RoundToInt(p.x)), static_cast<double>(RoundToInt(p.y))};
}

std::unique_ptr<DigitizePoint> NewHandle(const CPoint2D& position)
{
    return std::make_unique<DigitizePoint>(position, PointKind::BezierHandle);
}

bool IsHandle(const TypedPoint& p)
{
    return p.type == PointKind::BezierHandle;
}

} // namespace

/// Types each node of a fitted chain by its neighbouring handles: smooth when the tangents agree within
/// a few degrees, otherwise a cusp. Classic curve points and further-outline starts keep their kind.
void ClassifyCurvePoints(std::vector<TypedPoint>& chain)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        TypedPoint& node = chain[i];
        if (IsHandle(node) || node.type == PointKind::Curve || node.type == PointKind::OutlineStart)
            continue;
        const bool handleBefore = i > 0 && IsHandle(chain[i - 1]);
        const bool handleAfter = i + 1 < chain.size() && IsHandle(chain[i + 1]);
        if (!handleBefore && !handleAfter)
            continue;
        if (handleBefore && handleAfter) {
            // Both vectors run in the direction of travel, so a straight passage gives 0 degrees.
            // With in (1,0), an out of (10,1) is about 5.7 degrees off and smooth, while (5,1) is
            // about 11.3 degrees off and a cusp.
            const Vector2 in(node.point - chain[i - 1].point);
            const Vector2 out(chain[i + 1].point - node.point);
            node.type = in.AngleDegrees(out) <= kSmoothDegrees ? PointKind::SmoothBezier : PointKind::CuspBezier;
        } else {
            node.type = PointKind::CuspBezier;
        }
    }
}

void COutlines::CalcWireframeAt(const CPoint2D&, int)
{
}

int COutlines::GetOutlineCount(int)
{
    return 0;
}

// Converts the path from picture pixels to design coordinates and appends it to the main list,
// whichever list the caller works on. The detector is used unchecked, so callers test it first.
void COutlines::TakeTracedPath()
{
    for (const CPoint2D& pixel : m_pEdgeDetector->CollectPath(0, 0, m_pEdgeDetector->Radius(), false))
        m_mainPoints.Append(m_pEdgeDetector->ToDesign(pixel), PointKind::Corner);
}

int COutlines::DigitizeCommand(int command, int, int)
{
    constexpr int kKeepTracing = 11;
    if (m_pEdgeDetector && command != kKeepTracing) {
        TakeTracedPath();
        m_pEdgeDetector = nullptr;
    }
    CalcWireframeAt({}, kWireframeAfterEdit);
    return 1;
}

// A null list stands for the main points, as in the other digitizing steps. While tracing, the
// position starts a trace; in freehand input it joins the trail; otherwise a new corner becomes
// the sole entry of m_digitizeList, which holds plain pointers.
int COutlines::DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    if (m_pEdgeDetector) {
        m_pEdgeDetector->BeginTrace(position);
        return 1;
    }
    if (m_nDigitizingState == kFreehandState) {
        m_workPoints.push_back(position);
        return 1;
    }
    DigitizePoint* point = points.Append(position, PointKind::Corner);
    m_digitizeList.assign(1, point);
    return 1;
}

// The last point still moves, so the fixed one is its predecessor. The result is null when there
// is none, or when the last point starts a further outline, because the predecessor then belongs
// to the outline before.
const DigitizePoint* COutlines::GetLastFixedPoint(const DigitizePointList* list) const
{
    const DigitizePointList& points = list ? *list : m_mainPoints;
    if (points.size() < 2 || points[points.size() - 1]->GetType() == PointKind::OutlineStart)
        return nullptr;
    return points[points.size() - 2];
}

// Moves the rubber point, or with dragging leaves it in place and, outside the classic state,
// pulls its handles. While tracing, kTraceSegmentFixed tells the caller that UpdateLivePath
// reported true; every other path returns 1.
int COutlines::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    if (m_pEdgeDetector) {
        const CPoint2D pixel = RoundedPoint(m_pEdgeDetector->ToPicture(position));
        return m_pEdgeDetector->UpdateLivePath(static_cast<int>(pixel.x), static_cast<int>(pixel.y))
            ? kTraceSegmentFixed
            : 1;
    }
    if (m_nDigitizingState == kFreehandState) {
        m_workPoints.push_back(position);
        return 1;
    }
    DigitizePoint* last = points.back();
    if (!last)
        return 1;
    if (!dragging) {
        last->SetPoint(position);
    } else if (m_nDigitizingState != kClassicState && last->GetType() != PointKind::Curve) {
        if (last->GetType() != PointKind::OutlineStart)
            last->SetType(PointKind::SmoothBezier);
        // An incoming handle is made only if the previous point has an outgoing one, so a segment
        // that began straight gets no handle at this end either.
        bool makeIn = false;
        if (points.size() == 1) {
            if (last->GetType() != PointKind::OutlineStart)
                last->SetType(PointKind::Corner);
        } else {
            DigitizePoint* prevOut = nullptr;
            FindAttachedAtPoint(points[points.size() - 2], nullptr, &prevOut);
            makeIn = prevOut != nullptr;
        }
        const CPoint2D mirrored = Mirror(last->GetPoint(), position);
        // A complete pair is moved in place; otherwise the record is set anew. With the node at
        // (10,10) and the mouse at (14,12), the incoming handle lands at (6,8).
        if (BezierStruct* record = FindHandles(last); record && record->m_pIn && record->m_pOut) {
            record->m_pOut->SetPoint(position);
            record->m_pIn->SetPoint(mirrored);
        } else {
            AttachHandles(last, makeIn ? NewHandle(mirrored) : nullptr, NewHandle(position));
        }
    }
    CalcWireframeAt({}, kWireframeAfterEdit);
    return 1;
}

int COutlines::DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    if (m_pEdgeDetector) {
        const CPoint2D pixel = RoundedPoint(m_pEdgeDetector->ToPicture(position));
        m_pEdgeDetector->CommitAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), m_pEdgeDetector->Radius());
        return 1;
    }
    if (m_nDigitizingState == kFreehandState) {
        m_workPoints.push_back(position);
        return 1;
    }
    DigitizePoint* last = points.back();
    if (!last)
        return 1;
    // A classic curve segment carries no handles, so the point loses both of its own and its
    // predecessor loses the outgoing one, keeping the incoming handle for the segment before.
    if (kind == PointKind::Curve) {
        AttachHandles(last, nullptr, nullptr);
        if (points.size() > 1) {
            DigitizePoint* before = points[points.size() - 2];
            if (BezierStruct* record = FindHandles(before))
                AttachHandles(before, std::move(record->m_pIn), nullptr);
        }
    }
    last->SetPoint(position);
    if (last->GetType() != PointKind::BezierHandle && last->GetType() != PointKind::OutlineStart)
        last->SetType(kind);
    return 1;
}

// Settles the last point of list and appends the next rubber point to target, or to the same list
// when target is null. Freehand input answers kFreehandClick, so the caller can tell it from a
// placed point.
int COutlines::DigitizeClick(
    const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list, DigitizePointList* target)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    DigitizePointList& into = target ? *target : points;
    if (m_pEdgeDetector) {
        // A click fixes the path traced so far, up to a strong edge near the click.
        const CPoint2D pixel = RoundedPoint(m_pEdgeDetector->ToPicture(position));
        m_pEdgeDetector->CommitAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), m_pEdgeDetector->Radius());
        return 1;
    }
    if (m_nDigitizingState == kFreehandState) {
        m_workPoints.push_back(position);
        return kFreehandClick;
    }
    if (m_nDigitizingState != kClassicState && !points.empty())
        FinishBezierClick(points, position, clickKind, bezier, zoom);

    DigitizePoint* added = into.Append(position, PointKind::Corner);
    m_digitizeList.clear();
    if (&into != &points && points.back())
        m_digitizeList.push_back(points.back());
    m_digitizeList.push_back(added);
    CalcWireframeAt({}, kWireframeAfterEdit);
    return 1;
}

// Settles the kind and handles of the rubber point before a further one is appended. The list must
// not be empty, as its last point is used unchecked; DigitizeClick tests this.
void COutlines::FinishBezierClick(
    DigitizePointList& points, const CPoint2D& position, int clickKind, int bezier, int zoom)
{
    DigitizePoint* last = points.back();
    if (last->GetType() == PointKind::BezierHandle) {
        std::unique_ptr<DigitizePoint> handle = points.RemoveBack();
        DigitizePoint* node = points.back();
        if (!node)
            return;
        BezierStruct* record = FindHandles(node);
        AttachHandles(node, record ? std::move(record->m_pIn) : nullptr, std::move(handle));
        node->SetType(PointKind::CuspBezier);
        return;
    }
    if (clickKind == PointKind::Curve) {
        last->SetType(PointKind::Curve);
        return;
    }
    const bool furtherStart = last->GetType() == PointKind::OutlineStart;
    if (!furtherStart)
        last->SetType(PointKind::SmoothBezier);
    bool makeIn = !furtherStart;
    std::unique_ptr<DigitizePoint> keptIn;
    if (points.size() == 1) {
        if (!furtherStart)
            last->SetType(PointKind::Corner);
        makeIn = false;
    } else {
        DigitizePoint* before = points[points.size() - 2];
        const double d = PointDistance(last->GetPoint(), before->GetPoint());
        // The distance is in design units, so the limit shrinks as the zoom grows: 7 at zoom 100,
        // 3.5 at zoom 200. Points 5 apart count as a double click at the first but not at the
        // second. The zoom test also prevents a division by zero.
        if (bezier && zoom > 0 && d < kDoubleClickPixels / zoom) {
            // A double click: the rubber point goes and the point before it ends the curve.
            AttachHandles(last, nullptr, nullptr);
            points.RemoveBack();
            last = before;
            // The incoming handle shapes the curve that ends here; it is held aside because the
            // AttachHandles call at the end sets both handles anew.
            if (BezierStruct* record = FindHandles(last))
                keptIn = std::move(record->m_pIn);
            if (last->GetType() == PointKind::SmoothBezier)
                last->SetType(PointKind::CuspBezier);
            makeIn = false;
        } else {
            DigitizePoint* beforeOut = nullptr;
            FindAttachedAtPoint(before, nullptr, &beforeOut);
            makeIn = makeIn && beforeOut != nullptr;
        }
    }
    if (last->GetType() == PointKind::OutlineStart)
        makeIn = false;
    std::unique_ptr<DigitizePoint> out;
    std::unique_ptr<DigitizePoint> in = std::move(keptIn);
    if (bezier) {
        out = NewHandle(position);
        if (makeIn)
            in = NewHandle(Mirror(last->GetPoint(), position));
    } else if (last->GetType() != PointKind::OutlineStart) {
        last->SetType(PointKind::Corner);
    }
    // Read before the move, which leaves the pointer empty.
    const bool hasIn = in != nullptr;
    AttachHandles(last, std::move(in), std::move(out));
    // Smooth stands for a tangent shared by two handles; with no incoming one the node is a cusp.
    if (!hasIn && last->GetType() == PointKind::SmoothBezier)
        last->SetType(PointKind::CuspBezier);
}

// Ends the input. A trace or freehand trail is converted and returns early. For placed points the
// rubber point goes first, then come the closing fixes and SetDigitizingMode, and DrawFillOutline
// is last. The result is 0 only when there are too few points.
int COutlines::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int, int close)
{
    DigitizePointList& points = list ? *list : m_mainPoints;
    if (m_pEdgeDetector) {
        const bool closing = close || IsClosed();
        if (closing)
            m_pEdgeDetector->CloseToStart();
        TakeTracedPath();
        m_pEdgeDetector = nullptr;
        if (closing)
            DrawFillOutline(0, nullptr, 0);
        CalcWireframeAt({}, kWireframeAfterEdit);
        return 1;
    }
    if (m_nDigitizingState == kFreehandState) {
        // The spacing is a screen distance turned into design units: 10 at zoom 100, 5 at zoom
        // 200. A zoom of 0 counts as 1.
        if (!m_workPoints.empty())
            ConvertFreehandPoints(kFreehandPixels / std::max(1, zoom), points, m_workPoints);
        CalcWireframeAt({}, kWireframeAfterEdit);
        return 1;
    }
    if (GetOutlineCount(1) < 2 && ObjectType() != ObjectTypeCode::kManual) {
        if (view)
            view->ShowSizeStatus(LookupText(TextId::TooFewPoints), 1);
        CurrentPrompts().Beep();
        return 0;
    }
    points.RemoveBack();
    m_digitizeList.clear();
    CalcWireframeAt({}, kWireframeAfterEdit);

    // An outline that ends on a classic curve point but starts on another kind closes through
    // CloseOnCurve. Clearing close then keeps DrawFillOutline from running as well, unless
    // EndsAsArea sets it again.
    if (close && points.back() && points.back()->GetType() == PointKind::Curve
        && points.front()->GetType() != PointKind::Curve) {
        CloseOnCurve(points);
        close = 0;
    } else if (!close && points.front() && points.front()->GetType() == PointKind::Curve) {
        points.front()->SetType(PointKind::Corner);
    }
    if (EndsAsArea())
        close = 1;
    if (m_nDigitizingState != kClassicState) {
        // A free column is digitized rail by rail, so the conversion waits until the second rail
        // is the one being completed.
        const bool secondRailOnly = ObjectType() == ObjectTypeCode::kColumnFree;
        if (!secondRailOnly || &points == &m_rail2Points)
            SetDigitizingMode(kBezierState, 2.0, 0);
    } else {
        SetDigitizingMode(kBezierState, 0.0, 0);
    }
    if (close && points.back()) {
        const int last = points.back()->GetType();
        DrawFillOutline(last == PointKind::Curve || last == PointKind::SmoothBezier ? 1 : 0, nullptr, 0);
    }
    return 1;
}

// The fit needs the closing segment as real points, so a copy of the first point is appended,
// SetDigitizingMode runs, and SplitAtPoint then takes the copy out. For columns both rails close
// together and the given list is left aside.
void COutlines::CloseOnCurve(DigitizePointList& points)
{
    const bool column = IsTwoRailColumnType(ObjectType());
    if (column) {
        for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
            if (rail->front())
                rail->Append(rail->front()->GetPoint(), PointKind::Corner);
    } else {
        points.Append(points.front()->GetPoint(), PointKind::Corner);
    }
    SetDigitizingMode(kBezierState, 0.0, 0);
    // The copy of the first point has served the fit; the lists now stand closed without it.
    if (column)
        SplitAtPoint(&m_rail1Points, &m_rail2Points, kImplicitClosing, nullptr);
    else
        SplitAtPoint(&points, nullptr, kImplicitClosing, nullptr);
}

bool COutlines::EndsAsArea() const
{
    if (ObjectType() != ObjectTypeCode::kComplexFillOutline)
        return false;
    const auto* outline = dynamic_cast<const CCmplxFillOutline*>(this);
    return !outline || outline->GetOutlineKind() != OutlineType::kSplit;
}

// Feeds a flat sequence of nodes and handles into a list that keeps handles on their nodes. For A,
// h1, h2, B: h1 becomes the outgoing handle of A, h2 finds that place taken and waits at the end
// of the list, and B takes it off as its incoming handle.
void COutlines::AddPointToList(DigitizePointList& list, std::unique_ptr<DigitizePoint> point, bool merge)
{
    DigitizePoint* last = list.back();
    if (IsHandleKind(point->GetType()) && last) {
        DigitizePoint* lastOut = nullptr;
        FindAttachedAtPoint(last, nullptr, &lastOut);
        if (lastOut) {
            list.Append(std::move(point));
            return;
        }
        const CPoint2D handlePosition = point->GetPoint();
        BezierStruct* record = FindHandles(last);
        AttachHandles(last, record ? std::move(record->m_pIn) : nullptr, std::move(point));
        if (list.size() < 2)
            return;
        DigitizePoint* before = list[list.size() - 2];
        DigitizePoint* beforeIn = nullptr;
        DigitizePoint* beforeOut = nullptr;
        FindAttachedAtPoint(before, &beforeIn, &beforeOut);
        DigitizePoint* lastIn = nullptr;
        FindAttachedAtPoint(last, &lastIn, nullptr);
        // The previous node leaves with a handle, so this one gets a mirrored incoming handle to
        // give the segment one at each end.
        if (beforeOut && !lastIn) {
            BezierStruct* own = FindHandles(last);
            AttachHandles(last, NewHandle(Mirror(last->GetPoint(), handlePosition)), std::move(own->m_pOut));
            return;
        }
        const bool duplicate = before->GetType() == PointKind::Corner && last->GetType() == PointKind::Corner
            && PointDistance(before->GetPoint(), last->GetPoint()) < kDuplicateDistance
            && ObjectType() != ObjectTypeCode::kColumnMatched && merge;
        if (!duplicate)
            return;
        // The last point repeats the one before: that point takes the handle and the repeat goes.
        BezierStruct* own = FindHandles(last);
        std::unique_ptr<DigitizePoint> out = own ? std::move(own->m_pOut) : nullptr;
        BezierStruct* previous = FindHandles(before);
        std::unique_ptr<DigitizePoint> in = previous ? std::move(previous->m_pIn) : nullptr;
        // The moves below empty both pointers, so the positions and the test for both are taken
        // first.
        const CPoint2D inPosition = in ? in->GetPoint() : CPoint2D();
        const bool both = in && out;
        const CPoint2D outPosition = out ? out->GetPoint() : CPoint2D();
        AttachHandles(last, nullptr, nullptr);
        AttachHandles(before, std::move(in), std::move(out));
        // Stricter than ClassifyCurvePoints: a bend of 5 degrees is a cusp here and smooth there.
        if (both) {
            const Vector2 inDirection(before->GetPoint() - inPosition);
            const Vector2 outDirection(outPosition - before->GetPoint());
            before->SetType(
                inDirection.AngleDegrees(outDirection) < 1.0 ? PointKind::SmoothBezier : PointKind::CuspBezier);
        }
        list.Remove(last);
        return;
    }
    if (last && IsHandleKind(last->GetType())) {
        std::unique_ptr<DigitizePoint> handle = list.RemoveBack();
        DigitizePoint* added = list.Append(std::move(point));
        AttachHandles(added, std::move(handle), nullptr);
        return;
    }
    list.Append(std::move(point));
}

int COutlines::ConvertFreehandPoints(double spacing, DigitizePointList& list, std::vector<CPoint2D>& trail)
{
    if (trail.empty())
        return 1;
    std::vector<CPoint2D> kept{trail.front()};
    double sum = 0.0;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        sum += PointDistance(trail[i - 1], trail[i]);
        // At spacing 10 with steps of 4 the sums run 4, 8, 12: the third step is kept, and the
        // surplus of 2 is dropped.
        if (sum >= spacing) {
            kept.push_back(trail[i]);
            sum = 0.0;
        }
    }
    // The stroke has to end where the mouse did, so the last kept point moves to the end of the
    // trail. With only the start kept, the end is added instead, so that the start survives.
    if (kept.size() > 1)
        kept.back() = trail.back();
    else
        kept.push_back(trail.back());
    trail.clear();

    // Too short for a fit: a 15-unit stroke at spacing 10 leaves two points and becomes one corner
    // at its start.
    if (kept.size() <= 2) {
        list.Append(kept.front(), PointKind::Corner);
        return 1;
    }
    std::vector<TypedPoint> fitted;
    CBezierApprox().FitPointArray(kept, fitted, kFreehandFitDivisor, 2.0 * spacing);
    // Classification reads the handles beside each node, so it has to precede AppendChain, which
    // takes them out of the sequence.
    ClassifyCurvePoints(fitted);
    AppendChain(list, fitted);
    return 1;
}

void COutlines::AppendChain(DigitizePointList& list, const std::vector<TypedPoint>& chain)
{
    // A handle right after a node leaves it; any other handle enters the next node.
    DigitizePoint* node = nullptr;
    bool afterNode = false;
    std::unique_ptr<DigitizePoint> pendingIn;
    for (const TypedPoint& p : chain) {
        if (!IsHandle(p)) {
            node = list.Append(p.point, static_cast<short>(p.type));
            if (pendingIn)
                AttachHandles(node, std::move(pendingIn), nullptr, false);
            afterNode = true;
            continue;
        }
        if (afterNode && node)
            AttachHandles(node, nullptr, NewHandle(p.point), false);
        else
            pendingIn = NewHandle(p.point);
        afterNode = false;
    }
}

} // namespace corvantia
