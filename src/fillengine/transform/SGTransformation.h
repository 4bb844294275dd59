#pragma once

namespace corvantia {

/// A mapping between design space and the stitch space of a fill, in which fill rows are horizontal.
/// CalcWireframe takes a design point into stitch space, CalcStitch brings a stitch back; callers add
/// the correction of Adjust after CalcStitch. The base leaves every point unchanged and answers false.
class CSGTransformation {
public:
    CSGTransformation() = default;
    CSGTransformation(const CSGTransformation&) = default;
    CSGTransformation& operator=(const CSGTransformation&) = default;
    virtual ~CSGTransformation();

    virtual void CalcWireframe(double& x, double& y);
    virtual void CalcStitch(double& x, double& y);
    virtual bool IsMultiDirectionType() const { return false; }
    virtual bool IsDirectionType() const { return false; }
    virtual bool LinesPreserved() const { return false; }
    virtual bool HorizontalLinesPreserved() const { return false; }
    virtual bool IsCurved() const { return false; }
    virtual bool IsCustDens() const { return false; }
    /// Whether mapping a point changes nothing in the mapping, not even a cache, so that several threads may map
    /// through it at once. Unless a mapping says so, it is taken to change.
    virtual bool MapsWithoutChange() const { return false; }
    /// The correction (px, py) that the mapping adds to a point after CalcStitch; the base adds none.
    virtual void Adjust(double x, double y, double& px, double& py);
};

} // namespace corvantia
