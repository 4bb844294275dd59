/*
 * Keeps the defaults for new objects of a project: factory values, copying, and the choice of walk
 * and fill patterns from the custom library. Pattern ids are owned copies, and Validate drops walk
 * and fill pattern ids that the type in force does not use or the library does not hold, so it has
 * to run once types and ids are both in place. Many settings exist twice, as members here and
 * inside DefaultStyle; the Sync methods carry them to the style when toStyle is true and back when
 * it is false. Changing a member does not by itself change the style.
 */
#include "styles/PrjDefaults.h"

#include "fillengine/params/CustDensParams.h"
#include "platform/numbers/Rounding.h"
#include "styles/CustomLibrary.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>

namespace corvantia {
namespace {

constexpr int kFactoryMaxStitchLength = 127;
constexpr double kZeroWalkFallbackLength = 60.0;
constexpr double kFullPercent = 100.0;

constexpr std::array<std::uint8_t, CPrjDefaults::kPartitionPlaces> kFactoryPartitions{0, 1, 2, 3, 9, 9, 9, 9};

// Factory values of the three applique stitch parameter records.
constexpr double kApplWalkLength = 30.0;
constexpr double kApplWalkThirdValue = 3.0;
constexpr int kApplTackdownType = 3;
constexpr int kApplCoverType = 0;
constexpr double kApplColumnLength = 38.0;
constexpr double kApplTackdownDensity = 30.0;
constexpr double kApplCoverDensity = 4.2;
constexpr double kApplLineAngle = 90.0;
constexpr double kApplUnderlayMargin = 80.0;
constexpr double kApplUnderlayLength = 30.0;
constexpr double kApplUnderlayDensity = 10.1;

CObject* CreatePrjDefaults()
{
    return new CPrjDefaults;
}

std::unique_ptr<CCustomID> CopyId(const CCustomID* id)
{
    return id ? std::make_unique<CCustomID>(*id) : nullptr;
}

bool SameId(const CCustomID& a, const CCustomID& b)
{
    return a == b;
}

bool LibraryHolds(ICustomLibrary::ListKind list, const CCustomID* id)
{
    // No library and no id both read as not held, so without a library Validate turns
    // library-based walks and custom fills back to the plain types.
    const ICustomLibrary* library = GetCustomLibrary();
    return library && id && library->Contains(list, *id);
}

/// Replaces `member` by a copy of `id` unless it already holds the same id; true when it is set afterwards.
bool KeepIdCopy(std::unique_ptr<CCustomID>& member, const CCustomID* id)
{
    // A member that already equals the id is left alone. That also covers an id pointing at the
    // member itself, which would otherwise be deleted before CopyId reads it.
    if (member && (!id || !SameId(*member, *id)))
        member.reset();
    if (!member && id)
        member = CopyId(id);
    // A null id therefore clears the member and gives false.
    return member != nullptr;
}

void SetColumnPass(CStitchParam& params, int type, double density)
{
    // The tackdown and cover records differ in kind and density alone; the rest is the same for
    // both. The first underlay's numbers are filled in even though both underlay types are -1.
    params.m_nStitchKind = type;
    params.m_dStitchLength = kApplColumnLength;
    params.m_dDensity = density;
    params.m_dLegacyPullComp = kFullPercent;
    params.m_nNumPartLines = 0;
    params.m_dPartLineAngle = kApplLineAngle;
    params.m_nUnderlay1Type = -1;
    params.m_underlay1[CStitchParam::kUnderlayBorderMargin] = kApplUnderlayMargin;
    params.m_underlay1[CStitchParam::kUnderlayStitchLength] = kApplUnderlayLength;
    params.m_underlay1[CStitchParam::kUnderlaySpacing] = kApplUnderlayDensity;
    params.m_nUnderlay2Type = -1;
}

} // namespace

namespace {
/// The layouts that older program versions read, oldest first.
constexpr std::uint16_t kDownLevelSchemas[] = {11, 14, 16, 19, 22, 34, 40};
} // namespace

const CRuntimeClass CPrjDefaults::classRecord{"CPrjDefaults", VersionableSchema | CPrjDefaults::CurrentSchema,
    &CreatePrjDefaults, &CObject::classRecord, kDownLevelSchemas};

CPrjDefaults::CPrjDefaults()
{
    // Set here and not in SetFactoryValues, so calling that again on a used record leaves the tie
    // widths as they are.
    TieInParams.Width = 6.0;
    TieOffParams.Width = 6.0;
    SetFactoryValues();
}

// Delegates first so that assignment works on a fully set record. What assignment does not copy
// keeps its factory value: the copy is named Default whatever the other is called.
CPrjDefaults::CPrjDefaults(const CPrjDefaults& other) : CPrjDefaults()
{
    *this = other;
}

CPrjDefaults::~CPrjDefaults() = default;

// Writes this record's own members; DefaultStyle, the palettes, the grid and Effects are left
// alone, so a reset of a used record does not reach them. The walk and fill types go to their
// plain values together with the pattern ids, which keeps the rule that Validate enforces.
void CPrjDefaults::SetFactoryValues()
{
    ShowTieInsAndTieOffs = 1;
    ProjectWidth = 12700;
    ProjectHeight = 12700;
    ShowWireframeLines = 0;
    ShowWireframePoints = 0;
    ShowExpandedPoints = 0;
    ShowStitches = 1;
    ShowIn3D = 0;
    ShowConnectors = 0;
    ShowExitPoints = 0;
    ReturnToOrigin = 1;
    LetterFlag = 1;
    LockFlags = 0;
    WhenToLock = 1;
    AutoTieLength = 64;
    AutoTrimLength = 64;
    NeedleWrap = 4;
    DecorativeParams.reset();
    ConnectorStLength = 45;
    // This numbered field carries the maximum stitch length, as SyncStyle shows by pairing it with
    // the workspace's MaxStLength.
    StitchParams.m_nValue7 = kFactoryMaxStitchLength;
    FunctionWidth = 50.0;
    FillEffectsOn = 0;
    HoopID = 0;
    MachineID = -1;
    StyleHasChanged = 0;
    Name = "Default";
    FillDensity = 3.8;
    FillStitchLength = 40.0;
    FillPartitionSequence = kFactoryPartitions;
    FillNumPartitions = 4;
    Underlay1Type = -1;
    Underlay2Type = -1;
    Underlay1BorderMargin = 15.0;
    Underlay2BorderMargin = 15.0;
    Underlay1StitchLength = 24.0;
    Underlay2StitchLength = 24.0;
    Underlay1Density = 40.0;
    Underlay2Density = 40.0;
    Underlay1Angle = 90.0;
    Underlay2Angle = 45.0;
    CustomPatternValue2 = 0.0;
    CustomPatternValue1 = 0.0;
    FillStitchLengthPercent = 100.0;
    FillOffset = 0.0;
    FillFlag1 = 0;
    DecorativeFillValue1 = 100.0;
    DecorativeFillValue2 = 100.0;
    DecorativeFillDensity = 80.0;
    CustomPatternDensity = 4.0;
    DecorativeFillStitchLength = 100.0;
    FillSelection = -1;
    DecorativeFillFlag = 1;
    AccordionValue = 0;
    FillAngle = 90.0;
    AutoSplitLength = 70.0;
    AutoSplit = 0;
    ColumnOption1 = 0;
    ColumnOption2 = 0;
    ColumnOption3 = 20.0;
    ColumnStitchLength = 38.0;
    SinglelineWidth = 20;
    ColumnType2Density = 30.0;
    ColumnType3Density = 30.0;
    ColumnType5Density = 17.0;
    CapFlags = 0;
    MiterFlags = 0;
    MiterAngle = 75.0f;
    MiterOverlap = 20;
    CapAngle = 45.0f;
    CapOverlap = 3;
    MaxCapStitchLength = 127;
    SinglelineRatio = 0.5;
    SinglelineMode = 0;
    ColumnMinStitchLength = 4.0;
    LoadedSchema = kNeverLoaded;
    DecorativeWalkWidth = 100.0;
    DecorativeWalkHeight = 100.0;
    DecorativeWalkStitchLength = 60.0;
    BeanThickness = 3;
    VectorLineColor = kVectorBlue;
    VectorFillColor = kVectorBlue;
    VectorPenWidth = 1.0;
    ApplBrushColor = kAppliqueGreen;
    ApplPenColor = kAppliqueGreen;
    ApplBackgroundType = 2;
    ApplGraphicsPath.clear();
    ApplWalkStitchOffset = -15.0;
    ApplTackdownType = 1;
    ApplColumnPercentage = 80;
    ApplColumnWidth = 30;
    ApplCoverOffsetPercent = 80;
    ApplCoverColumnWidth = 40;
    ApplColorChangeAfterOutline = 1;
    ApplEnableTackdown = 1;
    ApplColorChangeAfterTackdown = 0;
    ApplEnableCoverStitch = 1;
    SetApplicationStitchFactoryValues();
    FillPatternType = FillPatternCode::kStandard;
    SpareText.clear();
    ExtraSwitch = 1;
    DrawSwitch = 1;
    ManualWalkType = WalkTypeCode::kNormal;
    WalkType = WalkTypeCode::kNormal;
    SkipBlockSize = 0;
    LegacyValues.fill(0);
    WalkPatternId.reset();
    WalkSequinId.reset();
    FillPatternId.reset();
    FillSequinId.reset();
}

void CPrjDefaults::SetApplicationStitchFactoryValues()
{
    ApplParams1.m_nStitchKind = WalkTypeCode::kNormal;
    ApplParams1.m_dStitchLength = kApplWalkLength;
    ApplParams1.m_dDensity = kApplWalkThirdValue;
    ApplParams1.m_nValue7 = kFactoryMaxStitchLength;
    ApplParams1.m_dLegacyPullComp = kFullPercent;
    ApplParams1.m_dAutoDensityPercent = kFullPercent;
    SetColumnPass(ApplParams2, kApplTackdownType, kApplTackdownDensity);
    SetColumnPass(ApplParams3, kApplCoverType, kApplCoverDensity);
}

CPrjDefaults& CPrjDefaults::operator=(const CPrjDefaults& other)
{
    if (this == &other)
        return *this;
    // The decorative record is copied in depth, so the two defaults never share one. Pointers to
    // the old record are invalid after this.
    DecorativeParams.reset();
    if (other.DecorativeParams)
        DecorativeParams = std::make_unique<CDecorativeParams>(*other.DecorativeParams);
    // Has to come before SetWalkPatternIds below, which reads WalkType: with a sequin walk
    // assigned to a record still set to a normal one, the sequin id would otherwise be dropped.
    CopyPlainMembers(other);
    StitchParams.CopyParams(other.StitchParams);
    ApplParams1.CopyParams(other.ApplParams1);
    ApplParams3.CopyParams(other.ApplParams3);
    ApplParams2.CopyParams(other.ApplParams2);
    LetterStitchParams.CopyParams(other.LetterStitchParams);
    LetterParam.Copy(other.LetterParam);
    Grid = other.Grid;
    LogicalPalette = other.LogicalPalette;
    NeedlePalette = other.NeedlePalette;
    FillPatternId = CopyId(other.FillPatternId.get());
    FillSequinId = CopyId(other.FillSequinId.get());
    SetWalkPatternIds(other.WalkPatternId.get(), other.WalkSequinId.get());
    Effects = other.Effects;
    FillEffects = other.FillEffects;
    LetteringParams = other.LetteringParams;
    // The lettering parameters' own copy leaves the TrueType parameters out; the defaults keep them whole.
    LetteringParams.LetterParams.TrueTypeParams = other.LetteringParams.LetterParams.TrueTypeParams;
    FillOutlineParams.CopyFrom(other.FillOutlineParams);
    CrossStitchParams = other.CrossStitchParams;
    DefaultStyle = other.DefaultStyle;
    // Runs last, on the copied types and ids together. The result can thus differ from the source:
    // a decorative walk whose pattern the library lacks arrives as a normal walk without an id.
    Validate();
    return *this;
}

// Copies member by member, so a new plain member needs its own line here; without one, an assigned
// record keeps its former value.
void CPrjDefaults::CopyPlainMembers(const CPrjDefaults& other)
{
    ShowTieInsAndTieOffs = other.ShowTieInsAndTieOffs;
    ProjectWidth = other.ProjectWidth;
    ProjectHeight = other.ProjectHeight;
    ShowWireframeLines = other.ShowWireframeLines;
    ShowWireframePoints = other.ShowWireframePoints;
    ShowExpandedPoints = other.ShowExpandedPoints;
    ShowStitches = other.ShowStitches;
    ShowIn3D = other.ShowIn3D;
    ShowConnectors = other.ShowConnectors;
    ShowExitPoints = other.ShowExitPoints;
    ReturnToOrigin = other.ReturnToOrigin;
    LetterFlag = other.LetterFlag;
    LockFlags = other.LockFlags;
    WhenToLock = other.WhenToLock;
    AutoTieLength = other.AutoTieLength;
    AutoTrimLength = other.AutoTrimLength;
    // Only these three fields of each tie are taken over; the others in the target's tie records
    // stay as they were.
    for (auto [target, source] : {std::pair{&TieInParams, &other.TieInParams}, {&TieOffParams, &other.TieOffParams}}) {
        target->Style = source->Style;
        target->Width = source->Width;
        target->NumStitches = source->NumStitches;
    }
    ConnectorStLength = other.ConnectorStLength;
    FunctionWidth = other.FunctionWidth;
    FillEffectsOn = other.FillEffectsOn;
    HoopID = other.HoopID;
    MachineID = other.MachineID;
    FillDensity = other.FillDensity;
    FillStitchLength = other.FillStitchLength;
    FillPartitionSequence = other.FillPartitionSequence;
    FillNumPartitions = other.FillNumPartitions;
    Underlay1Type = other.Underlay1Type;
    Underlay2Type = other.Underlay2Type;
    Underlay1BorderMargin = other.Underlay1BorderMargin;
    Underlay2BorderMargin = other.Underlay2BorderMargin;
    Underlay1StitchLength = other.Underlay1StitchLength;
    Underlay2StitchLength = other.Underlay2StitchLength;
    Underlay1Density = other.Underlay1Density;
    Underlay2Density = other.Underlay2Density;
    Underlay1Angle = other.Underlay1Angle;
    Underlay2Angle = other.Underlay2Angle;
    CustomPatternValue2 = other.CustomPatternValue2;
    CustomPatternValue1 = other.CustomPatternValue1;
    FillStitchLengthPercent = other.FillStitchLengthPercent;
    FillOffset = other.FillOffset;
    FillFlag1 = other.FillFlag1;
    DecorativeFillValue1 = other.DecorativeFillValue1;
    DecorativeFillValue2 = other.DecorativeFillValue2;
    DecorativeFillDensity = other.DecorativeFillDensity;
    CustomPatternDensity = other.CustomPatternDensity;
    DecorativeFillStitchLength = other.DecorativeFillStitchLength;
    FillSelection = other.FillSelection;
    DecorativeFillFlag = other.DecorativeFillFlag;
    AccordionValue = other.AccordionValue;
    FillAngle = other.FillAngle;
    AutoSplitLength = other.AutoSplitLength;
    AutoSplit = other.AutoSplit;
    ColumnOption1 = other.ColumnOption1;
    ColumnOption2 = other.ColumnOption2;
    ColumnOption3 = other.ColumnOption3;
    ColumnStitchLength = other.ColumnStitchLength;
    SinglelineWidth = other.SinglelineWidth;
    ColumnType2Density = other.ColumnType2Density;
    ColumnType3Density = other.ColumnType3Density;
    ColumnType5Density = other.ColumnType5Density;
    CapFlags = other.CapFlags;
    MiterFlags = other.MiterFlags;
    MiterAngle = other.MiterAngle;
    MiterOverlap = other.MiterOverlap;
    CapAngle = other.CapAngle;
    CapOverlap = other.CapOverlap;
    MaxCapStitchLength = other.MaxCapStitchLength;
    SinglelineRatio = other.SinglelineRatio;
    ColumnMinStitchLength = other.ColumnMinStitchLength;
    LoadedSchema = other.LoadedSchema;
    DecorativeWalkWidth = other.DecorativeWalkWidth;
    DecorativeWalkHeight = other.DecorativeWalkHeight;
    DecorativeWalkStitchLength = other.DecorativeWalkStitchLength;
    BeanThickness = other.BeanThickness;
    VectorLineColor = other.VectorLineColor;
    VectorFillColor = other.VectorFillColor;
    VectorPenWidth = other.VectorPenWidth;
    FrameValue1 = other.FrameValue1;
    FrameValue2 = other.FrameValue2;
    FrameValue3 = other.FrameValue3;
    FrameValue4 = other.FrameValue4;
    FrameValue5 = other.FrameValue5;
    FrameValue6 = other.FrameValue6;
    ApplBrushColor = other.ApplBrushColor;
    ApplPenColor = other.ApplPenColor;
    ApplBackgroundType = other.ApplBackgroundType;
    ApplGraphicsPath = other.ApplGraphicsPath;
    ApplWalkStitchOffset = other.ApplWalkStitchOffset;
    ApplTackdownType = other.ApplTackdownType;
    ApplColumnPercentage = other.ApplColumnPercentage;
    ApplColumnWidth = other.ApplColumnWidth;
    ApplCoverOffsetPercent = other.ApplCoverOffsetPercent;
    ApplCoverColumnWidth = other.ApplCoverColumnWidth;
    ApplColorChangeAfterOutline = other.ApplColorChangeAfterOutline;
    ApplEnableTackdown = other.ApplEnableTackdown;
    ApplColorChangeAfterTackdown = other.ApplColorChangeAfterTackdown;
    ApplEnableCoverStitch = other.ApplEnableCoverStitch;
    FillPatternType = other.FillPatternType;
    ExtraSwitch = other.ExtraSwitch;
    DrawSwitch = other.DrawSwitch;
    WalkType = other.WalkType;
}

void CPrjDefaults::Validate()
{
    // A width or height of zero or less becomes 100; the stitch length further down is replaced by
    // 60 only when it is exactly 0, and only for decorative and sequin walks.
    if (DecorativeWalkWidth <= 0.0)
        DecorativeWalkWidth = kFullPercent;
    if (DecorativeWalkHeight <= 0.0)
        DecorativeWalkHeight = kFullPercent;
    if (WalkType == WalkTypeCode::kDecorative || WalkType == WalkTypeCode::kSequin) {
        if (DecorativeWalkStitchLength == 0.0)
            DecorativeWalkStitchLength = kZeroWalkFallbackLength;
        // A sequin walk needs both its ids in the sequin list, a decorative walk just its pattern
        // id in the pattern list. A sequin walk that has a held pattern but no sequin id therefore
        // falls back to normal.
        const bool usable = WalkType == WalkTypeCode::kSequin
            ? LibraryHolds(ICustomLibrary::kSequinList, WalkPatternId.get())
                && LibraryHolds(ICustomLibrary::kSequinList, WalkSequinId.get())
            : LibraryHolds(ICustomLibrary::kPatternList, WalkPatternId.get());
        if (!usable)
            WalkType = WalkTypeCode::kNormal;
    }
    // Comes after the fallback, so that a walk just turned normal loses its ids in the same pass.
    if (WalkType != WalkTypeCode::kDecorative && WalkType != WalkTypeCode::kSequin)
        WalkPatternId.reset();
    if (WalkType != WalkTypeCode::kSequin)
        WalkSequinId.reset();
    // Ids of custom fills are looked up in the sequin list, not the pattern list. A decorative
    // fill is not tested here; GetFillPatternType checks that its record exists when asked.
    if (FillPatternType == FillPatternCode::kCustom && !LibraryHolds(ICustomLibrary::kSequinList, FillPatternId.get()))
        FillPatternType = FillPatternCode::kStandard;
    if (FillPatternType != FillPatternCode::kCustom)
        FillPatternId.reset();
}

bool CPrjDefaults::SetWalkType(int type, const CCustomID* pattern, const CCustomID* sequin)
{
    // Set before the ids, because SetWalkPatternIds keeps a sequin id only for a sequin walk. The
    // style gets the type at once, without waiting for a Sync call.
    WalkType = type;
    DefaultStyle.SetWalkType(type);
    if (type == WalkTypeCode::kDecorative) {
        if (!pattern)
            return true;
        if (!DecorativeParams)
            DecorativeParams = std::make_unique<CDecorativeParams>();
        DecorativeParams->SetPatternId(pattern);
        sequin = nullptr;
    } else if (type == WalkTypeCode::kSequin && pattern && sequin) {
        if (!DecorativeParams)
            DecorativeParams = std::make_unique<CDecorativeParams>();
        DecorativeParams->SetSequinIds(pattern, sequin);
    } else {
        // Reached for the other types, and for a sequin walk given without one of its two ids.
        // Stored ids are not touched; clearing unsuitable ones is left to Validate.
        return true;
    }
    if (!SetWalkPatternIds(pattern, sequin)) {
        WalkType = WalkTypeCode::kNormal;
        return false;
    }
    return true;
}

// WalkType decides about the sequin id, so it must be set by now. The result tells only whether a
// pattern id is held; a sequin walk with a pattern and no sequin also gives true.
bool CPrjDefaults::SetWalkPatternIds(const CCustomID* pattern, const CCustomID* sequin)
{
    KeepIdCopy(WalkPatternId, pattern);
    if (WalkType != WalkTypeCode::kSequin)
        WalkSequinId.reset();
    else
        KeepIdCopy(WalkSequinId, sequin);
    return WalkPatternId != nullptr;
}

bool CPrjDefaults::SetFillPatternId(const CCustomID* id)
{
    return KeepIdCopy(FillPatternId, id);
}

bool CPrjDefaults::SetFillSequinId(const CCustomID* id)
{
    return KeepIdCopy(FillSequinId, id);
}

// Tries to leave the record with a patterned walk and returns whether it has one. A normal walk
// without ids, given a library with patterns, ends as decorative with the first pattern and that
// entry's stitch length.
bool CPrjDefaults::EnsureDecorativeWalk()
{
    const ICustomLibrary* library = GetCustomLibrary();
    ICustomLibrary::Entry first;
    const auto listOfWalk
        = WalkType == WalkTypeCode::kSequin ? ICustomLibrary::kSequinList : ICustomLibrary::kPatternList;
    if (WalkType == WalkTypeCode::kSequin) {
        if (!library || !library->FirstEntry(ICustomLibrary::kSequinList, first)) {
            WalkType = WalkTypeCode::kNormal;
            WalkPatternId.reset();
            WalkSequinId.reset();
            return false;
        }
    } else if (!library || !library->FirstEntry(ICustomLibrary::kPatternList, first)) {
        // With no pattern to offer, only a decorative walk has to give up its type; the others
        // keep theirs and just lose the pattern id.
        if (WalkType == WalkTypeCode::kDecorative)
            WalkType = WalkTypeCode::kNormal;
        WalkPatternId.reset();
        return false;
    }
    // The library is known to exist here, as both branches above return without one. An id it no
    // longer holds is dropped so that a replacement can be sought.
    if (WalkPatternId && !library->Contains(listOfWalk, *WalkPatternId))
        WalkPatternId.reset();
    // From here the type follows the sequin id and not the type on entry, so a plain walk without
    // one becomes decorative.
    WalkType = WalkSequinId ? WalkTypeCode::kSequin : WalkTypeCode::kDecorative;
    if (WalkPatternId)
        return true;
    if (library->FirstEntry(ICustomLibrary::kPatternList, first) && first.id) {
        WalkPatternId = CopyId(first.id);
        DecorativeWalkStitchLength = first.stitchLength;
    }
    if (!WalkPatternId) {
        WalkType = WalkTypeCode::kNormal;
        return false;
    }
    return true;
}

bool CPrjDefaults::HasWalkPattern() const
{
    return LibraryHolds(ICustomLibrary::kPatternList, WalkPatternId.get());
}

bool CPrjDefaults::HasFillPattern() const
{
    return LibraryHolds(ICustomLibrary::kSequinList, FillPatternId.get());
}

bool CPrjDefaults::HasFillSequinPattern() const
{
    return LibraryHolds(ICustomLibrary::kSequinList, FillSequinId.get());
}

int CPrjDefaults::GetFillPatternType(std::unique_ptr<CCustomID>* id) const
{
    // Reports the type that can be used at present, without changing the stored one. The id is
    // written only for a custom fill the library holds; in the other cases the caller's pointer
    // keeps its content, so the returned type has to be tested first.
    switch (FillPatternType) {
    case FillPatternCode::kCustom:
        if (!LibraryHolds(ICustomLibrary::kSequinList, FillPatternId.get()))
            return FillPatternCode::kStandard;
        if (id)
            *id = CopyId(FillPatternId.get());
        return FillPatternCode::kCustom;
    case FillPatternCode::kDecorative:
        return DecorativeParams ? FillPatternCode::kDecorative : FillPatternCode::kStandard;
    default:
        return FillPatternType;
    }
}

bool CPrjDefaults::SetFillPatternType(const FillPatternRequest& request)
{
    // Modes from kColumnEditor upwards concern the column stitch: they set its kind and leave
    // FillPatternType alone at this point. A column kind that is already one of the two pattern
    // kinds is kept.
    const bool fromColumn = request.mode >= FillPatternRequest::kColumnEditor;
    if (!fromColumn)
        FillPatternType = request.type;
    else if (StitchParams.m_nStitchKind != kPatternColumnType && StitchParams.m_nStitchKind != kPatternColumnTypeAlt)
        StitchParams.m_nStitchKind = kPatternColumnType;

    switch (request.type) {
    case FillPatternCode::kCustom: {
        // A given id is taken as it is, with no look into the library.
        if (request.firstId) {
            SetFillPatternId(request.firstId);
            return true;
        }
        // With no id given, a stored one that the library still holds is enough; otherwise the
        // first sequin-list entry is taken along with its density and pattern values. An empty
        // list or missing library makes the fill standard and fails.
        if (FillPatternId && !LibraryHolds(ICustomLibrary::kSequinList, FillPatternId.get()))
            FillPatternId.reset();
        if (FillPatternId)
            return true;
        const ICustomLibrary* library = GetCustomLibrary();
        ICustomLibrary::Entry first;
        if (!library || !library->FirstEntry(ICustomLibrary::kSequinList, first) || !first.id) {
            FillPatternType = FillPatternCode::kStandard;
            return false;
        }
        FillPatternId = CopyId(first.id);
        CustomPatternDensity = first.density;
        CustomPatternValue2 = first.patternValue2;
        CustomPatternValue1 = first.patternValue1;
        if (request.page)
            request.page->Notify(IFillPatternPage::kPatternPicked);
        return true;
    }
    case FillPatternCode::kSequin:
        // For this type the first id is the sequin and the second the pattern; a null one clears
        // its member.
        SetFillSequinId(request.firstId);
        SetFillPatternId(request.secondId);
        return true;
    case FillPatternCode::kDecorative: {
        if (!DecorativeParams)
            return true;
        const bool switches
            = request.mode == FillPatternRequest::kFillSwitch || request.mode == FillPatternRequest::kColumnSwitch;
        if (switches)
            DecorativeParams->m_nDeco1 = DecorativeParams->m_nDeco1 ? 0 : 1;
        // The effects are edited only while they are switched on: a switch request that goes from
        // 1 to 0 ends here, one that goes from 0 to 1 goes on to the page.
        if (DecorativeParams->m_nDeco1 == 0 || request.mode == FillPatternRequest::kPlain)
            return true;
        if (request.page) {
            // The type is decorative while the page edits and is put back afterwards, so that a
            // column request ends with the fill's own type unchanged.
            const int previous = FillPatternType;
            FillPatternType = FillPatternCode::kDecorative;
            request.page->EditFillEffects(*DecorativeParams);
            FillPatternType = previous;
        }
        return true;
    }
    default:
        return true;
    }
}

namespace {

/// A switch of the style paired with the bits of a flag word that turn it on, any of which reads as on; turning
/// it on sets `bit`. A switch that reads as it stands leaves the word as it is.
void PairBits(bool toStyle, std::uint32_t& flags, int anyOf, int bit, std::int32_t& styled)
{
    // Say anyOf is 3 and bit is 1. A word of 2 reads as on; applying 1 leaves it at 2, applying 0
    // clears it to 0, and a word of 0 with 1 applied becomes 1. The bit must lie within anyOf, or
    // a switch turned on would read back as off.
    const bool on = (flags & static_cast<std::uint32_t>(anyOf)) != 0;
    if (toStyle)
        styled = on ? 1 : 0;
    else if (styled != 0 && !on)
        flags |= static_cast<std::uint32_t>(bit);
    else if (styled == 0 && on)
        flags &= ~static_cast<std::uint32_t>(anyOf);
}

/// A length in whole points paired with the style's length.
void PairLength(bool toStyle, std::int32_t& length, double& styled)
{
    // The fraction is lost on the way back: a style length of 64.4 gives 64, and the next pass to
    // the style writes 64.0.
    if (toStyle)
        styled = length;
    else
        length = RoundToInt(styled);
}

void PairSwitch(bool toStyle, std::int32_t& own, std::int32_t& styled)
{
    if (toStyle)
        styled = own;
    else
        own = styled;
}

void PairValue(bool toStyle, double& own, double& styled)
{
    if (toStyle)
        styled = own;
    else
        own = styled;
}

} // namespace

/// The members in which the classic fill page keeps one of the two fill underlays.
struct CPrjDefaults::FillUnderlayMembers {
    // References, since reading from the style writes through them. SyncStandardFill fills them by
    // position, and four of the five are doubles, so a changed order would compile and mix up the
    // values.
    std::int32_t& type;
    double& stitchLength;
    double& margin;
    double& density;
    double& angle;
};

void CPrjDefaults::SyncFillUnderlay(bool toStyle, CSGUnderlayParams& styled, const FillUnderlayMembers& own)
{
    PairSwitch(toStyle, own.type, styled.Type);
    PairValue(toStyle, own.stitchLength, styled.StLength);
    PairValue(toStyle, own.margin, styled.BorderMargin);
    PairValue(toStyle, own.density, styled.Density);
    PairValue(toStyle, own.angle, styled.Angle);
}

void CPrjDefaults::SyncNewObjectSettings(bool toStyle)
{
    CStyleLockParams& lock = *DefaultStyle.GetTieParams();
    // Here the tie records are assigned whole, so whatever they hold beyond style, width and
    // stitch count crosses too.
    if (toStyle) {
        lock.TieInParams = TieInParams;
        lock.TieOffParams = TieOffParams;
    } else {
        TieInParams = lock.TieInParams;
        TieOffParams = lock.TieOffParams;
    }
    PairBits(toStyle, LockFlags, LockFlag::AnyTieIn, LockFlag::TieIn, lock.TieIn);
    PairBits(toStyle, LockFlags, LockFlag::AnyTieOff, LockFlag::TieOff, lock.TieOff);
    PairBits(toStyle, LockFlags, LockFlag::AutoTie, LockFlag::AutoTie, lock.AutoTie);
    PairBits(toStyle, LockFlags, LockFlag::AutoTrim, LockFlag::AutoTrim, lock.AutoTrim);
    PairSwitch(toStyle, WhenToLock, lock.WhenToLock);
    PairLength(toStyle, AutoTieLength, lock.AutoTieLength);
    PairLength(toStyle, AutoTrimLength, lock.AutoTrimLength);

    CStyleViewParams& view = *DefaultStyle.GetViewParams();
    PairSwitch(toStyle, ShowWireframePoints, view.ShowWireframePoints);
    PairSwitch(toStyle, ShowWireframeLines, view.ShowWireframeLines);
    PairSwitch(toStyle, ShowExpandedPoints, view.ShowExpandedPoints);
    PairSwitch(toStyle, ShowConnectors, view.ShowConnectors);
    PairSwitch(toStyle, ShowStitches, view.ShowStitches);

    // Defaults that name no density profile leave the style's own profile in place, switched off.
    CSGCustDensParams& styled = *DefaultStyle.GetEffectsParams()->CustDens;
    // Reading back always uses the style's profile. Writing uses it only when Effects names a
    // density type; for type 0 the exchange gets the scratch record, so the style's profile
    // survives with just CustomDensity set to 0. MainFill takes part in either case.
    const bool ownProfile = !toStyle || Effects.GetCustomDensityType() != 0;
    CSGCustDensParams unnamed;
    Effects.ExchangeWithStyle(ownProfile ? styled : unnamed, DefaultStyle.Params.MainFill, toStyle);
    if (!ownProfile)
        styled.CustomDensity = 0;
}

void CPrjDefaults::SyncStyle(bool toStyle)
{
    // SyncStandardFill and SyncLettering are not included; their settings cross only when those
    // are called as well.
    SyncNewObjectSettings(toStyle);
    CStyleTextValueParams& functions = *DefaultStyle.GetTextValueParams();
    CStyleWorkspaceParams& workspace = *DefaultStyle.GetWorkspaceParams();
    if (toStyle) {
        const CColorInfo current = LogicalPalette.GetCurrentColorInfo();
        CColorInfo& colour = DefaultStyle.Color;
        colour.m_nColor = current.m_nColor;
        colour.m_nCode = current.m_nCode;
        colour.m_strType = current.m_strType;
        colour.m_strName = current.m_strName;
        colour.m_nColorIndex = current.m_nColorIndex;
        colour.m_nColorRefIdx = CColorInfo::CurrentColor;
        colour.SetNeedlePattern(current.GetNeedlePattern());
        functions.Width = FunctionWidth;
        workspace.WorkspaceWidth = ProjectWidth;
        workspace.WorkspaceHeight = ProjectHeight;
        workspace.MaxStLength = StitchParams.m_nValue7;
        workspace.ConnectorStLength = ConnectorStLength;
        workspace.ReturnToOrigin = ReturnToOrigin;
        return;
    }
    if (ICustomLibrary* library = GetCustomLibrary())
        library->SetSequinSelection(DefaultStyle.GetWalkSequinParams()->m_nKind);
    LogicalPalette.SetCurrentColorInfo(DefaultStyle.Color);
    FunctionWidth = functions.Width;
    ProjectWidth = workspace.WorkspaceWidth;
    ProjectHeight = workspace.WorkspaceHeight;
    StitchParams.m_nValue7 = workspace.MaxStLength;
    ConnectorStLength = workspace.ConnectorStLength;
    ReturnToOrigin = workspace.ReturnToOrigin;
}

void CPrjDefaults::SyncStandardFill(bool toStyle)
{
    CSGStitchParams& params = DefaultStyle.Params;
    // Both underlays are exchanged whatever the fill type; the return below skips only the
    // density, length and partitions.
    SyncFillUnderlay(toStyle, params.PrimaryUnderlay,
        {Underlay1Type, Underlay1StitchLength, Underlay1BorderMargin, Underlay1Density, Underlay1Angle});
    SyncFillUnderlay(toStyle, params.SecondaryUnderlay,
        {Underlay2Type, Underlay2StitchLength, Underlay2BorderMargin, Underlay2Density, Underlay2Angle});
    CSGFillParams& fill = params.MainFill;
    if (fill.StitchType != CSGFillParams::kFill && fill.StitchType != CSGFillParams::kSatin)
        return;
    if (toStyle) {
        fill.Density = FillDensity;
        fill.StLength = FillStitchLength;
        fill.NumPartLine = FillNumPartitions;
        // std::copy compares no lengths, so the destination must have at least as many places as
        // the source, in this direction and in the one below.
        std::copy(FillPartitionSequence.begin(), FillPartitionSequence.end(), fill.PartitionSequence.begin());
        return;
    }
    FillDensity = fill.Density;
    FillStitchLength = fill.StLength;
    FillNumPartitions = fill.NumPartLine;
    std::copy(fill.PartitionSequence.begin(), fill.PartitionSequence.end(), FillPartitionSequence.begin());
}

const CLetteringParams& CPrjDefaults::NewLetteringParams() const
{
    // The style's lettering record wins when there is one. The result refers to a live member and
    // changes with it.
    const CStyleLetteringParams* style = DefaultStyle.FindLetteringParams();
    return style ? style->LetteringParams : LetteringParams;
}

void CPrjDefaults::SyncLettering(bool toStyle)
{
    // A style without a lettering record is left without one, and the members here keep their
    // values.
    if (!DefaultStyle.HasLetteringParams())
        return;
    CLetteringParams& style = DefaultStyle.GetLetteringParams()->LetteringParams;
    // The record's copy leaves the TrueType parameters out; they are copied on their own.
    CLetteringParams& from = toStyle ? LetteringParams : style;
    CLetteringParams& to = toStyle ? style : LetteringParams;
    to = from;
    to.LetterParams.TrueTypeParams = from.LetterParams.TrueTypeParams;
}

int CPrjDefaults::GetColorPatternLength() const
{
    const CNeedlePattern* pattern = DefaultStyle.Color.GetNeedlePattern();
    return pattern ? pattern->GetLength() : 0;
}

void CPrjDefaults::SetColorPatternLength(int length)
{
    CColorInfo& colour = DefaultStyle.Color;
    // A length can only be set on an existing pattern, so an empty one is put in first. Length 0
    // without a pattern needs no work, as GetColorPatternLength already reads that state as 0.
    if (!colour.GetNeedlePattern()) {
        if (length == 0)
            return;
        const CNeedlePattern empty;
        colour.SetNeedlePattern(&empty);
    }
    colour.GetNeedlePattern()->SetLength(length);
}

CColorInfo CPrjDefaults::GetShuttleColor(int index) const
{
    CColorInfo colour;
    // A negative index reads the first colour: -1 and 0 give the same result.
    ShuttlePalette.GetColorInfo(index < 0 ? 0 : index, colour);
    return colour;
}

} // namespace corvantia
