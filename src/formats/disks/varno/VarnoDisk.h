#pragma once

#include "formats/disks/FDisk.h"

#include <array>

namespace corvantia {

/// The directory, allocation map and label of the system's own machine floppy, held while a disk operation runs.
struct CVarnoFDDir {
    static constexpr int kSectorSize = 256;
    static constexpr int kDirectorySectors = 10;
    static constexpr int kEntries = 160;
    static constexpr int kEntrySize = 16;

    std::array<std::uint8_t, kSectorSize> label{};
    std::array<std::uint8_t, kSectorSize> badSectors{};
    std::array<std::uint8_t, kSectorSize> map{};
    bool mapChanged = false;
    std::array<std::uint8_t, kSectorSize * kDirectorySectors> directory{};
    std::array<bool, kDirectorySectors> directoryChanged{};

    std::uint8_t* Entry(int n) { return directory.data() + kEntrySize * n; }
    bool IsUsed(int sector) const { return map[sector / 8] & (1 << (sector % 8)); }
    void SetUsed(int sector, bool used);
};

/// The system's own machine floppy: 256-byte sectors on one side, a directory of 160 entries with three system
/// files, an allocation bitmap, and files reached through chains of index sectors. A file holds a design as
/// expanded bytes (".EXP") or condensed records (".DAV").
class CVarnoFD final : public CFDisk {
public:
    static constexpr int kSectors = 800;
    static constexpr int kFirstFileSector = 24;
    static constexpr int kTypeExpanded = 3;
    static constexpr int kTypeCondensed = 4;

    int Format(int drive) override;
    int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) override;
    int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile) override;
    int DeleteDesign(int drive, const CIXDirEntry& entry) override;
    int ShowOptions(int, bool) override { return 0; }
    bool HasOptions() const override { return false; }
    int DetectFormat(int drive) override;

    /// Letters, digits and "$" before the extension, which is "EXP" or "DAV" when there is one.
    static bool IsValidName(const std::string& name);
    int CountFree() const;

protected:
    int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) override;

private:
    int Read(int drive, int sector, std::uint8_t* out);
    int Write(int drive, int sector, const std::uint8_t* bytes);
    int LoadDirectory(int drive);
    int Flush(int drive);
    int DataSectors(int drive, int firstIndex, int size, std::vector<int>& sectors);
    int CreateFile(int drive, const std::string& name, int length, std::vector<int>& sectors);
    int AllocateSector();
    int WriteData(int drive, const std::string& name, const std::vector<std::uint8_t>& bytes);
    int DeleteEntry(int drive, int position);

    CVarnoFDDir m_dir;
    std::vector<std::unique_ptr<CIXDirEntry>> m_entries;
    int m_step = 1;
};

} // namespace corvantia
