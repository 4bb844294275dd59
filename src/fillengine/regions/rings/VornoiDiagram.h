#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CDPoint;

/// Links outline points to their Delaunay neighbours through the Voronoi sweep.
class CVornoiDiagram {
public:
    static constexpr int kSiteBlock = 4000;

    CVornoiDiagram();
    virtual ~CVornoiDiagram();

    /// Snaps the point to four decimals in place and takes it as a site.
    void AddSite(CDPoint* point);
    /// Links the points of every bisector's two sites both ways; coincident sites are merged first.
    void Compute();
    int SiteCount() const { return static_cast<int>(m_sites.size()); }

    static void LinkSites(CDPoint* a, CDPoint* b);
    /// Moves the point to four decimals, where the sweep takes its sites.
    static void Snap(CPoint2D& point);

private:
    std::vector<CDPoint*> m_sites;
};

} // namespace corvantia
