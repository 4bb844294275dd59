#include "formats/exp/ExpFile.h"

#include "formats/exp/JumpTrims.h"
#include "formats/io/RecordPosition.h"
#include "formats/io/StitchFileIO.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>
#include <cstdlib>

namespace corvantia {

using namespace ExpRecord;

namespace {

constexpr int kJumpFunction = 4;
constexpr std::uint8_t kJumpCode = 0x04;
constexpr int kMaxExpStep = 127;
constexpr char kInvalidExpandedFile[] = "Invalid expanded file information, file open operation cancelled";

bool FitsByte(int step)
{
    return step >= -kMaxExpStep && step <= kMaxExpStep;
}

bool IsJumpCode(std::uint8_t code)
{
    return (code & 0x06) != 0;
}

void ShowMessage(const std::string& text, PromptIcon icon)
{
    PromptMessage message;
    message.text = text;
    message.icon = icon;
    CurrentPrompts().Ask(message);
}

/// Walks the records, appending what they mean to points; answers the fault that stopped it.
class ExpReader {
public:
    ExpReader(std::span<const std::uint8_t> bytes, std::vector<CExpandedPoint>& points)
        : m_bytes(bytes.first(bytes.size() & ~std::size_t{1})), m_points(points)
    {
    }

    ExpReadFault Run()
    {
        while (m_at < m_bytes.size()) {
            if (const ExpReadFault fault = Record(); fault != ExpReadFault::None)
                return fault;
            if (std::abs(m_x) > kCoordinateLimit || std::abs(m_y) > kCoordinateLimit)
                return ExpReadFault::OutOfRange;
        }
        return ExpReadFault::None;
    }

private:
    int SignedAt(std::size_t i) const { return static_cast<std::int8_t>(m_bytes[i]); }
    bool HasFour() const { return m_at + 4 <= m_bytes.size(); }

    void Append(int function) { m_points.emplace_back(function, CPoint2D(m_x, m_y)); }
    void MoveBy(std::size_t at)
    {
        m_x += SignedAt(at);
        m_y += SignedAt(at + 1);
    }

    ExpReadFault Record()
    {
        if (m_bytes[m_at] != kEscape) {
            MoveBy(m_at);
            Append(ExpandedFunction::Stitch);
            m_at += 2;
            return ExpReadFault::None;
        }
        const std::uint8_t code = m_bytes[m_at + 1];
        if (code == kTrimCode) {
            if (!HasFour())
                return ExpReadFault::Truncated;
            if (m_bytes[m_at + 2] == kTrimMark)
                Append(ExpandedFunction::Trim);
            m_at += 4;
        } else if (code == kIgnored) {
            m_at += 2;
        } else if (code & 1) {
            if (!HasFour())
                return ExpReadFault::Truncated;
            Append(code);
            if (m_bytes[m_at + 2] != 0 || m_bytes[m_at + 3] != 0) {
                MoveBy(m_at + 2);
                Append(kJumpFunction);
            }
            m_at += 4;
        } else if (IsJumpCode(code)) {
            if (!HasFour())
                return ExpReadFault::Truncated;
            MoveBy(m_at + 2);
            Append(kJumpFunction);
            m_at += 4;
        } else {
            m_at += 2;
        }
        return ExpReadFault::None;
    }

    std::span<const std::uint8_t> m_bytes;
    std::vector<CExpandedPoint>& m_points;
    std::size_t m_at = 0;
    int m_x = 0, m_y = 0;
};

} // namespace

void ExpWriter::Put(std::uint8_t a, std::uint8_t b)
{
    m_bytes.push_back(a);
    m_bytes.push_back(b);
}

void ExpWriter::PutMove(const IntPoint& to, std::optional<std::uint8_t> function)
{
    const int dx = to.x - m_last.x, dy = to.y - m_last.y;
    if (!FitsByte(dx) || !FitsByte(dy))
        PutLeadingJumps(to);
    // The function's escape goes after the leading jumps, right in front of the move it belongs to.
    if (function)
        Put(kEscape, *function);
    Put(static_cast<std::uint8_t>(to.x - m_last.x), static_cast<std::uint8_t>(to.y - m_last.y));
    m_last = to;
}

void ExpWriter::PutLeadingJumps(const IntPoint& to)
{
    // Equal steps along the move, as the stitch filter makes them, so that no record overflows its byte.
    const float dx = static_cast<float>(to.x - m_last.x), dy = static_cast<float>(to.y - m_last.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    const int jumps = static_cast<int>(length / kMaxExpStep);
    const float step = length / static_cast<float>(jumps + 1);
    const IntPoint from = m_last;
    for (int k = 1; k <= jumps; ++k) {
        const IntPoint at{static_cast<int>(std::floor(from.x + k * step * (dx / length) + 0.5)),
            static_cast<int>(std::floor(from.y + k * step * (dy / length) + 0.5))};
        Put(kEscape, kJumpCode);
        Put(static_cast<std::uint8_t>(at.x - m_last.x), static_cast<std::uint8_t>(at.y - m_last.y));
        m_last = at;
    }
}

void ExpWriter::Add(const CExpandedPoint& point)
{
    switch (const int function = point.GetFunctionCode()) {
    case ExpandedFunction::Trim:
        Put(kEscape, kTrimCode);
        Put(kTrimMark, 0);
        break;
    case ExpandedFunction::ColorChange:
        Put(kEscape, kColorChange);
        Put(0, 0);
        break;
    case ExpandedFunction::Sequin:
        if (m_sequinRecords)
            PutMove(RecordPosition(point), kIgnored);
        break;
    case ExpandedFunction::Stitch:
        PutMove(RecordPosition(point));
        break;
    default:
        PutMove(RecordPosition(point), static_cast<std::uint8_t>(function));
        break;
    }
}

void ExpWriter::Add(std::span<const CExpandedPoint> points)
{
    m_bytes.reserve(m_bytes.size() + 2 * points.size());
    for (const CExpandedPoint& point : points)
        Add(point);
}

std::vector<std::uint8_t> WriteExpBytes(std::span<const CExpandedPoint> points)
{
    ExpWriter writer;
    writer.Add(points);
    return writer.TakeBytes();
}

ExpReadFault ReadExpStitches(std::span<const std::uint8_t> bytes, std::vector<CExpandedPoint>& out)
{
    // Records are read straight into the caller's array and taken out again on a fault.
    const std::size_t kept = out.size();
    out.reserve(kept + bytes.size() / 2);
    const ExpReadFault fault = ExpReader(bytes, out).Run();
    if (fault != ExpReadFault::None)
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
    return fault;
}

bool SaveExpFile(const std::filesystem::path& path, std::span<const CExpandedPoint> points)
{
    return WriteFileBytes(path, WriteExpBytes(points));
}

bool ReadExpFile(const std::filesystem::path& path, std::vector<CExpandedPoint>& out, int trimThreshold)
{
    std::string error;
    std::vector<std::uint8_t> bytes = ReadFileBytes(path, &error);
    if (!error.empty()) {
        ShowMessage(path.string() + "\n" + error, PromptIcon::Error);
        return false;
    }
    InsertTrimsForJumps(bytes, trimThreshold);
    const ExpReadFault fault = ReadExpStitches(bytes, out);
    if (fault == ExpReadFault::OutOfRange)
        ShowMessage(kInvalidExpandedFile, PromptIcon::None);
    return fault == ExpReadFault::None;
}

} // namespace corvantia
