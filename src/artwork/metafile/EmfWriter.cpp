/*
 * Calls append finished records to one byte buffer in the order they are made, so an object has to
 * be created before it is selected. Running totals grow alongside: the number of records, one more
 * than the highest handle, and the box of the included points. The header needs these totals, so
 * Finish writes it last and puts it before the buffered records, with the end record after them. A
 * record's size goes out before its values, which is why the methods work out their value counts
 * first.
 */
#include "artwork/metafile/EmfWriter.h"

#include "artwork/metafile/EmfFormat.h"
#include "platform/graphics/Picture.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace corvantia {

namespace {

constexpr std::size_t kBoundsValues = 4;
constexpr std::uint32_t kBitmapInfoBytes = 40;
constexpr std::uint32_t kCopyRaster = 0x00CC0020;

std::int32_t Whole(double v)
{
    return static_cast<std::int32_t>(RoundToInt(v));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // The lowest byte goes first, whatever the byte order of the machine: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

EmfWriter::EmfWriter(std::uint32_t mapMode) : m_mapMode(mapMode)
{
    // Text is the mode a device context starts in and needs no record. Another mode has to be the
    // first record, because it governs the coordinates of those after it.
    if (mapMode != EmfMapMode::Text)
        Record(EmfRecordType::SetMapMode, {static_cast<std::int32_t>(mapMode)});
}

void EmfWriter::Include(CPoint2D point)
{
    // The first point becomes the box itself. Growing the box from its zero members would pull the
    // origin into it: a lone point (100, 50) has to give 100 to 100 and 50 to 50.
    if (m_empty) {
        m_minX = m_maxX = point.x;
        m_minY = m_maxY = point.y;
        m_empty = false;
        return;
    }
    m_minX = std::min(m_minX, point.x);
    m_maxX = std::max(m_maxX, point.x);
    m_minY = std::min(m_minY, point.y);
    m_maxY = std::max(m_maxY, point.y);
}

void EmfWriter::Begin(std::uint32_t type, std::size_t valueCount)
{
    PutU32(m_records, type);
    // The size is in bytes and counts the type and the size themselves: two values give 16.
    // Exactly valueCount calls of Put have to follow, or a reader would look for the next record
    // in the wrong place.
    PutU32(m_records, static_cast<std::uint32_t>(8 + 4 * valueCount));
    ++m_recordCount;
}

void EmfWriter::Put(std::int32_t value)
{
    PutU32(m_records, static_cast<std::uint32_t>(value));
}

void EmfWriter::Record(std::uint32_t type, std::initializer_list<std::int32_t> values)
{
    Begin(type, values.size());
    for (const std::int32_t v : values)
        Put(v);
}

void EmfWriter::Poly(std::uint32_t type, std::span<const CPoint2D> points)
{
    // Four bounds, the point count and two coordinates a point: a triangle has 11 values and a
    // size of 52 bytes. The bounds are left at zero.
    Begin(type, kBoundsValues + 1 + 2 * points.size());
    for (std::size_t i = 0; i < kBoundsValues; ++i)
        Put(0);
    Put(static_cast<std::int32_t>(points.size()));
    for (const CPoint2D& p : points) {
        Include(p);
        Put(Whole(p.x));
        Put(Whole(p.y));
    }
}

void EmfWriter::PolyPoly(std::uint32_t type, std::span<const std::vector<CPoint2D>> parts)
{
    std::size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    // Two triangles need 4 + 2 + 2 + 12 = 20 values, which makes 88 bytes.
    Begin(type, kBoundsValues + 2 + parts.size() + 2 * total);
    for (std::size_t i = 0; i < kBoundsValues; ++i)
        Put(0);
    Put(static_cast<std::int32_t>(parts.size()));
    Put(static_cast<std::int32_t>(total));
    // All the part sizes come before the first point, so the parts are walked twice.
    for (const auto& part : parts)
        Put(static_cast<std::int32_t>(part.size()));
    for (const auto& part : parts)
        for (const CPoint2D& p : part) {
            Include(p);
            Put(Whole(p.x));
            Put(Whole(p.y));
        }
}

void EmfWriter::Box(std::uint32_t type, double left, double top, double right, double bottom)
{
    // Two opposite corners are enough, and their order does not matter, since Include takes the
    // least and the greatest of each coordinate.
    Include({left, top});
    Include({right, bottom});
    Record(type, {Whole(left), Whole(top), Whole(right), Whole(bottom)});
}

void EmfWriter::ArcRecord(
    std::uint32_t type, double left, double top, double right, double bottom, CPoint2D start, CPoint2D end)
{
    // The box of the whole ellipse counts, even when the arc sweeps only part of it. The start and
    // end points only give directions from the centre and may lie far outside, so they stay out of
    // the box.
    Include({left, top});
    Include({right, bottom});
    Record(type,
        {Whole(left), Whole(top), Whole(right), Whole(bottom), Whole(start.x), Whole(start.y), Whole(end.x),
            Whole(end.y)});
}

void EmfWriter::MoveTo(CPoint2D point)
{
    Include(point);
    Record(EmfRecordType::MoveToEx, {Whole(point.x), Whole(point.y)});
}

void EmfWriter::LineTo(CPoint2D point)
{
    Include(point);
    Record(EmfRecordType::LineTo, {Whole(point.x), Whole(point.y)});
}

void EmfWriter::CreatePen(std::uint32_t handle, std::uint32_t style, int width, ColorRef color)
{
    // Handle 0 stands for the metafile itself, so the count is one more than the highest handle:
    // handle 3 makes it at least 4. Deleting an object does not lower it.
    m_handles = std::max(m_handles, handle + 1);
    // A logical pen holds its width as a point; the 0 after the width is the unused y.
    Record(EmfRecordType::CreatePen,
        {static_cast<std::int32_t>(handle), static_cast<std::int32_t>(style), width, 0,
            static_cast<std::int32_t>(color)});
}

void EmfWriter::CreateBrush(std::uint32_t handle, std::uint32_t style, ColorRef color, std::uint32_t hatch)
{
    m_handles = std::max(m_handles, handle + 1);
    Record(EmfRecordType::CreateBrushIndirect,
        {static_cast<std::int32_t>(handle), static_cast<std::int32_t>(style), static_cast<std::int32_t>(color),
            static_cast<std::int32_t>(hatch)});
}

void EmfWriter::Select(std::uint32_t handle)
{
    Record(EmfRecordType::SelectObject, {static_cast<std::int32_t>(handle)});
}

void EmfWriter::Delete(std::uint32_t handle)
{
    Record(EmfRecordType::DeleteObject, {static_cast<std::int32_t>(handle)});
}

void EmfWriter::SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy)
{
    // The matrix is stored as 32-bit floats. Their bits travel unchanged through the integer
    // values, so 1.0 goes out as 0x3F800000.
    const auto bits = [](double v) { return std::bit_cast<std::int32_t>(static_cast<float>(v)); };
    Record(EmfRecordType::SetWorldTransform, {bits(m11), bits(m12), bits(m21), bits(m22), bits(dx), bits(dy)});
}

void EmfWriter::StretchPicture(const Picture& picture, double left, double top, double width, double height)
{
    Include({left, top});
    Include({left + width, top + height});
    const auto w = static_cast<std::uint32_t>(picture.Width());
    const auto h = static_cast<std::uint32_t>(picture.Height());
    // The record's header, bounds and sixteen values come before the bitmap's header.
    const std::uint32_t fixed = 8 + 4 * 18;
    // Offsets count from the start of the record: the bitmap's header lies at 80 and its pixels at
    // 120. A picture of 2 by 2 pixels adds 16 bytes, for a record of 136.
    const std::uint32_t bitsOffset = fixed + kBitmapInfoBytes;
    const std::uint32_t bitsSize = 4 * w * h;
    PutU32(m_records, EmfRecordType::StretchDiBits);
    PutU32(m_records, bitsOffset + bitsSize);
    ++m_recordCount;
    for (std::size_t i = 0; i < kBoundsValues; ++i)
        Put(0);
    for (const std::int32_t v :
        {Whole(left), Whole(top), 0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)})
        Put(v);
    for (const std::uint32_t v : {fixed, kBitmapInfoBytes, bitsOffset, bitsSize, 0u, kCopyRaster})
        PutU32(m_records, v);
    // The format keeps the destination's size at the end of the fixed part, away from its
    // position.
    Put(Whole(width));
    Put(Whole(height));
    // The bitmap's header: 32 bits a pixel, rows from the bottom up, no compression.
    for (const std::uint32_t v : {kBitmapInfoBytes, w, h})
        PutU32(m_records, v);
    // Two 16-bit fields in one value: one plane in the low half, 32 bits a pixel in the high half.
    PutU32(m_records, 1u | (32u << 16));
    for (int i = 0; i < 6; ++i)
        PutU32(m_records, 0);
    // A positive height means that the bottom row comes first. The counters are signed so that y
    // can fall below zero and end the loop, and rows of 32-bit pixels need no padding.
    for (int y = static_cast<int>(h) - 1; y >= 0; --y)
        for (int x = 0; x < static_cast<int>(w); ++x)
            PutU32(m_records, picture.Pixel(x, y));
}

void EmfWriter::SetFrame(int left, int top, int right, int bottom)
{
    m_frame = std::array<int, 4>{left, top, right, bottom};
}

void EmfWriter::RawRecord(std::uint32_t type, std::span<const std::uint8_t> body)
{
    // Records hold whole 32-bit values: a body of another length is padded.
    const std::size_t padded = (body.size() + 3) / 4 * 4;
    // Neither the box nor the handle count learns anything from the body; the caller reports those
    // through SetFrame and NoteHandle. A body of 5 bytes is padded to 8 and gives a size of 16.
    PutU32(m_records, type);
    PutU32(m_records, static_cast<std::uint32_t>(8 + padded));
    m_records.insert(m_records.end(), body.begin(), body.end());
    m_records.insert(m_records.end(), padded - body.size(), 0);
    ++m_recordCount;
}

std::vector<std::uint8_t> EmfWriter::Finish() const
{
    // The frame in 0.01 mm on the reference screen, y downward.
    double pxPerUnitX = 1.0, pxPerUnitY = 1.0;
    // One unit is 0.1 mm here, so x = 100 comes out as 1000 in the frame. The factor for y is
    // negative because the mode's y points up while the frame's points down.
    if (m_mapMode == EmfMapMode::LoMetric) {
        pxPerUnitX = 0.1 * kReferenceScreenPixelsX / kReferenceScreenMillimetresX;
        pxPerUnitY = -0.1 * kReferenceScreenPixelsY / kReferenceScreenMillimetresY;
    }
    const auto hundredthsX
        = [&](double v) { return v * pxPerUnitX * kReferenceScreenMillimetresX * 100.0 / kReferenceScreenPixelsX; };
    const auto hundredthsY
        = [&](double v) { return v * pxPerUnitY * kReferenceScreenMillimetresY * 100.0 / kReferenceScreenPixelsY; };
    const double x0 = hundredthsX(m_minX), x1 = hundredthsX(m_maxX);
    const double y0 = hundredthsY(m_minY), y1 = hundredthsY(m_maxY);
    std::vector<std::uint8_t> out;
    const std::uint32_t eofBytes = 20;
    const auto total = static_cast<std::uint32_t>(kEmfHeaderBytes + m_records.size() + eofBytes);
    PutU32(out, EmfRecordType::Header);
    PutU32(out, static_cast<std::uint32_t>(kEmfHeaderBytes));
    for (int i = 0; i < 4; ++i)
        PutU32(out, 0);
    if (m_frame) {
        for (const int v : *m_frame)
            PutU32(out, static_cast<std::uint32_t>(v));
    } else {
        // With y pointing up, the greatest logical y becomes the least frame value, so the edges
        // are sorted again after the conversion.
        for (const double v : {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)})
            PutU32(out, static_cast<std::uint32_t>(Whole(v)));
    }
    PutU32(out, kEmfSignature);
    PutU32(out, 0x10000);
    PutU32(out, total);
    // The header and the end record are counted here, as they never pass through the buffer.
    PutU32(out, m_recordCount + 2);
    // The handle count is a 16-bit field followed by a reserved one; for counts up to 65535 the
    // upper half written here is that reserved zero.
    PutU32(out, m_handles);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    for (const int v :
        {kReferenceScreenPixelsX, kReferenceScreenPixelsY, kReferenceScreenMillimetresX, kReferenceScreenMillimetresY})
        PutU32(out, static_cast<std::uint32_t>(v));
    out.insert(out.end(), m_records.begin(), m_records.end());
    // The end record has no palette entries and repeats its size as its last value, which lets a
    // reader find its start from the end of the file.
    for (const std::uint32_t v : {EmfRecordType::Eof, eofBytes, 0u, 16u, eofBytes})
        PutU32(out, v);
    return out;
}

} // namespace corvantia
