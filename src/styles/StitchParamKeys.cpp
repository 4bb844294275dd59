/*
 * Exchanges the walk, underlay and fill blocks of a style with a property manager, key by key. The
 * routines for these blocks first exchange their keys and then withdraw those that have no meaning
 * for the resulting values, so the tests must come after the exchange that may change a type or
 * switch. ExchangeFillParams passes its block on to ExchangeStitchLineParams, which works in the
 * section already set. The advanced fill values are exchanged without withdrawing a key.
 */
#include "styles/StitchParamKeys.h"

#include "fillengine/params/StitchParams.h"
#include "properties/store/PropManagerBase.h"
#include "styles/ListRegistry.h"
#include "styles/StyleSubRecords.h"

#include <cstdio>
#include <initializer_list>

namespace corvantia {
namespace {

// The text pairs a label with its stored number, so the order of the entries is free of the
// numeric order. The static pointer registers the list on the first call and hands out the same
// list afterwards; the other list functions work the same way.
CListDef* WalkTypeList()
{
    static CListDef* list = RegisterListDef("Normal,104,Bean,105,Jump,107,Decorative,106,Sequin,108", 0);
    return list;
}

CListDef* BeanThicknessList()
{
    static CListDef* list = RegisterListDef("3,3,5,5,7,7,9,9,11,11,13,13", 0);
    return list;
}

CListDef* UnderlayTypeList()
{
    static CListDef* list = RegisterListDef("None,-1,ZigZag,0,Fill,4,CenterWalk,1,EdgeWalk,2,DoubleZigZag,3", 0);
    return list;
}

CListDef* RandomFillTypeList()
{
    static CListDef* list = RegisterListDef("PatternLess,0,RandomOffset,2,RandomStitchLength,1", 0);
    return list;
}

CListDef* FillStitchTypeList()
{
    static CListDef* list
        = RegisterListDef("Satin,0,Fill,1,ZigZag,2,EStitch,3,EdgeFill,4,Tackle,5,Decorative,106,Sequin,108", 0);
    return list;
}

// The names count within the manager's current section, so this has to run before another section
// is set.
void Release(CPropManagerBase& manager, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        manager.ReleaseKey(name, true);
}

// The section stays set after the exchange routine returns, which lets a following call with an
// empty section go on in it.
void SetSectionIfGiven(CPropManagerBase& manager, const std::string& section)
{
    if (!section.empty())
        manager.SetSection(section);
}

bool IsDecorativeType(int type)
{
    return type == CSGFillParams::kDecorative || type == CSGFillParams::kSequin;
}

// Leaves the keys that the underlay type uses. An edge walk with WidthTypeEdgeWalk 0 keeps Type,
// WidthTypeEdgeWalk, WidthPct and StLength; a type outside the tests below, such as None, keeps
// Type alone.
void ReleaseUnderlayKeys(CPropManagerBase& manager, const CSGUnderlayParams& underlay)
{
    const int type = underlay.Type;
    const bool widthTyped = type == CSGUnderlayParams::kEdgeWalk || type == CSGUnderlayParams::kZigZag
        || type == CSGUnderlayParams::kDoubleZigZag || type == CSGUnderlayParams::kFillUnderlay;
    if (!widthTyped) {
        Release(manager, {"WidthType", "WidthTypeEdgeWalk", "WidthPct", "BorderMargin"});
    } else if (type == CSGUnderlayParams::kEdgeWalk) {
        // An edge walk has a width switch of its own, so the general WidthType goes. The switch
        // then picks one measure: 0 keeps the percentage, other values keep the margin.
        Release(manager, {"WidthType", underlay.WidthTypeEdgeWalk == 0 ? "BorderMargin" : "WidthPct"});
    } else if (type == CSGUnderlayParams::kFillUnderlay) {
        // A fill underlay has no choice of measure; BorderMargin is the one width key left.
        Release(manager, {"WidthTypeEdgeWalk", "WidthType", "WidthPct"});
    } else {
        // Both zigzag types land here and choose between percentage and margin by the general
        // WidthType.
        Release(manager, {"WidthTypeEdgeWalk", underlay.WidthType == 0 ? "BorderMargin" : "WidthPct"});
    }
    // Length and density are judged apart from the width because the groups overlap: a fill
    // underlay has both, walks have just the length and zigzags just the density.
    const bool hasLength = type == CSGUnderlayParams::kCenterWalk || type == CSGUnderlayParams::kEdgeWalk
        || type == CSGUnderlayParams::kFillUnderlay;
    const bool hasDensity = type == CSGUnderlayParams::kZigZag || type == CSGUnderlayParams::kDoubleZigZag
        || type == CSGUnderlayParams::kFillUnderlay;
    if (!hasLength)
        Release(manager, {"StLength"});
    if (!hasDensity)
        Release(manager, {"Density"});
    if (type != CSGUnderlayParams::kFillUnderlay)
        Release(manager, {"Angle"});
}

} // namespace

void ExchangeWalkParams(CPropManagerBase& manager, CSGStitchLineParams& walk, const std::string& section)
{
    SetSectionIfGiven(manager, section);
    manager.ExchangeDouble("StLength", &walk.StLength);
    manager.ExchangeEnum("Type", &walk.Type, WalkTypeList());
    manager.ExchangeEnum("BeanThickness", &walk.BeanThickness, BeanThicknessList());
    manager.ExchangeInt("Retrace", &walk.Retrace);
    manager.ExchangeDouble("RetraceOffset", &walk.RetraceOffset);
    manager.ExchangeInt("CurveCompensation", &walk.CurveCompensation);

    // Decorative and sequin walks keep just the Type key. Returning here also skips the finer
    // tests, whose keys are gone already.
    if (walk.Type == CSGStitchLineParams::kWalkDecorative || walk.Type == CSGStitchLineParams::kWalkSequin) {
        Release(manager, {"StLength", "BeanThickness", "Retrace", "RetraceOffset", "CurveCompensation"});
        return;
    }
    if (walk.Type != CSGStitchLineParams::kWalkBean)
        Release(manager, {"BeanThickness"});
    if (walk.Retrace == 0)
        Release(manager, {"RetraceOffset"});
}

void ExchangeUnderlayParams(
    CPropManagerBase& manager, CSGUnderlayParams& underlay, const std::string& section, bool hideAll)
{
    SetSectionIfGiven(manager, section);
    manager.ExchangeEnum("Type", &underlay.Type, UnderlayTypeList());
    manager.ExchangeInt("WidthType", &underlay.WidthType);
    manager.ExchangeInt("WidthTypeEdgeWalk", &underlay.WidthTypeEdgeWalk);
    manager.ExchangeDouble("WidthPct", &underlay.WidthPct);
    manager.ExchangeDouble("BorderMargin", &underlay.BorderMargin);
    manager.ExchangeDouble("StLength", &underlay.StLength);
    manager.ExchangeDouble("Density", &underlay.Density);
    manager.ExchangeDouble("Angle", &underlay.Angle);
    // The values have been exchanged by now, so hiding the block affects its keys and not the
    // transfer of its contents. Type goes too, unlike in ReleaseUnderlayKeys.
    if (hideAll) {
        Release(manager,
            {"Type", "WidthType", "WidthTypeEdgeWalk", "WidthPct", "BorderMargin", "StLength", "Density", "Angle"});
        return;
    }
    ReleaseUnderlayKeys(manager, underlay);
}

void ExchangeStitchLineParams(CPropManagerBase& manager, CSGStitchLineParams& line)
{
    manager.ExchangeInt("StitchLine.RandomFill", &line.RandomFill);
    manager.ExchangeEnum("StitchLine.RandomFillType", &line.RandomFillType, RandomFillTypeList());
    manager.ExchangeDouble("StitchLine.RandomFillFactor", &line.RandomFillFactor);
    manager.ExchangeDouble("StitchLine.StLength", &line.StLength);
    manager.ExchangeInt("StitchLine.NumPartLine", &line.NumPartLine);
    manager.ExchangeDouble("StitchLine.PartLineAngle", &line.PartLineAngle);
    // NumPartLine must be exchanged first, because it gives the length of the sequence handled
    // here.
    ExchangeDigitSequence(manager, "StitchLine.PartitionSequence", line.PartitionSequence.data(), line.NumPartLine);
    manager.ExchangeDouble("StitchLine.MinLineStitchLength", &line.MinLineStitchLength);
    manager.ExchangeDouble("SatinValue", &line.SatinValue);

    // Random filling and the partition lines exclude each other: without it the partition keys
    // stay and the random keys go, with it the partition keys go. The factor survives just for
    // random stitch lengths.
    if (line.RandomFill == 0) {
        Release(manager, {"StitchLine.RandomFillType", "StitchLine.RandomFillFactor"});
        return;
    }
    if (line.RandomFillType != CSGStitchLineParams::kRandomStitchLength)
        Release(manager, {"StitchLine.RandomFillFactor"});
    Release(manager, {"StitchLine.PartLineAngle", "StitchLine.NumPartLine", "StitchLine.PartitionSequence"});
}

void ExchangeFillParams(CPropManagerBase& manager, CSGFillParams& fill, const std::string& section, bool fixedType)
{
    SetSectionIfGiven(manager, section);
    manager.ExchangeDouble("Density", &fill.Density);
    manager.ExchangeEnum("StitchType", &fill.StitchType, FillStitchTypeList());
    manager.ExchangeInt("Trapunto", &fill.Trapunto);
    manager.ExchangeInt("TraceTrapuntoBorder", &fill.TraceTrapuntoBorder);
    // The percentage lives in an entry of the same table that ExchangeAdvancedFillParams fills
    // with its steps, not in a field of its own.
    manager.ExchangeDouble("AutoDensityPercent", &fill.AutoDensityTable[CSGFillParams::kAutoDensityPercentEntry]);
    manager.ExchangeInt("ShortStitch", &fill.ShortStitch);
    manager.ExchangeInt("AutoDensity", &fill.AutoDensity);
    ExchangeStitchLineParams(manager, fill);
    // With an archive attached, MedianWidth and SingleDirectionObject are not exchanged, and the
    // block keeps the values it had.
    const bool archived = manager.Archive() != nullptr;
    if (!archived && !fixedType)
        manager.ExchangeDouble("MedianWidth", &fill.MedianWidth);
    manager.ExchangeDouble("StitchAngle", &fill.StitchAngle);
    if (!archived)
        manager.ExchangeInt("SingleDirectionObject", &fill.SingleDirectionObject);

    if (fill.SingleDirectionObject == 0)
        Release(manager, {"StitchAngle"});
    // One of the two density keys goes: automatic density leaves the percentage, manual density
    // the fixed value.
    Release(manager, {fill.AutoDensity != 0 ? "Density" : "AutoDensityPercent"});
    const int type = fill.StitchType;
    // A fixed type is treated like a decorative fill whatever StitchType holds. Some keys named
    // here may have been withdrawn above, such as Density under automatic density, so ReleaseKey
    // has to accept a repeated name.
    if (IsDecorativeType(type) || fixedType) {
        if (fixedType)
            Release(manager, {"StitchType"});
        Release(manager,
            {"Density", "AutoDensityPercent", "StitchLine.StLength", "StitchLine.PartLineAngle",
                "StitchLine.NumPartLine", "StitchLine.PartitionSequence", "StitchLine.MinLineStitchLength",
                "Trapunto"});
        // A plain decorative fill keeps TraceTrapuntoBorder although Trapunto itself is withdrawn.
        if (type == CSGFillParams::kSequin || fixedType)
            Release(manager, {"TraceTrapuntoBorder"});
        Release(manager,
            {"StitchLine.RandomFill", "StitchLine.RandomFillType", "StitchLine.RandomFillFactor", "SatinValue",
                "ShortStitch", "AutoDensity"});
    } else if (type == CSGFillParams::kFill || type == CSGFillParams::kEdgeFill) {
        // Fill and edge fill are the types that keep Trapunto; its border switch stays just while
        // Trapunto is on.
        if (fill.Trapunto == 0)
            Release(manager, {"TraceTrapuntoBorder"});
    } else {
        Release(manager, {"Trapunto", "TraceTrapuntoBorder"});
    }
}

void ExchangeAdvancedFillParams(
    CPropManagerBase& manager, CSGFillParams& fill, CSGStitchParams& params, const std::string& section)
{
    constexpr int kAutoDensitySteps = 10;
    SetSectionIfGiven(manager, section);
    manager.ExchangeDouble("MinFillLineLength", &fill.MinLineStitchLength);
    manager.ExchangeInt("NumOverlapLines", &fill.NumOverlapLines);
    manager.ExchangeInt("AllowInteriorEntryExit", &fill.AllowInteriorEntryExit);
    // The filter limits belong to the whole stitch parameter record, which is why params is passed
    // beside its fill block.
    manager.ExchangeDouble("filter.MinStitchLength", &params.StitchFilter.MinStitchLength);
    manager.ExchangeDouble("filter.MaxStitchLength", &params.StitchFilter.MaxStitchLength);
    manager.ExchangeDouble("ShortStitchScale", &fill.ShortStitchScale);
    manager.ExchangeDouble("ShortStitchThreshold", &fill.ShortStitchThreshold);
    manager.ExchangeDouble("ShortStitchWidthThreshold", &fill.ShortStitchWidthThreshold);
    // Steps 1 to 10 become the keys AutoDensityVal.10 to AutoDensityVal.100 and table entries 1 to
    // 10; entry 0 is not touched by this loop. The longest name has 18 characters and fits the
    // buffer with its terminator.
    for (int step = 1; step <= kAutoDensitySteps; ++step) {
        char name[24];
        std::snprintf(name, sizeof name, "AutoDensityVal.%d", step * 10);
        manager.ExchangeDouble(name, &fill.AutoDensityTable[step]);
    }
    manager.ExchangeDouble("SpliceOverlap", &fill.SpliceOverlap);
    manager.ExchangeInt("AutoStitchDirection", &fill.AutoStitchDirection);
    manager.ExchangeDouble("TravelLength", &fill.TravelLength);
}

} // namespace corvantia
