#include "document/ConvertRoutes.h"

#include "document/ConvertObjects.h"
#include "geometry/curves/BezierApprox.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/CurveSmoothing.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace corvantia {
namespace {

/// How closely the fitted rails follow the rail outlines.
constexpr double kRailFitTolerance = 1.0;
/// The smoothing of the outline round a single line's edges.
constexpr int kEdgeSmoothing = 50;
/// A stitch direction of the line is kept when both its ends lie this close to the new outlines.
constexpr double kDirectionEndReach = 5.0;
constexpr int kCloseMode = 2;
constexpr int kSplitParts = 1;
constexpr int kWireframeFinished = 4;

std::vector<TypedPoint> Typed(const DigitizePtArray& polyline)
{
    std::vector<TypedPoint> points;
    points.reserve(polyline.size());
    for (const DigitizePt& p : polyline)
        points.push_back({p.GetPoint(), p.GetKind()});
    return points;
}

/// The places of a rail's points as shares of its length.
std::vector<double> LengthShares(const CMeasuredPath& rail)
{
    std::vector<double> shares;
    const double total = rail.GetTotalLength();
    for (int v = 0; v < rail.GetPointCount(); ++v)
        shares.push_back(total > 0.0 ? rail.GetLength(v) / total : 0.0);
    return shares;
}

/// A rail sampled at the shares of its length, each point of the kind given with its share: the kind of the
/// rail's own point there, else of the other rail's point, so that both rails have their corners at the same
/// places.
std::vector<TypedPoint> SampleAt(const CMeasuredPath& rail, const std::vector<std::pair<double, int>>& shares)
{
    const std::vector<double> own = LengthShares(rail);
    std::vector<TypedPoint> points;
    int segment = 0;
    for (const auto& [share, kind] : shares) {
        const auto at = std::find(own.begin(), own.end(), share);
        if (at != own.end())
            points.push_back({rail.GetPoint(static_cast<int>(at - own.begin())), kind});
        else
            points.push_back({rail.GetPointAtDistance(share * rail.GetTotalLength(), segment, &segment), kind});
    }
    return points;
}

/// Rails of as many points each, so that they can be fitted in step: each takes a point wherever the other
/// has one, at the same share of its length.
void PutInStep(std::vector<TypedPoint>& rail1, std::vector<TypedPoint>& rail2)
{
    if (rail1.size() == rail2.size())
        return;
    const CMeasuredPath first(rail1);
    const CMeasuredPath second(rail2);
    std::vector<std::pair<double, int>> shares;
    for (const CMeasuredPath* rail : {&first, &second}) {
        const std::vector<double> own = LengthShares(*rail);
        for (std::size_t v = 0; v < own.size(); ++v)
            shares.emplace_back(own[v], rail->GetType(static_cast<int>(v)));
    }
    // Where both rails have a point at one share, the first rail's kind stands.
    std::stable_sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    shares.erase(
        std::unique(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        shares.end());
    rail1 = SampleAt(first, shares);
    rail2 = SampleAt(second, shares);
}

void AppendTo(
    DigitizePointList& rail, std::vector<TypedPoint>::const_iterator from, std::vector<TypedPoint>::const_iterator to)
{
    for (; from != to; ++from)
        rail.Append(from->point, static_cast<short>(from->type));
}

void CopyColours(const COutlines& source, COutlines& target)
{
    auto& from = const_cast<COutlines&>(source);
    for (int i = 0; i < from.GetColorCount(); ++i)
        target.SetColorInfo(from.GetColorInfo(i), i);
}

/// The place on a rail outline that a direction end refers to.
std::optional<CPoint2D> RailPoint(const CSingleline& line, const DirectionPoints::Position& at)
{
    const DigitizePtArray& rail = at.outline == 0 ? line.m_outlinePts1 : line.m_outlinePts2;
    if (at.segment < 0 || static_cast<std::size_t>(at.segment) + 1 >= rail.size())
        return std::nullopt;
    const CPoint2D a = rail[static_cast<std::size_t>(at.segment)].GetPoint();
    const CPoint2D b = rail[static_cast<std::size_t>(at.segment) + 1].GetPoint();
    return a + (b - a) * at.fraction;
}

/// An outline group keeps the line's stitch directions whose ends both lie on its outlines.
void TakeDirections(const CSingleline& line, COutlineGroup& group)
{
    for (const DirectionPoints& direction : line.m_directionPoints) {
        const std::optional<CPoint2D> end1 = RailPoint(line, direction.first);
        const std::optional<CPoint2D> end2 = RailPoint(line, direction.second);
        COutlineGroup::OutlinePosition first;
        COutlineGroup::OutlinePosition second;
        if (!end1 || !end2 || !group.FindNearestOutlinePosition(*end1, first, false)
            || !group.FindNearestOutlinePosition(*end2, second, false)
            || first.position.Distance(*end1) > kDirectionEndReach
            || second.position.Distance(*end2) > kDirectionEndReach)
            continue;
        const DirectionPoints record{{first.object, first.segment, first.parameter},
            {second.object, second.segment, second.parameter}, direction.type};
        group.AppendDirectionRecord(record, first.position, second.position);
    }
    group.CalcWireframeAt({}, kWireframeFinished);
}

bool IsFillTarget(int target)
{
    return target == ElementTarget::kComplexFill || target == ElementTarget::kVectorFill;
}

/// The outline round both edges as the points of a vector fill: one ring for an open line; for a closed line
/// that becomes a fill, one ring for each edge, so that the fill has the line's inside as its hole.
void BuildEdgeOutline(const CSingleline& line, bool rings, DigitizePointList& points)
{
    const DigitizePtArray& left = line.m_outlinePts1;
    const DigitizePtArray& right = line.m_outlinePts2;
    for (std::size_t i = 0; i < left.size(); ++i)
        points.Append(left[i].GetPoint(), static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    for (std::size_t i = right.size(); i-- > 0;) {
        const bool joint = rings && i + 1 == right.size();
        points.Append(right[i].GetPoint(), static_cast<short>(joint ? PointKind::OutlineStart : PointKind::Corner));
    }
    if (!rings)
        points.Append(left.front().GetPoint(), static_cast<short>(PointKind::Corner));
}

} // namespace

std::unique_ptr<CColumn> FitColumnRails(const CColumn& source, bool pointPairs, const CPrjDefaults& defaults)
{
    std::vector<TypedPoint> rail1 = Typed(source.m_outlinePts1);
    std::vector<TypedPoint> rail2 = Typed(source.m_outlinePts2);
    if (rail1.size() < 2 || rail2.size() < 2)
        return nullptr;
    std::unique_ptr<CColumn> column;
    const CBezierApprox fitter;

    if (pointPairs) {
        column = std::make_unique<CColumn1>(&defaults);
        PutInStep(rail1, rail2);
        std::vector<TypedPoint> fitted;
        fitter.FitSegment(rail1, fitted, kRailFitTolerance, &rail2);
        const auto half = fitted.begin() + static_cast<std::ptrdiff_t>(fitted.size() / 2);
        AppendTo(column->m_rail1Points, fitted.begin(), half);
        AppendTo(column->m_rail2Points, half, fitted.end());
    } else {
        column = std::make_unique<CColumn2>(&defaults);
        std::vector<TypedPoint> fitted1;
        std::vector<TypedPoint> fitted2;
        fitter.FitSegment(rail1, fitted1, kRailFitTolerance, nullptr);
        fitter.FitSegment(rail2, fitted2, kRailFitTolerance, nullptr);
        AppendTo(column->m_rail1Points, fitted1.begin(), fitted1.end());
        AppendTo(column->m_rail2Points, fitted2.begin(), fitted2.end());
    }
    if (column->m_rail1Points.size() < 2 || column->m_rail2Points.size() < 2)
        return nullptr;
    CopyColours(source, *column);
    if (source.IsClosed())
        column->FinishOutline(0);
    column->CopySettingsFrom(source);
    column->ResetEntryExitPoints();
    column->CalcWireframeAt({}, kWireframeFinished);
    return column;
}

std::vector<std::unique_ptr<COutlines>> ConvertSinglelineEdges(
    CSingleline& line, int target, const CPrjDefaults& defaults)
{
    std::vector<std::unique_ptr<COutlines>> results;
    if (line.m_outlinePts1.size() < 2 || line.m_outlinePts2.size() < 2)
        return results;
    CVectorFill outline(&defaults);
    BuildEdgeOutline(line, line.IsClosed() && IsFillTarget(target), outline.MainPoints());
    outline.RebuildCurves();
    SmoothVectorOutline(outline, outline, kEdgeSmoothing);
    outline.CalcWireframeAt({}, kWireframeFinished);
    if (!ConvertOutlineObject(outline, &defaults, target, results, kCloseMode, kSplitParts) && results.empty())
        return results;

    const DigitizePoint* entry = line.GetEntryPointPtr();
    const DigitizePoint* exit = line.GetExitPointPtr();
    if (DigitizePoint* first = results.empty() ? nullptr : results.front()->GetEntryPointPtr(); first && entry)
        first->SetPoint(entry->GetPoint());
    if (DigitizePoint* last = results.empty() ? nullptr : results.back()->GetExitPointPtr(); last && exit)
        last->SetPoint(exit->GetPoint());
    for (auto& result : results) {
        if (result->IsColumnObject() || dynamic_cast<COutlineGroup*>(result.get()))
            result->CopyParamsFrom(line);
        if (auto* group = dynamic_cast<COutlineGroup*>(result.get()); group && target != ElementTarget::kVectorFill)
            TakeDirections(line, *group);
    }
    return results;
}

} // namespace corvantia
