/*
 * Keeps a density curve in step with the chosen profile type and direction, and can turn its
 * samples into those of a second layer. VerifyInitialized compares the curve's stamp with the
 * settings and touches the nodes only when they differ; ReverseForBlend calls it first and then
 * rewrites the samples alone. Copying fills the target's own curve, so two objects do not share
 * one.
 */
#include "fillengine/params/CustDensParams.h"

#include "fillengine/transform/SGCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

CSGCustDensParams::CSGCustDensParams() : Curve(std::make_unique<CSGCustDensCurve>())
{
}

CSGCustDensParams::CSGCustDensParams(const CSGCustDensParams& other) : CSGCustDensParams()
{
    *this = other;
}

CSGCustDensParams& CSGCustDensParams::operator=(const CSGCustDensParams& other)
{
    if (this == &other)
        return *this;
    CustomDensity = other.CustomDensity;
    CustomDensityReverse = other.CustomDensityReverse;
    CustomBlend = other.CustomBlend;
    CustomDensityType = other.CustomDensityType;
    CustomDensityMin = other.CustomDensityMin;
    CustomDensityMax = other.CustomDensityMax;
    if (!Curve)
        Curve = std::make_unique<CSGCustDensCurve>();
    if (other.Curve)
        Curve->CopyFrom(*other.Curve);
    return *this;
}

CSGCustDensParams::~CSGCustDensParams() = default;

void CSGCustDensParams::VerifyInitialized()
{
    // A missing or unknown type (a mixed selection, a parameter group without it) has no curve to set up.
    if (CustomDensityType < 0 || CustomDensityType >= kReversedStamp)
        return;
    // Types stay below 20 here, so one number holds type and direction, and the remainder by 20
    // gives the type back: custom is 5, reversed custom 25.
    const int expected = CustomDensityReverse ? CustomDensityType + kReversedStamp : CustomDensityType;
    CustDensCurveData& data = Curve->Data();
    // A curve set up already is only read, so that fills on several threads may share it.
    if (data.stamp == expected)
        return;
    const int type = CustomDensityType;
    const bool preset = (type >= kLinear && type <= kWave) || (type >= kFirstReversedType && type <= 10);
    // Custom nodes are mirrored only if the stamp already said custom: going from 5 to 25 or back
    // reverses them, while nodes left by a preset stay as they are.
    if (preset)
        Curve->InitPointList(type, CustomDensityReverse);
    else if (type == kCustom && data.stamp % kReversedStamp == kCustom)
        Curve->ReverseCurve();
    // InitPointList stamps type 7 as 21; without this line the curve would be rebuilt on each
    // call.
    data.stamp = expected;
}

namespace {

double AtLeastOne(double v)
{
    return v > 1.0 ? v : 1.0;
}

} // namespace

void CSGCustDensParams::ReverseForBlend()
{
    // Nodes and stamp are not changed below, so a second call would start from samples already
    // blended.
    VerifyInitialized();
    const double dmin = AtLeastOne(CustomDensityMin);
    const double dmax = AtLeastOne(CustomDensityMax);
    std::vector<CPoint2D>& samples = Curve->Data().splinePoints;
    if (samples.empty())
        return;
    const auto spacingAt = [&](double y) { return dmin + (y / 100.0) * (dmax - dmin); };
    double lo = std::numeric_limits<double>::max();
    double hi = -std::numeric_limits<double>::max();
    for (const CPoint2D& p : samples) {
        lo = std::min(lo, spacingAt(p.y));
        hi = std::max(hi, spacingAt(p.y));
    }
    // The blend layer's spacing c is chosen so that, laid over spacing d, the two together give c everywhere.
    constexpr double kSmallestBlend = 3.0;
    // Spacings combine as 1/c = 1/a + 1/b. With limits 4 and 25 and samples from y = 1 to 100, lo
    // is 4.21, hi is 25 and blend about 3.60; the loop then turns spacing 4.21 into 25 and 25 into
    // 4.21.
    double blend = lo / (lo / hi + 1.0);
    if (blend < kSmallestBlend && blend < lo - 1.0)
        blend = kSmallestBlend;
    // The target has to stay below lo, or d / target - 1 could reach zero. With lo and hi both
    // 2.5, blend goes from 1.25 to 3, which is too large, so 1.5 is used.
    double target = lo - 1.0;
    if (blend < lo)
        target = blend > lo - 0.1 ? blend - 0.1 : blend;

    CSGCurve curve;
    curve.SetPoints(samples);
    const double length = curve.TotalLength();
    constexpr int kBlendSamples = 100;
    std::vector<CPoint2D> blended;
    for (int i = 0; i < kBlendSamples; ++i) {
        CPoint2D p;
        curve.PointAtLength(p, (i / double(kBlendSamples - 1)) * length);
        const double d = spacingAt(p.y);
        const double spacing = d / (d / target - 1.0);
        const double y = std::fabs(dmax - dmin) < 0.05 ? 50.0 : (spacing - dmin) / (dmax - dmin) * 100.0;
        blended.emplace_back(p.x, y);
    }
    samples = std::move(blended);
}

} // namespace corvantia
