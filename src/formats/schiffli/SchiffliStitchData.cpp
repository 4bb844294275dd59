/*
 * Turns runs of expanded points and machine functions into 6-byte records in one buffer, then cuts
 * each record to five bytes for the file. Moves are steps from a reference position that every
 * move advances, so calls must come in sewing order and Trailer last. The flags set by
 * PatternChange, MarkTrim and jumps outlive a run and decide how a later stitch is written.
 * LongestStep is to be checked once all is encoded, as an oversized step is cut silently to 16
 * bits.
 */
#include "formats/schiffli/SchiffliStitchData.h"

#include "formats/schiffli/SchiffliCompanions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::schiffli {
namespace {

namespace Code {
constexpr std::uint8_t kJump = 0x00;
constexpr std::uint8_t kStitch = 0x01;
constexpr std::uint8_t kBorer = 0x02;
constexpr std::uint8_t kMarkerMove = 0x07;
constexpr std::uint8_t kFunctionMove = 0x08;
constexpr std::uint8_t kComment = 0x80;
constexpr std::uint8_t kStop = 0x83;
constexpr std::uint8_t kPragma = 0xF6;
constexpr std::uint8_t kThreadFeed = 0xF7;
constexpr std::uint8_t kSpeed = 0xF8;
constexpr std::uint8_t kBorerSize = 0xF9;
constexpr std::uint8_t kPatternChange = 0xFE;
} // namespace Code

constexpr std::uint8_t kSequinOn = 0x36;
constexpr std::uint8_t kSequinOff = 0x37;

/// Functions of expanded points that the machine file knows.
namespace Function {
// These are compared with the whole function code, not tested as bits, so a point that combines
// several functions falls to the default case of EncodePoint.
constexpr int kStitch = 0;
constexpr int kJump = 2;
constexpr int kLongJump = 4;
constexpr int kSequin = 16;
constexpr int kMarkedMove = 48;
constexpr int kMarker = 128;
} // namespace Function

std::uint8_t High(int value)
{
    // The unsigned cast gives negative steps their two's-complement bytes: -300 becomes FE from
    // High and D4 from Low.
    return static_cast<std::uint8_t>((static_cast<unsigned>(value) >> 8) & 0xFF);
}
std::uint8_t Low(int value)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFF);
}
} // namespace

StitchDataEncoder::StitchDataEncoder()
{
    Record(0xFF, 0xFF, 0x00, 0xA7, 0xE5);
    Record(0xFD, 0x05, 0xF5, 0xE1, 0x00);
    Record(0x85, 0x00, 0x00, 0x00, 0x01);
}

int StitchDataEncoder::Tenths(double value)
{
    // Coordinates this far out still take their differences in an int.
    constexpr double kFarthest = std::numeric_limits<int>::max() / 4;
    // The int returned here is a dummy. The infinite m_longestStep is what reports the failure,
    // and it stays because Move only ever takes a maximum.
    if (!std::isfinite(value) || std::fabs(value) > kFarthest) {
        m_longestStep = HUGE_VAL;
        return 0;
    }
    return static_cast<int>(std::lround(value));
}

void StitchDataEncoder::Record(std::uint8_t code, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4)
{
    m_data.insert(m_data.end(), {code, b1, b2, b3, b4, 0});
}

void StitchDataEncoder::Move(std::uint8_t code, int x, int y)
{
    const int dx = x - m_referenceX;
    const int dy = y - m_referenceY;
    m_longestStep = std::max({m_longestStep, std::fabs(static_cast<double>(dx)), std::fabs(static_cast<double>(dy))});
    Record(code, High(dx), Low(dx), High(dy), Low(dy));
    m_referenceX = x;
    m_referenceY = y;
}

void StitchDataEncoder::PatternChange(int index, int start)
{
    Record(Code::kPatternChange, High(index), Low(index), 0, Low(start));
    m_afterPatternChange = true;
}

void StitchDataEncoder::EncodeRun(const std::vector<CExpandedPoint>& points, bool notFirst)
{
    if (points.empty()) {
        if (m_afterTrim) {
            Record(Code::kJump, 0, 0, 0, 0);
            m_afterTrim = false;
        }
        return;
    }
    bool skipSamePosition = false;
    bool lastWasZeroJump = false;
    for (const CExpandedPoint& point : points)
        EncodePoint(point, skipSamePosition, lastWasZeroJump);
    // The last point decides: a run ending in a jump that goes nowhere already has its zero move,
    // so a second one is not added.
    if (notFirst && !lastWasZeroJump)
        Record(Code::kJump, 0, 0, 0, 0);
}

void StitchDataEncoder::EncodePoint(const CExpandedPoint& point, bool& skipSamePosition, bool& lastWasZeroJump)
{
    const int x = Tenths(point.GetX2D());
    const int y = Tenths(point.GetY2D());
    // The first point becomes the reference without a record of its own, so its move is a zero
    // step. A borer written earlier clears the flag, and the first point is then a real step from
    // that borer.
    if (m_startAtFirstPoint) {
        m_referenceX = x;
        m_referenceY = y;
        m_startAtFirstPoint = false;
    }
    const bool samePosition = x == m_referenceX && y == m_referenceY;
    // Only the point straight after a sequin can be dropped, and only when it lies where the
    // sequin was sewn. Dropping it leaves all other flags as they were.
    if (skipSamePosition) {
        skipSamePosition = false;
        if (samePosition)
            return;
    }
    const int function = point.GetFunctionCode();
    lastWasZeroJump = false;
    switch (function) {
    case Function::kStitch:
        // After a jump, a step of (5, -3) becomes a jump of (5, -3) and a zero stitch, while (5,
        // 0) stays one stitch. Either way the pending flags are used up.
        if ((m_afterPatternChange || m_afterJump || m_afterTrim) && x != m_referenceX && y != m_referenceY) {
            Move(Code::kJump, x, y);
            Record(Code::kStitch, 0, 0, 0, 0);
        } else {
            Move(Code::kStitch, x, y);
        }
        m_afterPatternChange = false;
        m_afterJump = false;
        break;
    case Function::kJump:
    case Function::kLongJump:
        // Taken before Move, which makes this point the reference.
        lastWasZeroJump = samePosition;
        Move(Code::kJump, x, y);
        m_afterJump = true;
        m_afterPatternChange = false;
        break;
    case Function::kSequin:
        Record(Code::kPragma, 0, kSequinOn, 0, 0);
        Move(Code::kStitch, x, y);
        Record(Code::kPragma, 0, kSequinOff, 0, 0);
        skipSamePosition = true;
        break;
    case Function::kMarkedMove:
        Move(Code::kFunctionMove, x, y);
        break;
    case Function::kMarker:
        Move(Code::kMarkerMove, x, y);
        break;
    default:
        // An unknown function leaves the reference and a pending trim alone, so the next written
        // move covers the distance to it as well.
        return;
    }
    m_afterTrim = false;
}

void StitchDataEncoder::Borer(double x, double y, int size)
{
    // m_borerSize starts at -1, so the first borer of any real size writes its size record.
    if (size != m_borerSize) {
        Record(Code::kBorerSize, 0, Low(size), 0, 0);
        m_borerSize = size;
    }
    Move(Code::kBorer, Tenths(x), Tenths(y));
    m_startAtFirstPoint = false;
}

void StitchDataEncoder::Stop(int value)
{
    Record(Code::kStop, High(value), Low(value), 0, 0);
}

void StitchDataEncoder::Pragma(int value)
{
    Record(Code::kPragma, 0, Low(value), 0, 0);
}

void StitchDataEncoder::ThreadFeed(int value)
{
    Record(Code::kThreadFeed, 0, Low(value), 0, 0);
}

void StitchDataEncoder::Speed(int value)
{
    Record(Code::kSpeed, High(value), Low(value), 0, 0);
}

void StitchDataEncoder::Comment(int number, int value)
{
    Record(Code::kComment, 0, Low(number + kCommentLineOffset), High(value), Low(value));
}

void StitchDataEncoder::Trailer()
{
    Record(0x81, 0, 0, 0, 0);
    Record(0x86, 0, 0, 0, 1);
    Record(0x82, 0, 1, 0, 0);
    Record(0x84, 0, 0, 0, 1);
    Record(0x81, 0, 0, 0, 0);
    Record(0x81, 0, 0, 0, 0);
}

std::vector<std::uint8_t> MachineFileBytes(const std::vector<std::uint8_t>& stitchData)
{
    std::vector<std::uint8_t> machineFile;
    machineFile.reserve(stitchData.size() / kStitchRecordSize * kMachineRecordSize);
    // An incomplete record at the end is left out: 14 bytes of stitch data give 10 bytes, as 12
    // would.
    for (std::size_t at = 0; at + kStitchRecordSize <= stitchData.size(); at += kStitchRecordSize)
        machineFile.insert(machineFile.end(), stitchData.begin() + static_cast<std::ptrdiff_t>(at),
            stitchData.begin() + static_cast<std::ptrdiff_t>(at + kMachineRecordSize));
    return machineFile;
}

bool OptimizeStitchData(const std::filesystem::path& path, const std::vector<std::uint8_t>& stitchData,
    const std::vector<std::uint8_t>& needlePatternData)
{
    (void)needlePatternData;
    return WriteWholeFile(path, MachineFileBytes(stitchData));
}

} // namespace corvantia::schiffli
