#pragma once

#include "stitches/expanded/ExpandedPoint.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvantia::schiffli {

/// Each record of the stitch data handed to the schiffli optimiser: a code, four bytes and a spare sixth byte.
inline constexpr std::size_t kStitchRecordSize = 6;
/// The machine file keeps the first five bytes of each record.
inline constexpr std::size_t kMachineRecordSize = 5;
/// The longest step along either axis, in 0.1 mm, that one record holds.
inline constexpr int kLongestStep = 32767;

/// Builds the stitch data of a schiffli machine file: 6-byte records whose moves are 16-bit two's-complement
/// steps in 0.1 mm from the last written position. Runs of expanded stitches become stitches, jumps and marker
/// moves; machine functions become their own records.
class StitchDataEncoder {
public:
    /// Starts with the three header records, at (0, 0), with the first run starting at its own first point.
    StitchDataEncoder();

    /// A change to the needle pattern of palette entry index (from 1), whose first used position plus one is
    /// start; the next stitch that moves both ways is then written as a move and a zero stitch.
    void PatternChange(int index, int start);
    /// A trim: the next run starts as after a jump, and an empty run writes a closing move.
    void MarkTrim() { m_afterTrim = true; }

    /// Writes the stitches of one run; notFirst closes it with a zero move unless it ended on a zero-length jump.
    /// An empty run only writes the closing move of a pending trim.
    void EncodeRun(const std::vector<CExpandedPoint>& points, bool notFirst);

    /// A borer at (x, y) in 0.1 mm, with its size record first when the size changed.
    void Borer(double x, double y, int size);
    void Stop(int value);
    void Pragma(int value);
    void ThreadFeed(int value);
    void Speed(int value);
    void Comment(int number, int value);
    /// The closing records of the file.
    void Trailer();

    const std::vector<std::uint8_t>& Data() const { return m_data; }
    /// The longest step along either axis of the records written, in 0.1 mm; infinite after a position that is no
    /// number. A step beyond kLongestStep does not fit its record.
    double LongestStep() const { return m_longestStep; }

private:
    void Record(std::uint8_t code, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4);
    /// A record whose bytes 1-4 are the move from the reference to (x, y); (x, y) becomes the reference.
    void Move(std::uint8_t code, int x, int y);
    void EncodePoint(const CExpandedPoint& point, bool& skipSamePosition, bool& lastWasZeroJump);
    /// The coordinate to the nearest 0.1 mm; a coordinate that no record can reach counts as an endless step.
    int Tenths(double value);

    std::vector<std::uint8_t> m_data;
    int m_referenceX = 0;
    int m_referenceY = 0;
    int m_borerSize = -1;
    double m_longestStep = 0;
    bool m_startAtFirstPoint = true;
    bool m_afterPatternChange = false;
    bool m_afterJump = false;
    bool m_afterTrim = false;
};

/// The machine file of the stitch data: the first five bytes of each record. The needle patterns travel in their
/// own file and are not repeated here.
std::vector<std::uint8_t> MachineFileBytes(const std::vector<std::uint8_t>& stitchData);

/// Writes the machine file from the stitch data: the first five bytes of each record, through a temporary file so
/// that a failure leaves an older file whole. The needle patterns travel in their own file and are not repeated
/// here. False when the file could not be written.
bool OptimizeStitchData(const std::filesystem::path& path, const std::vector<std::uint8_t>& stitchData,
    const std::vector<std::uint8_t>& needlePatternData);

} // namespace corvantia::schiffli
