/*
 * Stores numbered designs on a ZSK floppy and reads them back, or exchanges the same encoded data
 * with files at a path. Disk operations on designs start by loading the chain table and directory
 * block into m_dir, from which the block-use flags are rebuilt. Lookups and changes then work on
 * that memory copy, and WriteBack puts it on the disk and loads it again. A new design's data
 * blocks are written before the table and directory that refer to them. The public methods hold
 * the drive lock around these steps; the private helpers take no lock themselves.
 */
#include "formats/disks/zsk/ZskDisk.h"

#include "formats/disks/DiskOptions.h"
#include "formats/io/StitchFileIO.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace corvantia {

namespace {

constexpr int kSectorSize = 256;
constexpr int kSectorsPerBlock = 4;
constexpr int kLabelId = 11;
constexpr int kTableFirstId = 12;
constexpr int kTableSectors = 5;
constexpr int kDirectoryBlockWord = 5;
constexpr int kDirectoryMark = 0x4000;
// The four header bytes and the zero word that ends an empty offset list.
constexpr int kEmptyDirectoryBytes = 6;
// Two bytes in the offset list plus the 20-byte record, so a directory with two files is 6 + 2 *
// 22 = 50 bytes long.
constexpr int kBytesPerFile = 22;
constexpr int kMaxNumber = 999;
constexpr std::uint16_t kFormattedSystemWords[] = {631, 9, 639, 1, 8, 8, 0, 0, 0};
constexpr char kLabel[] = "ZSK-DISK  KS";
constexpr const char* kOptionsTitle = "ZSK Options";
/// Told when the user cancels the needle dialog that opens a file's write.
constexpr const char* kOptionsCancelledText = " was not saved: the ZSK Options were cancelled.";

// Words are stored low byte first: the bytes 0x80 0x02 read as 640. The result is never negative
// but can reach 65535, so a block number or offset from the disk needs an upper range check before
// use.
std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Keeps the low 16 bits of the value and drops the rest.
void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

// Does no range check; the block must lie from 0 to kBlocks - 1.
int CZSKDir::Next(int block) const
{
    return Word(table.data() + 2 * block);
}

void CZSKDir::SetNext(int block, int next)
{
    PutWord(table.data() + 2 * block, next);
}

// Counts offsets from byte 4 up to the first zero word. The bound keeps both bytes of each word
// inside the block when no end word is found.
int CZSKDir::Files() const
{
    int files = 0;
    while (4 + 2 * files + 1 < kBlockSize && Word(directory.data() + 4 + 2 * files) != 0)
        ++files;
    return files;
}

// Returns the offset as the disk gave it, so callers compare it plus kRecordSize with the block
// size before they touch the record.
int CZSKDir::RecordOffset(int k) const
{
    return Word(directory.data() + 4 + 2 * k);
}

// Use is worked out from the file records alone, not from the table's links. A block that no
// record's chain reaches therefore counts as free even when its table word still points somewhere.
void CZSKDir::MarkUsed()
{
    used.fill(false);
    std::fill(used.begin(), used.begin() + kSystemBlocks, true);
    const int files = Files();
    for (int k = 0; k < files; ++k) {
        const int at = RecordOffset(k);
        if (at + kRecordSize > kBlockSize)
            continue;
        // A chain that meets a block marked already joins one walked before, so every block is walked once
        // however the chains are linked.
        int block = Word(directory.data() + at + 6);
        while (block > 0 && block < kBlocks && !used[block]) {
            used[block] = true;
            block = Next(block);
        }
    }
}

// Eight blocks fill a cylinder, four on each head, with sector ids starting at 1. Block 13 is on
// cylinder 1, head 1, in sectors 5 to 8. WriteBlock must use the same mapping. The first failing
// sector ends the read, with the earlier sectors already in the buffer.
int CZSK::ReadBlock(int drive, int block, std::uint8_t* out)
{
    for (int s = 0; s < kSectorsPerBlock; ++s)
        if (const int status
            = ReadSector(out + kSectorSize * s, drive, block / 8, 4 * (block % 4) + 1 + s, (block / 4) % 2))
            return status;
    return DiskStatus::Ok;
}

int CZSK::WriteBlock(int drive, int block, const std::uint8_t* bytes)
{
    for (int s = 0; s < kSectorsPerBlock; ++s)
        if (const int status
            = WriteSector(bytes + kSectorSize * s, drive, block / 8, 4 * (block % 4) + 1 + s, (block / 4) % 2))
            return status;
    return DiskStatus::Ok;
}

int CZSK::DetectFormat(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    std::uint8_t label[kSectorSize];
    if (const int status = ReadSector(label, drive, 0, kLabelId, 0))
        return status;
    // Compares just the first eight characters, so a disk whose label differs after them is still
    // detected.
    return std::memcmp(label, kLabel, 8) == 0 ? DiskStatus::Detected : 0;
}

// After the first failure the remaining writes are skipped through status, while control still
// reaches the unlock at the end.
int CZSK::Format(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    LockDrive(drive);
    int status = DiskStatus::Ok;
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        for (int head = 0; head < 2 && !status; ++head)
            status = FormatTrack(drive, cylinder, head);
    const std::uint8_t zero[kSectorSize]{};
    for (int id = 1; id <= kLabelId && !status; ++id)
        status = WriteSector(zero, drive, 0, id, 0);
    std::uint8_t first[kSectorSize]{};
    PutWord(first, kDirectoryMark);
    PutWord(first + 2, kEmptyDirectoryBytes);
    // Cylinder 1, head 0, sector 1 is the start of block 8, the block that the table word at
    // kDirectoryBlockWord names on a fresh disk.
    if (!status)
        status = WriteSector(first, drive, 1, 1, 0);
    std::uint8_t label[kSectorSize]{};
    // Copies the 12 characters without the terminating NUL; the words that follow start right
    // behind them.
    std::memcpy(label, kLabel, 12);
    PutWord(label + 12, 1);
    PutWord(label + 16, 1);
    PutWord(label + 18, 1);
    if (!status)
        status = WriteSector(label, drive, 0, kLabelId, 0);
    CZSKDir fresh;
    for (int n = 0; n < CZSKDir::kSystemBlocks; ++n)
        fresh.SetNext(n, kFormattedSystemWords[n]);
    // Each block from 9 to 638 links to its successor, and block 639 keeps the zero word of the
    // new table as the end.
    for (int n = CZSKDir::kSystemBlocks; n < CZSKDir::kBlocks - 1; ++n)
        fresh.SetNext(n, n + 1);
    for (int s = 0; s < kTableSectors && !status; ++s)
        status = WriteSector(fresh.table.data() + kSectorSize * s, drive, 0, kTableFirstId + s, 0);
    UnlockDrive(drive);
    return status;
}

// The table has to come first, because one of its words tells where the directory block is.
// MarkUsed comes last, as it needs both.
int CZSK::LoadTables(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256A, drive))
        return status;
    for (int s = 0; s < kTableSectors; ++s)
        if (const int status = ReadSector(m_dir.table.data() + kSectorSize * s, drive, 0, kTableFirstId + s, 0))
            return status;
    const int directoryBlock = m_dir.Next(kDirectoryBlockWord);
    if (directoryBlock >= CZSKDir::kBlocks)
        return DiskStatus::SectorNotFound;
    if (const int status = ReadBlock(drive, directoryBlock, m_dir.directory.data()))
        return status;
    m_dir.MarkUsed();
    return DiskStatus::Ok;
}

int CZSK::LoadDirectory(int drive)
{
    if (const int status = LoadTables(drive))
        return status;
    // Destroys the entries whose pointers an earlier ReadDirectory handed out. Reading, deleting
    // and writing a design call LoadTables instead, so an entry passed in by the caller stays
    // valid.
    m_entries.clear();
    const int files = m_dir.Files();
    for (int k = 0; k < files; ++k) {
        const int at = m_dir.RecordOffset(k);
        if (at + CZSKDir::kRecordSize > CZSKDir::kBlockSize)
            continue;
        const std::uint8_t* record = m_dir.directory.data() + at;
        // The record holds a count of blocks, not bytes, so the listed size is rounded up to whole
        // kilobytes: a 1500-byte design shows as 2048.
        m_entries.push_back(std::make_unique<CIXDirEntry>(
            std::to_string(Word(record + 2)), Word(record + 4) * CZSKDir::kBlockSize, 0, k + 2));
    }
    return DiskStatus::Ok;
}

// Returns the number of entries on success. The pointers remain owned by this object and last
// until the next listing that loads successfully.
int CZSK::ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries)
{
    LockDrive(drive);
    const int status = LoadDirectory(drive);
    UnlockDrive(drive);
    entries.clear();
    if (status)
        return status;
    for (const auto& entry : m_entries)
        entries.push_back(entry.get());
    return static_cast<int>(entries.size());
}

// Gives the index in the offset list, which can differ from the index in m_entries because the
// listing skips records that run past the block. The answer is -1 when no record matches.
int CZSK::FindRecord(int number) const
{
    const int files = m_dir.Files();
    for (int k = 0; k < files; ++k) {
        const int at = m_dir.RecordOffset(k);
        if (at + CZSKDir::kRecordSize <= CZSKDir::kBlockSize && Word(m_dir.directory.data() + at + 2) == number)
            return k;
    }
    return -1;
}

int CZSK::ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
    const CIXDirEntry& entry, bool fromFile)
{
    std::vector<std::uint8_t> data;
    if (fromFile) {
        data = ReadFileBytes(entry.GetName());
    } else {
        int number = 0;
        if (!IsValidName(entry.GetName(), &number))
            return DiskStatus::BadParameter;
        LockDrive(drive);
        int status = LoadTables(drive);
        const int k = status ? -1 : FindRecord(number);
        if (k >= 0) {
            const std::uint8_t* record = m_dir.directory.data() + m_dir.RecordOffset(k);
            int block = Word(record + 6);
            std::array<std::uint8_t, CZSKDir::kBlockSize> bytes{};
            // A damaged chain that runs back into itself ends where it would repeat a block.
            std::array<bool, CZSKDir::kBlocks> visited{};
            // The record's block count also limits the walk, so a chain linked on past the
            // design's end is not followed further.
            for (int steps = 0;
                 block > 0 && block < CZSKDir::kBlocks && !visited[block] && steps < Word(record + 4) && !status;
                 ++steps) {
                visited[block] = true;
                status = ReadBlock(drive, block, bytes.data());
                // Whole blocks are appended, so the decoder also receives the zero padding behind
                // the design in its last block.
                data.insert(data.end(), bytes.begin(), bytes.end());
                block = m_dir.Next(block);
            }
        }
        UnlockDrive(drive);
        if (status)
            return status;
    }
    // Decoding also replaces the needle sequence, and the points are added behind whatever
    // expanded already holds.
    const std::vector<std::uint8_t> exp = DecodeZskDesign(data, &m_needleSequence);
    expanded.insert(expanded.end(), exp.begin(), exp.end());
    return DiskStatus::Ok;
}

int CZSK::WriteBack(int drive)
{
    for (int s = 0; s < kTableSectors; ++s)
        if (const int status = WriteSector(m_dir.table.data() + kSectorSize * s, drive, 0, kTableFirstId + s, 0))
            return status;
    if (const int status = WriteBlock(drive, m_dir.Next(kDirectoryBlockWord), m_dir.directory.data()))
        return status;
    // Loading again rebuilds the use flags, which is what turns the blocks of a removed record
    // into free ones.
    return LoadTables(drive);
}

// The design's data blocks and table links stay untouched; dropping the record is enough to
// release them. The remaining records keep their order and are packed together.
int CZSK::RemoveRecord(int drive, int k)
{
    std::uint8_t* dir = m_dir.directory.data();
    const int files = m_dir.Files();
    // The records and the offset list move together: the list loses one word and the record its 20 bytes.
    std::vector<std::uint8_t> records;
    for (int i = 0; i < files; ++i) {
        if (i == k)
            continue;
        const int at = m_dir.RecordOffset(i);
        if (at + CZSKDir::kRecordSize <= CZSKDir::kBlockSize)
            records.insert(records.end(), dir + at, dir + at + CZSKDir::kRecordSize);
    }
    const int count = static_cast<int>(records.size()) / CZSKDir::kRecordSize;
    std::fill(dir + 4, dir + CZSKDir::kBlockSize, 0);
    // Records start after the offsets and their zero end word: with two files left, the list takes
    // bytes 4 to 9 and the records begin at 10 and 30.
    const int recordsAt = 4 + 2 * (count + 1);
    for (int i = 0; i < count; ++i) {
        PutWord(dir + 4 + 2 * i, recordsAt + CZSKDir::kRecordSize * i);
        std::copy_n(records.begin() + CZSKDir::kRecordSize * i, CZSKDir::kRecordSize,
            dir + recordsAt + CZSKDir::kRecordSize * i);
    }
    PutWord(dir + 2, kEmptyDirectoryBytes + kBytesPerFile * count);
    return WriteBack(drive);
}

int CZSK::DeleteDesign(int drive, const CIXDirEntry& entry)
{
    int number = 0;
    if (!IsValidName(entry.GetName(), &number))
        return DiskStatus::BadParameter;
    LockDrive(drive);
    int status = LoadTables(drive);
    const int k = status ? -1 : FindRecord(number);
    if (k >= 0)
        status = RemoveRecord(drive, k);
    UnlockDrive(drive);
    return status;
}

int CZSK::FreeBlocks() const
{
    return static_cast<int>(std::count(m_dir.used.begin(), m_dir.used.end(), false));
}

// Accepts "12", "12:" and "007", which gives 7, and refuses "0", "-5", "12a" and "1000". The colon
// goes before the length check, so "999:" passes. The number is stored on success alone.
bool CZSK::IsValidName(const std::string& name, int* number)
{
    std::string text = name;
    if (!text.empty() && text.back() == ':')
        text.pop_back();
    if (text.empty() || text.size() > 3)
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxNumber)
        return false;
    if (number)
        *number = value;
    return true;
}

// Changes m_dir in memory only; the caller writes the data and then calls WriteBack. Both capacity
// checks come before the first change, so a refusal leaves m_dir as it was. The blocks list must
// be empty on entry.
int CZSK::CreateFile(int number, int length, std::vector<int>& blocks)
{
    // Rounds up, so 1025 bytes need two blocks. An empty design still gets one, since the record
    // names a first and a last block.
    const int needed = std::max(1, (length + CZSKDir::kBlockSize - 1) / CZSKDir::kBlockSize);
    if (FreeBlocks() * CZSKDir::kBlockSize < length || FreeBlocks() < needed)
        return DiskStatus::DiskFull;
    const int files = m_dir.Files();
    // The block holds the header, the offset list with its end word and the records.
    if (4 + 2 * (files + 2) + CZSKDir::kRecordSize * (files + 1) > CZSKDir::kBlockSize)
        return DiskStatus::DirectoryFull;
    // Takes the lowest free blocks, which need not be neighbours. If 9 and 12 are chosen, word 9
    // becomes 12 and word 12 becomes 0, the end of the chain.
    for (int b = 0; b < CZSKDir::kBlocks && static_cast<int>(blocks.size()) < needed; ++b) {
        if (!m_dir.used[b]) {
            m_dir.used[b] = true;
            blocks.push_back(b);
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        m_dir.SetNext(blocks[i], i + 1 < blocks.size() ? blocks[i + 1] : 0);
    std::uint8_t* dir = m_dir.directory.data();
    std::vector<std::uint8_t> records;
    for (int i = 0; i < files; ++i) {
        const int at = m_dir.RecordOffset(i);
        records.insert(records.end(), dir + at, dir + at + CZSKDir::kRecordSize);
    }
    std::uint8_t record[CZSKDir::kRecordSize]{};
    PutWord(record + 2, number);
    PutWord(record + 4, needed);
    PutWord(record + 6, blocks.front());
    PutWord(record + 8, blocks.back());
    records.insert(records.end(), record, record + CZSKDir::kRecordSize);
    const int count = files + 1;
    std::fill(dir + 4, dir + CZSKDir::kBlockSize, 0);
    const int recordsAt = 4 + 2 * (count + 1);
    for (int i = 0; i < count; ++i) {
        PutWord(dir + 4 + 2 * i, recordsAt + CZSKDir::kRecordSize * i);
        std::copy_n(records.begin() + CZSKDir::kRecordSize * i, CZSKDir::kRecordSize,
            dir + recordsAt + CZSKDir::kRecordSize * i);
    }
    PutWord(dir, kDirectoryMark);
    PutWord(dir + 2, kEmptyDirectoryBytes + kBytesPerFile * count);
    return DiskStatus::Ok;
}

std::vector<std::uint8_t> CZSK::EncodeTarget()
{
    return EncodeZskDesign(CollectTargetStitches(), m_needles);
}

// The dialog edits a copy, and the table takes it over once the user accepts.
bool CZSK::EditNeedles()
{
    std::array<int, ZskNeedleTable::kSize> needles{};
    for (int i = 0; i < ZskNeedleTable::kSize; ++i)
        needles[static_cast<std::size_t>(i)] = m_needles.Needle(i);
    if (!CurrentDiskOptions().ShowFdrOptions(needles, false, kOptionsTitle))
        return false;
    for (int i = 0; i < ZskNeedleTable::kSize; ++i)
        m_needles.SetNeedle(i, needles[static_cast<std::size_t>(i)]);
    return true;
}

int CZSK::ShowOptions(int /*drive*/, bool /*hideCancel*/)
{
    EditNeedles();
    return DiskStatus::Ok;
}

// For a file the result is 1 when saved and 0 when not, after the user has been told; for a disk
// it is a DiskStatus. The needle dialog opens here for files alone, and a disk write uses the
// table as it stands.
int CZSK::WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile)
{
    if (toFile) {
        // Cancel stops the save, and any file already there stays as it was.
        if (!EditNeedles()) {
            CurrentPrompts().Tell(name + kOptionsCancelledText, PromptIcon::Information);
            return 0;
        }
        std::string error;
        if (WriteFileBytes(name, EncodeTarget(), &error))
            return 1;
        CurrentPrompts().Tell(name + "\n" + error, PromptIcon::Error);
        return 0;
    }
    int number = 0;
    if (!IsValidName(name, &number))
        return DiskStatus::InvalidName;
    LockDrive(drive);
    int status = LoadTables(drive);
    const int existing = status ? -1 : FindRecord(number);
    if (existing >= 0) {
        if (!ConfirmReplace()) {
            UnlockDrive(drive);
            return DiskStatus::Declined;
        }
        // Removing the old record first frees its blocks and directory space, so the capacity
        // checks in CreateFile count them for the new design.
        status = RemoveRecord(drive, existing);
    }
    std::vector<int> blocks;
    const std::vector<std::uint8_t> data = status ? std::vector<std::uint8_t>{} : EncodeTarget();
    if (!status)
        status = CreateFile(number, static_cast<int>(data.size()), blocks);
    for (std::size_t i = 0; i < blocks.size() && !status; ++i) {
        std::array<std::uint8_t, CZSKDir::kBlockSize> block{};
        const std::size_t from = i * block.size();
        // The last block is padded with zeros: for 1500 bytes the second block takes 476.
        // CreateFile rounds the block count up from the same length, so the start never passes the
        // end of the data.
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), std::min(block.size(), data.size() - from),
            block.begin());
        status = WriteBlock(drive, blocks[i], block.data());
    }
    // Until this call the disk's directory does not list the new design, so a failed data write
    // leaves no record of it there.
    if (!status)
        status = WriteBack(drive);
    UnlockDrive(drive);
    return status;
}

} // namespace corvantia
