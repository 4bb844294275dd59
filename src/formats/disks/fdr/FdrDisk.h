#pragma once

#include "formats/disks/FDisk.h"

#include <array>

namespace corvantia {

class CExpandedPoint;

/// FDR stitch data: a 256-byte header with the extremes and sums of the moves, then one 3-byte record a point.
/// Colour changes take their needles from the table in order.
std::vector<std::uint8_t> EncodeFdrDesign(std::span<const CExpandedPoint> points, const std::array<int, 100>& needles);
/// FDR data as expanded bytes of the ".exp" form.
std::vector<std::uint8_t> DecodeFdrDesign(std::span<const std::uint8_t> data);

/// FDR machine floppies, whose designs are numbered 1 to 99 and stored in parts of up to eight 2 KB clusters, and
/// ".fdr" files at any path.
class CBarFDR final : public CFDisk {
public:
    static constexpr int kClusters = 320;
    static constexpr int kClusterSize = 2048;
    static constexpr int kPartSize = 16384;

    CBarFDR();

    int Format(int drive) override;
    int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) override;
    int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile) override;
    int DeleteDesign(int drive, const CIXDirEntry& entry) override;
    /// The needle dialog belongs to the program's window and is not part of this library.
    bool HasOptions() const override { return false; }
    int WriteDesign(int drive, int reserved, const std::string& name, bool toFile) override;
    int DetectFormat(int drive) override;

    std::array<int, 100>& Needles() { return m_needles; }
    /// A number from 1 to 99, then optionally ":" and a name of at most 8 characters.
    static bool IsValidDesignName(const std::string& name, int* number = nullptr, std::string* label = nullptr);

private:
    using Sector = std::array<std::uint8_t, 256>;
    int ReadCluster(int drive, std::uint8_t* buffer, int cluster);
    int WriteCluster(int drive, const std::uint8_t* buffer, int cluster);
    int ReadDirectorySector(int drive, int index, Sector& out);
    int WriteDirectorySector(int drive, int index, const Sector& bytes);
    int WriteToDisk(int drive, int number, const std::string& label, std::vector<std::uint8_t> data);

    std::array<int, 100> m_needles{};
    std::array<bool, kClusters> m_used{};
    std::vector<std::unique_ptr<CIXDirEntry>> m_entries;
    bool m_directoryValid = false;
};

} // namespace corvantia
