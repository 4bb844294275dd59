// The stored form of an analysed block, as design files hold it.
#include "tools/blockconverter/records/AnalysedBlock.h"

#include "platform/io/ByteReader.h"
#include "tools/blockconverter/records/ByteSink.h"

#include <numeric>

namespace corvantia::kestrol {

namespace {

// Bytes per stored element, which Read uses to check counts against the data before making room.
// They must match the fields written below: 10 is two floats and two bytes, 24 is four floats, two
// 16-bit marks and a 32-bit spare, and 9 is a point without its spare byte.
constexpr std::size_t kStoredPointSize = 10;
constexpr std::size_t kStoredRungSize = 24;
constexpr std::size_t kStoredStitchSize = 9;
constexpr std::size_t kStoredPairSize = 8;

void WritePoint(ByteSink& sink, const StitchPoint& point)
{
    sink.F32(point.x);
    sink.F32(point.y);
    sink.U8(point.flag);
    sink.U8(point.spare);
}

void WriteSizes(ByteSink& sink, const SizeList& sizes)
{
    sink.U32(std::uint32_t(sizes.size()));
    for (std::int32_t size : sizes)
        sink.I32(size);
}

// Only points covered by the sizes are written, since the reader takes their number from the sum:
// sizes 4 and 5 with 11 points write 9. The sizes must not add up to more points than there are.
void WriteGroupedPoints(ByteSink& sink, const PointList& points, const SizeList& sizes)
{
    WriteSizes(sink, sizes);
    // The start value sets the type of the sum, so it is 64 bits wide and large sizes do not
    // overflow it.
    const std::int64_t total = std::accumulate(sizes.begin(), sizes.end(), std::int64_t{0});
    for (std::size_t i = 0; i < points.size() && std::int64_t(i) < total; ++i)
        WritePoint(sink, points[i]);
}

void WriteRung(ByteSink& sink, const Rung& rung)
{
    sink.F32(rung.leftX);
    sink.F32(rung.leftY);
    sink.F32(rung.rightX);
    sink.F32(rung.rightY);
    sink.I16(rung.leftMark);
    sink.I16(rung.rightMark);
    sink.U32(rung.spare);
}

void WriteString(ByteSink& sink, const std::string& text)
{
    sink.U32(std::uint32_t(text.size()));
    sink.Text(text);
}

void WriteNames(ByteSink& sink, const std::vector<std::string>& names)
{
    sink.U32(std::uint32_t(names.size()));
    for (const std::string& name : names)
        WriteString(sink, name);
}

/// Reads a list of group sizes and checks that the elements they add up to can still follow.
SizeList ReadSizes(ByteReader& reader, std::size_t elementSize, std::size_t& total)
{
    const std::uint32_t count = reader.ReadU32LE();
    // Checked before the vector is made, so that a damaged count fails instead of asking for a
    // huge amount of memory.
    reader.CheckCount(count, 4, "group sizes");
    SizeList sizes(count);
    std::uint64_t sum = 0;
    for (std::int32_t& size : sizes) {
        size = reader.ReadI32LE();
        // Has to come before the cast, which would turn -1 into a huge unsigned number.
        if (size < 0)
            reader.Fail("a negative group size");
        sum += std::uint64_t(size);
    }
    // Callers resize their lists to this total, so it is checked first. Sizes 4 and 5 of ten-byte
    // points need 90 bytes.
    reader.CheckCount(sum, elementSize, "grouped elements");
    total = std::size_t(sum);
    return sizes;
}

StitchPoint ReadPoint(ByteReader& reader)
{
    StitchPoint point;
    point.x = reader.ReadF32LE();
    point.y = reader.ReadF32LE();
    point.flag = reader.ReadU8();
    point.spare = reader.ReadU8();
    return point;
}

void ReadGroupedPoints(ByteReader& reader, PointList& points, SizeList& sizes)
{
    std::size_t total = 0;
    sizes = ReadSizes(reader, kStoredPointSize, total);
    points.resize(total);
    for (StitchPoint& point : points)
        point = ReadPoint(reader);
}

Rung ReadRung(ByteReader& reader)
{
    Rung rung;
    rung.leftX = reader.ReadF32LE();
    rung.leftY = reader.ReadF32LE();
    rung.rightX = reader.ReadF32LE();
    rung.rightY = reader.ReadF32LE();
    rung.leftMark = reader.ReadI16LE();
    rung.rightMark = reader.ReadI16LE();
    rung.spare = reader.ReadU32LE();
    return rung;
}

std::string ReadText(ByteReader& reader)
{
    const std::uint32_t length = reader.ReadU32LE();
    // Checked before the text is read; a length of exactly 259 is still accepted.
    if (length > AnalysedBlock::kMaxTextLength)
        reader.Fail("a text longer than 259 characters");
    return reader.ReadString(length);
}

std::vector<std::string> ReadNames(ByteReader& reader)
{
    const std::uint32_t count = reader.ReadU32LE();
    // Each text takes at least the four bytes of its length, even when it is empty.
    reader.CheckCount(count, 4, "texts");
    std::vector<std::string> names(count);
    for (std::string& name : names)
        name = ReadText(reader);
    return names;
}

} // namespace

// Read mirrors this order field by field, so both must change together. Neither kind nor state is
// written, and the caller has to supply the kind again because Read chooses between the two
// layouts by it. A single without stitches takes 16 bytes: 2 for the tag, 10 for position, code
// and filler, and 4 for the count.
void AnalysedBlock::Write(ByteSink& sink, bool withStitches) const
{
    sink.I16(tag);
    if (kind != kSingle && params && geometry) {
        sink.Bytes(params->bytes);
        const BlockGeometry& g = *geometry;
        sink.F32(g.entryPoint.x);
        sink.F32(g.entryPoint.y);
        sink.F32(g.exitPoint.x);
        sink.F32(g.exitPoint.y);
        WriteGroupedPoints(sink, g.points, g.contourSizes);
        WriteSizes(sink, g.rungCount);
        // Same rule as for grouped points: rungs past the sum of the counts are left out.
        const std::int64_t rungTotal = std::accumulate(g.rungCount.begin(), g.rungCount.end(), std::int64_t{0});
        for (std::size_t i = 0; i < g.rungs.size() && std::int64_t(i) < rungTotal; ++i)
            WriteRung(sink, g.rungs[i]);
        WriteGroupedPoints(sink, g.inner, g.innerSizes);
        WriteGroupedPoints(sink, g.listA, g.listASizes);
        WriteNames(sink, g.namesA);
        WriteGroupedPoints(sink, g.listB, g.listBSizes);
        WriteNames(sink, g.namesB);
        sink.U32(std::uint32_t(g.pairs.size()));
        for (const FloatPoint& pair : g.pairs) {
            sink.F32(pair.x);
            sink.F32(pair.y);
        }
        WriteString(sink, g.text);
    } else {
        sink.F32(position.x);
        sink.F32(position.y);
        sink.U8(functionCode);
        // Filler that Read steps over.
        sink.U8(0);
    }
    // The count is written even when the stitches are not, because Read expects one in either
    // case.
    sink.U32(withStitches ? std::uint32_t(stitches.size()) : 0);
    if (!withStitches)
        return;
    for (const StitchPoint& stitch : stitches) {
        sink.F32(stitch.x);
        sink.F32(stitch.y);
        sink.U8(stitch.flag);
    }
}

void AnalysedBlock::Read(ByteReader& reader)
{
    tag = reader.ReadI16LE();
    if (kind != kSingle && params && geometry) {
        const auto stored = reader.ReadSpan(StitchParams::kSize);
        std::copy(stored.begin(), stored.end(), params->bytes.begin());
        // Runs once all the stored bytes are in place.
        params->RepairAfterReading();
        BlockGeometry& g = *geometry;
        // Items in braces are evaluated from left to right, which keeps x before y; the arguments
        // of an ordinary function call have no such guaranteed order.
        g.entryPoint = {reader.ReadF32LE(), reader.ReadF32LE()};
        g.exitPoint = {reader.ReadF32LE(), reader.ReadF32LE()};
        ReadGroupedPoints(reader, g.points, g.contourSizes);
        std::size_t rungTotal = 0;
        g.rungCount = ReadSizes(reader, kStoredRungSize, rungTotal);
        g.rungs.resize(rungTotal);
        for (Rung& rung : g.rungs)
            rung = ReadRung(reader);
        ReadGroupedPoints(reader, g.inner, g.innerSizes);
        ReadGroupedPoints(reader, g.listA, g.listASizes);
        g.namesA = ReadNames(reader);
        ReadGroupedPoints(reader, g.listB, g.listBSizes);
        g.namesB = ReadNames(reader);
        const std::uint32_t pairCount = reader.ReadU32LE();
        reader.CheckCount(pairCount, kStoredPairSize, "pairs");
        g.pairs.resize(pairCount);
        for (FloatPoint& pair : g.pairs)
            pair = {reader.ReadF32LE(), reader.ReadF32LE()};
        g.text = ReadText(reader);
    } else {
        position = {reader.ReadF32LE(), reader.ReadF32LE()};
        functionCode = reader.ReadU8();
        reader.ReadU8();
    }
    const std::uint32_t stitchCount = reader.ReadU32LE();
    reader.CheckCount(stitchCount, kStoredStitchSize, "stitches");
    stitches.resize(stitchCount);
    for (StitchPoint& stitch : stitches) {
        stitch.x = reader.ReadF32LE();
        stitch.y = reader.ReadF32LE();
        stitch.flag = reader.ReadU8();
        // The spare byte is not stored for stitches, and resize keeps old elements, so it is reset
        // here.
        stitch.spare = 0;
    }
}

} // namespace corvantia::kestrol
