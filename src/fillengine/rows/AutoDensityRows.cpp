/*
 * Turns measured widths into row spacings through an interpolated table, then lays out rows whose
 * spacing follows those measurements. SetDensities must come first, because AddWidthSample looks
 * its spacing up at once and stores only the result. BuildRows makes a density curve and a mapping
 * from the stored spacings, and RowPosition reads rows back through that mapping, so it needs an
 * earlier BuildRows call.
 */
#include "fillengine/rows/AutoDensityRows.h"

#include "fillengine/params/CustDensParams.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/transform/DirectionEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

AutoDensityRows::AutoDensityRows() = default;
// Defined here because the header only forward-declares the types its unique_ptr members delete.
AutoDensityRows::~AutoDensityRows() = default;

void AutoDensityRows::SetDensities(const CSGFillParams& fill)
{
    const double percent = fill.AutoDensityTable[CSGFillParams::kAutoDensityPercentEntry];
    for (int i = 0; i < kSteps; ++i)
        densities[i] = fill.AutoDensityTable[i] * percent / 100.0;
}

double AutoDensityRows::SpacingForWidth(double width) const
{
    if (width < widths[0])
        return std::max(densities[0], 1.0);
    // Finds the first table width above the given one. For 25, i stops at 2 and the result lies
    // halfway between densities[1] and densities[2].
    int i = 1;
    while (i < kSteps && !(width < widths[i]))
        ++i;
    if (i == kSteps)
        return densities[kSteps - 1];
    constexpr double kSameWidth = 0.005;
    const double w0 = widths[i - 1];
    const double w1 = widths[i];
    if (std::fabs(w1 - w0) < kSameWidth)
        return 0.5 * (densities[i - 1] + densities[i]);
    return densities[i - 1] + (width - w0) / (w1 - w0) * (densities[i] - densities[i - 1]);
}

void AutoDensityRows::AddWidthSample(double width)
{
    samples.push_back(SpacingForWidth(width));
}

int AutoDensityRows::BuildRows(double a, double b)
{
    spanStart = a;
    spanEnd = b;
    custDens = std::make_unique<CSGCustDensParams>();
    mapping = std::make_unique<CCustomDensDirectionTrans>();

    double lo = std::numeric_limits<double>::max();
    double hi = -std::numeric_limits<double>::max();
    for (double s : samples) {
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    custDens->CustomDensityMin = lo;
    custDens->CustomDensityMax = hi;
    custDens->CustomDensityType = CSGCustDensParams::kCustom;

    // One smooth-free node per sample, from 0 to 100 percent along the span, in the span's own direction.
    CSGCustDensCurve& curve = *custDens->Curve;
    curve.BeginAddSplinePoints();
    const std::size_t n = samples.size();
    constexpr double kFlatRange = 0.01;
    for (std::size_t i = 0; i < n; ++i) {
        // The mapping runs from the smaller end to the larger, so samples taken from a to b are
        // reversed when a is the larger.
        const double value = a <= b ? samples[i] : samples[n - 1 - i];
        const double x = n > 1 ? double(i) * 100.0 / double(n - 1) : 0.0;
        const double y = hi - lo < kFlatRange ? 100.0 : (value - lo) / (hi - lo) * 100.0;
        curve.AddPoint(x, y, CustDensPoint::kCorner);
    }
    curve.EndAddSplinePoints();
    custDens->VerifyInitialized();

    mapping->Initialize(custDens.get(), std::min(a, b), std::max(a, b));
    const double d = mapping->GetDensity();
    // A span of no length has no average spacing; it still holds its one row.
    const double gaps = std::floor(std::fabs(b - a) / (d * 0.5));
    const int rows = std::isfinite(gaps) ? static_cast<int>(gaps) + 1 : 1;
    // A span of 100 with d = 4 has 50 gaps, 51 rows and a step of 2; the step is negative when b
    // lies below a.
    step = rows > 1 ? (b - a) / (rows - 1) : d * 0.5;

    double x = 0.0;
    stitchStart = a;
    mapping->CalcWireframe(x, stitchStart);
    stitchEnd = b;
    mapping->CalcWireframe(x, stitchEnd);
    return rows;
}

double AutoDensityRows::RowPosition(int k) const
{
    double x = 0.0;
    // Rows are evenly spaced in the mapped space; CalcStitch then gives them the uneven spacing of
    // the curve.
    double y = stitchStart + (k * step) / (spanEnd - spanStart) * (stitchEnd - stitchStart);
    mapping->CalcStitch(x, y);
    return y;
}

} // namespace corvantia
