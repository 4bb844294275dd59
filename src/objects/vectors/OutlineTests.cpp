/*
 * Casts a horizontal ray from a point and adds up signed edge crossings to tell inside from
 * outside, and separately folds a point list with its Bezier handles into two 16-bit sums.
 * PointInContours passes neighbouring points of a contour to EdgeCrossing, keeps a tally per
 * contour and puts the total through ApplyFillRule. The checksum sends points and handles in list
 * order through a ChecksumMixer that lives for one call, so only the sums carry over from one list
 * to the next.
 */
#include "objects/vectors/OutlineTests.h"

#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/Outlines.h"

#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Checksum coordinates are tenths of a unit, lifted so that small negative values stay positive.
constexpr double kChecksumScale = 10.0;
constexpr double kChecksumLift = 10000.0;

bool StartsContour(const DigitizePt& point)
{
    return point.GetType() == PointKind::OutlineStart;
}

/// The x where the edge from a to b crosses the height y.
double CrossingX(double y, const CPoint2D& a, const CPoint2D& b)
{
    return a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
}

std::uint16_t ChecksumCoordinate(double v)
{
    // Adding 0.5 before the floor rounds to the nearest tenth: 12.34 gives 10123 and -5.0 gives
    // 9950. The mask then wraps larger values modulo 65536.
    const auto whole = static_cast<std::int64_t>(std::floor(v * kChecksumScale + 0.5 + kChecksumLift));
    return static_cast<std::uint16_t>(whole & 0xFFFF);
}

/// Mixes one point, handle or step into the running sums.
class ChecksumMixer {
public:
    ChecksumMixer(ChecksumSums sums, ChecksumMode mode, bool relative, const CGeneralTransformation* transformation)
        : m_sums(sums), m_mode(mode), m_relative(relative), m_transformation(transformation)
    {
    }

    void Add(CPoint2D position, std::uint16_t kind)
    {
        // The untransformed position is the one remembered, because it is transformed again as the
        // start of the next step.
        const CPoint2D untransformed = position;
        CPoint2D previous = m_previous;
        if (m_transformation) {
            m_transformation->TransformPoint(position);
            m_transformation->TransformPoint(previous);
        }
        const bool first = !m_hasPrevious;
        m_previous = untransformed;
        m_hasPrevious = true;
        // In the relative form the first point has no step behind it, so it adds nothing, not even
        // its kind.
        if (m_relative && first)
            return;
        const CPoint2D value = m_relative ? position - previous : position;
        Mix(ChecksumCoordinate(value.x), ChecksumCoordinate(value.y), kind);
    }

    ChecksumSums Sums() const { return m_sums; }

private:
    void Mix(std::uint16_t x, std::uint16_t y, std::uint16_t kind)
    {
        std::uint16_t& s1 = m_sums.sum1;
        std::uint16_t& s2 = m_sums.sum2;
        if (m_mode == ChecksumMode::Fletcher) {
            // The second sum adds up the successive values of the first, which makes the order
            // count. From zero sums, x 10010, y 10020 and kind 1 leave 20031 and 50071.
            for (const std::uint16_t v : {x, y, kind}) {
                s1 = static_cast<std::uint16_t>(s1 + v);
                s2 = static_cast<std::uint16_t>(s2 + s1);
            }
            return;
        }
        // The extra 1 lets a point change the sums even when its coordinates and kind are all 0.
        s1 = static_cast<std::uint16_t>(s1 + x + kind + 1);
        s2 = static_cast<std::uint16_t>(s2 + y + kind + 1);
    }

    ChecksumSums m_sums;
    ChecksumMode m_mode;
    bool m_relative;
    const CGeneralTransformation* m_transformation;
    CPoint2D m_previous;
    bool m_hasPrevious = false;
};

/// Crossings of one contour, with the x of the last one counted.
struct ContourCrossings {
    int sum = 0;
    int count = 0;
    double lastX = 0.0;
};

} // namespace

int EdgeCrossing(const CPoint2D& point, const CPoint2D& a, const CPoint2D& b)
{
    // Horizontal edges must go first, since CrossingX divides by the height difference.
    if (a.y == b.y)
        return 0;
    if (point.x >= a.x && point.x >= b.x)
        return 0;
    if ((a.y - point.y) * (b.y - point.y) > 0.0)
        return 0;
    if (CrossingX(point.y, a, b) < point.x)
        return 0;
    // For a point at height 5, an edge from height 0 to 5 gives 1 and the following one from 5 to
    // 10 gives 0.
    if (a.y < point.y)
        return 1;
    if (b.y < point.y)
        return -1;
    return 0;
}

int ApplyFillRule(int crossings, int rule)
{
    if (rule == FillRule::kNonZero)
        return crossings;
    // The remainder keeps its sign, so -1 crossings leave -1; hence the test against 0 and not
    // against 1.
    if (rule == FillRule::kOddEven)
        return (crossings % 2) != 0 ? crossings : 0;
    return 0;
}

int PointInContours(const DigitizePtArray& points, const CPoint2D& point, int rule, const ContourQuery& query)
{
    std::vector<ContourCrossings> contours;
    double nearest = std::numeric_limits<double>::max();
    int total = 0;
    int contour = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || StartsContour(points[i]))
            contours.emplace_back(), ++contour;
        // Edges join stored neighbours only, so a contour is closed only if its last point repeats
        // its first. A skipped contour still has its entry, which keeps the indexes in step with
        // contourFlags.
        if (i + 1 >= points.size() || StartsContour(points[i + 1]) || contour == query.skipContour)
            continue;
        const CPoint2D& a = points[i].GetPoint();
        const CPoint2D& b = points[i + 1].GetPoint();
        const int crossing = EdgeCrossing(point, a, b);
        if (crossing == 0)
            continue;
        total += crossing;
        ContourCrossings& own = contours.back();
        own.sum += crossing;
        ++own.count;
        own.lastX = CrossingX(point.y, a, b);
        nearest = std::min(nearest, own.lastX - point.x);
    }
    if (query.nearestContour) {
        int best = -1;
        double bestDistance = std::numeric_limits<double>::max();
        for (std::size_t c = 0; c < contours.size(); ++c) {
            // An even count means the point is outside this contour; a skipped contour stays at 0
            // and drops out here too.
            if (contours[c].count % 2 == 0)
                continue;
            if (query.contourFlags && c < query.contourFlags->size() && (*query.contourFlags)[c] != 0)
                continue;
            const double distance = contours[c].lastX - point.x;
            if (distance < bestDistance)
                best = static_cast<int>(c), bestDistance = distance;
        }
        *query.nearestContour = best;
    }
    if (query.nearestDistance)
        *query.nearestDistance = nearest;
    return ApplyFillRule(total, rule);
}

bool PointInDoubleRect(double x0, double x1, double y0, double y1, double x, double y)
{
    // Each product is zero or negative when the value lies between its bounds: for bounds 10 and
    // 2, x = 5 gives 3 * -5. The borders count as inside.
    return (x - x1) * (x - x0) <= 0.0 && (y - y1) * (y - y0) <= 0.0;
}

std::uint32_t ComputeOutlineChecksum(bool relative, const DigitizePointList& list, ChecksumSums* sums,
    ChecksumMode mode, COutlines* object, const CGeneralTransformation* transformation)
{
    ChecksumMixer mixer(sums ? *sums : ChecksumSums{}, mode, relative, transformation);
    for (DigitizePoint* point : list) {
        const auto kind = static_cast<std::uint16_t>(point->GetType());
        mixer.Add(point->GetPoint(), kind);
        DigitizePoint* left = nullptr;
        DigitizePoint* right = nullptr;
        if (object)
            object->FindAttachedAtPoint(point, &left, &right);
        // Handles are mixed in with the kind of their point. In the relative form they are steps
        // of their own, so the next point is measured from the last handle.
        for (const DigitizePoint* handle : {left, right})
            if (handle)
                mixer.Add(handle->GetPoint(), kind);
    }
    const ChecksumSums result = mixer.Sums();
    if (sums)
        *sums = result;
    return (static_cast<std::uint32_t>(result.sum1) << 16) | result.sum2;
}

} // namespace corvantia
