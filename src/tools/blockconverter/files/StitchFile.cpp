/*
 * Turns a CRefDesign into a stitch file and back, and reads the key figures of such a file without
 * loading it. Writing builds the whole image in a CGlobalMemFile, in the order summary, stitch
 * records, end marker and colour trailer, and saves it only after every stitch has passed the
 * checks. Reading walks the same order into the design's raw stitches, which LoadStitchFile then
 * turns into function blocks. Fields carry no tags, so WriteRecord and ReadRecord, and likewise
 * WriteTrailer and ReadTrailer, have to change together.
 */
#include "tools/blockconverter/files/StitchFile.h"

#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/DesignSummary.h"
#include "tools/blockconverter/files/FileHelpers.h"
#include "tools/blockconverter/files/GlobalMemFile.h"
#include "tools/blockconverter/records/StitchCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace corvantia::kestrol {

namespace {

constexpr std::int32_t kRecordsStart = 256;
constexpr std::int32_t kTrailerOffsetAt = 252;
constexpr std::uint8_t kEscape = 127;
// A byte that reads as a signed number up to this is the first half of a move, which leaves 121 to
// 127 free for codes.
constexpr std::int32_t kLargestShortMove = 120;
constexpr std::int32_t kSmallestShortMove = -127;
constexpr std::uint8_t kTrailerVersion = 3;
// ReadTrailer skips the stored count and fills EntryValues by the array's own size, so this number
// and that array must agree.
constexpr std::int32_t kEntryCount = 20;
constexpr std::int32_t kExtraCount = 10;
constexpr std::int32_t kColourMarker = 0xffffff;
constexpr std::size_t kTrailerPadding = 90;
constexpr std::int32_t kInfoBytes = 50;

/// Half away from zero, clamped to 32 bits; NaN gives 0.
std::int32_t RoundAway(double v)
{
    // Converting NaN to an integer is undefined, and the clamp would let it through.
    if (std::isnan(v))
        return 0;
    const double r = std::round(v);
    return std::int32_t(std::clamp(
        r, double(std::numeric_limits<std::int32_t>::min()), double(std::numeric_limits<std::int32_t>::max())));
}

// Writer and reader share this list of codes that may follow the escape byte. A code in one of the
// gaps, such as 5 or 51, makes ReadStitchFile return 0.
bool AcceptedFunction(int code)
{
    return (code >= 0 && code <= 4) || (code >= 8 && code <= 32) || (code >= 36 && code <= 50)
        || (code >= 52 && code <= 56) || (code >= 58 && code <= 68) || code == 70 || code == 72 || code == 112
        || code == 119 || code == 127;
}

/// Whether a record of this code reads back as it was written: the plain stitch and jump codes, or a function
/// code that the reader accepts after the escape byte, which must not be the end marker itself.
bool WritableCode(int code)
{
    return code == kLongStitchCode || code == kLongJumpCode || (code != kEscape && AcceptedFunction(code));
}

/// Whether the move fits the two 16-bit numbers of the long records.
bool FitsLong(std::int64_t dx, std::int64_t dy)
{
    // The arguments are 64 bits wide because the distance between two 32-bit positions can itself
    // exceed 32 bits.
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
    return dx >= lo && dx <= hi && dy >= lo && dy <= hi;
}

bool FitsShort(std::int32_t dx, std::int32_t dy)
{
    return dx >= kSmallestShortMove && dx <= kLargestShortMove && dy >= kSmallestShortMove && dy <= kLargestShortMove;
}

void WriteLongMove(CGlobalMemFile& file, std::int32_t dx, std::int32_t dy)
{
    file.WriteShort(std::int16_t(dx));
    file.WriteShort(std::int16_t(dy));
}

// Chooses the layout by the code and the size of the move. A short plain stitch takes two bytes
// and no code, so dx 5, dy -10 becomes 5, 246. A short jump or function takes four bytes, a long
// stitch or jump five, and a function with a long move seven. The caller must have checked code
// and move, since the casts keep only the low bits.
void WriteRecord(CGlobalMemFile& file, int code, std::int32_t dx, std::int32_t dy)
{
    // A move of 121 would look like a code in one byte, so the stitch goes out under the long code
    // and also reads back with it.
    if ((code == kStitchCode || code == kJumpCode) && !FitsShort(dx, dy))
        code = code == kStitchCode ? kLongStitchCode : kLongJumpCode;
    if (code == kStitchCode) {
        file.WriteByte(std::uint8_t(dx));
        file.WriteByte(std::uint8_t(dy));
    } else if (code == kJumpCode) {
        for (const int b : {int(kEscape), code, int(dx), int(dy)})
            file.WriteByte(std::uint8_t(b));
    } else if (code == kLongStitchCode || code == kLongJumpCode) {
        file.WriteByte(std::uint8_t(code));
        WriteLongMove(file, dx, dy);
    } else if (std::abs(dx) < kLargestShortMove && std::abs(dy) < kLargestShortMove) {
        for (const int b : {int(kEscape), code, int(dx), int(dy)})
            file.WriteByte(std::uint8_t(b));
    } else {
        file.WriteByte(kEscape);
        file.WriteByte(std::uint8_t(code));
        // Tells ReadRecord that two 16-bit numbers follow; the stitch keeps its function code. A
        // move of 120 already comes here, as the short form above stops at 119.
        file.WriteByte(kLongJumpCode);
        WriteLongMove(file, dx, dy);
    }
}

void WriteBytes(CGlobalMemFile& file, const std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        file.WriteByte(bytes[k]);
}

void WriteTrailer(CGlobalMemFile& file, const CRefDesign& design)
{
    file.WriteByte(kTrailerVersion);
    file.WriteInt(kEntryCount);
    for (const std::int32_t v : design.EntryValues)
        file.WriteInt(v);
    file.WriteInt(design.ColourTableValue);
    file.WriteInt(kColourMarker);
    file.WriteInt(1);
    for (std::size_t k = 0; k < kTrailerPadding; ++k)
        file.WriteByte(0);
    for (const ColourEntry& entry : design.colours) {
        std::uint8_t length[sizeof(double)];
        std::memcpy(length, &entry.threadLength, sizeof length);
        WriteBytes(file, length, sizeof length);
        file.WriteInt(entry.stitchCount);
        std::array<char, 10> code = entry.code;
        code.back() = '\0';
        WriteBytes(file, reinterpret_cast<const std::uint8_t*>(code.data()), code.size());
        WriteBytes(file, entry.extra6.data(), entry.extra6.size());
        WriteBytes(file, entry.extra4.data(), entry.extra4.size());
        WriteBytes(file, entry.extra30.data(), entry.extra30.size());
    }
    // The texts follow the fixed fields of all colours, so they need a second pass here and in
    // ReadTrailer.
    for (const ColourEntry& entry : design.colours)
        WriteBytes(file, reinterpret_cast<const std::uint8_t*>(entry.text.data()), entry.text.size());
    file.WriteInt(kExtraCount);
    for (const std::int32_t v : design.ExtraValues)
        file.WriteInt(v);
}

bool ReadBytes(CGlobalMemFile& file, std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        if (!file.ReadByte(bytes[k]))
            return false;
    return true;
}

bool ReadLongMove(CGlobalMemFile& file, std::int32_t& dx, std::int32_t& dy)
{
    std::int16_t x = 0, y = 0;
    if (!file.ReadShort(x) || !file.ReadShort(y))
        return false;
    dx = x, dy = y;
    return true;
}

bool ReadShortMove(CGlobalMemFile& file, std::int8_t first, std::int32_t& dx, std::int32_t& dy)
{
    std::uint8_t second = 0;
    if (!file.ReadByte(second))
        return false;
    dx = first, dy = std::int8_t(second);
    return true;
}

enum class RecordRead { stitch, end, error };

/// One record; reaching the end of the file counts as the end marker.
RecordRead ReadRecord(CGlobalMemFile& file, int& code, std::int32_t& dx, std::int32_t& dy)
{
    std::uint8_t byte = 0;
    if (!file.ReadByte(byte))
        return RecordRead::end;
    // Signed, so bytes 128 to 255 are negative moves: 246 is -10. Only 121 to 127 get past the
    // next test.
    const auto c = std::int8_t(byte);
    if (c <= kLargestShortMove) {
        code = kStitchCode;
        // A record cut off by the end of the file is dropped, and the stitches before it still
        // count as a successful read.
        return ReadShortMove(file, c, dx, dy) ? RecordRead::stitch : RecordRead::end;
    }
    if (byte == kLongStitchCode || byte == kLongJumpCode) {
        code = byte;
        return ReadLongMove(file, dx, dy) ? RecordRead::stitch : RecordRead::end;
    }
    if (byte != kEscape)
        return RecordRead::error;
    std::uint8_t function = 0;
    if (!file.ReadByte(function))
        return RecordRead::end;
    // Two escapes in a row are the end marker. This test must precede AcceptedFunction, which also
    // accepts 127.
    if (function == kEscape)
        return RecordRead::end;
    if (!AcceptedFunction(function))
        return RecordRead::error;
    code = function;
    std::uint8_t m = 0;
    if (!file.ReadByte(m))
        return RecordRead::end;
    // Up to 120 this byte is already dx. Otherwise it must be a long code, which only announces
    // the wide numbers and does not replace the function code.
    if (std::int8_t(m) <= kLargestShortMove)
        return ReadShortMove(file, std::int8_t(m), dx, dy) ? RecordRead::stitch : RecordRead::end;
    if (m == kLongStitchCode || m == kLongJumpCode)
        return ReadLongMove(file, dx, dy) ? RecordRead::stitch : RecordRead::end;
    return RecordRead::error;
}

// A missing trailer or an unknown version leaves the design's entries and colours as they were,
// and ReadStitchFile still succeeds with the stitches it has. Version 2 ends before the extra
// values.
void ReadTrailer(CGlobalMemFile& file, CRefDesign& design)
{
    std::uint8_t version = 0;
    if (!file.ReadByte(version) || (version != 2 && version != 3))
        return;
    std::int32_t ignored = 0;
    file.ReadInt(ignored);
    for (std::int32_t& v : design.EntryValues)
        file.ReadInt(v);
    file.ReadInt(design.ColourTableValue);
    file.ReadInt(ignored);
    file.ReadInt(ignored);
    std::uint8_t padding[kTrailerPadding];
    ReadBytes(file, padding, sizeof padding);
    for (ColourEntry& entry : design.colours) {
        std::uint8_t length[sizeof(double)];
        // Copied only when all bytes came, so a cut file cannot leave a half-read number.
        if (ReadBytes(file, length, sizeof length))
            std::memcpy(&entry.threadLength, length, sizeof length);
        file.ReadInt(entry.stitchCount);
        ReadBytes(file, reinterpret_cast<std::uint8_t*>(entry.code.data()), entry.code.size());
        entry.code.back() = '\0';
        ReadBytes(file, entry.extra6.data(), entry.extra6.size());
        ReadBytes(file, entry.extra4.data(), entry.extra4.size());
        ReadBytes(file, entry.extra30.data(), entry.extra30.size());
    }
    for (ColourEntry& entry : design.colours) {
        ReadBytes(file, reinterpret_cast<std::uint8_t*>(entry.text.data()), entry.text.size());
        entry.text.back() = '\0';
    }
    if (version == 3) {
        file.ReadInt(ignored);
        for (std::int32_t& v : design.ExtraValues)
            file.ReadInt(v);
    }
}

} // namespace

int WriteStitchFile(CRefDesign& design, const std::string& path)
{
    CGlobalMemFile file;
    file.Create();
    const CDesignSummary summary(design);
    WriteBytes(file, summary.Bytes.data(), summary.Bytes.size());
    // The last stitch in rounded units. Taking moves between rounded positions keeps rounding
    // errors from adding up: x of 0.4, 0.8 and 1.2 rounds to 0, 1 and 1 and gives the moves 0, 1
    // and 0.
    std::int32_t px = 0, py = 0;
    for (int i = 0; i < design.GetBlockCount(); ++i)
        for (int j = 0; j < design.GetStitchCount(i); ++j) {
            const StitchPoint s = design.GetStitch(i, j);
            const std::int32_t x = RoundAway(s.x), y = RoundAway(s.y);
            // The y move is negated in the file; ReadStitchFile undoes this by storing -y.
            const std::int64_t dx = std::int64_t(x) - px, dy = std::int64_t(py) - y;
            // A stitch the reader would refuse or misread fails the whole file, rather than one that loses it.
            if (!WritableCode(s.flag) || !FitsLong(dx, dy))
                return 0;
            WriteRecord(file, s.flag, std::int32_t(dx), std::int32_t(dy));
            px = x, py = y;
        }
    // The end marker starts here. This offset is known only once the records are out, so it is
    // filled in at bytes 252 to 255 now, and the position must come back before the marker is
    // written.
    const std::int32_t trailer = file.GetPosition();
    file.Seek(kTrailerOffsetAt);
    file.WriteInt(trailer);
    file.Seek(trailer);
    file.WriteByte(kEscape);
    file.WriteByte(kEscape);
    WriteTrailer(file, design);
    if (!file.IsLoaded())
        return 0; // growing failed
    return file.Save(path);
}

int ReadStitchFile(CRefDesign& design, const std::string& path)
{
    CGlobalMemFile file(path.c_str());
    if (!file.IsLoaded() || file.GetSize() == 0)
        return 0;
    file.Seek(0);
    design.RawStitches().clear();
    if (!ReadBytes(file, design.summary.data(), design.summary.size()))
        return 0;
    // Running sums of the moves: (3, 2) followed by (1, -5) gives the points (3, -2) and (4, 3).
    float x = 0.0f, y = 0.0f;
    for (;;) {
        int code = 0;
        std::int32_t dx = 0, dy = 0;
        const RecordRead read = ReadRecord(file, code, dx, dy);
        if (read == RecordRead::error)
            return 0;
        if (read == RecordRead::end)
            break;
        x += float(dx);
        y += float(dy);
        design.RawStitches().push_back(StitchPoint{x, -y, std::uint8_t(code), 0});
    }
    ReadTrailer(file, design);
    return 1;
}

int LoadStitchFile(CRefDesign& design, const std::string& path)
{
    design.Clear();
    design.StitchesInvalid = 0;
    if (!IsStitchFileName(path) || !ReadStitchFile(design, path))
        return 0;
    const PointList stitches = design.RawStitches();
    for (const StitchPoint& s : stitches)
        design.AddFunctionBlock(s.x, s.y, s.flag);
    design.NormaliseStitchCodes();
    return 1;
}

int ReadStitchFileInfo(const std::string& path, RefInfo& info)
{
    // Zeroed first and filled only after the last check, so a result of 0 comes with all figures
    // at 0.
    info = {};
    if (path.empty() || !IsStitchFileName(path))
        return 0;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    const std::streamoff length = in.tellg();
    if (length < kRecordsStart)
        return 0;
    std::uint8_t head[kInfoBytes];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return 0;
    info.width = std::int16_t(head[45] | (head[46] << 8));
    info.height = std::int16_t(head[47] | (head[48] << 8));
    info.stitchCount = head[23] | (head[24] << 8) | (head[25] << 16);
    // Whole KB, rounded down but at least 1: 300 bytes give 1 and 3000 give 2.
    info.sizeKB = std::max<std::int32_t>(1, std::int32_t(std::min<std::streamoff>(length / 1024, 0x7fffffff)));
    return 1;
}

} // namespace corvantia::kestrol
