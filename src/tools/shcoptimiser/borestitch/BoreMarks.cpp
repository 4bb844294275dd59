/*
 * Follows the records of a pass one at a time, collecting bored holes and rewriting the stitches
 * and thread feeds that run over them. Bore records add holes to the clusters; the next stitch
 * turns these into outlines, measures how much of its path lies inside them and changes its own
 * code and the feed before it. Whether the previous stitch ended in a hole is kept in m_crossing,
 * so records must arrive in order. Needle position and borer table live in g_machine, outside the
 * object, and outlast a pass.
 */
#include "tools/shcoptimiser/borestitch/BoreMarks.h"

#include "tools/shcoptimiser/records/ShcRecord.h"

#include <algorithm>
#include <cmath>

namespace corvantia::shcopt {

namespace {

constexpr int kBaseTh = 100;
constexpr int kPercent = 100;
constexpr std::int32_t kRowWidth = 270;
/// The borer row mode in which every needle of the table bores, not only the first.
constexpr int kEveryNeedleMode = 2;

/// Kept from one pass to the next, as the machine keeps them.
struct MachineState {
    std::uint16_t table = 0;
    int firstBorerNeedle = 1;
    int needlePosition = 1;
};
MachineState g_machine;

double PathLength(const HullPoint& a, const HullPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

// Leaves g_machine alone, while needle count and row width fall back to 1 and 270 until a needle
// position record names a table.
void BoreMarks::Reset(const ShcOptContext& context)
{
    m_context = &context;
    m_clusters.Clear();
    m_clusters.SetHullShape(context.boreHullBulge, context.boreHullElongationLimit);
    m_currentTh = m_baseTh = kBaseTh;
    m_borerSize = 0.0;
    m_needleCount = 1;
    m_rowWidth = kRowWidth;
    m_lastStitch = {};
    m_crossing = false;
}

bool BoreMarks::Handle(RingAccess& ring)
{
    RingEntry& entry = ring.Records()[ring.Current()];
    switch (entry.code) {
    case code::kDesign:
    case code::kArrangement:
        m_clusters.Clear();
        return true;
    case code::kBoreSize:
        m_borerSize = entry.first;
        return true;
    case code::kNeedlePosition:
        return NeedlePosition(ring, entry);
    case code::kBore:
    case code::kStitchBore:
        return Bore(entry);
    case code::kStitch:
    case code::kBoreStitch:
    case code::kQuickStitch:
    case code::kSequinStitch:
    case code::kMarkerStitch:
        Stitch(ring, entry);
        return true;
    case code::kEnd:
        // The feed in force may still be one set for a stitch over a hole, so the base value is
        // put back before the end record.
        if (m_currentTh != m_baseTh)
            ring.InsertBeforeCurrent(code::kThreadFeed, static_cast<std::uint16_t>(m_baseTh), 0);
        m_currentTh = m_baseTh;
        return true;
    case code::kThreadFeed:
        ThreadFeed(ring, entry);
        return true;
    default:
        return true;
    }
}

bool BoreMarks::NeedlePosition(RingAccess& ring, RingEntry& entry)
{
    const int position = entry.second;
    // Going from needle 1 to 3 gives -541.36. A new table adds the distance between its first
    // borer needle and the old one.
    double shift = (g_machine.needlePosition - position) * kNeedlePitch;
    g_machine.needlePosition = position;
    if (entry.first != 0) {
        std::int16_t count = 0;
        std::int16_t first = 0;
        if (!m_context->getBorerTable || m_context->getBorerTable(entry.first, &count, &first) != 0)
            return false;
        g_machine.table = entry.first;
        shift += (first - g_machine.firstBorerNeedle) * kNeedlePitch;
        g_machine.firstBorerNeedle = first;
        m_needleCount = count;
        m_rowWidth = static_cast<std::int32_t>(count * kNeedlePitch);
        // The machine is asked about every needle of the new table.
        for (int needle = 1; needle <= count; ++needle)
            m_context->hasBorer(g_machine.table, static_cast<std::uint16_t>(needle));
    }
    // Cutting the new position, not the shift, keeps x whole: 1000 with -541.36 becomes 458, so
    // the shift passed on is -542.
    const double shifted = std::trunc(entry.x + shift);
    ring.ShiftX(shifted - entry.x);
    return true;
}

// The row mode sets both the needles and the repeats: 0 bores with the first borer needle alone, 1
// adds one row on either side, 2 takes the needles up to the table's count and two rows on either
// side. Needles without a borer make no hole.
bool BoreMarks::Bore(const RingEntry& entry)
{
    const auto size = static_cast<std::int32_t>(m_borerSize);
    const int mode = m_context->borerRowMode;
    const int last = mode == kEveryNeedleMode ? m_needleCount : g_machine.firstBorerNeedle;
    for (int needle = g_machine.firstBorerNeedle; needle <= last; ++needle) {
        if (!m_context->hasBorer || !m_context->hasBorer(g_machine.table, static_cast<std::uint16_t>(needle)))
            continue;
        const auto x = static_cast<std::int32_t>(entry.x + (needle - g_machine.firstBorerNeedle) * kNeedlePitch);
        m_clusters.AddHole(BoreHole::At(x, entry.y, size));
        // The same holes in the rows of the needle bar's repeats on either side.
        for (int row = 1; row <= mode; ++row) {
            m_clusters.AddHole(BoreHole::At(x + row * m_rowWidth, entry.y, size));
            m_clusters.AddHole(BoreHole::At(x - row * m_rowWidth, entry.y, size));
        }
    }
    return true;
}

void BoreMarks::Stitch(RingAccess& ring, RingEntry& entry)
{
    const HullPoint to{static_cast<double>(entry.x), static_cast<double>(entry.y)};
    double inside = 0.0;
    int value = m_baseTh;
    // A stitch that starts inside a hole and ends outside it has the share inside from its start.
    if (Crossing(m_lastStitch, to, inside)) {
        // A path of 200 with 50 inside has a share of 0.25 and gets the value 75.
        value = static_cast<int>((1.0 - inside) * kPercent);
        entry.code = m_crossing ? code::kMarkerStitch : code::kSequinStitch;
        m_crossing = true;
    } else {
        // The stitch that leaves a hole is still marked and ends the run; marks on stitches clear
        // of holes are taken back to plain stitches.
        if (m_crossing) {
            entry.code = code::kSequinStitch;
            value = static_cast<int>((1.0 - inside) * kPercent);
        } else if (entry.code == code::kSequinStitch || entry.code == code::kMarkerStitch) {
            entry.code = code::kStitch;
        }
        m_crossing = false;
    }
    // The code has to be written before this step: an insertion moves the stitch up by one, and
    // entry then refers to the inserted feed. Reusing a feed that already stands before the stitch
    // avoids two in a row.
    if (std::abs(value - m_currentTh) > m_context->thChangeThreshold) {
        RingEntry& before = ring.Records()[ring.Current() - 1];
        if (before.code == code::kThreadFeed)
            before.first = static_cast<std::uint16_t>(value);
        else
            ring.InsertBeforeCurrent(code::kThreadFeed, static_cast<std::uint16_t>(value), 0);
        m_currentTh = value;
    }
    m_lastStitch = to;
}

// A feed is kept, and becomes the new base, when it changes the current value and no marked stitch
// follows it. Otherwise it is flagged as removed, and the reading loop drops it.
void BoreMarks::ThreadFeed(RingAccess& ring, RingEntry& entry)
{
    const std::optional<RingEntry> next = ring.PeekNext();
    const bool beforeMarked = next && (next->code == code::kSequinStitch || next->code == code::kMarkerStitch);
    if (!beforeMarked && entry.first != m_currentTh) {
        m_currentTh = m_baseTh = entry.first;
        return;
    }
    entry.code = code::kRemoved;
}

// The end point decides the answer. Where it is false, a share is still given if the previous
// stitch ended in a hole, as this one then starts there.
bool BoreMarks::Crossing(const HullPoint& from, const HullPoint& to, double& insideShare)
{
    // Holes bored since the last stitch are still loose clusters and must become outlines before
    // the lookup.
    m_clusters.MakePolygons();
    const double length = PathLength(from, to);
    const BorePolygon* holding = m_clusters.PolygonHolding(to);
    if (!holding) {
        if (m_crossing)
            insideShare = length > 0.0 ? InsideLengthFrom(from, to) / length : 1.0;
        return false;
    }
    if (length == 0.0) {
        insideShare = 1.0;
        return true;
    }
    const double toEdge = holding->DistanceToEdge(to, from);
    // No edge between the two ends means that the whole path lies within the outline.
    if (toEdge < 0.0) {
        insideShare = 1.0;
        return true;
    }
    // The part at the end is measured backward from the end point, and the part at the start is
    // added to it. Parts of 30 and 20 in a path of 200 make 0.25; outlines may overlap, hence the
    // cap at 1.
    double inside = toEdge;
    if (m_crossing)
        inside += InsideLengthFrom(from, to);
    insideShare = std::min(1.0, inside / length);
    return true;
}

double BoreMarks::InsideLengthFrom(const HullPoint& from, const HullPoint& to) const
{
    const BorePolygon* holding = m_clusters.PolygonHolding(from);
    if (!holding)
        return 0.0;
    const double toEdge = holding->DistanceToEdge(from, to);
    return toEdge < 0.0 ? PathLength(from, to) : toEdge;
}

} // namespace corvantia::shcopt
