#pragma once

#include <vector>

namespace corvantia::interpreter {

class CDPoint;

/// A Delaunay triangulator of outline points over the Voronoi sweep: every Delaunay edge links its two points
/// both ways, and points at one position are kept once and joined as twins. One builder per triangulation.
class CVornoiDiagram {
public:
    static constexpr int kSiteBlock = 4000;

    CVornoiDiagram() = default;
    virtual ~CVornoiDiagram() = default;

    /// Forgets earlier sites.
    void BeginSites();
    /// Rounds the point's position in place to a multiple of 0.0001 and takes it as the next site.
    void AddSite(CDPoint* point);
    /// Links the sites' points; with two sites or fewer it only forgets them.
    void Compute();

private:
    std::vector<CDPoint*> m_sites;
};

} // namespace corvantia::interpreter
