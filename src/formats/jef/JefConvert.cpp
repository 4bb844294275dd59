#include "formats/jef/JefConvert.h"

#include "formats/dst/DstRecord.h"
#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefLayout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace corvantia {

namespace {

using namespace Jef;

constexpr int kMaxMoveStep = 127;
constexpr std::uint8_t kExpTrimCode = 0x80;
constexpr std::uint8_t kExpTrimMark = 0x07;
/// Marked moves that end this close to a full step take one record more, so the mark fits.
constexpr int kMarkedRemainderLimit = 120;

/// Where the stitch data goes: either counted, for the size pass, or written into the image. Both keep the
/// extents so that the two passes stay one walk.
class StitchSink {
public:
    explicit StitchSink(std::uint8_t* out) : m_out(out) { }

    void Put2(std::uint8_t a, std::uint8_t b)
    {
        if (m_out) {
            m_out[m_size] = a;
            m_out[m_size + 1] = b;
        }
        m_size += 2;
    }
    void Stitch(int dx, int dy)
    {
        Put2(static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy));
        m_extents.Move(dx, dy);
    }
    void Function(std::uint8_t code, int dx, int dy)
    {
        Put2(kEscape, code);
        Put2(static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy));
        m_extents.Move(dx, dy);
    }
    void End() { Put2(kEscape, kEnd); }

    int Size() const { return m_size; }
    JefExtents Extents() const { return m_extents.Extents(); }

private:
    std::uint8_t* m_out;
    int m_size = 0;
    JefExtentTracker m_extents;
};

/// Reads an expanded stream record by record; a record cut off by the end of the stream ends it.
class ExpCursor {
public:
    ExpCursor(const std::uint8_t* data, int length) : m_data(data), m_length(std::max(length, 0)) { }

    bool Has(int bytes) const { return m_pos + bytes <= m_length; }
    bool AtEnd() const { return !Has(2); }
    std::uint8_t At(int offset) const { return m_data[m_pos + offset]; }
    int Signed(int offset) const { return static_cast<std::int8_t>(At(offset)); }
    bool IsEscape() const { return At(0) == kEscape; }
    bool IsMoveOf(bool marked) const
    {
        if (!Has(4) || !IsEscape())
            return false;
        return marked ? At(1) == kMarkedMove : (At(1) == kMove || At(1) == kMoveAlt);
    }
    bool IsStitch() const { return Has(2) && !IsEscape(); }
    void Advance(int bytes) { m_pos += bytes; }

private:
    const std::uint8_t* m_data;
    int m_length;
    int m_pos = 0;
};

/// The trim record of expanded files, 80 80 07 00.
bool IsExpTrim(const ExpCursor& in)
{
    return in.Has(4) && in.IsEscape() && in.At(1) == kExpTrimCode && in.At(2) == kExpTrimMark;
}

int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

/// A run of moves of one family, with the stitch that follows it, rewritten as the fewest moves of at most one
/// signed byte per step; a marked run starts with a move that carries the mark.
void MergeMoveRun(ExpCursor& in, StitchSink& out, bool marked)
{
    int sumX = 0, sumY = 0;
    while (in.IsMoveOf(marked)) {
        sumX += in.Signed(2);
        sumY += in.Signed(3);
        in.Advance(4);
    }
    const bool withStitch = in.IsStitch();
    if (withStitch) {
        sumX += in.Signed(0);
        sumY += in.Signed(1);
        in.Advance(2);
    }
    const int absX = std::abs(sumX), absY = std::abs(sumY);
    const int longest = std::max(absX, absY);
    const int mark = marked ? 1 : 0;
    int records;
    if (longest <= kMaxMoveStep) {
        records = 1 + mark;
    } else {
        const int remainder = longest % kMaxMoveStep;
        records = longest / kMaxMoveStep;
        if (!withStitch && remainder > 0)
            ++records;
        if (marked && remainder >= kMarkedRemainderLimit)
            ++records;
    }
    const int divisions = records + (withStitch ? 1 : 0);
    auto stepOf = [&](int total) {
        const int step = CeilDiv(total, divisions);
        return step == kMarkedStep ? kMarkedStep + 1 : step;
    };
    const int stepX = stepOf(absX), stepY = stepOf(absY);
    const int signX = sumX >= 0 ? 1 : -1, signY = sumY >= 0 ? 1 : -1;
    int restX = absX, restY = absY;
    for (int i = 0; i < records; ++i) {
        int a = std::min(restX, stepX);
        int b = std::min(restY, stepY);
        if (marked && i == 0)
            (a > b ? a : b) = kMarkedStep;
        out.Function(kMove, signX * a, signY * b);
        restX -= a;
        restY -= b;
    }
    if (withStitch)
        out.Stitch(signX * restX, signY * restY);
}

/// The stitch data of a JEF image from an expanded stream; answers whether the stream had its own end record.
void WriteExpStitchData(const std::uint8_t* exp, int length, StitchSink& out)
{
    ExpCursor in(exp, length);
    if (!in.IsMoveOf(false))
        out.Function(kMove, 0, 0);
    while (!in.AtEnd()) {
        if (!in.IsEscape()) {
            out.Stitch(in.Signed(0), in.Signed(1));
            in.Advance(2);
            continue;
        }
        const std::uint8_t code = in.At(1);
        if (code == kEnd) {
            out.End();
            return;
        }
        if (IsExpTrim(in)) {
            // A JEF design has no trim; the whole record goes, so that its mark is not sewn as a stitch.
            in.Advance(4);
            continue;
        }
        if (code == kColorChange || code == kMove || code == kMoveAlt || code == kMarkedMove) {
            if (!in.Has(4))
                break;
            if (code == kColorChange) {
                const int dx = in.Signed(2), dy = in.Signed(3);
                out.Function(kColorChange, 0, 0);
                if (dx != 0 || dy != 0)
                    out.Function(kMove, dx, dy);
                in.Advance(4);
            } else {
                MergeMoveRun(in, out, code == kMarkedMove);
            }
            continue;
        }
        in.Advance(2);
    }
    out.End();
}

/// Fills in the header and the colour tables in front of stitch data already written, and the padding after it.
int FinishImage(std::uint8_t* jef, int colors, const StitchSink& stitches)
{
    const int stitchOffset = kHeaderSize + 8 * colors;
    JefHeader header;
    header.stitchOffset = static_cast<std::uint32_t>(stitchOffset);
    header.version = kVersion;
    header.StampDate();
    header.colors = static_cast<std::uint32_t>(colors);
    header.stitchUnits = static_cast<std::uint32_t>(stitches.Size() / 2);
    header.hoopCode = kConvertedHoop;
    header.SetExtents(stitches.Extents());
    header.Write({jef, static_cast<std::size_t>(kHeaderSize)});
    for (int i = 0; i < colors; ++i) {
        PutU32(jef + kHeaderSize + 4 * i, 0);
        PutU32(jef + kHeaderSize + 4 * (colors + i), kConvertedColorType);
    }
    int size = stitchOffset + stitches.Size();
    while (size % 4 != 0)
        jef[size++] = 0;
    return size;
}

int CountColorChanges(const std::uint8_t* exp, int length)
{
    ExpCursor in(exp, length);
    int changes = 0;
    while (!in.AtEnd()) {
        if (!in.IsEscape()) {
            in.Advance(2);
            continue;
        }
        const std::uint8_t code = in.At(1);
        if (code == kEnd)
            break;
        const bool fourBytes
            = code == kColorChange || code == kMove || code == kMoveAlt || code == kMarkedMove || IsExpTrim(in);
        // A record cut off by the end of the stream ends it, as in the conversion.
        if (fourBytes && !in.Has(4))
            break;
        if (code == kColorChange)
            ++changes;
        in.Advance(fourBytes ? 4 : 2);
    }
    return changes;
}

/// The kind of a DST record as the conversion reads it: byte 2's top bits, where a colour-change record is the
/// end only when no move of 9, 27 or 81 in y is set in it but both of byte 2's y bits are; any other record that
/// is neither a jump nor a colour change is a stitch.
DstKind ConversionKind(const std::uint8_t* record)
{
    constexpr std::uint8_t kYNines = 0x30;
    switch (record[2] & DstControl::kKindMask) {
    case DstControl::kJump:
        return DstKind::Jump;
    case DstControl::kColorChange:
        return (record[0] & kYNines) == 0 && (record[1] & kYNines) == 0 && (record[2] & kYNines) == kYNines
            ? DstKind::End
            : DstKind::ColorChange;
    default:
        return DstKind::Stitch;
    }
}

/// The stitch data of a JEF image from the records of a DST image; false when it has no end record. The records
/// sew as the program reads them back: a sequin-mode switch sews nothing, and a jump in sequin mode drops a sequin,
/// so the needle goes in at its end.
bool WriteDstStitchData(const std::uint8_t* dst, int length, StitchSink& out, int& colors)
{
    colors = 1;
    if (ConversionKind(dst + kDstHeaderSize) != DstKind::Jump)
        out.Function(kMove, 0, 0);
    bool sequinMode = false;
    for (int at = kDstHeaderSize; at + kDstRecordSize <= length; at += kDstRecordSize) {
        const DstRecord record = DecodeDstRecord(dst + at);
        if (record.kind == DstKind::Sequin) {
            sequinMode = !sequinMode;
            continue;
        }
        switch (ConversionKind(dst + at)) {
        case DstKind::End:
            out.End();
            return true;
        case DstKind::Jump:
            if (sequinMode)
                out.Stitch(record.dx, record.dy);
            else
                out.Function(kMove, record.dx, record.dy);
            break;
        case DstKind::ColorChange:
            out.Function(kColorChange, 0, 0);
            out.Function(kMove, record.dx, record.dy);
            ++colors;
            break;
        default:
            out.Stitch(record.dx, record.dy);
            break;
        }
    }
    return false;
}

bool IsConvertibleDst(const std::uint8_t* dst, int length)
{
    return dst && length >= kDstHeaderSize + kDstRecordSize;
}

std::vector<std::uint8_t> ConvertWhole(const std::vector<std::uint8_t>& input, bool isDst)
{
    if (input.empty() || input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4))
        return {};
    const int length = static_cast<int>(input.size());
    int colors = 0;
    const int size
        = isDst ? ComputeJefSizeFromDst(input.data(), length) : ComputeJefSizeFromExp(input.data(), length, &colors);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size), 0);
    int written = 0;
    const bool converted = isDst ? ConvertDstToJef(input.data(), length, image.data(), &written)
                                 : ConvertExpToJef(input.data(), length, image.data(), &written);
    if (!converted)
        return {};
    colors = static_cast<int>(GetU32(image.data() + 24));
    std::vector<JefColorCode> codes;
    for (int i = 0; i < colors; ++i)
        codes.emplace_back(i, i + 1);
    AssignColorCodes(image.data(), codes.data(), static_cast<int>(codes.size()));
    return image;
}

} // namespace

int CountExpColors(const std::uint8_t* exp, int length)
{
    return exp ? 1 + CountColorChanges(exp, length) : 1;
}

int ComputeJefSizeFromExp(const std::uint8_t* exp, int length, int* colors)
{
    const int count = CountExpColors(exp, length);
    if (colors)
        *colors = count;
    StitchSink counter(nullptr);
    if (exp)
        WriteExpStitchData(exp, length, counter);
    return RoundUpToFour(kHeaderSize + 8 * count + counter.Size());
}

bool ConvertExpToJef(const std::uint8_t* exp, int length, std::uint8_t* jef, int* size)
{
    if (!exp || !jef)
        return false;
    const int colors = CountExpColors(exp, length);
    StitchSink writer(jef + kHeaderSize + 8 * colors);
    WriteExpStitchData(exp, length, writer);
    const int written = FinishImage(jef, colors, writer);
    if (size)
        *size = written;
    return true;
}

int ComputeJefSizeFromDst(const std::uint8_t* dst, int length)
{
    if (!IsConvertibleDst(dst, length))
        return 0;
    StitchSink counter(nullptr);
    int colors = 1;
    if (!WriteDstStitchData(dst, length, counter, colors))
        return 0;
    return RoundUpToFour(kHeaderSize + 8 * colors + counter.Size());
}

bool ConvertDstToJef(const std::uint8_t* dst, int length, std::uint8_t* jef, int* size)
{
    if (!jef || !IsConvertibleDst(dst, length))
        return false;
    // The colour count decides where the stitch data starts, so it is counted first.
    StitchSink counter(nullptr);
    int colors = 1;
    if (!WriteDstStitchData(dst, length, counter, colors))
        return false;
    StitchSink writer(jef + kHeaderSize + 8 * colors);
    WriteDstStitchData(dst, length, writer, colors);
    const int written = FinishImage(jef, colors, writer);
    if (size)
        *size = written;
    return true;
}

void AssignColorCodes(std::uint8_t* jef, const JefColorCode* pairs, int count)
{
    if (!jef || !pairs)
        return;
    const int colors = static_cast<int>(GetU32(jef + 24));
    for (int i = 0; i < colors; ++i) {
        const JefColorCode* pair = std::find_if(pairs, pairs + count, [i](const auto& p) { return p.first == i; });
        if (pair != pairs + count)
            PutU32(jef + kHeaderSize + 4 * i, static_cast<std::uint32_t>(pair->second));
    }
}

std::vector<std::uint8_t> ConvertExpFileToJef(const std::filesystem::path& path)
{
    return ConvertWhole(ReadFileBytes(path), false);
}

std::vector<std::uint8_t> ConvertDstFileToJef(const std::filesystem::path& path)
{
    return ConvertWhole(ReadFileBytes(path), true);
}

} // namespace corvantia
