#include "interpreter/outline/VornoiDiagram.h"

#include "geometry/voronoi/VoronoiSweep.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace corvantia::interpreter {

namespace {

double RoundToSiteGrid(double v)
{
    return std::floor(v * 10000.0 + 0.5) * 0.0001;
}

/// Joins the points of one position, with the twins they had, into one set of twins: each lists every other
/// once, after the twins it had. The same as joining them pair by pair, without going over every list each time.
void JoinAsTwins(const std::vector<CDPoint*>& run)
{
    std::vector<CDPoint*> members;
    std::unordered_map<const CDPoint*, std::size_t> placeOf;
    const auto take = [&](CDPoint* p) {
        if (placeOf.emplace(p, members.size()).second)
            members.push_back(p);
    };
    for (CDPoint* p : run) {
        take(p);
        for (CDPoint* twin : p->m_Twins)
            take(twin);
    }
    // By place among the members: listed as a twin of the member at hand already. A twin of a twin may lie
    // outside the members; nothing is added for it.
    std::vector<char> listed(members.size(), 0);
    std::vector<std::size_t> marked;
    for (CDPoint* m : members) {
        for (const CDPoint* twin : m->m_Twins)
            if (const auto place = placeOf.find(twin); place != placeOf.end()) {
                listed[place->second] = 1;
                marked.push_back(place->second);
            }
        for (std::size_t k = 0; k < members.size(); ++k)
            if (members[k] != m && !listed[k])
                m->m_Twins.push_back(members[k]);
        for (const std::size_t place : marked)
            listed[place] = 0;
        marked.clear();
    }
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
    for (std::size_t i = 0; i < sites.size();) {
        std::size_t end = i + 1;
        while (end < sites.size() && sites[end]->IsSamePosition(*sites[i]))
            ++end;
        // The first of a run of points at one position stands for them all in the sweep.
        if (end - i > 1)
            JoinAsTwins(
                {sites.begin() + static_cast<std::ptrdiff_t>(i), sites.begin() + static_cast<std::ptrdiff_t>(end)});
        kept.push_back(sites[i]);
        i = end;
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
