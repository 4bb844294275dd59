#pragma once

#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"

namespace corvantia {

/// Maps a rectangle onto a quadrilateral given by four corners: a perspective envelope. An affine stage is
/// applied first. The corners are the images of the rectangle's (left, top), (right, top), (right, bottom)
/// and (left, bottom), in that order.
class CProjectiveTransformation : public CGeneralTransformation {
public:
    CProjectiveTransformation();
    CProjectiveTransformation(const CProjectiveTransformation& other);
    CProjectiveTransformation& operator=(const CProjectiveTransformation& other);

    /// Copies rectangle, corners and affine stage; the coefficients are worked out again on the next mapping.
    void CopyFrom(const CProjectiveTransformation& other);

    /// Answers true when the rectangle changed.
    bool SetRect(const CRect2D& rect);
    const CRect2D& GetRect() const { return m_rect; }
    virtual void GetCorners(CPoint2D out[4]) const;
    virtual void SetCorners(const CPoint2D in[4]);
    const CAffineTransformation& GetAffineStage() const { return m_affine; }

    void TransformPoint(CPoint2D& point) const override;
    void InverseTransform(CPoint2D& point) const override;
    /// Takes over the affine stage; the coefficients stay as they are.
    void SetMatrix(const CAffineTransformation& matrix) override;

    /// The stream form that owners write: the affine stage, the rectangle (four doubles, or with `doubleRect`
    /// false four whole numbers left, top, right, bottom) and the four corners.
    virtual void SerializeData(CArchive& ar, bool doubleRect);
    /// "AffineTransformation" as text, "Rectangle" and "Point1" to "Point4" as attributes. Answers true.
    using CGeneralTransformation::Serialize;
    bool Serialize(CXArchive& ar) override;

    /// True while the coefficients wait to be worked out from the corners.
    bool CoefficientsOutOfDate() const { return m_outOfDate; }

private:
    /// x' = (A u + B v + C) / (G u + H v + I), y' = (D u + E v + F) / (G u + H v + I) on the unit square.
    struct Coefficients {
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 1;
        Coefficients Inverse() const;
        CPoint2D Map(double u, double v) const;
    };

    void UpdateCoefficients() const;

    CAffineTransformation m_affine;
    CRect2D m_rect{0.0, 1.0, 0.0, 1.0};
    CPoint2D m_corners[4] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
    mutable Coefficients m_coefficients;
    mutable bool m_outOfDate = true;
};

} // namespace corvantia
