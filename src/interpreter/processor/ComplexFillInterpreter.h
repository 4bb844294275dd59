#pragma once

#include "interpreter/interface/IntRect.h"
#include "interpreter/outline/DPoint.h"
#include "platform/serial/Object.h"

#include <memory>
#include <vector>

namespace corvantia {
class CPoint2D;
}

namespace corvantia::interpreter {

class COutlinePoints;
struct OIOutputStruct;

/// A list of point references stored as an object of its own: the stored form of one hole of a complex fill.
/// It only looks at its points.
class CPointList : public CObject {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    /// Stored under the class library's name of an object array.
    static const CRuntimeClass classRecord;

    std::vector<CDPoint*> m_Points;
};

/// One complex-fill region of a complex-satin shape: the outline points of its outer contour and holes, turned
/// into control points (corners, smooth points, curve handles) and sampled densely, with a fill direction; it
/// writes itself into the object's point list. Input points belong to the outline set; the points it makes
/// itself (handles, fitted points) are its own.
class CComplexFillInterpreter : public CObject {
public:
    CComplexFillInterpreter();
    ~CComplexFillInterpreter() override;
    CComplexFillInterpreter(const CComplexFillInterpreter&) = delete;
    CComplexFillInterpreter& operator=(const CComplexFillInterpreter&) = delete;
    CComplexFillInterpreter(CComplexFillInterpreter&&) noexcept;
    CComplexFillInterpreter& operator=(CComplexFillInterpreter&&) noexcept;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Loading prepares the contours again, without marker mode.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Contour -1 is the outer one, 0 and up the holes, numbered in turn.
    void AddContourPoint(CDPoint* point, int contour, int orientation);
    /// Builds the control points and samples. In marker mode the callers' point kinds group the runs, and runs
    /// from one curve segment of the outline set get exact handles from it.
    void Prepare(int markerMode, const COutlinePoints* outlines);
    void ChooseFillAngle();
    /// Appends the region in design units and answers the new tail.
    OIOutputStruct* WriteControlPoints(OIOutputStruct* tail, int xOffset, int yOffset, double scale);

    /// Contour k: 0 the outer one, i + 1 hole i.
    const std::vector<CDPoint*>& ContourPoints(int k) const;
    std::vector<CDPoint*>& ControlList(int k);
    int ContourCount() const { return 1 + static_cast<int>(m_Holes.size()); }
    /// The prepared control lists: as many as the contours once prepared, fewer in a region read back unprepared.
    int ControlListCount() const { return 1 + static_cast<int>(m_HoleControl.size()); }

    int FindRunEnd(int start, int contour, double tolerance) const;
    void ComputeArcLengths();
    void BuildSamples();

    std::vector<CDPoint*> m_OuterControl;
    std::vector<std::vector<CDPoint*>> m_HoleControl;
    std::vector<CDPoint*> m_OuterPoints;
    std::vector<std::vector<CDPoint*>> m_Holes;
    std::vector<std::vector<CDPoint>> m_Samples;
    std::vector<std::unique_ptr<CDPoint>> m_OwnedPoints;
    IntRect m_Bounds;
    std::vector<int> m_ContourFlags;
    CDPoint* m_pExit = nullptr;
    CDPoint* m_pEntry = nullptr;
    int m_bNoOutput = 0;
    double m_dAngle;

private:
    struct MarkerWalk;

    std::vector<CDPoint*>& Contour(int k);
    /// A long run of marker mode fitted with curves; false when it has too few points for a fit.
    bool FitLongRun(int k, int& g);
    CDPoint* Own(double x, double y, int code);
    void PrepareContour(int k, int markerMode, const COutlinePoints* outlines);
    /// Appends fitted segments of the points as control points: handles and ends, the first end left out.
    void AppendFitted(const std::vector<CDPoint*>& points, double tolerance, std::vector<CDPoint*>& control);
    int EmitSegmentHandles(CDPoint* start, const std::vector<CDPoint*>& points, int index, std::vector<CDPoint*>& out,
        const COutlinePoints* outlines, CDPoint* endCopy, bool stopAtCorners);
};

/// The handles of the part of curve segment `segment` of the outline set between two points; strict moves the
/// points onto the curve and fails when either is more than 3 from it.
bool SubCurveHandles(CDPoint* start, CDPoint* end, CPoint2D& handle1, CPoint2D& handle2, int segment,
    const COutlinePoints* outlines, bool strict);
/// The halves of a cubic at t, both in forward order.
void SplitBezier(const CPoint2D* control, double t, CPoint2D* before, CPoint2D* after);
/// The angle between two vectors in radians, 0 to pi.
double AngleBetween(const CPoint2D& u, const CPoint2D& v);
double AngleDegrees(const CPoint2D& u, const CPoint2D& v);

} // namespace corvantia::interpreter
