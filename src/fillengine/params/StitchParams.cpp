/*
 * Copies fill settings, answers questions about the effective stitch type and sets up the defaults
 * of a full parameter set. The type queries build on GetStitchType, so a Tackle fill is treated as
 * ZigZag while its stored type stays unchanged. The parameter set starts with two different
 * automatic fills and one underlay choice per width band; ApplyAdvancedParams later passes shared
 * settings from the main fill to the automatic ones without removing what sets them apart.
 */
#include "fillengine/params/StitchParams.h"

namespace corvantia {

CSGFillParams::CSGFillParams(const CSGFillParams& other) : CSGStitchLineParams(other)
{
    AssignFillFields(other);
}

CSGFillParams& CSGFillParams::operator=(const CSGFillParams& other)
{
    if (this != &other) {
        CSGStitchLineParams::operator=(other);
        AssignFillFields(other);
    }
    return *this;
}

void CSGFillParams::AssignFillFields(const CSGFillParams& other)
{
    // Both the copy constructor and the assignment rely on this list, so a new field must be added
    // here to be copied. The defaulted comparison looks at every field, so a copy of a fill with
    // FillOptionC 1 compares unequal to its source.
    SingleDirectionObject = other.SingleDirectionObject;
    StitchAngle = other.StitchAngle;
    DecorativeStitchMode = other.DecorativeStitchMode;
    StitchType = other.StitchType;
    FillOptionA = other.FillOptionA;
    Density = other.Density;
    AllowInteriorEntryExit = other.AllowInteriorEntryExit;
    Trapunto = other.Trapunto;
    TraceTrapuntoBorder = other.TraceTrapuntoBorder;
    NumOverlapLines = other.NumOverlapLines;
    AutoStitchDirection = other.AutoStitchDirection;
    SpliceOverlap = other.SpliceOverlap;
    FillOptionB = other.FillOptionB;
    ShortStitch = other.ShortStitch;
    ShortStitchScale = other.ShortStitchScale;
    ShortStitchThreshold = other.ShortStitchThreshold;
    ShortStitchWidthThreshold = other.ShortStitchWidthThreshold;
    AutoDensity = other.AutoDensity;
    AutoDensityTable = other.AutoDensityTable;
    TravelLength = other.TravelLength;
    MedianWidth = other.MedianWidth;
}

int CSGFillParams::GetStitchType() const
{
    return StitchType == kTackle ? kZigZag : StitchType;
}

namespace {

bool IsPatternType(int type)
{
    return type == CSGFillParams::kDecorative || type == CSGFillParams::kSequin;
}

} // namespace

int CSGFillParams::IsEStitch() const
{
    // DecorativeStitchMode counts only for decorative and sequin fills: a satin fill that still
    // holds mode 3 is not an E stitch, but a sequin fill with mode 3 is.
    return GetStitchType() == kEStitch || (IsPatternType(StitchType) && DecorativeStitchMode == kDecorativeEStitch);
}

int CSGFillParams::IsEdgeFill() const
{
    return GetStitchType() == kEdgeFill || (IsPatternType(StitchType) && DecorativeStitchMode == kDecorativeEdgeFill);
}

int CSGFillParams::IsSequin() const
{
    return GetStitchType() == kSequin;
}

int CSGFillParams::IsDecorative() const
{
    // Sequin fills count as decorative too, so test IsSequin first where the two must differ.
    return IsPatternType(GetStitchType());
}

int CSGFillParams::IsTrapunto() const
{
    const int type = GetStitchType();
    // Satin and ZigZag ignore the Trapunto switch, and so does Tackle, because the type has
    // already been mapped.
    return Trapunto && type != kSatin && type != kZigZag;
}

int CSGFillParams::TraceBorder() const
{
    // A decorative fill can trace its border with Trapunto off; other types, sequin included, need
    // IsTrapunto to hold.
    return TraceTrapuntoBorder && (IsTrapunto() || GetStitchType() == kDecorative);
}

void CSGPullCompParams::GetPullCompParams(double& xPct, double& yPct, double& xOffset, double& yOffset, double& maxComp,
    double& minWidth, double& maxWidth) const
{
    // The stored y values are not overwritten while locked, so they apply again after unlocking.
    // With the lock on, x at 110 and y at 100 percent, both results are 110.
    xPct = XPullComp;
    yPct = LockXYPullComp ? XPullComp : YPullComp;
    xOffset = XPullOffset;
    yOffset = LockXYPullComp ? XPullOffset : YPullOffset;
    maxComp = MaxPullComp;
    minWidth = MinColWidth;
    maxWidth = MaxColWidth;
}

CSGStitchParams::CSGStitchParams()
{
    // Only the automatic fills and underlays are set here; other members keep the defaults from
    // their declarations. The first fill serves narrow objects as satin, the second the wider ones
    // as rows.
    AutoFill1.StitchType = CSGFillParams::kSatin;
    AutoFill1.RandomFill = 1;
    AutoFill1.SatinValue = 60.0;
    AutoFill1.StLength = 50.0;
    AutoFill1.Density = 3.5;
    AutoFill1.ShortStitch = 1;
    AutoFill1.AutoDensity = 1;

    AutoFill2.StitchType = CSGFillParams::kFill;
    AutoFill2.SatinValue = 20.0;
    AutoFill2.StLength = 40.0;
    AutoFill2.Density = 3.8;
    AutoFill2.PartLineAngle = 45.0;
    AutoFill2.ShortStitch = 0;

    SecondaryUnderlay.Angle = 45.0;

    // The index is the width band, the same one that WidthVal uses, so the order of these entries
    // matters.
    AutoPrimaryUnderlays[0].Type = CSGUnderlayParams::kCenterWalk;
    AutoPrimaryUnderlays[1].Type = CSGUnderlayParams::kEdgeWalk;
    AutoPrimaryUnderlays[1].BorderMargin = 8.0;
    AutoPrimaryUnderlays[2].Type = CSGUnderlayParams::kZigZag;
    AutoPrimaryUnderlays[2].WidthTypeEdgeWalk = CSGUnderlayParams::kByPercent;
    AutoPrimaryUnderlays[3].Type = CSGUnderlayParams::kFillUnderlay;
    AutoPrimaryUnderlays[3].StLength = 28.0;
    AutoPrimaryUnderlays[3].Density = 30.0;

    // Bands 0 and 1 keep the type kNone, so their secondary underlay is inactive.
    for (int band = 2; band < kWidthBands; ++band) {
        AutoSecondaryUnderlays[band].Type = CSGUnderlayParams::kEdgeWalk;
        AutoSecondaryUnderlays[band].StLength = 25.0;
    }
}

namespace {

/// The settings that follow the main fill into the automatic fills.
void CopyAdvancedSettings(const CSGFillParams& from, CSGFillParams& to)
{
    // StitchType, Density, StLength, SatinValue and the ShortStitch and AutoDensity switches are
    // left out on purpose of this split: they are what makes the automatic fills differ from the
    // main one.
    to.MinLineStitchLength = from.MinLineStitchLength;
    to.NumOverlapLines = from.NumOverlapLines;
    to.AllowInteriorEntryExit = from.AllowInteriorEntryExit;
    to.ShortStitchScale = from.ShortStitchScale;
    to.ShortStitchThreshold = from.ShortStitchThreshold;
    to.ShortStitchWidthThreshold = from.ShortStitchWidthThreshold;
    // Entries 11 and 12 (the widest band and the percentage) stay the target's own.
    constexpr int kFollowedEntries = 10;
    for (int i = 0; i < kFollowedEntries; ++i)
        to.AutoDensityTable[i] = from.AutoDensityTable[i];
    to.SpliceOverlap = from.SpliceOverlap;
    to.FillOptionB = from.FillOptionB;
    to.AutoStitchDirection = from.AutoStitchDirection;
    to.TravelLength = from.TravelLength;
    to.SingleDirectionObject = from.SingleDirectionObject;
    to.StitchAngle = from.StitchAngle;
    to.RandomEdge = from.RandomEdge;
    to.RandomEdgeWidth = from.RandomEdgeWidth;
    to.RandomEdgeType = from.RandomEdgeType;
}

} // namespace

void CSGStitchParams::ApplyAdvancedParams(CSGFillParams* target)
{
    // A null target is allowed; the two automatic fills are updated either way. These are plain
    // copies, so later changes to MainFill need another call.
    if (target)
        CopyAdvancedSettings(MainFill, *target);
    CopyAdvancedSettings(MainFill, AutoFill1);
    CopyAdvancedSettings(MainFill, AutoFill2);
}

} // namespace corvantia
