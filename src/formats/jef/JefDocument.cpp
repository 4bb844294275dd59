/*
 * Loads and saves whole design files, with the extras kept behind the plain image: thread records,
 * colour values and the two parts of a two-area hoop. Both loaders reset the design, load the
 * plain image and then read the extras, whose faults don't fail the load. JEF keeps them in a
 * tagged block with a directory of entries, while JEF+ puts records and a split position right
 * after the colour tables and cuts the parts itself. Saving produces the JEF form, sized first by
 * GetSize and then filled by Write, so the size and write methods must agree byte for byte.
 */
#include "formats/jef/JefDesign.h"

#include "formats/io/StitchFileIO.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace corvantia {

using namespace Jef;

namespace {

constexpr char kEnhanceTag[] = "ENHANCE";
// Without the terminating zero; the byte after the tag holds the entry count, which makes the
// block's head 8 bytes, as long as a directory entry.
constexpr int kEnhanceTagSize = 7;
constexpr int kEntrySize = 8;
constexpr char kFirmTag[] = "TERLIN";
constexpr int kFirmTagSize = 6;
constexpr int kJefPlusTagVersionWithBlock = 2;
constexpr int kMaxTwoAreaUnits = 100000;

// These numbers are stored in the file. In a JEF+ block, kind 0 carries colour values instead of
// thread records; see LoadJefPlus.
enum EnhanceKind : std::uint32_t { kThreadRecords = 0, kUpperPart = 1, kLowerPart = 2, kColorValues = 3 };

/// Bounds-checked access to the image being loaded; a field beyond its end raises a read-buffer fault.
struct Image {
    const std::uint8_t* data;
    std::size_t size;

    void Need(std::size_t at, std::size_t count) const
    {
        // Testing the position first keeps the subtraction from wrapping. With size 10, four bytes
        // at 8 fail because 4 > 2.
        if (at > size || count > size - at)
            RaiseJef(JefStatus::ReadBuffer);
    }
    std::uint32_t U32(std::size_t at) const
    {
        Need(at, 4);
        return GetU32(data + at);
    }
    // Unlike U32, answers false beyond the end instead of raising, so it can probe for an optional
    // tag.
    bool Matches(std::size_t at, const char* text, std::size_t count) const
    {
        return at <= size && count <= size - at && std::memcmp(data + at, text, count) == 0;
    }
};

} // namespace

// The parts belong to the design being replaced; left alone, they could be saved with the next
// two-area design.
void CJefDocument::Reset()
{
    CJefDesignEx::Reset();
    m_upper.Reset();
    m_lower.Reset();
}

bool CJefDocument::LoadFromFile(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    // The loaders take the size as an int, so a longer file is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int size = static_cast<int>(bytes.size());
    // The extension alone picks the format, in any letter case; the contents aren't probed.
    return extension == ".jef+" ? LoadJefPlus(bytes.data(), size) : LoadWithEnhancement(bytes.data(), size);
}

bool CJefDocument::LoadWithEnhancement(const std::uint8_t* data, int size)
{
    Reset();
    if (!LoadFromMemory(data, size))
        return false;
    // The block is expected at the next multiple of four after the stitches, as Write places it: a
    // plain size of 1301 puts it at 1304.
    const int blockAt = RoundUpToFour(kHeaderSize + 8 * Colors() + static_cast<int>(m_stitches.size()));
    if (blockAt >= size || m_header.version < kVersion)
        return true;
    try {
        // Entries applied before a fault stay in the design, which counts as loaded either way.
        LoadEnhancement({data + blockAt, static_cast<std::size_t>(size - blockAt)});
    } catch (const JefError&) {
    }
    return true;
}

void CJefDocument::LoadEnhancement(std::span<const std::uint8_t> block)
{
    const Image image{block.data(), block.size()};
    if (block.size() < kEntrySize || !image.Matches(0, kEnhanceTag, kEnhanceTagSize))
        return;
    const std::size_t entries = block[kEnhanceTagSize];
    // Contents follow the directory without gaps in entry order, so with two entries the first
    // starts at 8 + 2 * 8 = 24.
    std::size_t contentAt = kEntrySize + kEntrySize * entries;
    image.Need(kEntrySize, kEntrySize * entries);
    for (std::size_t e = 0; e < entries; ++e) {
        const std::uint32_t kind = image.U32(kEntrySize + kEntrySize * e);
        const std::uint32_t length = image.U32(kEntrySize + kEntrySize * e + 4);
        image.Need(contentAt, length);
        const std::span<const std::uint8_t> content = block.subspan(contentAt, length);
        // Parts of a design for another hoop are passed over, as are unknown kinds; their length
        // still moves contentAt on to the next entry.
        const bool twoArea = m_header.hoopCode == kTwoAreaHoop;
        if (kind == kThreadRecords) {
            LoadThreadRecords(content);
        } else if (kind == kUpperPart && twoArea) {
            if (!m_upper.LoadPart(content.data(), static_cast<int>(content.size())))
                RaiseJef(JefStatus::TwoAreaHoop);
        } else if (kind == kLowerPart && twoArea) {
            if (!m_lower.LoadPart(content.data(), static_cast<int>(content.size())))
                RaiseJef(JefStatus::TwoAreaHoop);
        } else if (kind == kColorValues) {
            LoadColorValues(content);
        }
        contentAt += length;
    }
}

// The result depends on the plain load alone. After that, any JefError ends the reading but keeps
// what has been applied so far.
bool CJefDocument::LoadJefPlus(const std::uint8_t* data, int size)
{
    Reset();
    if (!LoadFromMemory(data, size))
        return false;
    const Image image{data, static_cast<std::size_t>(size)};
    try {
        std::size_t at = kHeaderSize + 8 * static_cast<std::size_t>(Colors());
        const std::uint32_t count = image.U32(at);
        if (count > m_header.colors)
            RaiseJef(JefStatus::UserColor);
        at += 4;
        image.Need(at, std::size_t{count} * JefThreadRecord::kSize);
        for (std::uint32_t k = 0; k < count; ++k, at += JefThreadRecord::kSize)
            ApplyRecord(data + at);
        const std::uint32_t split = image.U32(at);
        at += 4;
        if (m_header.hoopCode == kTwoAreaHoop) {
            // With this limit and the test of split against the stitch count, the cast of split to
            // int can't overflow.
            if (m_header.stitchUnits > kMaxTwoAreaUnits)
                RaiseJef(JefStatus::BadStitchCount);
            if (split > m_header.stitchUnits || !SplitForTwoAreaHoop(static_cast<int>(split)))
                RaiseJef(JefStatus::TwoAreaHoop);
        }
        image.Need(at, kFirmTagSize);
        if (!image.Matches(at, kFirmTag, kFirmTagSize))
            RaiseJef(JefStatus::JefPlus);
        const std::size_t tag = at;
        // Offsets count from the firm tag: a version at 8, the block's tag at 16, its entry count
        // at 23 and the directory at 24. An older version or a missing tag means that there are no
        // colour values, which is no fault.
        if (image.U32(tag + 8) < kJefPlusTagVersionWithBlock || !image.Matches(tag + 16, kEnhanceTag, kEnhanceTagSize))
            return true;
        image.Need(tag + 23, 1);
        const std::size_t entries = data[tag + 23];
        std::size_t contentAt = tag + 24 + kEntrySize * entries;
        for (std::size_t e = 0; e < entries; ++e) {
            const std::uint32_t kind = image.U32(tag + 24 + kEntrySize * e);
            const std::uint32_t length = image.U32(tag + 28 + kEntrySize * e);
            image.Need(contentAt, length);
            // Here kind 0 holds one value per colour with no count in front, unlike the colour
            // value entry of a JEF block.
            if (kind == kThreadRecords) {
                image.Need(contentAt, 4 * static_cast<std::size_t>(Colors()));
                for (int i = 0; i < Colors(); ++i)
                    SetColorValue(i, static_cast<std::int32_t>(GetU32(data + contentAt + 4 * i)));
            }
            contentAt += length;
        }
    } catch (const JefError&) {
    }
    return true;
}

// One loaded part is enough. After a change of hoop code the parts stay in memory but are no
// longer written.
bool CJefDocument::HasTwoAreaParts() const
{
    return m_header.hoopCode == kTwoAreaHoop && (m_upper.IsLoaded() || m_lower.IsLoaded());
}

// Each 12 is a directory entry of 8 bytes plus the count that opens the content. Two records and
// values for three colours give 8 + (12 + 88) + (12 + 12) = 132.
int CJefDocument::EnhancementSize() const
{
    const bool records = m_usedRecords > 0;
    const bool parts = HasTwoAreaParts();
    const bool values = HasColorValues();
    if (!records && !parts && !values)
        return 0;
    int size = kEntrySize;
    if (records)
        size += 12 + JefThreadRecord::kSize * m_usedRecords;
    if (parts)
        for (const CJefDesignEx* part : {&m_upper, &m_lower})
            if (part->IsLoaded())
                size += kEntrySize + part->GetPartSize();
    if (values)
        size += 12 + 4 * Colors();
    return size;
}

int CJefDocument::GetSize() const
{
    return m_loaded ? RoundUpToFour(GetPlainSize()) + EnhancementSize() : 0;
}

// When the buffer holds the plain image but not the whole enhancement block, the plain image alone
// is written and its size returned. WriteImage avoids this by asking GetSize first.
int CJefDocument::Write(std::uint8_t* buffer, int capacity) const
{
    const int plain = RoundUpToFour(GetPlainSize());
    if (!buffer || !m_loaded || capacity < plain)
        return 0;
    WritePlain(buffer, static_cast<std::uint32_t>(kHeaderSize + 8 * Colors()), kVersion);
    return plain + WriteEnhancement(buffer + plain, capacity - plain);
}

// Collects the entries first, because their number fixes where the contents begin. For two records
// and three values that is 24, and 24 + 92 + 16 = 132 matches EnhancementSize.
int CJefDocument::WriteEnhancement(std::uint8_t* out, int capacity) const
{
    const int size = EnhancementSize();
    if (size == 0 || size > capacity)
        return 0;
    struct Entry {
        std::uint32_t kind;
        int length;
        const CJefDesignEx* part;
    };
    std::vector<Entry> entries;
    if (m_usedRecords > 0)
        entries.push_back({kThreadRecords, 4 + JefThreadRecord::kSize * m_usedRecords, nullptr});
    if (HasTwoAreaParts()) {
        if (m_upper.IsLoaded())
            entries.push_back({kUpperPart, m_upper.GetPartSize(), &m_upper});
        if (m_lower.IsLoaded())
            entries.push_back({kLowerPart, m_lower.GetPartSize(), &m_lower});
    }
    if (HasColorValues())
        entries.push_back({kColorValues, 4 + 4 * Colors(), nullptr});
    std::memset(out, 0, static_cast<std::size_t>(size));
    std::memcpy(out, kEnhanceTag, kEnhanceTagSize);
    out[kEnhanceTagSize] = static_cast<std::uint8_t>(entries.size());
    std::uint8_t* content = out + kEntrySize + kEntrySize * entries.size();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        PutU32(out + kEntrySize + kEntrySize * e, entry.kind);
        PutU32(out + kEntrySize + kEntrySize * e + 4, static_cast<std::uint32_t>(entry.length));
        if (entry.kind == kThreadRecords) {
            PutU32(content, static_cast<std::uint32_t>(m_usedRecords));
            WriteRecords(content + 4);
        } else if (entry.part) {
            // The entry length is the part's own GetPartSize, the least capacity WritePart
            // accepts.
            entry.part->WritePart(content, entry.length);
        } else {
            PutU32(content, static_cast<std::uint32_t>(Colors()));
            for (int i = 0; i < Colors(); ++i)
                PutU32(content + 4 + 4 * i, static_cast<std::uint32_t>(m_colorValues[i]));
        }
        content += entry.length;
    }
    return static_cast<int>(content - out);
}

bool CJefDocument::SaveFile(const std::filesystem::path& path) const
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A path whose status can't be read counts as absent here, so the write is still tried. Of the
    // permissions, only the owner's write bit matters.
    if (std::filesystem::exists(status)
        && (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        return false;
    const std::vector<std::uint8_t> image = WriteImage();
    // A design that isn't loaded gives an empty image, and the save then fails before any write.
    return !image.empty() && WriteFileBytes(path, image);
}

std::vector<std::uint8_t> CJefDocument::WriteImage() const
{
    std::vector<std::uint8_t> image(static_cast<std::size_t>(GetSize()));
    image.resize(static_cast<std::size_t>(Write(image.data(), static_cast<int>(image.size()))));
    return image;
}

} // namespace corvantia
