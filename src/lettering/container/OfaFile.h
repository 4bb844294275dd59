#pragma once

#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvantia {

/// One chunk of an alphabet's letter list: a letter, or free space when the code is 0.
struct OfaBlock {
    std::uint16_t code = 0;
    /// Position of the chunk's tag in the file.
    std::int64_t offset = 0;
    /// Bytes the letter holds; 0 for free space.
    std::uint32_t length = 0;
    /// The chunk's size field: the bytes that follow it.
    std::int64_t size = 0;
};

/// The alphabet container file: a RIFF form "OFA9" whose INFO chunk names the font a mapped alphabet draws on,
/// whose LIST "LTRS" holds one chunk per letter with free space among them, and whose LTBL chunk indexes them.
/// Letters are rewritten one by one: a letter keeps its chunk while it fits, else moves to the best-fitting free
/// chunk or to the end of the list, and a freed chunk joins the free chunk in front of it.
///
/// The container edits an image of the file in memory and puts it on disk through a replacement file whenever the
/// index is written, a letter is deleted or the container closes with changes, so that a write that fails leaves
/// the alphabet as it was before.
class COfaFile {
public:
    /// Bytes that the INFO chunk keeps free for later fields, its "JUNK" header included.
    static constexpr std::uint32_t ReserveBytes = 120;

    COfaFile() = default;
    ~COfaFile();
    COfaFile(const COfaFile&) = delete;
    COfaFile& operator=(const COfaFile&) = delete;

    /// Makes a new, empty alphabet at the path (an existing file is replaced) for the font named; false when the
    /// file cannot be written.
    bool Create(const std::filesystem::path& path, const std::u16string& fontName);
    /// Opens an alphabet file. An empty file becomes an empty alphabet (not when read-only); a file that is not a
    /// RIFF file or holds no letter list is refused.
    bool Open(const std::filesystem::path& path, bool readOnly);
    /// Opens an alphabet held in memory, read-only.
    bool OpenMemory(const void* bytes, std::size_t count);
    /// Puts changes not yet on disk there and closes; throws CArchiveException when they cannot be written.
    void Close();
    bool IsOpen() const { return m_open; }

    int GetLetterCount() const;
    /// The codes of the letters in file order.
    std::vector<std::uint16_t> GetLetterCodes() const;
    /// Bytes the letter holds, 0 when the alphabet has no such letter.
    int GetLetterLength(std::uint16_t code) const;
    /// Copies up to `size` bytes of the letter into the buffer and returns how many; 0 when absent.
    int ReadLetter(std::uint16_t code, void* buffer, int size);
    /// Stores the letter's bytes under its code (never 0), then with `writeIndex` finishes the file. A caller
    /// storing several letters passes false and calls `WriteIndex` once at the end.
    void WriteLetter(std::uint16_t code, std::span<const std::uint8_t> bytes, bool writeIndex);
    /// Frees the letter's chunk and puts the alphabet on disk; false when the alphabet has no such letter.
    bool DeleteLetter(std::uint16_t code);
    /// Writes the list size, the index chunk and the RIFF size, and puts the alphabet on disk.
    void WriteIndex();

    const std::u16string& GetFontName() const { return m_fontName; }
    /// The file's path; empty when closed or opened from memory.
    const std::filesystem::path& GetPath() const { return m_path; }
    /// Offsets of the INFO and LIST chunk tags; -1 while unknown.
    std::int64_t GetInfoPosition() const { return m_nInfoPosition; }
    std::int64_t GetListPosition() const { return m_nListPosition; }
    /// The letter list's chunks in file order.
    const std::list<OfaBlock>& GetBlocks() const { return m_blocks; }
    /// The file's bytes as they stand in memory.
    const std::vector<std::uint8_t>& GetImage() const { return m_image.Bytes(); }

private:
    using BlockIt = std::list<OfaBlock>::iterator;

    void Reset();
    bool Parse();
    void WalkLetterList(std::int64_t listSize);
    void ReadInformation();
    void WriteSkeleton();
    BlockIt Place(std::uint16_t code, std::uint32_t length);
    BlockIt Allocate(std::uint32_t length);
    BlockIt Append(std::uint32_t length);
    void Free(BlockIt block);
    std::int64_t ListEnd() const;
    void RequireWritable() const;
    void SaveImage();

    CMemFile m_image;
    std::list<OfaBlock> m_blocks;
    std::unordered_map<std::uint16_t, BlockIt> m_letters;
    std::filesystem::path m_path;
    std::u16string m_fontName;
    std::int64_t m_nInfoPosition = -1;
    std::int64_t m_nListPosition = -1;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_dirty = false;
};

} // namespace corvantia
