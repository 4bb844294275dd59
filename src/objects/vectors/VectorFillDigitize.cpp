/*
 * Handles the interactive input of a fill's contours, point by point. Input goes either to the
 * main point list or, in hole mode, to a separate outline held in m_pDigitizedHole, and the
 * methods choose between the two in the same way. m_nDigitizingStage tells whether a contour is
 * open or the next input starts one, and m_bFloatingPoint tells whether the last point is
 * provisional. Completing drops the provisional point, discards contours that are too small and
 * returns the stage to waiting.
 */
#include "objects/editing/OutlineCreate.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorFill.h"

#include <utility>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// Digitizing stage while the points of a contour arrive.
constexpr int kStageOutlinePoint = 30;
constexpr std::size_t kContourMinimum = 3;

/// The points of the contour being digitized: from its part start to the end of the list.
std::size_t OpenContourStart(const DigitizePointList& points)
{
    // The decrement sits inside the test so that the unsigned index reaches 0 without wrapping. An
    // empty list, or one without a part start, gives 0.
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i]->GetType() == PointKind::OutlineStart)
            return i;
    return 0;
}

} // namespace

// Adding a point makes it a fixed one, hence the cleared floating flag. The list's first point is
// marked as a part start, which OpenContourStart later searches for.
int CVectorFill::DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list)
{
    m_nDigitizingStage = kStageOutlinePoint;
    m_bFloatingPoint = false;
    const bool begins = m_mainPoints.empty();
    const int result = COutlines::DigitizeAddPoint(position, list);
    if (begins && !m_mainPoints.empty())
        m_mainPoints.front()->SetType(PointKind::OutlineStart);
    return result;
}

int CVectorFill::DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list)
{
    if (m_bHoleMode && Companion()) {
        // The first point of a hole opens a new sub-outline and is added rather than moved. The
        // stage changes at once, so the next call reaches the open hole instead of beginning
        // another.
        if (m_nDigitizingStage == kStageHoleOrEntry) {
            m_nDigitizingStage = kStageOutlinePoint;
            m_pDigitizedHole = BeginSubOutline();
            m_pDigitizedHole->DigitizeAddPoint(position, nullptr);
            m_pDigitizedHole->MainPoints().front()->SetType(PointKind::OutlineStart);
            return 1;
        }
        if (m_pDigitizedHole)
            return m_pDigitizedHole->DigitizeSetLastPoint(position, kind, nullptr);
    }
    return COutlines::DigitizeSetLastPoint(position, kind, list);
}

int CVectorFill::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list)
{
    // Between contours there is no open point to move, so the call reports 1 and changes nothing.
    if (m_nDigitizingStage == kStageHoleOrEntry)
        return 1;
    if (m_bHoleMode && m_pDigitizedHole)
        return m_pDigitizedHole->DigitizeMovePoint(position, dragging, nullptr);
    return COutlines::DigitizeMovePoint(position, dragging, list);
}

const DigitizePoint* CVectorFill::GetLastFixedPoint(const DigitizePointList* list) const
{
    // While waiting for a new contour, the last point of the finished one must not serve as an
    // anchor, so there is none.
    if (m_nDigitizingStage == kStageHoleOrEntry)
        return nullptr;
    if (m_bHoleMode && m_pDigitizedHole)
        return m_pDigitizedHole->GetLastFixedPoint(nullptr);
    return COutlines::GetLastFixedPoint(list);
}

int CVectorFill::DigitizeClick(
    const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list, DigitizePointList* target)
{
    if (m_bHoleMode && m_pDigitizedHole) {
        const int result = m_pDigitizedHole->DigitizeClick(position, clickKind, bezier, zoom, nullptr, nullptr);
        // After a click the last point counts as provisional; completing the contour takes it off
        // again.
        m_bFloatingPoint = true;
        return result;
    }
    const int result = COutlines::DigitizeClick(position, clickKind, bezier, zoom, list, target);
    m_bFloatingPoint = !m_mainPoints.empty();
    return result;
}

// Ends the open hole and always returns 0. With three fixed points and a floating one, four shrink
// to three and the hole is closed; with two and a floating one, three shrink to two and it is
// removed.
int CVectorFill::FinishDigitizedHole()
{
    // The member is cleared first, so no later input is forwarded to a finished or removed hole.
    CCmplxFillOutline* hole = std::exchange(m_pDigitizedHole, nullptr);
    DigitizePointList& points = hole->MainPoints();
    if (std::exchange(m_bFloatingPoint, false) && points.size() > 1) {
        // The handles are detached while the point is still in the list, since the call needs the
        // point itself.
        hole->AttachHandles(points.back(), nullptr, nullptr);
        points.RemoveBack();
    }
    // A hole of fewer than three points bounds nothing and goes.
    if (points.size() < kContourMinimum)
        Companion()->RemoveChildOutline(hole);
    else
        CloseSubOutline(hole);
    m_nDigitizingStage = kStageHoleOrEntry;
    CalcWireframeAt({}, kRecalculate);
    return 0;
}

// Returns 1 only when a contour of the main list was kept; a finished hole and a discarded contour
// both give 0.
int CVectorFill::DigitizeComplete(COru4ViewInterface*, int, DigitizePointList*, int, int)
{
    if (m_bHoleMode && m_pDigitizedHole)
        return FinishDigitizedHole();
    // The floating point goes only if the open contour has another point besides its start. A lone
    // start is left for the size check below.
    if (std::exchange(m_bFloatingPoint, false) && m_mainPoints.size() > OpenContourStart(m_mainPoints) + 1) {
        AttachHandles(m_mainPoints.back(), nullptr, nullptr);
        m_mainPoints.RemoveBack();
    }
    const std::size_t start = OpenContourStart(m_mainPoints);
    if (m_mainPoints.size() - start < kContourMinimum) {
        // Only the open contour is removed; points before its part start stay in the list.
        while (m_mainPoints.size() > start) {
            AttachHandles(m_mainPoints.back(), nullptr, nullptr);
            m_mainPoints.RemoveBack();
        }
        m_nDigitizingStage = kStageHoleOrEntry;
        CalcWireframeAt({}, kRecalculate);
        return 0;
    }
    m_nDigitizingStage = kStageHoleOrEntry;
    BuildContours();
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

void CVectorFill::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom)
{
    if (m_nDigitizingStage == kStageHoleOrEntry || m_mainPoints.empty())
        return;
    COutlines::DrawRubberBand(surface, cursor, zoom);
}

int CVectorFill::StepBackInHole(DigitizePointList* outList)
{
    // The base step runs first and the size is judged afterwards: with two or more points left the
    // hole stays open, with one or none it is removed. The result then tells whether the fill
    // still has any sub-outline.
    const int result = m_pDigitizedHole->DigitizeStepBack(nullptr, outList);
    if (m_pDigitizedHole->MainPoints().size() > 1)
        return result;
    // The hole has only just begun: it goes whole.
    Companion()->RemoveChildOutline(std::exchange(m_pDigitizedHole, nullptr));
    m_bFloatingPoint = false;
    m_nDigitizingStage = kStageHoleOrEntry;
    CalcWireframeAt({}, kRecalculate);
    return SubOutlines().empty() ? 0 : 1;
}

int CVectorFill::DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList)
{
    if (m_bHoleMode && m_pDigitizedHole)
        return StepBackInHole(outList);
    if (m_mainPoints.empty())
        return 0;
    // Stepping back while waiting reopens the contour in the main list, so moving and the rubber
    // band work on it again.
    if (m_nDigitizingStage == kStageHoleOrEntry)
        m_nDigitizingStage = kStageOutlinePoint;
    const int result = COutlines::DigitizeStepBack(list, outList);
    // A contour that has only just begun goes with its last point.
    if (!m_mainPoints.empty() && m_mainPoints.size() == 1) {
        AttachHandles(m_mainPoints.back(), nullptr, nullptr);
        m_mainPoints.RemoveBack();
        m_nDigitizingStage = kStageHoleOrEntry;
        CalcWireframeAt({}, kRecalculate);
        return 1;
    }
    CalcWireframeAt({}, kRecalculate);
    return result;
}

int CVectorFill::HitTestEdge(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode)
{
    // What stands in the main list joins the contours first, so that the input begins a contour of its own.
    BuildContours();
    m_nDigitizingStage = kStageHoleOrEntry;
    COutlineCreate create(*this);
    const bool took = create.Track(view, viewInterface, position, mode);
    if (!took) {
        // A cancelled input leaves the contour it began: it goes, and the shape is as it was.
        while (!m_mainPoints.empty()) {
            // BuildContours ran before the input, so what the list holds now came from the
            // cancelled input and can be emptied completely.
            AttachHandles(m_mainPoints.back(), nullptr, nullptr);
            m_mainPoints.RemoveBack();
        }
        m_bFloatingPoint = false;
        m_nDigitizingStage = kStageHoleOrEntry;
        CalcWireframeAt({}, kRecalculate);
        return 0;
    }
    BuildContours();
    // A new contour inside another has to cut a hole whichever way it was drawn, which odd-even
    // counting does; the automatic rule is left in place.
    if (m_nFillRule != kAutomaticFillRule)
        m_nFillRule = FillRule::kOddEven;
    return 1;
}

} // namespace corvantia
