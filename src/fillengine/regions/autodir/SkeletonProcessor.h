#pragma once

#include "fillengine/regions/autodir/AutoStitchDirection.h"
#include "geometry/heap/FibHeap.h"

#include <limits>
#include <memory>
#include <vector>

namespace corvantia {

/// A node of the shortest-path search over the skeleton: a tentative distance and the point it stands for.
class CSKHeapNode : public CFibHeapNode {
public:
    void Assign(const CFibHeapNode& other) override;
    bool IsEqual(const CFibHeapNode& other) const override;
    bool IsLess(const CFibHeapNode& other) const override;

    double key = std::numeric_limits<double>::max();
    bool minusInfinity = false;
    CDPoint* point = nullptr;
};

/// Gives a region without direction lines automatic direction links: the chordal skeleton of its triangulated
/// outline finds the two ends of the shape through its most central chord, the base lays out the two long
/// sides between them, and every inner break becomes a direction link across the region.
class CSkeletonProcessor : public CAutoStitchDirection {
public:
    CSkeletonProcessor();
    ~CSkeletonProcessor() override;

    void Process(COutlineRegion& region) override;
    /// 1 when three stretches of the outline meet in one triangle of the triangulation.
    int HasBranchTriangle(double threshold) const;
    void BuildSkeleton();
    /// Shortest distances along the skeleton from the source, by skeleton index; unreachable points keep the
    /// largest double.
    void ComputeDistances(CDPoint* source, std::vector<double>& distances);

    /// 1 when the shape branches.
    int BranchFlag() const { return m_branch; }
    const std::vector<std::unique_ptr<CDPoint>>& SkeletonPoints() const { return m_skeleton; }

private:
    void RemoveCrossingLines();
    void InsertDirectionLinks(COutlineRegion& region);
    /// A new skeleton point at the place, with room for the links of an inner chord.
    CDPoint* NewSkeletonPoint(const CPoint2D& at);

    int m_branch = 0;
    std::vector<CSKHeapNode> m_heapNodes;
    std::vector<std::unique_ptr<CDPoint>> m_skeleton;
    /// Points made for an earlier shape on this thread, to be made anew, each with the room of its links.
    std::vector<std::unique_ptr<CDPoint>> m_spare;
};

} // namespace corvantia
