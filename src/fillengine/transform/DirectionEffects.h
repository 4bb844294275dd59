#pragma once

#include "fillengine/transform/SGTransformation.h"
#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CAffineTransformation;

/// A direction line bent into a curve: stitch rows follow the curve's offset from its chord.
/// Built in the order Init, BeginAdding, AddValue..., EndAdding, then only read.
class CCurvedDirectionTrans : public CSGTransformation {
public:
    struct State {
        CPoint2D start;
        CPoint2D end;
        double x0 = 0.0;
        double x1 = 0.0;
        double rangeStart = 0.0;
        double rangeEnd = 0.0;
        int decreasing = 0;
        std::vector<CPoint2D> samples; ///< (x along the range, signed offset)
        std::vector<double> values; ///< offsets resampled evenly over [x0, x1]
    };

    CCurvedDirectionTrans();
    CCurvedDirectionTrans(const CCurvedDirectionTrans&) = default;
    CCurvedDirectionTrans& operator=(const CCurvedDirectionTrans&) = default;
    ~CCurvedDirectionTrans() override;

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool IsCurved() const override { return true; }
    bool MapsWithoutChange() const override { return true; }

    /// The same offset applied across the chord instead of along y.
    virtual void CalcWireframe1(double& x, double& y);
    virtual void CalcStitch1(double& x, double& y);
    /// The offset at x; y is not used by a single curve.
    virtual double GetYOffset(double x, double y);

    void Init(double sx, double sy, double ex, double ey, double r0, double r1);
    void BeginAdding() { }
    void AddValue(double px, double py);
    /// Throws std::invalid_argument without any sample.
    void EndAdding();

    const State& GetState() const { return *m_state; }

private:
    std::shared_ptr<State> m_state;
};

/// Two curved lines that apply at two rows, blended between them.
class CMultiCurvedDirectionTrans : public CCurvedDirectionTrans {
public:
    struct Correction {
        double dx = 0.0;
        double dy = 0.0;
    };
    struct State {
        std::unique_ptr<CCurvedDirectionTrans> curveA;
        std::unique_ptr<CCurvedDirectionTrans> curveB;
        double yA = 0.0;
        double yB = 0.0;
        std::vector<Correction> adjustB; ///< corrections of side 1
        std::vector<Correction> adjustA; ///< corrections of side -1
        double xA0 = 0.0;
        double xA1 = 0.0;
        double xB0 = 0.0;
        double xB1 = 0.0;
    };

    CMultiCurvedDirectionTrans();
    ~CMultiCurvedDirectionTrans() override;

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    void Adjust(double x, double y, double& px, double& py) override;
    double GetYOffset(double x, double y) override;

    /// Takes ownership of both curves; the pair with the lower row becomes curve A.
    void Initialize(CCurvedDirectionTrans* a, CCurvedDirectionTrans* b, double ya, double yb, double a0, double a1,
        double b0, double b1);
    /// side -1 adds to the corrections of curve A, side 1 to those of curve B; any other side is ignored.
    void AddAdjust(int side, double dx, double dy);
    void GetAdjust(double x, double y, double& dx, double& dy) const;

private:
    std::shared_ptr<State> m_multi;
};

/// A plain affine mapping: forward takes design to stitch space, inverse brings stitches back.
class CSGAffineTransformation : public CSGTransformation {
public:
    CSGAffineTransformation();
    ~CSGAffineTransformation() override;

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool MapsWithoutChange() const override { return true; }

    void Initialize(const CAffineTransformation* matrix);
    /// Rows (a, b, c) and (d, e, f).
    void Initialize(float a, float b, float c, float d, float e, float f);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

class CSGCustDensParams;

/// Spreads rows so that their spacing follows a custom density profile across the fill; x is never changed.
class CCustomDensDirectionTrans : public CSGTransformation {
public:
    struct State {
        std::vector<CPoint2D> profile; ///< (position along the span, relative row spacing)
        std::vector<double> cumulative; ///< integral of the profile up to each profile point
        double density = 2.0; ///< average spacing of the profile
        double y0 = 0.0;
        double y1 = 100.0;
    };

    CCustomDensDirectionTrans();
    ~CCustomDensDirectionTrans() override;

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool LinesPreserved() const override { return true; }
    bool HorizontalLinesPreserved() const override { return true; }
    bool IsCustDens() const override { return true; }
    bool MapsWithoutChange() const override { return true; }

    /// Builds the profile for the span from a to b out of the parameters' sampled curve.
    void Initialize(CSGCustDensParams* params, double a, double b);
    virtual double GetDensity() const;
    /// The row density, in this transformation's own space, whose rows land on the profile's spacings: rows
    /// one density apart there are spread by the profile divided by its average spacing.
    double RowDensity() const { return GetDensity() * GetDensity(); }

    const State& GetState() const { return *m_state; }

private:
    double Integral(double u) const;
    std::shared_ptr<State> m_state;
};

/// Bends a fill over a sphere of the given radius; points on or beyond the rim stay where they are.
class CSGGlobeTransformation : public CSGTransformation {
public:
    /// mode 1 centres the bulge on the rim point in each direction.
    CSGGlobeTransformation(double cx, double cy, double radius, int mode);

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool MapsWithoutChange() const override { return true; }

    double cx;
    double cy;
    double radius;
    int mode;
};

} // namespace corvantia
