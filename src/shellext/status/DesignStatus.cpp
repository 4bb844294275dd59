/*
 * Finds the statistics stored for a design and decodes them. FindDesignStatus chooses by
 * extension: a native file is read whole and its first four bytes decide between a chunk walk and
 * a compound file's streams, while a machine file leads to its side file. Each route copies the
 * bytes into a CDesignStatusRecord, whose getters decode fields when asked. The last two functions
 * turn points into display lengths.
 */
#include "shellext/status/DesignStatus.h"

#include "nativefile/CompoundFile.h"
#include "platform/io/ByteReader.h"
#include "platform/units/Measurements.h"
#include "shellext/thumbnail/DesignFileTypes.h"
#include "shellext/thumbnail/DesignThumbnailer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace corvantia::shellext {

namespace {

// A RIFF form opens with its tag, a 32-bit size and a form type, four bytes each; a chunk opens
// with an id and a size.
constexpr std::size_t kFormHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr const char* kStatusChunk = "st32";
constexpr const char* kStatusStream = "Design Status";
constexpr const char* kGroupNamesStream = "Group Names";
/// The marks in front of a record: 4, 0 in a native file's stream, 1, 1 in a side file.
constexpr std::size_t kStreamHeaderBytes = 4;
constexpr std::size_t kSideHeaderBytes = 4;

constexpr std::array<const char*, 19> kMachineExtensions = {"exp", "dav", "dst", "fdr", "fmc", "zsk", "pes", "pec",
    "sew", "pcs", "pcm", "csd", "hus", "xxx", "oef", "jef", "emd", "shv", "gnc"};

std::string Lower(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char above 127 may have.
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The whole file, or nothing when it cannot be read or is larger than any design.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code overload reports a missing file without throwing, and the size is tested
    // before any content is loaded.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxDesignFileBytes)
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only bad() marks a real read error.
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

/// The "st32" chunk of a form that starts the file. Chunks follow one another unpadded; a walk that would leave
/// the file ends without a record.
std::unique_ptr<IDesignStatus> FormStatus(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kFormHeaderBytes)
        return nullptr;
    ByteReader reader(bytes);
    reader.Seek(kFormHeaderBytes);
    while (reader.Remaining() >= kChunkHeaderBytes) {
        const std::string id = reader.ReadString(4);
        const std::uint32_t size = reader.ReadU32LE();
        // Compared with what is left before the data is taken: a chunk claiming 200 bytes with 150
        // remaining ends the walk.
        if (size > reader.Remaining())
            return nullptr;
        const std::span<const std::uint8_t> data = reader.ReadSpan(size);
        if (id != kStatusChunk)
            continue;
        // A chunk longer than the record keeps its record at its front.
        auto record = std::make_unique<CTotalCounter32>();
        // The first matching chunk decides; if it is shorter than 126 bytes, no later one is
        // tried.
        return record->Take(data.data(), data.size()) ? std::move(record) : nullptr;
    }
    return nullptr;
}

DesignStatusFound CompoundStatus(const std::vector<std::uint8_t>& bytes)
{
    DesignStatusFound found;
    const std::optional<CompoundStreams> streams = ReadCompoundFile(bytes);
    if (!streams)
        return found;
    const auto status = streams->find(kStatusStream);
    // The size test comes first so that the two marks can be indexed. Only the first two of the
    // four header bytes are compared.
    if (status == streams->end() || status->second.size() < kStreamHeaderBytes || status->second[0] != 4
        || status->second[1] != 0)
        return found;
    auto record = std::make_unique<CTotalCounter32>();
    if (!record->Take(status->second.data() + kStreamHeaderBytes, status->second.size() - kStreamHeaderBytes))
        return found;
    found.record = std::move(record);
    // Reached only with a valid record, so group names are not reported for a file without
    // statistics.
    found.groupNames = streams->count(kGroupNamesStream) > 0;
    return found;
}

std::unique_ptr<IDesignStatus> SideFileStatus(const std::filesystem::path& designFile)
{
    std::ifstream side(SideFilePath(designFile), std::ios::binary);
    if (!side)
        return nullptr;
    std::array<std::uint8_t, kSideHeaderBytes + CTotalCounter::Bytes> bytes{};
    // Asks for 232 bytes, the marks and one record. A shorter file sets the stream's fail state,
    // but gcount still tells how much arrived, and Take refuses less than a full record.
    side.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto read = static_cast<std::size_t>(side.gcount());
    if (read < kSideHeaderBytes || bytes[0] != 1 || bytes[1] != 1)
        return nullptr;
    auto record = std::make_unique<CTotalCounter>();
    return record->Take(bytes.data() + kSideHeaderBytes, read - kSideHeaderBytes) ? std::move(record) : nullptr;
}

} // namespace

CDesignStatusRecord::CDesignStatusRecord(std::size_t size, std::size_t colorCountAt, std::size_t colorStitchesAt)
    : m_size(size), m_colorCountAt(colorCountAt), m_colorStitchesAt(colorStitchesAt)
{
}

bool CDesignStatusRecord::Take(const std::uint8_t* bytes, std::size_t count)
{
    if (count < m_size)
        return false;
    // The record is held in whole 32-bit words.
    m_data.assign((m_size + 3) / 4 * 4, 0);
    std::copy(bytes, bytes + m_size, m_data.begin());
    return true;
}

std::int32_t CDesignStatusRecord::GetColorStitches(int color) const
{
    // A negative index would turn into a huge offset when cast. The last colour, 19, ends exactly
    // with the record: bytes 122 to 125 of 126, or 224 to 227 of 228.
    if (color < 0 || color >= MaxColors)
        return 0;
    return Int32At(m_colorStitchesAt + 4 * static_cast<std::size_t>(color));
}

std::int32_t CDesignStatusRecord::Int32At(std::size_t at) const
{
    // Before a successful Take the data is empty, so the getters answer 0.
    if (at + 4 > m_data.size())
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(m_data[at + i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::int16_t CDesignStatusRecord::Int16At(std::size_t at) const
{
    if (at + 2 > m_data.size())
        return 0;
    return static_cast<std::int16_t>(m_data[at] | (m_data[at + 1] << 8));
}

DesignStatusFound NativeDesignStatus(const std::vector<std::uint8_t>& bytes)
{
    DesignStatusFound found;
    if (bytes.size() < 4)
        return found;
    // A file with this tag is settled here; it is not tried as a compound file even if the walk
    // finds no record.
    if (std::equal(bytes.begin(), bytes.begin() + 4, "RIFF")) {
        // The chunked layout keeps no group names; its page could never be written, so none is offered.
        found.record = FormStatus(bytes);
        return found;
    }
    return CompoundStatus(bytes);
}

bool IsMachineFileExtension(const std::string& extension)
{
    const std::string key = Lower(extension);
    if (key.empty() || key == "ziv")
        return false;
    // Every extension that begins with "o" counts, such as "o01", not just the listed "oef".
    if (key[0] == 'o')
        return true;
    return std::find(kMachineExtensions.begin(), kMachineExtensions.end(), key) != kMachineExtensions.end();
}

DesignStatusFound FindDesignStatus(const std::filesystem::path& file)
{
    DesignStatusFound found;
    std::string extension = file.extension().string();
    // The path's extension includes its dot, while the lookups expect "dst" rather than ".dst".
    if (!extension.empty())
        extension.erase(0, 1);
    if (Lower(extension) == "ziv") {
        const std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(file);
        return bytes ? NativeDesignStatus(*bytes) : DesignStatusFound{};
    }
    if (IsMachineFileExtension(extension))
        found.record = SideFileStatus(file);
    return found;
}

int PointsPerUnit()
{
    // With points of 0.1 mm, 254 make one inch of 25.4 mm. Only the US system selects inches.
    return LocaleMeasurementSystem() == MeasurementSystem::US ? 254 : 100;
}

std::string FormatLength(std::int32_t points, int pointsPerUnit)
{
    // An unusable divisor gives an empty text instead of a division by zero.
    if (pointsPerUnit <= 0)
        return {};
    const long whole = static_cast<long>(points) / pointsPerUnit;
    // Scales the remainder to hundredths: 300 points at 254 per unit leave 46, and 4600 / 254 is
    // 18, so the text is "1.18". A fraction below 10 needs the extra zero, or 5 hundredths would
    // read as 50.
    const long fraction = std::labs(static_cast<long>(points) % pointsPerUnit) * 100 / pointsPerUnit;
    return std::to_string(whole) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

} // namespace corvantia::shellext
