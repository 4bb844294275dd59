#include "interpreter/outline/VornoiDiagram.h"

#include "geometry/voronoi/VoronoiSweep.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {

namespace {

double RoundToSiteGrid(double v)
{
    return std::floor(v * 10000.0 + 0.5) * 0.0001;
}

} // namespace

void CVornoiDiagram::BeginSites()
{
    m_sites.clear();
    m_sites.reserve(kSiteBlock);
}

void CVornoiDiagram::AddSite(CDPoint* point)
{
    point->x = RoundToSiteGrid(point->x);
    point->y = RoundToSiteGrid(point->y);
    if (m_sites.size() == m_sites.capacity())
        m_sites.reserve(m_sites.size() + kSiteBlock);
    m_sites.push_back(point);
}

void CVornoiDiagram::Compute()
{
    std::vector<CDPoint*> sites = std::move(m_sites);
    m_sites.clear();
    // A point without a usable position has no place in the sweep's order: it is left without links.
    std::erase_if(sites, [](const CDPoint* p) { return !COutlinePoints::IsUsablePosition(p->x, p->y); });
    if (sites.size() <= 2)
        return;
    std::stable_sort(sites.begin(), sites.end(),
        [](const CDPoint* a, const CDPoint* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
    std::vector<CDPoint*> kept;
    kept.reserve(sites.size());
    for (CDPoint* p : sites) {
        if (!kept.empty() && kept.back()->IsSamePosition(*p)) {
            kept.back()->AddTwins(p);
            p->AddTwins(kept.back());
            continue;
        }
        kept.push_back(p);
    }
    std::vector<VoronoiSite> swept;
    swept.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        swept.push_back({kept[i]->x, kept[i]->y, static_cast<int>(i)});
    SweepVoronoiBisectors(swept, [&kept](int a, int b) {
        CDPoint* p = kept[static_cast<std::size_t>(a)];
        CDPoint* q = kept[static_cast<std::size_t>(b)];
        p->m_Links.push_back(q);
        q->m_Links.push_back(p);
    });
}

} // namespace corvantia::interpreter
