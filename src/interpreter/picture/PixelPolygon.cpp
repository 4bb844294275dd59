/*
 * Decides whether a pixel belongs to a polygon by counting the signed edge crossings beside its
 * centre.
 */
#include "interpreter/picture/PixelPolygon.h"

#include <utility>

namespace corvantia::interpreter {

PixelPolygon::PixelPolygon(std::vector<PixelPoint> corners) : m_corners(std::move(corners))
{
}

bool PixelPolygon::Contains(int x, int y) const
{
    if (IsEmpty())
        return false;
    // Corners are whole numbers, so a centre at .5 never shares a corner's height and no crossing
    // is counted twice.
    const double px = x + 0.5;
    const double py = y + 0.5;
    int winding = 0;
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        const PixelPoint& a = m_corners[i];
        const PixelPoint& b = m_corners[(i + 1) % m_corners.size()];
        const double side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
        if (a.y <= py && b.y > py && side > 0.0)
            ++winding;
        else if (a.y > py && b.y <= py && side < 0.0)
            --winding;
    }
    return winding != 0;
}

} // namespace corvantia::interpreter
