/*
 * Stores and loads custom density settings and their curve through one archive routine per class.
 * The fields carry no names, so the loading order must mirror the storing order exactly. Each of
 * the curve's lists is preceded by its count, and loading replaces what the lists held.
 */
#include "fillengine/params/CustDensParams.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// A stored count, checked against the bytes left (each element needs at least minBytes) before anything is sized.
std::size_t ReadCheckedCount(CArchive& ar, std::size_t minBytes)
{
    const std::uint32_t count = ar.ReadValue<std::uint32_t>();
    // Widened to 64 bits before multiplying, so a huge count cannot wrap to a small product.
    ar.EnsureAvailable(std::uint64_t(count) * minBytes);
    return count;
}

} // namespace

void CSGCustDensCurve::Serialize(CArchive& ar)
{
    CustDensCurveData& d = *m_data;
    if (ar.IsStoring()) {
        ar << static_cast<std::uint32_t>(d.nodes.size());
        for (const CustDensPoint& node : d.nodes)
            ar << node.kind << node.x << node.y;
        ar << static_cast<std::uint32_t>(d.splinePoints.size());
        for (const CPoint2D& p : d.splinePoints)
            ar << p.x << p.y;
        ar << static_cast<std::uint32_t>(d.values.size());
        for (double v : d.values)
            ar << v;
        ar << d.valueA << d.valueB << d.stamp << curveFlag;
        return;
    }
    // Sizes in the stream, not in memory: 3 nodes ask for 60 bytes.
    constexpr std::size_t kNodeBytes = 20;
    constexpr std::size_t kPointBytes = 16;
    d.nodes.resize(ReadCheckedCount(ar, kNodeBytes));
    for (CustDensPoint& node : d.nodes)
        ar >> node.kind >> node.x >> node.y;
    d.splinePoints.resize(ReadCheckedCount(ar, kPointBytes));
    for (CPoint2D& p : d.splinePoints)
        ar >> p.x >> p.y;
    d.values.resize(ReadCheckedCount(ar, sizeof(double)));
    for (double& v : d.values)
        ar >> v;
    ar >> d.valueA >> d.valueB >> d.stamp >> curveFlag;
}

void CSGCustDensParams::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << CustomDensity << CustomDensityType << CustomDensityReverse << CustomBlend << CustomDensityMin
           << CustomDensityMax;
    else
        ar >> CustomDensity >> CustomDensityType >> CustomDensityReverse >> CustomBlend >> CustomDensityMin
            >> CustomDensityMax;
    // The curve picks its own direction from the archive, and it must already exist when loading,
    // as nothing here creates it.
    Curve->Serialize(ar);
}

} // namespace corvantia
