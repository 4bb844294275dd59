/*
 * Turns a batch of outline points into a graph of neighbours. Points are snapped as they are
 * added; Compute then sorts them, keeps one site for each position and hands these to the sweep,
 * whose pairs are written back as links into the points themselves. The site list is emptied
 * afterwards, so the object can take another batch.
 */
#include "fillengine/regions/rings/VornoiDiagram.h"

#include "fillengine/regions/rings/OutlinePoints.h"
#include "geometry/voronoi/VoronoiSweep.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// A site of a Delaunay triangulation has six neighbours on average; its list of links is made that large at once.
constexpr std::size_t kLinksOfASite = 6;

double SnapCoordinate(double v)
{
    // Halves round up: 1.23456 gives floor(12346.1) = 12346, thus 1.2346.
    return std::floor(v * 10000.0 + 0.5) / 10000.0;
}

} // namespace

CVornoiDiagram::CVornoiDiagram()
{
    m_sites.reserve(kSiteBlock);
}

CVornoiDiagram::~CVornoiDiagram() = default;

void CVornoiDiagram::Snap(CPoint2D& point)
{
    point.x = SnapCoordinate(point.x);
    point.y = SnapCoordinate(point.y);
}

void CVornoiDiagram::AddSite(CDPoint* point)
{
    Snap(*point);
    point->links.reserve(point->links.size() + kLinksOfASite);
    if (m_sites.size() == m_sites.capacity())
        m_sites.reserve(m_sites.size() + kSiteBlock);
    // Only the pointer is kept, so the point must stay alive and in place until Compute has run.
    m_sites.push_back(point);
}

void CVornoiDiagram::LinkSites(CDPoint* a, CDPoint* b)
{
    a->links.push_back(b);
    b->links.push_back(a);
}

void CVornoiDiagram::Compute()
{
    if (m_sites.size() < 3) {
        m_sites.clear();
        return;
    }
    std::vector<std::size_t> order(m_sites.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps points at one position in the order they were added, so the first of
    // them carries the links.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const CDPoint* p = m_sites[a];
        const CDPoint* q = m_sites[b];
        return p->y != q->y ? p->y < q->y : p->x < q->x;
    });
    std::vector<CDPoint*> sorted;
    for (std::size_t i : order) {
        CDPoint* p = m_sites[i];
        if (!sorted.empty() && sorted.back()->x == p->x && sorted.back()->y == p->y) {
            // The back of the list stays the first point of its position, so a third one is paired
            // with the first, not the second.
            sorted.back()->AddCoincident(p);
            p->AddCoincident(sorted.back());
            continue;
        }
        sorted.push_back(p);
    }
    std::vector<VoronoiSite> sites;
    sites.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sites.push_back({sorted[i]->x, sorted[i]->y, static_cast<int>(i)});
    SweepVoronoiBisectors(sites, [&sorted](int a, int b) {
        LinkSites(sorted[static_cast<std::size_t>(a)], sorted[static_cast<std::size_t>(b)]);
    });
    m_sites.clear();
}

} // namespace corvantia
