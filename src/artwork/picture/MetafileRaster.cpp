/*
 * Turns an enhanced metafile into pixels by playing it twice into the same target rectangle. The
 * first play paints only the stretched bitmaps; the second collects paths, which are then filled
 * and stroked on top, so shapes cover bitmaps whatever their order in the file. The raster size
 * follows from the frame in the header, and the resolution is worked back from the rounded pixel
 * counts. Record contents are checked as they are read, and a bitmap that fails with a ReadError
 * is skipped without stopping the play.
 */
#include "artwork/picture/MetafileRaster.h"

#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfPlayer.h"
#include "artwork/vector/VectorConversion.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/io/ByteReader.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kDesignUnitsPerInch = 254.0;
constexpr std::size_t kRecordHeaderBytes = 8;
constexpr std::uint32_t kLeastBitmapHeader = 40;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kBitFieldMasksBytes = 12;
/// How many times over the raster its bitmaps may paint it.
constexpr long long kBitmapPasses = 16;

/// A device-independent bitmap inside a record: its header and colour table, and the rows of its pixels.
class DibSource {
public:
    // Checks size, depth and row length up front, because Pixel reads the rows without bounds
    // checks. Only a view of the bits is kept, so the record's bytes must outlive this object.
    DibSource(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits)
    {
        ByteReader reader(info);
        const std::uint32_t headerSize = reader.ReadU32LE();
        if (headerSize < kLeastBitmapHeader)
            reader.Fail("bitmap header too short");
        m_width = reader.ReadI32LE();
        const std::int32_t height = reader.ReadI32LE();
        m_topDown = height < 0;
        // Widened before the sign is changed, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        m_height = height < 0 ? -static_cast<std::int64_t>(height) : height;
        reader.Skip(2);
        m_bitCount = reader.ReadU16LE();
        const std::uint32_t compression = reader.ReadU32LE();
        reader.Skip(12);
        std::uint32_t colours = reader.ReadU32LE();
        if (m_width <= 0 || m_height <= 0 || (compression != 0 && compression != kBitFields))
            reader.Fail("unsupported bitmap");
        if (m_bitCount != 1 && m_bitCount != 4 && m_bitCount != 8 && m_bitCount != 24 && m_bitCount != 32)
            reader.Fail("unsupported bitmap depth");
        // With a 40-byte header the three colour masks stand between header and colour table, so
        // the table starts at 52; longer headers have room for the masks themselves.
        std::size_t table = headerSize;
        if (compression == kBitFields && headerSize == kLeastBitmapHeader)
            table += kBitFieldMasksBytes;
        if (m_bitCount <= 8) {
            // Zero stands for the full table of the depth, and a count above that is cut to it: 4
            // bits give 16 colours.
            if (colours == 0 || colours > (1u << m_bitCount))
                colours = 1u << m_bitCount;
            reader.Seek(table);
            reader.CheckCount(colours, 4, "colours");
            for (std::uint32_t i = 0; i < colours; ++i) {
                // The bytes are blue, green, red and a reserved one, so a little-endian read
                // already has the order 0xRRGGBB; the reserved byte gives way to full opacity.
                const std::uint32_t quad = reader.ReadU32LE();
                m_palette.push_back(0xff000000u | (quad & 0xffffffu));
            }
        }
        // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) /
        // 32 = 8 words, 32 bytes. Even the largest 32-bit sides at 32 bits a pixel keep stride
        // times height within 64 bits, so the length check below cannot be passed by wrapping.
        m_stride = (static_cast<std::uint64_t>(m_width) * m_bitCount + 31) / 32 * 4;
        if (m_stride * static_cast<std::uint64_t>(m_height) > bits.size())
            reader.Fail("bitmap bits too short");
        m_bits = bits;
    }

    std::int64_t Width() const { return m_width; }
    std::int64_t Height() const { return m_height; }

    /// The pixel of a row counted from the top.
    std::uint32_t Pixel(std::int64_t x, std::int64_t y) const
    {
        // A bitmap with positive height is stored bottom row first: with 10 rows, y = 0 reads row
        // 9.
        const std::int64_t row = m_topDown ? y : m_height - 1 - y;
        const std::uint8_t* line = m_bits.data() + static_cast<std::size_t>(row) * m_stride;
        switch (m_bitCount) {
        case 32:
        case 24: {
            const std::uint8_t* p = line + static_cast<std::size_t>(x) * (m_bitCount / 8);
            return 0xff000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8)
                | p[0];
        }
        default: {
            const auto bit = static_cast<std::size_t>(x) * m_bitCount;
            const std::uint8_t byte = line[bit / 8];
            // The leftmost pixel sits in the high bits. At 4 bits, x = 2 starts at bit 8 and is
            // shifted by 4, while x = 3 starts at bit 12 and is shifted by 0.
            const int shift = 8 - m_bitCount - static_cast<int>(bit % 8);
            const std::uint32_t index = (byte >> shift) & ((1u << m_bitCount) - 1);
            // A table may hold fewer colours than the depth can index; an index past its end is
            // black.
            return index < m_palette.size() ? m_palette[index] : 0xff000000u;
        }
        }
    }

private:
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
    bool m_topDown = false;
    std::uint16_t m_bitCount = 0;
    std::uint64_t m_stride = 0;
    std::vector<std::uint32_t> m_palette;
    std::span<const std::uint8_t> m_bits;
};

std::span<const std::uint8_t> RecordPart(const EmfRecord& record, std::uint32_t offset, std::uint32_t size)
{
    // Offsets count from the start of the record, but its data begins after the 8 header bytes, so
    // offset 80 is data byte 72. The limits are compared by subtraction because offset + size
    // could wrap in 32 bits.
    if (offset < kRecordHeaderBytes || offset - kRecordHeaderBytes > record.data.size()
        || size > record.data.size() - (offset - kRecordHeaderBytes))
        throw ReadError("bitmap outside its record", offset);
    return record.data.subspan(offset - kRecordHeaderBytes, size);
}

/// Stretches the bitmap of a STRETCHDIBITS record into its destination, pixel by nearest pixel; answers the
/// number of raster pixels it covered.
long long DrawStretchedBitmap(Picture& picture, const EmfRecord& record, const EmfDeviceState& state)
{
    ByteReader reader(record.data);
    reader.Skip(16);
    const std::int32_t xDest = reader.ReadI32LE(), yDest = reader.ReadI32LE();
    const std::int32_t xSrc = reader.ReadI32LE(), ySrc = reader.ReadI32LE();
    const std::int32_t cxSrc = reader.ReadI32LE(), cySrc = reader.ReadI32LE();
    const std::uint32_t offInfo = reader.ReadU32LE(), infoSize = reader.ReadU32LE();
    const std::uint32_t offBits = reader.ReadU32LE(), bitsSize = reader.ReadU32LE();
    reader.Skip(8);
    const std::int32_t cxDest = reader.ReadI32LE(), cyDest = reader.ReadI32LE();
    const DibSource source(RecordPart(record, offInfo, infoSize), RecordPart(record, offBits, bitsSize));
    const CPoint2D a = state.Map(xDest, yDest);
    const CPoint2D b = state.Map(static_cast<double>(xDest) + cxDest, static_cast<double>(yDest) + cyDest);
    const double width = b.x - a.x, height = b.y - a.y;
    // Written as negated comparisons so that a NaN from the mapping also ends here, before it can
    // reach the divisions below.
    if (!(std::abs(width) >= 1e-9) || !(std::abs(height) >= 1e-9) || cxSrc == 0 || cySrc == 0)
        return 0;
    const int x0 = std::max(0, FloorToInt(std::min(a.x, b.x)));
    const int x1 = std::min(picture.Width(), CeilToInt(std::max(a.x, b.x)));
    const int y0 = std::max(0, FloorToInt(std::min(a.y, b.y)));
    const int y1 = std::min(picture.Height(), CeilToInt(std::max(a.y, b.y)));
    // The source column of every destination column, worked out once for all rows.
    std::vector<std::int64_t> columns;
    for (int x = x0; x < x1; ++x)
        columns.push_back(RoundToInt64(std::floor(xSrc + (x + 0.5 - a.x) / width * cxSrc)));
    for (int y = y0; y < y1; ++y) {
        const std::int64_t sy = RoundToInt64(std::floor(ySrc + (y + 0.5 - a.y) / height * cySrc));
        if (sy < 0 || sy >= source.Height())
            continue;
        for (int x = x0; x < x1; ++x) {
            const std::int64_t sx = columns[static_cast<std::size_t>(x - x0)];
            if (sx >= 0 && sx < source.Width())
                picture.SetPixel(x, y, source.Pixel(sx, sy));
        }
    }
    // Counts the clipped destination area, including pixels whose source position fell outside the
    // bitmap, since the loops visit them too.
    return static_cast<long long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
}

/// One closed outline of all the contours, so that an even-odd fill keeps the holes: every contour is reached
/// from the first point and left back to it, and those bridges cancel.
std::vector<SurfacePoint> JoinedOutline(const std::vector<std::vector<SurfacePoint>>& contours)
{
    std::vector<SurfacePoint> outline;
    for (const auto& contour : contours) {
        if (contour.empty())
            continue;
        const bool bridge = !outline.empty();
        // Held by value, because the insert below may move the outline's storage. Contours A B C
        // and D E F become A B C A D E F D A, where A to D and D to A are the bridges.
        const SurfacePoint anchor = bridge ? outline.front() : contour.front();
        outline.insert(outline.end(), contour.begin(), contour.end());
        outline.push_back(contour.front());
        if (bridge)
            outline.push_back(anchor);
    }
    return outline;
}

void DrawPaths(PictureSurface& surface, CVectorConversion& conversion)
{
    const CVectorConversion::PlaybackFrame frame = conversion.Frame();
    for (const auto& path : conversion.Paths()) {
        // Changes the path in place, so it has to come before the polylines are read.
        FoldControlPoints(*path);
        std::vector<std::vector<SurfacePoint>> lines;
        for (const auto& polyline : path->Polylines()) {
            lines.emplace_back();
            for (const CPoint2D& p : polyline)
                lines.back().push_back(
                    {RoundToInt(p.x * frame.scale + frame.origin.x), RoundToInt(p.y * frame.scale + frame.origin.y)});
        }
        if (path->IsFill() && path->fillColor != ImportedPath::kNoColor) {
            // The fill goes first and without a pen, so that the path's own line, if it has one,
            // is drawn over the fill's edge.
            surface.SetPen({kBlack, 0, PenStyle::None});
            surface.SetBrush({static_cast<ColorRef>(path->fillColor), BrushStyle::Solid});
            const std::vector<SurfacePoint> outline = JoinedOutline(lines);
            if (outline.size() >= 3)
                surface.Polygon(outline);
        }
        if (path->lineColor == ImportedPath::kNoColor)
            continue;
        const int width = RoundToInt(path->lineWidth * frame.scale);
        surface.SetPen({static_cast<ColorRef>(path->lineColor), width > 1 ? width : 0, PenStyle::Solid});
        for (auto& line : lines) {
            // The contours of a filled path are closed here for stroking; a plain line keeps its
            // open ends. The fill above has already used the unclosed points.
            if (path->IsFill() && !line.empty())
                line.push_back(line.front());
            if (line.size() >= 2)
                surface.Polyline(line);
        }
    }
}

} // namespace

MetafileRaster RenderMetafile(std::span<const std::uint8_t> metafile)
{
    MetafileRaster raster;
    const std::optional<EmfHeader> header = ReadEmfHeader(metafile);
    if (!header)
        return raster;
    // The frame is kept in 0.01 mm; a pixel of the raster is at most one design unit.
    const double width = (static_cast<double>(header->frameRight) - header->frameLeft) / 10.0;
    const double height = (static_cast<double>(header->frameBottom) - header->frameTop) / 10.0;
    if (!(width > 0.0) || !(height > 0.0))
        return raster;
    // A frame of 300 by 200 mm is 3000 by 2000 units: the scale is 2048 / 3000 and the raster 2048
    // by 1365. Smaller frames are not enlarged, and a very thin one still gets one pixel.
    const double scale = std::min(1.0, kLargestMetafileRaster / std::max(width, height));
    const int pixelsX = std::max(1, RoundToInt(width * scale));
    const int pixelsY = std::max(1, RoundToInt(height * scale));
    // Taken from the rounded pixel counts, so each axis measures the frame exactly; in that
    // example about 173.40 and 173.36 dpi.
    raster.dpiX = kDesignUnitsPerInch * pixelsX / width;
    raster.dpiY = kDesignUnitsPerInch * pixelsY / height;
    const CRect2D target{0, static_cast<double>(pixelsX), 0, static_cast<double>(pixelsY)};

    // Each bitmap costs its pixels on the raster: a file of many huge ones stops being drawn after a few.
    long long budget = kBitmapPasses * static_cast<long long>(pixelsX) * pixelsY;
    Picture bitmaps(pixelsX, pixelsY);
    PlayEnhancedMetafile(metafile, target, [&](const EmfRecord& record, const EmfDeviceState& state) {
        // The budget is tested before drawing, so the last bitmap may overrun it, by less than one
        // full raster because its area is clipped.
        if (record.type != EmfRecordType::StretchDiBits || budget <= 0)
            return;
        try {
            budget -= DrawStretchedBitmap(bitmaps, record, state);
        } catch (const ReadError&) {
            // A bitmap that cannot be read is left out; the rest of the picture still shows.
        }
    });
    // The picture is moved only after the first play, whose callback paints into it by reference.
    PictureSurface surface(std::move(bitmaps));
    CVectorConversion conversion;
    conversion.PlayMetafile(metafile, target);
    DrawPaths(surface, conversion);
    raster.picture = surface.GetPicture();
    return raster;
}

} // namespace corvantia
