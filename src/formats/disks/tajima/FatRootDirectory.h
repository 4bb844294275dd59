#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

class CFDisk;

/// The files in the root directory of a FAT12 diskette, reached through the disk's sectors. Only the root
/// directory is kept: machine floppies hold their designs there and nowhere else.
class FatRootDirectory {
public:
    struct File {
        std::string name; ///< "NAME.EXT"
        std::uint32_t size = 0;
        int firstCluster = 0;
        int slot = 0;
    };

    FatRootDirectory(CFDisk& disk, int drive) : m_disk(disk), m_drive(drive) { }

    /// Reads the boot sector, the first allocation table and the root directory.
    int Load();
    const std::vector<File>& Files() const { return m_files; }
    const File* Find(const std::string& name) const;

    int ReadFile(const File& file, std::vector<std::uint8_t>& out, std::size_t limit);
    int Delete(const File& file);
    /// Creates the file under an 8.3 name that the caller has checked.
    int Write(const std::string& name, const std::vector<std::uint8_t>& bytes);

private:
    int ReadLogical(int sector, std::uint8_t* out);
    int WriteLogical(int sector, const std::uint8_t* bytes);
    int FatEntry(int cluster) const;
    void SetFatEntry(int cluster, int value);
    int FlushTables();
    int FirstSectorOf(int cluster) const;
    int Clusters() const;

    CFDisk& m_disk;
    int m_drive;
    int m_sectorSize = 512;
    int m_sectorsPerCluster = 1;
    int m_reserved = 1;
    int m_fats = 2;
    int m_rootEntries = 224;
    int m_totalSectors = 2880;
    int m_sectorsPerFat = 9;
    int m_sectorsPerTrack = 18;
    std::vector<std::uint8_t> m_fat;
    std::vector<std::uint8_t> m_root;
    std::vector<File> m_files;
};

} // namespace corvantia
