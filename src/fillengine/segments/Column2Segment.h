#pragma once

#include "fillengine/segments/BaseSegment.h"

#include <list>
#include <vector>

namespace corvantia {

class CRegionPoint;
class EdgeFillTransformation;

/// The column mapping of a two-sided segment: rungs run from the second side to the first, evenly along both;
/// segment-space y runs along the column and x across each rung. Rows are the rungs themselves.
class CColumn2Segment : public CBaseSegment {
public:
    /// Intervals of consecutive rungs closer than this, edge to edge, belong to one region.
    static constexpr double kJoinGap = 5.0;

    struct ScanStruct {
        CPoint2D p1; ///< on the second side, design space
        CPoint2D p2; ///< on the first side
        double xs = 0.0;
        double xe = 0.0;
        double y = 0.0;
        int index1 = 0;
        int index2 = 0;
        std::vector<CPoint2D> crossings; ///< island crossings, segment space
    };

    struct Region {
        enum Flags { kSideAEmitted = 1, kSideBEmitted = 2 };
        std::vector<CPoint2D> sideA;
        std::vector<CPoint2D> sideB;
        std::list<Region*> successors;
        std::list<Region*> predecessors;
        int flags = 0;
        std::vector<int> matches;
        /// The outline's own points beyond the region's first and last stretches, in the bands next to them.
        std::vector<CPoint2D> startCap;
        std::vector<CPoint2D> endCap;
    };

    /// Where the outline bulges past a stretch cut out of a rung into the band towards the next rung (above) or
    /// the one before (below): the outline's own points there, in segment space, in order from the stretch's low
    /// end to its high end. A cut region that starts or ends at that stretch reaches out to them, so that the
    /// part of the band beyond the rung that lies off the shape stays out of the rows too.
    struct RungCap {
        int rung = 0;
        double from = 0.0;
        bool above = false;
        std::vector<CPoint2D> points;
    };

    /// How far along its side each side point lies, and each rung's end on that side.
    struct SideLengths {
        std::vector<double> points;
        std::vector<double> rungEnds;
    };

    /// Rungs laid per unit of the longer side (or matched piece).
    static constexpr double kRungsPerUnit = 0.5;

    CColumn2Segment() = default;
    ~CColumn2Segment() override;

    /// Builds rungs between the chains; the optional index lists pair corresponding points of the two sides.
    void BuildRungs(const std::vector<CRegionPoint*>& second, const std::vector<CRegionPoint*>& first,
        const std::vector<int>* secondMatches = nullptr, const std::vector<int>* firstMatches = nullptr);
    /// The same from plain positions.
    void BuildRungs(const std::vector<CPoint2D>& second, const std::vector<CPoint2D>& first,
        const std::vector<int>* secondMatches, const std::vector<int>* firstMatches);
    /// Shifts the column so that its first rung (atEnd 0) or last rung (atEnd 1) starts at (x, y).
    void MoveTo(int atEnd, double x, double y);

    void FromSegmentSpace(CPoint2D& p) override;
    void GetRowDirection(CPoint2D& out, const CPoint2D& at) override;
    bool GetFirstSidePoint(CPoint2D& out, int index) override;
    bool GetSecondSidePoint(CPoint2D& out, int index) override;
    /// The ends of the rungs that end on a side between its points `index` and `index + 1`, in order along the
    /// side, through the wireframe chain.
    void SidePointsBetween(int side, int index, std::vector<CPoint2D>& out) const override;
    bool AddIslandCrossings(const IslandRings& rings, int ringIndex, int, int) override;
    bool BuildColumnRegions(COutlineSink& output, CSGFillEffects* effects, int kind) override;
    bool IsSegmentMapping() const override { return true; }
    bool HasStraightRows() const override { return false; }

    void EmitRegionOutlines(COutlineSink& output, int kind, CSGFillEffects* effects, double angle, double offset);

    int RungCount() const { return static_cast<int>(rungs.size()); }
    /// The place in segment space of a design point lying between rungs `a` and `a + 1`, the inverse of the
    /// column's mapping there; false when the point lies outside that band.
    bool BandPoint(const CPoint2D& p, int a, CPoint2D& out) const;

    std::list<Region*> activeRegions;
    std::list<Region*> doneRegions;
    double rungSpacing = 2.0;
    double columnLength = 0.0;
    /// Beyond its end rungs a sliver column reaches on at the spacing its centre line would give evenly laid rungs;
    /// 0 for a column that reaches on at its own rung spacing.
    double reachSpacing = 0.0;
    /// The rungs of a sliver column lie as far apart as they move across; the others lie evenly.
    bool unevenRungs = false;
    std::vector<ScanStruct> rungs;
    std::vector<RungCap> caps;
    std::vector<CPoint2D> secondSidePoints;
    std::vector<CPoint2D> firstSidePoints;
    SideLengths secondLengths;
    SideLengths firstLengths;
    CSegment* owner = nullptr;
    int reserved = 0;
    EdgeFillTransformation* target = nullptr;

private:
    void PlaceRungX();
    void MeasureColumn(double secondLength, double firstLength);
    /// Side points in segment space: each lies between the two rungs that bracket it along its side.
    void MapSidePoints(const SideLengths& lengths, bool first);
    /// The rung below y and the fraction of the way to the next one.
    int RungAt(double y, double& e) const;
    int EvenRungAt(double y, double& e) const;
    /// Found by search among rungs laid by how far they move across.
    int UnevenRungAt(double y, double& e) const;
    /// Lays a sliver's rungs apart by how far each moves across from the one before, and sets its length.
    void LayRungsByAdvance();
    /// A region's point as the outline takes it: offset, mapped into the target strip, turned and chained.
    void EmitPoint(COutlineSink& output, CPoint2D point, CPoint2D partner, int kind, CSGFillEffects* effects,
        double angle, double offset) const;
};

} // namespace corvantia
