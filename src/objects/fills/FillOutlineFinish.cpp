/*
 * Settles a digitized outline once its input ends, either as an open split line or as a closed
 * area. Defaults, if given, are copied in before this is settled, because they hold the outline
 * type and the tile setting. Both outcomes lay the tile frame and refresh the title, but only the
 * area is marked closed.
 */
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// The fill-outline mode of an outline whose input has ended.
constexpr int kFinishedMode = 35;
/// Ends of an open split line closer than this close it after all.
constexpr double kClosingDistance = 5.0;

bool AsksForArea(const CPrjDefaults* defaults)
{
    if (!defaults)
        return false;
    const int kind = defaults->FillOutlineParams.m_nOutlineType;
    return kind == OutlineType::kHole || kind == OutlineType::kFill;
}

} // namespace

void CCmplxFillOutline::DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode)
{
    DigitizePointList& points = MainPoints();
    if (points.empty())
        return;
    SetFillOutlineMode(kFinishedMode);
    // With three points or more, ends 4.9 apart switch to closing, while ends exactly 5.0 apart
    // stay open unless the defaults ask for a hole or a fill.
    if (mode != 0 && points.size() > 2
        && (points.front()->GetPoint().Distance(points.back()->GetPoint()) < kClosingDistance || AsksForArea(defaults)))
        mode = 0;
    if (defaults) {
        m_Params = defaults->FillOutlineParams;
        CStyleDefaults style = defaults->DefaultStyle;
        Style().SetStitchLineParams(style.GetStitchLineParams());
        GetParamsRecord(Style(), ObjectType(), 0, 0);
        if (m_Params.m_nOutlineType == OutlineType::kHole)
            m_Params.m_bTiled = SplitKind::kNone;
    }
    const CPoint2D centre = m_CenterTilePoint.GetPoint();
    const auto layTileFrame = [&] {
        if (GetSplitKind() != SplitKind::kNone)
            SetSplitType(GetSplitKind(), m_XTilePoint.GetPoint() - centre, m_YTilePoint.GetPoint() - centre, nullptr);
    };
    // Mode 0 alone does not make an area: a first point already marked OutlineStartB keeps the
    // outline a split, and kSplit then replaces the type taken from the defaults.
    if (mode != 0 || points.front()->GetType() == PointKind::OutlineStartB) {
        points.front()->SetType(PointKind::OutlineStartB);
        m_Params.m_nOutlineType = OutlineType::kSplit;
        layTileFrame();
        UpdateTitle();
        return;
    }
    if (!CloseOutline(points, closeMode != 0) && points.size() > 1
        && points.back()->GetPoint() == points.front()->GetPoint())
        points.back()->SetType(PointKind::Corner);
    layTileFrame();
    UpdateTitle();
    m_bClosed = 1;
}

} // namespace corvantia
