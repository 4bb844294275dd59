#pragma once

#include "formats/disks/FDisk.h"

#include <array>
#include <optional>

namespace corvantia {

class SettingsProfile;

/// The four design-height values that the older family's machines take from every design header.
struct SolvaneHeights {
    int smallest = 0;
    int smaller = 0;
    int larger = 0;
    int largest = 0;

    /// The values kept under "Ixport" in the profile; 0 where a key is absent.
    static SolvaneHeights Load(const SettingsProfile& profile);
    void Save(SettingsProfile& profile) const;
    bool operator==(const SolvaneHeights&) const = default;
};

class CSolvane;

/// The directory track of the older family's floppy held in memory: sixteen sectors of four-byte entries (kind,
/// first logical sector, length in sectors) and the map of used sectors derived from them.
class CSolvaneDir {
public:
    static constexpr int kSectors = 2560;
    static constexpr int kSectorSize = 256;
    static constexpr int kDirectorySectors = 16;
    static constexpr int kEntries = 1000;
    static constexpr int kEntrySize = 4;
    static constexpr int kFirstDirectorySector = 1248;
    static constexpr std::uint8_t kFreeKind = 0xFF;
    static constexpr std::uint8_t kWrittenKind = 17;
    static constexpr std::uint8_t kWideKind = 16;

    explicit CSolvaneDir(CSolvane& disk) : m_disk(disk) { }

    int Read(int drive);
    /// The first sector of the first run of count free sectors outside the directory track.
    std::optional<int> FindFreeRun(int count) const;
    int SetEntry(int drive, int number, std::uint8_t kind, int firstSector, int length);
    int ClearEntry(int drive, const CIXDirEntry& entry);
    CIXDirEntry* FindEntry(const std::string& name) const;

    const std::vector<std::unique_ptr<CIXDirEntry>>& Entries() const { return m_entries; }
    int FirstSector(int number) const;
    int CountFree() const;

private:
    std::uint8_t* Entry(int number) { return m_image.data() + kEntrySize * number; }
    const std::uint8_t* Entry(int number) const { return m_image.data() + kEntrySize * number; }
    int WriteEntrySector(int drive, int number);
    void RebuildMap();

    CSolvane& m_disk;
    std::array<int, kSectors> m_map{};
    std::array<std::uint8_t, kSectorSize * kDirectorySectors> m_image{};
    std::vector<std::unique_ptr<CIXDirEntry>> m_entries;
};

/// The older machine family's floppy: two sides of 256-byte sectors with a directory track on cylinder 39, where
/// each design is a numbered file ("1001" to "1999") of consecutive sectors holding a 60-byte header and a stream
/// of block markers and 16-bit positions. Designs read back as condensed records.
class CSolvane final : public CFDisk {
public:
    static constexpr int kHeaderSize = 60;

    /// Takes the design heights from the profile when one is given.
    explicit CSolvane(const SettingsProfile* profile = nullptr);

    int Format(int drive) override;
    int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) override;
    int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile) override;
    int DeleteDesign(int drive, const CIXDirEntry& entry) override;
    /// "Solvane Sizes": the four design heights.
    int ShowOptions(int drive, bool hideCancel) override;
    bool HasOptions() const override { return true; }
    int DetectFormat(int drive) override;

    static bool IsValidName(const std::string& name);

    const SolvaneHeights& Heights() const { return m_heights; }
    void SetHeights(const SolvaneHeights& heights) { m_heights = heights; }
    int CountFree() const { return m_dir.CountFree(); }

    int ReadLogical(int drive, int sector, std::uint8_t* out);
    int WriteLogical(int drive, int sector, const std::uint8_t* bytes);

protected:
    int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) override;

private:
    int WriteSectors(int drive, int number, const std::vector<std::uint8_t>& bytes);

    CSolvaneDir m_dir{*this};
    SolvaneHeights m_heights;
};

/// A design file's bytes: the header from the designs' statistics, then their stitches in sewing order.
std::vector<std::uint8_t> EncodeSolvaneDesign(
    const std::vector<CDesign*>& designs, const SolvaneHeights& heights, const CSaveParams& settings);

/// Appends the condensed records of a design file's bytes; false when the data are bad (the records decoded so far
/// stay, closed as good data are).
bool DecodeSolvaneDesign(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& condensed, bool wide);

} // namespace corvantia
