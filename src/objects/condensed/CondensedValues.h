#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace corvantia {

/// The values that the function records of a condensed stream set, one per record target. An object built from
/// the stream starts from fresh project defaults and takes every value that a record has set; values that no
/// record set keep the defaults.
struct CondensedValues {
    static constexpr int kColumnDensities = 5;
    static constexpr int kColumnValues = 32;
    static constexpr int kColumnByteSettings = 32;
    static constexpr int kPartitionPlaces = 8;
    static constexpr std::uint8_t kUnusedPartition = 9;
    /// Function-32 targets that columns read: the pull compensation, the underlay width and stitch length.
    static constexpr int kPullCompValue = 9;
    static constexpr int kUnderlayWidthValue = 12;
    static constexpr int kUnderlayStitchLengthValue = 13;
    /// Column densities: the satin spacing and the underlay's.
    static constexpr int kColumnDensity = 0;
    static constexpr int kUnderlayDensity = 4;

    // Runs
    int walkType = 104;
    double runStitchLength = 38.0;
    bool runStitchLengthSet = false;

    // Columns
    std::array<std::optional<double>, kColumnDensities> columnDensity{};
    std::optional<double> columnStitchLength;
    /// The column's stitch kind: 0 satin, 1 fill, 2 E stitch (marked by a curve point at its end).
    int columnMode = 0;
    /// The primary underlay type; -1 none.
    std::optional<int> columnStitchType;
    std::array<std::optional<double>, kColumnValues> columnValues{};
    std::optional<bool> shortStitch;
    bool columnSwitchB = false;
    std::array<int, kColumnByteSettings> columnByteSettings{};
    std::array<std::uint8_t, kPartitionPlaces> columnOrder{0, 1, 2, 3, 9, 9, 9, 9};
    int columnOrderCount = 4;
    bool columnOrderSet = false;
    std::optional<double> mode2Density;
    std::optional<double> mode3Density;
    /// Bits of the flag word: 2 from function 30, 0x21 from the column setting 11.
    int flagWord = 0;
    int switch23 = 0;

    // Complex fills
    int fillType = 1;
    double fillDensity = 4.0;
    double fillStitchLength = 38.0;
    double fillValue21 = 0.0;
    bool underlay = false;
    double underlayDensity = 0.0;
    double underlayStitchLength = 0.0;
    double underlayValue21 = 0.0;
    std::array<std::uint8_t, kPartitionPlaces> partitionOrder{0, 9, 9, 9, 9, 9, 9, 9};

    // Scales of decoded values, in permille
    int runLengthScale = 1000;
    int columnDensityScale = 1000;
    int fillLengthScale = 1000;
    int fillDensityScale = 1000;
};

} // namespace corvantia
