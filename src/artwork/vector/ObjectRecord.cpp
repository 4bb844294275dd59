/*
 * Packs a stitch object's kind and main parameters into a short run of hexadecimal digits and
 * writes such a run back into an object. Encoding picks a layout from the object's type, and
 * decoding picks the matching one from the record's kind together with the target's own type, so a
 * change to one side needs the same change to the other. Both sides share the field positions
 * below and the two kind tables. Bytes 1 to 4 have no fixed meaning: a fill keeps its underlays in
 * byte 3, a column in byte 2. Records differ in length, and reading treats a missing field as
 * zero.
 */
#include "artwork/vector/ObjectRecord.h"

#include "generator/params/StitchParam.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace corvantia {

namespace {

/// Where the fields of a record stand: hexadecimal digits at fixed character positions.
struct RecordField {
    std::size_t offset;
    std::size_t length;
};
// The first eight digits, before this field, hold the identifier, which the reading code here
// leaves alone.
constexpr RecordField kKindField{8, 2};
constexpr RecordField kValueField{10, 8};
constexpr RecordField kByte1Field{18, 2};
constexpr RecordField kByte2Field{20, 2};
constexpr RecordField kByte3Field{22, 2};
// Only ComplexFillRecord writes this byte, for the partition-line angle; PlainRecord ends after
// byte 3.
constexpr RecordField kByte4Field{24, 2};
/// The rows of a partition cycle that a record can name in order.
constexpr int kPartitionSequenceLength = 8;

std::optional<unsigned> ReadField(std::string_view record, RecordField field)
{
    // Checked before substr, which throws when the offset lies past the end and silently shortens
    // a field that is cut off.
    if (record.size() < field.offset + field.length)
        return std::nullopt;
    const std::string_view digits = record.substr(field.offset, field.length);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops without an error at the first character that is no hexadecimal digit, so
    // the end is compared too: "1g" would otherwise read as 1.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

constexpr int kUnknownKind = 0xff;
constexpr int kBeanKind = 3;
constexpr int kComplexFillKind = 7;
constexpr int kComplexSatinFillKind = 16;
/// The line position of a single-line column by its position kind: left, centre and right of the line.
constexpr int kLeftLinePosition = 0;
constexpr int kCentreLinePosition = 50;
constexpr int kRightLinePosition = 100;

std::string Hex(unsigned value, int width)
{
    char text[16];
    // The width is a minimum, not a limit. A wider value would push all later fields out of place,
    // which is why callers mask their numbers to the field first.
    std::snprintf(text, sizeof text, "%0*x", width, value);
    return text;
}

/// The main value times 100, rounded, as its 32-bit field holds it.
unsigned Hundredths(double value)
{
    // 4.5 becomes 450 and is written as 000001c2; RecordValues divides by 100 to get 4.5 back.
    return static_cast<unsigned>(RoundToInt(value * 100.0));
}

unsigned Byte(int value)
{
    return static_cast<unsigned>(value) & 0xffu;
}

/// Both underlay types in one byte, each raised by one so that "none" is 0.
unsigned UnderlayByte(const CStitchParam& param)
{
    // Types 0 and 2 give 1 * 16 + 3 = 0x13, which SetUnderlays splits into 0 and 2 again. Each
    // type has four bits, so it must lie between -1 and 14.
    return Byte((param.m_nUnderlay1Type + 1) * 16 + (param.m_nUnderlay2Type + 1));
}

/// A partition-line angle brought into 0 to 180 degrees, then truncated.
unsigned PartitionAngleByte(double degrees)
{
    // One half turn is added or taken away, which leaves the direction of a line as it was: 270
    // becomes 90 and -45 becomes 135. Exactly 180 stays 180.
    if (degrees > 180.0)
        degrees -= 180.0;
    else if (degrees < 0.0)
        degrees += 180.0;
    // Converting NaN or infinity to int is undefined, so such an angle is written as 0.
    return Byte(std::isfinite(degrees) ? static_cast<int>(degrees) : 0);
}

/// The fill record of a complex fill or a fill group: angle, partition lines and the overlap rows, underlays.
std::string ComplexFillRecord(std::uint32_t identifier, const CStitchParam& param, double stitchAngle)
{
    // The clamp keeps the angle within one byte and the fraction is dropped, so 45.9 is written as
    // 45.
    const int angle = std::isfinite(stitchAngle) ? static_cast<int>(std::clamp(stitchAngle, 0.0, 180.0)) : 0;
    // Lines go in the high four bits and overlap rows in the low four: 3 lines with 2 overlaps
    // give 0x32.
    const unsigned partition = Byte(param.m_nNumPartLines * 16 + (param.m_nNumOverlapLines & 0x0f));
    return Hex(identifier, 8) + Hex(kComplexFillKind, 2) + Hex(Hundredths(param.m_dDensity), 8) + Hex(Byte(angle), 2)
        + Hex(partition, 2) + Hex(UnderlayByte(param), 2) + Hex(PartitionAngleByte(param.m_dPartLineAngle), 2);
}

int SinglelinePositionByte(const CSingleline& line)
{
    // Named positions share the number range of custom percentages, so a custom 50 is written like
    // the centre and SetSinglelinePosition reads it back as kCentre.
    switch (line.m_nPosition) {
    case SinglelinePosition::kCentre:
        return kCentreLinePosition;
    case SinglelinePosition::kLeft:
        return kLeftLinePosition;
    case SinglelinePosition::kRight:
        return kRightLinePosition;
    default:
        return line.m_nCustomPercent;
    }
}

std::string PlainRecord(std::uint32_t identifier, int kind, double value, unsigned b1, unsigned b2, unsigned b3)
{
    return Hex(identifier, 8) + Hex(Byte(kind), 2) + Hex(Hundredths(value), 8) + Hex(b1, 2) + Hex(b2, 2) + Hex(b3, 2);
}

/// The record's fields as numbers; a field the record is too short for reads 0.
struct RecordValues {
    double value = 0.0;
    unsigned byte1 = 0;
    unsigned byte2 = 0;
    unsigned byte3 = 0;
    unsigned byte4 = 0;

    explicit RecordValues(std::string_view record)
        : value(ReadField(record, kValueField).value_or(0) / 100.0), byte1(ReadField(record, kByte1Field).value_or(0)),
          byte2(ReadField(record, kByte2Field).value_or(0)), byte3(ReadField(record, kByte3Field).value_or(0)),
          byte4(ReadField(record, kByte4Field).value_or(0))
    {
    }
};

void SetUnderlays(CStitchParam& param, unsigned packed)
{
    param.m_nUnderlay1Type = static_cast<int>(packed >> 4) - 1;
    param.m_nUnderlay2Type = static_cast<int>(packed & 0x0f) - 1;
}

/// The fill values of a complex fill or a fill group; the stitch angle is set by the caller.
void SetFillValues(CStitchParam& param, const RecordValues& values)
{
    param.m_dDensity = values.value;
    const int lines = static_cast<int>(values.byte2 >> 4);
    param.m_nNumPartLines = lines;
    param.m_nNumOverlapLines = static_cast<int>(values.byte2 & 0x0f);
    // Rows are set to their natural order 0, 1, 2 and so on. Four bits can name up to 15 lines, so
    // the loop stops at the eight entries a record can order; entries past the line count keep
    // their values.
    for (int i = 0; i < std::min(lines, kPartitionSequenceLength); ++i)
        param.m_partitionSequence[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    SetUnderlays(param, values.byte3);
    param.m_dPartLineAngle = values.byte4;
}

void SetSinglelinePosition(CSingleline& line, unsigned position)
{
    switch (position) {
    case kCentreLinePosition:
        line.m_nPosition = SinglelinePosition::kCentre;
        break;
    case kLeftLinePosition:
        line.m_nPosition = SinglelinePosition::kLeft;
        break;
    case kRightLinePosition:
        line.m_nPosition = SinglelinePosition::kRight;
        break;
    default:
        line.m_nPosition = SinglelinePosition::kCustom;
        line.m_nCustomPercent = static_cast<int>(position);
        break;
    }
}

// The target's type chooses which parameters are written, and the kind only refines that choice.
// The record's type is not compared with the target's here, so the caller has to pair them.
void ApplyRecord(const RecordValues& values, int kind, COutlines& target)
{
    const int type = target.ObjectType();
    auto* fill = type == ObjectTypeCode::kComplexFill ? static_cast<CCmplxFill*>(&target) : nullptr;
    // Done before GetComplexSatin is asked for further down, so that density, stitch kind and
    // underlays reach the satin they were encoded from.
    if (fill && kind == kComplexSatinFillKind)
        fill->UseComplexSatin(true, nullptr, -1);
    if (fill && !target.IsColumnOrFill()) {
        SetFillValues(target.StitchParam(), values);
        fill->SetFillAngle(values.byte1);
        return;
    }
    if (type == ObjectTypeCode::kOutlineGroup && kind == kComplexFillKind) {
        auto& group = static_cast<COutlineGroup&>(target);
        SetFillValues(group.StitchParam(), values);
        group.SetStitchAngleValue(values.byte1);
        group.CalcWireframeAt({}, WireframeMode::Recalculate);
        return;
    }
    COutlines* object = &target;
    // From here on the values go to the satin inside the fill, if there is one, and its type
    // decides the remaining branches.
    if (fill && fill->GetComplexSatin())
        object = fill->GetComplexSatin();
    CStitchParam& param = object->StitchParam();
    if (object->ObjectType() == ObjectTypeCode::kWalk) {
        // The record holds a run's stitch length, not its bean count, which stays as the defaults gave it.
        param.m_dStitchLength = values.value;
        // The bean kind alone settles the stitch kind, whatever byte 1 says; for other kinds byte
        // 1 is used, with decorative replaced by normal.
        int stitchKind = kind == kBeanKind ? WalkKind::kBean : static_cast<int>(values.byte1);
        if (stitchKind == WalkKind::kDecorative)
            stitchKind = WalkKind::kNormal;
        param.m_nStitchKind = stitchKind;
        param.m_nRetrace = static_cast<int>(values.byte2);
        // Called last, once the stitch length, kind and retrace are all in place.
        object->ValidateStitchType();
        return;
    }
    param.m_dDensity = values.value;
    // Other objects take nothing but the density from the record.
    if (!object->IsColumnOrFill())
        return;
    param.m_nStitchKind = static_cast<int>(values.byte1);
    SetUnderlays(param, values.byte2);
    if (object->ObjectType() == ObjectTypeCode::kSingleLineColumn)
        SetSinglelinePosition(static_cast<CSingleline&>(*object), values.byte3);
}

} // namespace

// Complex fills and outline groups share one kind, so a record alone cannot tell them apart.
int IllustratorKindFromType(int type)
{
    switch (type) {
    case ObjectTypeCode::kWalk:
        return 2;
    case ObjectTypeCode::kColumnMatched:
        return 4;
    case ObjectTypeCode::kColumnFree:
        return 5;
    case ObjectTypeCode::kSingleLineColumn:
        return 6;
    case ObjectTypeCode::kComplexFill:
    case ObjectTypeCode::kOutlineGroup:
        return kComplexFillKind;
    case ObjectTypeCode::kManual:
        return 8;
    case ObjectTypeCode::kExpandedStitches:
        return 9;
    case ObjectTypeCode::kLettering:
        return 10;
    case ObjectTypeCode::kApplique:
        return 11;
    case ObjectTypeCode::kCrossStitchWalk:
        return 12;
    case ObjectTypeCode::kVectorFill:
        return 13;
    case ObjectTypeCode::kVectorLine:
        return 14;
    case ObjectTypeCode::kVectorLettering:
        return 15;
    case ObjectTypeCode::kComplexFillOutline:
        return 19;
    default:
        return kUnknownKind;
    }
}

std::string EncodeObjectRecord(COutlines& object, std::uint32_t identifier, int subpaths)
{
    const int type = object.ObjectType();
    const CStitchParam& param = object.StitchParam();
    if (type == ObjectTypeCode::kOutlineGroup) {
        auto& group = static_cast<COutlineGroup&>(object);
        return ComplexFillRecord(identifier, param, group.GetStitchAngle());
    }
    if (type == ObjectTypeCode::kComplexFill) {
        auto& fill = static_cast<CCmplxFill&>(object);
        if (!fill.HasActiveComplexSatin())
            return ComplexFillRecord(identifier, param, fill.GetFillAngle(false));
        // With an active satin the values come from the satin's own parameters, not the fill's,
        // and kind 16 tells the reader to put them back there.
        const CStitchParam& satin = fill.GetComplexSatin()->StitchParam();
        return PlainRecord(
            identifier, kComplexSatinFillKind, satin.m_dDensity, Byte(satin.m_nStitchKind), UnderlayByte(satin), 0);
    }
    int kind = IllustratorKindFromType(type);
    // These types store the stitch length as the main value and the retrace in byte 2, where
    // columns store density and underlays.
    if (type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kManual) {
        if (param.m_nStitchKind == WalkKind::kBean)
            kind = kBeanKind;
        return PlainRecord(
            identifier, kind, param.m_dStitchLength, Byte(param.m_nStitchKind), Byte(param.m_nRetrace), 0);
    }
    if (object.IsColumnOrFill()) {
        // Byte 3 depends on the type: the line position of a single-line column, or the number of
        // paths of a matched column written as several. Three paths give 03, while a single path
        // leaves 0; the merge gathers pieces when the number is above 1.
        int last = 0;
        if (type == ObjectTypeCode::kSingleLineColumn)
            last = SinglelinePositionByte(static_cast<const CSingleline&>(object));
        else if (type == ObjectTypeCode::kColumnMatched && subpaths >= 2)
            last = subpaths;
        return PlainRecord(
            identifier, kind, param.m_dDensity, Byte(param.m_nStitchKind), UnderlayByte(param), Byte(last));
    }
    return PlainRecord(identifier, kind, param.m_dDensity, Byte(param.m_nStitchKind), 0, 0);
}

std::string EncodeLetteringRecord(int type, std::uint32_t identifier, int letters)
{
    // The count is written as it is, not in hundredths: 12 letters give 0000000c. The record ends
    // after this field, so decoding it answers 0 for byte 3.
    return Hex(identifier, 8) + Hex(Byte(IllustratorKindFromType(type)), 2)
        + Hex(static_cast<unsigned>(letters) & 0xffffu, 8);
}

std::string EncodeMarkerRecord(std::uint32_t identifier, int kind)
{
    return Hex(identifier, 8) + Hex(Byte(kind), 2);
}

// Not an exact inverse of IllustratorKindFromType: 2 and 3 both give a walk, and 7 and 16 both
// give a complex fill.
int IllustratorTypeFromKind(int kind)
{
    switch (kind) {
    case 2:
    case 3:
        return ObjectTypeCode::kWalk;
    case 4:
        return ObjectTypeCode::kColumnMatched;
    case 5:
        return ObjectTypeCode::kColumnFree;
    case 6:
        return ObjectTypeCode::kSingleLineColumn;
    case 7:
    case 16:
        return ObjectTypeCode::kComplexFill;
    case 8:
        return ObjectTypeCode::kManual;
    case 9:
        return ObjectTypeCode::kExpandedStitches;
    case 10:
        return ObjectTypeCode::kLettering;
    case 11:
        return ObjectTypeCode::kApplique;
    case 12:
        return ObjectTypeCode::kCrossStitchWalk;
    case 13:
        return ObjectTypeCode::kVectorFill;
    case 14:
        return ObjectTypeCode::kVectorLine;
    case 15:
        return ObjectTypeCode::kVectorLettering;
    // Marker kinds have no object type and come back unchanged, so a result other than -1 does not
    // prove that the record names an object.
    case 17:
    case 18:
        return kind;
    case 19:
        return ObjectTypeCode::kComplexFillOutline;
    default:
        return -1;
    }
}

int DecodeObjectRecord(std::string_view record, int& type)
{
    const auto kind = ReadField(record, kKindField);
    type = kind ? IllustratorTypeFromKind(static_cast<int>(*kind)) : -1;
    // Answered even when the kind is unknown, and it counts paths just for matched columns. For a
    // fill the same byte holds underlays, so check the type before using it as a count.
    return static_cast<int>(ReadField(record, kByte3Field).value_or(0));
}

int DecodeObjectRecord(std::string_view record, int& type, COutlines* target)
{
    const int byte3 = DecodeObjectRecord(record, type);
    const auto kind = ReadField(record, kKindField);
    // The type and byte 3 are already read here, so a null target still gets both. Markers need
    // their own test because their type is not -1.
    if (!target || !kind || *kind == kEntryMarkerKind || *kind == kExitMarkerKind || type == -1)
        return byte3;
    ApplyRecord(RecordValues(record), static_cast<int>(*kind), *target);
    return byte3;
}

} // namespace corvantia
