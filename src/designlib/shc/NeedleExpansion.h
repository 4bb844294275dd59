#pragma once

#include "stitches/expanded/ExpandedPoint.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvantia {

class CDesign;

namespace designlib {

/// Neighbouring needles of a schiffli machine stand this far apart along x, in 0.1 mm.
inline constexpr int kNeedleSpacing = 271;

/// The needle count of the widest needle pattern that the program's needle pattern records select, from the side
/// file; nothing when the program is empty or the side file cannot be read.
std::optional<int> FindWidestPattern(const std::vector<std::uint8_t>& program, const std::filesystem::path& sideFile);

/// One needle pattern of a side file.
struct NeedlePattern {
    /// The active needles, from 1, ascending.
    std::vector<int> needles;
    /// The pattern's needle count, at most the 1008 needles that a record can mark; 0 when the file ends before
    /// its record.
    int count = 0;
    /// How often the pattern repeats across the widest pattern of the program; 0 for an empty pattern.
    int repeats = 0;
};

/// Reads pattern `number` of the side file for a program whose widest pattern has `widest` needles; nothing when
/// the file cannot be read or the pattern's record has a needle count of 0.
std::optional<NeedlePattern> ReadNeedlePattern(const std::filesystem::path& sideFile, int number, int widest);

/// Where the machine's needle stands, in whole 0.1 mm.
struct NeedlePosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

/// The needle bookkeeping that carries over from one run to the next while a program is read.
struct NeedleState {
    std::vector<int> activeNeedles;
    /// The needle count of the current pattern and how often it repeats across the widest pattern.
    int patternCount = 0;
    int repeats = 0;
    int firstNeedle = 0;
    int previousNeedle = 1;
    /// A shift in needles that the next run starts with, set by pattern changes.
    int needleOffset = 0;
    bool offsetSet = false;
    bool noPattern = false;
};

/// Lays a run of relative points out over the active needles of the current pattern, once for every needle of
/// every repeat, side by side at the needle spacing: as stitch objects of the group, or with `bore` as one borer
/// of `boreWidth` at every point. The run and the converted points are emptied, the position is left where the
/// last copy ended and the needle offset is spent. A colour change point waiting in `converted` heads the first
/// copy.
void EmitStitchRun(std::vector<CExpandedPoint>& run, std::vector<CExpandedPoint>& converted, CDesign& group,
    NeedleState& state, NeedlePosition& position, bool bore, int boreWidth);

} // namespace designlib
} // namespace corvantia
