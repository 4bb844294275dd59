/*
 * Rewrites the 16-bit records of a Windows metafile as enhanced ones through an EmfWriter; bytes
 * in another format are returned unchanged. Run steps over the records and gives each one its own
 * reader, and Translate picks the enhanced counterpart by function number. The object table links
 * records to one another: creating, selecting and deleting have to agree on slot numbers, so
 * records are translated strictly in file order. A record that cannot be read is dropped on its
 * own, while an unreadable metafile header leaves an empty result.
 */
#include "artwork/metafile/WindowsMetafile.h"

#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/picture/MetafilePicture.h"
#include "platform/io/ByteReader.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <limits>

namespace corvantia {

namespace {

/// Functions of Windows metafile records, by the numbers the format gives them.
namespace WmfFunction {
constexpr std::uint16_t Eof = 0x0000;
constexpr std::uint16_t SaveDc = 0x001E;
constexpr std::uint16_t CreatePalette = 0x00F7;
constexpr std::uint16_t SetMapMode = 0x0103;
constexpr std::uint16_t SetPolyFillMode = 0x0106;
constexpr std::uint16_t RestoreDc = 0x0127;
constexpr std::uint16_t SelectObject = 0x012D;
constexpr std::uint16_t DibCreatePatternBrush = 0x0142;
constexpr std::uint16_t DeleteObject = 0x01F0;
constexpr std::uint16_t CreatePatternBrush = 0x01F9;
constexpr std::uint16_t SetWindowOrg = 0x020B;
constexpr std::uint16_t SetWindowExt = 0x020C;
constexpr std::uint16_t SetViewportOrg = 0x020D;
constexpr std::uint16_t SetViewportExt = 0x020E;
constexpr std::uint16_t LineTo = 0x0213;
constexpr std::uint16_t MoveTo = 0x0214;
constexpr std::uint16_t CreatePenIndirect = 0x02FA;
constexpr std::uint16_t CreateFontIndirect = 0x02FB;
constexpr std::uint16_t CreateBrushIndirect = 0x02FC;
constexpr std::uint16_t Polygon = 0x0324;
constexpr std::uint16_t Polyline = 0x0325;
constexpr std::uint16_t IntersectClipRect = 0x0416;
constexpr std::uint16_t Ellipse = 0x0418;
constexpr std::uint16_t Rectangle = 0x041B;
constexpr std::uint16_t PolyPolygon = 0x0538;
constexpr std::uint16_t CreateRegion = 0x06FF;
constexpr std::uint16_t Arc = 0x0817;
constexpr std::uint16_t Pie = 0x081A;
constexpr std::uint16_t Chord = 0x0830;
constexpr std::uint16_t StretchDib = 0x0F43;
} // namespace WmfFunction

// A record starts with a 32-bit size, counted in 16-bit words, and a 16-bit function: three words
// or 6 bytes without any parameters.
constexpr std::size_t kLeastRecordWords = 3;
constexpr std::uint32_t kBitmapInfoBytes = 40;
// The compression value for pixels described by three colour masks.
constexpr std::uint32_t kBitFields = 3;
/// The fixed part of an enhanced STRETCHDIBITS record, its type and size included.
constexpr std::uint32_t kStretchDibFixedBytes = 80;

// Holds the state of one pass over one metafile. The picture and the writer are kept by reference
// and have to outlive it, and the slot table starts out empty, so each metafile needs a new
// object.
class Translator {
public:
    Translator(const MetafilePicture& picture, EmfWriter& emf) : m_picture(picture), m_emf(emf) { }

    bool Run();

private:
    // Parameters are signed 16-bit values. Most records store them last to first, so callers read
    // y before x and bottom before left.
    std::int32_t Param(ByteReader& params) { return params.ReadI16LE(); }
    /// The WMF object table gives each new object the lowest free slot; its enhanced handle is one more.
    std::uint32_t TakeSlot();
    void Translate(std::uint16_t function, ByteReader& params);
    void Box(std::uint32_t type, ByteReader& params);
    void Points(std::uint32_t type, ByteReader& params);
    void StretchDib(ByteReader& params);

    const MetafilePicture& m_picture;
    EmfWriter& m_emf;
    // Indexed by the Windows metafile's object number; true while an object occupies the slot.
    std::vector<bool> m_slots;
};

std::uint32_t Translator::TakeSlot()
{
    const auto free = std::find(m_slots.begin(), m_slots.end(), false);
    // With slots 0 and 2 taken and 1 free this gives slot 1, handle 2; with all three taken it
    // gives slot 3, handle 4. The position is worked out before push_back, which may invalidate
    // the iterator.
    const auto slot = static_cast<std::uint32_t>(free - m_slots.begin());
    if (free == m_slots.end())
        m_slots.push_back(true);
    else
        *free = true;
    return slot + 1;
}

void Translator::Box(std::uint32_t type, ByteReader& params)
{
    if (type == EmfRecordType::Rectangle || type == EmfRecordType::Ellipse) {
        // Variables declared in one statement are initialised from left to right, so the reads
        // happen in the stored order. Reading inside the arguments of a call would leave that
        // order open.
        const double bottom = Param(params), right = Param(params), top = Param(params), left = Param(params);
        m_emf.Box(type, left, top, right, bottom);
        return;
    }
    // Arcs, pies and chords put two more points before the box, the end point ahead of the start
    // point.
    const double yEnd = Param(params), xEnd = Param(params), yStart = Param(params), xStart = Param(params);
    const double bottom = Param(params), right = Param(params), top = Param(params), left = Param(params);
    m_emf.ArcRecord(type, left, top, right, bottom, {xStart, yStart}, {xEnd, yEnd});
}

void Translator::Points(std::uint32_t type, ByteReader& params)
{
    const std::uint16_t count = params.ReadU16LE();
    params.CheckCount(count, 4, "points");
    std::vector<CPoint2D> points;
    for (std::uint16_t i = 0; i < count; ++i) {
        // Point lists are stored x first, unlike the single points of MoveTo and LineTo.
        const double x = Param(params);
        points.push_back({x, static_cast<double>(Param(params))});
    }
    m_emf.Poly(type, points);
}

void Translator::StretchDib(ByteReader& params)
{
    const std::uint32_t rop = params.ReadU32LE();
    const std::uint16_t usage = params.ReadU16LE();
    const std::int32_t srcHeight = Param(params), srcWidth = Param(params), ySrc = Param(params), xSrc = Param(params);
    const std::int32_t destHeight = Param(params), destWidth = Param(params), yDest = Param(params),
                       xDest = Param(params);
    // Whatever follows the fixed parameters is the bitmap: header, colour table or masks, then
    // pixels.
    const std::span<const std::uint8_t> dib = params.ReadSpan(params.Remaining());
    ByteReader header(dib);
    const std::uint32_t headerSize = header.ReadU32LE();
    // The bit count lies at byte 14 of the bitmap's header, the compression right after it at 16,
    // and the number of colours used at 32.
    header.Seek(14);
    const std::uint16_t bitCount = header.ReadU16LE();
    const std::uint32_t compression = header.ReadU32LE();
    header.Seek(32);
    std::uint32_t colours = header.ReadU32LE();
    // A count of zero means a full table, and a table cannot have more entries than the pixels can
    // address. At 8 bits a pixel, 0 becomes 256 entries, or 1024 bytes.
    if (bitCount <= 8 && (colours == 0 || colours > (1u << bitCount)))
        colours = 1u << bitCount;
    if (bitCount > 8)
        colours = 0;
    // The sum is made in 64 bits. In 32 bits, a header size of 0xFFFFFFFF with 256 colours would
    // wrap round to 1023 and look as if it fitted.
    std::uint64_t infoSize = headerSize + 4ull * colours;
    // The three masks, 12 bytes, follow a header of 40 bytes; longer headers hold them as fields
    // of their own.
    if (compression == kBitFields && headerSize == kBitmapInfoBytes)
        infoSize += 12;
    // This has to come before the subtraction for the pixel bytes, which would wrap if the header
    // and table were longer than the bitmap.
    if (headerSize < kBitmapInfoBytes || infoSize > dib.size())
        header.Fail("bitmap header outside its record");
    const auto info = static_cast<std::uint32_t>(infoSize);
    const auto bits = static_cast<std::uint32_t>(dib.size() - info);
    std::vector<std::uint8_t> body;
    const auto put = [&body](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // The body begins with the bounds, since RawRecord writes the type and the size itself.
    for (int i = 0; i < 4; ++i)
        put(0);
    for (const std::int32_t v : {xDest, yDest, xSrc, ySrc, srcWidth, srcHeight})
        put(static_cast<std::uint32_t>(v));
    // Offsets count from the start of the record, so the 80 is made of RawRecord's 8 bytes and the
    // 72 bytes of values put here. A 40-byte header with 256 colours has an info part of 1064
    // bytes, and its pixels start at 1144.
    for (const std::uint32_t v :
        {kStretchDibFixedBytes, info, kStretchDibFixedBytes + info, bits, static_cast<std::uint32_t>(usage), rop})
        put(v);
    put(static_cast<std::uint32_t>(destWidth));
    put(static_cast<std::uint32_t>(destHeight));
    // The bitmap is copied whole: its info part and pixels already lie next to each other, just as
    // the two offsets say.
    body.insert(body.end(), dib.begin(), dib.end());
    m_emf.RawRecord(EmfRecordType::StretchDiBits, body);
}

// Each case finishes its reading before it calls the writer. A ReadError thrown halfway therefore
// leaves no partial record in the output.
void Translator::Translate(std::uint16_t function, ByteReader& params)
{
    namespace F = WmfFunction;
    namespace E = EmfRecordType;
    const auto xy = [&](std::uint32_t type) {
        // The y is stored first and has to be read into a variable before x: the words 20, 10
        // become the point x = 10, y = 20.
        const std::int32_t y = Param(params);
        m_emf.Record(type, {Param(params), y});
    };
    switch (function) {
    case F::SetWindowOrg:
        xy(E::SetWindowOrgEx);
        break;
    case F::SetWindowExt:
        xy(E::SetWindowExtEx);
        break;
    case F::SetViewportOrg:
        xy(E::SetViewportOrgEx);
        break;
    case F::SetViewportExt:
        xy(E::SetViewportExtEx);
        break;
    case F::SetMapMode:
        m_emf.Record(E::SetMapMode, {params.ReadU16LE()});
        break;
    case F::SetPolyFillMode:
        m_emf.Record(E::SetPolyFillMode, {params.ReadU16LE()});
        break;
    case F::MoveTo: {
        const double y = Param(params);
        m_emf.MoveTo({static_cast<double>(Param(params)), y});
        break;
    }
    case F::LineTo: {
        const double y = Param(params);
        m_emf.LineTo({static_cast<double>(Param(params)), y});
        break;
    }
    case F::Polygon:
        Points(E::Polygon, params);
        break;
    case F::Polyline:
        Points(E::Polyline, params);
        break;
    case F::PolyPolygon: {
        const std::uint16_t polygons = params.ReadU16LE();
        params.CheckCount(polygons, 2, "polygon counts");
        std::vector<std::uint16_t> counts;
        // The sizes of all polygons come before the first point, so they are collected first and
        // the points are shared out afterwards.
        for (std::uint16_t i = 0; i < polygons; ++i)
            counts.push_back(params.ReadU16LE());
        std::vector<std::vector<CPoint2D>> parts;
        for (const std::uint16_t count : counts) {
            params.CheckCount(count, 4, "points");
            parts.emplace_back();
            for (std::uint16_t i = 0; i < count; ++i) {
                const double x = Param(params);
                parts.back().push_back({x, static_cast<double>(Param(params))});
            }
        }
        m_emf.PolyPoly(E::PolyPolygon, parts);
        break;
    }
    case F::Rectangle:
        Box(E::Rectangle, params);
        break;
    case F::Ellipse:
        Box(E::Ellipse, params);
        break;
    case F::Arc:
        Box(E::Arc, params);
        break;
    case F::Pie:
        Box(E::Pie, params);
        break;
    case F::Chord:
        Box(E::Chord, params);
        break;
    case F::CreatePenIndirect: {
        const std::uint16_t style = params.ReadU16LE();
        const std::int32_t width = Param(params);
        // The width is stored as a point, and its y part is passed over to reach the colour.
        params.Skip(2);
        const std::uint32_t colour = params.ReadU32LE();
        // The mask keeps the red, green and blue bytes and drops the top byte, which is not part
        // of the colour value.
        m_emf.CreatePen(TakeSlot(), style, width, colour & 0xffffffu);
        break;
    }
    case F::CreateBrushIndirect: {
        const std::uint16_t style = params.ReadU16LE();
        const std::uint32_t colour = params.ReadU32LE();
        const std::uint16_t hatch = params.ReadU16LE();
        m_emf.CreateBrush(TakeSlot(), style, colour & 0xffffffu, hatch);
        break;
    }
    case F::CreatePatternBrush:
    case F::DibCreatePatternBrush:
        // The pattern's bitmap is not read; the brush keeps its slot and the pattern style, with
        // black as its colour.
        m_emf.CreateBrush(TakeSlot(), EmfStyle::BrushPattern, kBlack);
        break;
    // No enhanced record is written for these, but later objects are numbered after them: with a
    // font in slot 0, the next pen gets slot 1 and handle 2. Without the slot, each later
    // selection would pick the wrong object.
    case F::CreateFontIndirect:
    case F::CreatePalette:
    case F::CreateRegion:
        // Objects that draw no shape still take their slot of the table.
        m_emf.NoteHandle(TakeSlot());
        break;
    case F::SelectObject:
        m_emf.Record(E::SelectObject, {static_cast<std::int32_t>(params.ReadU16LE()) + 1});
        break;
    case F::DeleteObject: {
        const std::uint16_t slot = params.ReadU16LE();
        // A freed slot is the next candidate for TakeSlot, just as in the table that the file's
        // own numbers assume. A number beyond the table frees nothing.
        if (slot < m_slots.size())
            m_slots[slot] = false;
        m_emf.Record(E::DeleteObject, {static_cast<std::int32_t>(slot) + 1});
        break;
    }
    case F::SaveDc:
        m_emf.Record(E::SaveDc, {});
        break;
    case F::RestoreDc:
        // The value is signed: a negative one counts back from the current state, so -1 restores
        // the one saved last.
        m_emf.Record(E::RestoreDc, {Param(params)});
        break;
    case F::IntersectClipRect: {
        const std::int32_t bottom = Param(params), right = Param(params), top = Param(params), left = Param(params);
        m_emf.Record(E::IntersectClipRect, {left, top, right, bottom});
        break;
    }
    case F::StretchDib:
        StretchDib(params);
        break;
    // Other functions are passed over. Run has already taken the whole record from its reader, so
    // the next one is still found.
    default:
        break;
    }
}

bool Translator::Run()
{
    ByteReader reader(m_picture.records);
    reader.Skip(2);
    const std::uint16_t headerWords = reader.ReadU16LE();
    // The header gives its own length in words, and the records start right after it: 9 words lead
    // to byte 18.
    reader.Seek(std::size_t{2} * headerWords);
    if (m_picture.placeable) {
        // The picture's size in 0.1 mm becomes the frame, and its units per inch map the drawing onto it.
        const int frameRight = std::max(1, RoundToInt(m_picture.width * 10.0));
        const int frameBottom = std::max(1, RoundToInt(m_picture.height * 10.0));
        m_emf.SetFrame(0, 0, frameRight, frameBottom);
        const auto pixels = [](int hundredths, int screenPixels, int screenMillimetres) {
            return RoundToInt(static_cast<double>(hundredths) * screenPixels / (screenMillimetres * 100.0));
        };
        // The mode goes first, because extents only take effect in a mode that scales by them. All
        // three records precede the metafile's own, which can still replace them.
        m_emf.Record(EmfRecordType::SetMapMode, {static_cast<std::int32_t>(EmfMapMode::Anisotropic)});
        m_emf.Record(EmfRecordType::SetViewportExtEx,
            {pixels(frameRight, kReferenceScreenPixelsX, kReferenceScreenMillimetresX),
                pixels(frameBottom, kReferenceScreenPixelsY, kReferenceScreenMillimetresY)});
        // A picture 254 wide is one inch: at 1440 units per inch its window is 1440 units wide,
        // and its frame 2540.
        m_emf.Record(EmfRecordType::SetWindowExtEx,
            {RoundToInt(m_picture.width * m_picture.unitsPerInch / 254.0),
                RoundToInt(m_picture.height * m_picture.unitsPerInch / 254.0)});
    }
    while (reader.Remaining() >= 2 * kLeastRecordWords) {
        const std::uint32_t words = reader.ReadU32LE();
        const std::uint16_t function = reader.ReadU16LE();
        // The end is recognised before the size is looked at, so the size stored in an end record
        // does not matter.
        if (function == WmfFunction::Eof)
            return true;
        // The size includes its own three words: 5 words leave 4 bytes of parameters. The first
        // test keeps the subtraction from wrapping, and the 64-bit product cannot overflow. A size
        // that does not fit ends the loop, since the next record cannot be found; what was
        // translated so far is kept.
        if (words < kLeastRecordWords || (words - kLeastRecordWords) * std::uint64_t{2} > reader.Remaining())
            return false;
        // A reader limited to this record's parameters keeps a wrong count inside from running
        // into the next record.
        ByteReader params(reader.ReadSpan((words - kLeastRecordWords) * std::size_t{2}));
        try {
            Translate(function, params);
        } catch (const ReadError&) {
            // A record too short for what it says it holds is left out.
        }
    }
    // Bytes that run out without an end record still count as a complete metafile.
    return true;
}

} // namespace

std::vector<std::uint8_t> EnhancedFromWindowsMetafile(const MetafilePicture& picture)
{
    if (picture.format != MetafilePicture::Format::Windows)
        return picture.records;
    EmfWriter emf;
    try {
        Translator(picture, emf).Run();
    } catch (const ReadError&) {
        // Errors inside single records are caught in Run, so this handles reads outside them, such
        // as those of the metafile's header.
        return {};
    }
    return emf.Finish();
}

} // namespace corvantia
