#pragma once

#include "fillengine/input/BuilderFrame.h"
#include "geometry/points/Point2D.h"

#include <list>
#include <memory>
#include <vector>

namespace corvantia {

class CScanOutlines;
class AdditionalSplice;

/// What a polygon or splice builder holds; the region engine reads it directly.
struct PolygonBuilderState {
    PolygonBuilderState(double scale, int closeValue);
    ~PolygonBuilderState();
    PolygonBuilderState(const PolygonBuilderState&) = delete;
    PolygonBuilderState& operator=(const PolygonBuilderState&) = delete;

    std::unique_ptr<CScanOutlines> engine;
    int reserved = 0;
    int inAdditional = 0;
    int closeValue;
    CPoint2D lastPoint; ///< builder frame
    /// Four per input segment, builder frame: a Bezier's start, controls and end; a line's start twice, end twice.
    std::vector<CPoint2D> controlPoints;
    std::list<AdditionalSplice*> additionalSplices; ///< owned; an evaluation applies copies of them
    AdditionalSplice* currentAdditional = nullptr;
    int spliceIndex = 0;
    BuilderFrame frame;

    /// The segment index that the next point is handed with: recorded control points / 4.
    int CurrentSegment() const { return static_cast<int>(controlPoints.size() / 4); }
    void RecordLine(CPoint2D from, CPoint2D to);
    void RecordCubic(CPoint2D from, CPoint2D c1, CPoint2D c2, CPoint2D to);
};

/// The outlines of one or more fill objects, built call by call in design units.
/// A handle: copies share the builder's state, which lives until the last copy goes.
class CPolygonObject {
public:
    static constexpr double kFlatteningChord = 256.0;

    /// The int is not used.
    explicit CPolygonObject(int unused = 1, double scale = 1.0);

    void BeginObject(int a, int b);
    void BeginOutline();
    void AddPoint(double x, double y, int kind, int segment, int* value, int* userValue);
    void AddLineTo(double x, double y, int* value, int* userValue);
    void AddBezier(double c1x, double c1y, double c2x, double c2y, double x, double y, int* value, int* userValue);
    /// Closes the outline back to its first point; an outline left with fewer than two points is dropped.
    void EndOutline();
    void EndObject();

    PolygonBuilderState& GetState() const { return *m_state; }

private:
    std::shared_ptr<PolygonBuilderState> m_state;
};

/// The user's splice lines that cut a fill into parts, with optional additional splices per line.
/// Same frame and control polygon as CPolygonObject.
class CSplices {
public:
    CSplices();
    virtual ~CSplices();
    CSplices(const CSplices&) = default;
    CSplices& operator=(const CSplices&) = default;

    /// close 0 leaves the line open.
    void BeginSplice(int index, int close);
    void AddPoint(double x, double y, int kind, int segment);
    void AddLineTo(double x, double y);
    void AddBezier(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void EndSplice();
    /// kind -1 or 1: the side of the current splice line that the extension belongs to.
    void BeginSpliceAdditional(int kind);
    void EndSpliceAdditional();

    PolygonBuilderState& GetState() const { return *m_state; }

private:
    void HandPoint(CPoint2D framed, int kind, int segment);
    std::shared_ptr<PolygonBuilderState> m_state;
};

} // namespace corvantia
