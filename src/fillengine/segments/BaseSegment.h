#pragma once

#include "fillengine/transform/SGTransformation.h"
#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CSegment;
class CSGFillEffects;

/// Where column region outlines go: the engine's stitch and wireframe output takes them outline by outline.
class COutlineSink {
public:
    virtual ~COutlineSink() = default;
    virtual void BeginOutline() = 0;
    virtual void AddPoint(double x, double y, int kind) = 0;
    virtual void EndOutline() = 0;
};

/// Island outlines handed to a column, each a closed ring of points.
using IslandRings = std::vector<std::vector<CPoint2D>>;

/// Binds a segment to one zone of its mapping, so the engine can register one segment under several region
/// indices, each mapping with its own zone.
class CSegmentTransformWrap : public CSGTransformation {
public:
    CSegmentTransformWrap(int zone, CSegment* segment) : zoneIndex(zone), wrapped(segment) { }

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool IsCurved() const override;
    bool IsCustDens() const override;

    int zoneIndex;
    CSegment* wrapped; ///< not owned
};

/// The mapping of one segment region between design space and its segment space, in which every fill row is a
/// horizontal line. Effects attached to the segment apply after the mapping on the way in and before it on the
/// way back.
class CBaseSegment {
public:
    enum Zone { kInside = 0, kBeforeStart = 1, kAfterEnd = 2 };

    CBaseSegment() = default;
    CBaseSegment(const CBaseSegment&) = delete;
    CBaseSegment& operator=(const CBaseSegment&) = delete;
    virtual ~CBaseSegment();

    virtual void ToSegmentSpace(CPoint2D&) { }
    virtual void FromSegmentSpace(CPoint2D&) { }
    virtual void CalcWireframe(double& x, double& y);
    virtual void CalcStitch(double& x, double& y);
    virtual bool IsCurved() const;
    virtual bool IsCustDens() const { return custDens != nullptr; }
    virtual void GetRowDirection(CPoint2D& out, const CPoint2D& at);
    virtual void ResetTracking(int, int) { }
    virtual bool GetFirstSidePoint(CPoint2D&, int) { return false; }
    virtual bool GetSecondSidePoint(CPoint2D&, int) { return false; }
    /// The segment-space points between side points `index` and `index + 1` of one side (0 the first, 1 the
    /// second) through which the side's image runs, in order from `index`; none where the straight line between
    /// the two side points is that image.
    virtual void SidePointsBetween(int, int, std::vector<CPoint2D>& out) const { out.clear(); }
    virtual bool AddIslandCrossings(const IslandRings&, int, int, int) { return false; }
    virtual bool BuildColumnRegions(COutlineSink&, CSGFillEffects*, int) { return false; }
    virtual bool IsSegmentMapping() const { return false; }
    virtual bool HasStraightRows() const { return false; }
    /// The zones beyond the inside that this mapping sends points to; each is a piece of its own.
    virtual int FurtherZones() const { return 0; }

    int engineIndex = -1;
    double engineValues[2] = {0.0, 0.0};
    std::vector<CPoint2D> firstPoints;
    int firstIndex = -1;
    double firstValues[2] = {0.0, 0.0};
    std::vector<CPoint2D> secondPoints;
    std::unique_ptr<CSGTransformation> effect; ///< applied after the mapping; owned
    CSGTransformation* custDens = nullptr; ///< not owned
    int zone = kInside;
    int zoneState = 0;
    std::vector<CSegmentTransformWrap> wraps;
};

} // namespace corvantia
