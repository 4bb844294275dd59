// Reducing dense digitised rails to the points that matter: corners stay, nearly straight runs shrink to their
// ends, and curve points are typed so that the outline draws them as curves. Two rails of a column are reduced in
// step, so that every kept point of one rail has its partner on the other.
#include "geometry/curves/BezierApprox.h"
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr double kMergeDistance = 0.00001;
constexpr int kLowestSmoothness = 10;
constexpr int kHighestSmoothness = 100;
/// Curve points closer than this share of their span to a neighbour get a helper point.
constexpr double kBalancedShare = 0.25;

/// How smooth the reduced rail may be, from the distance tolerance.
int SmoothnessOf(double tolerance)
{
    // The level is truncated and then clamped to 10..100. Tolerance 1.0 falls in the middle
    // branch: 0.5 * 25 + 30 = 42.5, so 42. Tolerance 0.1 gives 5 and is raised to 10, and from 4.0
    // upwards the answer stays at 100.
    double level = 0.0;
    if (tolerance < 0.6)
        level = tolerance * 50.0;
    else if (tolerance < 2.5)
        level = (tolerance - 0.5) * 25.0 + 30.0;
    else
        level = (tolerance - 2.0) * 15.0 + 70.0;
    return std::clamp(static_cast<int>(level), kLowestSmoothness, kHighestSmoothness);
}

/// The distance a dropped point may lie from its kept chord, back from the smoothness.
double DistanceOf(int smoothness)
{
    // Each branch inverts the matching formula of SmoothnessOf, chosen by the smoothness instead
    // of the tolerance. Truncation makes the way back slightly lossy: tolerance 1.0 became 42, and
    // 12 / 25 + 0.5 gives 0.98. Results run from 0.2 at smoothness 10 to 4.0 at 100.
    if (smoothness < 30)
        return smoothness / 50.0;
    if (smoothness < 80)
        return (smoothness - 30) / 25.0 + 0.5;
    return (smoothness - 70) / 15.0 + 2.0;
}

bool IsCorner(int type)
{
    return IsPointKindGroupA(type) != 0;
}

/// Corner kinds other than the start of a further outline become plain corners in the output.
int OutputType(int type)
{
    return IsCorner(type) && type != PointKind::OutlineStart ? PointKind::Corner : type;
}

// Removes from the offset its part along the line and measures what is left. With base (0, 0),
// through (10, 0) and p (3, 4), the projection is (3, 0) and the distance 4. The line has no ends
// here: p at (13, 4) is also 4 away.
double DistanceToLine(const CPoint2D& p, const CPoint2D& base, const CPoint2D& through)
{
    const CPoint2D offset = p - base;
    return VectorLength(offset - ProjectVector(offset, through - base));
}

/// One rail: its points, its measured path and the state of its scan.
struct Rail {
    // Borrowed from the caller and edited in place by Prepare and CornerPass; the reduced result
    // goes to `kept` instead.
    std::vector<TypedPoint>* points = nullptr;
    CMeasuredPath path;
    std::vector<TypedPoint> kept;
    // Index of the next point to scan; the two-rail scan uses it, while ScanOne keeps its own
    // position in locals.
    int current = 0;
    // Index from which the running stretch is measured; -1 means that there is none yet, and
    // FindRunEnd then ends the run at once.
    int runStart = -1;
    // Set when a run reached the last point through a change of type; the next FindRunEnd clears
    // it and returns its argument unsearched.
    bool skip = false;
    // True once a run search got past its early exits since the last kept point that was not a
    // curve point.
    bool measured = false;
    // Curve points counted since the last kept point of another kind; a count of exactly 1 is what
    // calls for helper points.
    int curveRun = 0;
    // Position kept last. On a partner rail it may lie between two vertices, which is why it is
    // stored as a point and not as an index.
    CPoint2D base;
    /// Arc lengths of the two points kept last, the older first.
    double olderLength = 0.0;
    double lastLength = 0.0;

    std::vector<TypedPoint>& P() { return *points; }
    int Count() const { return static_cast<int>(points->size()); }
    int Type(int i) const { return points->at(i).type; }
    CPoint2D At(int i) const { return points->at(i).point; }

    void Remember(double length, const CPoint2D& position)
    {
        // The older length must be taken over before the last one is overwritten, as
        // InsertRunMidpoints needs both.
        olderLength = lastLength;
        lastLength = length;
        base = position;
    }
};

class RailReducer {
public:
    RailReducer(double tolerance) : m_smoothness(SmoothnessOf(tolerance)), m_distance(DistanceOf(m_smoothness)) { }

    // Normalises the point types and then builds the path. The path comes last because the scans
    // use the same indices for the points and for the path, so no point may be removed afterwards.
    void Prepare(Rail& rail, bool alone) const
    {
        std::vector<TypedPoint>& p = rail.P();
        for (TypedPoint& point : p) {
            if (point.type == PointKind::ArcSample)
                point.type = PointKind::CurveSample;
        }
        // Only a rail without a partner is thinned here. With two rails the smooth joints are left
        // to CornerPass, which changes both rails together, and near duplicates stay.
        if (alone) {
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (p[i].type != PointKind::SmoothBezier)
                    continue;
                // A smooth joint survives as a curve sample only between two curve samples. Two
                // smooth joints in a row both become corners: the first sees the second still
                // unconverted, and the second then sees a corner.
                const bool smoothBoth = i > 0 && i + 1 < p.size() && p[i - 1].type == PointKind::CurveSample
                    && p[i + 1].type == PointKind::CurveSample;
                p[i].type = smoothBoth ? PointKind::CurveSample : PointKind::Corner;
            }
            MergeNearDuplicates(p);
        }
        rail.path.Build(p, false);
    }

    /// Where a run from `start` that has reached `a` may end: the farthest point whose chord from the base keeps
    /// the points passed within the distance and, at lower smoothness, is short and little bent.
    int FindRunEnd(Rail& rail, int a, int start, const CPoint2D* base, const int* stop) const
    {
        if (rail.skip) {
            rail.skip = false;
            return a;
        }
        const int last = rail.Count() - 1;
        // Points that must be kept themselves end the run where it stands: corners, outline
        // starts, the point before an outline start and the last point. The test against `last`
        // comes before the read of a + 1, which would otherwise be out of range.
        if (start < 0 || a <= 0 || a >= last || rail.Type(a) == PointKind::OutlineStart
            || rail.Type(a + 1) == PointKind::OutlineStart || IsCorner(rail.Type(a)))
            return a;
        const CPoint2D from = base ? *base : rail.At(start);
        rail.measured = true;
        int end = a;
        bool typeChange = false;
        // The search is greedy: it stops at the first refused point, even if a later one would fit
        // again. The answer is never below `a`, so a caller that continues behind it makes
        // progress.
        for (int c = a + 1; c <= last; ++c) {
            // A change to a corner ends the run before that corner, so the corner starts the next
            // search itself. A change to another kind is included and then ends the run.
            const bool changes = rail.Type(c) != rail.Type(c - 1);
            if (changes && IsCorner(rail.Type(c)))
                break;
            if (!Accepts(rail, start, c, from)) {
                break;
            }
            end = c;
            if (changes) {
                typeChange = true;
                break;
            }
            // The partner's vertex caps the search, so that the run is judged only as far as the
            // pair being emitted.
            if (stop && c == *stop)
                break;
        }
        if (end == last && typeChange)
            rail.skip = true;
        return end;
    }

    /// Adds the helper points around a lone curve point once the run after it is known; true when it inserted.
    bool InsertRunMidpoints(
        TypedPoint& point, Rail& rail, std::vector<TypedPoint>& list, double length, bool force) const
    {
        if (point.type == PointKind::CurveSample)
            point.type = PointKind::Curve;
        // A curve point is only counted here. Whether it stands alone is known when the next point
        // of another kind arrives, so helpers are added then, unless the other rail forces them
        // now.
        if (point.type == PointKind::Curve) {
            ++rail.curveRun;
            if (!force)
                return false;
        } else if (point.type != PointKind::OutlineStart) {
            point.type = PointKind::Corner;
        }
        bool inserted = false;
        // Exactly one curve point between two others gets a helper on each side. The last list
        // entry is that curve point, and the list must not be empty because the insertion goes
        // before its last entry.
        if (((rail.measured && rail.curveRun == 1) || force) && !list.empty()) {
            const double q = rail.olderLength;
            const double r = rail.lastLength;
            int firstType = PointKind::Curve;
            int secondType = PointKind::Curve;
            // Forced helpers follow their surroundings: they are curve points when the last kept
            // point is one, or when both the new point and the one before the last are; otherwise
            // they are corners.
            if (force) {
                const bool lastCurve = list.back().type == PointKind::Curve;
                const bool beforeCurve = list.size() >= 2 && list[list.size() - 2].type == PointKind::Curve;
                const int type = lastCurve || (point.type == PointKind::Curve && beforeCurve) ? PointKind::Curve
                                                                                              : PointKind::Corner;
                firstType = secondType = type;
            }
            // Helpers sit halfway by arc length, not on the chord. With kept lengths 10 and 20 and
            // the new point at 40 they lie at 15 and 30, giving the order 10, 15, 20, 30; the
            // caller then appends the point at 40.
            const CPoint2D before = rail.path.GetPointAtDistance(q + (r - q) / 2.0, 0);
            const CPoint2D after = rail.path.GetPointAtDistance(r + (length - r) / 2.0, 0);
            list.insert(list.end() - 1, {before, firstType});
            list.push_back({after, secondType});
            inserted = true;
        }
        if (point.type != PointKind::Curve) {
            rail.measured = false;
            rail.curveRun = 0;
        }
        return inserted;
    }

    // Walks the rail once, each round keeping one point and going on behind it. Corners with curve
    // points ahead go through WalkToCurves, everything else through FindRunEnd.
    void ScanOne(Rail& rail) const
    {
        const int count = rail.Count();
        // Index of the first curve point at or after i, or -1. The extra entry lets the backward
        // fill start without a special case, and the table spares a fruitless walk to the rail's
        // end from every corner.
        std::vector<int> nextCurve(count + 1, -1);
        for (int i = count - 1; i >= 0; --i)
            nextCurve[i] = rail.Type(i) == PointKind::Curve ? i : nextCurve[i + 1];
        int a = 0;
        int start = -1;
        while (a < count) {
            std::optional<int> kept;
            if (rail.Type(a) == PointKind::Corner && a + 1 < count && nextCurve[a + 1] >= 0)
                kept = WalkToCurves(rail, a);
            if (kept && *kept < 0)
                return; // the walk emitted the rest of the rail
            const bool fromRun = !kept;
            const int index = kept ? *kept : FindRunEnd(rail, a, start, nullptr, nullptr);
            // A copy, so changing its type leaves the input rail as Prepare made it.
            TypedPoint point = rail.P()[index];
            const double length = rail.path.GetLength(index);
            // Helpers must be inserted before the new point is appended and remembered, as they
            // are placed from the two lengths kept before it.
            if (fromRun)
                InsertRunMidpoints(point, rail, rail.kept, length, false);
            point.type = OutputType(point.type);
            rail.kept.push_back(point);
            rail.Remember(length, point.point);
            start = index;
            a = start + 1;
        }
    }

    // Each round finds the run end of both rails, takes the one that comes first along the path
    // and gives the other rail a point at the same section and fraction. Both lists grow by the
    // same number of points each round, so equal indices stay partners.
    void ScanTwo(Rail& first, Rail& second) const
    {
        // Must run before the first search, since it changes types that decide where runs end.
        CornerPass(first, second);
        first.current = 0;
        first.runStart = -1;
        second.current = 0;
        second.runStart = 0;
        while (first.current < first.Count()) {
            // The second rail may run out first; it then keeps offering its last point until the
            // first rail is finished.
            second.current = std::min(second.current, second.Count() - 1);
            int end1 = RunEndOnPath(first);
            int end2 = RunEndOnPath(second);
            int section1 = 0, section2 = 0;
            double fraction1 = 0.0, fraction2 = 0.0;
            first.path.SectionOfVertex(end1, section1, fraction1);
            second.path.SectionOfVertex(end2, section2, fraction2);
            // Fraction 0 on both means that both ends sit on key vertices. The walk may move the
            // ends, so their sections are then looked up again.
            if (fraction1 == 0.0 && fraction2 == 0.0 && WalkKeyVertices(first, second, section1, end1, end2)) {
                first.path.SectionOfVertex(end1, section1, fraction1);
                second.path.SectionOfVertex(end2, section2, fraction2);
            }
            // Section first, then fraction; a tie goes to the first rail. With ends at section 2,
            // fraction 0.5 and section 2, fraction 0.75, the first rail is taken and the second
            // gets a new point at fraction 0.5.
            const bool takeFirst = section1 < section2 || (section1 == section2 && fraction1 <= fraction2);
            Rail& taken = takeFirst ? first : second;
            Rail& other = takeFirst ? second : first;
            const int takenEnd = takeFirst ? end1 : end2;
            const int section = takeFirst ? section1 : section2;
            const double fraction = takeFirst ? fraction1 : fraction2;

            TypedPoint takenPoint = taken.P()[takenEnd];
            const double takenLength = taken.path.GetLength(takenEnd);
            int partnerVertex = 0;
            double partnerLength = 0.0;
            const CPoint2D partnerPosition
                = other.path.PointAtSectionFraction(section, fraction, &partnerVertex, &partnerLength);
            partnerVertex = std::clamp(partnerVertex, 0, other.Count() - 1);
            // This search is made for its effect on `measured` and `skip`; its answer is not used.
            // A pending skip is cleared first, or the call would return without measuring.
            other.skip = false;
            FindRunEnd(other, other.current, other.runStart, &other.base, &partnerVertex);
            TypedPoint partnerPoint{partnerPosition, other.path.GetType(partnerVertex)};

            taken.runStart = takenEnd;
            // The maximum keeps the partner from stepping back when its vertex lies before its
            // scan position, so both positions advance every round and the loop ends.
            other.runStart = std::max(other.current, partnerVertex);

            TypedPoint& point1 = takeFirst ? takenPoint : partnerPoint;
            TypedPoint& point2 = takeFirst ? partnerPoint : takenPoint;
            const double length1 = takeFirst ? takenLength : partnerLength;
            const double length2 = takeFirst ? partnerLength : takenLength;
            // Helpers go into both lists or into neither. The first rail's insertion forces the
            // second; if only the second inserted, the first is called again with force. All this
            // precedes EmitPair, which shifts the remembered lengths.
            const bool firstInserted = InsertRunMidpoints(point1, first, first.kept, length1, false);
            const bool secondInserted = InsertRunMidpoints(point2, second, second.kept, length2, firstInserted);
            if (secondInserted && !firstInserted)
                InsertRunMidpoints(point1, first, first.kept, length1, true);
            EmitPair(first, second, point1, length1, point2, length2);

            first.current = first.runStart + 1;
            second.current = second.runStart + 1;
        }
    }

    /// Gives curve points that sit close to a neighbour a helper point, in both lists alike.
    static void Balance(std::vector<TypedPoint>& primary, std::vector<TypedPoint>* partner)
    {
        for (std::size_t i = 1; i + 1 < primary.size(); ++i) {
            const CPoint2D a = primary[i - 1].point;
            const CPoint2D p = primary[i].point;
            const CPoint2D b = primary[i + 1].point;
            if (primary[i].type != PointKind::Curve
                || (primary[i - 1].type != PointKind::Curve && primary[i + 1].type != PointKind::Curve))
                continue;
            // The share is the distance to the previous point over the way through both
            // neighbours. With points at 0, 10 and 100 it is 0.1, so a helper goes at 10 + 0.25 *
            // 90 = 32.5. With 0, 90 and 100 it is 0.9, and the helper goes at 67.5.
            const double share = PointDistance(p, a) / (PointDistance(b, p) + PointDistance(p, a));
            if (share < kBalancedShare) {
                Insert(primary, partner, i, i + 1, kBalancedShare, i + 1);
                // Steps over the inserted helper here, and over the shifted curve point in the
                // other branch, so that neither is examined again in this pass.
                ++i;
            } else if (share > 1.0 - kBalancedShare) {
                Insert(primary, partner, i - 1, i, 1.0 - kBalancedShare, i);
                ++i;
            }
        }
    }

private:
    static void MergeNearDuplicates(std::vector<TypedPoint>& p)
    {
        for (std::size_t i = 0; i + 1 < p.size();) {
            TypedPoint& first = p[i];
            const TypedPoint& second = p[i + 1];
            // After a merge the index stays put, so a whole cluster collapses into one point, each
            // time compared from the position taken over last.
            if (PointDistance(first.point, second.point) >= kMergeDistance) {
                ++i;
                continue;
            }
            // The merged point moves to the later position and becomes a corner if the later one
            // was a corner. An outline start keeps both its type and its position.
            if (first.type != PointKind::OutlineStart) {
                if (IsCorner(second.type) && second.type != PointKind::OutlineStart)
                    first.type = PointKind::Corner;
                first.point = second.point;
            }
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }

    // Tests the chord from `base` to point c against the points between `start` and c. The base is
    // passed separately because in a paired scan it may differ from the point at `start`.
    bool Accepts(const Rail& rail, int start, int c, const CPoint2D& base) const
    {
        const CPoint2D target = rail.At(c);
        double farthest = 0.0;
        double bending = 0.0;
        for (int i = start + 1; i < c; ++i) {
            const CPoint2D p = rail.At(i);
            farthest = std::max(farthest, DistanceToLine(p, base, target));
            const CPoint2D back = rail.At(i - 1) - p;
            const CPoint2D ahead = rail.At(i + 1) - p;
            // Straight travel puts the ways back and ahead pi apart and adds 0; an angle of 170
            // degrees between them adds about 0.17. Coinciding neighbours have no direction and
            // are left out.
            if (SquaredLength(back) > 0.0 && SquaredLength(ahead) > 0.0)
                bending += std::abs(Vector2(back).AngleTo(Vector2(ahead)) - std::numbers::pi);
        }
        const double chord = PointDistance(target, base);
        if (farthest > m_distance)
            return false;
        // Short chords are excused from the bending limit. At smoothness 42 a chord of 60 passes
        // with bending 0.4 but not 0.6, while a chord of 15 passes with either. From 80 upwards
        // the distance alone decides.
        if (m_smoothness < 30)
            return chord < 50.0 && (bending <= 0.3 || chord <= 5.0);
        if (m_smoothness < 80)
            return chord < 100.0 && (bending <= 0.5 || chord <= 20.0);
        return true;
    }

    /// From a corner followed by curve points: emits the corner, the corners collected before each curve point and
    /// the curve points, and answers the first corner after a curve point as the kept point; -1 when the rail ended
    /// first (everything up to its end is then emitted).
    std::optional<int> WalkToCurves(Rail& rail, int a) const
    {
        // Corners wait here until a curve point proves that the walk applies; without one nothing
        // has been emitted and the caller can still fall back to a run search. Corner, corner,
        // curve, curve, corner emits the first four and answers the fifth. Points of other kinds
        // are passed over.
        std::vector<int> collected;
        bool metCurve = false;
        const auto emit = [&](int i, int type) {
            rail.kept.push_back({rail.At(i), type});
            rail.Remember(rail.path.GetLength(i), rail.At(i));
        };
        for (int i = a + 1; i < rail.Count(); ++i) {
            const int type = rail.Type(i);
            if (type == PointKind::Curve) {
                if (!metCurve)
                    emit(a, OutputType(rail.Type(a)));
                metCurve = true;
                for (const int corner : collected)
                    emit(corner, PointKind::Corner);
                collected.clear();
                emit(i, PointKind::Curve);
            } else if (IsCorner(type)) {
                if (metCurve)
                    return i;
                collected.push_back(i);
            }
        }
        if (!metCurve)
            return std::nullopt;
        // The rail ends in curve points: its last point closes it.
        const int last = rail.Count() - 1;
        // A last point that is a curve point was already emitted in the loop, so it must not be
        // added twice.
        if (rail.Type(last) != PointKind::Curve)
            emit(last, OutputType(rail.Type(last)));
        return -1;
    }

    int RunEndOnPath(Rail& rail) const
    {
        // Measures from the position kept last, which need not be a vertex of this rail.
        const int end = FindRunEnd(rail, rail.current, rail.runStart, &rail.base, nullptr);
        return std::min(end, rail.path.GetPointCount() - 1);
    }

    void CornerPass(Rail& first, Rail& second) const
    {
        const int keys = std::min(first.path.GetKeyCount(), second.path.GetKeyCount());
        // The first and last key vertices stay as they are. The second rail alone decides, and
        // both rails change at the same key so that their runs end alike.
        for (int i = 1; i + 1 < keys; ++i) {
            const int v2 = second.path.GetKeyIndex(i);
            if (second.Type(v2) != PointKind::SmoothBezier || v2 == 0 || v2 + 1 >= second.Count()
                || second.Type(v2 - 1) != PointKind::CurveSample || second.Type(v2 + 1) != PointKind::CurveSample)
                continue;
            const int v1 = first.path.GetKeyIndex(i);
            first.P()[v1].type = PointKind::CurveSample;
            // Types are held by both the points and the path, and the scans read both, so each
            // change has to be written twice.
            first.path.SetType(v1, PointKind::CurveSample);
            second.P()[v2].type = PointKind::CurveSample;
            second.path.SetType(v2, PointKind::CurveSample);
        }
    }

    /// Both run ends sit on key vertices of section h: collects the pairs of curve key vertices that follow, up to
    /// the next pair of corners. When it collected any, the starting pair and the collected pairs are emitted and the
    /// run ends move onto the closing pair; answers whether they moved.
    bool WalkKeyVertices(Rail& first, Rail& second, int h, int& end1, int& end2) const
    {
        const int keys = std::min(first.path.GetKeyCount(), second.path.GetKeyCount());
        std::vector<std::pair<int, int>> pairs;
        std::optional<std::pair<int, int>> closing;
        for (int o = h + 1; o < keys; ++o) {
            const int v1 = first.path.GetKeyIndex(o);
            const int v2 = second.path.GetKeyIndex(o);
            const int t1 = first.path.GetType(v1);
            const int t2 = second.path.GetType(v2);
            if (t1 == PointKind::Curve || t2 == PointKind::Curve) {
                // Giving up is still possible here because nothing is emitted until the whole
                // stretch has been collected.
                if (Abandons(first, o, v1, t1, t2) || Abandons(second, o, v2, t2, t1))
                    return false;
                pairs.push_back({v1, v2});
                continue;
            }
            if ((IsCorner(t1) && IsCorner(t2)) || o == first.path.GetKeyCount() - 1) {
                closing = std::pair{v1, v2};
                break;
            }
        }
        if (pairs.empty())
            return false;
        // Without closing corners the last curve pair closes the stretch. That may empty the list,
        // but the starting pair is put in front next, so the later calls of back() have an
        // element.
        if (!closing) {
            closing = pairs.back();
            pairs.pop_back();
        }
        pairs.insert(pairs.begin(), {end1, end2});
        for (const auto& [v1, v2] : pairs) {
            EmitPair(first, second, {first.At(v1), OutputType(first.path.GetType(v1))}, first.path.GetLength(v1),
                {second.At(v2), OutputType(second.path.GetType(v2))}, second.path.GetLength(v2));
        }
        // The closing pair is not emitted here: it becomes the current run end, and ScanTwo emits
        // it in the same round. Emitting it here too would double it.
        end1 = closing->first;
        end2 = closing->second;
        first.current = std::max(first.current, pairs.back().first + 1);
        second.current = std::max(second.current, pairs.back().second + 1);
        return true;
    }

    /// A curve key vertex facing a corner that ends a section with points of its own cannot be paired.
    static bool Abandons(const Rail& rail, int o, int vertex, int type, int partnerType)
    {
        if (type != PointKind::Corner || partnerType != PointKind::Curve)
            return false;
        // With the previous key at vertex 4 and this corner at 7, two points lie between, so the
        // pairing is given up unless vertex 4 is a curve point.
        const int previous = rail.path.GetKeyIndex(o - 1);
        return vertex - previous > 1 && rail.path.GetType(previous) != PointKind::Curve;
    }

    // Appends to both lists together, which keeps them the same length. The points come by value,
    // so the type change stays local.
    static void EmitPair(
        Rail& first, Rail& second, TypedPoint point1, double length1, TypedPoint point2, double length2)
    {
        point1.type = OutputType(point1.type);
        point2.type = OutputType(point2.type);
        first.kept.push_back(point1);
        second.kept.push_back(point2);
        first.Remember(length1, point1.point);
        second.Remember(length2, point2.point);
    }

    static void Insert(std::vector<TypedPoint>& primary, std::vector<TypedPoint>* partner, std::size_t from,
        std::size_t to, double share, std::size_t at)
    {
        // Both new positions use the same indices and share, and each is computed before its own
        // list is changed.
        const auto between = [&](const std::vector<TypedPoint>& list) {
            return list[from].point + (list[to].point - list[from].point) * share;
        };
        const TypedPoint added{between(primary), PointKind::Curve};
        if (partner && to < partner->size()) {
            const bool curve = (*partner)[from].type == PointKind::Curve || (*partner)[to].type == PointKind::Curve;
            partner->insert(partner->begin() + static_cast<std::ptrdiff_t>(at),
                {between(*partner), curve ? PointKind::Curve : PointKind::Corner});
        }
        primary.insert(primary.begin() + static_cast<std::ptrdiff_t>(at), added);
    }

    // Must stay declared before m_distance, whose initialiser reads it.
    int m_smoothness;
    double m_distance;
};

void FinishList(std::vector<TypedPoint>& list)
{
    if (list.empty())
        return;
    // The end is set before the start is tested, so a list of one point always ends up as a
    // corner, even if it was an outline start.
    list.back().type = PointKind::Corner;
    if (list.front().type != PointKind::OutlineStart)
        list.front().type = PointKind::Corner;
}

} // namespace

// Appends to `out` and leaves what it holds. An empty first rail adds nothing, even when a second
// rail is given; the input rails may be altered on the way.
void CBezierApprox::FitSegment(std::vector<TypedPoint>& rail, std::vector<TypedPoint>& out, double tolerance,
    std::vector<TypedPoint>* secondRail) const
{
    if (rail.empty())
        return;
    const RailReducer reducer(tolerance);
    Rail first;
    first.points = &rail;
    reducer.Prepare(first, !secondRail);
    if (!secondRail || secondRail->empty()) {
        reducer.ScanOne(first);
        RailReducer::Balance(first.kept, nullptr);
        FinishList(first.kept);
        out.insert(out.end(), first.kept.begin(), first.kept.end());
        return;
    }
    Rail second;
    second.points = secondRail;
    reducer.Prepare(second, false);
    reducer.ScanTwo(first, second);
    // Each rail leads once, since a point may crowd its neighbour on one rail only. The second
    // pass also sees the helpers added by the first.
    RailReducer::Balance(first.kept, &second.kept);
    RailReducer::Balance(second.kept, &first.kept);
    FinishList(first.kept);
    FinishList(second.kept);
    // Both lists have equal length, so the appended stretch splits in the middle into the first
    // rail and its partners on the second.
    out.insert(out.end(), first.kept.begin(), first.kept.end());
    out.insert(out.end(), second.kept.begin(), second.kept.end());
}

} // namespace corvantia
