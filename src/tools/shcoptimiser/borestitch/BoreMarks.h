#pragma once

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/borestitch/BoreHull.h"
#include "tools/shcoptimiser/borestitch/RecordRing.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace corvantia::shcopt {

/// The pass's reading side as the bore marks need it: the ring, the newest entry, and the next record.
class RingAccess {
public:
    virtual ~RingAccess() = default;
    virtual RecordRing& Records() = 0;
    /// The running number of the entry being handled.
    virtual std::int64_t Current() const = 0;
    /// Puts a record before the current entry, which moves up by one.
    virtual void InsertBeforeCurrent(int code, std::uint16_t first, std::uint16_t second) = 0;
    /// The record that comes next, which is then read again; nothing at the end of the input.
    virtual std::optional<RingEntry> PeekNext() = 0;
    /// Moves the current entry and every later one along x.
    virtual void ShiftX(double dx) = 0;
};

/// Tracks the holes that the borers cut and marks the stitches that run over them: the first becomes SSTI, the
/// following ones DSTI, with the thread feed set to the share of each path outside the holes. It also follows
/// the needle position and the borer table through the caller.
class BoreMarks {
public:
    /// The machine's needles stand this far apart, in the pattern's unit.
    static constexpr double kNeedlePitch = 270.68;

    /// Starts a pass; the needle position, the borer table and its first borer needle carry over from the last.
    void Reset(const ShcOptContext& context);
    /// Handles the current entry; false when the pass must fail.
    bool Handle(RingAccess& ring);
    void Clear() { m_clusters.Clear(); }

private:
    bool NeedlePosition(RingAccess& ring, RingEntry& entry);
    bool Bore(const RingEntry& entry);
    void Stitch(RingAccess& ring, RingEntry& entry);
    void ThreadFeed(RingAccess& ring, RingEntry& entry);
    /// Whether the path crosses a hole, and the share of it that lies inside holes.
    bool Crossing(const HullPoint& from, const HullPoint& to, double& insideShare);
    double InsideLengthFrom(const HullPoint& from, const HullPoint& to) const;

    const ShcOptContext* m_context = nullptr;
    BoreClusters m_clusters;
    int m_currentTh = 100;
    int m_baseTh = 100;
    double m_borerSize = 0.0;
    int m_needleCount = 1;
    std::int32_t m_rowWidth = 270;
    HullPoint m_lastStitch;
    bool m_crossing = false;
};

} // namespace corvantia::shcopt
