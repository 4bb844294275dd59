#pragma once

#include "platform/serial/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CExpandedPoint;
class DigitizePt;
class CPoint2D;
class CFillOutlineParams;
class CCrossStitchParams;
class CColumnClip;
class CArchive;
class CParamStream;
struct CSGOutlineParams;

/// Bits of `CStitchParam::m_nFlags`.
namespace StitchFlag {
inline constexpr int kRandomOffsetSideA = 0x01;
inline constexpr int kRandomOffsetSideB = 0x02;
inline constexpr int kSpacingProfile = 0x04;
/// "Trapunto": single-pass complex fills; region stitchers finish on the end point.
inline constexpr int kTrapunto = 0x08;
/// "TraceTrapuntoBorder": the all-edges route of complex fills.
inline constexpr int kTraceTrapuntoBorder = 0x20;
/// "CurveCompensation": adaptive stitch placement of walks.
inline constexpr int kCurveCompensation = 0x40;
inline constexpr int kTwoColourBlend = 0x80;
} // namespace StitchFlag

/// The value of `CStitchParam::m_nColumnEndMode` that sews a complex fill in a single pass: the way from its entry
/// to its exit through its inside, with no rows of the fill itself.
inline constexpr int kComplexFillSinglePass = 1;

/// The two values of the stitch filter.
class CFilterParams : public CObject {
public:
    static constexpr int kSchema = 1;

    void Copy(const CFilterParams& source);
    void Serialize(CParamStream& stream);
    void Serialize(CArchive& ar) override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    double m_dMinStitchLength = 0.0; ///< "filter.MinStitchLength"
    double m_dMaxStitchLength = 0.0; ///< "filter.MaxStitchLength"
};

/// Short-stitch settings of columns.
class CShortStitchParams {
public:
    int m_nShortStitchScale = 160; ///< "ShortStitchScale", percent: how far a shortened rung reaches.
    int m_nShortStitchThreshold = 45; ///< "ShortStitchThreshold"
    double m_dShortStitchWidthThreshold = 0.0; ///< "ShortStitchWidthThreshold"
};

/// The motif outlines of decorative walks and profile fills: the motif first, then an optional second outline.
using CPatternOutlineList = std::vector<const std::vector<DigitizePt>*>;

/// Owned outline segment data of the fill code, released by the deleter its creator gives.
using COutlineParamsOwner = std::unique_ptr<CSGOutlineParams, void (*)(CSGOutlineParams*)>;

/// The stitch parameters of one design object, as the stitch generator reads them.
///
/// The owning object points the record at its own point arrays and stitch array before it generates; the
/// generator reads everything and writes only the stitch array. The references that an object sets only for
/// the time of one generation (entry and exit points, areas, motifs, clip region, cross-stitch values) are
/// never stored or copied. Lengths are in 0.1 mm.
class CStitchParam : public CObject {
public:
    /// The class-library schema written by default, and the highest one loaded.
    static constexpr int kSchema = 16;
    static constexpr int kNewestLoadableSchema = 17;
    static constexpr int kOldestLoadableSchema = 3;

    CStitchParam();
    explicit CStitchParam(int objectType);
    ~CStitchParam() override;
    CStitchParam(const CStitchParam&) = delete;
    CStitchParam& operator=(const CStitchParam&) = delete;

    /// Copies every parameter value, the type code included; the array and working references stay.
    void CopyParams(const CStitchParam& source);

    /// Stores the record at `schema`, or loads it from a stream written at `schema`.
    void Serialize(CParamStream& stream, int schema);
    /// The class-archive form: loads by the archive's object schema, stores by the class's schema for the
    /// archive's target version.
    void Serialize(CArchive& ar) override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    int m_nObjectType = 0;

    // References the owning object sets before generating.
    std::vector<CExpandedPoint>* m_pStitches = nullptr;
    const std::vector<DigitizePt>* m_pOutlinePts1 = nullptr;
    const std::vector<DigitizePt>* m_pOutlinePts2 = nullptr;
    int m_nWork1 = 0;
    /// Edge style of grid rows: the edge branch of subtype-213 rows runs only when it is not 2.
    int m_nEdgeStyle = 2;
    /// Custom-density curve of the special effects: x a position along the column in percent, y the spacing.
    const std::vector<DigitizePt>* m_pEffectCurve = nullptr;
    /// Root of the nested parameter areas; its children are the areas.
    const CFillOutlineParams* m_pAreaParams = nullptr;
    const CPatternOutlineList* m_pPatternOutlines = nullptr;
    /// Random-edge width of the special effects: random offset of rung ends, percent of the rung length.
    double m_dEdgeWidth = 0.0;
    /// Intervals along a fill row, read in pairs, for the rows above and at or below the middle of a band.
    const std::vector<double>* m_pUpperIntervals = nullptr;
    const std::vector<double>* m_pLowerIntervals = nullptr;

    int m_nRetrace = 0; ///< "Retrace": walks run back over their stitches.
    double m_dRetraceOffset = 0.0; ///< "RetraceOffset": displacement of retraced walk stitches.
    double m_dTravelLength = 25.0; ///< "TravelLength"
    CFilterParams m_filter;
    int m_bAutoDensity = 0; ///< "AutoDensity": columns take their spacing from the table by width.
    /// Spacing for the column widths 10, 20, ... 110 ("AutoDensityVal.10" ...).
    std::array<double, 11> m_autoDensityTable{4.7, 4.0, 3.8, 3.7, 3.6, 3.5, 3.4, 3.2, 2.9, 2.8, 2.8};
    double m_dAutoDensityPercent = 100.0; ///< "AutoDensityPercent"
    double m_dMarker = 1.0;
    int m_nValue4 = 40;
    int m_nValue5 = 0;
    int m_nWork7 = 1;
    CShortStitchParams m_shortStitch;
    int m_bShortStitch = 0; ///< "ShortStitch"
    /// The longest stitch, whole units.
    int m_nValue7 = 127;
    double m_dStitchLength = 25.0; ///< "StLength", "StitchLine.StLength"
    /// "Density": the stitch spacing of columns and fills; for bean walks the bean count ("BeanThickness").
    double m_dDensity = 4.0;
    /// Random-edge width of the old schemas; the generator reads it as the borer's hole size and the tile width
    /// of profile fills.
    double m_dLegacyEdgeWidth = 0.0;
    /// Tile height of profile fills; edge width of subtype-213 fills.
    double m_dValue8 = 0.0;
    /// Stitch subtype: a `WalkKind` for walks, a `ColumnKind` or fill code for columns and fills.
    int m_nStitchKind = 0;
    double m_dLegacyPullComp = 100.0;
    /// Order of up to eight rows of the row-offset cycle, 9 ending it ("StitchLine.PartitionSequence").
    std::array<std::uint8_t, 8> m_partitionSequence{0, 1, 2, 3, 9, 9, 9, 9};
    int m_nNumPartLines = 4; ///< "StitchLine.NumPartLine": rows per row-offset cycle.
    double m_dPartLineAngle = 45.0; ///< "StitchLine.PartLineAngle", degrees: stitch or pattern angle.
    double m_dMinLineStitchLength = 6.0; ///< "StitchLine.MinLineStitchLength"
    int m_bRandomFill = 0; ///< "StitchLine.RandomFill"
    int m_nRandomFillType = 0; ///< "StitchLine.RandomFillType"
    double m_dRandomFillFactor = 20.0; ///< "StitchLine.RandomFillFactor"

    /// Underlay values, in the order "WidthPct", "BorderMargin", "StLength", "Density", "Angle".
    enum UnderlayValue {
        kUnderlayWidthPercent,
        kUnderlayBorderMargin,
        kUnderlayStitchLength,
        kUnderlaySpacing,
        kUnderlayAngle,
        kUnderlayValueCount
    };
    using UnderlayValues = std::array<double, kUnderlayValueCount>;

    int m_nUnderlay1Type = -1; ///< an `UnderlayType`
    UnderlayValues m_underlay1{60.0, 10.0, 20.0, 25.0, 90.0};
    int m_nUnderlay1Width = 0; ///< "WidthType"
    int m_nUnderlay2Type = -1;
    UnderlayValues m_underlay2{60.0, 10.0, 20.0, 25.0, 45.0};
    int m_nUnderlay2Width = 0;
    double m_dSatinValue = 0.0; ///< "SatinValue"
    /// Column end modes 1 to 5, any other value automatic; complex fills: `kComplexFillSinglePass`, which the
    /// travel through a fill sets for one generation. A working value, neither copied nor stored.
    int m_nColumnEndMode = 0;
    int m_nWork9 = 0;
    int m_nNumOverlapLines = 0; ///< "NumOverlapLines": column layers; overlap rows of fills.
    int m_nFlags = 0; ///< `StitchFlag` bits

    /// Positions of the object's entry and exit points; null when it has none.
    const CPoint2D* m_pEntryPoint = nullptr;
    const CPoint2D* m_pExitPoint = nullptr;
    /// The two ends of a complex fill's direction line, whose direction the rows take; null when it has none.
    const CPoint2D* m_pDirectionStart = nullptr;
    const CPoint2D* m_pDirectionEnd = nullptr;
    /// Origin of the row-offset reference lines of grid and pattern fills.
    const CPoint2D* m_pGridOrigin = nullptr;
    /// Region where a column lays no satin, with its margin.
    const CColumnClip* m_pColumnClip = nullptr;
    int m_nWork14 = 0;
    const void* m_pWork15 = nullptr;

    /// Pull compensation: column width scale in percent and width extension, on the two axes.
    double m_dXPullComp = 100.0;
    double m_dYPullComp = 100.0;
    double m_dXPullOffset = 0.0;
    double m_dYPullOffset = 0.0;
    double m_dMinColWidth = 8.0; ///< "MinColWidth": shortest rung.
    double m_dMaxColWidth = 0.0; ///< "MaxColWidth": longest rung, 0 for none.
    /// Fills: when positive, rows run left to right and later row segments are not stretched.
    double m_dPullComp7 = 0.0;
    int m_bSmallColumnPullComp = 0; ///< "SmallColumnPullComp"
    double m_dSmallColumnWidth = 20.0;
    double m_dSmallColumnPullScale = 110.0;
    double m_dMaxPullComp = 0.0;
    /// The edge switch of subtypes 0, 3 and 210; for the style, whether "SatinValue" is `m_dSatinValue2`.
    int m_bUseSatinValue2 = 0;
    /// Split length of column pieces and of the split-length mode of grid fills.
    double m_dSatinValue2 = 70.0;
    const CCrossStitchParams* m_pCrossStitchParams = nullptr;
    COutlineParamsOwner m_pOutlineParams{nullptr, nullptr};
    /// "AllowInteriorEntryExit" of complex fills: fills and fill columns move to the entry point and put entry
    /// and exit on row ends.
    int m_bFillInteriorEntryExit = 1;
    /// "AllowInteriorEntryExit" of other objects: columns project entry and exit onto the strip between sides.
    int m_bAllowInteriorEntryExit = 0;
};

} // namespace corvantia
