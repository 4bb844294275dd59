#pragma once

#include <cstdint>
#include <string>

namespace corvantia {

class CPropManagerBase;
class CStitchParam;

/// Stitch value compensation of a resized selection, under the section "scale.".
class CStyleScaleParams {
public:
    double SelectionWidth = 0.0;
    double SelectionHeight = 0.0;
    double WidthPercent = 100.0;
    double HeightPercent = 100.0;
    std::int32_t LockXY = 1;
    std::int32_t StitchCount = 0;
    std::int32_t SelectionSizeEdited = 0;
    std::int32_t ColumnStitchCount = 0;
    std::int32_t ColumnFillStitchCount = 0;
    std::int32_t FillStitchCount = 0;
    std::int32_t WalkStitchCount = 0;
    std::int32_t OtherStitchCount = 0;
    std::int32_t StitchCountWanted = 0;
    double XColWidthPct = 100.0;
    double YColWidthPct = 100.0;
    double XColWidthOff = 0.0;
    double YColWidthOff = 0.0;
    double FillWidthPct = 100.0;
    double FillWidthOff = 0.0;
    double MinColWidth = 0.0;
    std::int32_t PullCompLock = 1;
    double ColumnDensity = 100.0;
    double ColumnFillDensity = 100.0;
    double ColumnFillStitchLength = 100.0;
    double FillDensity = 100.0;
    double FillStitchLength = 100.0;
    double WalkStitchLength = 100.0;

    /// Exchanges the record under `section` and, when applying, carries locked sizes and column widths over.
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section);
    /// Applies the column and fill width values to one stitch parameter record.
    void ApplyToStitchParam(CStitchParam& param) const;

private:
    void CarryLockedSizes(CPropManagerBase& manager, double oldWidth, double oldHeight);
    void CarryLockedColumnWidths(CPropManagerBase& manager);
};

} // namespace corvantia
