#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativePattern.h"
#include "styles/DecorativeParams.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kCustomEdgeFillKind = 7;
/// The sequin kind that is framed like a pattern.
constexpr int kFramedSequinKind = 2;
/// The handles never measure less than this along or across.
constexpr double kLeastHandleLength = 2.0;
/// A percentage read back from the handles replaces the stored one only when it differs by more than this.
constexpr double kPercentTolerance = 2.0;
constexpr double kFullPercent = 100.0;
constexpr int kRecalculate = 4;
constexpr int kWithMargin = 1;

bool IsPrepared(const CCmplxFillOutline& handles)
{
    const int kind = handles.GetSplitKind();
    return kind == SplitKind::kPatternFrame || kind == SplitKind::kPatternFrameB;
}

/// Distance of `p` from the line through `a` and `b`; the distance from `a` when they coincide.
double DistanceFromLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D d = b - a;
    const double length = VectorLength(d);
    if (length == 0.0)
        return PointDistance(p, a);
    return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / length;
}

/// Custom edge fills frame their pattern by half its width (setting 20), as do sequins of the framed kind laid by
/// one; every other column frames the whole pattern (30).
int HandleSetting(const CStitchParam& p, const CDecorativeParams& params)
{
    const bool sequinOfOtherKind
        = params.m_nKind == CDecorativeParams::kSequinKind && params.m_nDeco11 != kFramedSequinKind;
    return p.m_nStitchKind == kCustomEdgeFillKind && !sequinOfOtherKind ? SplitKind::kPatternFrame
                                                                        : SplitKind::kPatternFrameB;
}

/// The length of one copy before it is scaled: the record's own, else the installed pattern's.
double BaseLength(const CDecorativeParams& params, const CDecorativePattern* pattern)
{
    if (params.m_dDeco6 > 0.0)
        return params.m_dDeco6;
    return pattern ? pattern->layout.patternWidth : 0.0;
}

/// How far the pattern's rectangle reaches across the column at its own size; 0 when it has no rectangle.
double PatternRectHeight(CDecorativeParams& params)
{
    CRect2D rect;
    return params.GetPatternRect(rect) ? rect.top - rect.bottom : 0.0;
}

} // namespace

void CColumn::CreateDecorativeHandles()
{
    if (m_pRootFillOutline || !m_pDecorativeParams)
        return;
    CDecorativeParams& params = *m_pDecorativeParams;
    const CStitchParam& p = m_stitchParam;
    m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    m_pRootFillOutline->SetTransformation(m_pTransformation);
    CRect2D rect;
    GetBoundingRect(rect, kWithMargin);
    CPoint2D centre((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
    const int setting = HandleSetting(p, params);
    // Across the column the handles span the pattern's rectangle at its height percentage.
    const double patternWidth = PatternRectHeight(params);
    double width = patternWidth > 0.0 ? patternWidth * params.m_dTargetY / kFullPercent : p.m_dDensity;
    if (p.m_nStitchKind == kCustomEdgeFillKind) {
        width /= 2.0;
        if (setting == SplitKind::kPatternFrame)
            centre.y += width / 2.0;
    }
    const double length = std::max(BaseLength(params, m_pDecorativePattern.get()), kLeastHandleLength);
    width = std::max(width, kLeastHandleLength);
    m_pRootFillOutline->SetSplitType(setting, CPoint2D(length, 0.0), CPoint2D(0.0, width), &centre);
}

void CColumn::UpdateDecorativeHandles()
{
    if (!m_pDecorativeParams) {
        if (!m_pRootFillOutline)
            return;
        // The frame goes; inlaid outlines keep their container.
        if (!IsPrepared(*m_pRootFillOutline))
            return;
        m_pRootFillOutline->m_Params.m_bTiled = SplitKind::kNone;
        for (DigitizePoint* handle : {&m_pRootFillOutline->m_CenterTilePoint, &m_pRootFillOutline->m_XTilePoint,
                 &m_pRootFillOutline->m_YTilePoint})
            handle->SetPoint(CPoint2D());
        if (m_pRootFillOutline->ChildOutlines().empty())
            m_pRootFillOutline.reset();
        return;
    }
    CDecorativeParams& params = *m_pDecorativeParams;
    CStitchParam& p = m_stitchParam;
    if (!m_pRootFillOutline || !IsPrepared(*m_pRootFillOutline)) {
        m_pRootFillOutline.reset();
        CreateDecorativeHandles();
    } else {
        m_pRootFillOutline->m_Params.m_bTiled = HandleSetting(p, params);
    }
    const CCmplxFillOutline& handles = *m_pRootFillOutline;
    const CPoint2D origin = handles.m_CenterTilePoint.GetPoint();
    const CPoint2D along = handles.m_XTilePoint.GetPoint();
    const double length = PointDistance(origin, along);
    double width = DistanceFromLine(handles.m_YTilePoint.GetPoint(), origin, along);
    // A custom edge fill's frame spans half the pattern's width.
    if (p.m_nStitchKind == kCustomEdgeFillKind)
        width *= 2.0;
    // The pattern's rectangle spans the width at 100 percent.
    const CDecorativePattern* pattern = m_pDecorativePattern.get();
    const double fullWidth = PatternRectHeight(params);
    if (fullWidth > 0.0) {
        const double percent = width / fullWidth * kFullPercent;
        if (std::fabs(percent - params.m_dTargetY) > kPercentTolerance)
            params.m_dTargetY = percent;
    }
    p.m_dDensity = std::max(width, kLeastHandleLength);
    p.m_dStitchLength = std::max(length, kLeastHandleLength);
    const double base = BaseLength(params, pattern);
    if (base > 0.0) {
        const double percent = std::floor(length / base * kFullPercent + 0.5);
        if (std::fabs(percent - params.m_dTargetX) > kPercentTolerance)
            params.m_dTargetX = percent;
    }
    GetParamsRecord(Style(), ObjectType(), 1, 0);
}

void CColumn::FitDecorativeHandlesToStitchValues()
{
    if (!m_pDecorativeParams)
        return;
    if (!m_pRootFillOutline || !IsPrepared(*m_pRootFillOutline)) {
        m_pRootFillOutline.reset();
        CreateDecorativeHandles();
    } else {
        m_pRootFillOutline->m_Params.m_bTiled = HandleSetting(m_stitchParam, *m_pDecorativeParams);
    }
    CCmplxFillOutline& handles = *m_pRootFillOutline;
    if (!IsPrepared(handles))
        return;
    const CPoint2D origin = handles.m_CenterTilePoint.GetPoint();
    const CPoint2D v1 = handles.m_XTilePoint.GetPoint() - origin;
    const CPoint2D v2 = handles.m_YTilePoint.GetPoint() - origin;
    handles.m_XTilePoint.SetPoint(
        origin + v1 * (m_stitchParam.m_dStitchLength / std::max(VectorLength(v1), kLeastHandleLength)));
    const CPoint2D across(v1.y, -v1.x);
    const double acrossLength = VectorLength(across);
    double d = acrossLength > 0.0 ? std::fabs(v2.x * across.x + v2.y * across.y) / acrossLength : VectorLength(v2);
    if (m_stitchParam.m_nStitchKind == kCustomEdgeFillKind)
        d *= 2.0;
    handles.m_YTilePoint.SetPoint(origin + v2 * (m_stitchParam.m_dDensity / std::max(d, kLeastHandleLength)));
}

} // namespace corvantia
