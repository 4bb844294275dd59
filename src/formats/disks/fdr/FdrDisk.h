#pragma once

#include "formats/disks/FDisk.h"

#include <array>

namespace corvantia {

class CExpandedPoint;

/// The 3-byte records that FDR and FMC data share, with the extremes and sums of their moves.
struct FdrRecords {
    std::vector<std::uint8_t> bytes;
    int minX = 0, minY = 0, maxX = 0, maxY = 0, sumX = 0, sumY = 0;
    std::uint32_t records = 0;
    int colorChanges = 0;
};
/// FMC data ends with a record of this code.
inline constexpr std::uint8_t kFdrEndCode = 0xF8;
/// Records for the points; with exactTrim only the plain trim function becomes a trim record.
FdrRecords EncodeFdrRecords(
    std::span<const CExpandedPoint> points, const std::array<int, 100>& needles, bool exactTrim);
/// The records from an offset as expanded bytes of the ".exp" form; with stopAtEnd the end record ends them.
std::vector<std::uint8_t> DecodeFdrRecords(std::span<const std::uint8_t> data, std::size_t from, bool stopAtEnd);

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
    /// The needle dialog: the needle of each colour change.
    int ShowOptions(int drive, bool hideCancel) override;
    bool HasOptions() const override { return true; }
    int DetectFormat(int drive) override;

    std::array<int, 100>& Needles() { return m_needles; }
    /// A number from 1 to 99, then optionally ":" and a name of at most 8 characters.
    static bool IsValidDesignName(const std::string& name, int* number = nullptr, std::string* label = nullptr);

protected:
    int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) override;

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
