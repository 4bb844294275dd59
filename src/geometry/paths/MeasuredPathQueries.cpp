// Nearest points, crossings and steps along a measured path.
#include "geometry/paths/MeasuredPath.h"

#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// A foot this close to a section end snaps onto it.
constexpr double kSnapToSectionEnd = 0.3;
/// Sections shorter than this give every foot the fraction 0.
constexpr double kShortSection = 0.01;
// IntersectLine uses its margin twice: to skip crossings near the start position and to snap the
// answer to section ends.
constexpr double kDefaultCrossingMargin = 5.0;
/// The chord search stops once its bracket is narrower than this.
constexpr double kChordBracket = 5.0;
/// A chord closer than this to the end takes the end itself.
constexpr double kChordRest = 1.0;
constexpr int kMaxBisections = 64;
/// How far the halfway vertex of a simplified step may lie from its chord.
constexpr double kStepTolerance = 1.5;
constexpr int kStepCandidates[] = {2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96};

constexpr double kNoDistance = std::numeric_limits<double>::max();

// Measures to the endless line through a and b, not to the piece between them.
double DistanceToLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D direction = b - a;
    const CPoint2D offset = p - a;
    return VectorLength(offset - ProjectVector(offset, direction));
}

CPoint2D RoundedPoint(const CPoint2D& p)
{
    return {static_cast<double>(RoundToInt(p.x)), static_cast<double>(RoundToInt(p.y))};
}

} // namespace

// The strict comparison keeps the earlier segment on a tie, such as a foot on a shared vertex. A
// single point has no segment and is answered directly; with no points the distance stays at
// kNoDistance.
CMeasuredPath::Nearest CMeasuredPath::NearestInSegments(const CPoint2D& query, int first, int last) const
{
    Nearest best{kNoDistance, 0, {}, 0.0};
    if (m_points.size() == 1)
        return {query.Distance(m_points[0]), 0, m_points[0], 0.0};
    for (int i = first; i < last; ++i) {
        CPoint2D foot;
        const double distance = PointToSegmentDistance(m_points.at(i), m_points.at(i + 1), query, foot);
        if (distance < best.distance)
            best = {distance, i, foot, m_lengths[i] + foot.Distance(m_points[i])};
    }
    return best;
}

int CMeasuredPath::SectionAtOrBefore(int vertex) const
{
    int section = 0;
    // The last key starts no section, so it is not considered. With keys 0, 4, 9 vertex 3 gives
    // section 0, and vertices 4 and 9 both give section 1.
    for (int k = 0; k < GetKeyCount() - 1 && m_keys[k] <= vertex; ++k)
        section = k;
    return section;
}

// The start of the section is tested first and wins when both ends are within the snap distance.
// The end of a section is reported as fraction 0 of the next one, and as fraction 1 only in the
// last section. For a section from 10 to 30, arc length 29.8 with snap 0.3 gives the next section
// at 0.
void CMeasuredPath::SnapToSection(double arcLength, int& section, double& fraction, double snap, bool testShort) const
{
    fraction = 0.0;
    if (GetKeyCount() < 2)
        return;
    const double start = m_lengths[m_keys[section]];
    const double length = GetSectionLength(section);
    if ((testShort && length < kShortSection) || arcLength - start < snap || length == 0.0)
        return;
    fraction = (arcLength - start) / length;
    if (start + length - arcLength < snap || fraction == 1.0) {
        fraction = 1.0;
        if (section + 1 < GetKeyCount() - 1) {
            ++section;
            fraction = 0.0;
        }
    }
}

CPoint2D CMeasuredPath::PointAt(
    const CPoint2D& query, int& section, double& fraction, bool wantSection, double* distance, double limit) const
{
    const int lastKey = GetKeyCount() - 1;
    int hint = section;
    // No section starts at the last key, so on a closed path that hint wraps round to section 0.
    if (hint == lastKey && IsClosed())
        hint = 0;
    Nearest best{kNoDistance, 0, {}, 0.0};
    bool withinHint = false;
    if (hint >= 0 && hint < lastKey && limit > 0.0) {
        best = NearestInSegments(query, m_keys[hint], m_keys[hint + 1]);
        withinHint = best.distance < limit;
    }
    if (withinHint) {
        section = hint;
    } else {
        // A hinted result at or above the limit is dropped and the whole path is searched afresh.
        best = NearestInSegments(query, 0, GetPointCount() - 1);
        section = 0;
    }
    if (distance)
        *distance = best.distance;
    if (wantSection) {
        if (!withinHint)
            section = SectionAtOrBefore(best.segment);
        SnapToSection(best.arcLength, section, fraction, kSnapToSectionEnd, true);
    } else {
        section = 0;
        const double total = GetTotalLength();
        fraction = total > 0.0 ? best.arcLength / total : 0.0;
    }
    // Snapping changes only the section and fraction; the foot stays where it was found.
    return best.foot;
}

CPoint2D CMeasuredPath::IntersectLine(
    const CPoint2D& a, const CPoint2D& b, double margin, int& section, double& fraction, bool wantSection) const
{
    const double m = margin >= 0.0 ? margin : kDefaultCrossingMargin;
    // Without a start position this makes start + m zero, so every crossing past the first vertex
    // counts. A given start is read as a section and its fraction even when wantSection is false.
    double start = -m;
    if (section >= 0)
        PointAtSectionFraction(section, fraction, nullptr, &start);
    for (int i = 0; i + 1 < GetPointCount(); ++i) {
        CPoint2D crossing;
        double t1 = 0.0;
        double t2 = 0.0;
        if (!IntersectSegments(m_points[i], m_points[i + 1], a, b, crossing, t1, t2))
            continue;
        const double arc = m_lengths[i] + crossing.Distance(m_points[i]);
        // From position 40 with margin 5, a crossing at 45 is still skipped.
        if (arc <= start + m)
            continue;
        if (wantSection) {
            section = SectionAtOrBefore(i);
            SnapToSection(arc, section, fraction, m, false);
        } else {
            section = 0;
            const double total = GetTotalLength();
            fraction = total > 0.0 ? arc / total : 0.0;
        }
        return crossing;
    }
    section = -1;
    return {};
}

// Tests the vertices after the start segment up to the candidate's segment. When there are none
// the worst distance stays 0.
bool CMeasuredPath::ChordFits(const CPoint2D& reference, int startSegment, double distance, double tolerance) const
{
    int segment = 0;
    const CPoint2D candidate = GetPointAtDistance(distance, startSegment, &segment);
    double worst = 0.0;
    for (int v = std::max(startSegment + 1, 0); v <= segment && v < GetPointCount(); ++v)
        worst = std::max(worst, DistanceToLine(m_points[v], reference, candidate));
    return worst <= tolerance;
}

// The first advance is taken at once if its chord fits. If neither it nor the maximum fits, the
// maximum is used all the same.
CPoint2D CMeasuredPath::AdvanceAlongChord(const CPoint2D& reference, double start, double firstAdvance,
    double maxAdvance, double tolerance, double end, double& result) const
{
    if (end < start + firstAdvance) {
        firstAdvance = std::max(end - start, 0.0);
        if (maxAdvance >= firstAdvance)
            maxAdvance = firstAdvance;
    }
    const int startSegment = FindSegment(start, m_cachedSegment);
    double advance = firstAdvance;
    if (!ChordFits(reference, startSegment, start + firstAdvance, tolerance)) {
        advance = maxAdvance;
        if (ChordFits(reference, startSegment, start + maxAdvance, tolerance)) {
            double failing = firstAdvance;
            double fitting = maxAdvance;
            // The bracket works whichever of the two advances is larger. It halves each round, so
            // 80 units shrink below 5 after five rounds, and the advance is left at the last
            // midpoint tried.
            for (int i = 0; i < kMaxBisections; ++i) {
                advance = (failing + fitting) / 2.0;
                if (ChordFits(reference, startSegment, start + advance, tolerance))
                    fitting = advance;
                else
                    failing = advance;
                if (std::abs(fitting - failing) < kChordBracket)
                    break;
            }
        }
    }
    // A remainder shorter than the advance is not left over as a short last step. From 0 to 100
    // with advance 60 and maximum 80 the result is 50, giving two equal halves; with maximum 120
    // it is 100.
    const double rest = end - start - advance;
    const double span = std::abs(end - start);
    if (rest < kChordRest)
        result = end;
    else if (rest >= advance)
        result = start + advance;
    else
        result = maxAdvance / 2.0 > span / 2.0 ? start + span : start + span / 2.0;
    return GetPointAtDistance(result, m_cachedSegment);
}

bool CMeasuredPath::StepFits(int start, int candidate) const
{
    const CPoint2D a = RoundedPoint(m_points.at(start));
    const CPoint2D b = RoundedPoint(m_points.at(candidate));
    const CPoint2D middle = RoundedPoint(m_points.at((start + candidate) / 2));
    // When both ends round to the same grid point there is no chord direction, so the plain
    // distance is used.
    const double off = a == b ? middle.Distance(a) : DistanceToLine(middle, a, b);
    return off <= kStepTolerance;
}

int CMeasuredPath::SimplifyStep(int start, int end) const
{
    if (end <= start + 1)
        return end;
    int furthest = start + 1;
    // Halves the step each round, going forward after a fit and back after a miss. From a miss at
    // 16 it tries 8, then 12 or 4. It can probe below a vertex that already fitted, so `furthest`
    // only ever grows.
    const auto bisectFrom = [&](int failing) {
        int step = (failing - start) / 2;
        int candidate = failing;
        bool fits = false;
        while (step >= 1) {
            candidate = std::min(fits ? candidate + step : candidate - step, end);
            fits = StepFits(start, candidate);
            if (fits)
                furthest = std::max(furthest, candidate);
            if (step == 1 || candidate == end)
                break;
            step /= 2;
        }
        return furthest;
    };
    for (const int step : kStepCandidates) {
        const int candidate = start + step;
        if (candidate > end)
            break;
        if (!StepFits(start, candidate))
            return bisectFrom(candidate);
        furthest = candidate;
    }
    // Reached when every listed step up to `end` fitted; `end` itself may lie between two listed
    // steps or beyond the last.
    if (StepFits(start, end))
        return end;
    return bisectFrom(end);
}

} // namespace corvantia
