/*
 * Keeps a JEF design in memory as a header, two colour tables and raw stitch bytes, and converts
 * it from and to the plain file image. LoadFromMemory runs LoadPlain, which checks the header
 * against the buffer, fills the tables and has Validate walk the stitches; a JefError on the way
 * leaves an empty design. The header's counts and the vector sizes have to agree, so the resizing
 * methods set both. WritePlain relies on that agreement and does not check it again.
 */
#include "formats/jef/JefDesign.h"

#include "formats/jef/JefThreadTable.h"
#include "platform/io/ByteReader.h"

#include <cstring>

namespace corvantia {

using namespace Jef;

namespace {

// A move of zero length, put in front by Validate when a stream does not start with a move.
constexpr std::uint8_t kLeadingMove[] = {kEscape, kMove, 0, 0};

bool InRange(int i, std::size_t count)
{
    return i >= 0 && static_cast<std::size_t>(i) < count;
}

} // namespace

// An index out of range counts as code 0, which gives colour 0 here and "Any" and "0" in the two
// methods below.
ColorRef CJefDesign::GetThreadColor(int i) const
{
    const int code = ColorCodeOr(i, 0);
    return code > 0 ? GetThreadRgb(code) : 0;
}

std::string CJefDesign::GetThreadName(int i) const
{
    std::string name;
    if (ColorCodeOr(i, 0) <= 0)
        return "Any";
    GetThreadChartName(ColorCodeOr(i, 0), name);
    return name;
}

std::string CJefDesign::GetThreadNumber(int i) const
{
    std::string number;
    if (ColorCodeOr(i, 0) <= 0)
        return "0";
    GetThreadChartNumber(ColorCodeOr(i, 0), number);
    return number;
}

// Takes its sizes from the header, with two bytes per stitch unit, so the header has to be read
// first.
bool CJefDesign::Allocate()
{
    if (m_header.colors == 0 || m_header.stitchUnits == 0)
        return false;
    m_colorCodes.assign(m_header.colors, 0);
    m_colorTypes.assign(m_header.colors, 0);
    m_stitches.assign(2 * static_cast<std::size_t>(m_header.stitchUnits), 0);
    return true;
}

void CJefDesign::FreeBuffers()
{
    m_colorCodes.clear();
    m_colorTypes.clear();
    m_stitches.clear();
}

void CJefDesign::Reset()
{
    m_header = JefHeader{};
    FreeBuffers();
    m_loaded = false;
}

// Existing codes and types are not carried over; every entry starts again at 0.
bool CJefDesign::ResizeColors(int count)
{
    if (count <= 0)
        return false;
    m_colorCodes.assign(count, 0);
    m_colorTypes.assign(count, 0);
    m_header.colors = static_cast<std::uint32_t>(count);
    return true;
}

int CJefDesign::ColorCodeOr(int i, int fallback) const
{
    return InRange(i, m_colorCodes.size()) && i < Colors() ? m_colorCodes[i] : fallback;
}

int CJefDesign::GetColorCode(int i) const
{
    return ColorCodeOr(i, -1);
}

int CJefDesign::GetColorType(int i) const
{
    return InRange(i, m_colorTypes.size()) && i < Colors() ? m_colorTypes[i] : -1;
}

// Leaves out the zero padding that WritePlain adds, which can be up to three bytes more.
int CJefDesign::GetPlainSize() const
{
    return m_loaded ? kHeaderSize + 8 * Colors() + static_cast<int>(m_stitches.size()) : 0;
}

void CJefDesign::SetGroupMark(std::uint8_t mark, std::uint8_t number)
{
    m_header.groupMark = mark;
    m_header.sequenceNumber = number;
}

bool CJefDesign::SetExtents(int left, int top, int right, int bottom)
{
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    m_header.SetExtents({left, top, right, bottom});
    return true;
}

bool CJefDesign::ResizeStitches(int units)
{
    if (units <= 0)
        return false;
    m_stitches.assign(2 * static_cast<std::size_t>(units), 0);
    m_header.stitchUnits = static_cast<std::uint32_t>(units);
    return true;
}

bool CJefDesign::LoadFromMemory(const std::uint8_t* data, int size)
{
    try {
        LoadPlain(data, size);
        return true;
    } catch (const JefError&) {
        // LoadPlain can fail after the header and buffers are filled, so the partial design is
        // cleared.
        Reset();
        return false;
    }
}

void CJefDesign::LoadPlain(const std::uint8_t* data, int size)
{
    Reset();
    if (!data || size < kHeaderSize)
        RaiseJef(JefStatus::ReadBuffer);
    ByteReader reader(data, static_cast<std::size_t>(size));
    m_header = JefHeader::Read(reader);
    // Computed in 64 bits, so that a huge colour count cannot wrap and pass the offset check
    // below.
    const std::uint64_t tablesEnd = kHeaderSize + 8 * std::uint64_t{m_header.colors};
    if (m_header.stitchOffset < kHeaderSize)
        RaiseJef(JefStatus::BadHeader);
    if (m_header.colors == 0)
        RaiseJef(JefStatus::BadColorCount);
    if (m_header.stitchUnits == 0)
        RaiseJef(JefStatus::BadStitchCount);
    if (m_header.stitchOffset < tablesEnd)
        RaiseJef(JefStatus::BadHeader);
    if (static_cast<std::uint64_t>(size) < m_header.stitchOffset)
        RaiseJef(JefStatus::ReadBuffer);
    // The stitch data must be there before its buffer is made, so a damaged count cannot ask for memory.
    const std::uint64_t stitchBytes = 2 * std::uint64_t{m_header.stitchUnits};
    if (static_cast<std::uint64_t>(size) < m_header.stitchOffset + stitchBytes)
        RaiseJef(JefStatus::ReadBuffer);
    if (!Allocate())
        RaiseJef(JefStatus::OutOfMemory);
    for (int i = 0; i < Colors(); ++i) {
        // All codes come first, then all types: with 3 colours, colour 1 has its code 4 bytes into
        // the tables and its type 16 bytes in.
        m_colorCodes[i] = static_cast<std::int32_t>(GetU32(data + kHeaderSize + 4 * i));
        m_colorTypes[i] = static_cast<std::int32_t>(GetU32(data + kHeaderSize + 4 * (Colors() + i)));
    }
    std::memcpy(m_stitches.data(), data + m_header.stitchOffset, m_stitches.size());
    Validate();
    m_loaded = true;
}

// Requires an end code and matching colour and unit counts, but repairs a missing leading move and
// wrong extents in place, so a loaded design can differ from its file.
void CJefDesign::Validate()
{
    const bool startsWithMove
        = m_stitches.size() >= 2 && m_stitches[0] == kEscape && (m_stitches[1] == kMove || m_stitches[1] == kMoveAlt);
    if (!startsWithMove) {
        m_stitches.insert(m_stitches.begin(), std::begin(kLeadingMove), std::end(kLeadingMove));
        // The four inserted bytes are two units; without this the unit check at the end code would
        // fail.
        m_header.stitchUnits += 2;
    }
    JefExtentTracker tracker;
    // The first colour block has no change record in front of it, so counting starts at 1.
    std::uint32_t colors = 1;
    const std::size_t n = m_stitches.size();
    std::size_t at = 0;
    while (at + 2 <= n) {
        const std::uint8_t first = m_stitches[at];
        const std::uint8_t code = m_stitches[at + 1];
        if (first != kEscape) {
            tracker.Move(static_cast<std::int8_t>(first), static_cast<std::int8_t>(code));
            at += 2;
            continue;
        }
        if (code == kEnd) {
            if (colors != m_header.colors)
                RaiseJef(JefStatus::BadColorCount);
            // The end code has to be the last unit: a move, one stitch and the end code put it at
            // byte 6, and (6 + 2) / 2 gives 4 units.
            if ((at + 2) / 2 != m_header.stitchUnits)
                RaiseJef(JefStatus::BadStitchCount);
            if (tracker.Extents() != m_header.extents)
                m_header.SetExtents(tracker.Extents());
            return;
        }
        if (code == kColorChange || code == kMove || code == kMoveAlt) {
            // A record cut off by the end of the data leaves the loop and is reported as a missing
            // end code.
            if (at + 4 > n)
                break;
            tracker.Move(static_cast<std::int8_t>(m_stitches[at + 2]), static_cast<std::int8_t>(m_stitches[at + 3]));
            if (code == kColorChange)
                ++colors;
            at += 4;
            continue;
        }
        // Any other escape code is skipped as a two-byte record and does not move the needle.
        at += 2;
    }
    RaiseJef(JefStatus::NoEndCode);
}

// The caller picks an offset at or behind the end of the colour tables; bytes in a gap between
// them are not written.
int CJefDesign::WritePlain(std::uint8_t* out, std::uint32_t stitchOffset, std::uint32_t version) const
{
    JefHeader header = m_header;
    header.stitchOffset = stitchOffset;
    header.version = version;
    header.Write({out, static_cast<std::size_t>(kHeaderSize)});
    for (int i = 0; i < Colors(); ++i) {
        PutU32(out + kHeaderSize + 4 * i, static_cast<std::uint32_t>(m_colorCodes[i]));
        PutU32(out + kHeaderSize + 4 * (Colors() + i), static_cast<std::uint32_t>(m_colorTypes[i]));
    }
    std::memcpy(out + stitchOffset, m_stitches.data(), m_stitches.size());
    int size = static_cast<int>(stitchOffset + m_stitches.size());
    // Pads with zeros to a multiple of four: 150 bytes become 152.
    while (size % 4 != 0)
        out[size++] = 0;
    return size;
}

} // namespace corvantia
