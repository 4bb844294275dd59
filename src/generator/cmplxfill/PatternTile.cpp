/*
 * Finds where fill rows cross the lines of a repeated pattern. Build must come first: it scales
 * the shapes in place and stores sorted crossings for tile rows half a row spacing apart. For each
 * fill row SelectRow then picks a stored row or none, and DistanceToNextCrossing reads that row
 * or, without one, intersects the line at the given height with the scaled shapes. Positions are
 * wrapped into one tile, so the pattern goes on in both directions.
 */
#include "generator/cmplxfill/PatternTile.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// A pattern no wider (higher) than this is scaled as if it were this wide, so that it is not blown up.
constexpr double kFlatRange = 4.0;
constexpr double kFlatDivisor = 127.0;
/// Crossings of one tile row closer than this are one.
constexpr double kSameCrossing = 1.0;
/// A segment whose ends differ less than this in height crosses at its middle.
constexpr double kLevel = 0.1;
/// A fill row within this share of the pitch of a tile row reads that row.
constexpr double kRowSnap = 0.1;
constexpr double kOnCrossing = 1e-6;

// fmod keeps the sign of v, so negative values are lifted by a period: with period 10, 23 gives 3
// and -3 gives 7.
double Wrap(double v, double period)
{
    const double r = std::fmod(v, period);
    return r < 0.0 ? r + period : r;
}

} // namespace

bool CPatternTile::Build(double w, double h, double s)
{
    if (!(w > 0.0 && h > 0.0 && s > 0.0))
        return false;
    // A side smaller than the row spacing takes over the other side if that is large enough, else
    // the spacing: with s = 10, 5 by 30 becomes 30 by 30, and 5 by 6 becomes 10 by 10.
    if (w < s)
        w = h > s ? h : s;
    if (h < s)
        h = std::max(s, w);
    m_tileWidth = w;
    m_tilePitch = s * 0.5;
    // The height is rounded to whole tile rows so that stacked tiles join without a partial row: s
    // = 10 and h = 32 give a pitch of 5, 6 rows and a height of 30.
    m_rowCount = static_cast<int>(h / m_tilePitch + 0.5);
    m_tileHeight = m_tilePitch * m_rowCount;
    if (m_rowCount <= 0)
        return false;

    double minX = 1e300;
    double maxX = -1e300;
    double minY = 1e300;
    double maxY = -1e300;
    for (const std::vector<CPoint2D>& shape : shapes)
        for (const CPoint2D& p : shape) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // Stretching a nearly flat shape to the full tile would distort it: 3 units wide in a tile of
    // 40, it is scaled by 40 / 127 to about 0.94. Without points the range is negative and also
    // takes the fixed divisor.
    const double rangeX = maxX - minX > kFlatRange ? maxX - minX : kFlatDivisor;
    const double rangeY = maxY - minY > kFlatRange ? maxY - minY : kFlatDivisor;
    for (std::vector<CPoint2D>& shape : shapes)
        for (CPoint2D& p : shape) {
            p.x = (p.x - minX) * m_tileWidth / rangeX;
            p.y = (p.y - minY) * m_tileHeight / rangeY;
        }

    m_tileRows.assign(static_cast<std::size_t>(m_rowCount), {});
    const double pitch = m_tilePitch;
    for (const std::vector<CPoint2D>& shape : shapes)
        for (std::size_t k = 1; k < shape.size(); ++k) {
            const CPoint2D& a = shape[k - 1];
            const CPoint2D& b = shape[k];
            // First and last tile row that the segment touches: from height 3 to 11 with a pitch
            // of 5, these are rows 1 and 2. The loop stops before m_rowCount, since the tile's top
            // edge is row 0 of the next tile.
            int first = 0;
            int last = 0;
            if (b.y > a.y) {
                first = static_cast<int>(std::ceil(a.y / pitch));
                last = static_cast<int>(std::floor(b.y / pitch));
            } else {
                first = static_cast<int>(std::ceil(b.y / pitch));
                last = static_cast<int>(std::floor(a.y / pitch));
            }
            for (int r = std::max(first, 0); r <= last && r < m_rowCount; ++r) {
                const double y = r * pitch;
                // Rounding in the divisions can let in a row just beyond the segment, where x
                // would be extrapolated.
                if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
                    continue;
                const double x
                    = std::fabs(b.y - a.y) <= kLevel ? (a.x + b.x) * 0.5 : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                m_tileRows[static_cast<std::size_t>(r)].push_back(x);
            }
        }
    for (std::vector<double>& row : m_tileRows) {
        std::sort(row.begin(), row.end());
        // Each crossing is compared with the last one kept, not the last one seen: 10, 10.6, 11.2
        // leaves 10 and 11.2. This also merges the double crossing at a vertex shared by two
        // segments.
        std::vector<double> kept;
        for (double x : row)
            if (kept.empty() || x - kept.back() >= kSameCrossing)
                kept.push_back(x);
        row = std::move(kept);
    }
    // Going from the back keeps the indices still to be visited valid. Afterwards each stored row
    // has at least one crossing, which DistanceToNextCrossing relies on when it reads the first or
    // last one.
    for (std::size_t r = m_tileRows.size(); r-- > 0;)
        if (m_tileRows[r].empty())
            m_tileRows.erase(m_tileRows.begin() + static_cast<std::ptrdiff_t>(r));
    m_rowCount = static_cast<int>(m_tileRows.size());
    return m_rowCount == 0;
}

void CPatternTile::SelectRow(double y)
{
    m_currentRow = -1;
    if (!(m_tilePitch > 0.0) || m_rowCount == 0)
        return;
    if (std::fabs(std::fmod(y, m_tilePitch)) <= kRowSnap * m_tilePitch) {
        // With a pitch of 5, y = 15.3 is 0.3 above a tile row, within the 0.5 allowed, and reads
        // row 3. The remainder of a negative row is negative too, so the count is added: -2 of 6
        // rows becomes 4.
        const int row = static_cast<int>(std::floor(y / m_tilePitch)) % m_rowCount;
        m_currentRow = row < 0 ? row + m_rowCount : row;
    }
}

double CPatternTile::DistanceToNextCrossing(double x, double y) const
{
    // Both directions give a positive distance; the caller adds or subtracts it.
    if (m_currentRow < 0 || m_currentRow >= static_cast<int>(m_tileRows.size()))
        return m_forward ? NextCrossingRight(x, y) - x : x - NextCrossingLeft(x, y);
    const std::vector<double>& c = m_tileRows[static_cast<std::size_t>(m_currentRow)];
    const int n = static_cast<int>(c.size());
    const double b = Wrap(x, m_tileWidth);
    if (b < kOnCrossing) {
        if (n < 2)
            return m_tileWidth;
        return m_forward ? c[1] : m_tileWidth - c[static_cast<std::size_t>(n - 2)];
    }
    // When x stands on a crossing the following one is taken, and past the last one the search
    // goes on in the next tile. With width 40 and crossings 5, 18, 30, position 18 gives 12, 20
    // gives 10, and 35 gives 40 + 5 - 35 = 10.
    if (m_forward) {
        for (int i = 0; i < n; ++i) {
            const double ci = c[static_cast<std::size_t>(i)];
            if (std::fabs(ci - b) <= kOnCrossing)
                return i + 1 < n ? c[static_cast<std::size_t>(i + 1)] - b : m_tileWidth + c[0] - b;
            if (ci - b > kOnCrossing)
                return ci - b;
        }
        return m_tileWidth + c[0] - b;
    }
    // The same search leftwards: with those crossings, 20 gives 2, and 5 gives 40 + 5 - 30 = 15,
    // the last crossing of the tile before.
    for (int i = n - 1; i >= 0; --i) {
        const double ci = c[static_cast<std::size_t>(i)];
        if (std::fabs(ci - b) <= kOnCrossing)
            return i > 0 ? b - c[static_cast<std::size_t>(i - 1)]
                         : m_tileWidth + b - c[static_cast<std::size_t>(n - 1)];
        if (b - ci > kOnCrossing)
            return b - ci;
    }
    return m_tileWidth + b - c[static_cast<std::size_t>(n - 1)];
}

// Expects y already wrapped into the tile. The result is unsorted and can hold a shared vertex
// twice, so callers search all of it.
std::vector<double> CPatternTile::CrossingsAt(double y) const
{
    std::vector<double> crossings;
    for (const std::vector<CPoint2D>& shape : shapes)
        for (std::size_t k = 1; k < shape.size(); ++k) {
            const CPoint2D& a = shape[k - 1];
            const CPoint2D& b = shape[k];
            if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
                continue;
            crossings.push_back(
                std::fabs(b.y - a.y) <= kLevel ? (a.x + b.x) * 0.5 : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    return crossings;
}

double CPatternTile::NextCrossingRight(double x, double y) const
{
    if (!(m_tileWidth > 0.0) || !(m_tileHeight > 0.0))
        return x;
    const double bx = Wrap(x, m_tileWidth);
    const std::vector<double> crossings = CrossingsAt(Wrap(y, m_tileHeight));
    if (crossings.empty())
        return x + m_tileWidth;
    // Two distances are kept because rounding can place x just before the crossing it stands on;
    // the nearest is then almost zero and the second is the real next one.
    double nearest = 1e300;
    double second = 1e300;
    for (double c : crossings) {
        if (c <= bx)
            continue;
        const double d = c - bx;
        if (d < nearest) {
            second = nearest;
            nearest = d;
        } else if (d < second) {
            second = d;
        }
    }
    if (nearest < 1e300) {
        if (nearest <= kOnCrossing && second < 1e300)
            return x + second;
        return x + nearest;
    }
    // All crossings lie behind, so the first one of the next tile counts: width 40, crossings 5
    // and 18 and x = 70 give 70 + 5 + 40 - 30 = 85.
    return x + *std::min_element(crossings.begin(), crossings.end()) + m_tileWidth - bx;
}

double CPatternTile::NextCrossingLeft(double x, double y) const
{
    if (!(m_tileWidth > 0.0) || !(m_tileHeight > 0.0))
        return x;
    const double bx = Wrap(x, m_tileWidth);
    const std::vector<double> crossings = CrossingsAt(Wrap(y, m_tileHeight));
    if (crossings.empty())
        return x - m_tileWidth;
    double nearest = 1e300;
    double second = 1e300;
    for (double c : crossings) {
        if (c >= bx)
            continue;
        const double d = bx - c;
        if (d < nearest) {
            second = nearest;
            nearest = d;
        } else if (d < second) {
            second = d;
        }
    }
    if (nearest < 1e300) {
        if (nearest <= kOnCrossing && second < 1e300)
            return x - second;
        return x - nearest;
    }
    // Leftwards the last crossing of the tile before counts: with the same tile, x = 43 gives 43 -
    // (3 + 40 - 18) = 18.
    return x - (bx + m_tileWidth - *std::max_element(crossings.begin(), crossings.end()));
}

} // namespace corvantia
