#pragma once

#include "fillengine/result/FillRefusal.h"
#include "geometry/points/Point2D.h"

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace corvantia {

class CScanPoint;
class AdditionalSplice;

/// The engine's record that pairs a splice line with the regions it cuts.
struct SpliceConnect {
    int first = 0;
    int second = 0;
    int third = 0;
    int used = 0;
};

/// One connection between two outline points (a rung between the rails of a column). The place of each end in
/// the segment stream stays -1 until GetNextSegment has passed its point.
struct DirectionDefStruct {
    CScanPoint* a = nullptr;
    CScanPoint* b = nullptr;
    int segmentA = -1;
    int segmentB = -1;
    int outlineA = -1;
    int outlineB = -1;
    int objectA = -1;
    int objectB = -1;
};

/// A queued node of a fitted curve: an end point or a control point.
struct PendingCurvePoint {
    CPoint2D p;
    bool control = false;
};

/// Path commands of GetNextSegment.
enum SegmentCode { kNewObject = 1, kMoveTo = 10, kLineTo = 11, kCubicTo = 12 };

using ScanOutline = std::vector<CScanPoint*>;
using ScanObject = std::vector<ScanOutline>;

/// What an iterator reads; the engine fills it directly.
struct PolygonIteratorState {
    PolygonIteratorState() = default;
    ~PolygonIteratorState();
    PolygonIteratorState(const PolygonIteratorState&) = delete;
    PolygonIteratorState& operator=(const PolygonIteratorState&) = delete;

    int object = -1;
    int outline = -1;
    int point = -1;
    int segmentCount = 0;
    std::vector<ScanObject> objects;
    std::vector<CPoint2D> controlPoints; ///< design units
    std::map<int, int> spliceConnect; ///< user values of a splice line's two ends, paired both ways
    std::list<SpliceConnect*> spliceConnects; ///< owned until moved on to a fill result
    std::list<AdditionalSplice*> additionalSplices;
    int ownsPoints = 0;
    std::deque<PendingCurvePoint> pending; ///< queued cubic nodes, returned before reading on
    std::vector<DirectionDefStruct> directions;
    std::vector<FillRefusal> refusals; ///< what the evaluation left out, handed on to a fill result
};

/// Reads evaluated objects, outlines and points, and the same outlines as path commands rebuilt into lines and
/// cubics from the builders' control polygon. Made by the engine; the receiver deletes it.
/// A handle: copies share the state.
class CPolygonIterator {
public:
    CPolygonIterator();
    CPolygonIterator(const CPolygonIterator&) = default;
    CPolygonIterator& operator=(const CPolygonIterator&) = default;
    virtual ~CPolygonIterator();

    virtual int GetNumObjects() const;
    /// Throws std::invalid_argument for an object index out of range.
    virtual int GetNumOutlines(int object) const;
    /// 0 for an object index at or past the end; other bad indexes throw.
    virtual int GetNumOutlinePoints(int object, int outline) const;
    virtual void GetPoint(int object, int outline, int point, double& x, double& y, unsigned* userValue, unsigned* kind,
        unsigned* value, unsigned* segment) const;
    /// Reports the index-th record as (third, first, second); 0 past the last record.
    virtual int GetSpliceConnect(int index, int* a, int* b, int* c);
    /// x and y each point to three doubles. Returns 0 once the stream is exhausted.
    virtual int GetNextSegment(double* x, double* y, int& code, unsigned* userValue, unsigned* value) const;
    virtual int GetNumDirections();
    virtual int GetDirection(int index, int& objectA, int& outlineA, int& segmentA, double& x1, double& y1,
        int& objectB, int& outlineB, int& segmentB, double& x2, double& y2);

    /// The objects and splice lines the evaluation left out, and why.
    const std::vector<FillRefusal>& GetRefusals() const { return m_state->refusals; }

    PolygonIteratorState& GetState() const { return *m_state; }

private:
    std::shared_ptr<PolygonIteratorState> m_state;
};

} // namespace corvantia
