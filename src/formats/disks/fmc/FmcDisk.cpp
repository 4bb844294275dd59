/*
 * Stores designs on a floppy in track-sized blocks and converts stitch points to a header with
 * 3-byte records and back. Block 0 holds the directory, block 1 a name index, and designs take the
 * blocks after them. LoadDirectory reads the directory into an image in memory, from which
 * ParseDirectory builds the design list and the used-block flags. A change is made in the image
 * and its slot marked, then WriteDirectory saves the marked sectors, reloads and rebuilds the
 * index. The helpers that touch the disk expect their caller to hold the drive lock.
 */
#include "formats/disks/fmc/FmcDisk.h"

#include "formats/disks/DiskOptions.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/io/StitchFileIO.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace corvantia {

namespace {

constexpr int kHeaderSize = 126;
constexpr int kSectorSize = 256;
constexpr int kSectorsPerTrack = 16;
// Sector numbers for a block's consecutive 256-byte pieces: piece 0 is sector 1, piece 1 is sector
// 4, piece 6 is sector 3. Whole-block and single-sector transfers share this order, so changing it
// would scramble disks already written.
constexpr int kPhysicalOrder[16] = {1, 4, 7, 10, 13, 16, 3, 6, 9, 12, 15, 2, 5, 8, 11, 14};
// Block 5 lies on cylinder 5 / 2 + 2 = 4, head 5 % 2 = 1; cylinders 0 and 1 hold no blocks.
constexpr int kFirstCylinder = 2;
constexpr int kDirectoryBlock = 0;
constexpr int kIndexBlock = 1;
constexpr int kIndexBytes = 1280;
constexpr int kIndexSpaces = 1152;
constexpr int kIndexSectors = 5;
constexpr int kRecordBytes = 128;
constexpr std::uint8_t kFreeEntry = 0xE5;
// Eleven characters stored from byte 1 of directory entry 0. Format writes them and DetectFormat
// recognises a disk by them, so both must use the same text.
constexpr char kLabel[] = "FILE    DIR";
constexpr int kNeedles = 7;
constexpr int kMostCountedColourChanges = 0xFF;
constexpr std::uint32_t kMostCountedRecords = 999999;
constexpr std::uint8_t kEndRecord[] = {kFdrEndCode, 0x00, 0x00};

// Low byte first, keeping the low 16 bits: -2 is stored as FE FF.
void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

/// The count's decimal digits left-aligned in six places, two to a byte, the last pair first. A count of more
/// than six digits says the most six can, rather than losing its last digits.
void PutPackedCount(std::uint8_t* at, std::uint32_t count)
{
    std::string digits = std::to_string(std::min(count, kMostCountedRecords));
    // Taken before the zeros are added, as the padded digits alone can't tell 12 from 1200. For
    // 1234 the text becomes 123400 and the four bytes are 00 34 12 04.
    const int length = static_cast<int>(digits.size());
    digits.resize(6, '0');
    auto pair
        = [&digits](int i) { return static_cast<std::uint8_t>(((digits[i] - '0') << 4) | (digits[i + 1] - '0')); };
    at[0] = pair(4);
    at[1] = pair(2);
    at[2] = pair(0);
    at[3] = static_cast<std::uint8_t>(length);
}

// A size from the non-zero block numbers and the 128-byte record count in byte 15. With one block
// the block size cancels out, so a count of 32 gives 32 * 128 = 4096 bytes. An entry with no
// blocks can come out negative, which ReadDesign clamps to zero.
int Extent(const std::uint8_t* entry)
{
    int blocks = 0;
    for (int i = 0; i < CBarFMCDir::kBlocksPerEntry; ++i)
        blocks += entry[16 + i] != 0;
    return blocks * CBarFMCDir::kBlockSize + entry[15] * kRecordBytes - CBarFMCDir::kBlockSize;
}

} // namespace

std::vector<std::uint8_t> EncodeFmcDesign(std::span<const CExpandedPoint> points, const std::array<int, 100>& needles)
{
    const FdrRecords r = EncodeFdrRecords(points, needles, true);
    std::vector<std::uint8_t> data(kHeaderSize, 0);
    PutWord(&data[0], r.sumX);
    PutWord(&data[2], r.sumY);
    PutPackedCount(&data[4], r.records);
    PutWord(&data[8], r.minX);
    PutWord(&data[10], r.maxX);
    PutWord(&data[12], r.minY);
    PutWord(&data[14], r.maxY);
    // One byte counts the colour changes; a design of more says as many as the byte holds rather than wrapping.
    data[16] = static_cast<std::uint8_t>(std::min(r.colorChanges, kMostCountedColourChanges));
    std::memcpy(&data[32], "FMC 01", 6);
    std::fill(data.begin() + 38, data.begin() + 56, ' ');
    data.insert(data.end(), r.bytes.begin(), r.bytes.end());
    // Data read back from a disk carries the zeros that fill its last block, so this record is
    // what ends the stitches for DecodeFmcDesign. The header's record count was taken before it
    // was added.
    data.insert(data.end(), std::begin(kEndRecord), std::end(kEndRecord));
    return data;
}

std::vector<std::uint8_t> DecodeFmcDesign(std::span<const std::uint8_t> data)
{
    return DecodeFdrRecords(data, kHeaderSize, true);
}

CBarFMC::CBarFMC()
{
    // Needles run 1 to 7 and repeat: index 7 is needle 1 again and index 99 is 99 % 7 + 1 = 2.
    for (std::size_t i = 0; i < m_needles.size(); ++i)
        m_needles[i] = static_cast<int>(i % kNeedles) + 1;
}

// The buffer must have room for 16 * 256 = 4096 bytes. The first failing sector ends the read and
// leaves the rest of the buffer as it was.
int CBarFMC::ReadTrack(int drive, std::uint8_t* buffer, int block)
{
    for (int k = 0; k < kSectorsPerTrack; ++k)
        if (const int status
            = ReadSector(buffer + kSectorSize * k, drive, block / 2 + kFirstCylinder, kPhysicalOrder[k], block % 2))
            return status;
    return DiskStatus::Ok;
}

int CBarFMC::WriteTrack(int drive, const std::uint8_t* buffer, int block)
{
    for (int k = 0; k < kSectorsPerTrack; ++k)
        if (const int status
            = WriteSector(buffer + kSectorSize * k, drive, block / 2 + kFirstCylinder, kPhysicalOrder[k], block % 2))
            return status;
    return DiskStatus::Ok;
}

int CBarFMC::DetectFormat(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256B, drive))
        return status;
    LockDrive(drive);
    std::array<std::uint8_t, CBarFMCDir::kBlockSize> block{};
    const int status = ReadTrack(drive, block.data(), kDirectoryBlock);
    UnlockDrive(drive);
    if (status)
        return status;
    // A readable disk without the label gives 0, while a failed read has already returned its own
    // status.
    return std::memcmp(block.data() + 1, kLabel, 11) == 0 ? DiskStatus::Detected : 0;
}

int CBarFMC::Format(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256B, drive))
        return status;
    LockDrive(drive);
    int status = DiskStatus::Ok;
    // The status in both conditions stops at the first track that fails. The block writes below
    // are then skipped, but the drive is still unlocked.
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders && !status; ++cylinder)
        for (int head = 0; head < 2 && !status; ++head)
            status = FormatTrack(drive, cylinder, head);
    std::array<std::uint8_t, CBarFMCDir::kBlockSize> directory;
    // The free mark in the first byte of a slot is what makes it available, so filling the block
    // frees every slot before entry 0 is set up.
    directory.fill(kFreeEntry);
    std::fill(directory.begin(), directory.begin() + CBarFMCDir::kEntrySize, 0);
    std::memcpy(directory.data() + 1, kLabel, 11);
    // Nine records of 128 bytes are 1152, the blank-filled part of the index that this entry
    // points to.
    directory[15] = 9;
    directory[16] = kIndexBlock;
    std::array<std::uint8_t, CBarFMCDir::kBlockSize> index;
    index.fill(kFreeEntry);
    std::fill(index.begin(), index.begin() + kIndexSpaces, ' ');
    if (!status)
        status = WriteTrack(drive, directory.data(), kDirectoryBlock);
    if (!status)
        status = WriteTrack(drive, index.data(), kIndexBlock);
    UnlockDrive(drive);
    return status;
}

// Works from the image without reading the disk, so it also shows changes not yet saved. Clearing
// the list destroys the old entries, and pointers handed out by ReadDirectory end with them.
void CBarFMC::ParseDirectory()
{
    m_entries.clear();
    m_dir.used.fill(false);
    m_dir.used[kDirectoryBlock] = m_dir.used[kIndexBlock] = true;
    for (int n = 1; n < CBarFMCDir::kEntries; ++n) {
        const std::uint8_t* entry = m_dir.Entry(n);
        if (entry[0] != 0)
            continue;
        // Unused places hold 0 and merely mark block 0 again. Numbers past the last block are
        // skipped to stay inside the flags.
        for (int i = 0; i < CBarFMCDir::kBlocksPerEntry; ++i)
            if (entry[16 + i] < CBarFMCDir::kBlocks)
                m_dir.used[entry[16 + i]] = true;
        const std::span<const std::uint8_t> raw(entry + 1, 8);
        CIXDirEntry* held = nullptr;
        for (const auto& candidate : m_entries) {
            std::vector<std::uint8_t> bytes;
            candidate->GetData(bytes);
            if (std::equal(bytes.begin(), bytes.end(), raw.begin(), raw.end()))
                held = candidate.get();
        }
        // A design too long for one directory entry has several with the same 8 name bytes; they
        // become one list item with their sizes added.
        if (held) {
            held->SetSize(held->GetSize() + Extent(entry));
            continue;
        }
        // A leading zero is dropped: A07 is listed as "7:" and A12 as "12:". The disk name has no
        // label to put after the colon.
        std::string name;
        if (entry[2] != '0')
            name += static_cast<char>(entry[2]);
        name += static_cast<char>(entry[3]);
        name += ':';
        auto dirEntry = std::make_unique<CIXDirEntry>(name, Extent(entry), 0, n);
        dirEntry->SetData(raw);
        m_entries.push_back(std::move(dirEntry));
    }
}

int CBarFMC::LoadDirectory(int drive)
{
    if (const int status = SetFormat(DiskFormat::Dd256C, drive))
        return status;
    if (const int status = ReadTrack(drive, m_dir.image.data(), kDirectoryBlock))
        return status;
    // Loading replaces the image, so changes not yet written are lost along with their marks.
    m_dir.changed.fill(false);
    ParseDirectory();
    return DiskStatus::Ok;
}

int CBarFMC::ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries)
{
    LockDrive(drive);
    const int status = LoadDirectory(drive);
    UnlockDrive(drive);
    entries.clear();
    if (status)
        return status;
    // The pointers still belong to m_entries; the caller must not delete them or keep them past
    // the next directory load.
    for (const auto& entry : m_entries)
        entries.push_back(entry.get());
    return static_cast<int>(entries.size());
}

void CBarFMC::WriteDirectory(int drive)
{
    bool written = false;
    for (int s = 0; s < kSectorsPerTrack; ++s) {
        if (!m_dir.changed[s])
            continue;
        WriteSector(m_dir.image.data() + kSectorSize * s, drive, kFirstCylinder, kPhysicalOrder[s], 0);
        written = true;
    }
    m_dir.changed.fill(false);
    if (!written)
        return;
    // The index is built from what the disk now holds rather than from the list in memory.
    LoadDirectory(drive);
    std::array<std::uint8_t, kIndexBytes> index;
    index.fill(kFreeEntry);
    std::fill(index.begin(), index.begin() + kIndexSpaces, ' ');
    // Names fill the blank area from its end: the first design takes the slot that ends at byte
    // 1152, the next the one below. The bound leaves out designs that would run past the start of
    // the area.
    for (std::size_t k = 0; k < m_entries.size() && (k + 1) * CBarFMCDir::kEntrySize <= kIndexSpaces; ++k) {
        std::vector<std::uint8_t> raw;
        m_entries[k]->GetData(raw);
        std::uint8_t* slot = index.data() + kIndexSpaces - CBarFMCDir::kEntrySize * (k + 1);
        slot[0] = 'A';
        slot[1] = raw[1];
        slot[2] = raw[2];
        std::memcpy(slot + 8, "FMC ", 4);
        slot[12] = raw[1];
        slot[13] = raw[2];
    }
    for (int s = 0; s < kIndexSectors; ++s)
        WriteSector(index.data() + kSectorSize * s, drive, kFirstCylinder, kPhysicalOrder[s], 1);
}

int CBarFMC::ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
    const CIXDirEntry& entry, bool fromFile)
{
    std::vector<std::uint8_t> data;
    if (fromFile) {
        data = ReadFileBytes(entry.GetName());
    } else {
        std::vector<std::uint8_t> raw;
        entry.GetData(raw);
        if (raw.size() != 8)
            return DiskStatus::BadParameter;
        LockDrive(drive);
        int status = SetFormat(DiskFormat::Dd256C, drive);
        // Refreshes the image alone. LoadDirectory would rebuild m_entries, which may own the
        // entry being read, and its size is still needed below.
        if (!status)
            status = ReadTrack(drive, m_dir.image.data(), kDirectoryBlock);
        std::size_t remaining = static_cast<std::size_t>(std::max(entry.GetSize(), 0));
        std::array<std::uint8_t, CBarFMCDir::kBlockSize> block{};
        // Entries are found by name bytes and joined in slot order. The listed size is an upper
        // limit, as a zero or out-of-range block number also ends an entry.
        for (int n = 1; n < CBarFMCDir::kEntries && remaining > 0 && !status; ++n) {
            const std::uint8_t* e = m_dir.Entry(n);
            if (e[0] != 0 || !std::equal(raw.begin(), raw.end(), e + 1))
                continue;
            for (int i = 0; i < CBarFMCDir::kBlocksPerEntry && remaining > 0 && !status; ++i) {
                const int number = e[16 + i];
                if (number == 0 || number >= CBarFMCDir::kBlocks)
                    break;
                status = ReadTrack(drive, block.data(), number);
                const std::size_t take = std::min(remaining, block.size());
                data.insert(data.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(take));
                remaining -= take;
            }
        }
        UnlockDrive(drive);
        if (status)
            return status;
    }
    const std::vector<std::uint8_t> exp = DecodeFmcDesign(data);
    expanded.insert(expanded.end(), exp.begin(), exp.end());
    return DiskStatus::Ok;
}

int CBarFMC::RemoveDesign(int drive, const std::vector<std::uint8_t>& raw)
{
    for (int n = 1; n < CBarFMCDir::kEntries; ++n) {
        std::uint8_t* e = m_dir.Entry(n);
        if (e[0] == 0 && raw.size() == 8 && std::equal(raw.begin(), raw.end(), e + 1)) {
            // Freeing the slot is enough: the data blocks keep their bytes, and the reparse below
            // no longer counts them as used.
            e[0] = kFreeEntry;
            m_dir.MarkChanged(n);
        }
    }
    ParseDirectory();
    WriteDirectory(drive);
    return DiskStatus::Ok;
}

int CBarFMC::DeleteDesign(int drive, const CIXDirEntry& entry)
{
    std::vector<std::uint8_t> raw;
    // Copied before LoadDirectory, which destroys the listed entries and perhaps the one passed
    // in.
    entry.GetData(raw);
    LockDrive(drive);
    int status = LoadDirectory(drive);
    if (!status)
        status = RemoveDesign(drive, raw);
    UnlockDrive(drive);
    return status;
}

int CBarFMC::WriteToDisk(int drive, int number, const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return DiskStatus::Ok;
    // Rounds up: with 4096-byte blocks, 5000 bytes need (5000 + 4095) / 4096 = 2.
    const std::size_t blocks = (data.size() + CBarFMCDir::kBlockSize - 1) / CBarFMCDir::kBlockSize;
    std::vector<int> allocated;
    std::array<std::uint8_t, CBarFMCDir::kBlockSize> block{};
    for (std::size_t b = 0; b < blocks; ++b) {
        // Data goes out before any directory sector, so running out of blocks leaves the directory
        // on disk unchanged. The flags set here last until the next load rebuilds them.
        const auto free = std::find(m_dir.used.begin() + 2, m_dir.used.end(), false);
        if (free == m_dir.used.end())
            return DiskStatus::DiskFull;
        *free = true;
        const int number = static_cast<int>(free - m_dir.used.begin());
        block.fill(0);
        const std::size_t from = b * block.size();
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), std::min(block.size(), data.size() - from),
            block.begin());
        if (const int status = WriteTrack(drive, block.data(), number))
            return status;
        allocated.push_back(number);
    }
    // "A", two digits, five spaces and "DAT" make 11 characters plus the terminator, so the number
    // must be from 0 to 99.
    char name[12];
    std::snprintf(name, sizeof name, "A%02d     DAT", number);
    const int padded = static_cast<int>(blocks) * CBarFMCDir::kBlockSize;
    // Five 4096-byte blocks are 160 records, leaving 160 % 128 = 32. Four blocks leave 0, which is
    // stored as a full 128 below.
    const int lastRecords = (padded / kRecordBytes) % kRecordBytes;
    for (std::size_t first = 0, group = 0; first < allocated.size(); first += CBarFMCDir::kBlocksPerEntry, ++group) {
        // Taking the lowest free slot keeps a long design's entries in ascending order, the order
        // in which ReadDesign joins them.
        int slot = -1;
        for (int n = 1; n < CBarFMCDir::kEntries && slot < 0; ++n)
            if (m_dir.Entry(n)[0] == kFreeEntry)
                slot = n;
        if (slot < 0)
            return DiskStatus::DirectoryFull;
        std::uint8_t* e = m_dir.Entry(slot);
        std::memset(e, 0, CBarFMCDir::kEntrySize);
        std::memcpy(e + 1, name, 11);
        const std::size_t count = std::min<std::size_t>(CBarFMCDir::kBlocksPerEntry, allocated.size() - first);
        for (std::size_t i = 0; i < count; ++i)
            e[16 + i] = static_cast<std::uint8_t>(allocated[first + i]);
        const bool last = first + count >= allocated.size();
        // Counts in steps of four blocks: a last entry with 5 blocks in group 0 gets (5 - 1) / 4 =
        // 1, and an entry followed by another gets 3 plus 4 for each earlier group.
        e[12] = static_cast<std::uint8_t>(last ? (count - 1) / 4 + 4 * group : 3 + 4 * group);
        e[15] = static_cast<std::uint8_t>(last && lastRecords != 0 ? lastRecords : kRecordBytes);
        m_dir.MarkChanged(slot);
    }
    WriteDirectory(drive);
    return DiskStatus::Ok;
}

int CBarFMC::ShowOptions(int /*drive*/, bool hideCancel)
{
    CurrentDiskOptions().ShowFdrOptions(m_needles, hideCancel, {});
    return DiskStatus::Ok;
}

int CBarFMC::WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile)
{
    // Runs when called, not here, so a file is encoded with the needles just chosen in the dialog.
    auto encode = [&] { return EncodeFmcDesign(CollectTargetStitches(), m_needles); };
    if (toFile) {
        ShowOptions(drive, true);
        std::string error;
        if (WriteFileBytes(name, encode(), &error))
            return 1;
        PromptMessage message;
        message.text = name + "\n" + error;
        message.icon = PromptIcon::Error;
        CurrentPrompts().Ask(message);
        return 0;
    }
    int number = 0;
    // A label after the number is accepted but not stored, as the call asks for the number alone.
    if (!CBarFDR::IsValidDesignName(name, &number))
        return DiskStatus::InvalidName;
    LockDrive(drive);
    int status = LoadDirectory(drive);
    char mark[4];
    std::snprintf(mark, sizeof mark, "A%02d", number);
    for (std::size_t i = 0; i < m_entries.size() && !status; ++i) {
        std::vector<std::uint8_t> raw;
        m_entries[i]->GetData(raw);
        if (raw.size() != 8 || std::memcmp(raw.data(), mark, 3) != 0)
            continue;
        if (!ConfirmReplace()) {
            UnlockDrive(drive);
            return DiskStatus::Declined;
        }
        // Removing the old design first frees its blocks and slots for the new one. It also
        // rebuilds m_entries, so the loop must end here rather than go on with its index.
        status = RemoveDesign(drive, raw);
        if (!status)
            status = LoadDirectory(drive);
        break;
    }
    if (!status)
        status = WriteToDisk(drive, number, encode());
    UnlockDrive(drive);
    return status;
}

} // namespace corvantia
