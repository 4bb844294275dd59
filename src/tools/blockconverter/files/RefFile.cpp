// The REF design file: a 32-byte signature, the settings, an empty section, the summary, the colour table and the
// frames, then one section per block. Every section has a six-byte head: its id and the length of its body.

#include "tools/blockconverter/files/RefFile.h"

#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/io/ByteReader.h"
#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/DesignSummary.h"
#include "tools/blockconverter/files/FileHelpers.h"
#include "tools/blockconverter/records/ByteSink.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

namespace corvantia::kestrol {

namespace {

constexpr std::size_t kSignatureBytes = 30;
constexpr std::size_t kHeadBytes = 32;
constexpr std::size_t kSectionHeadBytes = 6;
constexpr std::uint16_t kSettingsSection = 1000;
constexpr std::uint16_t kEmptySection = 1001;
constexpr std::uint16_t kSummarySection = 1002;
constexpr std::uint16_t kColourSection = 1003;
constexpr std::uint16_t kFrameSection = 1004;
constexpr std::size_t kPathBytes = 260;
constexpr std::size_t kNameOffset = 12;
constexpr std::size_t kScaleOffset = 272;
constexpr std::size_t kFiveOffset = 280;
constexpr std::size_t kBlockCountOffset = 284;
constexpr std::int32_t kSettingsFive = 5;
constexpr std::int32_t kColourTableVersion = 3;
constexpr std::int32_t kColourMarker = 0xffffff;
constexpr std::size_t kColourPadding = 90;
constexpr std::int32_t kExtraCount = 10;
constexpr std::string_view kFrameMarker = "RSFRAME";
constexpr std::uint16_t kBlockKinds[] = {0, 10, 4, 6, 5, 2};
constexpr double kProgressHead = 0.1;
constexpr double kProgressSettings = 0.2;
constexpr double kProgressFrames = 0.3;
constexpr double kProgressBlocks = 0.7;
/// Summary bytes that the quick head read takes its figures from.
constexpr std::size_t kWidthAt = 45;
constexpr std::size_t kHeightAt = 47;
constexpr std::size_t kStitchCountAt = 23;

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool IsRefSignature(std::span<const std::uint8_t> head)
{
    if (head.size() < kHeadBytes)
        return false;
    char text[kSignatureBytes] = {};
    std::memcpy(text, head.data(), kSignatureBytes - 1);
    return std::strcmp(text, CRefDesign::kSignature) == 0;
}

std::uint16_t HeadVersion(std::span<const std::uint8_t> head)
{
    return std::uint16_t(head[kSignatureBytes] | (head[kSignatureBytes + 1] << 8));
}

template <typename T, std::size_t N> void PutShorts(ByteSink& sink, const std::array<T, N>& values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        sink.I16(std::int16_t(values[i]));
}

template <std::size_t N> void PutBytes(ByteSink& sink, const std::array<std::uint8_t, N>& bytes, std::size_t count = N)
{
    sink.Bytes(std::span(bytes.data(), count));
}

void PutInts(ByteSink& sink, std::span<const std::int32_t> values)
{
    for (const std::int32_t v : values)
        sink.I32(v);
}

/// Rewrites the length of the section whose head starts at `head`.
void CloseSection(std::vector<std::uint8_t>& bytes, std::size_t head)
{
    const auto length = std::uint32_t(bytes.size() - head - kSectionHeadBytes);
    for (int i = 0; i < 4; ++i)
        bytes[head + 2 + std::size_t(i)] = std::uint8_t(length >> (8 * i));
}

/// A section whose head is written with length 0 and mended once its body is known.
class SectionWriter {
public:
    explicit SectionWriter(std::vector<std::uint8_t>& file) : m_file(file) { }

    void Write(std::uint16_t id, const std::vector<std::uint8_t>& body)
    {
        ByteSink head;
        head.U16(id);
        head.U32(0);
        const std::size_t at = m_file.size();
        m_file.insert(m_file.end(), head.Data().begin(), head.Data().end());
        if (body.empty())
            return;
        m_file.insert(m_file.end(), body.begin(), body.end());
        CloseSection(m_file, at);
    }

private:
    std::vector<std::uint8_t>& m_file;
};

bool FillSettings(CRefDesign& design)
{
    if (design.DesignName.size() >= kPathBytes)
        return false;
    design.settings.fill(0);
    ByteSink sink;
    sink.I32(0);
    sink.I32(design.OriginX);
    sink.I32(design.OriginY);
    std::copy(sink.Data().begin(), sink.Data().end(), design.settings.begin());
    std::copy(design.DesignName.begin(), design.DesignName.end(), design.settings.begin() + kNameOffset);
    ByteSink tail;
    tail.F64(design.Scale);
    tail.I32(kSettingsFive);
    tail.I32(design.GetBlockCount());
    std::copy(tail.Data().begin(), tail.Data().end(), design.settings.begin() + kScaleOffset);
    return true;
}

std::vector<std::uint8_t> ColourTableBody(const CRefDesign& design)
{
    ByteSink sink;
    sink.I32(kColourTableVersion);
    sink.I32(kColourTableSize);
    PutInts(sink, design.EntryValues);
    sink.I32(design.ColourTableValue);
    sink.I32(kColourMarker);
    sink.I32(1);
    sink.Bytes(std::vector<std::uint8_t>(kColourPadding));
    for (const ColourEntry& entry : design.colours) {
        sink.F64(entry.threadLength);
        sink.I32(entry.stitchCount);
        std::array<char, 10> code = entry.code;
        code.back() = '\0';
        sink.Text(std::string_view(code.data(), code.size()));
        PutBytes(sink, entry.extra6);
        PutBytes(sink, entry.extra4);
        PutBytes(sink, entry.extra30);
    }
    for (const ColourEntry& entry : design.colours)
        sink.Text(std::string_view(entry.text.data(), entry.text.size()));
    sink.I32(kExtraCount);
    PutInts(sink, design.ExtraValues);
    return sink.Take();
}

/// A frame's counts clamped to its arrays, so that a damaged record in memory never writes past them.
struct FrameCounts {
    std::size_t n, m, k, data;
};

FrameCounts CountsOf(const FrameRecord& frame)
{
    const auto clampTo = [](int value, int limit) { return std::size_t(std::clamp(value, 0, limit)); };
    return {clampTo(frame.n, FrameRecord::kPoints), clampTo(frame.m, FrameRecord::kCells),
        clampTo(frame.k, FrameRecord::kEntries),
        clampTo(frame.extension[FrameRecord::kExtensions - 1], FrameRecord::kDataBytes)};
}

void WriteFrame(ByteSink& sink, const FrameRecord& frame)
{
    const FrameCounts c = CountsOf(frame);
    sink.I16(std::int16_t(c.n));
    sink.I16(std::int16_t(c.m));
    PutShorts(sink, frame.pointsA, c.n);
    PutShorts(sink, frame.pointsB, c.n);
    sink.I16(frame.value4);
    PutShorts(sink, frame.values5, frame.values5.size());
    sink.I16(std::int16_t(c.k));
    for (std::size_t i = 0; i < c.k; ++i)
        PutBytes(sink, frame.entries10[i]);
    PutBytes(sink, frame.block18);
    PutBytes(sink, frame.bytesA, c.m);
    PutBytes(sink, frame.bytesB, c.m);
    PutShorts(sink, frame.shorts, c.m);
    for (const auto* longs : {&frame.longsA, &frame.longsB, &frame.longsC, &frame.longsD})
        PutInts(sink, std::span(longs->data(), c.m));
    sink.U8(frame.byte1);
    PutBytes(sink, frame.block10);
    PutBytes(sink, frame.block1740);
    PutBytes(sink, frame.block256A);
    PutBytes(sink, frame.block256B);
    PutBytes(sink, frame.block100);
    for (std::size_t i = 0; i < c.n; ++i)
        PutBytes(sink, frame.texts[i]);
    sink.Text(kFrameMarker);
    PutInts(sink, frame.extension);
    if (c.data > 0)
        PutBytes(sink, frame.data, c.data);
}

std::vector<std::uint8_t> FrameBody(const CRefDesign& design)
{
    ByteSink sink;
    sink.U32(std::uint32_t(design.Frames().size()));
    for (const auto& frame : design.Frames())
        WriteFrame(sink, *frame);
    return sink.Take();
}

/// Writes the whole file through a temporary one, so that a failed save leaves an earlier file whole. A folder
/// that does not exist is not made.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    std::error_code error;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (!std::filesystem::is_directory(folder, error))
        return false;
    return WriteFileAtomically(target, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}).empty();
}

// ---- reading

struct SectionHead {
    std::uint16_t id;
    std::uint32_t length;
};

SectionHead ReadHead(ByteReader& reader)
{
    const std::uint16_t id = reader.ReadU16LE();
    return {id, reader.ReadU32LE()};
}

template <std::size_t N> void GetBytes(ByteReader& reader, std::array<std::uint8_t, N>& bytes, std::size_t count = N)
{
    const auto span = reader.ReadSpan(count);
    std::copy(span.begin(), span.end(), bytes.begin());
}

template <typename T, std::size_t N> void GetShorts(ByteReader& reader, std::array<T, N>& values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = T(reader.ReadI16LE());
}

template <std::size_t N> void GetInts(ByteReader& reader, std::array<std::int32_t, N>& values, std::size_t count = N)
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = reader.ReadI32LE();
}

/// A text of a fixed field; nothing when it fills the whole field without an end.
std::optional<std::string> FieldText(std::span<const std::uint8_t> field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t(0));
    if (end == field.end())
        return std::nullopt;
    return std::string(field.begin(), end);
}

bool ReadSettings(ByteReader& reader, CRefDesign& design)
{
    const SectionHead head = ReadHead(reader);
    if (head.id != kSettingsSection || head.length != CRefDesign::kSettingsSize)
        return false;
    GetBytes(reader, design.settings);
    const auto name = FieldText(std::span(design.settings).subspan(kNameOffset, kPathBytes));
    if (!name)
        return false;
    ByteReader settings(design.settings.data(), design.settings.size());
    settings.Skip(sizeof(std::int32_t));
    design.OriginX = settings.ReadI32LE();
    design.OriginY = settings.ReadI32LE();
    settings.Seek(kScaleOffset);
    design.Scale = settings.ReadF64LE();
    design.DesignName = *name;
    return true;
}

void ReadColourTable(ByteReader& reader, CRefDesign& design)
{
    reader.Skip(2 * sizeof(std::int32_t));
    GetInts(reader, design.EntryValues);
    design.ColourTableValue = reader.ReadI32LE();
    reader.Skip(2 * sizeof(std::int32_t) + kColourPadding);
    for (ColourEntry& entry : design.colours) {
        entry.threadLength = reader.ReadF64LE();
        entry.stitchCount = reader.ReadI32LE();
        const auto code = reader.ReadSpan(entry.code.size());
        std::copy(code.begin(), code.end(), entry.code.begin());
        entry.code.back() = '\0';
        GetBytes(reader, entry.extra6);
        GetBytes(reader, entry.extra4);
        GetBytes(reader, entry.extra30);
    }
    for (ColourEntry& entry : design.colours) {
        const auto text = reader.ReadSpan(entry.text.size());
        std::copy(text.begin(), text.end(), entry.text.begin());
    }
    reader.Skip(sizeof(std::int32_t));
    GetInts(reader, design.ExtraValues);
}

/// Reads one frame; false when its counts do not fit its arrays.
bool ReadFrame(ByteReader& reader, FrameRecord& frame)
{
    frame.n = reader.ReadI16LE();
    frame.m = reader.ReadI16LE();
    if (frame.n < 0 || frame.n > FrameRecord::kPoints || frame.m < 0 || frame.m > FrameRecord::kCells)
        return false;
    const auto n = std::size_t(frame.n), m = std::size_t(frame.m);
    GetShorts(reader, frame.pointsA, n);
    GetShorts(reader, frame.pointsB, n);
    frame.value4 = reader.ReadI16LE();
    GetShorts(reader, frame.values5, frame.values5.size());
    frame.k = reader.ReadI16LE();
    if (frame.k < 0 || frame.k > FrameRecord::kEntries)
        return false;
    for (std::size_t i = 0; i < std::size_t(frame.k); ++i)
        GetBytes(reader, frame.entries10[i]);
    GetBytes(reader, frame.block18);
    GetBytes(reader, frame.bytesA, m);
    GetBytes(reader, frame.bytesB, m);
    GetShorts(reader, frame.shorts, m);
    for (auto* longs : {&frame.longsA, &frame.longsB, &frame.longsC, &frame.longsD})
        GetInts(reader, *longs, m);
    frame.byte1 = reader.ReadU8();
    GetBytes(reader, frame.block10);
    GetBytes(reader, frame.block1740);
    GetBytes(reader, frame.block256A);
    GetBytes(reader, frame.block256B);
    GetBytes(reader, frame.block100);
    for (std::size_t i = 0; i < n; ++i)
        GetBytes(reader, frame.texts[i]);

    // A frame without its marker, or cut short behind it, keeps no extension and the next frame starts where the
    // marker should have been.
    const std::size_t markerAt = reader.Position();
    try {
        if (reader.ReadString(kFrameMarker.size()) != kFrameMarker)
            throw ReadError("frame without its marker", markerAt);
        GetInts(reader, frame.extension);
        const std::int32_t length = frame.extension[FrameRecord::kExtensions - 1];
        if (length > FrameRecord::kDataBytes)
            return false;
        if (length > 0)
            GetBytes(reader, frame.data, std::size_t(length));
    } catch (const ReadError&) {
        reader.Seek(markerAt);
        frame.extension.fill(0);
        frame.data.fill(0);
    }
    return true;
}

bool ReadFrames(ByteReader& reader, CRefDesign& design)
{
    const std::uint16_t count = std::uint16_t(reader.ReadU32LE() & 0xffff);
    for (std::uint16_t i = 0; i < count; ++i) {
        design.Frames().push_back(std::make_unique<FrameRecord>());
        if (!ReadFrame(reader, *design.Frames().back()))
            return false;
    }
    return true;
}

/// The sections behind the signature, in their fixed order; false at the first that is missing or damaged.
bool ReadSections(ByteReader& reader, CRefDesign& design)
{
    if (!ReadSettings(reader, design))
        return false;
    if (ReadHead(reader).id != kEmptySection)
        return false;
    SectionHead head = ReadHead(reader);
    if (head.id != kSummarySection)
        return false;
    if (head.length != 0)
        GetBytes(reader, design.summary);
    head = ReadHead(reader);
    if (head.id != kColourSection)
        return false;
    if (head.length != 0)
        ReadColourTable(reader, design);
    head = ReadHead(reader);
    if (head.id != kFrameSection)
        return false;
    if (head.length != 0 && !ReadFrames(reader, design))
        return false;

    ByteReader settings(design.settings.data(), design.settings.size());
    settings.Seek(kBlockCountOffset);
    const std::int32_t blocks = settings.ReadI32LE();
    for (std::int32_t i = 0; i < blocks; ++i) {
        head = ReadHead(reader);
        if (std::find(std::begin(kBlockKinds), std::end(kBlockKinds), head.id) == std::end(kBlockKinds))
            return false;
        auto block = std::make_unique<AnalysedBlock>();
        block->SetKind(head.id);
        design.Blocks().push_back(std::move(block));
        design.Blocks().back()->Read(reader);
    }
    return true;
}

} // namespace

int CRefDesign::SaveRef(const std::string& path, int writeStitchFile, int reserved, int writeFrames,
    int writeSummaryAndColours, int blockOption)
{
    writerOptions = {writeStitchFile, reserved, writeFrames, writeSummaryAndColours, blockOption};
    if (!FillSettings(*this))
        return 0;
    try {
        ByteSink head;
        std::array<char, kSignatureBytes> signatureText{};
        std::copy_n(signature.begin(), std::min(signature.size(), kSignatureBytes - 1), signatureText.begin());
        head.Text(std::string_view(signatureText.data(), signatureText.size()));
        head.U16(kVersion);
        std::vector<std::uint8_t> file = head.Take();

        const CDesignSummary designSummary(*this);
        ReportProgress(kProgressHead);
        SectionWriter sections(file);
        sections.Write(kSettingsSection, std::vector<std::uint8_t>(settings.begin(), settings.end()));
        sections.Write(kEmptySection, {});
        sections.Write(kSummarySection,
            writeSummaryAndColours ? std::vector<std::uint8_t>(summary.begin(), summary.end())
                                   : std::vector<std::uint8_t>{});
        sections.Write(kColourSection, writeSummaryAndColours ? ColourTableBody(*this) : std::vector<std::uint8_t>{});
        ReportProgress(kProgressSettings);
        sections.Write(kFrameSection, writeFrames ? FrameBody(*this) : std::vector<std::uint8_t>{});
        ReportProgress(kProgressFrames);
        for (const auto& block : m_blocks) {
            ByteSink body;
            block->Write(body, blockOption != 0);
            sections.Write(std::uint16_t(block->kind), body.Data());
        }
        ReportProgress(kProgressBlocks);
        if (!WriteFile(path, file))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (writeStitchFile) {
        std::vector<char> stitchPath(path.size() + 8, '\0');
        std::copy(path.begin(), path.end(), stitchPath.begin());
        ReplaceExtension(stitchPath.data(), stitchPath.size(), "xxx");
        WriteStitchFile(*this, stitchPath.data());
    }
    ReportProgress(1.0);
    return 1;
}

int CRefDesign::LoadRef(const std::string& path)
{
    Clear();
    StitchesInvalid = 0;
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return 0;
    if (bytes->size() < kHeadBytes || !IsRefSignature(*bytes))
        return LoadForeign(path);
    return LoadRefImage(*bytes);
}

int CRefDesign::LoadRefImage(std::span<const std::uint8_t> bytes)
{
    Clear();
    StitchesInvalid = 0;
    if (bytes.size() < kHeadBytes || !IsRefSignature(bytes))
        return 0;
    if (HeadVersion(bytes) > kVersion) {
        CurrentPrompts().Tell(kWrongRefVersion, PromptIcon::Warning);
        return 0;
    }
    try {
        ByteReader reader(bytes.subspan(kHeadBytes));
        if (!ReadSections(reader, *this))
            return 0;
    } catch (const ReadError&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (GetTotalStitchCount() == 0)
        StitchesInvalid = 1;
    NormaliseStitchCodes();
    return 1;
}

int ReadRefInfo(const std::string& path, RefInfo& info)
{
    info = {};
    if (IsStitchFileName(path))
        return ReadStitchFileInfo(path, info);
    const auto bytes = ReadWholeFile(path);
    if (!bytes || bytes->size() < kHeadBytes)
        return 0;
    if (!IsRefSignature(*bytes)) {
        std::vector<char> stitchPath(path.size() + 8, '\0');
        std::copy(path.begin(), path.end(), stitchPath.begin());
        ReplaceExtension(stitchPath.data(), stitchPath.size(), "xxx");
        return ReadStitchFileInfo(stitchPath.data(), info);
    }
    if (HeadVersion(*bytes) != CRefDesign::kVersion)
        return 0;
    try {
        ByteReader reader(std::span<const std::uint8_t>(*bytes).subspan(kHeadBytes));
        SectionHead head = ReadHead(reader);
        if (head.id != kSettingsSection || head.length != CRefDesign::kSettingsSize)
            return 0;
        reader.Skip(head.length);
        reader.Skip(ReadHead(reader).length);
        head = ReadHead(reader);
        if (head.length == 0)
            return 0;
        const auto summary = reader.ReadSpan(CRefDesign::kSummarySize);
        info.width = summary[kWidthAt] | (summary[kWidthAt + 1] << 8);
        info.height = summary[kHeightAt] | (summary[kHeightAt + 1] << 8);
        info.stitchCount
            = summary[kStitchCountAt] | (summary[kStitchCountAt + 1] << 8) | (summary[kStitchCountAt + 2] << 16);
        info.sizeKB = std::max<std::int32_t>(1, std::int32_t(bytes->size() / 1024));
    } catch (const ReadError&) {
        info = {};
        return 0;
    }
    return 1;
}

} // namespace corvantia::kestrol
