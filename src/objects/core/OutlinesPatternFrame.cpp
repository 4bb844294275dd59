#include "fillengine/params/StitchParams.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/SequinObject.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kFullPercent = 100.0;
/// Spacings closer than this are the same, and none at all below it.
constexpr double kSpacingTolerance = 0.005;
/// A frame side is laid out again only when it is off by more than this.
constexpr double kFrameTolerance = 0.5;
constexpr int kRecalculate = 4;

CPoint2D Rounded(const CPoint2D& p)
{
    return CPoint2D(std::floor(p.x + 0.5), std::floor(p.y + 0.5));
}

/// The angle at `o` between the directions to `a` and to `b`, in radians from 0 to pi; 0 when either has no
/// length. The frame's points are taken at whole units.
double AngleBetweenPoints(const CPoint2D& o, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D u = Rounded(a) - Rounded(o);
    const CPoint2D v = Rounded(b) - Rounded(o);
    if ((u.x == 0.0 && u.y == 0.0) || (v.x == 0.0 && v.y == 0.0))
        return 0.0;
    return std::atan2(std::fabs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
}

/// The frame's height: how far its y-end stands off the line from its origin along its x-end.
double FrameHeight(const CCmplxFillOutline& frame)
{
    const CPoint2D o = frame.m_CenterTilePoint.GetPoint();
    const CPoint2D x = frame.m_XTilePoint.GetPoint();
    const CPoint2D y = frame.m_YTilePoint.GetPoint();
    return o.Distance(y) * std::sin(AngleBetweenPoints(o, x, y));
}

/// Moves the end along its direction from the origin so that the measure becomes the wanted one.
void StretchTo(const DigitizePoint& origin, DigitizePoint& end, double measure, double wanted)
{
    if (measure <= 0.0 || std::fabs(measure - wanted) <= kFrameTolerance)
        return;
    const CPoint2D o = origin.GetPoint();
    const CPoint2D d = end.GetPoint() - o;
    const double factor = wanted / measure;
    end.SetPoint(CPoint2D(o.x + d.x * factor, o.y + d.y * factor));
}

} // namespace

void COutlines::UpdateFillOutlineParams(int /*unused*/, int fromFrame)
{
    const int fillType = Style().Params.MainFill.StitchType;
    if ((fillType != CSGFillParams::kDecorative && fillType != CSGFillParams::kSequin) || !m_pRootFillOutline)
        return;
    CDecorativeParams& record
        = fillType == CSGFillParams::kDecorative ? *Style().GetFillDecorativeParams() : *Style().GetFillSequinParams();
    CCmplxFillOutline& frame = *m_pRootFillOutline;
    const CPoint2D o = frame.m_CenterTilePoint.GetPoint();
    const CPoint2D x = frame.m_XTilePoint.GetPoint();
    const double unitWidth = record.m_dPatternLength * record.m_dSpacingX;
    const double unitHeight = record.m_dPatternHeight * record.m_dSpacingY;

    if (fromFrame != 0) {
        if (unitWidth != 0.0)
            record.m_nScalePercent = static_cast<int>(std::floor(o.Distance(x) / unitWidth * kFullPercent + 0.5));
        if (unitHeight != 0.0)
            record.m_dHeightPercent = FrameHeight(frame) / unitHeight * kFullPercent;
        record.m_dAngle = std::atan2(x.y - o.y, x.x - o.x) * 180.0 / std::numbers::pi;
        return;
    }

    const double wantedX = record.m_dTargetX / kFullPercent;
    const double wantedY = record.m_dTargetY / kFullPercent;
    const bool changed = std::fabs(wantedX - record.m_dSpacingX) > kSpacingTolerance || wantedY != record.m_dSpacingY;
    if (changed && wantedX > kSpacingTolerance && wantedY > kSpacingTolerance && record.m_dSpacingX != 0.0
        && record.m_dSpacingY != 0.0) {
        CAffineTransformation scaling;
        scaling.Scale(wantedX / record.m_dSpacingX, wantedY / record.m_dSpacingY);
        record.TransformPattern(scaling);
        record.RegeneratePattern();
        record.m_dSpacingX = wantedX;
        record.m_dSpacingY = wantedY;
        if (m_pSequin) {
            m_pSequin->Transform(scaling, 0);
            m_pSequin->CalcWireframeAt(CPoint2D(), kRecalculate);
            m_pSequin->GenerateStitches(1);
        }
    }
    const double width = record.m_dPatternLength * record.m_dSpacingX * record.m_nScalePercent / kFullPercent;
    const double height = record.m_dPatternHeight * record.m_dSpacingY * record.m_dHeightPercent / kFullPercent;
    StretchTo(frame.m_CenterTilePoint, frame.m_YTilePoint, FrameHeight(frame), height);
    StretchTo(frame.m_CenterTilePoint, frame.m_XTilePoint, o.Distance(x), width);
}

} // namespace corvantia
