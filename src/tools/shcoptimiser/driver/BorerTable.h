#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvantia::shcopt {

/// The borer table file of the bore and stitch wrappers: 128-byte entries, table t at index t, each a needle count
/// (16-bit, big-endian) and one bit per needle from its third byte. One table is current at a time.
class BorerTableFile {
public:
    /// Table 1 of one needle, which carries a borer, is current until a table is read.
    void Reset(std::filesystem::path path);
    /// Reads table `table` and makes it current: its needle count and the first needle with a borer (0 for none).
    /// False when the file cannot be read that far.
    bool Read(std::uint16_t table, std::int16_t& needleCount, std::int16_t& firstNeedle);
    /// Whether needle `needle` (from 1) of the current table `table` carries a borer.
    bool HasBorer(std::uint16_t table, std::uint16_t needle) const;

private:
    static constexpr std::size_t kEntrySize = 128;
    static constexpr std::size_t kCountBytes = 2;

    bool Bit(std::uint16_t needle) const;

    std::filesystem::path m_path;
    std::uint16_t m_current = 1;
    std::vector<std::uint8_t> m_entry;
};

} // namespace corvantia::shcopt
