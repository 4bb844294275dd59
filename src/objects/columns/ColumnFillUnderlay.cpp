#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnUnrolling.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// On a rung shorter than this a point's place across the column counts as the first rail.
constexpr double kShortestMeasuredRung = 5.0;
/// A rung no wider than this maps every place across it to the first rail.
constexpr double kNarrowestRung = 0.01;
/// Strip sides are never narrower than this, so that the fill outline keeps an area.
constexpr double kLeastStripWidth = 1.0;
/// The inset of a fill underlay stops this far short of the strip's centre line.
constexpr double kInsetReserve = 1.0;
/// Outline points closer than this to the line through their neighbours add nothing to the shape.
constexpr double kStraightTolerance = 0.05;
constexpr int kRecalculate = 4;

/// The column unrolled: both sides of a strip whose centre line is the x axis and whose width at every place
/// is the column's width there, and where the entry and the end lie on it.
struct UnderlayStrip {
    std::vector<CPoint2D> side1;
    std::vector<CPoint2D> side2;
    CPoint2D entry;
    CPoint2D end;
};

/// Follows the sample whose rung passes nearest to a point, and where the point lies across the strip there.
struct NearestRung {
    explicit NearestRung(const CPoint2D& target) : point(target) { }

    void Offer(const ColumnRung& rung, const CPoint2D& s1, const CPoint2D& s2)
    {
        CPoint2D foot;
        const double d = PointToSegmentDistance(rung.first, rung.second, point, foot);
        if (d >= best)
            return;
        best = d;
        const double width = PointDistance(rung.first, rung.second);
        const double f = width > kShortestMeasuredRung ? PointDistance(foot, rung.first) / width : 0.0;
        onStrip = s1 + (s2 - s1) * f;
    }

    CPoint2D point;
    double best = INFINITY;
    CPoint2D onStrip;
};

/// One sample per design point along each section, and one more on the column's very end.
UnderlayStrip SampleStrip(const ColumnUnrolling& unrolled, const CPoint2D& entry, const CPoint2D& end)
{
    UnderlayStrip strip;
    NearestRung nearEntry(entry);
    NearestRung nearEnd(end);
    const int sections = unrolled.SectionCount();
    for (int l = 0; l < sections; ++l) {
        const double x0 = unrolled.SectionStart(l);
        const double x1 = unrolled.SectionStart(l + 1);
        const int n = static_cast<int>(std::floor(x1 - x0)) + 1;
        const int samples = l + 1 == sections ? n + 1 : n;
        for (int j = 0; j < samples; ++j) {
            const double t = static_cast<double>(j) / n;
            const ColumnRung rung = unrolled.RungAt(l, t);
            const double x = x0 + t * (x1 - x0);
            const double w = std::max(PointDistance(rung.first, rung.second), kLeastStripWidth);
            strip.side1.emplace_back(x, -w / 2.0);
            strip.side2.emplace_back(x, w / 2.0);
            nearEntry.Offer(rung, strip.side1.back(), strip.side2.back());
            nearEnd.Offer(rung, strip.side1.back(), strip.side2.back());
        }
    }
    strip.entry = nearEntry.onStrip;
    strip.end = nearEnd.onStrip;
    return strip;
}

/// The strip inset by the margin: its ends cut off, each side moved towards the other, never past the centre.
std::vector<CPoint2D> InsetOutline(const UnderlayStrip& strip, double margin, double length)
{
    std::vector<CPoint2D> outline;
    const auto inset = [&](const CPoint2D& p, double towardsOther) {
        if (!(p.x > margin && p.x < length - margin))
            return;
        const double shift = std::min(margin, std::abs(p.y) - kInsetReserve);
        outline.emplace_back(p.x, shift > 0.0 ? p.y + towardsOther * shift : p.y);
    };
    for (const CPoint2D& p : strip.side1)
        inset(p, 1.0);
    for (auto it = strip.side2.rbegin(); it != strip.side2.rend(); ++it)
        inset(*it, -1.0);
    return outline;
}

/// Marks the points of `points[first..last]` that the outline needs: those farther than the tolerance from the
/// chord of the stretch they lie in.
void MarkNeededPoints(const std::vector<CPoint2D>& points, std::size_t first, std::size_t last, std::vector<bool>& keep)
{
    if (last <= first + 1)
        return;
    double farthest = 0.0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        CPoint2D foot;
        const double d = PointToSegmentDistance(points[first], points[last], points[i], foot);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest <= kStraightTolerance)
        return;
    keep[at] = true;
    MarkNeededPoints(points, first, at, keep);
    MarkNeededPoints(points, at, last, keep);
}

/// The outline without the points that lie on the straight stretches of the strip's sides; the fill engine's
/// cost grows with the outline's points, and a sample per design point would otherwise make long columns slow.
std::vector<CPoint2D> WithoutStraightRuns(const std::vector<CPoint2D>& points)
{
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = true;
    keep.back() = true;
    MarkNeededPoints(points, 0, points.size() - 1, keep);
    std::vector<CPoint2D> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept;
}

/// A plain fill of the layer's spacing, stitch length and angle, with no underlay and nothing automatic.
void SetUnderlayFill(CSGStitchParams& params, const CStitchParam::UnderlayValues& layer)
{
    CSGFillParams& fill = params.MainFill;
    fill.StitchType = CSGFillParams::kFill;
    fill.Density = layer[CStitchParam::kUnderlaySpacing];
    fill.StLength = layer[CStitchParam::kUnderlayStitchLength];
    fill.NumPartLine = 4;
    for (std::uint8_t i = 0; i < 4; ++i)
        fill.PartitionSequence[i] = i;
    fill.RandomFill = 0;
    fill.SatinValue = 0.0;
    fill.AllowInteriorEntryExit = 1;
    fill.Trapunto = 1;
    fill.TraceTrapuntoBorder = 0;
    fill.ShortStitch = 0;
    fill.AutoDensity = 0;
    fill.AutoStitchDirection = 0;
    params.AutoStitchType = 0;
    params.AutoUnderlay = 0;
    params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
    params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
}

} // namespace

void CColumn::GenerateFillUnderlay(const CPoint2D* end)
{
    if (m_outlinePts1.empty() || m_outlinePts2.empty())
        return;
    const bool matchSections = !(ObjectType() == ObjectTypeCode::kColumnFree && !m_bHasDirectionPoints);
    const ColumnUnrolling unrolled(m_outlinePts1, m_outlinePts2, matchSections);
    const CPoint2D entry = Placed(m_EntryPoint);
    CPoint2D placedEnd = entry;
    if (end) {
        placedEnd = *end;
        if (m_pTransformation)
            m_pTransformation->TransformPoint(placedEnd);
    }
    const UnderlayStrip strip = SampleStrip(unrolled, entry, placedEnd);
    const double length = unrolled.Length();

    // A place across the strip keeps its share of the rung's width.
    const auto intoColumn = [&unrolled](const CPoint2D& p) -> std::optional<CPoint2D> {
        const std::optional<ColumnRung> rung = unrolled.RungAtDistance(p.x);
        if (!rung)
            return std::nullopt;
        const double w = PointDistance(rung->first, rung->second);
        const double d = w > kNarrowestRung ? (w / 2.0 + p.y) / w : 0.0;
        return rung->first + (rung->second - rung->first) * d;
    };
    m_stitches.clear();
    const CSGStitchParams& style = Style().Params;
    const std::pair<const CSGUnderlayParams*, const CStitchParam::UnderlayValues*> layers[] = {
        {&style.PrimaryUnderlay, &m_stitchParam.m_underlay1}, {&style.SecondaryUnderlay, &m_stitchParam.m_underlay2}};
    for (const auto& [styled, layer] : layers) {
        if (styled->Type != CSGUnderlayParams::kFillUnderlay)
            continue;
        COutlineGroup group;
        group.Style() = Style();
        SetUnderlayFill(group.Style().Params, *layer);
        const std::vector<CPoint2D> outline
            = WithoutStraightRuns(InsetOutline(strip, (*layer)[CStitchParam::kUnderlayBorderMargin], length));
        if (outline.size() < 3)
            continue;
        group.AddFillOutline(outline);
        group.GetEntryPointPtr()->SetPoint(strip.entry);
        group.GetExitPointPtr()->SetPoint(end ? strip.end : strip.entry);
        const double a = (90.0 - (*layer)[CStitchParam::kUnderlayAngle]) * std::numbers::pi / 180.0;
        group.AddDirectionLine({0.0, 0.0}, {std::cos(a), std::sin(a)});
        group.GetParamsRecord(group.Style(), ObjectTypeCode::kOutlineGroup, 0, 0);
        group.CalcWireframeAt({}, kRecalculate);
        group.GenerateStitches(1);
        AppendMappedStitches(group.Stitches(), intoColumn, m_stitches);
    }
}

} // namespace corvantia
