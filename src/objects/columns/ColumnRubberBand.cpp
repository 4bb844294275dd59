/*
 * Draws a column while it is being digitised: both rails, then guide lines from rail ends to the
 * cursor. The two column kinds share the rail drawing and differ in the guides, which depend on
 * the active rail and the point lists.
 */
#include "objects/columns/Column.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <vector>

namespace corvantia {

namespace {

SurfacePoint Scaled(const CPoint2D& p, int zoom)
{
    // Zoom is a percentage: at 50, the point (30, 10) is drawn at (15, 5).
    const double scale = zoom / 100.0;
    return {RoundToInt(p.x * scale), RoundToInt(p.y * scale)};
}

void Line(Surface& surface, const CPoint2D& a, const CPoint2D& b, int zoom)
{
    const SurfacePoint points[] = {Scaled(a, zoom), Scaled(b, zoom)};
    surface.Polyline(points);
}

} // namespace

void CColumn::DrawRailArrays(Surface& surface, int zoom) const
{
    for (const DigitizePtArray* rail : {&m_outlinePts1, &m_outlinePts2}) {
        if (rail->size() < 2)
            continue;
        std::vector<SurfacePoint> points;
        points.reserve(rail->size());
        for (const DigitizePt& p : *rail)
            points.push_back(Scaled(p.GetPoint(), zoom));
        surface.Polyline(points);
    }
}

void CColumn1::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom)
{
    DrawRailArrays(surface, zoom);
    const bool second = m_nDigitizeRail == ColumnRail::kSecond;
    const bool sameCount = m_rail1Points.size() == m_rail2Points.size();
    if (sameCount && !m_outlinePts1.empty())
        Line(surface, m_outlinePts1.back().GetPoint(), cursor, zoom);
    // With three points on the first rail and two on the second, the second rail's turn shows only
    // its own guide. At three each, back on the first rail, both guides show unless the rails are
    // given.
    const bool fromSecond = second ? (!sameCount || m_bRailsGiven) : !m_bRailsGiven;
    if (fromSecond && !m_outlinePts2.empty())
        Line(surface, m_outlinePts2.back().GetPoint(), cursor, zoom);
}

void CColumn2::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom)
{
    DrawRailArrays(surface, zoom);
    const bool second = m_nDigitizeRail == ColumnRail::kSecond;
    if ((!second || m_bRailsGiven) && !m_outlinePts1.empty())
        Line(surface, m_outlinePts1.back().GetPoint(), cursor, zoom);
    // Until the second rail has a point there is no end to draw from, so a guide runs from the
    // first rail's start.
    if (second && m_rail2Points.empty() && m_nDigitizingState == 0 && !m_outlinePts1.empty())
        Line(surface, m_outlinePts1.front().GetPoint(), cursor, zoom);
    if (!m_outlinePts2.empty())
        Line(surface, m_outlinePts2.back().GetPoint(), cursor, zoom);
}

} // namespace corvantia
