#include "artwork/vector/ObjectRecord.h"

#include "objects/core/ObjectTypes.h"

#include <charconv>
#include <optional>

namespace corvantia {

namespace {

/// Where the fields of a record stand: hexadecimal digits at fixed character positions.
struct RecordField {
    std::size_t offset;
    std::size_t length;
};
constexpr RecordField kKindField{8, 2};
constexpr RecordField kByte3Field{22, 2};

std::optional<unsigned> ReadField(std::string_view record, RecordField field)
{
    if (record.size() < field.offset + field.length)
        return std::nullopt;
    const std::string_view digits = record.substr(field.offset, field.length);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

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
    return static_cast<int>(ReadField(record, kByte3Field).value_or(0));
}

} // namespace corvantia
