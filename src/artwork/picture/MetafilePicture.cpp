/*
 * Picks the metafile kind from the file name, reads the file whole into memory and checks its
 * header before handing the records on. Both parsers answer with an empty optional for bytes they
 * do not recognise. The Windows parser also leaves out the placeable header and turns its bounds
 * into a size, while the enhanced parser keeps the size fields at their defaults.
 */
#include "artwork/picture/MetafilePicture.h"

#include "platform/io/ByteReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace corvantia {

namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableHeaderBytes = 22;
constexpr std::size_t WindowsHeaderBytes = 18;
constexpr std::uint32_t EnhancedHeaderType = 1;
constexpr std::uint32_t EnhancedSignature = 0x464D4520; // " EMF"
constexpr std::size_t EnhancedSignatureOffset = 40;
constexpr int DesignUnitsPerInch = 254;

std::string LastThreeLower(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    name = name.size() > 3 ? name.substr(name.size() - 3) : name;
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // that a plain char can hold outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

std::optional<std::vector<std::uint8_t>> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<MetafilePicture> Enhanced(std::vector<std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    // The length is tested first, so both reads stay inside the bytes: the signature ends at 40 +
    // 4 = 44.
    if (bytes.size() < EnhancedSignatureOffset + 4 || reader.ReadU32LE() != EnhancedHeaderType)
        return std::nullopt;
    reader.Seek(EnhancedSignatureOffset);
    if (reader.ReadU32LE() != EnhancedSignature)
        return std::nullopt;
    MetafilePicture picture;
    picture.records = std::move(bytes);
    return picture;
}

std::optional<MetafilePicture> Windows(const std::vector<std::uint8_t>& bytes)
{
    MetafilePicture picture;
    picture.format = MetafilePicture::Format::Windows;
    ByteReader reader(bytes);
    std::size_t start = 0;
    try {
        if (bytes.size() >= 4 && reader.ReadU32LE() == PlaceableKey) {
            reader.Seek(6);
            const int left = reader.ReadI16LE(), top = reader.ReadI16LE();
            const int right = reader.ReadI16LE(), bottom = reader.ReadI16LE();
            const int inch = reader.ReadU16LE();
            if (inch == 0)
                return std::nullopt;
            picture.placeable = true;
            // Bounds 1440 wide at 1440 units per inch give 1440 * 254 / 1440 = 254, one inch in
            // 0.1 mm. Multiplying first delays the loss of the fraction, and the widest 16-bit
            // span, 65535 * 254, still fits an int.
            picture.width = std::abs(right - left) * DesignUnitsPerInch / inch;
            picture.height = std::abs(bottom - top) * DesignUnitsPerInch / inch;
            picture.unitsPerInch = inch;
            start = PlaceableHeaderBytes;
        }
        // Without a placeable header this goes back over the four bytes read to look for the key.
        reader.Seek(start);
        if (reader.Remaining() < WindowsHeaderBytes)
            return std::nullopt;
        const std::uint16_t type = reader.ReadU16LE();
        if (type != 1 && type != 2)
            return std::nullopt;
        reader.Skip(4);
        // The size of the whole metafile in 16-bit words; a file cut short gives what it holds.
        const std::size_t bytesWanted = static_cast<std::size_t>(reader.ReadU32LE()) * 2;
        // At least a header's length remains after start, so the subtraction cannot wrap. With
        // 1000 bytes, start 22 and 600 words declared, min(1200, 978) keeps 978. Bytes after the
        // declared size are dropped.
        const std::size_t available = std::min(bytesWanted, bytes.size() - start);
        if (available == 0)
            return std::nullopt;
        picture.records.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
            bytes.begin() + static_cast<std::ptrdiff_t>(start + available));
    } catch (const ReadError&) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

std::optional<MetafilePicture> LoadMetafilePicture(const std::filesystem::path& path)
{
    const std::string ending = LastThreeLower(path);
    if (ending != "emf" && ending != "wmf")
        return std::nullopt;
    auto bytes = FileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ending == "emf" ? Enhanced(std::move(*bytes)) : Windows(*bytes);
}

} // namespace corvantia
