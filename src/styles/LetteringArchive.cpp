/*
 * Stores the lettering records in binary archives and translates lettering values between
 * CLetterParam and CLetteringParams. The Serialize methods mostly use one field list for both
 * directions, so the order of that list is the stored layout, and moving a field breaks existing
 * data. Nested records sit at a fixed place within their parent. The two converters at the end
 * mirror each other and bridge differences in units, signs, flags and baseline numbering.
 */
#include "generator/params/LetterParams.h"
#include "styles/EmbeddedRecord.h"
#include "styles/LetteringParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

// Checks on loading only. Callers run it first, so a differing schema throws before a field of the
// record is changed.
void RequireSchema(const CArchive& ar, std::uint32_t schema, const char* what)
{
    if (ar.IsLoading() && ar.GetObjectSchema() != schema)
        throw CArchiveException(CArchiveException::badSchema, std::string(what) + ": unknown stored layout");
}

void ExchangeNames(CArchive& ar, std::vector<std::string>& names)
{
    if (ar.IsStoring()) {
        ar.WriteCount(names.size());
        for (const std::string& name : names)
            ar << name;
        return;
    }
    // Reads into a separate list first, so an exception halfway leaves the old names in place.
    std::vector<std::string> read(ar.ReadCount(4));
    for (std::string& name : read)
        ar >> name;
    names = std::move(read);
}

// The two records number baselines differently: 2 is an arc in CLetteringParams but straight in
// CLetterParam, where 3 and 4 are arcs. A raw copy would change the meaning.
constexpr int kArcBaseline = 2;
constexpr int kStraightBaseline = 0;
constexpr int kOldArcBaseline = 3;
constexpr int kOldArcBaselineAlt = 4;
constexpr int kOldStraightBaseline = 2;
constexpr int kBottomConnection = 1;
constexpr int kAlphabetKindOne = 1;
constexpr int kHorizontalOrderBits = 0x07;
constexpr int kVerticalOrderBits = 0x38;
constexpr double kPercent = 100.0;

std::string TrimmedName(const std::string& name)
{
    // Only trailing spaces go; leading ones stay, and a name made up of spaces becomes empty.
    const auto end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

std::string PaddedName(std::string name)
{
    if (name.size() < CAlphabetIdentifier::kNameLength)
        name.resize(CAlphabetIdentifier::kNameLength, ' ');
    return name;
}

bool IsCounterClockwiseArc(const CLetteringParams& params)
{
    return params.BaselineType == kArcBaseline && params.CCW != 0;
}

} // namespace

void CAlphabetIdentifier::Serialize(CArchive& ar)
{
    ExchangeFields(ar, AlphabetName, AlphabetType, AlphabetClosestPoint, AlphabetMonogram);
}

std::string CGroupNamesParams::GetName(const std::string& entry, int mode)
{
    // For the entry "One Two Three", mode 1 gives "One" and mode 2 gives "Three". Another mode, or
    // an entry without a space, gives the whole text. A trailing space makes mode 2 return an
    // empty string.
    constexpr int kFirst = 1;
    constexpr int kLast = 2;
    if (mode == kFirst) {
        if (const auto blank = entry.find(' '); blank != std::string::npos)
            return entry.substr(0, blank);
    } else if (mode == kLast) {
        if (const auto blank = entry.rfind(' '); blank != std::string::npos)
            return entry.substr(blank + 1);
    }
    return entry;
}

void CGroupNamesParams::Serialize(CArchive& ar)
{
    RequireSchema(ar, CurrentSchema, "group names");
    ExchangeField(ar, Enable);
    ExchangeNames(ar, AvailableNames);
    ExchangeNames(ar, SelectedNames);
    ExchangeFields(ar, Title, OutputType, NameOutputMode);
}

void CAutoBorderParams::Serialize(CArchive& ar)
{
    RequireSchema(ar, CurrentSchema, "automatic borders");
    ExchangeFields(ar, Enabled, StitchBordersLast, StitchType, AddColorChange, Width, Type, StitchLetters, BorderSwitch,
        BorderMode);
    for (float& value : BorderValues)
        ExchangeField(ar, value);
    SerializeEmbedded(ar, StitchParams);
    // The flag tells the reader whether a default record follows. Loading creates or drops the
    // record before the last test, so the fields read match the fields written.
    std::int32_t hasDefaults = BorderDefaults ? 1 : 0;
    ExchangeField(ar, hasDefaults);
    if (ar.IsLoading())
        BorderDefaults = hasDefaults ? std::make_unique<CPrjDefaults>() : nullptr;
    if (BorderDefaults)
        SerializeEmbedded(ar, *BorderDefaults);
}

void CTrueTypeParams::Merge(const CTrueTypeParams& other)
{
    // A marker stays once set: merging Serif 1 with 2 gives kMixedChoice, and merging a third
    // record with 2 cannot turn it back into a plain value.
    if (Overlap != other.Overlap)
        Overlap = kMixedOverlap;
    if (StitchType != other.StitchType)
        StitchType = kMixedChoice;
    if (Serif != other.Serif)
        Serif = kMixedChoice;
}

void CTrueTypeParams::TakeSetValues(const CTrueTypeParams& other)
{
    // Counterpart of Merge: fields marked as mixed in the other record are skipped, so this record
    // keeps its own values there.
    if (other.Overlap != kMixedOverlap)
        Overlap = other.Overlap;
    if (other.StitchType != kMixedChoice)
        StitchType = other.StitchType;
    if (other.Serif != kMixedChoice)
        Serif = other.Serif;
}

void CTrueTypeParams::Serialize(CArchive& ar)
{
    RequireSchema(ar, CurrentSchema, "TrueType parameters");
    ExchangeFields(ar, Overlap, StitchType, Serif);
}

void CLetterParams2::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? CurrentSchema : ar.GetObjectSchema();
    if (schema != CurrentSchema && schema != kTrueTypeSince - 1)
        throw CArchiveException(CArchiveException::badSchema, "letter parameters: unknown stored layout");
    Alphabet.Serialize(ar);
    SerializeEmbedded(ar, AutoBorders, CAutoBorderParams::CurrentSchema);
    // The layout just before kTrueTypeSince is still accepted and has no TrueType block. The else
    // branch then resets the parameters, so nothing from an earlier use of the object remains.
    if (schema >= kTrueTypeSince)
        SerializeEmbedded(ar, TrueTypeParams, CTrueTypeParams::CurrentSchema);
    else
        TrueTypeParams = CTrueTypeParams();
}

void CLetteringParams::Serialize(CArchive& ar)
{
    RequireSchema(ar, CurrentSchema, "lettering parameters");
    ExchangeFields(
        ar, ScaleToFitEnvelope, EnvelopeAspect, EnvelopeCurrentAspect, Continuous, WordSpace, UseDefaultWordSpace);
    SerializeEmbedded(ar, LetterParams, CLetterParams2::CurrentSchema);
    ExchangeFields(ar, FabricType, SizeRange, FirstLetterDensity, MiddleLetterDensity, LastLetterDensity,
        FirstLetterHeight, MiddleLetterHeight, LastLetterHeight, ModeEnabled, StLength, Height, WidthPercent,
        SlantAngle, RotationAngle, Flipx, YSlantAngle, BaselineType, Horizontal, Vertical, Radius, BaselineAngle, CCW,
        Justification, ConnectionType, Line, HorizontalStitchOrder, VerticalStitchOrder, LetteringSwitch, AutoKern,
        AutoKernSpace);
}

void CStyleLetteringParams::Serialize(CArchive& ar)
{
    std::int32_t version = kVersion;
    ExchangeFields(ar, version, TextString);
    SerializeEmbedded(ar, LetteringParams, CLetteringParams::CurrentSchema);
    BorderCapMiter.Serialize(ar);
    BorderEffects.Serialize(ar);
    BorderParams.Serialize(ar, kStitchParamsAll);
    BorderApplique.Serialize(ar);
    SerializeEmbedded(ar, GroupNames, CGroupNamesParams::CurrentSchema);
}

// Fields that are not assigned here, such as WordSpace, keep what the target already held.
void ConvertLetterParam(const CLetterParam& source, CLetteringParams& target)
{
    target.ModeEnabled = source.m_bMonogramMode;
    target.CCW = source.m_bClockwise ? 0 : 1;
    CAlphabetIdentifier& alphabet = target.LetterParams.Alphabet;
    // Kind 1 replaces the low 16 bits of the type and keeps the high ones: 0x00030002 becomes
    // 0x00030001. Its text is not taken as a name. For other kinds an empty text keeps the present
    // alphabet name.
    if (source.m_bAlphabetKind1)
        alphabet.AlphabetType = (alphabet.AlphabetType & ~0xFFFF) | kAlphabetKindOne;
    else if (!source.m_strText.empty())
        alphabet.AlphabetName = PaddedName(source.m_strText);
    target.Justification = source.m_nJustification;
    target.Horizontal = source.m_dHorizontalSpacing;
    target.Vertical = source.m_dVerticalSpacing;
    // Subtracting from a quarter turn is its own inverse, so both converters use the same formula:
    // 0 becomes pi/2, and pi/2 becomes 0.
    target.BaselineAngle = std::numbers::pi / 2 - source.m_dBaselineAngle;
    target.Radius = source.m_dBaselineRadius;
    target.Height = source.m_dHeight;
    target.SlantAngle = source.m_dSlantAngle;
    target.WidthPercent = source.m_dWidthPercent / kPercent;
    target.FirstLetterDensity = source.m_monogramDensity[0];
    target.MiddleLetterDensity = source.m_monogramDensity[1];
    target.LastLetterDensity = source.m_monogramDensity[2];
    target.FirstLetterHeight = source.m_monogramHeight[0];
    target.MiddleLetterHeight = source.m_monogramHeight[1];
    target.LastLetterHeight = source.m_monogramHeight[2];
    target.FabricType = source.m_nFabricType;
    target.SizeRange = source.m_nFabricSize;
    const bool arc = source.m_nBaselineKind == kOldArcBaseline || source.m_nBaselineKind == kOldArcBaselineAlt;
    target.BaselineType = arc ? kArcBaseline : kStraightBaseline;
    // The pitch holds line spacing plus letter height, negated for an arc run counter-clockwise.
    target.Line = std::fabs(source.m_dLinePitch) - source.m_dHeight;
    // Two three-bit fields share one number, and the vertical one keeps its place unshifted: 43
    // splits into 3 and 40, which the other converter joins to 43 again.
    target.HorizontalStitchOrder = source.m_nStitchOrder & kHorizontalOrderBits;
    target.VerticalStitchOrder = source.m_nStitchOrder & kVerticalOrderBits;
    target.ConnectionType = source.GetConnectFlag() == 0 ? kBottomConnection : 0;
}

void ConvertLetteringParams(const CLetteringParams& source, CLetterParam& target)
{
    target.m_bMonogramMode = source.ModeEnabled;
    target.m_bClockwise = source.CCW ? 0 : 1;
    const CAlphabetIdentifier& alphabet = source.LetterParams.Alphabet;
    target.m_bAlphabetKind1 = alphabet.Kind() == kAlphabetKindOne ? 1 : 0;
    target.m_strText = TrimmedName(alphabet.AlphabetName);
    target.m_nJustification = source.Justification;
    const double pitch = source.Line + source.Height;
    target.m_dLinePitch = IsCounterClockwiseArc(source) ? -pitch : pitch;
    target.m_dHorizontalSpacing = source.Horizontal;
    target.m_dVerticalSpacing = source.Vertical;
    target.m_dBaselineAngle = std::numbers::pi / 2 - source.BaselineAngle;
    target.m_dBaselineRadius = source.Radius;
    target.m_dHeight = source.Height;
    target.m_dSlantAngle = source.SlantAngle;
    target.m_dWidthPercent = source.WidthPercent * kPercent;
    target.m_monogramDensity = {source.FirstLetterDensity, source.MiddleLetterDensity, source.LastLetterDensity};
    target.m_monogramHeight = {source.FirstLetterHeight, source.MiddleLetterHeight, source.LastLetterHeight};
    target.m_nFabricType = source.FabricType;
    target.m_nFabricSize = source.SizeRange;
    // Both old arc kinds are read as one, so a baseline that came in as 4 goes back as 3.
    target.m_nBaselineKind = source.BaselineType == kArcBaseline ? kOldArcBaseline : kOldStraightBaseline;
    target.m_nStitchOrder
        = (source.HorizontalStitchOrder & kHorizontalOrderBits) | (source.VerticalStitchOrder & kVerticalOrderBits);
    // The senses are opposite: connection type 1 gives flag 0, and other types give flag 1.
    target.SetConnectFlag(source.ConnectionType == kBottomConnection ? 0 : 1);
}

} // namespace corvantia
