#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace corvantia {

class CExpandedPoint;

/// Record bytes of the expanded stitch file ".exp": two signed bytes per stitch, relative to the previous record
/// in 0.1 mm, and four-byte function records that start with kEscape.
namespace ExpRecord {
inline constexpr std::uint8_t kEscape = 0x80;
inline constexpr std::uint8_t kColorChange = 0x01;
inline constexpr std::uint8_t kTrimCode = 0x80;
inline constexpr std::uint8_t kTrimMark = 0x07;
inline constexpr std::uint8_t kIgnored = 0x10;
/// Positions beyond this distance from the start in either direction mean the data is not a stitch file.
inline constexpr int kCoordinateLimit = 16384;
} // namespace ExpRecord

/// Writes expanded points as ".exp" records. Positions are relative to the previous record; trims and colour
/// changes keep the position and sequin drops write nothing. The stitch filter keeps every move within a signed
/// byte; a longer one that reaches the writer all the same is led by equal jumps rather than cut to its low byte.
class ExpWriter {
public:
    /// With sequinRecords set, sequin drops are written as 0x80 0x10 with their move, as machine disks keep them.
    explicit ExpWriter(bool sequinRecords = false) : m_sequinRecords(sequinRecords) { }

    void Add(const CExpandedPoint& point);
    void Add(std::span<const CExpandedPoint> points);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    void Put(std::uint8_t a, std::uint8_t b);
    /// The move to a position, behind the escape and code of a function when one is given.
    void PutMove(const IntPoint& to, std::optional<std::uint8_t> function = std::nullopt);
    void PutLeadingJumps(const IntPoint& to);

    std::vector<std::uint8_t> m_bytes;
    IntPoint m_last{0, 0};
    bool m_sequinRecords = false;
};

std::vector<std::uint8_t> WriteExpBytes(std::span<const CExpandedPoint> points);

/// Why reading ".exp" data failed.
enum class ExpReadFault { None, Truncated, OutOfRange };

/// Reads ".exp" records into expanded points, positions from (0, 0). A last odd byte is ignored. On a fault the
/// output is left as it was.
ExpReadFault ReadExpStitches(std::span<const std::uint8_t> bytes, std::vector<CExpandedPoint>& out);

/// Writes the points as a ".exp" file, through a temporary file renamed into place.
bool SaveExpFile(const std::filesystem::path& path, std::span<const CExpandedPoint> points);

/// Reads a ".exp" file. A file that cannot be opened shows the path and the system's reason; data out of range
/// shows the program's message; both answer false and leave out as it was. With a trim threshold above 0, every
/// run of at least that many jumps between two stitches is read with a trim in front (InsertTrimsForJumps).
bool ReadExpFile(const std::filesystem::path& path, std::vector<CExpandedPoint>& out, int trimThreshold = 0);

} // namespace corvantia
