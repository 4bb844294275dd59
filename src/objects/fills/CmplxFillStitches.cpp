/*
 * Generates the stitches of a complex fill. An active complex satin gets the first turn; otherwise
 * the outlines become area records, the parameter block is pointed at them and at the guide
 * points, and the base class stitches from that block. The block only borrows, so its targets must
 * outlive the base call, and the pointers are cleared after it.
 */
#include "generator/params/FillOutlineParams.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"

namespace corvantia {

namespace {

/// An area needs a closed outline of at least three corners.
constexpr std::size_t kFewestOutlinePoints = 3;

} // namespace

// The first outline becomes the root and the others its direct children: outlines A, B, C give A
// with children B and C. m_regionAreas owns the areas, while the child links and the outline
// points are borrowed.
bool CCmplxFill::PrepareRegion()
{
    m_regionAreas.clear();
    m_stitchParam.m_pAreaParams = nullptr;
    const std::vector<CCmplxFillOutline*> outlines = GetOutlines();
    if (outlines.empty() || outlines.front()->CurvePoints().size() < kFewestOutlinePoints)
        return false;
    for (const CCmplxFillOutline* outline : outlines) {
        auto area = std::make_unique<CFillOutlineParams>();
        area->CopyFrom(outline->m_Params);
        area->m_nOutlineType = OutlineType::kHole;
        area->m_pOutlinePoints = &outline->CurvePoints();
        m_regionAreas.push_back(std::move(area));
    }
    for (std::size_t i = 1; i < m_regionAreas.size(); ++i)
        m_regionAreas.front()->m_children.push_back(m_regionAreas[i].get());
    m_stitchParam.m_pAreaParams = m_regionAreas.front().get();
    return true;
}

void CCmplxFill::GenerateStitches(int notify)
{
    m_nStitchState = 0;
    if (HasActiveComplexSatin()) {
        m_pComplexSatin->GenerateStitches(notify);
        if (HasActiveComplexSatin()) {
            m_bBoundsValid = 0;
            return;
        }
    }
    if (!PrepareRegion()) {
        m_stitches.clear();
        return;
    }
    const auto position = [](const DigitizePoint* point) { return point ? point->GetPoint() : CPoint2D(); };
    const CPoint2D entry = position(m_pEntryPoint.get());
    const CPoint2D exit = position(m_pExitPoint.get());
    const CPoint2D directionStart = position(m_pDirectionStart);
    const CPoint2D directionEnd = position(m_pDirectionEnd);
    CStitchParam& p = m_stitchParam;
    p.m_pStitches = &m_stitches;
    // The pointer, not the coordinates, says whether a point exists, since the lambda gives a
    // default point for a missing one.
    p.m_pEntryPoint = m_pEntryPoint ? &entry : nullptr;
    p.m_pExitPoint = m_pExitPoint ? &exit : nullptr;
    p.m_pDirectionStart = m_pDirectionStart ? &directionStart : nullptr;
    p.m_pDirectionEnd = m_pDirectionEnd ? &directionEnd : nullptr;
    COutlines::GenerateStitches(notify);
    // These pointers lead to locals and would dangle once the method returns.
    p.m_pEntryPoint = nullptr;
    p.m_pExitPoint = nullptr;
    p.m_pDirectionStart = nullptr;
    p.m_pDirectionEnd = nullptr;
    p.m_pAreaParams = nullptr;
    m_regionAreas.clear();
    m_bBoundsValid = 0;
}

} // namespace corvantia
