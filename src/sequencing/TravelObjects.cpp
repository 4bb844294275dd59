#include "sequencing/Resequencer.h"

#include "generator/GenerateStitches.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "sequencing/SequencingSupport.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// A travel run at least this long follows its path; a shorter one is a straight line.
constexpr double kFollowPathLength = 20.0;
/// Rails shorter than these give no travel through a column (with and without zigzag).
constexpr double kShortestRail = 10.0;
constexpr double kShortestZigzagRail = 5.0;
/// Travel through a column shorter than this is not worth it.
constexpr double kShortestColumnTravel = 5.0;
/// A travel along a path between two vertices keeps the one vertex between them only this far from both ends.
constexpr double kVertexClearance = 5.0;
/// A hole's outline crossed this close to either end of a straight travel does not count.
constexpr double kCrossingMargin = 5.0;
/// A travel point is dropped while the travel turns less than this at it and stays this close to the chord.
constexpr double kStraightTurn = 25.0;
constexpr double kStraightDeviation = 3.0;
constexpr double kStraightAngle = 180.0;
/// A section shorter than this pairs with the middle of its partner.
constexpr double kShortSection = 0.01;
/// The plain run type that travel objects sew.
constexpr int kPlainRun = WalkKind::kNormal;
constexpr int kWireframeFinished = 4;

void GiveColourOf(COutlines& target, const COutlines& source)
{
    const CColorInfo colour = source.GetColorInfoCopy();
    target.SetColorInfo(&colour, 0);
    target.SetNeedlePattern(source.GetNeedlePattern(0), 0);
}

void MarkTravel(COutlines& object)
{
    if (auto* walk = dynamic_cast<CWalk*>(&object))
        walk->m_generatedTravel = 1;
    else if (auto* line = dynamic_cast<CVectorLine*>(&object))
        line->m_bGeneratedTravel = 1;
}

void Finish(COutlines& object)
{
    object.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    object.GenerateStitches(1);
}

/// The centre line of a column with, for each of its points, the first-rail point and its partner on the second.
struct ColumnCentre {
    std::vector<TypedPoint> points;
    std::vector<CPoint2D> rail1;
    std::vector<CPoint2D> rail2;
};

double KeyLength(const CMeasuredPath& path, int key)
{
    return path.GetLength(path.GetKeyIndex(std::clamp(key, 0, path.GetKeyCount() - 1)));
}

ColumnCentre BuildColumnCentre(
    const DigitizePtArray& first, const CMeasuredPath& r1, const CMeasuredPath& r2, bool bySection)
{
    ColumnCentre centre;
    const double l1 = r1.GetTotalLength();
    const double l2 = r2.GetTotalLength();
    const int keys1 = r1.GetKeyCount();
    const int keys2 = r2.GetKeyCount();
    auto isCorner = [](int kind) { return IsPointKindGroupA(kind) != 0; };
    int section = 0;
    double s = 0.0;
    const std::size_t count = first.size();
    for (std::size_t i = 0; i < count; ++i) {
        const DigitizePt& p = first[i];
        if (i > 0)
            s += first[i - 1].GetPoint().Distance(p.GetPoint());
        bool raised = false;
        if (bySection && i > 0 && (isCorner(p.GetKind()) || p.GetKind() == PointKind::Curve)) {
            ++section;
            raised = true;
        }
        CPoint2D partner;
        if (i == 0) {
            partner = r2.GetPoint(0);
        } else if (i + 1 == count) {
            partner = r2.GetPoint(r2.GetPointCount() - 1);
        } else if (!bySection || keys1 < 2 || keys2 < 2) {
            partner = r2.GetPointAtDistance(l1 > 0.0 ? s / l1 * l2 : 0.0, 0);
        } else {
            const int c1 = std::min(section, keys1 - 2);
            const int c2 = std::min(section, keys2 - 2);
            const double t = KeyLength(r1, c1);
            const double m = KeyLength(r1, c1 + 1) - t;
            const double w = KeyLength(r2, c2);
            const double u = KeyLength(r2, c2 + 1) - w;
            partner = r2.GetPointAtDistance(std::abs(m) < kShortSection ? w + u / 2.0 : w + (s - t) / m * u, 0);
        }
        int kind = p.GetKind();
        if (raised && section > 0 && section < keys1 - 1 && section + 1 < keys2) {
            auto kinds = [](const CMeasuredPath& path, int c) {
                return std::array<int, 3>{path.GetType(path.GetKeyIndex(c - 1)), path.GetType(path.GetKeyIndex(c)),
                    path.GetType(path.GetKeyIndex(c + 1))};
            };
            auto cornerCurveCorner = [&](const std::array<int, 3>& k) {
                return isCorner(k[0]) && k[1] == PointKind::Curve && isCorner(k[2]);
            };
            if (cornerCurveCorner(kinds(r1, section)) && !cornerCurveCorner(kinds(r2, section)))
                kind = PointKind::Corner;
        }
        if (i == 0 || i + 1 == count)
            kind = PointKind::Corner;
        centre.points.push_back({(p.GetPoint() + partner) * 0.5, kind});
        centre.rail1.push_back(p.GetPoint());
        centre.rail2.push_back(partner);
    }
    return centre;
}

/// The arc position on the polyline nearest to the point.
double ProjectOnto(const std::vector<TypedPoint>& line, const CPoint2D& point)
{
    double best = DBL_MAX;
    double position = 0.0;
    double start = 0.0;
    for (std::size_t k = 1; k < line.size(); ++k) {
        CPoint2D nearest;
        double parameter = 0.0;
        const double length = line[k - 1].point.Distance(line[k].point);
        const double d
            = CWFResequencer::DistanceToSegment(line[k - 1].point, line[k].point, point, nearest, &parameter);
        if (d < best) {
            best = d;
            position = start + parameter * length;
        }
        start += length;
    }
    return position;
}

/// The rail points between two arc positions of the centre line, interpolated at the same fraction of the
/// centre segment at each end.
void RailsBetween(const ColumnCentre& centre, const CMeasuredPath& line, double lo, double hi,
    std::vector<CPoint2D>& rail1, std::vector<CPoint2D>& rail2)
{
    auto at = [&](double position) {
        int segment = 0;
        line.GetPointAtDistance(position, 0, &segment);
        segment = std::clamp(segment, 0, static_cast<int>(centre.rail1.size()) - 2);
        const double begin = line.GetLength(segment);
        const double length = line.GetLength(segment + 1) - begin;
        const double f = length > 0.0 ? std::clamp((position - begin) / length, 0.0, 1.0) : 0.0;
        rail1.push_back(centre.rail1[segment] + (centre.rail1[segment + 1] - centre.rail1[segment]) * f);
        rail2.push_back(centre.rail2[segment] + (centre.rail2[segment + 1] - centre.rail2[segment]) * f);
    };
    at(lo);
    for (int k = 0; k < line.GetPointCount(); ++k) {
        const double length = line.GetLength(k);
        if (length > lo && length < hi && k < static_cast<int>(centre.rail1.size())) {
            rail1.push_back(centre.rail1[k]);
            rail2.push_back(centre.rail2[k]);
        }
    }
    at(hi);
}

/// Whether the straight line from `from` to `to` crosses the outline away from its two ends.
bool CrossesOutline(const CWFResequencer::SegmentArray& segments, const CPoint2D& from, const CPoint2D& to)
{
    const double length = from.Distance(to);
    for (const auto& segment : segments) {
        CPoint2D crossing;
        double s = 0.0;
        double t = 0.0;
        if (CWFResequencer::SegmentCrossing(segment.a, segment.b, from, to, crossing, s, t, 0.0)
            && t * length > kCrossingMargin && (1.0 - t) * length > kCrossingMargin)
            return true;
    }
    return false;
}

/// The travel points that carry the turns of the travel: the others lie on nearly straight stretches.
std::vector<CPoint2D> SimplifiedTravel(const std::vector<CPoint2D>& points)
{
    std::vector<CPoint2D> kept;
    const int n = static_cast<int>(points.size());
    int last = 0;
    for (int i = 0; i < n; ++i) {
        bool stepped = false;
        for (int o = last + 1; o < i; ++o) {
            if (o == n - 1)
                continue;
            const double turn = Vector2(points[o - 1] - points[o]).AngleDegrees(Vector2(points[o + 1] - points[o]));
            CPoint2D nearest;
            const double off = CWFResequencer::DistanceToSegment(points[last], points[i], points[o], nearest, nullptr);
            if (std::abs(turn - kStraightAngle) > kStraightTurn || off > kStraightDeviation) {
                --i;
                stepped = true;
            }
        }
        if (i == 0 || i == n - 1 || stepped) {
            kept.push_back(points[i]);
            last = i;
        }
    }
    return kept;
}

/// The outline points of a fill object, each outline closed and begun with a start point, for a temporary
/// fill of the same area: all of a complex fill's, the outlines of an outline group but its split lines.
std::vector<DigitizePoint> OutlineOfFill(const COutlines& design)
{
    std::vector<DigitizePoint> points;
    if (design.ObjectType() == ObjectTypeCode::kComplexFill) {
        std::vector<DigitizePoint*> list;
        design.GetOutlinePoints(list);
        for (const DigitizePoint* point : list)
            if (point)
                points.emplace_back(point->GetPoint(), point->GetType());
        return points;
    }
    const auto* group = dynamic_cast<const CDesign*>(&design);
    if (!group || design.ObjectType() != ObjectTypeCode::kOutlineGroup)
        return points;
    for (const std::unique_ptr<COutlines>& child : group->Children()) {
        const auto* outline = dynamic_cast<const CCmplxFillOutline*>(child.get());
        if (!outline || outline->IsSplitLine())
            continue;
        const DigitizePointList& list = child->MainPoints();
        if (list.size() < 3)
            continue;
        const std::size_t first = points.size();
        for (std::size_t i = 0; i < list.size(); ++i)
            points.emplace_back(list[i]->GetPoint(), list[i]->GetType());
        if (points.back().GetPoint() != points[first].GetPoint())
            points.emplace_back(points[first].GetPoint(), points[first].GetType());
        points[first] = DigitizePoint(points[first].GetPoint(), PointKind::OutlineStart);
    }
    return points;
}

/// Travel that must bend round holes or the outline is laid by the complex-fill generator, over a temporary fill
/// of the same outline sewn in a single pass: the stitches from `from` to `to` inside the fill.
std::vector<CPoint2D> TravelAroundHoles(
    const COutlines& design, CPoint2D from, CPoint2D to, const CPrjDefaults* defaults)
{
    const std::vector<DigitizePoint> outline = OutlineOfFill(design);
    if (outline.size() < 3)
        return {};
    CCmplxFill fill(defaults);
    for (const DigitizePoint& point : outline)
        fill.AddManualPoint(std::make_unique<DigitizePoint>(point));
    fill.SetSpecialPoint({0.0, 0.0}, PointKind::EntryPoint);
    fill.SetSpecialPoint({0.0, 0.0}, PointKind::ExitPoint);
    fill.SetSpecialPoint({0.0, 0.0}, PointKind::DirectionStart);
    fill.SetSpecialPoint({1.0, 1.0}, PointKind::DirectionEnd);
    fill.CalcWireframeAt({0.0, 0.0}, 4);
    if (!fill.PrepareRegion())
        return {};
    std::vector<CExpandedPoint> stitches;
    CStitchParam& record = fill.StitchParam();
    const CPoint2D entry = RoundedPoint(from);
    const CPoint2D exit = RoundedPoint(to);
    const CPoint2D directionStart(0.0, 0.0);
    const CPoint2D directionEnd(1.0, 1.0);
    record.m_pStitches = &stitches;
    record.m_pEntryPoint = &entry;
    record.m_pExitPoint = &exit;
    record.m_pDirectionStart = &directionStart;
    record.m_pDirectionEnd = &directionEnd;
    // The travel alone: the temporary fill sews no underlay of the defaults on the way.
    record.m_nColumnEndMode = kComplexFillSinglePass;
    record.m_nUnderlay1Type = UnderlayType::kNone;
    record.m_nUnderlay2Type = UnderlayType::kNone;
    GenerateStitches(&record);
    record.m_pStitches = nullptr;
    record.m_pEntryPoint = nullptr;
    record.m_pExitPoint = nullptr;
    record.m_pDirectionStart = nullptr;
    record.m_pDirectionEnd = nullptr;
    record.m_pAreaParams = nullptr;
    std::vector<CPoint2D> travel;
    for (const CExpandedPoint& stitch : stitches)
        travel.push_back(stitch.GetPoint2D());
    return travel;
}

} // namespace

namespace {

/// A new travel run of the source's kind: a vector line with the source's vector colours and line settings, or a
/// walk with its stitch parameters and colour.
std::unique_ptr<COutlines> NewTravelRun(COutlines* templ, const CPrjDefaults* defaults)
{
    if (templ && templ->ObjectType() == ObjectTypeCode::kVectorLine) {
        auto line = std::make_unique<CVectorLine>(defaults);
        if (const auto* vector = dynamic_cast<const CVectorObject*>(templ))
            line->CopyVectorAttributes(*vector);
        return line;
    }
    auto walk = std::make_unique<CWalk>(defaults);
    if (templ) {
        walk->CopyParamsFrom(*templ);
        GiveColourOf(*walk, *templ);
    }
    walk->ValidateStitchType();
    return walk;
}

/// The key vertices of a path, with their kinds and arc lengths; the kinds of vertices before the first or after
/// the last read as corners.
class KeyVertices {
public:
    explicit KeyVertices(const CMeasuredPath& path) : m_path(path), m_last(path.GetKeyCount() - 1) { }
    int Last() const { return m_last; }
    int Kind(int i) const { return m_path.GetType(m_path.GetKeyIndex(i)); }
    /// The kind with the path's ends and everything beyond them read as corners.
    int InnerKind(int i) const { return i <= 0 || i >= m_last ? PointKind::Corner : Kind(i); }
    double Length(int i) const { return m_path.GetLength(m_path.GetKeyIndex(i)); }
    CPoint2D Point(int i) const { return m_path.GetPoint(m_path.GetKeyIndex(i)); }

private:
    const CMeasuredPath& m_path;
    int m_last;
};

/// The inner key vertices from `first` to `last` of a travel from arc length `from` to `to`, each with its kind,
/// and curve points before the first and after the last where the path curves into or out of them, so that the
/// run keeps the path's curves at its two cut ends.
template <class Add>
void AddPathVertices(const KeyVertices& keys, int first, int last, double from, double to, Add&& add)
{
    const auto lineLike = [&](int i) { return IsCornerKeyType(keys.InnerKind(i)); };
    const auto curve = [&](int i) { return keys.InnerKind(i) == PointKind::Curve; };
    for (int i = first; i <= last; ++i) {
        const double at = keys.Length(i);
        if (i == first) {
            if (lineLike(i - 2) && curve(i - 1) && lineLike(i)) {
                add((from + at) * 0.5, PointKind::Curve);
            } else if (curve(i - 2) && curve(i - 1) && lineLike(i)) {
                add(from + (at - from) / 3, PointKind::Curve);
                add(from + (at - from) * 2 / 3, PointKind::Curve);
            } else if (curve(i) && (curve(i - 1) || curve(i + 1))) {
                add((from + at) * 0.5, PointKind::Curve);
            }
        }
        add(at, keys.Kind(i));
        if (i == last) {
            if (lineLike(i + 2) && curve(i + 1) && lineLike(i)) {
                add((to + at) * 0.5, PointKind::Curve);
            } else if (curve(i + 2) && curve(i + 1) && lineLike(i)) {
                add(at + (to - at) / 3, PointKind::Curve);
                add(at + (to - at) * 2 / 3, PointKind::Curve);
            } else if (curve(i) && (curve(i - 1) || curve(i + 1))) {
                add((to + at) * 0.5, PointKind::Curve);
            }
        }
    }
}

} // namespace

std::unique_ptr<COutlines> CWFResequencer::MakePathTravel(
    const CMeasuredPath& path, double from, double to, COutlines* source, const CPrjDefaults* defaults, bool reverse)
{
    std::unique_ptr<COutlines> run = NewTravelRun(source, defaults);
    MarkTravel(*run);
    DigitizePointList& points = run->MainPoints();
    auto addAt
        = [&](double length, int kind) { points.Append(path.GetPointAtDistance(length, 0), static_cast<short>(kind)); };
    addAt(from, PointKind::Corner);

    const KeyVertices keys(path);
    int first = -1;
    for (int i = 0; i <= keys.Last() && first < 0; ++i)
        if (keys.Length(i) >= from)
            first = i;
    int last = -1;
    for (int i = std::max(first, 0); first >= 0 && i <= keys.Last(); ++i)
        if (keys.Length(i) <= to)
            last = i;

    if (to - from >= kFollowPathLength && first >= 0 && last >= 0) {
        if (first == last) {
            const CPoint2D vertex = keys.Point(first);
            const CPoint2D start = path.GetPointAtDistance(from, 0);
            const CPoint2D end = path.GetPointAtDistance(to, 0);
            if (vertex.Distance(start) > kVertexClearance && vertex.Distance(end) > kVertexClearance) {
                int kind = keys.Kind(first);
                const bool curvedBefore = first >= 1 && keys.Kind(first - 1) == PointKind::Curve;
                const bool curvedAfter = first < keys.Last() - 1 && keys.Kind(first + 1) == PointKind::Curve;
                if (kind == PointKind::Curve && (curvedBefore || curvedAfter))
                    kind = PointKind::Corner;
                points.Append(vertex, static_cast<short>(kind));
            }
        } else {
            AddPathVertices(keys, std::max(first, 1), std::min(last, keys.Last() - 1), from, to, addAt);
        }
    }
    addAt(to, PointKind::Corner);

    if (reverse) {
        std::vector<std::unique_ptr<DigitizePoint>> reversed;
        for (std::size_t i = points.size(); i-- > 0;)
            reversed.push_back(std::make_unique<DigitizePoint>(*points[i]));
        points.clear();
        for (auto& point : reversed)
            points.Append(std::move(point));
    }
    Finish(*run);
    return run;
}

std::unique_ptr<COutlines> CWFResequencer::CreateTravelRun(
    const CMeasuredPath& path, double a, double b, COutlines* templ, const CPrjDefaults* defaults, bool reverse) const
{
    std::unique_ptr<COutlines> run = NewTravelRun(templ, defaults);
    MarkTravel(*run);

    const double low = std::min(a, b);
    const double high = std::max(a, b);
    std::vector<TypedPoint> points{{path.GetPointAtDistance(low, 0), PointKind::Corner}};
    for (int k = 0; k < path.GetPointCount(); ++k)
        if (path.GetLength(k) > low && path.GetLength(k) < high)
            points.push_back({path.GetPoint(k), path.GetType(k)});
    points.push_back({path.GetPointAtDistance(high, 0), PointKind::Corner});
    if ((a > b) != reverse)
        std::reverse(points.begin(), points.end());

    DigitizePointList& list = run->MainPoints();
    if (high - low >= kFollowPathLength) {
        for (const TypedPoint& p : points)
            list.Append(p.point, static_cast<short>(p.type == PointKind::Curve ? PointKind::Curve : PointKind::Corner));
    } else {
        list.Append(points.front().point, PointKind::Corner);
        list.Append(points.back().point, PointKind::Corner);
    }
    Finish(*run);
    return run;
}

std::unique_ptr<COutlines> CWFResequencer::CreateTravelThrough(
    const CWFObject* object, CPoint2D from, CPoint2D to, const CPrjDefaults* defaults, bool zigzag) const
{
    COutlines* design = object->FirstObject();
    if (!design)
        return nullptr;
    if (object->TypeCode == kColumnCode) {
        if (design->m_outlinePts1.size() < 2 || design->m_outlinePts2.size() < 2)
            return nullptr;
        const CMeasuredPath r1 = MeasuredPathOf(design->m_outlinePts1);
        const CMeasuredPath r2 = MeasuredPathOf(design->m_outlinePts2);
        const double shortest = zigzag ? kShortestZigzagRail : kShortestRail;
        if (r1.GetTotalLength() < shortest || r2.GetTotalLength() < shortest)
            return nullptr;
        // The library pairs the rails of a free column by their arc length alone.
        const bool freeColumn = design->ObjectType() == ObjectTypeCode::kColumnFree;
        const bool bySections = PairsRailsBySections(*design) && !(LibraryRules && freeColumn);
        const ColumnCentre centre = BuildColumnCentre(design->m_outlinePts1, r1, r2, bySections);
        const CMeasuredPath line(centre.points);
        const double pf = ProjectOnto(centre.points, from);
        const double pt = ProjectOnto(centre.points, to);
        const bool reverse = pt < pf;
        if (!zigzag && std::abs(pf - pt) < kShortestColumnTravel)
            return nullptr;
        double lo = std::min(pf, pt);
        double hi = std::max(pf, pt);
        if (zigzag) {
            const double margin = design->StitchParam().m_dDensity / SpacingScale * 0.5;
            lo = std::max(lo, margin);
            hi = std::min(hi, line.GetTotalLength() - margin);
            if (hi < lo)
                return nullptr;
        }
        std::unique_ptr<COutlines> run = CreateTravelRun(line, lo, hi, nullptr, defaults, reverse);
        if (!run)
            return nullptr;
        GiveColourOf(*run, *design);
        if (zigzag && centre.points.size() >= 2) {
            std::vector<CPoint2D> rail1;
            std::vector<CPoint2D> rail2;
            RailsBetween(centre, line, lo, hi, rail1, rail2);
            if (reverse) {
                std::reverse(rail1.begin(), rail1.end());
                std::reverse(rail2.begin(), rail2.end());
            }
            run->m_outlinePts2.clear();
            for (std::size_t k = 0; k < rail1.size(); ++k) {
                run->m_outlinePts2.emplace_back(rail1[k], PointKind::Corner);
                run->m_outlinePts2.emplace_back(rail2[k], PointKind::Corner);
            }
        }
        run->StitchParam().m_nStitchKind = kPlainRun;
        return run;
    }
    if (object->TypeCode != kFillCode)
        return nullptr;

    std::vector<CPoint2D> travel;
    const bool crosses = CrossesOutline(object->Segments, from, to);
    if (!crosses && PointInPolygon((from + to) * 0.5, object->Segments, true)
        && (design->StitchParam().m_nFlags & StitchFlag::kTrapunto) == 0) {
        travel = {RoundedPoint(from), RoundedPoint(to)};
    } else {
        travel = TravelAroundHoles(*design, from, to, defaults);
        if (travel.size() >= 2) {
            if (PointInPolygon(from, object->Segments, true))
                travel.front() = RoundedPoint(from);
            if (PointInPolygon(to, object->Segments, true))
                travel.back() = RoundedPoint(to);
        }
    }
    if (travel.size() < 2)
        return nullptr;

    std::unique_ptr<COutlines> result;
    if (design->ObjectType() == ObjectTypeCode::kVectorFill) {
        auto line = std::make_unique<CVectorLine>(defaults);
        const auto* fill = dynamic_cast<const CVectorObject*>(design);
        if (!fill || fill->GetFillColor() == -1)
            return nullptr;
        line->SetLineColor(fill->GetFillColor());
        result = std::move(line);
    } else {
        auto walk = std::make_unique<CWalk>(defaults);
        GiveColourOf(*walk, *design);
        walk->SetPattern(nullptr, false);
        walk->StitchParam().m_nStitchKind = kPlainRun;
        walk->ValidateStitchType();
        result = std::move(walk);
    }
    MarkTravel(*result);
    result->StitchParam().m_nStitchKind = kPlainRun;
    for (const CPoint2D& p : SimplifiedTravel(travel))
        result->MainPoints().Append(RoundedPoint(p), PointKind::Corner);
    Finish(*result);
    return result;
}

} // namespace corvantia
