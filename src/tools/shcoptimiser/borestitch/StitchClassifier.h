#pragma once

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/borestitch/RecordRing.h"

#include <array>
#include <cstdint>

namespace corvantia::shcopt {

/// Whether the turns of a group and of the three before it, newest first, with the group's average squared length
/// and its smoothed average, make a zigzag: at once when they alternate cleanly, else by scores.
bool PassesZigzagTest(
    const std::array<double, 4>& turns, double average, double smoothed, double turnLimit, double nearPiTolerance);

/// Gives each group of stitches a kind by the shape of its stitches: in a zigzag every stitch is a group, short
/// ones STI and long ones BSTI; zigzag groups of several stitches and flat runs become QSTI.
class StitchClassifier {
public:
    /// Starts a pass; the hysteresis step is taken from the context's hysteresis.
    void Reset(ShcOptContext& context);
    /// Gives group `g` its kind, looking at the groups up to `lastRead`, and the working codes of its records.
    void Classify(GroupRing& groups, RecordRing& records, std::int64_t g, std::int64_t lastRead);

    /// The kind a group's stitches are written with.
    static int WorkingCodeOf(int kind);

private:
    struct Window;
    Window WindowFor(const GroupRing& groups, std::int64_t h, std::int64_t lastRead) const;
    void Verdict(GroupRing& groups, const RecordRing& records, std::int64_t h, std::int64_t lastRead);
    bool IsFlat(const GroupEntry& group, const RecordRing& records, int movements) const;

    ShcOptContext* m_context = nullptr;
    std::int64_t m_firstGroup = 1;
};

} // namespace corvantia::shcopt
