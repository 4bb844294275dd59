/*
 * Gives the parts of a stitch style their defaults, copies, binary form and named-property form.
 * The Serialize methods work in both directions, and loading must read values in the order and
 * width in which storing wrote them. Property exchange goes by key through a manager instead,
 * where IsDefining separates writing values out from taking them in. The expanded scale is the one
 * setting here that also lives in a process-wide variable.
 */
#include "styles/StyleSubRecords.h"

#include "fillengine/params/CustDensParams.h"
#include "platform/serial/Archive.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/Markers.h"
#include "styles/EmbeddedRecord.h"

#include <algorithm>

namespace corvantia {
namespace {

// Defaults for a new applique record: the walk length goes to the outline, the tackdown and cover
// densities each to their own pass, and the rest to both passes.
constexpr double kAppliqueWalkLength = 30.0;
constexpr double kAppliqueColumnLength = 38.0;
constexpr double kTackdownDensity = 30.0;
constexpr double kCoverDensity = 4.2;
constexpr double kAppliqueAngle = 90.0;
constexpr double kAppliqueUnderlayMargin = 80.0;
constexpr double kAppliqueUnderlayLength = 30.0;
constexpr double kAppliqueUnderlayDensity = 10.1;
constexpr int kStyleDensityType = CSGCustDensParams::kLinear;
constexpr double kStyleDensityMin = 3.0;
constexpr double kStyleDensityMax = 25.0;
constexpr int kMaxDigits = 8;
// Held in the first byte, this marks the whole sequence as mixed. It lies outside 0 to 9, so it
// cannot be confused with a digit.
constexpr std::uint8_t kMixedDigit = 15;

int g_expandedScale = 1;

// Writes the values in list order. The element type fixes each at 32 bits, which the int32 reads
// on loading rely on.
void StoreInts(CArchive& ar, std::initializer_list<std::int32_t> values)
{
    for (std::int32_t value : values)
        ar << value;
}

/// The first lock layout kept its tie blocks without their class schema words.
constexpr std::int32_t kLockVersionBareTies = 1;
constexpr std::uint32_t kBareTieSchema = 1;

/// An embedded tie block: its class schema word, then the block; in the first lock layout the block alone,
/// read as the first tie layout.
void SerializeTieBlock(CArchive& ar, CTieParams& tie, std::int32_t lockVersion)
{
    // Storing takes this branch whatever version is passed, so the bare form is read but never
    // written.
    if (ar.IsStoring() || lockVersion != kLockVersionBareTies) {
        SerializeEmbedded(ar, tie);
        return;
    }
    // The bare block has no schema word to read, so schema 1 is set by hand while the tie loads,
    // and the archive's own schema is then put back for the reads that follow.
    const std::uint32_t saved = ar.GetObjectSchema();
    ar.SetObjectSchema(kBareTieSchema);
    tie.Serialize(ar);
    ar.SetObjectSchema(saved);
}

// Handles a colour as an embedded object, with its schema word first and then its fields. On
// loading, that word becomes the archive's schema while the colour reads itself, and restoring the
// earlier one lets the enclosing record go on with its own.
void SerializeColor(CArchive& ar, CColorInfo& colour)
{
    const std::uint32_t saved = ar.GetObjectSchema();
    if (ar.IsStoring()) {
        ar << static_cast<std::uint32_t>(ar.StoreSchemaOf(CColorInfo::classRecord));
    } else {
        ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
    }
    colour.Serialize(ar);
    ar.SetObjectSchema(saved);
}

/// The fill-engine block of an applique pass.
void SetAppliquePass(CSGStitchParams& params, int stitchType, double density)
{
    params.StitchLine.Type = CSGStitchLineParams::kWalkNormal;
    params.MainFill.StitchType = stitchType;
    params.MainFill.StLength = kAppliqueColumnLength;
    params.MainFill.Density = density;
    params.MainFill.StitchAngle = kAppliqueAngle;
    // Both underlays are off, yet the primary one still gets its margin, length and density, so
    // these are in place if its type is changed later.
    params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
    params.PrimaryUnderlay.BorderMargin = kAppliqueUnderlayMargin;
    params.PrimaryUnderlay.StLength = kAppliqueUnderlayLength;
    params.PrimaryUnderlay.Density = kAppliqueUnderlayDensity;
    params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
}

} // namespace

// The layout number comes first because it decides how the two tie blocks at the end are read. The
// plain fields are the same in both accepted layouts.
void CStyleLockParams::Serialize(CArchive& ar)
{
    std::int32_t version = kVersion;
    if (ar.IsStoring()) {
        ar << kVersion;
        StoreInts(ar, {TieIn, TieOff, WhenToLock, AutoTie});
        ar << AutoTieLength << AutoTrim << AutoTrimLength;
    } else {
        version = ar.ReadValue<std::int32_t>();
        // Thrown before any field is assigned, so an unknown layout leaves the record as it was.
        if (version != kVersion && version != kLockVersionBareTies)
            throw CArchiveException(CArchiveException::badSchema, "lock settings: unknown stored layout");
        TieIn = ar.ReadValue<std::int32_t>();
        TieOff = ar.ReadValue<std::int32_t>();
        WhenToLock = ar.ReadValue<std::int32_t>();
        AutoTie = ar.ReadValue<std::int32_t>();
        AutoTieLength = ar.ReadValue<double>();
        AutoTrim = ar.ReadValue<std::int32_t>();
        AutoTrimLength = ar.ReadValue<double>();
    }
    // On storing, version still holds kVersion. On loading it holds the number read, so layout 1
    // leads to ties without schema words.
    SerializeTieBlock(ar, TieInParams, version);
    SerializeTieBlock(ar, TieOffParams, version);
}

void CStyleViewParams::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // ShowStitches goes last in the archive but third in ExchangeProperties. The two orders
        // are independent, since properties are matched by key.
        StoreInts(
            ar, {kVersion, ShowWireframePoints, ShowWireframeLines, ShowExpandedPoints, ShowConnectors, ShowStitches});
        return;
    }
    // Steps over the layout number, whose value does not affect how the fields are read.
    ar.ReadValue<std::int32_t>();
    for (std::int32_t* value :
        {&ShowWireframePoints, &ShowWireframeLines, &ShowExpandedPoints, &ShowConnectors, &ShowStitches})
        *value = ar.ReadValue<std::int32_t>();
}

void CStyleViewParams::ExchangeProperties(CPropManagerBase& manager, const std::string& section)
{
    manager.SetSection(section);
    manager.ExchangeInt("ShowWireframePoints", &ShowWireframePoints);
    manager.ExchangeInt("ShowWireframeLines", &ShowWireframeLines);
    manager.ExchangeInt("ShowStitches", &ShowStitches);
    manager.ExchangeInt("ShowExpandedPoints", &ShowExpandedPoints);
    manager.ExchangeInt("ShowConnectors", &ShowConnectors);
}

void CStyleWorkspaceParams::ExchangeProperties(CPropManagerBase& manager, const std::string& section)
{
    // The section has to be set first, because the keys below do not name one.
    manager.SetSection(section);
    manager.ExchangeInt("WorkspaceWidth", &WorkspaceWidth);
    manager.ExchangeInt("WorkspaceHeight", &WorkspaceHeight);
    manager.ExchangeInt("MaxStLength", &MaxStLength);
    manager.ExchangeInt("ConnectorStLength", &ConnectorStLength);
    manager.ExchangeInt("ReturnToOrigin", &ReturnToOrigin);
}

// The embedded cap and miter block comes ahead of the style's own three values, in both
// directions.
void CStyleCapMiterParams::Serialize(CArchive& ar)
{
    CapMiter.Serialize(ar);
    if (ar.IsStoring()) {
        ar << Type << Width << CustomWidth;
        return;
    }
    Type = ar.ReadValue<std::int32_t>();
    Width = ar.ReadValue<double>();
    CustomWidth = ar.ReadValue<double>();
}

CStyleStitchLineParams::CStyleStitchLineParams()
{
    StitchLine.NumPartLine = kPartitionLines;
    StitchLine.StLength = kLineStitchLength;
    StitchLine.MinLineStitchLength = kMinLineStitchLength;
}

void CStyleStitchLineParams::Serialize(CArchive& ar)
{
    StitchLine.Serialize(ar);
    if (ar.IsStoring()) {
        StoreInts(ar, {OutlineType, Tiled, Filled});
        return;
    }
    OutlineType = ar.ReadValue<std::int32_t>();
    Tiled = ar.ReadValue<std::int32_t>();
    Filled = ar.ReadValue<std::int32_t>();
}

// The density block is allocated here so that assignment and Serialize can dereference it.
CStyleEffectsParams::CStyleEffectsParams() : CustDens(std::make_unique<CSGCustDensParams>())
{
    CustDens->CustomDensityType = kStyleDensityType;
    CustDens->CustomDensityMin = kStyleDensityMin;
    CustDens->CustomDensityMax = kStyleDensityMax;
}

// Delegating first gives the copy a density block of its own for the assignment to fill, as a
// unique_ptr cannot be copied.
CStyleEffectsParams::CStyleEffectsParams(const CStyleEffectsParams& other) : CStyleEffectsParams()
{
    *this = other;
}

// Defined where CSGCustDensParams is a complete type, which unique_ptr needs in order to delete
// it.
CStyleEffectsParams::~CStyleEffectsParams() = default;

// Copies the contents of the density block and not the pointer, so each record keeps its own
// block.
CStyleEffectsParams& CStyleEffectsParams::operator=(const CStyleEffectsParams& other)
{
    DistortionEffect = other.DistortionEffect;
    *CustDens = *other.CustDens;
    return *this;
}

void CStyleEffectsParams::Serialize(CArchive& ar)
{
    CustDens->Serialize(ar);
    if (ar.IsStoring())
        ar << DistortionEffect;
    else
        DistortionEffect = ar.ReadValue<std::int32_t>();
}

// The two passes differ only in stitch type and density: zigzag at 30.0 for the tackdown, satin at
// 4.2 for the cover.
CStyleAppliqueParams::CStyleAppliqueParams()
{
    OutlineWalk.Type = CSGStitchLineParams::kWalkNormal;
    OutlineWalk.StLength = kAppliqueWalkLength;
    SetAppliquePass(TackdownParams, CSGFillParams::kZigZag, kTackdownDensity);
    SetAppliquePass(CoverParams, CSGFillParams::kSatin, kCoverDensity);
}

// The default constructor runs first, so a member left out of CopyValues would hold its default in
// the copy.
CStyleAppliqueParams::CStyleAppliqueParams(const CStyleAppliqueParams& other) : CStyleAppliqueParams()
{
    CopyValues(other);
}

CStyleAppliqueParams& CStyleAppliqueParams::operator=(const CStyleAppliqueParams& other)
{
    if (this != &other)
        CopyValues(other);
    return *this;
}

// Serves both the copy constructor and assignment, so a new member must be added here to be copied
// at all.
void CStyleAppliqueParams::CopyValues(const CStyleAppliqueParams& other)
{
    WalkStitchOffset = other.WalkStitchOffset;
    BackgroundType = other.BackgroundType;
    TackdownType = other.TackdownType;
    ColumnPercentage = other.ColumnPercentage;
    ColumnWidth = other.ColumnWidth;
    CoverOffsetPercent = other.CoverOffsetPercent;
    CoverColumnWidth = other.CoverColumnWidth;
    ReservedInt = other.ReservedInt;
    TackDownZeroStitches = other.TackDownZeroStitches;
    TackDownZeroStitchesEnd = other.TackDownZeroStitchesEnd;
    TackDownOffsetX = other.TackDownOffsetX;
    TackDownOffsetY = other.TackDownOffsetY;
    ColorChangeAfterTackdown = other.ColorChangeAfterTackdown;
    ColorChangeAfterOutline = other.ColorChangeAfterOutline;
    EnableTackdown = other.EnableTackdown;
    EnableCoverStitch = other.EnableCoverStitch;
    BrushColor = other.BrushColor;
    PenColor = other.PenColor;
    OutlineWalk = other.OutlineWalk;
    TackdownParams = other.TackdownParams;
    CoverParams = other.CoverParams;
    GraphicsPath = other.GraphicsPath;
}

// Members are assigned by hand, so a new one must be listed here too.
CStyleLetteringParams& CStyleLetteringParams::operator=(const CStyleLetteringParams& other)
{
    if (this == &other)
        return *this;
    LetteringParams = other.LetteringParams;
    TextString = other.TextString;
    BorderParams = other.BorderParams;
    BorderEffects = other.BorderEffects;
    BorderCapMiter = other.BorderCapMiter;
    BorderApplique = other.BorderApplique;
    GroupNames = other.GroupNames;
    return *this;
}

// Archives only the record's own number. The process-wide scale is neither read nor changed.
void CStyleExpandedScaleParams::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << ExpandedScale;
        return;
    }
    ar.ReadValue<std::int32_t>();
    ExpandedScale = ar.ReadValue<std::int32_t>();
}

// The value offered to the manager is the process-wide scale, not this record's member, which is
// overwritten in either direction. With the scale at 1, taking in 3 sets both to 3.
void CStyleExpandedScaleParams::ExchangeProperties(CPropManagerBase& manager, const std::string& section)
{
    manager.SetSection(section);
    int value = GetApplicationExpandedScale();
    // The process-wide scale changes only when the exchange reports success and values are being
    // taken in.
    if (manager.ExchangeInt("ExpandedScale", &value) && !manager.IsDefining())
        SetApplicationExpandedScale(value);
    ExpandedScale = value;
}

CStyleVectorParams::CStyleVectorParams()
{
    BrushColor.m_nColor = kVectorBlue;
    PenColor.m_nColor = kVectorBlue;
}

void CStyleVectorParams::Serialize(CArchive& ar)
{
    SerializeColor(ar, PenColor);
    SerializeColor(ar, BrushColor);
    if (ar.IsStoring()) {
        ar << PenWidth << CurveSmoothing << Winding;
        return;
    }
    PenWidth = ar.ReadValue<double>();
    CurveSmoothing = ar.ReadValue<std::int32_t>();
    Winding = ar.ReadValue<std::int32_t>();
}

// LockXYPullComp is exchanged first because it picks the keys that follow: when set, one PullComp
// and one PullOffset stand for both axes, otherwise X and Y have a key each. Taking in a lock of 1
// with a PullComp of 5 leaves XPullComp and YPullComp both at 5.
void ExchangePullCompParams(CPropManagerBase& manager, CSGPullCompParams& block, const std::string& section)
{
    manager.SetSection(section);
    manager.ExchangeInt("LockXYPullComp", &block.LockXYPullComp);
    if (block.LockXYPullComp != 0) {
        manager.ExchangeDouble("PullComp", &block.XPullComp);
        manager.ExchangeDouble("PullOffset", &block.XPullOffset);
        // While defining, the block is the source, so its Y values are left untouched.
        if (!manager.IsDefining()) {
            block.YPullComp = block.XPullComp;
            block.YPullOffset = block.XPullOffset;
        }
    } else {
        manager.ExchangeDouble("XPullComp", &block.XPullComp);
        manager.ExchangeDouble("YPullComp", &block.YPullComp);
        manager.ExchangeDouble("XPullOffset", &block.XPullOffset);
        manager.ExchangeDouble("YPullOffset", &block.YPullOffset);
    }
    manager.ExchangeDouble("MinColWidth", &block.MinColWidth);
    manager.ExchangeDouble("MaxColWidth", &block.MaxColWidth);
    manager.ExchangeDouble("MaxPullComp", &block.MaxPullComp);
    manager.ExchangeInt("SmallColumnPullComp", &block.SmallColumnPullComp);
    manager.ExchangeDouble("SmallColumnPullScale", &block.SmallColumnPullScale);
    manager.ExchangeDouble("SmallColumnWidth", &block.SmallColumnWidth);
    // Scale and width are exchanged even with the small column switch at 0, and their keys are
    // released afterwards.
    if (block.SmallColumnPullComp == 0) {
        manager.ReleaseKey("SmallColumnPullScale", true);
        manager.ReleaseKey("SmallColumnWidth", true);
    }
}

// Exchanges single-digit bytes as text, one character per byte and at most eight. While defining,
// the bytes 3, 1, 2 give "312", and a first byte of 15 gives the mixed text instead. Taking in
// "31" sets the first two bytes and leaves the rest alone. A count of zero touches no byte.
void ExchangeDigitSequence(CPropManagerBase& manager, const std::string& key, std::uint8_t* bytes, int count)
{
    const int digits = std::min(count, kMaxDigits);
    if (manager.IsDefining()) {
        std::string text;
        if (digits > 0 && bytes[0] == kMixedDigit) {
            text = kMixedText;
        } else {
            for (int i = 0; i < digits; ++i)
                text.push_back(static_cast<char>('0' + bytes[i]));
        }
        manager.ExchangeString(key, &text);
        return;
    }
    // Starting from the mixed text means that a string the exchange leaves alone is not taken for
    // digits.
    std::string text(kMixedText);
    manager.ExchangeString(key, &text);
    if (text != kMixedText) {
        const int n = std::min(digits, static_cast<int>(text.size()));
        for (int i = 0; i < n; ++i)
            bytes[i] = static_cast<std::uint8_t>(text[i] - '0');
    } else if (manager.KeyFilterMode() == kKeyFilterAll && digits > 0) {
        // Under any other filter mode, mixed text leaves the bytes as they were.
        bytes[0] = kMixedDigit;
    }
}

int GetApplicationExpandedScale()
{
    return g_expandedScale;
}

void SetApplicationExpandedScale(int scale)
{
    g_expandedScale = scale;
}

} // namespace corvantia

namespace corvantia {

// The stitch blocks come first, then the single values. Both pointer arrays serve storing and
// loading, so their order is the stored order, and moving an entry changes the format.
void CStyleAppliqueParams::Serialize(CArchive& ar)
{
    OutlineWalk.Serialize(ar);
    TackdownParams.Serialize(ar, kStitchParamsAll);
    CoverParams.Serialize(ar, kStitchParamsAll);
    std::int32_t* const columnValues[] = {&BackgroundType, &TackdownType, &ColumnPercentage, &ColumnWidth,
        &CoverOffsetPercent, &CoverColumnWidth, &ReservedInt};
    // The two colours sit with the switches because they are stored as 32-bit integers in the same
    // run.
    std::int32_t* const switches[] = {&ColorChangeAfterTackdown, &ColorChangeAfterOutline, &EnableTackdown,
        &EnableCoverStitch, &BrushColor, &PenColor};
    if (ar.IsStoring()) {
        ar << WalkStitchOffset;
        for (std::int32_t* value : columnValues)
            ar << *value;
        for (std::int32_t* value : switches)
            ar << *value;
        ar << GraphicsPath << TackDownOffsetX << TackDownOffsetY << TackDownZeroStitches << TackDownZeroStitchesEnd;
        return;
    }
    WalkStitchOffset = ar.ReadValue<double>();
    for (std::int32_t* value : columnValues)
        *value = ar.ReadValue<std::int32_t>();
    for (std::int32_t* value : switches)
        *value = ar.ReadValue<std::int32_t>();
    ar >> GraphicsPath;
    TackDownOffsetX = ar.ReadValue<double>();
    TackDownOffsetY = ar.ReadValue<double>();
    TackDownZeroStitches = ar.ReadValue<std::int32_t>();
    TackDownZeroStitchesEnd = ar.ReadValue<std::int32_t>();
}

// One pointer array keeps the eight integers in step between storing and loading. Count stays out
// of it because it is stored after the comment text.
void CStyleTextValueParams::Serialize(CArchive& ar)
{
    std::int32_t* const values[] = {&ThreadFeedValue, &SpeedValue, &AutoBlattStitchValue, &CordValue, &FestoonValue,
        &StupfelValue, &Function, &Argument};
    if (ar.IsStoring()) {
        ar << kVersion << Width;
        for (std::int32_t* value : values)
            ar << *value;
        ar << CommentText << Count;
        return;
    }
    // Consumes the layout number so that Width is read from the right place.
    ar.ReadValue<std::int32_t>();
    Width = ar.ReadValue<double>();
    for (std::int32_t* value : values)
        *value = ar.ReadValue<std::int32_t>();
    ar >> CommentText;
    Count = ar.ReadValue<std::int32_t>();
}

} // namespace corvantia
