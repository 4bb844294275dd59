/*
 * Reads, writes and deletes files in the root directory of a FAT12 floppy. Load works out the
 * layout and keeps one copy of the allocation table and the root directory in memory; the other
 * methods depend on it having succeeded. Write and Delete change these copies, and FlushTables
 * puts them on the disk and loads everything again. File objects obtained earlier from the list
 * are therefore invalid after a successful change.
 */
#include "formats/disks/tajima/FatRootDirectory.h"

#include "formats/disks/FDisk.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

namespace {

constexpr int kEntrySize = 32;
constexpr std::uint8_t kFreeEntry = 0xE5;
constexpr std::uint8_t kVolumeLabel = 0x08;
constexpr std::uint8_t kDirectoryAttribute = 0x10;
constexpr int kEndOfChain = 0xFFF;
constexpr int kFirstCluster = 2;
constexpr int kHeads = 2;

std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::string Trimmed(const std::uint8_t* at, int length)
{
    std::string text(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
    // For text of blanks alone the search returns npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// Maps a running sector number to cylinder, head and id, with ids starting at 1. At 9 sectors per
// track, sector 20 is cylinder 1, head 0, id 3.
int FatRootDirectory::ReadLogical(int sector, std::uint8_t* out)
{
    return m_disk.ReadSector(out, m_drive, sector / (m_sectorsPerTrack * kHeads), sector % m_sectorsPerTrack + 1,
        (sector / m_sectorsPerTrack) % kHeads);
}

int FatRootDirectory::WriteLogical(int sector, const std::uint8_t* bytes)
{
    return m_disk.WriteSector(bytes, m_drive, sector / (m_sectorsPerTrack * kHeads), sector % m_sectorsPerTrack + 1,
        (sector / m_sectorsPerTrack) % kHeads);
}

// Rebuilds the whole state from the disk: layout, first allocation table, root directory and file
// list. The layout has to come first because the other positions are computed from it.
int FatRootDirectory::Load()
{
    m_sectorSize = m_disk.SectorSize();
    m_sectorsPerTrack = m_disk.SectorsPerTrack();
    std::vector<std::uint8_t> boot(static_cast<std::size_t>(m_sectorSize));
    if (const int status = ReadLogical(0, boot.data()))
        return status;
    // The layout comes from the boot sector when it makes sense for the medium, else from the medium itself.
    const int perCluster = boot[13], reserved = Word(&boot[14]), fats = boot[16], root = Word(&boot[17]),
              total = Word(&boot[19]), perFat = Word(&boot[22]);
    // The root size must be a multiple of 16 because 16 entries of 32 bytes fill 512 bytes. The
    // total must match 80 cylinders of the medium: 80 * 2 * 9 = 1440.
    const bool sane = Word(&boot[11]) == m_sectorSize && perCluster >= 1 && reserved >= 1 && fats >= 1 && fats <= 2
        && root >= 16 && root % 16 == 0 && perFat >= 1 && total == 80 * kHeads * m_sectorsPerTrack;
    if (sane) {
        m_sectorsPerCluster = perCluster;
        m_reserved = reserved;
        m_fats = fats;
        m_rootEntries = root;
        m_totalSectors = total;
        m_sectorsPerFat = perFat;
    } else if (m_sectorsPerTrack == 9) {
        m_sectorsPerCluster = 2, m_reserved = 1, m_fats = 2, m_rootEntries = 112, m_totalSectors = 1440,
        m_sectorsPerFat = 3;
    } else {
        m_sectorsPerCluster = 1, m_reserved = 1, m_fats = 2, m_rootEntries = 224, m_totalSectors = 2880,
        m_sectorsPerFat = 9;
    }
    // The tables must leave at least one sector for data, otherwise no cluster could exist.
    if (m_reserved + m_fats * m_sectorsPerFat + m_rootEntries * kEntrySize / m_sectorSize >= m_totalSectors)
        return DiskStatus::UnknownMedia;
    m_fat.assign(static_cast<std::size_t>(m_sectorsPerFat * m_sectorSize), 0);
    for (int s = 0; s < m_sectorsPerFat; ++s)
        if (const int status = ReadLogical(m_reserved + s, m_fat.data() + m_sectorSize * s))
            return status;
    const int rootSectors = m_rootEntries * kEntrySize / m_sectorSize;
    m_root.assign(static_cast<std::size_t>(rootSectors * m_sectorSize), 0);
    const int rootStart = m_reserved + m_fats * m_sectorsPerFat;
    for (int s = 0; s < rootSectors; ++s)
        if (const int status = ReadLogical(rootStart + s, m_root.data() + m_sectorSize * s))
            return status;
    m_files.clear();
    for (int slot = 0; slot < m_rootEntries; ++slot) {
        const std::uint8_t* entry = m_root.data() + kEntrySize * slot;
        // A first byte of 0 marks an entry that was never used, and none in use follow it.
        if (entry[0] == 0)
            break;
        // Long-name entries carry the volume label bit among their attributes, so this test skips
        // them as well.
        if (entry[0] == kFreeEntry || (entry[11] & (kVolumeLabel | kDirectoryAttribute)))
            continue;
        File file;
        file.name = Trimmed(entry, 8);
        const std::string extension = Trimmed(entry + 8, 3);
        if (!extension.empty())
            file.name += "." + extension;
        file.size = static_cast<std::uint32_t>(Word(entry + 28) | (Word(entry + 30) << 16));
        file.firstCluster = Word(entry + 26);
        // Kept so that Delete can find the directory entry again without searching by name.
        file.slot = slot;
        m_files.push_back(file);
    }
    return DiskStatus::Ok;
}

// Ignores case. The pointer leads into the file list and is invalid after the next Load, including
// the one that ends Write and Delete.
const FatRootDirectory::File* FatRootDirectory::Find(const std::string& name) const
{
    auto same = [&name](const File& f) {
        return f.name.size() == name.size()
            && std::equal(f.name.begin(), f.name.end(), name.begin(),
                [](char a, char b) { return std::toupper(a) == std::toupper(b); });
    };
    const auto found = std::find_if(m_files.begin(), m_files.end(), same);
    return found == m_files.end() ? nullptr : &*found;
}

// The smaller of what the data area holds and what the table can describe, without the two
// reserved numbers. With 1440 sectors, data from 14 and 2 sectors per cluster, this is 713, so
// valid clusters are 2 to 714.
int FatRootDirectory::Clusters() const
{
    const int dataStart = m_reserved + m_fats * m_sectorsPerFat + m_rootEntries * kEntrySize / m_sectorSize;
    const int byTable = static_cast<int>(m_fat.size()) * 2 / 3 - kFirstCluster;
    return std::min((m_totalSectors - dataStart) / m_sectorsPerCluster, byTable);
}

// Cluster 2 is the first in the data area: with data from sector 14 and 2 sectors per cluster,
// cluster 5 starts at 14 + 3 * 2 = 20.
int FatRootDirectory::FirstSectorOf(int cluster) const
{
    return m_reserved + m_fats * m_sectorsPerFat + m_rootEntries * kEntrySize / m_sectorSize
        + (cluster - kFirstCluster) * m_sectorsPerCluster;
}

// Two entries of 12 bits share three bytes. From the bytes 34 12, an even cluster gets 0x234 and
// an odd one 0x123. A cluster beyond the table reads as the end of the chain, which stops the
// callers' loops.
int FatRootDirectory::FatEntry(int cluster) const
{
    const std::size_t at = static_cast<std::size_t>(cluster) * 3 / 2;
    if (at + 1 >= m_fat.size())
        return kEndOfChain;
    const int pair = m_fat[at] | (m_fat[at + 1] << 8);
    return cluster % 2 ? pair >> 4 : pair & 0xFFF;
}

// Keeps the neighbouring entry's four bits in the shared byte. There is no bounds check here;
// callers stay below Clusters() + 2, which the table is sure to cover.
void FatRootDirectory::SetFatEntry(int cluster, int value)
{
    const std::size_t at = static_cast<std::size_t>(cluster) * 3 / 2;
    if (cluster % 2) {
        m_fat[at] = static_cast<std::uint8_t>((m_fat[at] & 0x0F) | ((value << 4) & 0xF0));
        m_fat[at + 1] = static_cast<std::uint8_t>(value >> 4);
    } else {
        m_fat[at] = static_cast<std::uint8_t>(value);
        m_fat[at + 1] = static_cast<std::uint8_t>((m_fat[at + 1] & 0xF0) | ((value >> 8) & 0x0F));
    }
}

// Appends at most limit bytes to out, following the chain cluster by cluster. Fewer bytes than the
// recorded size arrive when the chain ends early.
int FatRootDirectory::ReadFile(const File& file, std::vector<std::uint8_t>& out, std::size_t limit)
{
    const std::size_t wanted = std::min<std::size_t>(file.size, limit);
    std::vector<std::uint8_t> sector(static_cast<std::size_t>(m_sectorSize));
    int cluster = file.firstCluster;
    std::size_t got = 0;
    // A chain never visits more clusters than the disk has.
    for (int steps = 0;
         got < wanted && cluster >= kFirstCluster && cluster < Clusters() + kFirstCluster && steps < Clusters();
         ++steps) {
        for (int s = 0; s < m_sectorsPerCluster && got < wanted; ++s) {
            if (const int status = ReadLogical(FirstSectorOf(cluster) + s, sector.data()))
                return status;
            // The last sector is used only in part: for 700 bytes in 512-byte sectors the second
            // gives 188.
            const std::size_t take = std::min(wanted - got, sector.size());
            out.insert(out.end(), sector.begin(), sector.begin() + static_cast<std::ptrdiff_t>(take));
            got += take;
        }
        cluster = FatEntry(cluster);
    }
    return DiskStatus::Ok;
}

// Writes the table in memory to each copy on the disk so that they agree, then the root directory.
int FatRootDirectory::FlushTables()
{
    for (int f = 0; f < m_fats; ++f)
        for (int s = 0; s < m_sectorsPerFat; ++s)
            if (const int status = WriteLogical(m_reserved + f * m_sectorsPerFat + s, m_fat.data() + m_sectorSize * s))
                return status;
    const int rootStart = m_reserved + m_fats * m_sectorsPerFat;
    for (int s = 0; s * m_sectorSize < static_cast<int>(m_root.size()); ++s)
        if (const int status = WriteLogical(rootStart + s, m_root.data() + m_sectorSize * s))
            return status;
    return Load();
}

int FatRootDirectory::Delete(const File& file)
{
    int cluster = file.firstCluster;
    for (int steps = 0; cluster >= kFirstCluster && cluster < Clusters() + kFirstCluster && steps < Clusters();
         ++steps) {
        // Read before the entry is cleared, as clearing destroys the link. A chain that loops back
        // meets its own 0 and ends there.
        const int next = FatEntry(cluster);
        SetFatEntry(cluster, 0);
        cluster = next;
    }
    // The slot has to be read before FlushTables, whose reload destroys the list that file may
    // belong to.
    m_root[static_cast<std::size_t>(kEntrySize * file.slot)] = kFreeEntry;
    return FlushTables();
}

// Does not look for a file of the same name; a caller that wants to replace one deletes it first.
int FatRootDirectory::Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    int slot = -1;
    for (int s = 0; s < m_rootEntries && slot < 0; ++s) {
        const std::uint8_t first = m_root[static_cast<std::size_t>(kEntrySize * s)];
        // Taking the lowest usable slot keeps the new file ahead of the first 0 entry, where Load
        // stops reading.
        if (first == 0 || first == kFreeEntry)
            slot = s;
    }
    if (slot < 0)
        return DiskStatus::DirectoryFull;
    const int clusterBytes = m_sectorSize * m_sectorsPerCluster;
    // Rounds up: 1025 bytes in clusters of 1024 need 2. An empty file needs none and gets 0 as its
    // first cluster.
    const int needed = static_cast<int>((bytes.size() + clusterBytes - 1) / clusterBytes);
    std::vector<int> clusters;
    for (int c = kFirstCluster; c < Clusters() + kFirstCluster && static_cast<int>(clusters.size()) < needed; ++c)
        if (FatEntry(c) == 0)
            clusters.push_back(c);
    // Checked before the first write, so a full disk is left unchanged.
    if (static_cast<int>(clusters.size()) < needed)
        return DiskStatus::DiskFull;
    std::vector<std::uint8_t> sector(static_cast<std::size_t>(m_sectorSize));
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        for (int s = 0; s < m_sectorsPerCluster; ++s) {
            // Clears the buffer each time, so space after the end of the data is filled with 0
            // instead of the previous sector's bytes.
            std::fill(sector.begin(), sector.end(), 0);
            const std::size_t from = i * clusterBytes + static_cast<std::size_t>(s) * m_sectorSize;
            if (from < bytes.size())
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                    std::min(sector.size(), bytes.size() - from), sector.begin());
            if (const int status = WriteLogical(FirstSectorOf(clusters[i]) + s, sector.data()))
                return status;
        }
        // Links each cluster to the next: for clusters 5 and 9, entry 5 holds 9 and entry 9 holds
        // 0xFFF.
        SetFatEntry(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : kEndOfChain);
    }
    std::uint8_t* entry = m_root.data() + kEntrySize * slot;
    std::memset(entry, 0, kEntrySize);
    // Name and extension fill fixed fields of 8 and 3 bytes padded with blanks, which Trimmed
    // removes on reading.
    std::memset(entry, ' ', 11);
    const std::size_t dot = name.find('.');
    // Longer names are cut: "PATTERN0012.DST" is stored as "PATTERN0" and "DST". Without a dot,
    // npos is larger than 8 and the limit of 8 applies.
    const std::string stem = name.substr(0, std::min<std::size_t>(dot, 8));
    std::memcpy(entry, stem.data(), stem.size());
    if (dot != std::string::npos) {
        const std::string extension = name.substr(dot + 1, 3);
        std::memcpy(entry + 8, extension.data(), extension.size());
    }
    PutWord(entry + 26, clusters.empty() ? 0 : clusters.front());
    PutWord(entry + 28, static_cast<int>(bytes.size() & 0xFFFF));
    PutWord(entry + 30, static_cast<int>(bytes.size() >> 16));
    return FlushTables();
}

} // namespace corvantia
