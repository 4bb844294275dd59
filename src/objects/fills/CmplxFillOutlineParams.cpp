#include "objects/core/ObjectTypes.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativePattern.h"
#include "styles/DecorativeParams.h"

#include <cmath>

namespace corvantia {

namespace {

/// The split kind answered for outlines whose split kinds differ.
constexpr int kMixedSplitKinds = 2;
/// Rows of a pattern fill lie two pattern widths apart.
constexpr double kRowsPerWidth = 2.0;

/// The distance of a point from the line through two others; the distance to the first where they coincide.
double DistanceFromLine(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return p.Distance(a);
    return std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / length;
}

} // namespace

int CCmplxFill::IsDecorativeMode1() const
{
    return m_pDecorativeParams && m_pDecorativeParams->m_nKind == CDecorativeParams::kSequinKind ? 1 : 0;
}

std::vector<CCmplxFillOutline*> CCmplxFill::ListedFillOutlines() const
{
    std::vector<CCmplxFillOutline*> outlines;
    for (COutlines* entry : m_SubSelection)
        if (entry->ObjectType() == ObjectTypeCode::kComplexFillOutline)
            outlines.push_back(static_cast<CCmplxFillOutline*>(entry));
    return outlines;
}

void CCmplxFill::ApplyOutlineParams()
{
    if (m_SubSelection.empty()) {
        if (m_pRootFillOutline)
            m_pRootFillOutline->ExchangeStitchParams(*this, true);
        return;
    }
    // The first listed outline gives its values; each further one leaves mixed what it does not share.
    bool first = true;
    for (CCmplxFillOutline* outline : ListedFillOutlines()) {
        outline->ExchangeStitchParams(*this, first);
        first = false;
    }
}

void CCmplxFill::UpdateOutlineParams()
{
    if (m_SubSelection.empty()) {
        if (m_pRootFillOutline)
            m_pRootFillOutline->CopyParamsFrom(*this);
        return;
    }
    for (CCmplxFillOutline* outline : ListedFillOutlines())
        outline->CopyParamsFrom(*this);
}

int CCmplxFill::GetCommonSplitKind() const
{
    if (m_SubSelection.empty())
        return SplitKind::kNone;
    const std::vector<CCmplxFillOutline*> outlines = ListedFillOutlines();
    if (outlines.empty())
        return SplitKind::kNone;
    const int kind = outlines.front()->GetSplitKind();
    for (const CCmplxFillOutline* outline : outlines)
        if (outline->GetSplitKind() != kind)
            return kMixedSplitKinds;
    return kind;
}

void CCmplxFill::SetPatternFrame(const CPoint2D& origin, const CPoint2D& lengthEnd, const CPoint2D& widthPoint)
{
    CStitchParam& p = m_stitchParam;
    if (m_pDecorativeParams) {
        PatternWidth() = m_pDecorativeParams->m_dTargetX;
        PatternHeight() = m_pDecorativeParams->m_dTargetY;
    }
    if (!m_pDecorativePattern)
        m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    m_pDecorativePattern->fillSpacingSet = 1;
    p.m_dStitchLength = origin.Distance(lengthEnd);
    p.m_dDensity = kRowsPerWidth * DistanceFromLine(origin, lengthEnd, widthPoint);
    p.m_nStitchKind = IsDecorativeMode1() ? kSequinFill : kDecorativeFill;
}

} // namespace corvantia
