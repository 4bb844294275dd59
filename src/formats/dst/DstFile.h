#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class CExpandedPoint;

/// How many jumps a trim becomes when the machine has no trim command; the options keep it between the limits.
inline constexpr int kDefaultJumpsPerTrim = 6;
inline constexpr int kMinJumpsPerTrim = 2;
inline constexpr int kMaxJumpsPerTrim = 10;
inline constexpr int kDstLabelLength = 16;

/// What the DST header says of the design.
struct DstSummary {
    long records = 0;
    int colorChanges = 0;
    int maxX = 0, minX = 0, maxY = 0, minY = 0;
    int lastX = 0, lastY = 0;
};

/// A whole DST file for the points: header with the label, the records, the end record and the end-of-file byte.
/// Trims become pairs of small jumps, moves longer than a record are split into jumps, and sequin points switch
/// the machine's sequin mode.
std::vector<std::uint8_t> WriteDst(std::span<const CExpandedPoint> points, const std::string& label,
    int jumpsPerTrim = kDefaultJumpsPerTrim, DstSummary* summary = nullptr);

/// The records after the 512-byte header as expanded stitch bytes of the ".exp" form, up to the end record or
/// the last whole record.
std::vector<std::uint8_t> DecodeDst(std::span<const std::uint8_t> records);

/// The records after the header decoded straight into expanded points, exactly as reading the ".exp" bytes of
/// `DecodeDst` gives them: positions from (0, 0), and no points at all when a position leaves the ".exp" range.
/// Answers false in that case, leaving out as it was.
bool DecodeDstPoints(std::span<const std::uint8_t> records, std::vector<CExpandedPoint>& out);

/// The label of a DST header, up to its first NUL or carriage return; empty for bytes that are not a header.
std::string ReadDstLabel(std::span<const std::uint8_t> file);

/// Writes a DST file at any path, through a temporary file renamed into place.
bool SaveDstFile(const std::filesystem::path& path, std::span<const CExpandedPoint> points, const std::string& label,
    int jumpsPerTrim = kDefaultJumpsPerTrim, std::string* error = nullptr);

/// Reads a DST file into expanded points; a file that cannot be read gives no points.
std::vector<CExpandedPoint> ReadDstFile(const std::filesystem::path& path);

} // namespace corvantia
