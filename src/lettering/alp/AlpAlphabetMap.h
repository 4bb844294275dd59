#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// The 20 characters every ALP alphabet file begins with.
inline constexpr std::string_view AlpSignature = "CORVANTIA ALPHABET 1";
/// The alphabet that stands in for a name the map does not know: BLOCK padded with blanks to 16 characters.
inline constexpr std::string_view AlpFallbackAlphabet = "BLOCK           ";

/// An alphabet file handed in as bytes by a caller of the library, which keeps the bytes alive while alphabets
/// are in use. The name is a file name, possibly with a folder.
struct AlpMemoryFile {
    std::string name;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

/// Where the bytes of one ALP alphabet are.
struct AlpMapEntry {
    /// The file on disk, or the name of the memory file.
    std::string path;
    int reserved = 0;
    /// The letters are read from the companion file of the letter set asked for.
    bool companionSets = false;
    /// Letters and some signs are stored under mapped codes.
    bool foldedCase = false;
    /// The memory file's bytes; null for a file on disk.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

/// Fills the process's ALP alphabet map once: from the memory files when there are any, else from the "*.alp"
/// files of the folder (null or empty: none). Every later call does nothing, even when this one found nothing.
/// Names are the 16 characters of the file headers (Windows-1252, as UTF-8), blanks included.
void FillAlpAlphabetMap(const std::filesystem::path* folder, std::span<const AlpMemoryFile> files);
/// Copies the entry of exactly that name; false when the map has none.
bool LookupAlpAlphabet(const std::string& name, AlpMapEntry& entry);
/// The path of the named alphabet. When the map lacks it and `fallBack` is set, the name becomes the fallback
/// alphabet's and that one is looked up; empty when neither is found.
std::string FindAlpAlphabetPath(std::string& name, bool fallBack);
/// The two flags of the named alphabet; false, leaving them as they were, when the map lacks it.
bool GetAlpAlphabetFlags(const std::string& name, bool& companionSets, bool& foldedCase);

/// Walks the map's names: a position of 0 is the end. `GetNextAlpAlphabet` sets the name at the position and
/// returns the next one; at the end it empties the name.
std::size_t GetFirstAlpAlphabet();
std::size_t GetNextAlpAlphabet(std::size_t position, std::string& name);

/// Empties the map and lets it be filled again, as when the library is unloaded.
void ClearAlpAlphabetMap();

/// Receives the trace lines of a fill while the library's trace log is on; null writes none.
using AlpTraceSink = void (*)(const std::string& line);
void SetAlpTraceSink(AlpTraceSink sink);

/// Reads bytes of an ALP file or memory file by offset: bytes past the end, or of a file that could not be read,
/// are 0.
class AlpBytes {
public:
    AlpBytes() = default;
    /// Over the caller's bytes, not copied.
    AlpBytes(const std::uint8_t* data, std::size_t size) : m_view(data, size) { }
    /// Reads the whole file; a file that cannot be read gives no bytes.
    static AlpBytes FromFile(const std::filesystem::path& path);

    std::uint8_t At(std::size_t offset) const { return offset < m_view.size() ? m_view[offset] : 0; }
    /// 16 bits, low byte first or high byte first.
    std::uint16_t Little16(std::size_t offset) const { return At(offset) | (At(offset + 1) << 8); }
    std::uint16_t Big16(std::size_t offset) const { return (At(offset) << 8) | At(offset + 1); }
    std::uint32_t Little32(std::size_t offset) const
    {
        return Little16(offset) | (static_cast<std::uint32_t>(Little16(offset + 2)) << 16);
    }
    /// Up to `count` single-byte characters, ended early by a NUL, as UTF-8.
    std::string Text(std::size_t offset, std::size_t count) const;
    std::size_t Size() const { return m_view.size(); }

private:
    /// The bytes of a file read from disk, shared by copies; the view points into them or into a caller's bytes.
    std::shared_ptr<const std::vector<std::uint8_t>> m_owned;
    std::span<const std::uint8_t> m_view;
};

} // namespace corvantia
