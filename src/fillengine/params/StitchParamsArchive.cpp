/*
 * Stores and loads the stitch parameters through one shared path, so the order of the Exchange
 * calls is the archive format in both directions. Most records start with their own version word,
 * and fields added later are exchanged only when that version holds them. Nothing in the data
 * marks where a field begins, so skipping, adding or reordering one shifts whatever is read after
 * it.
 */
#include "fillengine/params/StitchParams.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// Fields that every version holds are written and read alike.
template <typename... T> void Exchange(CArchive& ar, T&... fields)
{
    // The folds run from left to right, so fields pass through the archive in argument order, each
    // with the width of its own type.
    if (ar.IsStoring())
        (ar << ... << fields);
    else
        (ar >> ... >> fields);
}

/// The version word that starts a record: the current one when storing, the stored one when loading.
std::uint32_t ExchangeVersion(CArchive& ar, std::uint32_t current)
{
    // Storing returns the current version, which is 2 for lines, fills and underlays, so their
    // version 1 branches run only when loading.
    std::uint32_t version = current;
    Exchange(ar, version);
    return version;
}

} // namespace

void CSGStitchLineParams::Serialize(CArchive& ar)
{
    const std::uint32_t version = ExchangeVersion(ar, kArchiveVersion);
    Exchange(ar, Type, RandomFill, RandomFillType, RandomFillFactor, MinLineStitchLength, PartLineAngle, NumPartLine,
        StLength);
    // Eight single bytes with no count before them, so the array's size is part of the format.
    for (std::uint8_t& entry : PartitionSequence)
        Exchange(ar, entry);
    Exchange(ar, BeanThickness, Retrace, RetraceOffset, CurveCompensation);
    // Loading a version 1 record leaves these members at the values they had before the call.
    if (version >= 2)
        Exchange(ar, LineOptionA, SatinValue, LineValueA, RandomEdge, RandomEdgeWidth, RandomEdgeType);
}

void CSGFillParams::Serialize(CArchive& ar)
{
    const std::uint32_t version = ExchangeVersion(ar, kArchiveVersion);
    Exchange(ar, StitchType, ShortStitch, AutoDensity);
    for (double& entry : AutoDensityTable)
        Exchange(ar, entry);
    Exchange(ar, FillOptionA, Density, AllowInteriorEntryExit, Trapunto, TraceTrapuntoBorder);
    // The first version kept two stitch-line settings here, and one value that no longer has a use.
    if (version == 1)
        Exchange(ar, SatinValue, LineOptionA);
    Exchange(ar, NumOverlapLines, TravelLength);
    if (version == 1) {
        // The old value must still be read, or the short stitch settings after it would be taken
        // from the wrong place.
        double dropped = 0.0;
        Exchange(ar, dropped);
    }
    Exchange(ar, ShortStitchScale, ShortStitchThreshold);
    if (version >= 2)
        Exchange(ar, FillOptionC, AutoStitchDirection, SpliceOverlap, FillOptionB, DecorativeStitchMode,
            ShortStitchWidthThreshold, StitchAngle, SingleDirectionObject);
    // The base record comes last and has its own version word. In a version 1 base record
    // SatinValue and LineOptionA are absent, so the values read above survive.
    CSGStitchLineParams::Serialize(ar);
}

void CSGUnderlayParams::Serialize(CArchive& ar)
{
    const std::uint32_t version = ExchangeVersion(ar, kArchiveVersion);
    Exchange(ar, Type, WidthPct, BorderMargin, WidthType, StLength, Density, Angle);
    if (version >= 2)
        Exchange(ar, UnderlayOption, WidthTypeEdgeWalk);
}

void CSGPullCompParams::Serialize(CArchive& ar)
{
    // There is one layout so far, so the returned version is not needed, but the word still has to
    // pass through the archive.
    ExchangeVersion(ar, kArchiveVersion);
    Exchange(ar, XPullComp, YPullComp, XPullOffset, YPullOffset, MaxPullComp, LockXYPullComp, MinColWidth, MaxColWidth);
}

void CSGFilterParams::Serialize(CArchive& ar)
{
    ExchangeVersion(ar, kArchiveVersion);
    Exchange(ar, MinStitchLength, MaxStitchLength);
}

void CSGStitchParams::Serialize(CArchive& ar, int part)
{
    Exchange(ar, ParamsHeader, AutoStitchTypeThreshold, AutoUnderlay, AutoStitchType);
    // The part is not written to the archive. Records it leaves out keep their present values on
    // loading, while the filter and both automatic fills are exchanged for every part.
    if (part == kStitchParamsAll || part == kStitchParamsLine)
        StitchLine.Serialize(ar);
    if (part == kStitchParamsAll || part == kStitchParamsFill) {
        MainFill.Serialize(ar);
        PrimaryUnderlay.Serialize(ar);
        SecondaryUnderlay.Serialize(ar);
        PullCompensation.Serialize(ar);
        for (int band = 0; band < kWidthBands; ++band) {
            Exchange(ar, WidthVal[band]);
            AutoPrimaryUnderlays[band].Serialize(ar);
            AutoSecondaryUnderlays[band].Serialize(ar);
        }
    }
    StitchFilter.Serialize(ar);
    AutoFill1.Serialize(ar);
    AutoFill2.Serialize(ar);
}

} // namespace corvantia
