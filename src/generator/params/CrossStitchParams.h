#pragma once

#include "platform/serial/Object.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class DigitizePt;

/// The parameters of a cross-stitch grid: cell size, overlap, stitch shape and thread thickness, and what
/// the stitch generator keeps on the record while it lays the stitches of the cells.
class CCrossStitchParams : public CObject {
public:
    static constexpr int CurrentSchema = 4;

    /// One stitch leg of a cell, between two of its fixed point codes (start <= end); colour 0 is a leg
    /// that is present but not sewn, 1 the object's own colour, n >= 2 entry n - 2 of its colour list.
    struct CrossStitchEdge {
        std::int32_t Start = 0;
        std::int32_t End = 0;
        std::int32_t Color = 0;
    };
    using Cell = std::vector<CrossStitchEdge>;
    /// Columns of rows of cells.
    using CellGrid = std::vector<std::vector<Cell>>;

    static constexpr double kDefaultCellSize = 20.0;
    static constexpr std::int32_t kDefaultThickness = 2;
    static constexpr std::int32_t kDefaultStitchingMode = 3;

    CCrossStitchParams() = default;
    /// Copies the sizes and the sewing settings; the generator's references, the origin copies and the
    /// stitching mode stay with the record they belong to.
    CCrossStitchParams(const CCrossStitchParams& other);
    CCrossStitchParams& operator=(const CCrossStitchParams& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Written and read through the object writer and reader of the class archive; older program versions
    /// get the layout they know, or no record where they had none.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// "crossstitch.Overlap", internal points: how far every leg of a walk is lengthened at both ends.
    double Overlap = 0.0;
    double XGridDimensions = kDefaultCellSize; ///< "crossstitch.XGridDimensions", cell width
    double YGridDimensions = kDefaultCellSize; ///< "crossstitch.YGridDimensions", cell height
    /// Stored and copied, not otherwise used.
    double SpareValue = 0.0;
    /// "crossstitch.Lock": cell width and height kept equal.
    std::int32_t Lock = 1;
    /// "crossstitch.ShapeType", 0 to 9 in the cells; a walk along the point chain sews 0 a diagonal cross,
    /// 1 a double cross, 2 an eight-point star, 3 an upright cross.
    std::int32_t ShapeType = 0;
    /// "crossstitch.Thickness", 1 to 4: how many times each leg is sewn.
    std::int32_t Thickness = kDefaultThickness;
    /// The highest colour number of the cells, set by stitch generation; at least 1.
    std::int32_t ColorTotal = 1;
    /// The cells being stitched; set only while stitches are generated.
    const CellGrid* Cells = nullptr;
    /// Cell centres to stitch one after another when the record carries no cells; a point of a non-zero type
    /// is a travel cell. Set only while stitches are generated.
    const std::vector<DigitizePt>* PointChain = nullptr;
    /// Copies of the first row and column of the object's cell range.
    std::int32_t OriginRow = 0;
    std::int32_t OriginColumn = 0;
    /// Stored from schema 2 on, not used otherwise.
    std::int32_t FurtherSetting = 1;
    /// Stored from schema 3 on; 1 to 4: the order in which the cells are scanned and the walk of each colour
    /// prefers its edges.
    std::int32_t StitchingMode = kDefaultStitchingMode;
};

} // namespace corvantia
