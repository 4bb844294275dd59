/*
 * Converts expanded points to three-byte ZSK records, and such records back to ".exp" bytes. A
 * record holds the size of the y step, the size of the x step and a kind byte with both signs, the
 * code and the jump bit. The encoder keeps the last position, the place in the needle table and
 * the last jump bit between points, so points must be added in sewing order. The decoder shares
 * only the bit layout with it and also gathers the needles met.
 */
#include "formats/zsk/ZskStitchData.h"

#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cstdlib>

namespace corvantia {

namespace {

constexpr std::uint8_t kAlways = 0x80;
constexpr std::uint8_t kNegativeX = 0x40;
constexpr std::uint8_t kNegativeY = 0x20;
constexpr std::uint8_t kCodeMask = 0x1E;
constexpr std::uint8_t kJumpBit = 0x01;
constexpr std::uint8_t kStitch = 0x80;
constexpr std::uint8_t kJump = 0x81;
constexpr std::uint8_t kSequin = 0x82;
constexpr std::uint8_t kTrim = 0x9A;
constexpr std::uint8_t kLastNeedle = 0x92;
constexpr int kLastNeedleNumber = 6;
constexpr int kMaxStep = 127;
/// Move sizes take seven bits.
constexpr int kSizeMask = 0x7F;
constexpr std::uint8_t kLead[] = {0x00, 0x00};
// The last byte masked with kCodeMask gives 0x10, which is kCodeEnd, where the decoder stops.
constexpr std::uint8_t kEnd[] = {0x00, 0x00, 0xF1};

constexpr std::uint8_t kCodeStitch = 0x00;
constexpr std::uint8_t kCodeSequin = 0x02;
constexpr std::uint8_t kCodeEnd = 0x10;
constexpr int kJumpFunction = 4;

class ZskEncoder {
public:
    explicit ZskEncoder(const ZskNeedleTable& needles) : m_needles(needles) { Put(kLead); }

    void Add(const CExpandedPoint& point);
    std::vector<std::uint8_t> Finish()
    {
        Put(kEnd);
        // The buffer is moved out, so an encoder can be finished only once.
        return std::move(m_bytes);
    }

private:
    template <std::size_t N> void Put(const std::uint8_t (&bytes)[N])
    {
        m_bytes.insert(m_bytes.end(), bytes, bytes + N);
    }
    void Record(int dx, int dy, std::uint8_t kind);

    const ZskNeedleTable& m_needles;
    std::vector<std::uint8_t> m_bytes;
    int m_position = 0;
    std::uint8_t m_lastJumpBit = 0;
    IntPoint m_last{0, 0};
};

// Sizes must not exceed 127, since the mask would cut them; Add splits longer moves first. A
// stitch with dx = -5 and dy = 3 is written as 03 05 C0.
void ZskEncoder::Record(int dx, int dy, std::uint8_t kind)
{
    if (dx < 0)
        kind |= kNegativeX;
    if (dy < 0)
        kind |= kNegativeY;
    m_bytes.push_back(static_cast<std::uint8_t>(std::abs(dy) & 0x7F));
    m_bytes.push_back(static_cast<std::uint8_t>(std::abs(dx) & 0x7F));
    m_bytes.push_back(kind);
    m_lastJumpBit = kind & kJumpBit;
}

void ZskEncoder::Add(const CExpandedPoint& point)
{
    const int f = point.GetFunctionCode();
    // An odd function code is a colour change and wins over the other bits. Neither it nor a trim
    // updates m_last, so the next move also covers any distance to this point.
    if (f & 1) {
        const int needle = m_needles.Needle(m_position);
        m_position = m_position + 1 >= ZskNeedleTable::kUsed ? 0 : m_position + 1;
        // Needle 6 would give 2 * 6 + 4 = 0x10, the end code, so it has the code 0x12 instead.
        // Needles 0 to 5 take 0x04 to 0x0E.
        const std::uint8_t kind
            = needle == kLastNeedleNumber ? kLastNeedle : static_cast<std::uint8_t>(kAlways | (2 * needle + 4));
        Record(0, 0, static_cast<std::uint8_t>(kind | m_lastJumpBit));
        return;
    }
    if (f & ExpandedFunction::Trim) {
        Record(0, 0, kTrim);
        return;
    }
    const std::uint8_t kind = (f & 0x06) ? kJump : (f & ExpandedFunction::Sequin) ? kSequin : kStitch;
    const IntPoint at = point.GetPoint();
    int dx = at.x - m_last.x, dy = at.y - m_last.y;
    // The stitch filter keeps moves within one record; a longer one is led by equal jumps so that none overflows.
    while (std::abs(dx) > kMaxStep || std::abs(dy) > kMaxStep) {
        // The division rounds up, so a piece never exceeds 127. A dx of 300 gives 3 pieces and a
        // jump of 100; the remaining 200 gives 2 pieces and another 100; the last 100 goes out
        // below with the point's own kind.
        const int pieces = (std::max(std::abs(dx), std::abs(dy)) + kMaxStep - 1) / kMaxStep;
        Record(dx / pieces, dy / pieces, kJump);
        dx -= dx / pieces;
        dy -= dy / pieces;
    }
    Record(dx, dy, kind);
    m_last = at;
}

/// The extra codes that travel as marker records of the expanded form.
int ExtraCode(std::uint8_t code)
{
    switch (code) {
    case 0x14:
        return 1;
    case 0x16:
        return 2;
    case 0x18:
        return 3;
    case 0x1A:
        return 7;
    case 0x1C:
        return 5;
    case 0x1E:
        return 6;
    default:
        return 0;
    }
}

/// The needle of a colour-change code, 1 to 7, or 0 for any other code.
int NeedleOf(std::uint8_t code)
{
    // Numbers here start at 1 while the encoder's table starts at 0, so the encoder's needle 6
    // comes back as 7.
    if (code == 0x12)
        return 7;
    if (code >= 0x04 && code <= 0x0E)
        return (code - 0x04) / 2 + 1;
    return 0;
}

} // namespace

ZskNeedleTable::ZskNeedleTable()
{
    for (int i = 0; i < kSize; ++i)
        m_needles[i] = static_cast<std::uint8_t>(i % kNeedles);
}

std::vector<std::uint8_t> EncodeZskDesign(std::span<const CExpandedPoint> points, const ZskNeedleTable& needles)
{
    ZskEncoder encoder(needles);
    for (const CExpandedPoint& point : points)
        encoder.Add(point);
    return encoder.Finish();
}

std::vector<std::uint8_t> DecodeZskDesign(std::span<const std::uint8_t> data, std::vector<std::uint8_t>* needles)
{
    std::vector<std::uint8_t> exp;
    std::vector<std::uint8_t> found{1};
    bool stitched = false;
    // Until something is sewn or jumped, a colour change replaces the first needle instead of
    // adding one. Code 0x06, stitches, then code 0x0A give needles 2 and 4.
    auto record = [&](std::uint8_t needle) {
        if (stitched)
            found.push_back(needle);
        else
            found.front() = needle;
    };
    // Decoding starts after the two-byte lead, and an incomplete record at the end is ignored.
    for (std::size_t at = 2; at + 3 <= data.size(); at += 3) {
        const std::uint8_t kind = data[at + 2];
        const int dy = (kind & kNegativeY) ? -(data[at] & kSizeMask) : (data[at] & kSizeMask);
        const int dx = (kind & kNegativeX) ? -(data[at + 1] & kSizeMask) : (data[at + 1] & kSizeMask);
        const std::uint8_t code = kind & kCodeMask;
        const bool jump = kind & kJumpBit;
        if (code == kCodeEnd)
            break;
        // It stays -1 only for the extra codes. Their step, if there is one, goes out as a plain
        // pair ahead of the marker record.
        int function = -1;
        // A sequin drop comes back as the needle point it sews: it changes no thread.
        if (code == kCodeStitch || code == kCodeSequin) {
            function = jump ? kJumpFunction : ExpandedFunction::Stitch;
            stitched = true;
        } else if (NeedleOf(code) != 0) {
            function = jump ? 3 : ExpandedFunction::ColorChange;
            record(static_cast<std::uint8_t>(NeedleOf(code)));
        }
        const int extra = ExtraCode(code);
        const bool moves = dx != 0 || dy != 0;
        if (moves || extra == 0) {
            if (function > 0) {
                exp.push_back(0x80);
                exp.push_back(static_cast<std::uint8_t>(function));
            }
            // Sizes end at 127, so a step never yields the byte 0x80, which introduces a function
            // or marker.
            exp.push_back(static_cast<std::uint8_t>(dx));
            exp.push_back(static_cast<std::uint8_t>(dy));
        }
        // Extra codes travel as marker records; the trim's code 7 is the expanded form's own trim record.
        if (extra != 0)
            exp.insert(exp.end(), {0x80, 0x80, static_cast<std::uint8_t>(extra), 0x00});
    }
    if (needles)
        *needles = std::move(found);
    return exp;
}

} // namespace corvantia
