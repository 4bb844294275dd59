#pragma once

#include "fillengine/iterators/PolygonIterator.h"
#include "geometry/points/Point2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CArchive;

/// One control point of a density profile, in percent: x along the object, y between minimum and maximum.
struct CustDensPoint {
    enum Kind { kCorner = 2, kSmooth = 3 };
    double x = 0.0;
    double y = 0.0;
    std::int32_t kind = kCorner;
};

struct CustDensCurveData {
    /// The profile type the nodes were last built for, plus kReversedStamp when mirrored.
    std::int32_t stamp = 0;
    double valueA = 3.0;
    double valueB = 25.0;
    std::vector<CustDensPoint> nodes;
    std::vector<double> values; ///< kept from files; never copied
    std::vector<CPoint2D> splinePoints;
};

/// A density profile: control points and the smooth curve sampled from them.
class CSGCustDensCurve {
public:
    static constexpr int kSamplesPerSegment = 50;
    /// A sampled y never falls below this while the curve is sampled.
    static constexpr double kMinSampledY = 1.0;

    CSGCustDensCurve();
    CSGCustDensCurve(const CSGCustDensCurve& other);
    CSGCustDensCurve& operator=(const CSGCustDensCurve& other);
    virtual ~CSGCustDensCurve();

    void CopyFrom(const CSGCustDensCurve& other);
    /// Same nodes in the same order, compared exactly; the sampled points are not compared.
    bool operator==(const CSGCustDensCurve& other) const;
    bool operator!=(const CSGCustDensCurve& other) const { return !(*this == other); }

    void BeginAddSplinePoints();
    void AddPoint(double x, double y, int kind);
    void EndAddSplinePoints() { CalcSpline(); }
    void CalcSpline();
    /// The preset nodes of a profile type; types 7 to 10 are 1 to 4 mirrored, type 5 keeps the nodes.
    void InitPointList(int type, int reverse);
    void FlipCurve();
    void ReverseCurve();
    CPolygonIterator* GetNodeIterator() const;
    CPolygonIterator* GetSplineIterator() const;

    void Serialize(CArchive& ar);

    CustDensCurveData& Data() const { return *m_data; }

    std::int32_t curveFlag = 0;

private:
    std::unique_ptr<CustDensCurveData> m_data;
};

/// The switches, type and limits of a custom density, and the profile it owns.
class CSGCustDensParams {
public:
    enum ProfileType { kLinear = 1, kConvex = 2, kExponential = 3, kWave = 4, kCustom = 5 };
    /// Types from here on are the presets with the reverse forced on.
    static constexpr int kFirstReversedType = 7;
    static constexpr int kReversedStamp = 20;

    CSGCustDensParams();
    CSGCustDensParams(const CSGCustDensParams& other);
    CSGCustDensParams& operator=(const CSGCustDensParams& other);
    virtual ~CSGCustDensParams();

    std::int32_t CustomDensity = 0;
    std::int32_t CustomDensityReverse = 0;
    std::int32_t CustomBlend = 0;
    std::int32_t CustomDensityType = kLinear;
    double CustomDensityMin = 4.0;
    double CustomDensityMax = 25.0;
    std::unique_ptr<CSGCustDensCurve> Curve;

    /// Brings the nodes in line with the type and reverse flag; every reader of the curve calls it first.
    void VerifyInitialized();
    /// Replaces the sampled curve by the complementary profile of a second colour layer.
    void ReverseForBlend();

    void Serialize(CArchive& ar);
};

/// Walks the nodes or the sampled points of one curve; it must not outlive the curve.
class CNodeIterator : public CPolygonIterator {
public:
    enum Source { kNodes = 0, kSamples = 1 };

    CNodeIterator(CustDensCurveData* data, int source);
    ~CNodeIterator() override;

    int GetNumObjects() const override { return 1; }
    int GetNumOutlines(int) const override { return 1; }
    int GetNumOutlinePoints(int object, int outline) const override;
    void GetPoint(int object, int outline, int point, double& x, double& y, unsigned* userValue, unsigned* kind,
        unsigned* value, unsigned* segment) const override;
    /// Codes 10 for the first point, 11 for a corner node, 13 for any other point; 0 past the last point.
    virtual int GetNextPoint(double* x, double* y, int* code);

private:
    int Count() const;
    CustDensCurveData* m_data;
    int m_position = 0;
    int m_source;
};

} // namespace corvantia
