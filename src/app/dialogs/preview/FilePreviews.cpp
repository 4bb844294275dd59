#include "app/dialogs/preview/FilePreviews.h"

#include "platform/io/ByteReader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr std::size_t kVersionBytes = 8;
constexpr std::size_t kStatusBytes = 128;
constexpr std::size_t kStatusRectOffset = 16;
constexpr std::size_t kCreatorLineLimit = 299;
constexpr std::size_t kCorelVersionByte = 11;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset])
        | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) | (static_cast<std::uint32_t>(bytes[offset + 2]) << 16)
        | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24));
}

std::string Lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<NativePreview> ReadNativePreview(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    ByteReader reader(bytes);
    if (reader.Remaining() < 4 || reader.ReadString(4) != "RIFF")
        return std::nullopt;
    NativePreview preview;
    if (reader.Remaining() < 8)
        return preview;
    reader.ReadU32LE();
    reader.Skip(4);
    // Chunks follow back to back; a chunk that claims more than the file holds ends the reading.
    while (reader.Remaining() >= 8) {
        const std::string name = reader.ReadString(4);
        const std::uint32_t size = reader.ReadU32LE();
        if (size > reader.Remaining())
            break;
        const std::span<const std::uint8_t> data = reader.ReadSpan(size);
        if (name == "vrsn") {
            preview.version.clear();
            for (std::size_t i = 0; i < std::min(kVersionBytes, data.size()); ++i)
                if (data[i] != 0)
                    preview.version += static_cast<char>(data[i]);
        } else if (name == "thmb") {
            preview.thumbnail.assign(data.begin(), data.end());
            preview.shown = true;
        } else if (name == "st32") {
            const std::vector<std::uint8_t> status(data.begin(), data.begin() + std::min(kStatusBytes, data.size()));
            preview.hasStatus = true;
            preview.stitchCount = Int32At(status, 0);
            preview.width = Int32At(status, kStatusRectOffset + 8) - Int32At(status, kStatusRectOffset);
            preview.height = Int32At(status, kStatusRectOffset + 12) - Int32At(status, kStatusRectOffset + 4);
            preview.shown = true;
            break;
        }
    }
    return preview;
}

std::filesystem::path CompanionPictureName(const std::filesystem::path& path)
{
    std::string name = path.string();
    const std::string tail = name.size() >= 3 ? Lower(name.substr(name.size() - 3)) : "";
    const std::size_t dot = name.rfind('.');
    if ((tail == "exp" || tail == "dav" || tail == "ziv") && dot != std::string::npos && dot + 3 < name.size() + 1) {
        name[dot + 2] = 'p';
        name[dot + 3] = 'f';
        return name;
    }
    return name + "s";
}

std::optional<std::vector<std::uint8_t>> ReadCompanionPicture(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes = ReadAll(CompanionPictureName(path));
    if (bytes.size() < 4 || bytes[0] != 1 || bytes[1] != 1)
        return std::nullopt;
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    return bytes;
}

std::optional<std::string> ReadCreatorText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string line;
    char c = 0;
    auto creatorOf = [](std::string text) -> std::optional<std::string> {
        if (text.find("%%Creator") == std::string::npos)
            return std::nullopt;
        ReplaceAll(text, "%%Creator:", "");
        ReplaceAll(text, "Adobe Illustrator(R)", "Illustrator");
        ReplaceAll(text, "Adobe Illustrator(TM)", "Illustrator");
        return Trimmed(text);
    };
    while (file.get(c)) {
        if (c == '\n' || c == '\r') {
            if (auto creator = creatorOf(line))
                return creator;
            line.clear();
        } else if (line.size() < kCreatorLineLimit) {
            line += c;
        } else {
            line.back() = c;
        }
    }
    return creatorOf(line);
}

std::optional<std::string> ReadCorelVersion(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[kCorelVersionByte + 1] = {};
    if (!file.read(head, sizeof head))
        return std::nullopt;
    const char version = head[kCorelVersionByte];
    std::string text;
    if (version >= 'A' && version <= 'Z')
        text = std::to_string(version - 55);
    else if (version >= '0' && version <= '8')
        text = std::string(1, version);
    else
        text = std::string(1, version);
    return "Corel Draw " + text;
}

} // namespace corvantia
