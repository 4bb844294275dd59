#pragma once

#include <array>
#include <cstdint>

namespace corvantia {

class CArchive;

/// How one stitch line is cut into stitches, plus the settings of walk-like objects.
/// Lengths are in 0.1 mm, angles in degrees. Plain value record: copied member by member.
class CSGStitchLineParams {
public:
    enum WalkType { kWalkNormal = 104, kWalkBean = 105, kWalkDecorative = 106, kWalkJump = 107, kWalkSequin = 108 };
    enum RandomFillKind { kPatternLess = 0, kRandomStitchLength = 1, kRandomOffset = 2 };
    enum EdgeSides { kEdgeLeft = 1, kEdgeRight = 2, kEdgeBoth = 3 };
    static constexpr std::uint32_t kArchiveVersion = 2;

    std::int32_t Type = kWalkNormal;
    std::array<std::uint8_t, 8> PartitionSequence = {0, 1, 2, 3, 4, 5, 6, 7};
    std::int32_t NumPartLine = 4;
    double PartLineAngle = 90.0;
    double MinLineStitchLength = 8.0;
    std::int32_t RandomFill = 0;
    double LineValueA = 0.0; ///< overlap of a split region's rows into its neighbours
    std::int32_t RandomFillType = kPatternLess;
    double RandomFillFactor = 0.0;
    double StLength = 60.0;
    std::int32_t BeanThickness = 3;
    std::int32_t Retrace = 0;
    double RetraceOffset = 0.0;
    std::int32_t CurveCompensation = 0;
    std::int32_t LineOptionA = 0; ///< the split overlap alternates with the rows
    double SatinValue = 0.0; ///< rows shorter than this are stitched as satin
    std::int32_t RandomEdge = 0;
    double RandomEdgeWidth = 0.0;
    std::int32_t RandomEdgeType = kEdgeBoth;
    std::int32_t LineOptionB = 0; ///< slanted-row mode; copied, never archived
    std::int32_t LineOptionC = 0; ///< only the underlays are stitched; copied, never archived

    double GetStitchLength() const { return StLength; }
    int GetNumPartLine() const { return NumPartLine; }
    double GetPartLineAngle() const { return PartLineAngle; }
    const std::uint8_t* GetPartitionSequence() const { return PartitionSequence.data(); }
    double GetMinLineStitchLength() const { return MinLineStitchLength; }
    int IsRandomFill() const { return RandomFill; }
    int GetRandomType() const { return RandomFillType; }
    double GetRandomFactor() const { return RandomFillFactor; }
    double GetSatinValue() const { return SatinValue; }
    int IsRandomEdge() const { return RandomEdge; }
    double GetRandomEdgePct() const { return RandomEdgeWidth; }
    int GetRandomEdgeType() const { return RandomEdgeType; }

    bool operator==(const CSGStitchLineParams&) const = default;

    void Serialize(CArchive& ar);
};

/// One fill's settings on top of its stitch line.
class CSGFillParams : public CSGStitchLineParams {
public:
    enum StitchKind {
        kSatin = 0,
        kFill = 1,
        kZigZag = 2,
        kEStitch = 3,
        kEdgeFill = 4,
        kTackle = 5,
        kDecorative = 106,
        kSequin = 108
    };
    enum DecorativeLayout { kDecorativeFill = 1, kDecorativeEStitch = 3, kDecorativeEdgeFill = 4 };
    static constexpr std::uint32_t kArchiveVersion = 2;
    static constexpr int kAutoDensityEntries = 12;
    /// The last table entry is the percentage applied to the other eleven.
    static constexpr int kAutoDensityPercentEntry = 11;

    CSGFillParams() = default;
    /// Starts from the defaults, so the copy holds FillOptionC 0 whatever the source holds.
    CSGFillParams(const CSGFillParams& other);
    /// Copies every field but FillOptionC, which the target keeps.
    CSGFillParams& operator=(const CSGFillParams& other);

    std::int32_t SingleDirectionObject = 0;
    double StitchAngle = 90.0;
    std::int32_t DecorativeStitchMode = kDecorativeFill;
    std::int32_t StitchType = kFill;
    std::int32_t FillOptionA = 0;
    double Density = 4.0;
    std::int32_t AllowInteriorEntryExit = 1;
    std::int32_t Trapunto = 0;
    std::int32_t TraceTrapuntoBorder = 0;
    std::int32_t NumOverlapLines = 0;
    std::int32_t AutoStitchDirection = 0;
    double SpliceOverlap = 2.0;
    std::int32_t FillOptionB = 1;
    std::int32_t ShortStitch = 0;
    double ShortStitchScale = 150.0;
    double ShortStitchThreshold = 66.0;
    double ShortStitchWidthThreshold = 20.0;
    std::int32_t AutoDensity = 0;
    std::array<double, kAutoDensityEntries> AutoDensityTable
        = {6.0, 5.0, 4.5, 4.0, 3.8, 3.6, 3.4, 3.2, 3.0, 3.0, 3.0, 100.0};
    double TravelLength = 25.0;
    std::int32_t FillOptionC = 0;
    double MedianWidth = 0.0; ///< written back by the engine; never archived

    /// The stitch type, with Tackle reported as ZigZag.
    int GetStitchType() const;
    int IsEStitch() const;
    int IsEdgeFill() const;
    int IsSequin() const;
    int IsDecorative() const;
    int IsTrapunto() const;
    int TraceBorder() const;
    double GetDensity() const { return Density; }
    double GetTravelLength() const { return TravelLength; }
    int ShortStitchEnabled() const { return ShortStitch; }
    double GetShortStitchScale() const { return ShortStitchScale; }
    double GetShortStitchThreshold() const { return ShortStitchThreshold; }
    double MinShortStitchWidth() const { return ShortStitchWidthThreshold; }

    /// Field by field, the base fields included.
    bool operator==(const CSGFillParams&) const = default;

    void Serialize(CArchive& ar);

private:
    void AssignFillFields(const CSGFillParams& other);
};

/// One underlay pass.
class CSGUnderlayParams {
public:
    enum Kind { kNone = -1, kZigZag = 0, kCenterWalk = 1, kEdgeWalk = 2, kDoubleZigZag = 3, kFillUnderlay = 4 };
    enum WidthKind { kByPercent = 0, kByMargin = 1 };
    static constexpr std::uint32_t kArchiveVersion = 2;

    std::int32_t Type = kNone;
    std::int32_t WidthType = kByPercent;
    std::int32_t WidthTypeEdgeWalk = kByMargin;
    double WidthPct = 60.0;
    double BorderMargin = 10.0;
    double StLength = 20.0;
    double Density = 20.0;
    double Angle = 90.0;
    std::int32_t UnderlayOption = 0;

    int GetUnderlayType() const { return Type; }
    /// The edge walk has its own width choice.
    int GetWidthType() const { return Type == kEdgeWalk ? WidthTypeEdgeWalk : WidthType; }
    double GetWidthPct() const { return WidthPct; }
    double GetBorderMargin() const { return BorderMargin; }
    double GetStLength() const { return StLength; }
    double GetDensity() const { return Density; }
    double GetAngle() const { return Angle; }
    bool IsActive() const { return Type != kNone; }

    bool operator==(const CSGUnderlayParams&) const = default;

    void Serialize(CArchive& ar);
};

/// Pull compensation; 100 percent and no offset change nothing.
class CSGPullCompParams {
public:
    static constexpr std::uint32_t kArchiveVersion = 1;

    double XPullComp = 100.0;
    double YPullComp = 100.0;
    double XPullOffset = 0.0;
    double YPullOffset = 0.0;
    double MaxPullComp = 0.0;
    std::int32_t LockXYPullComp = 1;
    double MinColWidth = 0.0;
    double MaxColWidth = 0.0;
    std::int32_t SmallColumnPullComp = 0;
    double SmallColumnWidth = 20.0;
    double SmallColumnPullScale = 110.0;

    /// While locked, the y values follow the x values.
    void GetPullCompParams(double& xPct, double& yPct, double& xOffset, double& yOffset, double& maxComp,
        double& minWidth, double& maxWidth) const;

    void Serialize(CArchive& ar);
};

/// The stitch filter's length limits; 0 turns a limit off.
class CSGFilterParams {
public:
    static constexpr std::uint32_t kArchiveVersion = 1;

    double MinStitchLength = 0.0;
    double MaxStitchLength = 0.0;

    void Serialize(CArchive& ar);
};

/// Which part of a parameter set an archive holds.
enum StitchParamsPart { kStitchParamsAll = -1, kStitchParamsLine = 1, kStitchParamsFill = 2 };

/// The complete stitch parameter set handed to a fill request.
class CSGStitchParams {
public:
    static constexpr int kWidthBands = 4;

    CSGStitchParams();

    std::int32_t ParamsHeader = 2;
    std::int32_t AutoStitchType = 0;
    CSGStitchLineParams StitchLine;
    CSGFillParams MainFill;
    CSGFillParams AutoFill1; ///< taken for objects narrower than AutoStitchTypeThreshold
    CSGFillParams AutoFill2; ///< taken for the others
    double AutoStitchTypeThreshold = 60.0;
    CSGUnderlayParams PrimaryUnderlay;
    CSGUnderlayParams SecondaryUnderlay;
    std::int32_t AutoUnderlay = 0;
    std::array<double, kWidthBands> WidthVal = {0.0, 20.0, 50.0, 90.0};
    std::array<CSGUnderlayParams, kWidthBands> AutoPrimaryUnderlays;
    std::array<CSGUnderlayParams, kWidthBands> AutoSecondaryUnderlays;
    CSGPullCompParams PullCompensation;
    CSGFilterParams StitchFilter;

    /// Copies the main fill's advanced settings into target (when given) and into both automatic fills.
    void ApplyAdvancedParams(CSGFillParams* target);

    /// part is a StitchParamsPart; loading must pass the value used for storing.
    void Serialize(CArchive& ar, int part);
};

} // namespace corvantia
