#pragma once

#include "archive/XObject.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/Vector3.h"

namespace corvantia {

class CAffineTransformation;

/// A mapping of design points: the base of the affine, projective, combined and distortion kinds.
/// Objects hand every digitised point, wireframe point and stitch of a geometric change through one.
///
/// The digitised-point operations are templates over the point record: the record answers its position
/// with `GetPoint()` and takes it back with `SetPoint()`, and every kind maps it through TransformPoint.
///
/// Transformations are values that own nothing. The base keeps no class archiving of its own: kinds with a stream
/// form write it, and owners of the others write what they need.
class CGeneralTransformation : public CXObject {
public:
    CGeneralTransformation() = default;
    CGeneralTransformation(const CGeneralTransformation&) = default;
    CGeneralTransformation& operator=(const CGeneralTransformation&) = default;
    ~CGeneralTransformation() override = default;

    using CXObject::Serialize;
    void Serialize(CArchive& ar) override;

    virtual bool IsAffine() const { return false; }

    /// Maps the point in place. The base maps nothing.
    virtual void TransformPoint(CPoint2D& point) const;
    /// Maps the point in place by the inverse mapping. The base maps nothing.
    virtual void InverseTransform(CPoint2D& point) const;
    /// Maps the point and gives its position in space (z = 0 for flat kinds); the normal is left to kinds
    /// that bend the surface.
    virtual void TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const;
    /// Lets a clipping kind shorten or reject a segment before it is drawn; `clipped` is set when it shortened.
    virtual bool CheckSegment(CPoint2D& a, CPoint2D& b, int* clipped) const;
    virtual bool IsClipping() const { return false; }
    /// Takes over an affine first stage; only kinds that have one use it.
    virtual void SetMatrix(const CAffineTransformation& matrix);

    CPoint2D TransformCopy(const CPoint2D& point) const;
    CPoint2D InverseTransformCopy(const CPoint2D& point) const;
    /// Maps a whole-unit point, rounding each result as floor(v + 0.5).
    void TransformIntPoint(IntPoint& point) const;
    IntPoint TransformIntPointCopy(const IntPoint& point) const;
    /// Maps a whole-unit point back, truncating v + 0.5 toward zero (-2.7 gives -2), unlike the forward way.
    void InverseTransformIntPoint(IntPoint& point) const;

    template <class DigitizedPoint> void TransformDigitizePoint(DigitizedPoint& point) const
    {
        CPoint2D position = point.GetPoint();
        TransformPoint(position);
        point.SetPoint(position);
    }

    /// The same mapping for the light point record, which keeps its position the same way.
    template <class LightPoint> void TransformDigitizePoint2(LightPoint& point) const { TransformDigitizePoint(point); }

    template <class DigitizedPoint> DigitizedPoint TransformDigitizePointCopy(const DigitizedPoint& point) const
    {
        DigitizedPoint copy = point;
        TransformDigitizePoint(copy);
        return copy;
    }

    /// Maps a light point and builds the serialisable point from the result (that constructor rounds
    /// the position to whole units).
    template <class DigitizedPoint, class LightPoint> DigitizedPoint TransformDigitizePt(const LightPoint& point) const
    {
        LightPoint copy = point;
        TransformDigitizePoint(copy);
        return DigitizedPoint(copy);
    }
};

/// Where an optional placement shows a point that is kept unplaced: the point itself without one.
CPoint2D PlacedPoint(const CGeneralTransformation* placement, const CPoint2D& point);
/// A shown point taken back through an optional placement to where it is kept: the point itself without one.
CPoint2D UnplacedPoint(const CGeneralTransformation* placement, const CPoint2D& point);

} // namespace corvantia
