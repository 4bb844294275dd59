/*
 * Splits the walk round a shape into two long sides, given a point that marks each end. SetupSides
 * takes five straight stretches round each end, some of which may coincide, pairs them into
 * layouts, drops those whose sides would overlap or be too short, and keeps the one ScoreLayout
 * rates lowest. Side A runs backward through m_sequence and side B forward, both from the first
 * end's stretch to the second's. The sequence and its points' sequenceIndex values must be in
 * place first. Straight runs are found and remembered on the calling thread; scoring only reads
 * the sequence, so layouts can be shared among threads.
 */
#include "fillengine/regions/autodir/AutoStitchDirection.h"

#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/parallel/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kPi = std::numbers::pi;
/// Points this close to the line through a run still belong to the straight run.
constexpr double kStraightTolerance = 0.25;
/// End stretches longer than this many width units are too long.
constexpr double kLongestStretchWidths = 32.0;
/// Width units: a thirtieth of the shape's width.
constexpr double kWidthUnits = 30.0;
constexpr double kEdgeWeight = 5.0;
constexpr double kSharedCoverage = 0.6;
// Nine tenths of pi, or 162 degrees: a corner wider than this hardly turns from the end stretch
// into the side.
constexpr double kSharpEndAngle = 2.827433388230814;
constexpr double kSharpEndPenalty = 6.0;
constexpr double kShortSidesPenalty = 4.0;
constexpr double kTooLongPenalty = 50.0;
constexpr double kSlantedEndPenalty = 2.0;
constexpr double kChordDifference = 5.0;
constexpr double kUnevenChordsSquare = 0.5;
constexpr double kUnevenChords = 2.0;
// A square end's two angles sum to pi, about 3.14, so this limit leaves some room above square.
constexpr double kSquareSum = 4.0;
constexpr double kNoScore = 333333333.0;
// Marks count down in pairs, one pair to a layout: -102 and -103, then -105 and -106.
constexpr int kFirstMark = -102;
constexpr int kMarkStep = 3;
constexpr int kStretchTypes = 5;
constexpr int kSinglePoint = 4;

double Cross(const CPoint2D& a, const CPoint2D& b)
{
    return a.x * b.y - a.y * b.x;
}

/// The angle from (y - x) to (n - x), 0 to 2 pi.
double EndAngle(const CPoint2D& x, const CPoint2D& y, const CPoint2D& n)
{
    const CPoint2D toY = y - x;
    const CPoint2D toN = n - x;
    double angle = Vector2(toN).AngleTo(Vector2(toY));
    if (Cross(toY, toN) < 0.0)
        angle = 2.0 * kPi - angle;
    return angle;
}

// Measured to the endless line through a and b, not to the segment. When a and b coincide there is
// no line, and the distance to a is used.
double LineDistance(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return p.Distance(a);
    return std::fabs(Cross(d, p - a)) / length;
}

} // namespace

// Moves the far end out one position at a time and tests every point between again, because the
// line turns with each new end. A neighbour always passes, having nothing between, so the run is
// at least one step long in a sequence of two or more points.
int CAutoStitchDirection::FindStraightRunEnd(int from, int step, double tolerance) const
{
    const int n = static_cast<int>(m_sequence.size());
    int last = from;
    for (int count = 1; count < n; ++count) {
        const int candidate = Wrap(from + step * count);
        bool straight = true;
        const CDPoint* loose = nullptr;
        for (int k = 1; k < count; ++k) {
            const CDPoint* p = At(Wrap(from + step * k));
            if (LineDistance(*At(from), *At(candidate), *p) > tolerance) {
                straight = false;
                break;
            }
            if (p->ringIndex < 0)
                loose = p;
        }
        if (!straight) {
            // A point with a negative ringIndex met before the bend is taken as the end instead,
            // if it lies within the tolerance of the last good position.
            if (loose && loose->Distance(*At(last)) <= tolerance)
                return loose->sequenceIndex;
            return last;
        }
        last = candidate;
    }
    return from; // the run came full circle
}

int CAutoStitchDirection::StraightRunEnd(int from, int step, StraightRuns& runs) const
{
    for (const StraightRuns::Run& run : runs.found)
        if (run.from == from && run.step == step)
            return run.end;
    const int end = FindStraightRunEnd(from, step, kStraightTolerance);
    runs.found.push_back({from, step, end});
    return end;
}

// Compares steps forward from `from`, so runs across the sequence's start work: with 10 positions,
// from 8, end 1 and target 9, the run goes 3 steps and the target needs 1.
bool CAutoStitchDirection::RunReaches(int from, int target, StraightRuns& runs) const
{
    const int end = StraightRunEnd(from, 1, runs);
    return Wrap(end - from) >= Wrap(target - from);
}

// Types 0 and 1 look both ways from the end itself, types 2 and 3 from its two neighbours, so that
// a lone corner at the end does not stop the run. If one straight run spans both ways, the two
// types of a pair give the same stretch.
CAutoStitchDirection::Stretch CAutoStitchDirection::GetStraightStretch(int type, int end, StraightRuns& runs) const
{
    if (type == kSinglePoint)
        return {end, end};
    if (type <= 1) {
        const int back = StraightRunEnd(end, -1, runs);
        const int ahead = StraightRunEnd(end, 1, runs);
        if (RunReaches(back, ahead, runs))
            return {back, ahead};
        return type == 0 ? Stretch{end, ahead} : Stretch{end, back};
    }
    const int back = StraightRunEnd(Wrap(end - 1), -1, runs);
    const int ahead = StraightRunEnd(Wrap(end + 1), 1, runs);
    if (RunReaches(back, ahead, runs))
        return {back, ahead};
    // The run is walked back from its far end, which may carry it past the neighbour it was first
    // looked for from.
    if (type == 2)
        return {StraightRunEnd(ahead, -1, runs), ahead};
    return {StraightRunEnd(back, 1, runs), back};
}

int CAutoStitchDirection::SequencePosition(const CDPoint* p) const
{
    const int at = p->sequenceIndex;
    if (at < 0 || at >= static_cast<int>(m_sequence.size()))
        return -1;
    return m_sequence[static_cast<std::size_t>(at)] == p ? at : -1;
}

// Adds up penalties for unpaired side points, wide end angles, short sides, long or slanted ends
// and uneven chords. It writes only to `marks`, which must be this layout's own copy.
double CAutoStitchDirection::ScoreLayout(const Layout& layout, bool orientation, std::vector<int>& marks) const
{
    const int a1 = layout.first.first, b1 = layout.first.second, a2 = layout.second.first, b2 = layout.second.second;
    const int mark1 = layout.mark1;
    const int mark2 = layout.mark2;
    const SideRange sideA{a1, a2, -1};
    const SideRange sideB{b1, b2, 1};
    auto inSides = [&](const CDPoint* p) {
        return p->sequenceIndex >= 0 && (sideA.Contains(p->sequenceIndex) || sideB.Contains(p->sequenceIndex));
    };
    auto markBoth = [&](const CDPoint* p, const CDPoint* q, int mark) {
        for (const CDPoint* r : {q, p})
            if (const int at = SequencePosition(r); at >= 0)
                marks[static_cast<std::size_t>(at)] = mark;
    };
    const std::size_t limit = m_sequence.size();

    // Coverage: what the links across the shape leave unpaired along the sides.
    for (int k = a1, steps = 0; k != b1 && steps < static_cast<int>(limit); k = Wrap(k + 1), ++steps)
        for (CDPoint* l : At(k)->links)
            if (inSides(l) && l != At(a1) && l != At(b1))
                markBoth(At(k), l, mark2);
    for (int k = a2, steps = 0; k != b2 && steps < static_cast<int>(limit); k = Wrap(k - 1), ++steps)
        for (CDPoint* l : At(k)->links)
            if (inSides(l) && l != At(a2) && l != At(b2))
                markBoth(At(k), l, mark2);
    // This pass must come last: links between the insides of the two sides overwrite the weaker
    // mark left by links from the end stretches.
    for (int k = a1, steps = 0; steps < static_cast<int>(limit); k = Wrap(k - 1), ++steps) {
        if (k != a1 && k != a2)
            for (CDPoint* l : At(k)->links) {
                const int j = l->sequenceIndex;
                if (j >= 0 && sideB.Contains(j) && j != b1 && j != b2)
                    markBoth(At(k), l, mark1);
            }
        if (k == a2)
            break;
    }
    double score = 0.0;
    // A point paired across the sides costs nothing. With an edge of 10, one linked to an end
    // stretch costs 0.6 * 10 / 5 = 1.2, and an unmarked one costs 2.
    auto coverage = [&](const CDPoint* p, double edge) {
        const int mark = marks[static_cast<std::size_t>(SequencePosition(p))];
        if (mark == mark1)
            return 0.0;
        return (mark == mark2 ? kSharedCoverage : 1.0) * edge / kEdgeWeight;
    };
    for (int k = Wrap(a1 - 1), steps = 0; k != a2 && steps < static_cast<int>(limit); k = Wrap(k - 1), ++steps)
        score += coverage(At(k), At(k)->Distance(*At(Wrap(k + 1))));
    for (int k = Wrap(b1 + 1), steps = 0; k != b2 && steps < static_cast<int>(limit); k = Wrap(k + 1), ++steps)
        score += coverage(At(k), At(k)->Distance(*At(Wrap(k - 1))));

    // End angles: square ends score low.
    const bool single1 = a1 == b1;
    const bool single2 = a2 == b2;
    const CDPoint& pa1 = *At(a1);
    const CDPoint& pb1 = *At(b1);
    const CDPoint& pa2 = *At(a2);
    const CDPoint& pb2 = *At(b2);
    const CDPoint& na1 = *At(Wrap(a1 - 1));
    const CDPoint& nb1 = *At(Wrap(b1 + 1));
    const CDPoint& na2 = *At(Wrap(a2 + 1));
    const CDPoint& nb2 = *At(Wrap(b2 - 1));
    // At a single-point end the neighbour on the other side stands in for the missing second
    // corner, so both angles describe the same tip.
    const double rawA1 = EndAngle(pa1, single1 ? nb1 : pb1, na1);
    const double rawB1 = EndAngle(pb1, single1 ? na1 : pa1, nb1);
    const double rawA2 = EndAngle(pa2, single2 ? nb2 : pb2, na2);
    const double rawB2 = EndAngle(pb2, single2 ? na2 : pa2, nb2);
    // A and B look along the stretch from opposite corners, so one of each pair is turned round.
    // With orientation true, a1 (0,0), b1 (10,0) and sides going straight up, the raw angles are
    // 90 and 270 degrees, and both become 90.
    const double angleA1 = orientation ? rawA1 : 2.0 * kPi - rawA1;
    const double angleB1 = orientation ? 2.0 * kPi - rawB1 : rawB1;
    const double angleA2 = orientation ? 2.0 * kPi - rawA2 : rawA2;
    const double angleB2 = orientation ? rawB2 : 2.0 * kPi - rawB2;
    const double sum1 = angleA1 + angleB1;
    const double sum2 = angleA2 + angleB2;
    // Nothing is gained below pi, so an end whose sides close in scores the same as a square one.
    score += std::max(sum1, kPi) + std::max(sum2, kPi);
    if (!single1 && (angleA1 > kSharpEndAngle || angleB1 > kSharpEndAngle))
        score += kSharpEndPenalty;
    if (!single2 && (angleA2 > kSharpEndAngle || angleB2 > kSharpEndAngle))
        score += kSharpEndPenalty;
    const double sides = GetArcDistance(-1, &pa1, &pa2) + GetArcDistance(1, &pb1, &pb2);
    const double stretches = GetArcDistance(0, &pa1, &pb1) + GetArcDistance(0, &pa2, &pb2);
    if (sides < stretches)
        score += kShortSidesPenalty;

    if (layout.tooLong1)
        score += kTooLongPenalty;
    if (layout.tooLong2)
        score += kTooLongPenalty;

    // Takes raw angles, which turn opposite ways at the two ends, hence the mirroring when ef
    // passes pi. Corners under 90 degrees count as 90. Corners of 100 and 150 exceed square by 70
    // in all and pass; 120 and 160 exceed it by 100 and are slanted. Single points and ends with a
    // ringIndex of 0 or more count as slanted unmeasured.
    auto slanted = [&](const CDPoint& first, const CDPoint& second, double e, double f) {
        if (first.ringIndex >= 0 || second.ringIndex >= 0 || &first == &second)
            return true;
        double ef = 2.0 * kPi - e;
        double ff = f;
        if (ef > kPi) {
            ef = 2.0 * kPi - ef;
            ff = 2.0 * kPi - ff;
        }
        ef = std::max(ef, kPi / 2.0);
        ff = std::max(ff, kPi / 2.0);
        return std::fabs(ef - kPi / 2.0) + std::fabs(ff - kPi / 2.0) > kPi / 2.0;
    };
    if (slanted(pa1, pb1, rawA1, rawB1))
        score += kSlantedEndPenalty;
    if (slanted(pa2, pb2, rawA2, rawB2))
        score += kSlantedEndPenalty;

    // Chords of 12 and 5 differ by 7 and are penalised, but less when both ends are near square.
    if (std::fabs(pa1.Distance(pb1) - pa2.Distance(pb2)) > kChordDifference)
        score += (sum1 < kSquareSum && sum2 < kSquareSum) ? kUnevenChordsSquare : kUnevenChords;
    return score;
}

// The ranges are reset first and stay at -1 when an end is null, the sequence is empty or no
// layout is left. At raises on -1, so the sides must be set before SampleSides is called.
void CAutoStitchDirection::SetupSides(CDPoint* end1, CDPoint* end2)
{
    m_rangeA = {-1, -1, -1};
    m_rangeB = {-1, -1, 1};
    if (!end1 || !end2 || m_sequence.empty())
        return;
    const double perimeter = Perimeter();
    const double area = std::fabs(GetSequenceArea());
    // Solves for the rectangle with this perimeter and area. For 300 by 60, the perimeter is 720
    // and the area 18000, the root is 480, the length (480 + 720) / 4 = 300 and the width 60,
    // giving a scale of 2 and a longest stretch of 64. Rounder shapes than a square would make the
    // root negative, so it is held at 0.
    const double discriminant = std::max(perimeter * perimeter - 16.0 * area, 0.0);
    const double widthScale = std::max(area / ((std::sqrt(discriminant) + perimeter) * 0.25) / kWidthUnits, 1.0);
    const double longest = kLongestStretchWidths * widthScale;

    // The straight stretches round each end, one of each type, and every layout of the sides between two of them
    // that leaves the sides apart and longer than the stretches.
    std::array<Stretch, kStretchTypes> around1;
    std::array<Stretch, kStretchTypes> around2;
    StraightRuns runs;
    for (int type = 0; type < kStretchTypes; ++type) {
        around1[static_cast<std::size_t>(type)] = GetStraightStretch(type, end1->sequenceIndex, runs);
        around2[static_cast<std::size_t>(type)] = GetStraightStretch(type, end2->sequenceIndex, runs);
    }
    std::vector<Layout> layouts;
    int mark1 = kFirstMark;
    int mark2 = kFirstMark - 1;
    for (const Stretch& round1 : around1) {
        for (const Stretch& round2 : around2) {
            Stretch s1 = round1;
            Stretch s2 = round2;
            const double length1 = GetArcDistance(0, At(s1.first), At(s1.second));
            const double length2 = GetArcDistance(0, At(s2.first), At(s2.second));
            // Puts the stretch's shorter way round on the forward walk from first to second, so
            // that side A leaves backward and side B forward without crossing it.
            if (GetArcDistance(1, At(s1.first), At(s1.second)) > GetArcDistance(-1, At(s1.first), At(s1.second)))
                std::swap(s1.first, s1.second);
            const CDPoint* a1 = At(s1.first);
            const CDPoint* b1 = At(s1.second);
            const double kept = GetArcDistance(-1, a1, At(s2.first)) + GetArcDistance(1, b1, At(s2.second));
            const double swapped = GetArcDistance(-1, a1, At(s2.second)) + GetArcDistance(1, b1, At(s2.first));
            // The wrong pairing runs both sides over the second stretch. On a perimeter of 100
            // with a1 at 0, b1 at 10 and the stretch from 50 to 60, ending A at 60 and B at 50
            // gives 80 in all, the other way 100.
            if (swapped < kept)
                std::swap(s2.first, s2.second);
            const double sides = GetArcDistance(-1, a1, At(s2.first)) + GetArcDistance(1, b1, At(s2.second));
            const SideRange stretch1{s1.first, s1.second, 1};
            // Side B arrives at the second stretch first when walking forward, so the stretch runs
            // from second to first.
            const SideRange stretch2{s2.second, s2.first, 1};
            if ((length1 + length2) / 2.0 > sides || stretch1.Contains(s2.first) || stretch1.Contains(s2.second)
                || stretch2.Contains(s1.first) || stretch2.Contains(s1.second))
                continue;
            layouts.push_back({s1, s2, length1 > longest, length2 > longest, mark1, mark2});
            mark1 -= kMarkStep;
            mark2 -= kMarkStep;
        }
    }

    // Each layout is scored on marks of its own, so that the layouts can be scored on any thread; the first of
    // the lowest scores wins.
    const bool orientation = GetSequenceOrientation() != 0;
    std::vector<int> unmarked(m_sequence.size());
    // Positions no link marks keep this value, and count in full unless it equals one of the
    // layout's marks.
    for (std::size_t k = 0; k < unmarked.size(); ++k)
        unmarked[k] = m_sequence[k]->connectionId;
    std::vector<double> scores(layouts.size());
    // Each task copies the marks and writes its own slot of scores, so tasks share nothing they
    // change.
    WorkerPool::RunShared(static_cast<int>(layouts.size()), AvailableProcessors(), [&](int i) {
        std::vector<int> marks = unmarked;
        scores[static_cast<std::size_t>(i)] = ScoreLayout(layouts[static_cast<std::size_t>(i)], orientation, marks);
    });
    double best = kNoScore;
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (scores[i] < best) {
            best = scores[i];
            const Layout& layout = layouts[i];
            m_rangeA = {layout.first.first, layout.second.first, -1};
            m_rangeB = {layout.first.second, layout.second.second, 1};
        }
}

} // namespace corvantia
