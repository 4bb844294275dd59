#pragma once

#include "geometry/points/Rect2D.h"
#include "geometry/transform/GeneralTransformation.h"

#include <string>

namespace corvantia {

/// A 2x3 matrix mapping x' = V00 x + V01 y + V02, y' = V10 x + V11 y + V12; the identity by default.
///
/// Every composing operation multiplies its elementary matrix in from the left, so the new step acts after
/// everything the transformation already does.
class CAffineTransformation : public CGeneralTransformation {
public:
    /// Passed to a setter, leaves that entry as it is.
    static constexpr double kUnchanged = 1.7976931348623157e308;

    CAffineTransformation() = default;

    void Assign(const CAffineTransformation& other) { *this = other; }
    /// V00, V01, V02, V10, V11, V12 in that order.
    void GetMatrix(double out[6]) const;
    /// V00, V10, V01, V11, V02, V12: the order of SetMatrixValues, of PostScript and of the drawing surface.
    void GetMatrixValues(double out[6]) const;
    double Entry(int row, int column) const { return m_v[row][column]; }

    bool IsAffine() const override { return true; }
    void TransformPoint(CPoint2D& point) const override;
    void InverseTransform(CPoint2D& point) const override;

    /// Bounding box of the mapped corners, kept in the y order of the input.
    virtual void TransformRect(CRect2D& rect) const;
    /// Appends the mapping of src onto dest; a degenerate src only moves its centre onto dest's.
    virtual void MapRectToRect(CRect2D dest, CRect2D src);
    virtual void Scale(double sx, double sy);
    virtual void Translate(double dx, double dy);
    /// Counter-clockwise (with y up) by the angle in radians.
    virtual void Rotate(double angle);
    virtual void RotateAbout(double angle, CPoint2D centre);
    /// Scales by the factors about the centre, which stays where it is.
    virtual void ScaleAbout(double sx, double sy, CPoint2D centre);
    /// Mirrors about the vertical line through x.
    virtual void MirrorX(double x);
    /// Mirrors about the horizontal line through y.
    virtual void MirrorY(double y);
    virtual void ShearAbout(double shx, double shy, CPoint2D centre);
    /// x' = x + shx y, y' = shy x + y.
    void Shear(double shx, double shy);

    /// this * rhs: rhs is applied first. Neither operand changes.
    CAffineTransformation Multiply(const CAffineTransformation& rhs) const;
    /// Replaces the matrix by its inverse; a singular matrix gives non-finite entries.
    void Invert();

    bool IsIdentity() const;
    bool IsPureTranslation() const;
    /// No rotation, shear or mirror, within 1e-5.
    bool IsAxisAligned() const;
    /// Shapes keep their proportions, within 0.01.
    bool IsConformal() const;
    double GetTranslationY() const { return m_v[1][2]; }

    /// Scale, shear and translation; with an angle pointer, those of RemoveRotation and its angle.
    void GetComponents(double& sx, double& sy, double& shx, double& shy, double& tx, double& ty, double* angle) const;
    /// A copy without its rotation; the angle goes to `angle`, in [-pi, pi]. A mirror ends up in the x scale.
    CAffineTransformation RemoveRotation(double* angle) const;
    double GetScaleX() const;
    double GetScaleY() const;
    double GetRotation() const;
    /// The operand of a PostScript concat: "[V00 V10 V01 V11 V02 V12]" with five decimals.
    std::string GetPostScriptMatrix() const;

    /// V00 = a, V10 = b, V01 = c, V11 = d, V02 = e, V12 = f; kUnchanged leaves an entry.
    void SetMatrixValues(double a, double b, double c, double d, double e, double f);
    /// The inverse of GetComponents without an angle; kUnchanged leaves an entry.
    void SetComponents(double sx, double sy, double shx, double shy, double tx, double ty);

    /// The text form "V00 V01 V02\r\nV10 V11 V12" that combined transformations keep: stored to four decimals
    /// and six significant digits, read without regard to the locale. Entries without a number keep their value.
    bool SerializeAsText(bool storing, std::string& text);

    /// The six entries as doubles in row order V00, V01, V02, V10, V11, V12.
    void Serialize(CArchive& ar) override;
    /// The values "V00" to "V12"; an entry whose element is missing keeps its value. Answers true.
    bool Serialize(CXArchive& ar) override;

    friend bool operator==(const CAffineTransformation& a, const CAffineTransformation& b);

private:
    /// Replaces the matrix M by E * M for the elementary matrix E (rows e0 e1 e2 / e3 e4 e5).
    void PreMultiply(double e00, double e01, double e02, double e10, double e11, double e12);

    double m_v[2][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
};

} // namespace corvantia
