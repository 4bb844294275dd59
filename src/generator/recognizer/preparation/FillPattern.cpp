#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchStructure.h"

#include <cmath>
#include <limits>
#include <optional>

namespace corvantia {

namespace {

constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr double kRightAngle = 1.570796327;
constexpr std::size_t kFewestDistances = 10;
constexpr double kStackedFactor = 0.75;
constexpr std::size_t kFewestPatternRows = 10;
constexpr double kDefaultPatternAngle = 90.0;
constexpr int kDefaultPatternPeriod = 4;
constexpr double kDegreesPerRadian = 180.0 / 3.141592654;

double AngleOf(const CPoint2D& v)
{
    return std::atan2(v.y, v.x);
}

/// The point of `candidates` nearest to `target`, the first one winning ties.
std::optional<CPoint2D> Nearest(const std::vector<CPoint2D>& candidates, const CPoint2D& target)
{
    std::optional<CPoint2D> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const CPoint2D& c : candidates) {
        const double d = c.Distance(target);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

} // namespace

// Needle points of a tatami fill form slanted lines that repeat every few rows: the slant is the typical angle
// from a needle point to its nearest neighbour in the next row, the period the row distance after which a point
// one stitch along lies on the continued slant.
void CStitchStructure::AnalyseFillPattern()
{
    patternReversed = 0;
    const double angle = FillFrameAngle();
    std::vector<std::vector<CPoint2D>> framed(rows.size());
    std::vector<std::vector<CPoint2D>> innerPoints(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& pts = rows[r].points;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const CPoint2D p = pts[k].Position().Rotate(-angle);
            framed[r].push_back(p);
            if (k > 0 && k + 1 < pts.size())
                innerPoints[r].push_back(p);
        }
    }

    std::vector<double> distances;
    std::vector<double> forward;
    std::vector<double> backward;
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (const CPoint2D& x : innerPoints[r]) {
            const auto y = Nearest(innerPoints[r + 1], x);
            if (!y)
                continue;
            distances.push_back(y->Distance(x));
            double degrees = AngleOf(*y - x) * kDegreesPerRadian;
            if (degrees == 180.0)
                degrees = 0.0;
            (degrees > 90.0 ? backward : forward).push_back(degrees);
        }
    }
    if (distances.size() >= kFewestDistances
        && SortedElement(distances, distances.size() / 2) < kStackedFactor * spacing)
        hasOffsetPattern = 0;
    patternAngle = kDefaultPatternAngle;
    patternPeriod = kDefaultPatternPeriod;
    if ((forward.empty() && backward.empty()) || rows.size() < kFewestPatternRows)
        return;

    const auto& slants = backward.size() > forward.size() ? backward : forward;
    const double h = SortedElement(slants, slants.size() / 2) * kRadiansPerDegree;
    if (h > kRightAngle)
        patternReversed = 1;
    const double along = h > kRightAngle ? stitchLength : -stitchLength;

    std::optional<int> bestPeriod;
    double bestAngle = 0.0;
    for (int period : {3, 4}) {
        std::vector<double> found;
        for (std::size_t r = 0; r + static_cast<std::size_t>(period) < rows.size(); ++r) {
            const std::size_t other = r + static_cast<std::size_t>(period);
            const double d = rows[other].offset - rows[r].offset;
            for (const CPoint2D& x : innerPoints[r]) {
                const CPoint2D predicted = x + CPoint2D{d * std::cos(h) / std::sin(h) + along, d};
                const auto y = Nearest(framed[other], predicted);
                if (!y)
                    continue;
                const double a = AngleOf(*y - x);
                if (a >= 0.0)
                    found.push_back(a * kDegreesPerRadian);
            }
        }
        if (found.empty())
            continue;
        const double middle = SortedElement(found, found.size() / 2);
        if (!bestPeriod || std::fabs(middle - 90.0) < std::fabs(bestAngle - 90.0)) {
            bestPeriod = period;
            bestAngle = middle;
        }
    }
    if (bestPeriod && bestAngle != 0.0) {
        patternPeriod = *bestPeriod;
        patternAngle = bestAngle;
    }
}

} // namespace corvantia
