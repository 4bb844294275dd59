/*
 * Computes the wireframe of a line of given width and, from it, the two rails on either side.
 * CalcWireframeAt() is the way in: it may add a point, recomputes the centre wireframe into
 * m_outlinePts0 and, for a complete line, calls BuildRails(). That prunes the wireframe, offsets
 * one copy to each side into m_outlinePts1 and m_outlinePts2, and puts entry and exit back on the
 * rail ends. While m_bHasDirectionPoints is 0, a build also inserts corner and curvature points
 * and pairs the rails' typed points into direction lines; otherwise it leaves the existing pairs
 * alone.
 */
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/PolylineOffset.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

/// Wireframe recomputations: the plain one, one that adds no point, and one that also draws the rails.
constexpr int kRecalculate = 4;
constexpr int kRecalculateOnly = 7;
constexpr int kRecalculateWithRails = 8;
constexpr double kWireframeResolution = 1.0;

/// Corners sharper than this (radians, 110 degrees) between legs longer than the least leg get points before
/// and after them, so that the satin turns round them.
constexpr double kSharpCorner = 1.9198621771937625;
constexpr double kLeastCornerLeg = 50.0;
constexpr double kLeastZoneMargin = 5.0;
/// Curved stretches are sampled every this many units; a bend of more than the angle (30 degrees) gets a point.
constexpr double kCurvatureStep = 5.0;
constexpr double kCurvatureTurn = 0.5235987755982988;
constexpr double kZeroSection = 0.00001;
/// Longer stretches than a kilometre come only from damaged files; they get no curvature points.
constexpr double kLongestSection = 1e7;
/// Wireframe points closer than this to both neighbours, or turning back by less than a degree, are pruned.
constexpr double kPruneDistance = 2.0;
constexpr double kPruneDegrees = 1.0;
constexpr double kProgramPi = 3.141592654;

constexpr int kInsertedCurvature = -2;

/// The type that a wireframe point hands on to the rail points made from it, when it has one.
std::optional<int> RecordedType(int kind)
{
    // Both sorts of inserted points become one kind, so the pairing treats a point added at a
    // corner like one added in a bend.
    if (kind == ColumnPointKind::kInsertedCorner || kind == kInsertedCurvature)
        return kInsertedCurvature;
    if (kind == PointKind::Curve)
        return PointKind::Curve;
    if (kind != ColumnPointKind::kInsertedCorner && IsPointKindGroupA(kind) == kind && kind > 0)
        return PointKind::Corner;
    return std::nullopt;
}

/// Kinds of rail points whose place along the rail makes a direction line.
bool PairsAcross(int kind)
{
    return kind == kInsertedCurvature || kind == PointKind::Curve || (kind > 0 && IsPointKindGroupA(kind) == kind);
}

CMeasuredPath PathOf(const DigitizePtArray& points)
{
    std::vector<TypedPoint> typed;
    typed.reserve(points.size());
    for (const DigitizePt& p : points)
        typed.push_back({p.GetPoint(), p.GetKind()});
    return CMeasuredPath(typed);
}

void PlaceArray(const CGeneralTransformation& placement, DigitizePtArray& points)
{
    for (DigitizePt& point : points)
        placement.TransformDigitizePoint(point);
}

CPoint2D Rounded(const CPoint2D& p)
{
    return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)};
}

// The angle between the two legs, not the change of direction: a straight run gives 180 degrees, a
// hairpin close to 0.
double LegAngle(const CPoint2D& at, const CPoint2D& before, const CPoint2D& after)
{
    return Vector2(before - at).AngleTo(Vector2(after - at));
}

// Hands the recorded types to the key points of an offset rail, in path order. Once the list is
// used up, further key points keep the kind they have.
void RestoreTypes(DigitizePtArray& rail, const std::vector<int>& recorded)
{
    std::size_t next = 0;
    for (DigitizePt& p : rail) {
        if (next >= recorded.size())
            return;
        if (IsKeyPointKind(p.GetKind()))
            p.SetType(recorded[next++]);
    }
}

/// The section and fraction of every pairing point of a rail, interior points only.
std::vector<DirectionPoints::Position> PairingPositions(const DigitizePtArray& rail, int outline)
{
    const CMeasuredPath path = PathOf(rail);
    std::vector<DirectionPoints::Position> positions;
    for (int i = 1; i + 1 < path.GetPointCount(); ++i) {
        if (!PairsAcross(path.GetType(i)))
            continue;
        DirectionPoints::Position position{outline, 0, 0.0};
        path.SectionOfVertex(i, position.segment, position.fraction);
        positions.push_back(position);
    }
    return positions;
}

} // namespace

// A ring without its own closing copy borrows one so that the wireframe runs back to the start.
// The two calls must stay paired, or the list keeps the extra point.
void CSingleline::CalcLineWireframe(bool fine)
{
    m_outlinePts0.clear();
    const bool lend = m_bClosed && m_mainPoints.size() > 1;
    if (lend)
        ClosePointList(true, nullptr, true);
    CalcWireframePoints(m_mainPoints, m_outlinePts0, kWireframeResolution, fine);
    if (lend)
        ClosePointList(false, nullptr, true);
}

// A key point kind adds a point at position. kRecalculateOnly and kRecalculateWithRails renew the
// centre wireframe but leave the rails as an earlier build made them.
void CSingleline::CalcWireframeAt(const CPoint2D& position, int kind)
{
    m_bBoundsValid = 0;
    const bool adds = kind != kRecalculateOnly && kind != kRecalculateWithRails;
    // Decorative-handle points, and every point while an outline of the handles is being digitised, go there.
    const bool handlePoint = adds && IsKeyPointKind(kind) && AddHandleOutlinePoint(position, kind);
    if (adds && IsKeyPointKind(kind) && !handlePoint) {
        auto point = std::make_unique<DigitizePoint>(position, static_cast<short>(kind));
        if (m_mainPoints.empty())
            point->SetType(PointKind::Corner);
        AddPointToList(m_mainPoints, std::move(point), true);
    }
    if (kind == kRecalculateWithRails)
        m_bDrawRails = 1;
    CalcLineWireframe(true);
    SetWidthPoint(nullptr, 0);
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->CalcWireframeAt({}, kRecalculate);
    // BuildRails() applies the placement itself, so the other branch places the wireframe only
    // when no rails are built; doing both would move it twice.
    if (m_nDigitizeMode == SinglelineStage::kComplete && adds && m_outlinePts0.size() > 1) {
        const bool lend = m_bClosed && m_mainPoints.size() > 1;
        if (lend)
            ClosePointList(true, nullptr, true);
        BuildRails();
        if (lend)
            ClosePointList(false, nullptr, true);
        if (kind == kRecalculate)
            ApplyDirectionPoints();
    } else if (m_pTransformation) {
        // The line is shown where the placement puts it. Rails kept from an earlier build are placed already.
        PlaceArray(*m_pTransformation, m_outlinePts0);
    }
    if (m_pRootFillOutline)
        m_pRootFillOutline->CalcWireframeAt({}, kRecalculate);
}

// The factor by which the placement changes the width. For a bent one, a width of 40 whose width
// points land 60 apart gives 1.5; with nothing to measure, it is 1.
double CSingleline::PlacementScale() const
{
    if (!m_pTransformation)
        return 1.0;
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(m_pTransformation);
        affine && m_pTransformation->IsAffine())
        return affine->GetScaleY();
    // A bent placement is measured across the width points.
    if (!m_pWidthPoint1 || !m_pWidthPoint2 || m_fWidth <= 0.0)
        return 1.0;
    const CPoint2D first = m_pTransformation->TransformCopy(m_pWidthPoint1->GetPoint());
    const CPoint2D second = m_pTransformation->TransformCopy(m_pWidthPoint2->GetPoint());
    return PointDistance(first, second) / m_fWidth;
}

// Order matters: entry and exit are matched to the old rails before those are cleared, types are
// recorded before the offsets are made, and the matched ends are set on the new rails last. A
// point that was on no rail end has code 0 and is not moved.
void CSingleline::BuildRails()
{
    const int entryEnd = GetEndPoint(&m_EntryPoint, -1);
    const int exitEnd = GetEndPoint(&m_ExitPoint, -1);
    m_rail1Points.clear();
    m_rail2Points.clear();
    m_outlinePts1.clear();
    m_outlinePts2.clear();
    m_bRailsHoldLines = false;
    // The rails are built where the line is shown, with the width as the placement scales it across.
    if (m_pTransformation)
        PlaceArray(*m_pTransformation, m_outlinePts0);
    const double scale = PlacementScale();
    const double left = LeftShare() * scale;
    const double right = RightShare() * scale;

    const bool refine = !m_bHasDirectionPoints;
    if (refine) {
        m_pPieces.clear();
        ClearDirectionPoints(true);
        CMeasuredPath path = PathOf(m_outlinePts0);
        InsertCornerPoints(path);
        InsertCurvaturePoints(path);
        m_outlinePts0.clear();
        for (int i = 0; i < path.GetPointCount(); ++i)
            m_outlinePts0.emplace_back(path.GetPoint(i), path.GetType(i));
    }
    PruneWireframe();
    std::vector<int> recorded;
    for (const DigitizePt& p : m_outlinePts0)
        if (const std::optional<int> type = RecordedType(p.GetKind()))
            recorded.push_back(*type);
    // The rails take over the wireframe with its inserted points; after a refinement the centre
    // line is computed anew without them, so those points shape only the rails.
    m_outlinePts1 = m_outlinePts0;
    m_outlinePts2 = m_outlinePts0;
    if (refine) {
        CalcLineWireframe(false);
        if (m_pTransformation)
            PlaceArray(*m_pTransformation, m_outlinePts0);
    }

    // A line with no extent has no direction to offset along, so both rails stay copies of it.
    const bool degenerate = m_outlinePts0.size() < 2
        || (m_outlinePts0.size() == 2 && m_outlinePts0[0].GetPoint() == m_outlinePts0[1].GetPoint());
    if (!degenerate) {
        // A placed line may be bent by its placement: its offsets are subdivided to follow it.
        const bool subdivide = m_pTransformation != nullptr;
        OffsetPolyline(m_outlinePts1, left, subdivide, true);
        OffsetPolyline(m_outlinePts2, -right, subdivide, true);
    }
    RestoreTypes(m_outlinePts1, recorded);
    RestoreTypes(m_outlinePts2, recorded);
    if (refine)
        BuildDirectionPoints();
    GetEndPoint(&m_EntryPoint, entryEnd);
    GetEndPoint(&m_ExitPoint, exitEnd);
}

// Puts a point before and after each sharp corner where there is room. r walks the inner key
// points and, on a ring, the closing one too, whose next leg is the first section.
void CSingleline::InsertCornerPoints(CMeasuredPath& path) const
{
    const int nodes = path.GetKeyCount();
    int last = IsClosed() ? nodes : nodes - 1;
    if (last < 2)
        return;
    const double h = m_fWidth * 0.5;
    // Distance from the corner to where the two offset edges meet: for a width of 40 and a right
    // angle, 20 / 0.7071 = 28.3.
    const auto reach = [h](double angle) { return h / std::sin(angle / 2.0); };
    // How much of the leg the previous corner laid claim to, or -1 when it made no claim.
    double lastInsert = -1.0;
    for (int r = 1; r < last; ++r) {
        const int count = path.GetKeyCount();
        const int a = path.GetKeyIndex(r);
        const bool closingNode = r == count - 1;
        const CPoint2D at = path.GetPoint(a);
        const CPoint2D before = path.GetPoint(a - 1);
        const CPoint2D after = path.GetPoint(closingNode ? 1 : a + 1);
        if (PointDistance(at, before) == 0.0 || PointDistance(at, after) == 0.0)
            continue;
        const double theta = LegAngle(at, before, after);
        const double w = path.GetLength(a) - path.GetLength(path.GetKeyIndex(r - 1));
        const double x = r + 1 < count ? path.GetLength(path.GetKeyIndex(r + 1)) - path.GetLength(a)
                                       : path.GetLength(path.GetKeyIndex(1)) - path.GetLength(path.GetKeyIndex(0));
        if (!(theta < kSharpCorner && w > kLeastCornerLeg && x > kLeastCornerLeg)) {
            lastInsert = -1.0;
            continue;
        }
        // z is the wanted distance of the new point, zone the least one. Width 40 at 90 degrees
        // gives z = 48.3 and zone = 28.3 + 5 - 1 = 32.3. On a leg of 200 the point goes 48.3
        // before the corner, at fraction 0.76; on one of 80 it goes halfway, at 40; on one of 60
        // halfway is 30, inside the zone, so none is added.
        const double z = h + reach(theta);
        const double zone = reach(theta) + std::min(h, kLeastZoneMargin) - 1.0;

        const double before0 = 2.0 * z > w ? w / 2.0 : z;
        // The neighbouring corner needs room on the same leg. For a node on top of its neighbour
        // GetNodeAngle() gives 0, which makes reach() infinite for a width above 0 and rules the
        // point out.
        const bool crowdedBefore = r > 1 && h + reach(GetNodeAngle(path, r - 1)) - 1.0 + zone > w;
        if ((lastInsert == -1.0 || lastInsert + before0 < w) && zone < before0 && !crowdedBefore) {
            path.InsertPoint(r - 1, 1.0 - before0 / w, true, ColumnPointKind::kInsertedCorner);
            // The new node sits ahead of this corner and shifts it by one, so r and the loop's end
            // move along.
            ++r;
            ++last;
        }

        lastInsert = -1.0;
        const double after0 = x < 2.0 * z ? x / 2.0 : z;
        if (zone >= after0)
            continue;
        const bool crowdedAfter = r + 1 < last && x < h + reach(GetNodeAngle(path, r + 1)) - 1.0 + zone;
        if (!crowdedAfter) {
            const int section = r + 1 == path.GetKeyCount() ? 0 : r;
            path.InsertPoint(section, after0 / x, true, ColumnPointKind::kInsertedCorner);
            ++last;
        }
        lastInsert = z;
    }
}

// Sums the change of direction from sample to sample, puts a point where the sum passes 30 degrees
// and starts again from 0. On an arc of radius 50 a step of 5 turns about 0.1 radian, so a point
// comes at about every sixth sample. These are not inserted as key points, so the section index
// needs no correction.
void CSingleline::InsertCurvaturePoints(CMeasuredPath& path)
{
    for (int i = 0; i < path.GetSectionCount(); ++i) {
        const double start = path.GetLength(path.GetKeyIndex(i));
        const double length = path.GetSectionLength(i);
        // Negated so that a length that is not a number is skipped as well.
        if (!(length < kLongestSection))
            continue;
        // Samples near the section's ends are left out: a length of 100 gives k = 20 and j from 3
        // to 17. Below k = 6 no sample remains.
        const int k = static_cast<int>(std::trunc(length / kCurvatureStep));
        if (k - 2 <= 3)
            continue;
        CPoint2D previous = path.GetPoint(path.GetKeyIndex(i));
        double turn = 0.0;
        for (int j = 3; j < k - 2; ++j) {
            const double at = start + length * j / k;
            const CPoint2D p = path.GetPointAtDistance(at, 0);
            const CPoint2D next = path.GetPointAtDistance(start + length * (j + 1) / k, 0);
            turn += Vector2(p - previous).AngleTo(Vector2(next - p));
            if (turn > kCurvatureTurn) {
                const double fraction = std::abs(length) < kZeroSection ? 0.0 : (at - start) / length;
                path.InsertPoint(i, fraction, false, kInsertedCurvature);
                turn = 0.0;
            }
            previous = p;
        }
    }
}

// node must not be the first, since the point before it is read. After the closing node of a ring
// comes point 1, point 0 being the same place.
double CSingleline::GetNodeAngle(const CMeasuredPath& path, int node)
{
    const int a = path.GetKeyIndex(node);
    const bool lastNode = node == path.GetKeyCount() - 1;
    const CPoint2D at = path.GetPoint(a);
    const CPoint2D before = path.GetPoint(a - 1);
    const CPoint2D after = path.GetPoint(lastNode ? 1 : a + 1);
    if (PointDistance(at, before) == 0.0 || PointDistance(at, after) == 0.0)
        return 0.0;
    return LegAngle(at, before, after);
}

// Removes inner points, judged on rounded coordinates; the two ends stay. On a straight run at 0,
// 1, 2, 3 the point at 1 goes, while the one at 2 is then 2 away from its neighbour and stays.
// After a removal i stands still, so the next point is tested against the same predecessor.
void CSingleline::PruneWireframe()
{
    DigitizePtArray& w = m_outlinePts0;
    for (std::size_t i = 1; i + 1 < w.size();) {
        const CPoint2D before = Rounded(w[i - 1].GetPoint());
        const CPoint2D at = Rounded(w[i].GetPoint());
        const CPoint2D after = Rounded(w[i + 1].GetPoint());
        const double d1 = PointDistance(before, at);
        const double d2 = PointDistance(at, after);
        const double degrees = LegAngle(at, before, after) * 180.0 / kProgramPi;
        const bool prune
            = d1 == 0.0 || d2 == 0.0 || degrees < kPruneDegrees || (d1 < kPruneDistance && d2 < kPruneDistance);
        if (!prune) {
            ++i;
            continue;
        }
        // A removed key point leaves its kind with the one before it, so the node is not lost to
        // the recorded types.
        if (IsKeyPointKind(w[i].GetKind()))
            w[i - 1].SetType(w[i].GetKind());
        w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Pairs typed points of the two rails by their order. The flag is set even when the counts differ
// and no pair is made, so later builds do not refine again until it is reset.
void CSingleline::BuildDirectionPoints()
{
    const std::vector<DirectionPoints::Position> first = PairingPositions(m_outlinePts1, 0);
    const std::vector<DirectionPoints::Position> second = PairingPositions(m_outlinePts2, 1);
    m_directionPoints.clear();
    // Rails whose pairing points do not correspond are left without direction lines rather than paired wrongly.
    if (first.size() == second.size()) {
        for (std::size_t i = 0; i < first.size(); ++i)
            m_directionPoints.push_back({first[i], second[i], 0});
    }
    m_bHasDirectionPoints = 1;
}

// A code below 0 asks which rail end the point lies on, by exact comparison: 1 is the start of the
// first rail, 2 the end of the second, 3 the start of the second, 4 the end of the first, 0 none.
// Codes 1 to 4 move the point to that end.
int CSingleline::GetEndPoint(DigitizePoint* point, int code) const
{
    if (!point || code == 0 || m_outlinePts1.empty() || m_outlinePts2.empty())
        return 0;
    const CPoint2D ends[] = {m_outlinePts1.front().GetPoint(), m_outlinePts2.back().GetPoint(),
        m_outlinePts2.front().GetPoint(), m_outlinePts1.back().GetPoint()};
    if (code < 0) {
        for (int i = 0; i < 4; ++i)
            if (point->GetPoint() == ends[i])
                return i + 1;
        return 0;
    }
    if (code <= 4)
        point->SetPoint(ends[code - 1]);
    return 1;
}

// The pointers lead into this object's own arrays, which the next BuildRails() clears and refills.
void CSingleline::GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2)
{
    // The line itself is no rail: only the two offsets are.
    if (rail0)
        *rail0 = nullptr;
    if (rail1)
        *rail1 = m_outlinePts1.empty() ? nullptr : &m_outlinePts1;
    if (rail2)
        *rail2 = m_outlinePts2.empty() ? nullptr : &m_outlinePts2;
}

// Whatever point was added or removed, the direction lines are dropped as a whole rather than
// renumbered.
void CSingleline::AdjustDirectionPoints(int /*key*/, bool /*inserted*/, int /*side*/)
{
    ClearDirectionPoints(true);
}

bool CSingleline::HasRails() const
{
    return !m_outlinePts1.empty();
}

// A line narrower than the least column width is widened by raising the pull compensation for this
// one call: a width of 20 against a least of 30 gives 150 percent. A higher setting is kept, and
// both values are put back so that the change does not stay in the parameters.
void CSingleline::GenerateStitches(int reason)
{
    CStitchParam& p = m_stitchParam;
    const double reference = p.m_dMinColWidth;
    const double savedX = p.m_dXPullComp;
    const double savedY = p.m_dYPullComp;
    // A line without width has no scale to widen by; it is stitched as it is.
    const bool widen = m_fWidth > 0.0 && reference > m_fWidth;
    if (widen) {
        const double percent = 100.0 * reference / m_fWidth;
        p.m_dXPullComp = std::max(p.m_dXPullComp, percent);
        p.m_dYPullComp = std::max(p.m_dYPullComp, percent);
    }
    CColumn::GenerateStitches(reason);
    if (widen) {
        p.m_dXPullComp = savedX;
        p.m_dYPullComp = savedY;
    }
}

} // namespace corvantia
