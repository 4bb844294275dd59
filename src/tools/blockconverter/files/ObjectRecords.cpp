// The object reader of object design files: object heads, single stitches, parameter records and the point lists
// of each object type.
#include "tools/blockconverter/files/ObjectRecordFile.h"

#include <algorithm>
#include <cstring>

namespace corvantia::kestrol {

namespace {

namespace param {
// Byte offsets into params. A count is the index where the last pair starts or, for plain lists,
// of the last element: 6 means pairs at 0, 2, 4 and 6, and -1 means an empty list.
constexpr std::size_t outlineCount = 0, keyPointCount = 2, extraCount = 12, furtherCount = 16, listFlags = 90;
constexpr std::size_t name = 132;
} // namespace param

// Bits of the 16-bit value at 90. extraAsPairs and keyPointsPresent are consulted for outline
// objects, outlineFlagsPresent for stored type 8 alone, and extraPresent by ReadOptionalExtra.
enum ListFlag : std::int16_t { extraAsPairs = 1, keyPointsPresent = 2, extraPresent = 4, outlineFlagsPresent = 8 };

// Types after ReadObjectHead has mapped the stored ones, such as 1 and 9 to 10; ReadObject chooses
// the list layout by them.
enum ObjectType : std::int16_t { kCurve = 2, kFill = 4, kRunFive = 5, kOutline = 6, kColumn = 10 };

// A last index for ReadPairs, not a number of points: 0, 2, 4 and 6 make four points.
constexpr std::int32_t kKeyPointCount = 6;
constexpr std::int16_t kFillKeyPoints = 8;

struct ShortRule {
    std::size_t offset;
    std::int16_t low, high;
};
constexpr ShortRule kShortRules[] = {{4, 1, 9000}, {6, 1, 9000}, {8, 1, 1000}, {10, 1, 1000}, {18, 1, 1000},
    {20, 1, 179}, {22, 1, 1000}, {24, 1, 1000}, {28, 0, 10000}, {30, 0, 1000}, {32, 0, 10000}, {50, 0, 100},
    {52, 1, 100}, {54, 1, 100}, {56, 1, 100}, {58, 1, 100}, {60, 0, 95}, {62, 0, 500}, {64, 20, 200}, {76, 1, 9},
    {78, 0, 5}, {80, 1, 1000}, {82, 0, 360}, {84, 0, 100}, {92, 0, 5}, {96, 0, 180}, {98, 0, 1}, {100, 0, 180},
    {102, 0, 1}, {104, 1, 3}, {106, 1, 3}, {108, 1, 3}, {110, -1000, 1000}, {112, -1000, 1000}, {116, 0, 10000},
    {118, 0, 1000}, {120, 0, 1000}, {122, 0, 1000}, {124, 20, 95}, {130, 0, 100}, {142, 1, 1000}, {144, 0, 1000},
    {146, 0, 360}, {150, -10000, 10000}};
struct FloatRule {
    std::size_t offset;
    float low, high;
};
constexpr FloatRule kFloatRules[] = {
    {34, 0.1f, 1.0f}, {38, 0.1f, 1.0f}, {42, 0.0f, 3.0f}, {46, 0.0f, 3.0f}, {66, 0.0f, 1000.0f}, {70, 0.0f, 1000.0f}};
struct ByteRule {
    std::size_t offset;
    std::uint8_t high;
};
constexpr ByteRule kByteRules[] = {{141, 9}, {148, 3}, {149, 9}, {152, 1}, {154, 180}, {155, 100}};

/// Elements that a read of count n into a list of pairs stores.
std::int64_t PairElements(std::int32_t n)
{
    // Must agree with the loop in ReadPairs, which stores i and i + 1 for i up to n: n = 6 stores
    // 8 values, n = 5 stores 6, and a negative n none.
    return n < 0 ? 0 : (n % 2 == 0 ? std::int64_t(n) + 2 : std::int64_t(n) + 1);
}

} // namespace

std::int16_t CObjectRecordFile::Param(std::size_t offset) const
{
    std::int16_t v = 0;
    // Copied bytewise, since params is a byte array with no alignment promised for wider values;
    // offset + 2 must not pass 158.
    std::memcpy(&v, params.data() + offset, sizeof v);
    return v;
}

void CObjectRecordFile::SetParam(std::size_t offset, std::int16_t value)
{
    std::memcpy(params.data() + offset, &value, sizeof value);
}

float CObjectRecordFile::ParamFloat(std::size_t offset) const
{
    float v = 0;
    std::memcpy(&v, params.data() + offset, sizeof v);
    return v;
}

void CObjectRecordFile::SetParamFloat(std::size_t offset, float value)
{
    std::memcpy(params.data() + offset, &value, sizeof value);
}

int CObjectRecordFile::ReadObjectHead(std::array<std::uint8_t, 68>& head)
{
    if (!Read(head.data(), kObjectHeadSize))
        return 0;
    std::int32_t marker = 0;
    std::memcpy(&marker, head.data() + 24, sizeof marker);
    if (marker != kObjectMarker)
        return 0;
    std::int16_t type = 0, kind = 0;
    std::memcpy(&type, head.data() + 2, 2);
    std::memcpy(&kind, head.data() + 4, 2);
    // Kept before the mapping, because types 3, 7 and 8 all become kOutline and ReadOutlineLists
    // still has to tell their layouts apart.
    storedType = type;
    switch (type) {
    case 1:
    case 9:
        type = kColumn;
        break;
    case 7:
        type = kOutline, kind = 1;
        break;
    case 3:
        type = kOutline, kind = 8;
        break;
    case 8:
        kind = kind == 2 ? 10 : kind == 3 ? 11 : 9;
        type = kOutline;
        break;
    default:
        break;
    }
    std::memcpy(head.data() + 2, &type, 2);
    std::memcpy(head.data() + 4, &kind, 2);
    return 1;
}

int CObjectRecordFile::ReadSingleStitch()
{
    std::uint8_t record[16];
    if (!Read(record, sizeof record))
        return 0;
    std::memcpy(&stitchCode, record + 8, 2);
    std::memcpy(&stitchX, record + 10, 2);
    std::memcpy(&stitchY, record + 12, 2);
    stitchFlag = record[14];
    return 1;
}

int CObjectRecordFile::ReadPairs(std::span<std::int16_t> list, std::int32_t n)
{
    // Checked before anything is stored: n = 5008 fills a list of 5010 exactly, while n = 5010
    // would need 5012 and is refused. A read that fails later leaves the pairs already stored.
    if (PairElements(n) > std::int64_t(list.size()))
        return 0;
    for (std::int32_t i = 0; n >= 0 && i <= n; i += 2)
        if (!ReadShort(list[std::size_t(i)]) || !ReadShort(list[std::size_t(i) + 1]))
            return 0;
    return 1;
}

int CObjectRecordFile::ReadBytes(std::span<std::uint8_t> list, std::int32_t n)
{
    // n is the last index, so n + 1 elements are needed; a negative n reads nothing and succeeds.
    if (n >= 0 && std::int64_t(n) + 1 > std::int64_t(list.size()))
        return 0;
    for (std::int32_t i = 0; n >= 0 && i <= n; ++i)
        if (!ReadByte(list[std::size_t(i)]))
            return 0;
    return 1;
}

int CObjectRecordFile::ReadShorts(std::span<std::int16_t> list, std::int32_t n)
{
    if (n >= 0 && std::int64_t(n) + 1 > std::int64_t(list.size()))
        return 0;
    for (std::int32_t i = 0; n >= 0 && i <= n; ++i)
        if (!ReadShort(list[std::size_t(i)]))
            return 0;
    return 1;
}

void CObjectRecordFile::ClampParams()
{
    // Zero lies within the table's ranges for 28 and 116 and would survive the clamping, so these
    // defaults are set first.
    if (Param(28) == 0)
        SetParam(28, 100);
    if (Param(116) == 0)
        SetParam(116, 50);
    // Makes the value odd. The range 1 to 9 has odd ends, so clamping keeps it odd: 4 becomes 5,
    // and 10 becomes 11 and then 9.
    if (Param(76) % 2 == 0)
        SetParam(76, std::int16_t(Param(76) + 1));
    for (const ShortRule& rule : kShortRules)
        SetParam(rule.offset, std::clamp(Param(rule.offset), rule.low, rule.high));
    // Runs after the table, which has brought the value at 8 to at least 1; std::clamp needs an
    // upper bound not below the lower.
    SetParam(14, std::clamp<std::int16_t>(Param(14), 0, Param(8)));
    for (const FloatRule& rule : kFloatRules) {
        const float v = ParamFloat(rule.offset);
        // A value that is no number at all takes the lower bound.
        SetParamFloat(rule.offset, v >= rule.low ? std::min(v, rule.high) : rule.low);
    }
    for (const ByteRule& rule : kByteRules)
        params[rule.offset] = std::min(params[rule.offset], rule.high);
    SetParam(86, 0);
}

void CObjectRecordFile::CloseFlagGroups(std::int32_t n, std::int16_t type)
{
    const auto outline = OutlineList();
    const auto flags = OutlineFlags();
    std::int32_t g = 0;
    for (std::int32_t i = 0; i <= n && std::size_t(i) < outline.size(); i += 2) {
        // i meets n only when n is even: with n = 6, the flag of the fourth point becomes that of
        // the first.
        if (type == kCurve && i == n && n >= 4)
            flags[std::size_t(n / 2)] = flags[0];
        // g is the index where the current group starts. With a marker at index 6, flag 2 takes
        // flag 0 and the next group starts at 8. A last group with no marker after it keeps its
        // flags.
        if (type == kFill && i >= 2
            && (outline[std::size_t(i)] == kGroupEnd || outline[std::size_t(i)] == kOutlineGroupEnd)) {
            flags[std::size_t((i - 2) / 2)] = flags[std::size_t(g / 2)];
            g = i + 2;
        }
    }
}

int CObjectRecordFile::ReadOptionalExtra()
{
    if (Param(param::listFlags) & extraPresent)
        return ReadPairs(ExtraList(), Param(param::extraCount));
    // -1 rather than 0, because 0 would stand for one pair.
    SetParam(param::extraCount, -1);
    return 1;
}

int CObjectRecordFile::ReadColumnLists(std::int32_t n)
{
    const std::int32_t further = Param(param::furtherCount);
    // The calls follow the order of the lists in the record, and && stops at the first that fails.
    // Flags and widths come one per pair, hence n / 2. The division truncates towards zero, so a
    // further count of -1 reads no pair but still one flag.
    return ReadPairs(OutlineList(), n) && ReadPairs(SecondRailList(), n) && ReadPairs(FurtherList(), further)
        && ReadBytes(OutlineFlags(), n / 2) && ReadBytes(SecondRailFlags(), n / 2) && ReadShorts(WidthList(), n / 2)
        && ReadBytes(FurtherFlags(), further / 2) && ReadPairs(KeyPointList(), kKeyPointCount) && ReadOptionalExtra();
}

int CObjectRecordFile::ReadCurveLists(std::int32_t n)
{
    const std::int32_t further = Param(param::furtherCount);
    // The number of key points comes from the record here, where other layouts use a fixed count.
    // The flags must be in place before CloseFlagGroups copies among them.
    if (!(ReadPairs(OutlineList(), n) && ReadPairs(KeyPointList(), Param(param::keyPointCount))
            && ReadPairs(FurtherList(), further) && ReadBytes(OutlineFlags(), n / 2)
            && ReadBytes(FurtherFlags(), further / 2) && ReadOptionalExtra()))
        return 0;
    CloseFlagGroups(n, kCurve);
    return 1;
}

int CObjectRecordFile::ReadFillLists(std::int32_t n)
{
    SetParam(param::keyPointCount, kFillKeyPoints);
    const std::int32_t further = Param(param::furtherCount);
    // The extra list is read whatever listFlags says, and lies between the two flag lists.
    if (!(ReadPairs(OutlineList(), n) && ReadPairs(KeyPointList(), kKeyPointCount) && ReadPairs(FurtherList(), further)
            && ReadBytes(OutlineFlags(), n / 2) && ReadPairs(ExtraList(), Param(param::extraCount))
            && ReadBytes(FurtherFlags(), further / 2)))
        return 0;
    CloseFlagGroups(n, kFill);
    return 1;
}

int CObjectRecordFile::ReadRunLists(std::int32_t n)
{
    const std::int32_t further = Param(param::furtherCount);
    return ReadPairs(OutlineList(), n) && ReadPairs(FurtherList(), further) && ReadBytes(FurtherFlags(), further / 2)
        && ReadPairs(KeyPointList(), kKeyPointCount) && ReadOptionalExtra();
}

void CObjectRecordFile::TakeEndsAsKeyPoints(std::int32_t n)
{
    const auto outline = OutlineList();
    const auto keys = KeyPointList();
    // n + 1 is the last index used below, so it must lie within the list; with n = 0 both ends are
    // the same point.
    if (n < 0 || std::size_t(n) + 1 >= outline.size())
        return;
    keys[0] = outline[0];
    keys[1] = outline[1];
    keys[2] = outline[std::size_t(n)];
    keys[3] = outline[std::size_t(n) + 1];
}

int CObjectRecordFile::ReadOutlineLists(std::int32_t n)
{
    const std::int16_t flags = Param(param::listFlags);
    bool keysRead = false;
    // Stored type 7 brings only its outline; the first two flags are set here in place of a flag
    // list.
    if (storedType == 7) {
        SetParam(param::extraCount, -1);
        if (!ReadPairs(OutlineList(), n))
            return 0;
        OutlineFlags()[0] = OutlineFlags()[1] = 1;
    } else if (storedType == 8) {
        if (!ReadPairs(OutlineList(), n))
            return 0;
        // Cleared first, because the flag list is optional and the work area may still hold flags
        // of an earlier record.
        if (n >= 0)
            std::fill_n(
                OutlineFlags().begin(), std::min<std::size_t>(std::size_t(n / 2) + 1, OutlineFlags().size()), 0);
        if ((flags & outlineFlagsPresent) && !ReadBytes(OutlineFlags(), n / 2))
            return 0;
        SetParam(param::extraCount, -1);
    } else {
        if (storedType == 3)
            SetParam(param::extraCount, -1);
        if (!ReadPairs(OutlineList(), n))
            return 0;
        if (storedType != 3) {
            const std::int32_t extra = Param(param::extraCount);
            if (flags & extraAsPairs) {
                if (!ReadPairs(ExtraList(), extra))
                    return 0;
            } else if (extra == -1) {
                ExtraList()[0] = 0;
            } else if (extra >= 0) {
                // Asks for one element more than ReadShorts needs, for the zero put behind the
                // values: extra = 3 reads indexes 0 to 3 and clears index 4.
                if (std::int64_t(extra) + 2 > std::int64_t(ExtraList().size()) || !ReadShorts(ExtraList(), extra))
                    return 0;
                ExtraList()[std::size_t(extra) + 1] = 0;
            }
        }
        if (!ReadBytes(OutlineFlags(), n / 2))
            return 0;
        if (flags & keyPointsPresent) {
            if (!ReadPairs(KeyPointList(), kKeyPointCount))
                return 0;
            keysRead = true;
        }
    }
    // The outline's first and last points stand in when no key points were read or the first value
    // is the group end.
    if (storedType == 7 || storedType == 8 || !keysRead || KeyPointList()[0] == kGroupEnd)
        TakeEndsAsKeyPoints(n);
    return 1;
}

int CObjectRecordFile::ReadObject()
{
    Read(params.data(), kParamsSize);
    std::int32_t n = Param(param::outlineCount);
    int result = 0;
    switch (objectType) {
    case kColumn:
        // An odd count is rounded down, 7 to 6, and written back so that the parameters agree with
        // the lists read.
        n = n / 2 * 2;
        SetParam(param::outlineCount, std::int16_t(n));
        result = ReadColumnLists(n);
        break;
    case kCurve:
        result = ReadCurveLists(n);
        break;
    case kFill:
        result = ReadFillLists(n);
        break;
    case kRunFive:
        result = ReadRunLists(n);
        break;
    case kOutline:
        result = ReadOutlineLists(n);
        break;
    default:
        break;
    }
    // Runs even when a list failed. The list counts are not in the tables, so they keep their
    // values.
    ClampParams();
    return result;
}

int CObjectRecordFile::ReadNextRecord()
{
    hasObject = 0;
    std::int32_t length = 0;
    if (!ReadInt(length))
        return 0;
    // Taken from the frame before the body is read: length 16 with the position at 106 gives 122.
    // Lists that fail or leave bytes unread thus do not misplace the next record.
    const std::int64_t bodyEnd = std::int64_t(m_position) + length;
    if (length >= kObjectBodyMinimum) {
        std::array<std::uint8_t, 68> head{};
        if (!ReadObjectHead(head))
            return 0;
        std::memcpy(&objectType, head.data() + 2, 2);
        std::memcpy(&kindNumber, head.data() + 4, 2);
        hasObject = 1;
        ReadObject();
    } else if (length == kSingleStitchBody) {
        if (!ReadSingleStitch())
            return 0;
    }
    // Whatever the body held, the next record starts after it.
    if (length < 0 || bodyEnd > m_size || !Seek(std::int32_t(bodyEnd)))
        return 0;
    std::int32_t trailing = 0;
    return ReadInt(trailing);
}

int CObjectRecordFile::PeekStitchRange(std::int32_t& first, std::int32_t& last)
{
    // The range stays 0 to 0, with result 1, for a body of any other length.
    first = last = 0;
    const std::int32_t before = m_position;
    std::int32_t length = 0;
    int result = ReadInt(length);
    if (result && length >= kObjectBodyMinimum) {
        std::array<std::uint8_t, 68> head{};
        // This also sets storedType, which is not put back; only the position is.
        result = ReadObjectHead(head);
        if (result) {
            std::memcpy(&first, head.data() + 6, 4);
            std::memcpy(&last, head.data() + 10, 4);
        }
    } else if (result && length == kSingleStitchBody) {
        std::uint8_t record[16];
        result = Read(record, sizeof record);
        if (result)
            std::memcpy(&first, record, 4), last = first;
    }
    m_position = before;
    return result;
}

} // namespace corvantia::kestrol
