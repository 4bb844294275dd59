#pragma once

#include "nativefile/CompoundFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class COfaFile;

/// The storage of one opened alphabet: the container of the current form, or the streams of an older compound
/// file, and where it came from.
struct OpenedAlphabet {
    std::unique_ptr<COfaFile> container;
    std::optional<CompoundStreams> storage;
    /// The file; empty for an alphabet opened from memory.
    std::filesystem::path path;
    /// The font a TrueType-mapped alphabet draws on.
    std::u16string fontName;
    bool readOnly = false;

    OpenedAlphabet();
    ~OpenedAlphabet();
    OpenedAlphabet(OpenedAlphabet&&) noexcept;
    OpenedAlphabet& operator=(OpenedAlphabet&&) noexcept;
    bool IsOpen() const;
};

/// Opens an alphabet file or its image in memory: the container first (read-write, else read-only, or read-only
/// alone when asked), then the compound file. The font name is copied out for ".ttm" files. False when neither
/// form opens.
bool OpenAlphabetFile(
    const std::filesystem::path& path, bool readOnly, OpenedAlphabet& opened, std::span<const std::uint8_t> image = {});

/// Where the program's alphabets are: the OFA (".ofa") and TrueType-mapped (".ttm") alphabets of one folder, found
/// by name without regard to case; alphabets of the oldest form are found through the ALP alphabet map.
class CAlphabetMap {
public:
    enum Type { oldestType = 0, trueTypeType = 1, ofaType = 2, mappedType = 3 };

    explicit CAlphabetMap(std::filesystem::path folder);

    const std::filesystem::path& GetFolder() const { return m_folder; }
    /// The file of the named alphabet of that type; for the two newer forms the folder, the name without its
    /// padding blanks and the extension, for the oldest form the ALP file the map lists under the name padded to
    /// 16 characters. Empty when the name is not found or the type has no file.
    std::filesystem::path GetAlphabetPath(const std::string& name, int type) const;
    /// Opens the file `GetAlphabetPath` gives; false for an empty path.
    bool OpenAlphabetByName(const std::string& name, int type, bool readOnly, OpenedAlphabet& opened) const;
    /// The names of the folder's alphabets of type 2 or 3, sorted, scanned on first use.
    const std::vector<std::string>& GetAlphabets(int type);
    /// Forgets the scanned lists, so that they are scanned again on next use.
    void Invalidate();

    /// Adds an alphabet file handed in as its bytes, which stay the caller's and must outlive the map; its type
    /// comes from the extension of the file name (".ofa" or ".ttm", without regard to case), others are ignored.
    /// Once the map holds any, alphabets of the two newer forms are found among them alone, by the file name
    /// without folder and extension, compared without regard to case.
    void AddImage(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes);
    bool HasImages() const { return !m_images.empty(); }

private:
    struct Image {
        int type = 0;
        std::string key;
        std::filesystem::path fileName;
        std::span<const std::uint8_t> bytes;
    };
    const Image* FindImage(const std::string& name, int type) const;

    std::filesystem::path m_folder;
    std::vector<Image> m_images;
    std::optional<std::vector<std::string>> m_ofaAlphabets;
    std::optional<std::vector<std::string>> m_ttmAlphabets;
};

/// An alphabet name without the blanks that pad it to 16 characters.
std::string TrimAlphabetName(const std::string& name);
/// The name padded with blanks to 16 characters (a longer name stays whole).
std::string PadAlphabetName(const std::string& name);

} // namespace corvantia
