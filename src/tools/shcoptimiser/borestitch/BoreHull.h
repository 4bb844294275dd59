#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace corvantia::shcopt {

struct HullPoint {
    double x = 0.0;
    double y = 0.0;
};

/// A bored hole: a diamond with its corners half the bore size from the centre along x and y.
struct BoreHole {
    std::int32_t leftX = 0;
    std::int32_t leftY = 0;
    /// The left corner in coordinates turned by 45 degrees, where the diamond is a square of side size / sqrt 2.
    std::int32_t u = 0;
    std::int32_t v = 0;
    std::int32_t size = 0;

    static BoreHole At(std::int32_t x, std::int32_t y, std::int32_t size);
    bool Overlaps(const BoreHole& other) const;
};

/// The convex outline of a cluster of holes, with its bounding box.
struct BorePolygon {
    std::vector<HullPoint> points;
    HullPoint low;
    HullPoint high;

    bool Contains(const HullPoint& p) const;
    /// How far along the path from `from` toward `to` the first edge it crosses or touches lies from `from`;
    /// negative when it crosses none.
    double DistanceToEdge(const HullPoint& from, const HullPoint& to) const;
};

/// The holes bored so far, joined into clusters where they overlap, and the outlines made of them.
class BoreClusters {
public:
    void SetHullShape(float bulge, float elongationLimit)
    {
        m_bulge = bulge;
        m_elongationLimit = elongationLimit;
    }
    void AddHole(const BoreHole& hole);
    /// Turns the clusters formed since the last call into outlines.
    void MakePolygons();
    void Clear();

    /// The first outline that holds the point, or null.
    const BorePolygon* PolygonHolding(const HullPoint& p) const;
    const std::vector<BorePolygon>& Polygons() const { return m_polygons; }

private:
    /// Outlines are found through a grid of square cells over their bounding boxes; those that cover very many
    /// cells are looked at for every point.
    static constexpr double kCellSize = 512.0;
    static constexpr std::int64_t kMostCellsPerPolygon = 256;
    static std::int64_t CellKey(std::int64_t cx, std::int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }
    void Index(std::uint32_t polygon);

    std::vector<std::vector<BoreHole>> m_clusters;
    int m_lastCluster = -1;
    std::vector<BorePolygon> m_polygons;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> m_cells;
    std::vector<std::uint32_t> m_large;
    float m_bulge = 0.0f;
    float m_elongationLimit = 5.0f;
};

/// The convex hull of the points, counter-clockwise from the lowest point, by a Graham scan.
std::vector<HullPoint> ConvexHull(std::vector<HullPoint> points);

} // namespace corvantia::shcopt
