/*
 * Splits the finished point list of a digitised group into hole outlines, each closed and added as
 * a child. The base class completes the digitising first, and a failure there leaves the group's
 * points alone. The group's wireframe is recalculated last, once the points have gone to the
 * children.
 */
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"

namespace corvantia {

int COutlineGroup::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close)
{
    if (!COutlines::DigitizeComplete(view, zoom, list, ctrl, close))
        return 0;
    TakeOverMainPoints();
    CalcWireframeAt({}, 4);
    return 1;
}

void COutlineGroup::TakeOverMainPoints()
{
    CCmplxFillOutline* current = nullptr;
    auto finish = [](CCmplxFillOutline* outline) {
        if (!outline)
            return;
        outline->m_bClosed = 1;
        outline->CalcWireframeAt({}, 4);
    };
    DigitizePointList points = std::move(m_mainPoints);
    m_mainPoints = DigitizePointList();
    for (std::size_t i = 0; i < points.size(); ++i) {
        DigitizePoint* point = points[i];
        // The first point opens an outline whatever its type. Corner, Corner, OutlineStart, Corner
        // therefore gives two outlines of two points, and the opening points become plain corners.
        if (!current || point->GetType() == PointKind::OutlineStart) {
            finish(current);
            auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
            current = outline.get();
            AddChild(std::move(outline));
            point->SetType(PointKind::Corner);
        }
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(point, &in, &out);
        std::unique_ptr<DigitizePoint> inCopy
            = in ? std::make_unique<DigitizePoint>(in->GetPoint(), PointKind::BezierHandle) : nullptr;
        std::unique_ptr<DigitizePoint> outCopy
            = out ? std::make_unique<DigitizePoint>(out->GetPoint(), PointKind::BezierHandle) : nullptr;
        auto moved = std::make_unique<DigitizePoint>(point->GetPoint(), point->GetType());
        DigitizePoint* added = current->MainPoints().Append(std::move(moved));
        if (inCopy || outCopy)
            current->AttachHandles(added, std::move(inCopy), std::move(outCopy));
    }
    finish(current);
    // These lists are emptied while `points` still holds the old points, which go when the
    // function returns.
    m_pointObjects.clear();
    m_pointOwners.clear();
    m_digitizeList.clear();
}

} // namespace corvantia
