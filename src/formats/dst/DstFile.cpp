#include "formats/dst/DstFile.h"

#include "formats/dst/DstRecord.h"
#include "formats/exp/ExpFile.h"
#include "formats/io/RecordPosition.h"
#include "formats/io/StitchFileIO.h"
#include "platform/serial/TextCodec.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace corvantia {

namespace {

constexpr int kJumpFunction = 4;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kEndRecord[] = {0x00, 0x00, 0xF3};
constexpr std::uint8_t kStartRecord[] = {0x00, 0x00, 0x83};
constexpr std::uint8_t kSequinToggle[] = {0x00, 0x00, 0x43};
constexpr std::uint8_t kTrimOut[] = {0x01, 0x00, 0x83};
constexpr std::uint8_t kTrimBack[] = {0x02, 0x00, 0x83};
constexpr std::uint8_t kExpSequinDrop[] = {0x80, 0x80, 0x10, 0x00};
constexpr int kNoExtreme = 32000;
/// A sequin drop and its move: the most ".exp" bytes that one DST record becomes.
constexpr std::size_t kLongestExpForRecord = sizeof kExpSequinDrop + 2;

bool IsColorChange(int function)
{
    return function & 1;
}

bool IsJump(int function)
{
    return (function & 0x06) != 0;
}

/// Keeps the position, the extremes and the counts while records are added.
class DstEncoder {
public:
    /// The file is built in one buffer: room for the header, then the records.
    DstEncoder(int jumpsPerTrim, std::size_t points) : m_jumpsPerTrim(jumpsPerTrim)
    {
        m_body.reserve(kDstHeaderSize + kDstRecordSize * (points + 2) + 1);
        m_body.resize(kDstHeaderSize);
        Put(kStartRecord);
    }

    void Add(const CExpandedPoint& point);
    std::vector<std::uint8_t> Finish(const std::string& label, DstSummary* summary);

private:
    void Put(const std::uint8_t (&record)[3])
    {
        m_body.push_back(record[0]);
        m_body.push_back(record[1]);
        m_body.push_back(record[2]);
    }
    void Record(int dx, int dy, std::uint8_t kind);
    void Encode(int function, IntPoint at);
    void SetSequinMode(bool on);

    int m_jumpsPerTrim;
    std::vector<std::uint8_t> m_body;
    IntPoint m_current{0, 0};
    int m_maxX = -kNoExtreme, m_minX = kNoExtreme, m_maxY = -kNoExtreme, m_minY = kNoExtreme;
    IntPoint m_last{0, 0};
    long m_records = 0;
    int m_colorChanges = 0;
    bool m_sequinMode = false;
    bool m_holdSequin = true;
    bool m_jumpNext = false;
};

void DstEncoder::Record(int dx, int dy, std::uint8_t kind)
{
    const auto bytes = EncodeDstRecord(dx, dy, kind);
    m_body.push_back(bytes[0]);
    m_body.push_back(bytes[1]);
    m_body.push_back(bytes[2]);
    ++m_records;
}

void DstEncoder::SetSequinMode(bool on)
{
    if (m_sequinMode == on)
        return;
    Put(kSequinToggle);
    m_sequinMode = on;
    m_holdSequin = true;
}

void DstEncoder::Encode(int function, IntPoint at)
{
    if (!IsColorChange(function) && function != ExpandedFunction::Trim) {
        m_maxX = std::max(m_maxX, at.x);
        m_minX = std::min(m_minX, at.x);
        m_maxY = std::max(m_maxY, at.y);
        m_minY = std::min(m_minY, at.y);
        m_last = at;
    }
    if (function == ExpandedFunction::Trim) {
        for (int i = 0; i < (m_jumpsPerTrim + 1) / 2; ++i) {
            Put(kTrimOut);
            Put(kTrimBack);
        }
        return;
    }
    if (IsColorChange(function)) {
        ++m_colorChanges;
        Record(0, 0, DstControl::kColorChange);
        return;
    }
    int dx = at.x - m_current.x, dy = at.y - m_current.y;
    // A move longer than one record is led by equal jumps, cut toward zero, until the rest fits: a move of up to
    // twice the reach gets one jump of half the move. In sequin mode a jump drops a sequin, so the leading jumps
    // are written with the mode off and the mode comes back for the record itself.
    if (std::abs(dx) > kDstMaxStep || std::abs(dy) > kDstMaxStep) {
        const bool sequins = m_sequinMode;
        if (sequins)
            Put(kSequinToggle);
        while (std::abs(dx) > kDstMaxStep || std::abs(dy) > kDstMaxStep) {
            const int longest = std::max(std::abs(dx), std::abs(dy));
            const int pieces = (longest + kDstMaxStep - 1) / kDstMaxStep;
            const int stepX = dx / pieces, stepY = dy / pieces;
            Record(stepX, stepY, DstControl::kJump);
            dx -= stepX;
            dy -= stepY;
        }
        if (sequins)
            Put(kSequinToggle);
    }
    Record(dx, dy, IsJump(function) ? DstControl::kJump : 0);
    m_current = at;
}

void DstEncoder::Add(const CExpandedPoint& point)
{
    int function = point.GetFunctionCode();
    const IntPoint at = RecordPosition(point);
    if (function == kJumpFunction || function == ExpandedFunction::Trim)
        SetSequinMode(false);
    if (function == ExpandedFunction::Sequin) {
        SetSequinMode(true);
        if (m_holdSequin) {
            m_holdSequin = false;
            m_jumpNext = true;
            return;
        }
        m_holdSequin = true;
        function = kJumpFunction;
    } else if (m_jumpNext && !IsColorChange(function) && function != ExpandedFunction::Trim) {
        function = kJumpFunction;
    } else if (m_jumpNext) {
        // A colour change or a trim keeps its meaning; the move of the held-back sequin goes with the next point
        // that moves the frame.
        Encode(function, at);
        return;
    }
    m_jumpNext = false;
    Encode(function, at);
}

/// Writes text into the header at offset; the caller keeps it within its field.
void PutText(std::vector<std::uint8_t>& header, std::size_t at, const std::string& text)
{
    std::copy(text.begin(), text.end(), header.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string Formatted(const char* format, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/// An extent field: a blank just before the last digit becomes "0", as the machines expect.
void PutExtent(std::vector<std::uint8_t>& header, std::size_t at, const char* format, int value)
{
    PutText(header, at, Formatted(format, value).substr(0, 8));
    if (header[at + 6] == kBlank)
        header[at + 6] = '0';
}

constexpr int kRecordCountDigits = 7;
constexpr int kColourChangeDigits = 3;

/// A count for a field of so many digits: one too large for it says the most the field can, rather than losing
/// its last digits.
long Saturated(long count, int digits)
{
    long most = 1;
    for (int i = 0; i < digits; ++i)
        most *= 10;
    return std::min(count, most - 1);
}

/// A field of the last position: its text ends with a NUL, unless a move of five digits and its sign fill the
/// place of the NUL too, which would otherwise cut off the last digit.
void PutLastPosition(std::vector<std::uint8_t>& header, std::size_t at, const char* format, int value)
{
    constexpr std::size_t kLongest = 9;
    const std::string text = Formatted(format, value).substr(0, kLongest);
    PutText(header, at, text);
    if (text.size() < kLongest)
        header[at + kLongest - 1] = 0;
}

std::vector<std::uint8_t> MakeHeader(const std::string& label, const DstSummary& s)
{
    std::vector<std::uint8_t> header(kDstHeaderSize, kBlank);
    // Machines show the label in their own code page, one byte a letter.
    const std::string cut = Utf8ToCp1252(label).substr(0, kDstLabelLength);
    PutText(header, 0, "LA:" + cut);
    if (cut.size() < kDstLabelLength) {
        header[3 + cut.size()] = 0;
        header[4 + cut.size()] = 0;
    }
    PutText(header, 20, Formatted("ST:%7ld", Saturated(s.records, kRecordCountDigits)));
    PutText(header, 31, Formatted("CO:%3ld", Saturated(s.colorChanges, kColourChangeDigits)));
    PutExtent(header, 38, "+X:%5ld", s.maxX);
    PutExtent(header, 47, "-X:%5ld", -s.minX);
    PutExtent(header, 56, "+Y:%5ld", s.maxY);
    PutExtent(header, 65, "-Y:%5ld", -s.minY);
    PutLastPosition(header, 74, "AX:%+5ld", s.lastX);
    PutLastPosition(header, 84, "AY:%+5ld", s.lastY);
    PutText(header, 94, "MX:+    0");
    PutText(header, 104, "MY:+    0");
    PutText(header, 114, "PD:******");
    for (std::size_t end : {19, 30, 37, 46, 55, 64, 73, 83, 93, 103, 113, 123})
        header[end] = kCarriageReturn;
    return header;
}

std::vector<std::uint8_t> DstEncoder::Finish(const std::string& label, DstSummary* summary)
{
    Put(kEndRecord);
    m_body.push_back(kEndOfFile);
    DstSummary s;
    s.records = m_records;
    s.colorChanges = m_colorChanges;
    // A design without stitches reports an empty extent rather than the starting extremes.
    const bool any = m_maxX >= m_minX;
    s.maxX = any ? m_maxX : 0;
    s.minX = any ? m_minX : 0;
    s.maxY = any ? m_maxY : 0;
    s.minY = any ? m_minY : 0;
    s.lastX = m_last.x;
    s.lastY = m_last.y;
    if (summary)
        *summary = s;
    const std::vector<std::uint8_t> header = MakeHeader(label, s);
    std::copy(header.begin(), header.end(), m_body.begin());
    return std::move(m_body);
}

} // namespace

std::vector<std::uint8_t> WriteDst(
    std::span<const CExpandedPoint> points, const std::string& label, int jumpsPerTrim, DstSummary* summary)
{
    DstEncoder encoder(jumpsPerTrim, points.size());
    for (const CExpandedPoint& point : points)
        encoder.Add(point);
    return encoder.Finish(label, summary);
}

std::vector<std::uint8_t> DecodeDst(std::span<const std::uint8_t> records)
{
    // Room for the longest form of every record, written through a cursor and cut to what was used.
    std::vector<std::uint8_t> exp(records.size() / kDstRecordSize * kLongestExpForRecord);
    std::uint8_t* out = exp.data();
    auto put = [&out](std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes)
            *out++ = b;
    };
    bool sequinMode = false;
    for (std::size_t at = 0; at + kDstRecordSize <= records.size(); at += kDstRecordSize) {
        const DstRecord r = DecodeDstRecord(records.data() + at);
        const auto dx = static_cast<std::uint8_t>(r.dx), dy = static_cast<std::uint8_t>(r.dy);
        if (r.kind == DstKind::End)
            break;
        if (r.kind == DstKind::Sequin) {
            sequinMode = !sequinMode;
            continue;
        }
        if (r.kind == DstKind::Jump && sequinMode) {
            out = std::copy(std::begin(kExpSequinDrop), std::end(kExpSequinDrop), out);
            put({dx, dy});
        } else if (r.kind == DstKind::Jump) {
            put({ExpRecord::kEscape, 0x04, dx, dy});
        } else if (r.kind == DstKind::ColorChange) {
            put({ExpRecord::kEscape, ExpRecord::kColorChange, dx, dy});
        } else {
            put({dx, dy});
        }
    }
    exp.resize(static_cast<std::size_t>(out - exp.data()));
    return exp;
}

namespace {

/// Turns records into points without the ".exp" bytes in between; each record gives what its ".exp" form reads as.
class DstPointDecoder {
public:
    explicit DstPointDecoder(std::vector<CExpandedPoint>& points) : m_points(points) { }

    /// Answers false once a position leaves the range an ".exp" reader accepts.
    bool Add(const DstRecord& r)
    {
        switch (r.kind) {
        case DstKind::Sequin:
            m_sequinMode = !m_sequinMode;
            return true;
        case DstKind::Jump:
            // In sequin mode the jump is a sequin drop, which reads as a plain stitch after its marker.
            return MoveAndAppend(r, m_sequinMode ? ExpandedFunction::Stitch : kJumpFunction);
        case DstKind::ColorChange:
            Append(ExpandedFunction::ColorChange);
            return (r.dx == 0 && r.dy == 0) || MoveAndAppend(r, kJumpFunction);
        default:
            return MoveAndAppend(r, ExpandedFunction::Stitch);
        }
    }

private:
    void Append(int function) { m_points.emplace_back(function, CPoint2D(m_x, m_y)); }
    bool MoveAndAppend(const DstRecord& r, int function)
    {
        m_x += r.dx;
        m_y += r.dy;
        Append(function);
        return std::abs(m_x) <= ExpRecord::kCoordinateLimit && std::abs(m_y) <= ExpRecord::kCoordinateLimit;
    }

    std::vector<CExpandedPoint>& m_points;
    int m_x = 0, m_y = 0;
    bool m_sequinMode = false;
};

} // namespace

bool DecodeDstPoints(std::span<const std::uint8_t> records, std::vector<CExpandedPoint>& out)
{
    const std::size_t kept = out.size();
    out.reserve(kept + records.size() / kDstRecordSize);
    DstPointDecoder decoder(out);
    for (std::size_t at = 0; at + kDstRecordSize <= records.size(); at += kDstRecordSize) {
        const DstRecord r = DecodeDstRecord(records.data() + at);
        if (r.kind == DstKind::End)
            break;
        if (!decoder.Add(r)) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
            return false;
        }
    }
    return true;
}

std::string ReadDstLabel(std::span<const std::uint8_t> file)
{
    const std::size_t end = std::min<std::size_t>(file.size(), 20);
    std::string label;
    for (std::size_t i = 3; i < end; ++i) {
        const char c = static_cast<char>(file[i]);
        if (c == 0 || c == '\r')
            break;
        label += c;
    }
    return Cp1252ToUtf8(label);
}

bool SaveDstFile(const std::filesystem::path& path, std::span<const CExpandedPoint> points, const std::string& label,
    int jumpsPerTrim, std::string* error)
{
    return WriteFileBytes(path, WriteDst(points, label, jumpsPerTrim), error);
}

std::vector<CExpandedPoint> ReadDstFile(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> file = ReadFileBytes(path);
    std::vector<CExpandedPoint> points;
    if (file.size() <= static_cast<std::size_t>(kDstHeaderSize))
        return points;
    DecodeDstPoints(std::span(file).subspan(kDstHeaderSize), points);
    return points;
}

} // namespace corvantia
