/*
 * Takes a wide line from user input in three steps: the line itself, the first width point, then
 * the second. m_nDigitizeMode holds the step, and during kLine the input goes on to COutlines,
 * which knows nothing of the width. kComplete covers both the wait for the second width point and
 * the finished object; a filled m_digitizeList marks the wait. That list holds plain pointers to
 * the points that follow the cursor and owns none of them. Once points or width have changed,
 * CalcWireframeAt has to run before anything is drawn from the wireframe or the ends are reset.
 */
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Singleline.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
// Compared with m_nDigitizingState, which tells how the line is drawn, not with m_nDigitizeMode,
// which tells how far the input has come.
constexpr int kFreehandState = 2;
/// Ending the input while the first width point is placed puts it this far beside the line's end.
constexpr CPoint2D kWidthPointOffset{20.0, 20.0};
/// A line needs this many points, the one following the cursor included, before its width is given.
constexpr std::size_t kFewestLinePoints = 3;
/// The width line in a 3-D view: black, which the inverting mode turns into the inverse of what lies beneath.
constexpr std::int32_t kWidthLineColour3d = 0;

// The zoom is a percentage: at 150 the point (10, 20) lands on (15, 30). The result is rounded,
// since surface points are whole numbers.
SurfacePoint Scaled(const CPoint2D& p, int zoom)
{
    const double scale = zoom / 100.0;
    return {RoundToInt(p.x * scale), RoundToInt(p.y * scale)};
}

} // namespace

void CSingleline::EnsureWidthPoints()
{
    if (!m_pWidthPoint1)
        m_pWidthPoint1 = std::make_unique<DigitizePoint>(CPoint2D(), WidthPointKind::kFirst);
    if (!m_pWidthPoint2)
        m_pWidthPoint2 = std::make_unique<DigitizePoint>(CPoint2D(), WidthPointKind::kSecond);
}

// With besideLine the first width point is moved next to the line's end; without it the point
// stays where the user clicked. The second is then set level with it at the current width,
// replacing any position it took from the cursor. For a line ending at (100, 50) and a width of
// 30, the points become (120, 70) and (150, 70).
void CSingleline::PlaceDefaultWidthPoints(bool besideLine)
{
    EnsureWidthPoints();
    if (besideLine && !m_mainPoints.empty())
        m_pWidthPoint1->SetPoint(m_mainPoints.back()->GetPoint() + kWidthPointOffset);
    m_pWidthPoint2->SetPoint(m_pWidthPoint1->GetPoint() + CPoint2D(m_fWidth, 0.0));
    SetWidthPoint(nullptr, 0);
}

// While a decorative handle outline is being digitized, its own kind is reported; otherwise the
// result is the line's input step. SetFillOutlineMode picks its target by the same test, so the
// two must stay in agreement.
int CSingleline::GetFillOutlineKind() const
{
    if (const CCmplxFillOutline* outline = HandleOutlineBeingDigitized())
        return outline->GetFillOutlineKind();
    return m_nDigitizeMode;
}

void CSingleline::SetFillOutlineMode(int stage)
{
    if (CCmplxFillOutline* outline = HandleOutlineBeingDigitized())
        outline->SetFillOutlineMode(stage);
    else
        m_nDigitizeMode = stage;
}

// Adding a point puts the input back to the line step, whatever step it had reached.
int CSingleline::DigitizeAddPoint(const CPoint2D& position, DigitizePointList* /*list*/)
{
    m_nDigitizeMode = SinglelineStage::kLine;
    return COutlines::DigitizeAddPoint(position, nullptr);
}

int CSingleline::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* /*list*/)
{
    switch (m_nDigitizeMode) {
    case SinglelineStage::kLine:
        return COutlines::DigitizeMovePoint(position, dragging, nullptr);
    case SinglelineStage::kFirstWidthPoint:
        if (m_pWidthPoint1)
            m_pWidthPoint1->SetPoint(position);
        return 1;
    default:
        if (m_pWidthPoint2)
            m_pWidthPoint2->SetPoint(position);
        return 1;
    }
}

// Null in the width steps: the width points are not part of the list that COutlines searches.
const DigitizePoint* CSingleline::GetLastFixedPoint(const DigitizePointList* list) const
{
    return m_nDigitizeMode == SinglelineStage::kLine ? COutlines::GetLastFixedPoint(list) : nullptr;
}

int CSingleline::DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* /*list*/)
{
    if (m_nDigitizeMode != SinglelineStage::kLine)
        return 1;
    return COutlines::DigitizeSetLastPoint(position, kind, nullptr);
}

int CSingleline::DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom,
    DigitizePointList* /*list*/, DigitizePointList* /*target*/)
{
    switch (m_nDigitizeMode) {
    case SinglelineStage::kLine:
        // Releasing the button ends a freehand line; the width points come next.
        if (COutlines::DigitizeClick(position, clickKind, bezier, zoom, nullptr, nullptr) != kDigitizeComplete)
            return 1;
        // The result is ignored on purpose of the protocol: finishing the line only moves on to
        // the width, so the caller is told 1 and not kObjectComplete, which the last width click
        // alone returns.
        DigitizeComplete(nullptr, zoom, nullptr, 0, 0);
        return 1;
    case SinglelineStage::kFirstWidthPoint:
        if (!m_pWidthPoint1)
            m_pWidthPoint1 = std::make_unique<DigitizePoint>(position, WidthPointKind::kFirst);
        m_pWidthPoint1->SetPoint(position);
        // The point usually exists already, made by DigitizeComplete, so position and kind are set
        // here for both cases.
        m_pWidthPoint1->SetType(WidthPointKind::kFirst);
        m_digitizeList.clear();
        // Set although the second point is still to come; the push into m_digitizeList below is
        // what shows that it is pending.
        m_nDigitizeMode = SinglelineStage::kComplete;
        if (!m_pWidthPoint2)
            m_pWidthPoint2 = std::make_unique<DigitizePoint>(position, WidthPointKind::kSecond);
        m_digitizeList.push_back(m_pWidthPoint2.get());
        return 1;
    default:
        if (!m_pWidthPoint2)
            return 0;
        m_pWidthPoint2->SetPoint(position);
        m_pWidthPoint2->SetType(WidthPointKind::kSecond);
        SetWidthPoint(nullptr, 0);
        m_bHasDirectionPoints = 0;
        m_digitizeList.clear();
        CalcWireframeAt({}, kRecalculate);
        return kObjectComplete;
    }
}

// Ends the current step. Ending the line returns 0, as does a line that is too short, because the
// width is still to be given. Ending either width step fills in what is missing from the stored
// width and returns 1.
int CSingleline::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* /*list*/, int ctrl, int close)
{
    if (m_nDigitizeMode == SinglelineStage::kLine) {
        // A freehand trail is fitted first; it has no point following the cursor.
        const bool freehand = m_nDigitizingState == kFreehandState;
        // A clicked line needs two placed points plus the one at the cursor, three in all; a
        // fitted freehand line needs just two.
        const std::size_t fewest = freehand ? kFewestLinePoints - 1 : kFewestLinePoints;
        // The fit comes before the count, so the fitted points are counted and not the raw trail.
        // A clicked line is counted first, and one that is too short is left untouched.
        if (freehand)
            COutlines::DigitizeComplete(view, zoom, nullptr, ctrl, 0);
        if (m_mainPoints.size() < fewest)
            return 0;
        m_nDigitizeMode = SinglelineStage::kFirstWidthPoint;
        if (!m_pWidthPoint1)
            m_pWidthPoint1 = std::make_unique<DigitizePoint>(CPoint2D(), WidthPointKind::kFirst);
        if (!freehand)
            COutlines::DigitizeComplete(view, zoom, nullptr, ctrl, 0);
        // Closing is done here, hence the 0 passed to COutlines. FinishOutline refuses fewer than
        // three points, so a freehand line of two stays open. The wireframe is recalculated
        // afterwards to take in the closing.
        if (close)
            FinishOutline(0);
        m_digitizeList.clear();
        CalcWireframeAt({}, kRecalculate);
        m_digitizeList.push_back(m_pWidthPoint1.get());
        return 0;
    }
    // Read before the step is overwritten: a first point still at the cursor gets the default
    // place beside the line, while a clicked one is kept.
    const bool firstPending = m_nDigitizeMode == SinglelineStage::kFirstWidthPoint;
    m_nDigitizeMode = SinglelineStage::kComplete;
    m_digitizeList.clear();
    PlaceDefaultWidthPoints(firstPending);
    m_bHasDirectionPoints = 0;
    CalcWireframeAt({}, kRecalculate);
    // With Ctrl held at Enter the exit goes to the end of the first rail, the entry's side, not of the second.
    ResetEntryExitPoints(ctrl != 0);
    return 1;
}

// Undoes one step. The point that becomes movable again takes the position of the one being
// dropped, so it carries on from there and does not jump back to its old place.
int CSingleline::DigitizeStepBack(DigitizePointList* /*list*/, DigitizePointList* /*outList*/)
{
    switch (m_nDigitizeMode) {
    case SinglelineStage::kLine:
        return COutlines::DigitizeStepBack(nullptr, nullptr);
    case SinglelineStage::kFirstWidthPoint:
        if (m_pWidthPoint1 && !m_mainPoints.empty())
            m_mainPoints.back()->SetPoint(m_pWidthPoint1->GetPoint());
        m_pWidthPoint1.reset();
        m_digitizeList.clear();
        if (!m_mainPoints.empty())
            m_digitizeList.push_back(m_mainPoints.back());
        m_nDigitizeMode = SinglelineStage::kLine;
        CalcWireframeAt({}, kRecalculate);
        return 1;
    default:
        if (m_pWidthPoint1 && m_pWidthPoint2)
            m_pWidthPoint1->SetPoint(m_pWidthPoint2->GetPoint());
        m_pWidthPoint2.reset();
        m_digitizeList.clear();
        if (m_pWidthPoint1)
            m_digitizeList.push_back(m_pWidthPoint1.get());
        m_nDigitizeMode = SinglelineStage::kFirstWidthPoint;
        return 1;
    }
}

// Takes back decorative handle points first, then the second width point, then points of the line.
// From the first width step it goes straight to the line and removes its last point. Returns 0
// once no line point is left.
int CSingleline::TakeBackPoint()
{
    if (TakeBackHandleOutlinePoint()) {
        // Without decorative handles left the line is complete again.
        if (!m_pRootFillOutline)
            m_nDigitizeMode = SinglelineStage::kComplete;
        return 1;
    }
    if (m_nDigitizeMode == SinglelineStage::kComplete) {
        m_nDigitizeMode = SinglelineStage::kFirstWidthPoint;
        m_digitizeList.clear();
        m_pWidthPoint2.reset();
        return 1;
    }
    if (m_mainPoints.empty())
        return 0;
    m_nDigitizeMode = SinglelineStage::kLine;
    TakeBackLastPoint(m_mainPoints);
    if (m_mainPoints.empty())
        return 0;
    CalcWireframeAt({}, kRecalculate);
    m_refPoint = m_mainPoints.back()->GetPoint();
    return 1;
}

void CSingleline::AddManualPoint(const DigitizePoint& point)
{
    if (AddHandleOutlinePoint(point.GetPoint(), point.GetType()))
        return;
    AddPointToList(m_mainPoints, std::make_unique<DigitizePoint>(point), true);
}

int CSingleline::DropRubberPoint()
{
    if (m_mainPoints.size() < 2)
        return 0;
    m_mainPoints.RemoveBack();
    m_digitizeList.clear();
    CalcWireframeAt({}, kRecalculate);
    // The cursor's point is already gone, so a default width point lands beside the last placed
    // point. The wireframe is calculated again because the width points may have moved.
    PlaceDefaultWidthPoints(m_nDigitizeMode == SinglelineStage::kFirstWidthPoint);
    CalcWireframeAt({}, kRecalculate);
    ResetEntryExitPoints();
    return 1;
}

// Returns the point being placed and, through outPoint, the one before it: the line's last point
// for the first width point, and the first width point for the second.
DigitizePoint* CSingleline::GetLastPoint(DigitizePoint** outPoint)
{
    if (m_nDigitizeMode == SinglelineStage::kFirstWidthPoint) {
        if (outPoint)
            *outPoint = m_mainPoints.back();
        return m_pWidthPoint1.get();
    }
    // The list test keeps a finished object out of this branch, as its m_digitizeList is empty.
    if (m_nDigitizeMode == SinglelineStage::kComplete && m_pWidthPoint2 && !m_digitizeList.empty()) {
        if (outPoint)
            *outPoint = m_pWidthPoint1.get();
        return m_pWidthPoint2.get();
    }
    return COutlines::GetLastPoint(outPoint);
}

void CSingleline::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom)
{
    if (m_nDigitizeMode == SinglelineStage::kLine) {
        COutlines::DrawRubberBand(surface, cursor, zoom);
        return;
    }
    // The line stays in sight while its width is given; the width line follows the cursor from the first point.
    std::vector<SurfacePoint> line;
    line.reserve(m_outlinePts0.size());
    for (const DigitizePt& p : m_outlinePts0)
        line.push_back(Scaled(p.GetPoint(), zoom));
    if (line.size() > 1)
        surface.Polyline(line);
    if (m_nDigitizeMode == SinglelineStage::kComplete && m_pWidthPoint1) {
        const SurfacePoint band[] = {Scaled(m_pWidthPoint1->GetPoint(), zoom), Scaled(cursor, zoom)};
        surface.Polyline(band);
    }
}

void CSingleline::DrawDigitizeState3d(COutlineDrawParams& params)
{
    CRenderer3d* renderer = params.GetViewFlags();
    if (!renderer || m_nDigitizeMode != SinglelineStage::kComplete || !m_pWidthPoint1 || !m_pWidthPoint2) {
        COutlines::DrawDigitizeState3d(params);
        return;
    }
    // The point is taken by value, so the transformation changes a copy and the stored width
    // points keep their coordinates.
    const auto shown = [this](CPoint2D point) {
        if (m_pTransformation)
            m_pTransformation->TransformPoint(point);
        return point;
    };
    renderer->SetRasterCode(CRenderer3d::RasterNotXor);
    renderer->DrawLine(params, shown(m_pWidthPoint1->GetPoint()), shown(m_pWidthPoint2->GetPoint()), kWidthLineColour3d,
        CRenderer3d::StippleNone, false);
}

// A line also counts as closed without the flag if its ends coincide exactly. That takes four
// points, a triangle with its first point repeated; with three, such as A, B, A, the line merely
// runs back on itself.
int CSingleline::IsClosed() const
{
    if (m_bClosed && m_mainPoints.size() >= 2)
        return 1;
    constexpr std::size_t kFewestRingPoints = 4;
    if (m_mainPoints.size() < kFewestRingPoints)
        return 0;
    return m_mainPoints.back()->GetPoint() == m_mainPoints.front()->GetPoint() ? 1 : 0;
}

// Closes the line if its ends lie less than 5 units apart: a last point offset by (3, 3), about
// 4.24 away, snaps, while (3, 4), exactly 5 away, does not. Returns 1 only if it closed the line
// now.
int CSingleline::OnCloseOutline()
{
    constexpr double kSnapDistance = 5.0;
    if (m_mainPoints.size() < 3 || m_bClosed)
        return 0;
    const CPoint2D first = m_mainPoints.front()->GetPoint();
    if (PointDistance(first, m_mainPoints.back()->GetPoint()) >= kSnapDistance)
        return 0;
    m_bClosed = 1;
    // The end is moved onto the start exactly, as IsClosed compares the two without tolerance.
    m_mainPoints.back()->SetPoint(first);
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

// Closes the line at any distance between its ends. Unlike OnCloseOutline it leaves the wireframe
// as it was, so the caller has to recalculate it, as DigitizeComplete does.
int CSingleline::FinishOutline(int smooth)
{
    if (m_mainPoints.size() < 3)
        return 0;
    CloseOutline(m_mainPoints, smooth != 0);
    m_bClosed = 1;
    return 1;
}

} // namespace corvantia
