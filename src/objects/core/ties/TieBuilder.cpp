/*
 * Computes the tie stitches for the start or the end of a stitch array. The two functions at the
 * bottom check that there are two stitches to take a direction from, then pass control to
 * TieInBuilder or TieOffBuilder, which pick a pattern by style. Styles 1 and 2 copy existing
 * stitches; the others calculate positions from the direction of a nearby stitch or from the
 * object's geometry. Results go through TieWriter, which marks them with the tie attribute. The
 * builders keep references to the caller's vectors, so stitches and target must be different
 * vectors.
 */
#include "objects/core/ties/TieBuilder.h"

#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvantia {

namespace {

/// Shortest tie length that the count rule and the single-stitch form work with.
constexpr double kMinimumTieLength = 4.0;
/// A first or last stitch shorter than this makes the automatic count drop stitches.
constexpr double kCountReferenceLength = 16.0;
/// Styles 3 and 4 look for the first stitch farther than this from the end.
constexpr double kFarStitchDistance = 8.0;
/// Largest share of the end stitch that a zigzag tie may cover.
constexpr double kMaxZigzagShare = 0.8;
/// Each zigzag stitch reverses and shortens the previous one by this factor.
constexpr double kZigzagDecay = -0.667;
/// Length below which a vector is taken as no vector at all.
constexpr double kNoLength = 0.00001;
/// An automatic tie-in along the path needs a path longer than this.
constexpr double kMinimumAutoPathLength = 20.0;
/// The last stitch of a sequin end is shortened to this length before the tie runs along it.
constexpr double kSequinEndLength = 7.0;

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double f, Vec a)
{
    return {f * a.x, f * a.y};
}
double Length(Vec v)
{
    return std::hypot(v.x, v.y);
}

/// Adds half a unit away from zero and truncates.
double RoundAwayFromZero(double v)
{
    // 2.5 becomes 3 and -2.5 becomes -3, so an offset and its opposite round to mirror images.
    if (v > 0.0)
        return std::trunc(v + 0.5);
    if (v < 0.0)
        return std::trunc(v - 0.5);
    return 0.0;
}

Vec RoundAwayFromZero(Vec v)
{
    return {RoundAwayFromZero(v.x), RoundAwayFromZero(v.y)};
}
// Halves go upwards, so -2.5 becomes -2, unlike in RoundAwayFromZero. Zigzag positions are rounded
// this way, pattern offsets the other way.
Vec RoundToNearest(Vec v)
{
    return {std::floor(v.x + 0.5), std::floor(v.y + 0.5)};
}

/// The vector with length L, its components rounded away from zero; a zero vector stays zero.
Vec StretchToLength(Vec v, double length)
{
    const double current = Length(v);
    if (current == 0.0)
        return v;
    // Rounding the components makes the length approximate: (3, 3) stretched to 4 gives 2.83 on
    // each axis, which rounds back to (3, 3) with length 4.24.
    return RoundAwayFromZero((length / current) * v);
}

Vec WholePosition(const CExpandedPoint& stitch)
{
    // Directions and distances are measured between these rounded positions, not between the exact
    // ones.
    const CPoint2D p = stitch.GetPoint2D();
    return RoundToNearest({p.x, p.y});
}

Vec ToVec(const CPoint2D& p)
{
    return {p.x, p.y};
}

/// Position along a polyline at an arc length, clamped to its ends.
Vec PointAtLength(const std::vector<CPoint2D>& path, double at)
{
    if (path.empty())
        return {};
    double walked = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec a = ToVec(path[i - 1]);
        const Vec b = ToVec(path[i]);
        const double piece = Length(b - a);
        // On the path (0,0), (10,0), (10,10) the length 15 lies 5 into the second piece and gives
        // (10,5). The test for a positive piece keeps repeated points from causing a division by
        // zero.
        if (walked + piece >= at && piece > 0.0)
            return a + ((at - walked) / piece) * (b - a);
        walked += piece;
    }
    return ToVec(path.back());
}

double PathLength(const std::vector<CPoint2D>& path)
{
    double total = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += Length(ToVec(path[i]) - ToVec(path[i - 1]));
    return total;
}

/// Appends tie stitches to the target: built positions become plain stitches, copies keep their code.
class TieWriter {
public:
    explicit TieWriter(std::vector<CExpandedPoint>& target) : m_target(target) { }

    void Emit(Vec p) { m_target.emplace_back(0, CPoint2D(p.x, p.y), kTieStitchAttribute); }

    void Copy(const CExpandedPoint& stitch)
    {
        // The attribute is changed on a local copy, so the source stitch keeps its own.
        CExpandedPoint copy(stitch);
        copy.SetAttribute(kTieStitchAttribute);
        m_target.push_back(copy);
    }

    /// Emits the points of a cycle, round and round, until count stitches stand.
    template <std::size_t N> void EmitCycle(const std::array<Vec, N>& cycle, int count)
    {
        for (int i = 0; i < count; ++i)
            Emit(cycle[static_cast<std::size_t>(i) % N]);
    }

private:
    std::vector<CExpandedPoint>& m_target;
};

/// The automatic count of zigzag stitches: fewer when the end stitch is short.
int ZigzagCount(double endStitchLength, double clampedLength)
{
    // With a clamped length of 4, an end stitch of 10 brings reach from 16 to 12 to 8 and leaves a
    // count of 1. Below 8 the count falls to 0, which selects the single-stitch form. The clamped
    // length is at least 4, so reach shrinks on every pass.
    int n = 3;
    if (endStitchLength < kCountReferenceLength) {
        double reach = kCountReferenceLength;
        while (n > 0 && reach > endStitchLength) {
            reach -= clampedLength;
            --n;
        }
    }
    return n;
}

int CountOr(int requested, int fallback)
{
    return requested > 0 ? requested : fallback;
}

/// Index bouncing between 2 and 0: 2, 1, 0, 1, 2, 1, 0, ...
int BouncingIndex(int i)
{
    // Phases 0 to 3 give 2, 1, 0, 1. The index can be 2, so callers need at least three stitches.
    const int phase = i % 4;
    return phase == 3 ? 1 : 2 - phase;
}

// Builds the tie that stands in front of stitch 0. The pattern sizes use the width as set, while
// the stitch count and the single-stitch form use the width raised to at least 4.
class TieInBuilder {
public:
    TieInBuilder(
        const std::vector<CExpandedPoint>& stitches, const TieSettings& settings, std::vector<CExpandedPoint>& target)
        : m_stitches(stitches), m_settings(settings), m_out(target), m_length(settings.width),
          m_clampedLength(std::max(settings.width, kMinimumTieLength))
    {
    }

    void Build(const TieEndGeometry* geometry)
    {
        // Style 0 and any style outside 1 to 4 take the automatic branch, where AlongPath may
        // decline before it has emitted anything and Zigzag takes over.
        switch (m_settings.style) {
        case 1:
            return Alternate();
        case 2:
            return Bounce();
        case 3:
            return Cross();
        case 4:
            return Triangle();
        default:
            if (geometry && AlongPath(*geometry))
                return;
            return Zigzag();
        }
    }

private:
    Vec S(std::size_t i) const { return WholePosition(m_stitches[i]); }

    void Alternate()
    {
        if (m_stitches.size() < 4)
            return;
        // A count of 0 or less gives one stitch, a copy of stitch 1. A count of 3 gives stitches
        // 1, 0, 1.
        const int n = std::max(1, m_settings.numStitches);
        for (int i = 0; i < n; ++i)
            m_out.Copy(m_stitches[i % 2 == 0 ? 1 : 0]);
    }

    void Bounce()
    {
        if (m_stitches.size() < 4)
            return;
        // The default of two copies stitches 2 and 1, which leads back towards stitch 0, where the
        // array itself begins.
        const int n = CountOr(m_settings.numStitches, 2);
        for (int i = 0; i < n; ++i)
            m_out.Copy(m_stitches[static_cast<std::size_t>(BouncingIndex(i))]);
    }

    /// The first stitch farther than the limit from the first one, as offset from it.
    bool FirstFarOffset(double limit, Vec& offset, double& distance) const
    {
        // Offset and distance are overwritten for each stitch tried, so they describe a far stitch
        // only when the result is true.
        for (std::size_t j = 1; j < m_stitches.size(); ++j) {
            offset = S(j) - S(0);
            distance = Length(offset);
            if (distance > limit)
                return true;
        }
        return false;
    }

    void Cross()
    {
        Vec d;
        double dist = 0.0;
        if (!FirstFarOffset(kFarStitchDistance, d, dist))
            return;
        // The distance is above 8 here, so the division is sound. With width 4 and d = (10, 0) the
        // offset is (8, 0), and the stitches fall on stitch 0, 8 ahead of it and 8 behind it.
        const Vec o = RoundAwayFromZero((2.0 * m_length / dist) * d);
        const Vec s0 = S(0);
        m_out.EmitCycle(std::array<Vec, 3>{s0, s0 + o, s0 - o}, CountOr(m_settings.numStitches, 3));
    }

    void Triangle()
    {
        Vec d;
        double dist = 0.0;
        // The limit is the tie length itself, not the fixed distance that Cross uses.
        if (!FirstFarOffset(m_length, d, dist))
            return;
        const Vec o = RoundAwayFromZero((m_length / dist) * d);
        // q is o turned by a quarter turn. With width 4 and d along x, o is (4, 0) and q is (0,
        // -4), so the corners lie at (4, -4), (4, 4) and (8, 0) from stitch 0.
        const Vec q{o.y, -o.x};
        const Vec s0 = S(0);
        m_out.EmitCycle(std::array<Vec, 3>{s0 + o + q, s0 + o - q, s0 + 2.0 * o}, CountOr(m_settings.numStitches, 3));
    }

    /// Automatic tie-in along the middle of a column-like object; false when the path is too short
    /// or the count has no pattern, so that the zigzag form is used instead.
    bool AlongPath(const TieEndGeometry& geometry)
    {
        const int n = CountOr(m_settings.numStitches, 3);
        // There are patterns for 3, 4 and 5 stitches. A path of exactly 20 still counts as too
        // short.
        if (n < 3 || n > 5 || PathLength(geometry.path) <= kMinimumAutoPathLength)
            return false;
        static constexpr double kAt3[] = {15, 21, 12};
        static constexpr double kAt4[] = {21, 15, 20, 12};
        static constexpr double kAt5[] = {15, 21, 14, 20, 12};
        const double* at = n == 3 ? kAt3 : n == 4 ? kAt4 : kAt5;
        // The tables hold arc lengths for a tie length of 6, and u scales them. Width 4 turns 15,
        // 21, 12 into 10, 14, 8; a width of 0 or less uses the tables unscaled.
        const double u = m_length / 6.0 > 0.0 ? m_length / 6.0 : 1.0;
        Vec last;
        for (int i = 0; i < n; ++i) {
            last = PointAtLength(geometry.path, at[i] * u);
            m_out.Emit(last);
        }
        // One stitch is added beyond the count to lead back to the start. For width 6 on a
        // straight path that begins at stitch 0, the last stitch stands at 12, and middle, p and
        // the added stitch all at 6.
        const Vec middle = 0.5 * (last + S(0));
        const Vec p = PointAtLength(geometry.path, 6.0 * u);
        m_out.Emit(0.5 * (middle + p));
        return true;
    }

    void Zigzag()
    {
        const Vec s0 = S(0);
        const Vec s1 = S(1);
        const Vec d = s1 - s0;
        // When both stitches coincide, d stays zero and the tie falls on that spot; the 1 merely
        // avoids dividing by zero.
        double dist = Length(d);
        if (dist == 0.0)
            dist = 1.0;
        int n = ZigzagCount(dist, m_clampedLength);
        if (m_settings.numStitches > 0)
            n = m_settings.numStitches;
        if (n > 0) {
            // With width 4, a stitch of 20 and a count of 3, the share is 12 / 20 = 0.6. The steps
            // are then about 12, -8 and 5.3, which puts the stitches 12, 4 and 9 from stitch 0.
            // The cap keeps the first step within 0.8 of the stitch unless it is stretched below.
            double g = std::min(n * m_length / dist, kMaxZigzagShare);
            Vec cur = s0;
            for (int i = 0; i < n; ++i) {
                Vec s = g * d;
                const double len = Length(s);
                // Steps that have shrunk below the tie length plus 1 are brought to about the tie
                // length, so later stitches do not become tiny.
                if (len >= kNoLength && len < m_length + 1.0)
                    s = StretchToLength(s, m_length);
                cur = RoundToNearest(cur + s);
                m_out.Emit(cur);
                g *= kZigzagDecay;
            }
            return;
        }
        // Count 0 means a short stitch. For width 4 and a stitch of 7, v is 2 long, gets stretched
        // to 4, and the single stitch lands 3 from stitch 0. A stitch shorter than 6 puts it on s1
        // instead.
        Vec v = (m_clampedLength / 2.0 / dist) * d;
        if (Length(v) < m_length + 1.0)
            v = StretchToLength(v, m_length);
        m_out.Emit(m_clampedLength + 2.0 > dist ? s1 : RoundToNearest(s1 - v));
    }

    const std::vector<CExpandedPoint>& m_stitches;
    const TieSettings& m_settings;
    TieWriter m_out;
    double m_length;
    double m_clampedLength;
};

// Works from the last stitch backwards, much as TieInBuilder works from the first. It also reads
// the target, because a stitch already there becomes the real end for Zigzag.
class TieOffBuilder {
public:
    TieOffBuilder(
        const std::vector<CExpandedPoint>& stitches, const TieSettings& settings, std::vector<CExpandedPoint>& target)
        : m_stitches(stitches), m_settings(settings), m_target(target), m_out(target), m_length(settings.width),
          m_clampedLength(std::max(settings.width, kMinimumTieLength))
    {
    }

    void Build(const TieEndGeometry* geometry, TieSequinForm sequin)
    {
        switch (m_settings.style) {
        case 1:
            return Alternate();
        case 2:
            return Bounce();
        case 3:
            return Cross();
        case 4:
            return Triangle();
        default:
            // With geometry there is no fallback to the zigzag, and the sequin form plays no part;
            // Zigzag is the one pattern that reads it.
            if (geometry)
                return AcrossEnd(*geometry);
            return Zigzag(sequin);
        }
    }

private:
    /// Stitch counted from the end: 0 the last, 1 the second-to-last.
    const CExpandedPoint& FromEnd(std::size_t i) const { return m_stitches[m_stitches.size() - 1 - i]; }
    Vec E(std::size_t i) const { return WholePosition(FromEnd(i)); }

    void Alternate()
    {
        if (m_stitches.size() < 4)
            return;
        // A count of 0 or less copies the second-to-last stitch once; further stitches alternate
        // between the last and the second-to-last.
        const int n = std::max(1, m_settings.numStitches);
        for (int i = 0; i < n; ++i)
            m_out.Copy(FromEnd(i % 2 == 0 ? 1 : 0));
    }

    void Bounce()
    {
        if (m_stitches.size() < 4)
            return;
        // The default of two copies the third-to-last stitch and then the second-to-last.
        const int n = CountOr(m_settings.numStitches, 2);
        for (int i = 0; i < n; ++i)
            m_out.Copy(FromEnd(static_cast<std::size_t>(BouncingIndex(i))));
    }

    void Cross()
    {
        const Vec se = E(0);
        // Just the second-to-last stitch is measured, with no search further back. The cycle
        // closes on the last stitch, so the default of three ends there.
        const Vec d = E(1) - se;
        const double dist = Length(d);
        if (!(dist > kFarStitchDistance))
            return;
        const Vec o = RoundAwayFromZero((2.0 * m_length / dist) * d);
        m_out.EmitCycle(std::array<Vec, 3>{se - o, se + o, se}, CountOr(m_settings.numStitches, 3));
    }

    void Triangle()
    {
        const Vec se = E(0);
        // The search stops short of stitch 0, so an array of two stitches gets no triangle.
        for (std::size_t j = 1; j + 1 < m_stitches.size(); ++j) {
            const Vec d = E(j) - se;
            const double dist = Length(d);
            if (dist <= m_length)
                continue;
            const Vec o = RoundAwayFromZero((m_length / dist) * d);
            const Vec q{o.y, -o.x};
            // These are the corners of the tie-in triangle in reverse order, far tip first.
            m_out.EmitCycle(
                std::array<Vec, 3>{se + 2.0 * o, se + o - q, se + o + q}, CountOr(m_settings.numStitches, 3));
            return;
        }
    }

    /// Automatic tie-off of a column-like object: short stitches across the end, more for wider ends.
    void AcrossEnd(const TieEndGeometry& geometry)
    {
        static constexpr double kOffsets[] = {-3, 3, -4, 2, 8};
        constexpr int kMaxOffsets = static_cast<int>(std::size(kOffsets));
        // The offsets are meant for a tie length of 6 and scale with it, as in AlongPath.
        const double u = m_length / 6.0 > 0.0 ? m_length / 6.0 : 1.0;
        const double width = geometry.railDistance[0] + geometry.railDistance[1];
        // Rail distances of 10 and 8 make a width of 18 and so three stitches, at -2, 2 and -2.67
        // along the direction for tie length 4. A requested count is capped at the size of the
        // table.
        int n = width >= 40 ? 5 : width >= 25 ? 4 : width >= 15 ? 3 : 2;
        n = std::min(CountOr(m_settings.numStitches, n), kMaxOffsets);
        const Vec centre = ToVec(geometry.centre);
        const Vec direction = ToVec(geometry.direction);
        for (int i = 0; i < n; ++i)
            m_out.Emit(centre + (u * kOffsets[i]) * direction);
    }

    void Zigzag(TieSequinForm sequin)
    {
        Vec se = E(0);
        Vec sp = E(1);
        // The tie needs a direction. If the last two stitches coincide, the third-to-last supplies
        // it, and failing that a step of 1 along x.
        if (sp.x == se.x && sp.y == se.y && m_stitches.size() > 2)
            sp = E(2);
        if (sp.x == se.x && sp.y == se.y)
            sp.x += 1.0;
        // A stitch already in the target lies behind the array, so the tie starts from it and runs
        // back towards the array's last stitch. This replaces the choice made above.
        if (!m_target.empty()) {
            sp = se;
            se = WholePosition(m_target.back());
        }

        Vec d = sp - se;
        double dist = Length(d);
        bool sequinForm = false;
        if (sequin != TieSequinForm::None && dist > kSequinEndLength) {
            const double f = kSequinEndLength / dist;
            // Truncation can make the vector shorter than 7: (12, 16) scales to (4.2, 5.6) and
            // becomes (4, 5). The distance is therefore measured again.
            d = {std::trunc(d.x * f), std::trunc(d.y * f)};
            dist = Length(d);
            sequinForm = true;
        }
        // The turn also applies to an end too short to be shortened. It keeps the length, so dist
        // stays valid.
        if (sequin == TieSequinForm::TurnedEnd)
            d = {-d.y, d.x};
        if (dist == 0.0)
            dist = 1.0;

        int n = ZigzagCount(dist, m_clampedLength);
        double g = m_clampedLength / dist;
        if (sequinForm) {
            n = 2;
            g = kMaxZigzagShare;
        }
        // A requested count replaces the automatic one, also the two stitches of the sequin form.
        if (m_settings.numStitches > 0)
            n = m_settings.numStitches;

        if (n > 0) {
            // On a vector of length 7 these are steps of 5 forward, 6 back and 4 forward.
            static constexpr double kSequinFactors[] = {5.0 / 7.0, -6.0 / 7.0, 4.0 / 7.0};
            g = std::min(n * g, kMaxZigzagShare);
            Vec cur = se;
            for (int i = 0; i < n; ++i) {
                const bool fixed = sequinForm && i < 3;
                const double factor = fixed ? kSequinFactors[i] : g;
                // Sets g to the third fixed factor, so the decay below gives a fourth stitch that
                // reverses and shortens the third.
                if (sequinForm && i == 2)
                    g = kSequinFactors[2];
                Vec s = factor * d;
                if (Length(s) < m_length + 1.0)
                    s = StretchToLength(s, m_length);
                cur = RoundToNearest(cur + s);
                m_out.Emit(cur);
                g *= kZigzagDecay;
            }
            return;
        }
        Vec v = (m_clampedLength / 2.0 / dist) * d;
        const double len = Length(v);
        if (len >= kNoLength && len < m_length + 1.0)
            v = StretchToLength(v, m_length);
        // An end stitch shorter than 6 gets its tie directly on sp. With width 4 and a length of
        // 7, v is stretched from 2 to 4 and the stitch lands 3 from the end.
        m_out.Emit(dist < 6.0 ? sp : RoundToNearest(sp - v));
    }

    const std::vector<CExpandedPoint>& m_stitches;
    const TieSettings& m_settings;
    const std::vector<CExpandedPoint>& m_target;
    TieWriter m_out;
    double m_length;
    double m_clampedLength;
};

} // namespace

void BuildBuiltInTieIn(const std::vector<CExpandedPoint>& stitches, const TieSettings& settings,
    const TieEndGeometry* geometry, std::vector<CExpandedPoint>& target)
{
    // Clearing comes before the size check, so too few stitches leave an empty target and not an
    // old tie.
    target.clear();
    if (stitches.size() < 2)
        return;
    TieInBuilder(stitches, settings, target).Build(geometry);
}

void BuildBuiltInTieOff(const std::vector<CExpandedPoint>& stitches, const TieSettings& settings,
    const TieEndGeometry* geometry, TieSequinForm sequin, std::vector<CExpandedPoint>& target)
{
    // With too few stitches the target keeps whatever it already held.
    if (stitches.size() < 2)
        return;
    TieOffBuilder(stitches, settings, target).Build(geometry, sequin);
}

} // namespace corvantia
