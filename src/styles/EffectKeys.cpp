/*
 * Exchanges the fields of style records with a property manager under text keys, with the same
 * function used for showing values and for taking them in. Each function sets the section first,
 * and the calls after it pair a key with a field and, for enumerations, with a list of names.
 * Switches are exchanged before the keys that depend on them, so the later tests see the value
 * that has just come in. A defining pass shows values, and several steps that would write derived
 * values back are skipped in it. The lists are registered on first use and shared by later calls.
 */
#include "fillengine/params/CustDensParams.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/CrossStitchParams.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "styles/CustDensView.h"
#include "styles/CustomLibrary.h"
#include "styles/DecorativeParams.h"
#include "styles/ListRegistry.h"
#include "styles/StyleSubRecords.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

namespace corvantia {
namespace {

// The text holds pairs of name and number, so a RandomEdgeType of 3 reads "Both". The static makes
// the registration run once, on the first call; the other list functions work the same way.
CListDef* RandomEdgeTypeList()
{
    static CListDef* list = RegisterListDef("Left,1,Right,2,Both,3", 0);
    return list;
}

CListDef* CustomDensityTypeList()
{
    static CListDef* list = RegisterListDef("Linear,1,Convex,2,Exponential,3,Wave,4,Custom,5", 0);
    return list;
}

CListDef* DistortionList()
{
    static CListDef* list = RegisterListDef("None,0,DoubleWaved,1,Perspective,2,RadialOut,3,RadialIn,4", 0);
    return list;
}

CListDef* WindingList()
{
    static CListDef* list = RegisterListDef("Odd-Even,1,Non-Zero,0", 0);
    return list;
}

// Gives each on/off machine function a list of its own, although the four texts are equal. The
// first call registers all four. The index is not checked and must be 0 to 3.
CListDef* OnOffList(int which)
{
    static CListDef* lists[] = {RegisterListDef("OFF,0,ON,1", 0), RegisterListDef("OFF,0,ON,1", 0),
        RegisterListDef("OFF,0,ON,1", 0), RegisterListDef("OFF,0,ON,1", 0)};
    return lists[which];
}

CListDef* PragmaList()
{
    static CListDef* list = RegisterListDef(
        "Output 1 On,50,Output 1 Off,51,Output 2 On,52,Output 2 Off,53,Output 3 On,54,Output 3 Off,55,"
        "Output 4 On,56,Output 4 Off,57,Cord On,58,Cord Off,59,Spangle On,60,Begin Lock-In Stitch,71,"
        "End Lock-In Stitch,72,Begin Lock-Out Stitch,73,End Lock-Out Stitch,74,Thread Monitor On,88,"
        "Thread Monitor Off,89,Thread Cutting On,90,Thread Cutting Off,91,Suppress Cutting,92,"
        "Thread Cutting Lock in Variant,93,Thread Cutting Shuttle On,94,Thread Cutting Shuttle Off,95,"
        "Manual Thread Cut,96,TH Optimizer Search Pragma,97",
        0);
    return list;
}

CListDef* StitchModeList()
{
    static CListDef* list = RegisterListDef("Fill,1,EdgeFill,4", 0);
    return list;
}

CListDef* FeedDirectionList()
{
    static CListDef* list = RegisterListDef("Tavor,0,North,1,South,2", 0);
    return list;
}

CListDef* CrossStitchShapeList()
{
    static CListDef* list = RegisterListDef("Cross,0,Star1,1,Star2,2,VerticalCross,3", 0);
    return list;
}

CListDef* ThicknessList()
{
    static CListDef* list = RegisterListDef("1,1,2,2,3,3,4,4", 0);
    return list;
}

// The amount a record gets when the switch is on; it replaces a different non-zero amount, such as
// the record's initial 120, once values are taken in.
constexpr int kSequinCompensationOn = 118;

CListDef* SequinAdjustList()
{
    static CListDef* list = RegisterListDef("Space,0,None,2", 0);
    return list;
}

CListDef* WalkAdjustList()
{
    static CListDef* list = RegisterListDef("Space,0,Size,1,None,2", 0);
    return list;
}

/// The extra item of a decoration list: no pattern. The library's patterns are numbered after it.
constexpr int kNoPatternValue = 0;
// The kind travels inside the context pointer as a plain integer, so the pointer refers to no
// memory and must not be dereferenced or freed.
CDynamicListDef* DecorationList(PatternListKind kind)
{
    return RegisterDynamicListDef(&FillCustomListDef, reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)),
        kNoPatternValue, std::string(), 0);
}

/// The lists of the decorative stitches, sequin patterns and sequin shapes of the pattern library, emptied
/// together when the library changed since they were filled.
struct DecorationLists {
    CDynamicListDef* decorative;
    CDynamicListDef* sequinPattern;
    CDynamicListDef* sequinShape;
};

const DecorationLists& CurrentDecorationLists()
{
    static const DecorationLists lists{DecorationList(PatternListKind::DecorativeStitch),
        DecorationList(PatternListKind::SequinPattern), DecorationList(PatternListKind::SequinShape)};
    // One change bit stands for all three lists, so they are reset in the same step. Call this
    // function for each exchange instead of keeping the lists elsewhere, or a library change would
    // go unnoticed.
    if (CustomListChanges::TakeBit(kDecorationListsChangeBit))
        for (CDynamicListDef* list : {lists.decorative, lists.sequinPattern, lists.sequinShape})
            list->Reset();
    return lists;
}

void Release(CPropManagerBase& manager, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        manager.ReleaseKey(name, true);
}

namespace MachineFunction {
// These codes are compared as whole values in the switch of
// CStyleTextValueParams::ExchangeProperties, so a combination of two of them matches no case.
constexpr std::uint32_t kBorer = 0x10040000;
constexpr std::uint32_t kStop = 0x80010000;
constexpr std::uint32_t kThreadFeed = 0x80200000;
constexpr std::uint32_t kSpeed = 0x80000020;
constexpr std::uint32_t kPragma = 0x80100000;
constexpr std::uint32_t kComment = 0x80002000;
constexpr std::uint32_t kAutoBlattStitch = 0x80800000;
constexpr std::uint32_t kCord = 0x81000000;
constexpr std::uint32_t kFestoon = 0x82000000;
constexpr std::uint32_t kStupfel = 0x84000000;
} // namespace MachineFunction

/// The drawn curve of a custom density, through a view that the store copies and compares.
void ExchangeCustomDensityPoints(CPropManagerBase& manager, CSGCustDensParams& density)
{
    CCustDensView view;
    if (manager.IsDefining()) {
        // The curve is shown as its type makes it; showing it leaves the record, and so what is saved, unchanged.
        CSGCustDensParams shown(density);
        shown.VerifyInitialized();
        view.Curve->CopyFrom(*shown.Curve);
    } else {
        view.Curve->CopyFrom(*density.Curve);
    }
    const bool handled = manager.ExchangeCust("CustomDensityPoints", &view);
    if (manager.IsDefining())
        return;
    // A curve that comes in with its flag set overrides the chosen type: a record set to Convex
    // ends up as Custom. This is why the points are exchanged after CustomDensityType.
    if (handled) {
        density.Curve->CopyFrom(*view.Curve);
        if (density.Curve->curveFlag != 0) {
            density.CustomDensityType = CSGCustDensParams::kCustom;
            density.VerifyInitialized();
        }
    }
    // Runs even when no points were handled, so choosing Custom by its type alone also sets the
    // flag. After a pass that is not defining, a Custom record has curveFlag 1.
    if (density.CustomDensityType == CSGCustDensParams::kCustom)
        density.Curve->curveFlag = 1;
}

} // namespace

// A null fill leaves out the random edge keys, and the density and distortion keys are exchanged
// all the same. CustDens is dereferenced without a test, so it must be set before the call.
void CStyleEffectsParams::ExchangeProperties(CPropManagerBase& manager, CSGFillParams* fill, const std::string& section)
{
    manager.SetSection(section);
    if (fill) {
        manager.ExchangeInt("RandomEdge", &fill->RandomEdge);
        manager.ExchangeDouble("RandomEdgeWidth", &fill->RandomEdgeWidth);
        manager.ExchangeEnum("RandomEdgeType", &fill->RandomEdgeType, RandomEdgeTypeList());
        if (fill->RandomEdge == 0)
            Release(manager, {"RandomEdgeWidth", "RandomEdgeType"});
    }
    CSGCustDensParams& density = *CustDens;
    manager.ExchangeInt("CustomDensity", &density.CustomDensity);
    manager.ExchangeEnum("CustomDensityType", &density.CustomDensityType, CustomDensityTypeList());
    manager.ExchangeInt("CustomDensityReverse", &density.CustomDensityReverse);
    manager.ExchangeDouble("CustomDensityMin", &density.CustomDensityMin);
    manager.ExchangeDouble("CustomDensityMax", &density.CustomDensityMax);
    manager.ExchangeInt("CustomBlend", &density.CustomBlend);
    ExchangeCustomDensityPoints(manager, density);
    // Tested after the exchange, so switching the density off in this very pass already releases
    // the six dependent keys.
    if (density.CustomDensity == 0)
        Release(manager,
            {"CustomDensityType", "CustomDensityReverse", "CustomDensityMin", "CustomDensityMax", "CustomBlend",
                "CustomDensityPoints"});
    manager.ExchangeEnum("DistortionEffect", &DistortionEffect, DistortionList());
}

void CStyleVectorParams::ExchangeProperties(CPropManagerBase& manager, const std::string& section)
{
    manager.SetSection(section);
    manager.ExchangeInt("PenColor", &PenColor.m_nColor);
    manager.ExchangeInt("BrushColor", &BrushColor.m_nColor);
    manager.ExchangeDouble("PenWidth", &PenWidth);
    manager.ExchangeInt("CurveSmoothing", &CurveSmoothing);
    manager.ExchangeEnum("Winding", &Winding, WindingList());
}

// The type code picks which fields take part. Six functions share the key "Value" but bind it to
// different fields, so a value set for one leaves those of the others alone. An unknown code sets
// the section and exchanges nothing.
void CStyleTextValueParams::ExchangeProperties(
    CPropManagerBase& manager, const std::string& section, std::uint32_t typeCode)
{
    manager.SetSection(section);
    switch (typeCode) {
    case MachineFunction::kBorer:
        manager.ExchangeDouble("Width", &Width);
        break;
    case MachineFunction::kStop:
        manager.ExchangeInt("Count", &Count);
        break;
    case MachineFunction::kThreadFeed:
        manager.ExchangeInt("Value", &ThreadFeedValue);
        break;
    case MachineFunction::kSpeed:
        manager.ExchangeInt("Value", &SpeedValue);
        break;
    case MachineFunction::kPragma:
        // Two keys lead to the one Function field. An archive gets the number alone, and a
        // defining pass shows both the named list and the number. Otherwise one key is chosen, the
        // list if it is wanted and the number if not, so that the two cannot overwrite each other.
        if (manager.Archive()) {
            manager.ExchangeInt("Function", &Function);
        } else if (manager.IsDefining() || manager.IsKeyWanted(manager.FullKey("FunctionCombo"))) {
            manager.ExchangeEnum("FunctionCombo", &Function, PragmaList());
            if (manager.IsDefining())
                manager.ExchangeInt("Function", &Function);
        } else {
            manager.ExchangeInt("Function", &Function);
        }
        break;
    case MachineFunction::kComment:
        manager.ExchangeInt("Argument", &Argument);
        manager.ExchangeString("CommentText", &CommentText);
        break;
    case MachineFunction::kAutoBlattStitch:
        manager.ExchangeEnum("Value", &AutoBlattStitchValue, OnOffList(0));
        break;
    case MachineFunction::kCord:
        manager.ExchangeEnum("Value", &CordValue, OnOffList(1));
        break;
    case MachineFunction::kFestoon:
        manager.ExchangeEnum("Value", &FestoonValue, OnOffList(2));
        break;
    case MachineFunction::kStupfel:
        manager.ExchangeEnum("Value", &StupfelValue, OnOffList(3));
        break;
    default:
        break;
    }
}

void ExchangeCrossStitchParams(CPropManagerBase& manager, CCrossStitchParams& params, const std::string& section)
{
    manager.SetSection(section);
    manager.ExchangeEnum("ShapeType", &params.ShapeType, CrossStitchShapeList());
    manager.ExchangeDouble("Overlap", &params.Overlap);
    manager.ExchangeEnum("Thickness", &params.Thickness, ThicknessList());
    manager.ExchangeInt("Lock", &params.Lock);
    if (params.Lock == 0) {
        manager.ExchangeDouble("XGridDimensions", &params.XGridDimensions);
        manager.ExchangeDouble("YGridDimensions", &params.YGridDimensions);
        return;
    }
    // A locked grid has one key for both directions, bound to the X field. With X 2.0 and Y 3.0,
    // taking in 2.5 makes both 2.5, while a defining pass leaves Y at 3.0.
    manager.ExchangeDouble("GridDimensions", &params.XGridDimensions);
    if (!manager.IsDefining())
        params.YGridDimensions = params.XGridDimensions;
}

// The two flags select the keys. Sequins have SeqAutoAdjust on walks and fills alike, a decorative
// walk has AutoAdjust, and a decorative fill has neither. StitchMode and VerticalSpacing belong to
// fills.
void ExchangeDecorativeParams(
    CPropManagerBase& manager, CDecorativeParams& params, const std::string& section, bool sequin, bool fill)
{
    manager.SetSection(section);
    const DecorationLists& lists = CurrentDecorationLists();
    if (sequin) {
        // An empty name is filled in the record itself before the exchange, in a defining pass
        // too. Names can be empty after loading a schema 1 record that had no identifiers.
        if (params.m_strSequinPattern.empty())
            params.m_strSequinPattern = "Center";
        if (params.m_strSequinShape.empty())
            params.m_strSequinShape = "5mm Sequin";
        manager.ExchangeEnumText("SequinPattern", &params.m_strSequinPattern, lists.sequinPattern);
        manager.ExchangeEnumText("SequinShape", &params.m_strSequinShape, lists.sequinShape);
        manager.ExchangeInt("SequinColor", &params.m_nSequinColor);
    } else {
        if (params.m_strDecorativePattern.empty())
            params.m_strDecorativePattern = "Bead";
        manager.ExchangeEnumText("DecorativePattern", &params.m_strDecorativePattern, lists.decorative);
    }
    if (fill)
        manager.ExchangeEnum("StitchMode", &params.m_nSubType, StitchModeList());
    manager.ExchangeDouble("DecWidth", &params.m_dTargetX);
    manager.ExchangeDouble("DecHeight", &params.m_dTargetY);
    if (sequin)
        manager.ExchangeEnum("SeqAutoAdjust", &params.m_nAutoAdjust, SequinAdjustList());
    else if (!fill)
        manager.ExchangeEnum("AutoAdjust", &params.m_nAutoAdjust, WalkAdjustList());
    manager.ExchangeInt("Spacing", &params.m_nScalePercent);
    if (fill)
        manager.ExchangeDouble("VerticalSpacing", &params.m_dHeightPercent);
    if (!sequin)
        return;
    manager.ExchangeEnum("FeedDirection", &params.m_nFeedDirection, FeedDirectionList());
    // The compensation is shown as a switch; showing it leaves the record its own amount.
    const int stored = params.m_nSequinCompensation;
    // INT_MAX passes through unchanged in both directions, so it must be tested before the switch
    // is formed. Other amounts shrink to 0 or 1: 120 is shown as 1 and, when taken in again,
    // stored as 118, while 0 stays 0.
    int compensation = stored == INT_MAX ? INT_MAX : (stored != 0 ? 1 : 0);
    manager.ExchangeInt("SequinCompensation", &compensation);
    if (!manager.IsDefining())
        params.m_nSequinCompensation
            = compensation == INT_MAX ? INT_MAX : (compensation != 0 ? kSequinCompensationOn : 0);
}

} // namespace corvantia
