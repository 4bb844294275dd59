/*
 * Walks the chunks of a RIFF-style drawing held in memory, turns its curve records into paths and
 * hands these on as objects of the design. The "cont" chunk has to come before the others, as it
 * sets the byte order and scale they are read with. Pages give paths that hold only colour and
 * outline numbers, while the table chunks fill maps keyed by those numbers. Resolve swaps the
 * numbers for colours and widths once the chunk walk is over, so tables may stand before or after
 * the pages. Damaged data ends its page or table, and the paths collected until then are kept.
 */
#include "artwork/vector/CmxReader.h"

#include "geometry/points/PointKinds.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/io/ByteReader.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr std::size_t kHeaderBytes = 12;
// ReadHeader looks at no more of the chunk than this; the last field it uses, the double at byte
// 64, ends at byte 72.
constexpr std::size_t kLargestContBytes = 180;
constexpr std::uint8_t kEndOfTags = 255;
// One byte of tag number and two of size; the size stored in a tag counts these three as well.
constexpr std::size_t kTagHeaderBytes = 3;
/// The "cont" unit that measures in inches; any other measures in metres.
constexpr std::uint16_t kInchUnit = 64;
// Both factors lead to the same design unit, a tenth of a millimetre: an inch is 25.4 mm and so
// 254 units, a metre 10000.
constexpr double kDesignPerInch = 254.0;
constexpr double kDesignPerMetre = 10000.0;
// Six doubles of eight bytes each.
constexpr std::size_t kMatrixBytes = 48;
constexpr std::uint16_t kIdentityMatrix = 1;
// Counted in bytes: the six 16-bit fields of an outline entry take 12. Pen entries must be as
// long, although only their first four bytes are used.
constexpr std::size_t kLeastTableFields = 12;

namespace Command {
constexpr int PageStart = 9;
constexpr int LayerStart = 11;
constexpr int PolyCurve = 67;
constexpr int SetMatrix = 93;
constexpr int PushMatrix = 94;
constexpr int PopMatrix = 95;
constexpr int Jump = 111;
} // namespace Command

constexpr std::uint16_t kUniformFill = 1;
constexpr std::uint16_t kFountainFill = 2;

std::string ChunkId(ByteReader& reader)
{
    return reader.ReadString(4);
}

/// The tags of a tagged list, each handed over with a reader of its own data; the list ends at tag 255 or with
/// the bytes it was given.
std::uint16_t ReadU16(ByteReader& reader, bool swap)
{
    return swap ? reader.ReadU16BE() : reader.ReadU16LE();
}

template <typename Visit> void ForEachTag(ByteReader& list, bool swap, Visit&& visit)
{
    while (!list.AtEnd()) {
        const std::uint8_t tag = list.ReadU8();
        // The list's reader now stands just behind the end tag, so a caller can read a second list
        // from the same data, as ReadAttributes does.
        if (tag == kEndOfTags)
            return;
        const std::uint16_t size = ReadU16(list, swap);
        // A size below 3 would wrap round in the subtraction that follows; a size of exactly 3 is
        // a tag without data.
        if (size < kTagHeaderBytes)
            list.Fail("tag shorter than its header");
        // The visitor gets a reader of its own, so data it leaves unread does not shift the
        // position of the next tag.
        ByteReader data(list.ReadSpan(size - kTagHeaderBytes));
        visit(tag, data);
    }
}

std::uint8_t Truncated(double v)
{
    // The clamp comes before the cast, since a value outside 0 to 255 would wrap round in the
    // byte.
    return static_cast<std::uint8_t>(std::clamp(TruncateToInt(v), 0, 255));
}

std::uint32_t Rgb(double r, double g, double b)
{
    return MakeColorRef(Truncated(r), Truncated(g), Truncated(b));
}

// The parts run from 0 to 1. Black first takes its share and the ink covers part of what is left:
// an ink of 0.5 with black 0.5 covers 0.5 * 0.5 + 0.5 = 0.75, which leaves 63.75 of 255 for that
// channel.
std::uint32_t CmykToRgb(double c, double m, double y, double k)
{
    const auto channel = [k](double v) { return 255.0 * (1.0 - std::min(1.0, v * (1.0 - k) + k)); };
    return Rgb(channel(c), channel(m), channel(y));
}

/// Hue in hundredths of a degree; the whole sixtieth part names the sector and the rest the place in it.
std::uint32_t HsbToRgb(double hue, double saturation, double brightness)
{
    // fmod keeps h below 6, so the sector is 0 to 5. A hue of 12000 is 120 degrees and gives
    // sector 2 with f = 0; at full saturation and brightness that is (0, 255, 0).
    const double h = std::fmod(std::max(0.0, hue / 100.0), 360.0) / 60.0;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const double v = brightness * 255.0;
    const double p = v * (1.0 - saturation);
    const double q = v * (1.0 - saturation * f);
    const double t = v * (1.0 - saturation * (1.0 - f));
    switch (sector) {
    case 0:
        return Rgb(v, t, p);
    case 1:
        return Rgb(q, v, p);
    case 2:
        return Rgb(p, v, t);
    case 3:
        return Rgb(p, q, v);
    case 4:
        return Rgb(t, p, v);
    default:
        return Rgb(v, p, q);
    }
}

// Lightness comes before saturation here, unlike the order of HsbToRgb. The hue is in hundredths
// of a degree too, but is scaled to one whole turn rather than to six sectors.
std::uint32_t HlsToRgb(double hue, double lightness, double saturation)
{
    const double h = std::fmod(std::max(0.0, hue / 100.0), 360.0) / 360.0;
    if (saturation == 0.0)
        return Rgb(lightness * 255.0, lightness * 255.0, lightness * 255.0);
    // q is the largest channel value and p the smallest; each channel lies between them according
    // to its distance from the hue.
    const double q = lightness < 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double p = 2.0 * lightness - q;
    const auto channel = [&](double t) {
        // Red and blue are looked up a third of a turn to either side of the hue, so t can leave 0
        // to 1 and is brought back by one turn. Hue 0 puts blue at -1/3, which becomes 2/3.
        t = t < 0.0 ? t + 1.0 : t > 1.0 ? t - 1.0 : t;
        if (t < 1.0 / 6.0)
            return p + (q - p) * 6.0 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3.0)
            return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
        return p;
    };
    return Rgb(channel(h + 1.0 / 3.0) * 255.0, channel(h) * 255.0, channel(h - 1.0 / 3.0) * 255.0);
}

/// A fill value: the second value in the high half, the colour number in the low half, as 32 bits.
int PackFill(std::uint16_t high, std::uint16_t colour)
{
    // Widened to unsigned before the shift, since a high value of 32768 or more would not fit a
    // signed int. High 1 and colour 5 give 65541, from which Resolve takes the 5 back with a mask.
    return static_cast<int>((static_cast<std::uint32_t>(high) << 16) | colour);
}

// The top two bits of the node byte choose the kind, and bits 16 and 32 tell smooth from cusp on
// curve points: 128 is a cusp, 144 (128 + 16) is smooth, 64 a corner, and anything below 64 starts
// a new sub-path.
int PointKindOf(std::uint8_t node)
{
    if (node >= 192)
        return PointKind::BezierHandle;
    if (node >= 128)
        return (node & 48) != 0 ? PointKind::SmoothBezier : PointKind::CuspBezier;
    if (node >= 64)
        return PointKind::Corner;
    return PointKind::OutlineStart;
}

} // namespace

std::uint16_t CCmxReader::U16(ByteReader& reader) const
{
    return ReadU16(reader, m_swap);
}

std::uint32_t CCmxReader::U32(ByteReader& reader) const
{
    return m_swap ? reader.ReadU32BE() : reader.ReadU32LE();
}

double CCmxReader::F64(ByteReader& reader) const
{
    const double v = m_swap ? reader.ReadF64BE() : reader.ReadF64LE();
    // An infinite or NaN value would spread through the matrix or scale into every point, so it
    // counts as 0.
    return std::isfinite(v) ? v : 0.0;
}

// Needs the unit and factor that ReadHeader stored. With inches and a factor of 0.001, a
// coordinate of 1000 becomes 254 design units.
double CCmxReader::ToDesign(double v) const
{
    return v * m_factor * (m_unit == kInchUnit ? kDesignPerInch : kDesignPerMetre);
}

// Returns false only for the kind of drawing that Read rejects; a chunk too short for its fields
// raises a read error instead.
bool CCmxReader::ReadHeader(ByteReader& chunk)
{
    const std::span<const std::uint8_t> bytes = chunk.ReadSpan(std::min(chunk.Remaining(), kLargestContBytes));
    ByteReader header(bytes);
    header.Seek(48);
    // Set before the unit and factor are read, because U16 and F64 already depend on it.
    m_swap = header.ReadU8() == '4';
    header.Seek(52);
    if (header.ReadU8() == '2')
        return false;
    header.Seek(62);
    m_unit = U16(header);
    m_factor = F64(header);
    return true;
}

bool CCmxReader::ReadMatrix(ByteReader& reader, CAffineTransformation& matrix) const
{
    const std::uint16_t type = U16(reader);
    // Reset first, so the identity type, which carries no values, needs nothing more, and a matrix
    // that is cut short leaves the identity behind.
    matrix = CAffineTransformation();
    if (type == kIdentityMatrix)
        return true;
    if (reader.Remaining() < kMatrixBytes)
        return false;
    double v[6];
    for (double& value : v)
        value = F64(reader);
    matrix.SetMatrixValues(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

// Bit 1 of the mask announces a fill list and bit 2 an outline list, in that order in the same
// data. A value whose bit is missing keeps the caller's -1, which ReadPolyCurve takes as "none"; 0
// means present but without a number.
void CCmxReader::ReadAttributes(ByteReader& tag, int& fill, int& outline) const
{
    const std::uint8_t mask = tag.ReadU8();
    if (mask & 1) {
        fill = 0;
        ForEachTag(tag, m_swap, [&](std::uint8_t id, ByteReader& data) {
            if (id != 1)
                return;
            const std::uint16_t type = U16(data);
            if (type != kUniformFill && type != kFountainFill)
                return;
            ForEachTag(data, m_swap, [&](std::uint8_t inner, ByteReader& values) {
                if (type == kUniformFill && inner == 1) {
                    // Read into a variable of its own because the colour comes first in the data,
                    // and the order in which function arguments are evaluated is not fixed.
                    const std::uint16_t colour = U16(values);
                    fill = PackFill(U16(values), colour);
                } else if (type == kFountainFill && inner == 1) {
                    U16(values);
                    // Each of the two fountain tags replaces only its own half of the value, so
                    // they may come in either order.
                    fill = PackFill(U16(values), static_cast<std::uint16_t>(fill & 0xffff));
                } else if (type == kFountainFill && inner == 2) {
                    const std::uint16_t count = U16(values);
                    // Only the first colour of the fountain is used.
                    if (count > 0)
                        fill = (fill & ~0xffff) | U16(values);
                }
            });
        });
    }
    if (mask & 2) {
        outline = 0;
        ForEachTag(tag, m_swap, [&](std::uint8_t id, ByteReader& data) {
            if (id == 1)
                outline = U16(data);
        });
    }
}

void CCmxReader::ReadPolyCurve(ByteReader& record)
{
    int fill = -1;
    int outline = -1;
    std::vector<ContourPoint> points;
    ForEachTag(record, m_swap, [&](std::uint8_t tag, ByteReader& data) {
        if (tag == 1) {
            ReadAttributes(data, fill, outline);
        } else if (tag == 2) {
            const std::uint16_t count = U16(data);
            // Nine bytes a point: two 32-bit coordinates and one node byte. The node bytes follow
            // after all the coordinates, hence the two loops.
            data.CheckCount(count, 9, "path points");
            std::vector<CPoint2D> positions;
            for (std::uint16_t i = 0; i < count; ++i) {
                const double x = I32(data);
                const double y = I32(data);
                CPoint2D p{x, y};
                // The matrix works in the drawing's own units, so it is applied before the scaling
                // to design units.
                m_transformation.TransformPoint(p);
                positions.push_back({ToDesign(p.x), ToDesign(p.y)});
            }
            for (std::uint16_t i = 0; i < count; ++i) {
                const std::uint8_t node = data.ReadU8();
                // The first point starts an outline whatever its node byte says, so the path has a
                // beginning even when that byte is 64 or more.
                const int kind = i == 0 ? PointKind::OutlineStart : PointKindOf(node);
                points.push_back({positions[i], static_cast<short>(kind), {}, {}});
            }
        }
    });
    if (fill == -1 && outline != -1) {
        // An outline without a fill is one line per sub-path.
        std::unique_ptr<ImportedPath> line;
        for (const ContourPoint& point : points) {
            if (!line || (point.kind == PointKind::OutlineStart && !line->points.empty())) {
                if (line)
                    m_paths.push_back(std::move(line));
                line = std::make_unique<ImportedPath>();
                line->group = m_layer;
                line->fillColor = ImportedPath::kNoColor;
                line->lineColor = outline;
                line->lineWidth = 0.0;
            }
            line->points.push_back(point);
        }
        if (line)
            m_paths.push_back(std::move(line));
        return;
    }
    // Everything else stays one path, with its sub-paths told apart by their OutlineStart points,
    // so that holes remain part of the shape.
    auto shape = std::make_unique<ImportedPath>();
    shape->kind = ImportedPath::Kind::Fill;
    shape->group = m_layer;
    shape->fillColor = fill;
    shape->lineColor = outline;
    shape->lineWidth = 0.0;
    shape->points = std::move(points);
    m_paths.push_back(std::move(shape));
}

// Reads one record and carries out its command. Returns the record's full length for ReadPage to
// subtract, or -1 when the page cannot be read further; a jump also corrects `remaining` itself.
long long CCmxReader::ReadPageRecord(ByteReader& file, long long& remaining)
{
    try {
        const std::size_t start = file.Position();
        const std::uint16_t shortLength = U16(file);
        std::uint64_t length = shortLength;
        std::size_t header = 2;
        // A set top bit means that the real length follows in 32 bits, which makes the header 6
        // bytes instead of 2.
        if (static_cast<std::int16_t>(shortLength) < 0) {
            length = U32(file);
            header = 6;
        }
        // A record must hold at least its length and its command.
        if (length < header + 2 || length - header > file.Remaining())
            return -1;
        const std::int16_t signedCommand = I16(file);
        // A command counts the same with either sign; widening to int first lets even -32768 be
        // negated.
        const int command = std::abs(static_cast<int>(signedCommand));
        ByteReader record(file.ReadSpan(static_cast<std::size_t>(length - header - 2)));
        if (command == Command::PolyCurve) {
            ReadPolyCurve(record);
            return static_cast<long long>(length);
        }
        // Done before the tags are read, so a page without a matrix tag starts from the identity
        // and not from the matrix of the page before.
        if (command == Command::PageStart)
            m_transformation = CAffineTransformation();
        CAffineTransformation matrix;
        bool failed = false;
        ForEachTag(record, m_swap, [&](std::uint8_t tag, ByteReader& data) {
            switch (command) {
            case Command::PageStart:
                if (tag == 2)
                    failed = failed || !ReadMatrix(data, m_transformation);
                break;
            case Command::SetMatrix:
                if (tag == 2)
                    failed = failed || !ReadMatrix(data, m_transformation);
                break;
            case Command::PushMatrix:
                if (tag == 1 && !failed) {
                    if (!ReadMatrix(data, matrix)) {
                        failed = true;
                        break;
                    }
                    // Saved only after the new matrix was read in full, so each saved entry
                    // belongs to a matrix that was applied.
                    m_saved.push_back(m_transformation);
                    m_transformation = m_transformation.Multiply(matrix);
                }
                break;
            case Command::Jump:
                if (tag == 1) {
                    const std::uint32_t offset = U32(data);
                    const std::size_t current = start + static_cast<std::size_t>(length);
                    // A jump that does not move on would read the same records again.
                    if (offset <= current || offset > file.Size()) {
                        failed = true;
                        break;
                    }
                    // Takes off the bytes jumped over; ReadPage then subtracts the record itself.
                    // A record of 20 bytes at 100 that jumps to 200 changes the count by 120 - 200
                    // = -80 and then by -20, together the 100 bytes moved.
                    remaining += static_cast<long long>(current) - static_cast<long long>(offset);
                    file.Seek(offset);
                }
                break;
            default:
                break;
            }
        });
        if (failed)
            return -1;
        if (command == Command::LayerStart)
            ++m_layer;
        // A pop without a matching push leaves the transformation as it is.
        if (command == Command::PopMatrix && !m_saved.empty()) {
            m_transformation = m_saved.back();
            m_saved.pop_back();
        }
        return static_cast<long long>(length);
    } catch (const ReadError&) {
        return -1;
    }
}

// Works on the reader of the whole file and not on one of the chunk, because jump offsets count
// from the start of the file. Where it stops does not matter, as Read seeks to the next chunk
// itself.
void CCmxReader::ReadPage(ByteReader& file, std::size_t end)
{
    long long remaining = static_cast<long long>(end - file.Position());
    while (remaining > 0) {
        const long long length = ReadPageRecord(file, remaining);
        if (length < 0)
            break;
        remaining -= length;
    }
}

void CCmxReader::ReadColourTable(ByteReader& chunk)
{
    const std::uint16_t count = U16(chunk);
    // Entries are numbered from 1 by their place in the table, which leaves 0 free to mean "no
    // colour" in Resolve.
    for (int i = 1; i <= count && !chunk.AtEnd(); ++i) {
        int model = -1;
        std::uint32_t colour = 0;
        bool first = true;
        ForEachTag(chunk, m_swap, [&](std::uint8_t tag, ByteReader& data) {
            // The colour model has to come before the values; a tag 2 met without one falls to the
            // default case and gives 0.
            if (tag == 1 && first && data.Remaining() >= 2) {
                model = data.ReadU8();
                first = false;
                return;
            }
            if (tag != 2)
                return;
            const auto byte = [&]() { return static_cast<double>(data.ReadU8()); };
            switch (model) {
            case 2: {
                // Declarators are evaluated from left to right, so the bytes are taken in file
                // order. Models 2 and 3 differ only in scale, percent against 255.
                const double c = byte() / 100, m = byte() / 100, y = byte() / 100, k = byte() / 100;
                colour = CmykToRgb(c, m, y, k);
                break;
            }
            case 3: {
                const double c = byte() / 255, m = byte() / 255, y = byte() / 255, k = byte() / 255;
                colour = CmykToRgb(c, m, y, k);
                break;
            }
            case 4: {
                const double c = byte() / 100, m = byte() / 100, y = byte() / 100;
                colour = CmykToRgb(c, m, y, 0.0);
                break;
            }
            case 5: {
                const double r = byte(), g = byte(), b = byte();
                colour = Rgb(r, g, b);
                break;
            }
            case 6: {
                const double hue = U16(data);
                const double s = byte() / 100, v = byte() / 100;
                colour = HsbToRgb(hue, s, v);
                break;
            }
            case 7: {
                const double hue = U16(data);
                const double l = byte() / 100, s = byte() / 100;
                colour = HlsToRgb(hue, l, s);
                break;
            }
            case 8:
                colour = data.ReadU8() == 0 ? MakeColorRef(255, 255, 255) : 0;
                break;
            case 9: {
                const double grey = byte();
                colour = Rgb(grey, grey, grey);
                break;
            }
            case 10: {
                const double y = byte(), iq = byte(), q = byte();
                colour = Rgb(std::clamp(y + 0.956 * iq + 0.621 * q, 0.0, 255.0),
                    std::clamp(y - 0.272 * iq - 0.647 * q, 0.0, 255.0),
                    std::clamp(y - 1.105 * iq + 1.702 * q, 0.0, 255.0));
                break;
            }
            default:
                colour = 0;
                break;
            }
        });
        // Stored even when the entry held no colour tag, so the numbers of the entries after it
        // still match.
        m_colours[i] = colour;
    }
}

void CCmxReader::ReadOutlineTable(ByteReader& chunk)
{
    const std::uint16_t count = U16(chunk);
    for (int i = 1; i <= count && !chunk.AtEnd(); ++i) {
        bool first = true;
        ForEachTag(chunk, m_swap, [&](std::uint8_t tag, ByteReader& data) {
            // Only the first tag 1 that is long enough counts. An entry without one is not stored,
            // and Resolve then finds nothing under its number.
            if (tag != 1 || !first || data.Remaining() < kLeastTableFields)
                return;
            first = false;
            Outline outline;
            for (std::uint16_t& field : outline.fields)
                field = U16(data);
            m_outlines[i] = outline;
        });
    }
}

void CCmxReader::ReadPenTable(ByteReader& chunk)
{
    const std::uint16_t count = U16(chunk);
    for (int i = 1; i <= count && !chunk.AtEnd(); ++i) {
        bool first = true;
        ForEachTag(chunk, m_swap, [&](std::uint8_t tag, ByteReader& data) {
            if (tag != 1 || !first || data.Remaining() < kLeastTableFields)
                return;
            first = false;
            m_pens[i] = Pen{I32(data)};
        });
    }
}

// Replaces the numbers in a path by what the tables hold. Must run once for each path, since
// afterwards the same fields contain colours that would be taken for numbers again.
void CCmxReader::Resolve(ImportedPath& path) const
{
    const int fillNumber = path.fillColor & 0xffff;
    if (fillNumber != 0)
        if (const auto found = m_colours.find(fillNumber); found != m_colours.end())
            path.fillColor = static_cast<int>(found->second);
    // The line's number leads to an outline entry, whose field 2 names the colour and field 4 the
    // pen.
    const int outlineNumber = path.lineColor & 0xffff;
    if (outlineNumber == 0)
        return;
    const auto outline = m_outlines.find(outlineNumber);
    if (outline == m_outlines.end())
        return;
    const int colourNumber = outline->second.fields[2];
    if (colourNumber != 0)
        if (const auto found = m_colours.find(colourNumber); found != m_colours.end())
            path.lineColor = static_cast<int>(found->second);
    const int penNumber = outline->second.fields[4];
    if (penNumber != 0)
        if (const auto pen = m_pens.find(penNumber); pen != m_pens.end())
            path.lineWidth = std::max(1.0, ToDesign(pen->second.width));
}

// The tables, transformation and layer count stay in the reader after the call; only the path list
// is emptied. ImportCmx uses a new reader for its file.
int CCmxReader::Read(std::span<const std::uint8_t> bytes, CVectorConversion::PathList& output)
{
    int result = 1;
    try {
        ByteReader file(bytes);
        // This byte order holds for the chunk sizes only; the contents follow m_swap from the
        // "cont" chunk.
        m_swapChunks = ChunkId(file) == "RIFX";
        file.Seek(kHeaderBytes);
        while (file.Remaining() >= 8) {
            const std::string id = ChunkId(file);
            const auto size = static_cast<std::int32_t>(m_swapChunks ? file.ReadU32BE() : file.ReadU32LE());
            if (size < 0)
                break;
            const std::size_t start = file.Position();
            // A chunk that claims more than the file holds is read as far as it goes, and the
            // check at the end of the loop then stops the walk.
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(size), file.Remaining());
            const std::size_t end = start + length;
            ByteReader chunk(bytes.subspan(start, length));
            try {
                if (id == "cont" && !ReadHeader(chunk)) {
                    // Drops paths already read as well, so a result of 0 adds nothing to the
                    // output.
                    result = 0;
                    m_paths.clear();
                    break;
                }
                if (id == "page")
                    ReadPage(file, end);
                else if (id == "rclr")
                    ReadColourTable(chunk);
                else if (id == "rotl")
                    ReadOutlineTable(chunk);
                else if (id == "rpen")
                    ReadPenTable(chunk);
            } catch (const ReadError&) {
                // A damaged table ends that table; what was read of it stays.
            }
            // Chunks are padded to an even length: one of 13 bytes whose data starts at 20 ends at
            // 33, and the next begins at 34.
            const std::size_t next = end + (static_cast<std::size_t>(size) & 1u);
            if (next > bytes.size() || static_cast<std::size_t>(size) > length)
                break;
            file.Seek(next);
        }
    } catch (const ReadError&) {
        // A file that ends early still gives the paths read until then.
    }
    for (auto& path : m_paths) {
        Resolve(*path);
        output.push_back(std::move(path));
    }
    m_paths.clear();
    return result;
}

// The design is not touched until at least one object was built, so a false result leaves it
// unchanged.
bool ImportCmx(const std::filesystem::path& path, CDesign& target, const CPrjDefaults& defaults)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CVectorConversion context;
    CCmxReader reader;
    if (reader.Read(bytes, context.Paths()) == 0)
        return false;
    std::vector<std::unique_ptr<COutlines>> built;
    // Scale 1 and offsets 0, because Read has already brought the points to design units.
    context.BuildVectorObjects(built, 1.0, 0.0, 0.0, nullptr, defaults);
    if (built.empty())
        return false;
    for (auto& object : built) {
        std::unique_ptr<COutlines> converted = object->ConvertLegacy(nullptr, 1);
        // When the conversion gives nothing, the object is added as it was built; ownership passes
        // to the design either way.
        target.AddChild(converted ? std::move(converted) : std::move(object));
    }
    return true;
}

} // namespace corvantia
