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
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i]->GetType() == PointKind::OutlineStart)
            return i;
    return 0;
}

} // namespace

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

int CVectorFill::DigitizeClick(
    const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list, DigitizePointList* target)
{
    const int result = COutlines::DigitizeClick(position, clickKind, bezier, zoom, list, target);
    m_bFloatingPoint = !m_mainPoints.empty();
    return result;
}

int CVectorFill::DigitizeComplete(COru4ViewInterface*, int, DigitizePointList*, const CPoint2D&, int)
{
    if (std::exchange(m_bFloatingPoint, false) && m_mainPoints.size() > OpenContourStart(m_mainPoints) + 1) {
        AttachHandles(m_mainPoints.back(), nullptr, nullptr);
        m_mainPoints.RemoveBack();
    }
    const std::size_t start = OpenContourStart(m_mainPoints);
    if (m_mainPoints.size() - start < kContourMinimum) {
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

int CVectorFill::DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList)
{
    if (m_mainPoints.empty())
        return 0;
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

} // namespace corvantia
