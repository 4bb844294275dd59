#pragma once

#include "formats/disks/FDisk.h"

#include <array>

namespace corvantia {

class CExpandedPoint;

/// FMC stitch data: a 126-byte header, the records FDR data also uses, and an end record.
std::vector<std::uint8_t> EncodeFmcDesign(std::span<const CExpandedPoint> points, const std::array<int, 100>& needles);
std::vector<std::uint8_t> DecodeFmcDesign(std::span<const std::uint8_t> data);

/// The directory of an FMC floppy: 128 entries of 32 bytes in the manner of CP/M, with one whole track a block.
struct CBarFMCDir {
    static constexpr int kBlocks = 156;
    static constexpr int kBlockSize = 4096;
    static constexpr int kEntries = 128;
    static constexpr int kEntrySize = 32;
    static constexpr int kBlocksPerEntry = 16;

    std::array<std::uint8_t, kBlockSize> image{};
    std::array<bool, 16> changed{};
    std::array<bool, kBlocks> used{};

    std::uint8_t* Entry(int n) { return image.data() + kEntrySize * n; }
    const std::uint8_t* Entry(int n) const { return image.data() + kEntrySize * n; }
    void MarkChanged(int n) { changed[static_cast<std::size_t>(n * kEntrySize / 256)] = true; }
};

/// FMC machine floppies, whose designs are numbered 1 to 99, and ".fmc" files at any path.
class CBarFMC final : public CFDisk {
public:
    CBarFMC();

    int Format(int drive) override;
    int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) override;
    int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile) override;
    int DeleteDesign(int drive, const CIXDirEntry& entry) override;
    /// The needle dialog of FDR designs.
    int ShowOptions(int drive, bool hideCancel) override;
    bool HasOptions() const override { return true; }
    int DetectFormat(int drive) override;

    std::array<int, 100>& Needles() { return m_needles; }

protected:
    int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) override;

private:
    int ReadTrack(int drive, std::uint8_t* buffer, int block);
    int WriteTrack(int drive, const std::uint8_t* buffer, int block);
    int LoadDirectory(int drive);
    void ParseDirectory();
    void WriteDirectory(int drive);
    int WriteToDisk(int drive, int number, const std::vector<std::uint8_t>& data);
    int RemoveDesign(int drive, const std::vector<std::uint8_t>& raw);

    std::array<int, 100> m_needles{};
    CBarFMCDir m_dir;
    std::vector<std::unique_ptr<CIXDirEntry>> m_entries;
};

} // namespace corvantia
