#pragma once

#include <array>
#include <memory>
#include <vector>

namespace corvantia {

class CSGCustDensParams;
class CCustomDensDirectionTrans;
class CSGFillParams;

/// Row spacing from the automatic density table, and rows laid along a column-like region with a spacing that
/// follows the widths measured along it. Each fill graph holds one.
class AutoDensityRows {
public:
    static constexpr int kSteps = 11;

    AutoDensityRows();
    ~AutoDensityRows();
    AutoDensityRows(const AutoDensityRows&) = delete;
    AutoDensityRows& operator=(const AutoDensityRows&) = delete;

    /// The table's eleven spacings, each scaled by its twelfth entry (a percentage).
    void SetDensities(const CSGFillParams& fill);
    /// Interpolated from the table; below the first width never less than 1.0.
    double SpacingForWidth(double width) const;
    void AddWidthSample(double width);
    /// Lays rows over the span from a to b after the sampled widths; returns the number of rows (at least 1).
    int BuildRows(double a, double b);
    /// The design-space position of row k of the span.
    double RowPosition(int k) const;

    std::array<double, kSteps> densities{};
    std::array<double, kSteps> widths = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};
    std::vector<double> samples;
    double stitchStart = 0.0;
    double stitchEnd = 0.0;
    double spanStart = 0.0;
    double spanEnd = 0.0;
    double step = 1.0;
    std::unique_ptr<CSGCustDensParams> custDens;
    std::unique_ptr<CCustomDensDirectionTrans> mapping;
};

} // namespace corvantia
