/*
 * Holds an alphabet's RIFF container as a byte image in memory, edits its letter chunks there and
 * writes to disk only in SaveImage. Opening parses the image into m_blocks, the chunks in file
 * order with free space as code 0, and m_letters, which maps a code to its node in that list. A
 * stored letter goes through Place, which keeps its chunk or frees it and takes another from
 * Allocate or Append, so list, map and bytes must change together. After stores, only WriteIndex
 * brings the list size, index and RIFF size up to date.
 */
#include "lettering/container/OfaFile.h"

#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace corvantia {

namespace {

/// RIFF size of a fresh file: the form type and the INFO and LIST headers, as the index will later count them.
constexpr std::uint32_t FreshRiffSize = 16;
// Counts just the "LTRS" type behind the size field, the same 4 that WriteIndex works out for a
// list without chunks.
constexpr std::uint32_t EmptyListSize = 4;
constexpr std::uint32_t InfoJunkBytes = COfaFile::ReserveBytes - 8;
constexpr std::int64_t ChunkHeaderBytes = 8;
/// A letter chunk's stored length field and the letter's bytes follow its header.
constexpr std::int64_t LetterDataOffset = 12;
/// A chunk is reused or taken for a letter only with this much room beyond the letter's bytes.
constexpr std::int64_t FitMargin = 16;
/// A free chunk is split only when it is larger than this and than three times the request.
constexpr std::int64_t SmallestSplit = 100;
constexpr std::int64_t SplitFactor = 3;
/// A new chunk smaller than this is given the room of a short letter instead.
constexpr std::int64_t SmallestChunk = 20;
constexpr std::int64_t ShortLetterChunk = 36;
constexpr std::size_t ZeroPieceBytes = 4;
// A 16-bit code and the 32-bit offset of the chunk's tag.
constexpr std::int64_t IndexEntryBytes = 6;

void WriteTag(CFile& file, const char* tag)
{
    file.Write(tag, 4);
}

void WriteU32(CFile& file, std::uint32_t value)
{
    // Low byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    file.Write(bytes, sizeof bytes);
}

void WriteU16(CFile& file, std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    file.Write(bytes, sizeof bytes);
}

void WriteU32At(CFile& file, std::int64_t offset, std::uint32_t value)
{
    file.Seek(static_cast<std::uint64_t>(offset));
    WriteU32(file, value);
}

bool ReadExactly(CFile& file, void* bytes, std::size_t count)
{
    return file.Read(bytes, count) == count;
}

bool ReadU32(CFile& file, std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!ReadExactly(file, bytes, sizeof bytes))
        return false;
    // The top byte is made unsigned before its shift; as an int, a value of 128 or more would
    // reach the sign bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

/// Room given to a letter of `length` bytes: one and a half times the length, made even.
std::int64_t RoomFor(std::uint32_t length)
{
    // Widened first, so a large length cannot overflow 32 bits. 101 bytes give 151, made 152; an
    // even size needs no RIFF pad byte, and none is written or skipped here.
    const std::int64_t room = static_cast<std::int64_t>(length) * 3 / 2;
    return room % 2 ? room + 1 : room;
}

// No value means the file could not be read. An empty vector means it holds nothing, which Open
// turns into a new alphabet when it may write.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

COfaFile::~COfaFile()
{
    // A destructor cannot report a failed write; the replacement file has then left the earlier alphabet whole.
    try {
        Close();
    } catch (const CArchiveException&) {
    }
}

// Drops the image and everything that refers to it without saving. The font name stays; Close
// clears it.
void COfaFile::Reset()
{
    m_letters.clear();
    m_blocks.clear();
    m_image = CMemFile();
    m_path.clear();
    m_nInfoPosition = -1;
    m_nListPosition = -1;
    m_open = false;
    m_readOnly = false;
    m_dirty = false;
}

bool COfaFile::Create(const std::filesystem::path& path, const std::u16string& fontName)
{
    // Close clears the font name, so the new one is set after it. It also saves pending changes of
    // the alphabet open before, and an exception from that save leaves Create instead of becoming
    // false.
    Close();
    m_fontName = fontName;
    m_path = path;
    m_open = true;
    WriteSkeleton();
    try {
        SaveImage();
    } catch (const CArchiveException&) {
        Reset();
        return false;
    }
    return true;
}

bool COfaFile::Open(const std::filesystem::path& path, bool readOnly)
{
    Close();
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    m_image = CMemFile(std::move(*bytes));
    m_path = path;
    m_readOnly = readOnly;
    m_open = true;
    if (m_image.GetLength() == 0) {
        if (readOnly) {
            Reset();
            return false;
        }
        // The skeleton exists only in memory until the next save or Close. It has no " ttf" chunk,
        // as Close has just cleared the font name.
        WriteSkeleton();
        return true;
    }
    if (!Parse()) {
        Reset();
        return false;
    }
    // Follows Parse, which notes the INFO position that this reads from.
    ReadInformation();
    return true;
}

bool COfaFile::OpenMemory(const void* bytes, std::size_t count)
{
    Close();
    m_image = CMemFile(bytes, count);
    m_readOnly = true;
    m_open = true;
    if (!Parse()) {
        Reset();
        return false;
    }
    ReadInformation();
    return true;
}

void COfaFile::Close()
{
    // When the save throws, Reset is not reached: the container stays open with its changes still
    // marked, so closing can be tried again.
    if (m_open && m_dirty)
        SaveImage();
    Reset();
    m_fontName.clear();
}

// Counts chunks, not map entries, so a code that stands twice in the list counts twice, as it also
// does in GetLetterCodes.
int COfaFile::GetLetterCount() const
{
    return static_cast<int>(std::count_if(m_blocks.begin(), m_blocks.end(), [](const OfaBlock& b) { return b.code; }));
}

std::vector<std::uint16_t> COfaFile::GetLetterCodes() const
{
    std::vector<std::uint16_t> codes;
    for (const OfaBlock& block : m_blocks)
        if (block.code)
            codes.push_back(block.code);
    return codes;
}

int COfaFile::GetLetterLength(std::uint16_t code) const
{
    const auto found = m_letters.find(code);
    return found == m_letters.end() ? 0 : static_cast<int>(found->second->length);
}

int COfaFile::ReadLetter(std::uint16_t code, void* buffer, int size)
{
    const auto found = m_letters.find(code);
    if (!m_open || found == m_letters.end() || size <= 0)
        return 0;
    const OfaBlock& block = *found->second;
    m_image.Seek(static_cast<std::uint64_t>(block.offset + LetterDataOffset));
    // The check above keeps a negative size from becoming a huge count in this cast. 50 bytes
    // asked of a 30-byte letter give 30.
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(size), block.length);
    return static_cast<int>(m_image.Read(buffer, wanted));
}

void COfaFile::WriteLetter(std::uint16_t code, std::span<const std::uint8_t> bytes, bool writeIndex)
{
    // Code 0 marks free space, so a letter stored under it could not be found again.
    if (!m_open || code == 0)
        return;
    RequireWritable();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Place may move the letter to another chunk, so the offset comes from its answer and the
    // whole header is written anew. The size field tells the room and the next field the letter's
    // bytes: a 100-byte letter appended to the list has 150 and 100.
    const BlockIt block = Place(code, length);
    m_image.Seek(static_cast<std::uint64_t>(block->offset));
    m_image.Write("CH", 2);
    WriteU16(m_image, code);
    WriteU32(m_image, static_cast<std::uint32_t>(block->size));
    WriteU32(m_image, length);
    m_image.Write(bytes.data(), bytes.size());
    block->length = length;
    m_letters[code] = block;
    m_dirty = true;
    if (writeIndex)
        WriteIndex();
}

bool COfaFile::DeleteLetter(std::uint16_t code)
{
    const auto found = m_letters.find(code);
    if (!m_open || found == m_letters.end())
        return false;
    RequireWritable();
    // Copied before the map entry goes. The entry must go before Free, which may erase the list
    // node it refers to.
    const BlockIt block = found->second;
    m_letters.erase(found);
    Free(block);
    SaveImage();
    return true;
}

void COfaFile::WriteIndex()
{
    if (!m_open)
        return;
    RequireWritable();
    // The index starts right behind the last chunk, over whatever stood there. The list size
    // leaves out tag and size field, so an empty list gets 12 - 8 = 4.
    const std::int64_t end = ListEnd();
    WriteU32At(m_image, m_nListPosition + 4, static_cast<std::uint32_t>(end - m_nListPosition - ChunkHeaderBytes));
    m_image.Seek(static_cast<std::uint64_t>(end));
    WriteTag(m_image, "LTBL");
    // Free chunks are listed too, with code 0: three chunks make 18 bytes of entries, however many
    // are letters.
    WriteU32(m_image, static_cast<std::uint32_t>(IndexEntryBytes * static_cast<std::int64_t>(m_blocks.size())));
    for (const OfaBlock& block : m_blocks) {
        WriteU16(m_image, block.code);
        WriteU32(m_image, static_cast<std::uint32_t>(block.offset));
    }
    // Taken from the write position, not the image's length, so bytes left behind by a longer
    // earlier index are not counted.
    const auto riffSize = static_cast<std::uint32_t>(m_image.GetPosition() - ChunkHeaderBytes);
    WriteU32At(m_image, 4, riffSize);
    m_dirty = true;
    SaveImage();
}

void COfaFile::WriteSkeleton()
{
    CFile& file = m_image;
    const auto units = static_cast<std::uint32_t>(m_fontName.size());
    // The sub-chunk's header, the units and a closing zero: a name of 5 units takes 20 bytes, its
    // size field says 12 and INFO's says 140.
    const std::uint32_t nameChunk = units > 0 ? 2 * units + 10 : 0;
    file.Seek(0);
    WriteTag(file, "RIFF");
    WriteU32(file, FreshRiffSize);
    WriteTag(file, "OFA9");
    m_nInfoPosition = static_cast<std::int64_t>(file.GetPosition());
    WriteTag(file, "INFO");
    WriteU32(file, ReserveBytes + nameChunk);
    if (units > 0) {
        WriteTag(file, " ttf");
        WriteU32(file, 2 * units + 2);
        for (char16_t unit : m_fontName)
            WriteU16(file, static_cast<std::uint16_t>(unit));
        WriteU16(file, 0);
    }
    WriteTag(file, "JUNK");
    WriteU32(file, InfoJunkBytes);
    const std::array<std::uint8_t, InfoJunkBytes> zeros{};
    file.Write(zeros.data(), zeros.size());
    m_nListPosition = static_cast<std::int64_t>(file.GetPosition());
    WriteTag(file, "LIST");
    WriteU32(file, EmptyListSize);
    WriteTag(file, "LTRS");
    m_dirty = true;
}

// Walks the top-level chunks up to the "LTRS" list and leaves that to WalkLetterList. Chunks
// behind the list, the index among them, are not read, and the form type is stepped over without a
// comparison.
bool COfaFile::Parse()
{
    CFile& file = m_image;
    file.Seek(0);
    char id[4];
    std::uint32_t riffSize = 0;
    if (!ReadExactly(file, id, sizeof id) || std::memcmp(id, "RIFF", 4) != 0 || !ReadU32(file, riffSize)
        || !ReadExactly(file, id, sizeof id))
        return false;
    std::int64_t remaining = riffSize;
    while (remaining > 0) {
        const auto at = static_cast<std::int64_t>(file.GetPosition());
        std::uint32_t size = 0;
        if (!ReadExactly(file, id, sizeof id) || !ReadU32(file, size))
            return false;
        remaining -= ChunkHeaderBytes;
        const std::int64_t next = at + ChunkHeaderBytes + size;
        if (std::memcmp(id, "INFO", 4) == 0) {
            // INFO's size is not taken off `remaining`, in line with the RIFF size of a fresh
            // file: 16 less the 8 of INFO's header leaves 8, and the walk goes on to the LIST.
            // Subtracting the size would end it here.
            m_nInfoPosition = at;
            file.Seek(static_cast<std::uint64_t>(next));
        } else if (std::memcmp(id, "LIST", 4) == 0) {
            if (!ReadExactly(file, id, sizeof id))
                return false;
            remaining -= 4;
            if (std::memcmp(id, "LTRS", 4) == 0) {
                m_nListPosition = at;
                WalkLetterList(static_cast<std::int64_t>(size) - 4);
                return true;
            }
            file.Seek(static_cast<std::uint64_t>(next));
            // The list type's 4 bytes are already taken off. A list of size 100 so costs 8 + 4 +
            // 96, and the maximum keeps a size below 4 from adding to the count.
            remaining -= std::max<std::int64_t>(size, 4) - 4;
        } else {
            file.Seek(static_cast<std::uint64_t>(next));
            remaining -= size;
        }
    }
    return false;
}

// Expects the position just behind "LTRS". A short or damaged chunk ends the walk without an
// error, and the letters found before it remain.
void COfaFile::WalkLetterList(std::int64_t listSize)
{
    CFile& file = m_image;
    const auto fileLength = static_cast<std::int64_t>(file.GetLength());
    std::int64_t remaining = listSize;
    while (remaining > 0) {
        const auto at = static_cast<std::int64_t>(file.GetPosition());
        char tag[4];
        std::uint32_t size = 0;
        if (!ReadExactly(file, tag, sizeof tag) || !ReadU32(file, size))
            return;
        remaining -= ChunkHeaderBytes;
        // A chunk that runs past the end of the file is damage, and nothing after it can be trusted as a letter.
        if (at + ChunkHeaderBytes + size > fileLength)
            return;
        OfaBlock block;
        block.offset = at;
        block.size = size;
        // A letter's tag is "CH" and its code, low byte first: 0x0041 reads 'C', 'H', 0x41, 0x00.
        // Another tag, or code 0, makes the chunk free space that a later store may overwrite.
        if (tag[0] == 'C' && tag[1] == 'H')
            block.code = static_cast<std::uint16_t>(
                static_cast<std::uint8_t>(tag[2]) | (static_cast<std::uint8_t>(tag[3]) << 8));
        if (block.code) {
            std::uint32_t stored = 0;
            ReadU32(file, stored);
            // The stored length can only name bytes inside the chunk.
            block.length = size >= 4 ? std::min<std::uint32_t>(stored, size - 4) : 0;
        }
        // Pushed first, so that std::prev finds the node. The map can keep list iterators because
        // they stay valid while other chunks come and go. Of two chunks with one code, the later
        // is the one looked up.
        m_blocks.push_back(block);
        if (block.code)
            m_letters[block.code] = std::prev(m_blocks.end());
        file.Seek(static_cast<std::uint64_t>(at + ChunkHeaderBytes + size));
        remaining -= size;
    }
}

void COfaFile::ReadInformation()
{
    if (m_nInfoPosition < 0)
        return;
    CFile& file = m_image;
    m_fontName.clear();
    file.Seek(static_cast<std::uint64_t>(m_nInfoPosition));
    char id[4];
    std::uint32_t remainder = 0;
    if (!ReadExactly(file, id, sizeof id) || !ReadU32(file, remainder))
        return;
    // With a name of 5 units: 140 - 8 - 12 leaves 120, then the JUNK header and its 112 bytes
    // bring it to 0.
    while (remainder > 8) {
        std::uint32_t size = 0;
        if (!ReadExactly(file, id, sizeof id) || !ReadU32(file, size))
            return;
        remainder -= 8;
        // A sub-chunk larger than what is left of INFO is damage: the walk ends there.
        if (size > remainder)
            return;
        if (std::memcmp(id, " ttf", 4) == 0) {
            for (std::uint32_t i = 0; i < size / 2; ++i) {
                std::uint8_t unit[2];
                if (!ReadExactly(file, unit, sizeof unit))
                    return;
                remainder -= 2;
                // Zero units are dropped, and with them the terminator that WriteSkeleton adds.
                if (const char16_t c = static_cast<char16_t>(unit[0] | (unit[1] << 8)))
                    m_fontName.push_back(c);
            }
            continue;
        }
        file.Seek(file.GetPosition() + size);
        remainder -= size;
    }
}

COfaFile::BlockIt COfaFile::Place(std::uint16_t code, std::uint32_t length)
{
    const auto found = m_letters.find(code);
    if (found != m_letters.end()) {
        // A chunk of 150 bytes takes up to 134 in place; at 135 the letter moves.
        if (found->second->size >= static_cast<std::int64_t>(length) + FitMargin)
            return found->second;
        const BlockIt old = found->second;
        m_letters.erase(found);
        Free(old);
    }
    const BlockIt block = Allocate(length);
    block->code = code;
    m_letters[code] = block;
    return block;
}

COfaFile::BlockIt COfaFile::Allocate(std::uint32_t length)
{
    const std::int64_t needed = static_cast<std::int64_t>(length) + FitMargin;
    BlockIt best = m_blocks.end();
    // Best fit, the first in the file among equals: a 40-byte letter needs 56, so of free chunks
    // of 50, 60 and 80 it takes the 60.
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
        if (it->code == 0 && it->size >= needed && (best == m_blocks.end() || it->size < best->size))
            best = it;
    if (best == m_blocks.end())
        return Append(length);
    if (best->size > SplitFactor * length && best->size > SmallestSplit) {
        // A 40-byte letter in a free chunk of 200 keeps 60. The rest starts 68 bytes further on
        // with 200 - 60 - 8 = 132, as its header comes out of the old room.
        const std::int64_t kept = RoomFor(length);
        OfaBlock rest;
        rest.offset = best->offset + kept + ChunkHeaderBytes;
        rest.size = best->size - kept - ChunkHeaderBytes;
        best->size = kept;
        WriteU32At(m_image, best->offset + 4, static_cast<std::uint32_t>(kept));
        m_image.Seek(static_cast<std::uint64_t>(rest.offset));
        WriteTag(m_image, "JUNK");
        WriteU32(m_image, static_cast<std::uint32_t>(rest.size));
        // Inserted right behind its other half: m_blocks must stay in file order, since Free
        // merges with the neighbour in the list and ListEnd looks at the last node.
        m_blocks.insert(std::next(best), rest);
    }
    return best;
}

COfaFile::BlockIt COfaFile::Append(std::uint32_t length)
{
    OfaBlock block;
    block.offset = ListEnd();
    block.size = RoomFor(length);
    if (block.size < SmallestChunk)
        block.size = ShortLetterChunk;
    m_image.Seek(static_cast<std::uint64_t>(block.offset));
    WriteTag(m_image, "JUNK");
    WriteU32(m_image, static_cast<std::uint32_t>(block.size));
    const std::array<std::uint8_t, ZeroPieceBytes> zeros{};
    // Fills the whole room, so the image reaches the chunk's end even where the letter stops
    // short; WalkLetterList drops a chunk that runs past the end. 150 bytes take 37 pieces of 4
    // and one of 2.
    for (std::int64_t left = block.size; left > 0; left -= ZeroPieceBytes)
        m_image.Write(zeros.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, ZeroPieceBytes)));
    m_blocks.push_back(block);
    return std::prev(m_blocks.end());
}

void COfaFile::Free(BlockIt block)
{
    BlockIt marked = block;
    if (block != m_blocks.begin()) {
        const BlockIt previous = std::prev(block);
        if (previous->code == 0) {
            // The absorbed header becomes room as well: 40 free bytes in front and 60 freed ones
            // make 108. A free chunk behind is not merged.
            previous->size += block->size + ChunkHeaderBytes;
            const std::array<std::uint8_t, 4> zeros{};
            m_image.Seek(static_cast<std::uint64_t>(block->offset));
            m_image.Write(zeros.data(), zeros.size());
            m_blocks.erase(block);
            WriteU32At(m_image, previous->offset + 4, static_cast<std::uint32_t>(previous->size));
            marked = previous;
        }
    }
    marked->code = 0;
    marked->length = 0;
    m_image.Seek(static_cast<std::uint64_t>(marked->offset));
    WriteTag(m_image, "JUNK");
    m_dirty = true;
}

std::int64_t COfaFile::ListEnd() const
{
    // An empty list ends behind its tag, size field and "LTRS", which also come to 12 bytes.
    if (m_blocks.empty())
        return m_nListPosition + LetterDataOffset;
    const OfaBlock& last = m_blocks.back();
    return last.offset + ChunkHeaderBytes + last.size;
}

void COfaFile::RequireWritable() const
{
    if (m_readOnly)
        throw CArchiveException(CArchiveException::readOnly, "the alphabet is open for reading only");
}

void COfaFile::SaveImage()
{
    if (m_path.empty() || m_readOnly) {
        m_dirty = false;
        return;
    }
    CReplacementFile file(m_path);
    if (!file.Open())
        throw CArchiveException(CArchiveException::genericException, "the alphabet could not be written");
    file.Write(m_image.Data(), m_image.GetLength());
    if (!file.Commit())
        throw CArchiveException(CArchiveException::genericException, "the alphabet could not be written");
    // Reached only after Commit succeeds; after a failure the changes stay marked for the next
    // save.
    m_dirty = false;
}

} // namespace corvantia
