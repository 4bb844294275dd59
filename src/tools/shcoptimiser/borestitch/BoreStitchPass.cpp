/*
 * Runs the bore and stitch pass over the record lists as a stream through two rings, one of
 * records and one of groups. ReadGroup stores records, lets the bore marks change them and closes
 * a group when the kind of movement changes; ClassifyNext then settles the working codes, and
 * EmitNext writes them out. The read counters name the last item taken in, the classified and
 * emitted counters the next item due, and the three stages must stay in that order. An
 * inconsistency sets m_failed, which ends the reading and becomes the result of Run.
 */
#include "tools/shcoptimiser/borestitch/BoreStitchPass.h"

#include "tools/shcoptimiser/passes/Passes.h"
#include "tools/shcoptimiser/records/RecordLists.h"

#include <algorithm>
#include <cmath>

namespace corvantia::shcopt {

namespace {

// A further peek beyond this many waiting records makes the pass fail.
constexpr std::size_t kMostPushedBack = 5;
/// The ring keeps this many entries free before the first record not yet written.
constexpr std::int64_t kRingGuard = 3;
/// Batches: past the first figure waiting, work down to the second, then write down to the third.
constexpr std::int64_t kGroupsWaiting = 256;
constexpr std::int64_t kGroupsClassifiedDown = 128;
constexpr std::int64_t kGroupsEmittedDown = 64;
constexpr std::int64_t kRecordsWaiting = 512;
constexpr std::int64_t kRecordsClassifiedDown = 256;
constexpr std::int64_t kRecordsEmittedDown = 128;
/// The run rule looks this far ahead.
constexpr int kRunScan = 12;

// Relies on the numeric order of the codes from kMove to kSuspension; these records carry a signed
// step in their two values.
bool IsPassMovement(int code)
{
    return code >= code::kMove && code <= code::kSuspension;
}

// Serves both records and groups. Codes that are neither listed here nor kBoreStitch leave a run
// as it is.
bool EndsBoreStitchRun(int working)
{
    return working == code::kStitch || working == code::kQuickStitch || working == code::kSequinStitch
        || working == code::kMarkerStitch || working == code::kStill || working == code::kGefl;
}

bool OpensFunctionRun(int code)
{
    return code == code::kSuspension || (code >= code::kEnd && code <= code::kArrangement)
        || code == code::kNeedlePosition;
}

} // namespace

// One object serves every pass in the process, so its state carries over, and two passes running
// at once would write to the same marks.
BoreMarks& LibraryBoreMarks()
{
    static BoreMarks marks;
    return marks;
}

BoreStitchPass::BoreStitchPass(ShcOptContext& context, RecordLists& lists)
    : m_context(context), m_lists(lists), m_marks(LibraryBoreMarks())
{
}

// Records put back by PeekNext come first, the newest before the older. Position, direction and
// length are left for Store to fill in.
std::optional<RingEntry> BoreStitchPass::NextRecord()
{
    if (!m_pushBack.empty()) {
        const RingEntry entry = m_pushBack.back();
        m_pushBack.pop_back();
        return entry;
    }
    ShcRecord record;
    if (!m_lists.ReadNext(record))
        return std::nullopt;
    RingEntry entry;
    entry.code = record.Code();
    entry.first = record.First();
    entry.second = record.Second();
    return entry;
}

std::optional<RingEntry> BoreStitchPass::PeekNext()
{
    std::optional<RingEntry> next = NextRecord();
    if (next) {
        if (m_pushBack.size() >= kMostPushedBack) {
            m_failed = true;
            return next;
        }
        m_pushBack.push_back(*next);
    }
    return next;
}

// Appends the record with its absolute position. The two values are read as signed 16-bit steps,
// so 65526 means -10. Records that do not move take over position, direction, turn and length from
// the one before, which lets later code read these from any record.
void BoreStitchPass::Store(const RingEntry& record)
{
    const RingEntry& previous = m_records[m_readRecord];
    RingEntry entry = record;
    if (IsPassMovement(entry.code)) {
        const double dx = static_cast<std::int16_t>(entry.first);
        const double dy = static_cast<std::int16_t>(entry.second);
        // The first record of the pass stands at the origin.
        if (!m_firstRecord) {
            m_x += static_cast<std::int16_t>(entry.first);
            m_y += static_cast<std::int16_t>(entry.second);
        }
        entry.x = m_x;
        entry.y = m_y;
        entry.direction = DirectionOf(dx, dy);
        entry.turn = m_firstRecord ? 0.0 : FoldTurn(entry.direction - previous.direction);
        entry.squaredLength = dx * dx + dy * dy;
    } else {
        entry.x = m_firstRecord ? 0 : previous.x;
        entry.y = m_firstRecord ? 0 : previous.y;
        entry.direction = previous.direction;
        entry.turn = previous.turn;
        entry.squaredLength = previous.squaredLength;
    }
    m_firstRecord = false;
    m_records[++m_readRecord] = entry;
}

// Copies the current record first, because its slot is overwritten. The new record takes its
// position from the one before, and references to the old slot now see the inserted record.
void BoreStitchPass::InsertBeforeCurrent(int code, std::uint16_t first, std::uint16_t second)
{
    const RingEntry current = m_records[m_readRecord];
    RingEntry inserted = m_records[m_readRecord - 1];
    inserted.code = inserted.working = code;
    inserted.first = first;
    inserted.second = second;
    m_records[m_readRecord] = inserted;
    m_records[++m_readRecord] = current;
}

void BoreStitchPass::ShiftX(double dx)
{
    const auto shift = static_cast<std::int32_t>(dx);
    // Later positions are built up from m_x, so changing it carries the shift on to every
    // following record.
    m_x += shift;
    m_records[m_readRecord].x += shift;
}

// Must see each kept record once, as it updates the class and the function run on the way. The
// first function record opens a group and others join it; the next movement opens another. Codes
// such as a thread feed stay in the open group.
bool BoreStitchPass::StartsGroup(const RingEntry& entry)
{
    const int code = entry.code;
    bool starts = false;
    const auto enter = [&](GroupClass cls) {
        if (m_class != cls)
            starts = true;
        m_class = cls;
    };
    const bool movement = code == code::kMove || IsStitchCode(code) || IsBoreCode(code);
    if (code == code::kMove) {
        enter(GroupClass::Moves);
    } else if (IsStitchCode(code)) {
        const bool within = m_class == GroupClass::Stitches;
        enter(GroupClass::Stitches);
        // The turn limit applies between stitches alone; a stitch after function records starts a
        // group below in any case.
        if (within && std::abs(entry.turn) > m_context.groupSplitTurn && !m_functionRun)
            starts = true;
    } else if (IsBoreCode(code)) {
        enter(GroupClass::Bores);
    } else if (OpensFunctionRun(code) && !m_functionRun) {
        m_functionRun = true;
        starts = true;
    }
    if (movement && m_functionRun) {
        m_functionRun = false;
        starts = true;
    }
    // Closing a group early when the ring is nearly full lets the batches write records out before
    // their slots are needed again.
    if (m_readRecord + kRingGuard >= m_emittedRecord + RecordRing::kSize)
        starts = true;
    return starts;
}

// Closes the open group at end and starts the next one after it. An empty range adds nothing, so a
// stored group has at least one record.
void BoreStitchPass::FinishGroup(std::int64_t end)
{
    if (end < m_groupStart)
        return;
    GroupEntry group;
    group.firstRecord = m_groupStart;
    group.count = static_cast<int>(end - m_groupStart + 1);
    const RingEntry& first = m_records[m_groupStart];
    const RingEntry& last = m_records[end];
    if (group.count == 1) {
        group.direction = first.direction;
    } else {
        // The direction runs from the record before the group to its last one, so the group's
        // first step counts too.
        const RingEntry& before = m_records[m_groupStart - 1];
        group.direction = DirectionOf(last.x - before.x, last.y - before.y);
    }
    // Read before the counter moves on, when m_readGroup still names the previous group.
    group.turn = m_readGroup >= 1 ? FoldTurn(group.direction - m_groups[m_readGroup].direction) : 0.0;
    double sum = 0.0;
    for (std::int64_t r = m_groupStart; r <= end; ++r)
        sum += m_records[r].squaredLength;
    group.averageSquaredLength = sum / group.count;
    group.kind = first.working;
    m_groups[++m_readGroup] = group;
    m_groupStart = end + 1;
}

// Returns true when a group has closed; the record that closed it is already stored as the first
// of the next. With a group starting at 10 and record 14 opening a new one, records 10 to 13 are
// closed. At the end of the input or on failure the rest is closed and the result is false.
bool BoreStitchPass::ReadGroup()
{
    while (true) {
        const std::optional<RingEntry> record = NextRecord();
        if (!record) {
            FinishGroup(m_readRecord);
            return false;
        }
        Store(*record);
        if ((m_context.options & SHCOPT_BORES) && !m_marks.Handle(*this))
            m_failed = true;
        if (m_failed) {
            FinishGroup(m_readRecord);
            return false;
        }
        RingEntry& entry = m_records[m_readRecord];
        if (entry.code == code::kRemoved) {
            // Stepping back frees the slot, and the next Store overwrites it.
            --m_readRecord;
            continue;
        }
        // Set after the bore marks, since they may have changed the code.
        entry.working = entry.code;
        // A thread feed that the bore marks put before this record closes the group that is open.
        if (StartsGroup(entry) && m_readRecord > m_groupStart) {
            FinishGroup(m_readRecord - 1);
            return true;
        }
    }
}

bool BoreStitchPass::ClassifyNext()
{
    if (m_classifiedGroup > m_readGroup)
        return false;
    const GroupEntry& group = m_groups[m_classifiedGroup];
    // Groups must follow one another without a gap; otherwise the counters no longer match the
    // ring.
    if (group.firstRecord != m_classifiedRecord) {
        m_failed = true;
        return false;
    }
    if (m_context.options & SHCOPT_STITCHES) {
        m_classifier.Classify(m_groups, m_records, m_classifiedGroup, m_readGroup);
    } else {
        for (int i = 0; i < group.count; ++i) {
            RingEntry& entry = m_records[group.firstRecord + i];
            entry.working = entry.code;
        }
    }
    m_classifiedRecord += group.count;
    ++m_classifiedGroup;
    return true;
}

// Works on the first record of the group about to be written, and m_run carries the count from
// group to group. With a length of 5 and a first BSTI, 4 are needed ahead, counting this one; two
// followed by a plain stitch fall short, and the record becomes a stitch.
void BoreStitchPass::ApplyRunRule(RingEntry& first)
{
    const int length = m_context.bstiRunLength;
    const std::int64_t at = m_emittedRecord;
    if (first.working == code::kBoreStitch) {
        ++m_run;
        if (m_run >= length)
            return;
        int count = 0;
        for (int i = 0; i < kRunScan && at + i <= m_readRecord; ++i) {
            const int working = m_records[at + i].working;
            if (working == code::kBoreStitch) {
                if (++count >= length - m_run)
                    return;
            } else if (EndsBoreStitchRun(working)) {
                first.working = code::kStitch;
                return;
            }
        }
    } else if (first.working == code::kStitch) {
        // With a length of 3 and a run of 5, a stitch becomes BSTI. If the next two records are
        // BSTI, the run grows to 8; otherwise it drops to 0, though the stitch keeps its new code.
        if (m_run <= length) {
            m_run = 0;
            return;
        }
        // After a long run of BSTI a stitch joins the run; the run goes on while no second other record follows.
        first.working = code::kBoreStitch;
        for (int i = 0; i < length && at + i <= m_readRecord; ++i) {
            if (i > 0 && m_records[at + i].working != code::kBoreStitch) {
                m_run = 0;
                return;
            }
            ++m_run;
        }
    } else if (first.working == code::kQuickStitch || first.working == code::kSequinStitch
        || first.working == code::kMarkerStitch || first.working == code::kStill || first.working == code::kGefl) {
        m_run = 0;
    }
}

// Applies the look-ahead for short runs to whole groups, on rings and a counter given by the
// caller. A plain stitch group resets the run here instead of joining it.
void BoreStitchPass::ApplyGroupRunRule(
    GroupRing& groups, RecordRing& records, std::int64_t g, std::int64_t lastGroup, int runLength, int& run)
{
    GroupEntry& group = groups[g];
    if (group.kind == code::kBoreStitch) {
        ++run;
        if (run >= runLength)
            return;
        int count = 0;
        for (int i = 0; i < kRunScan && g + i <= lastGroup; ++i) {
            const int kind = groups[g + i].kind;
            if (kind == code::kBoreStitch) {
                if (++count >= runLength - run)
                    return;
            } else if (EndsBoreStitchRun(kind)) {
                group.kind = code::kStitch;
                for (int r = 0; r < group.count; ++r) {
                    RingEntry& entry = records[group.firstRecord + r];
                    // Tests the code as read, so that function records inside the group keep their
                    // working code.
                    if (entry.code == code::kStitch || entry.code == code::kBoreStitch
                        || entry.code == code::kQuickStitch)
                        entry.working = code::kStitch;
                }
                return;
            }
        }
    } else if (EndsBoreStitchRun(group.kind)) {
        run = 0;
    }
}

bool BoreStitchPass::EmitNext()
{
    if (m_emittedGroup >= m_classifiedGroup)
        return false;
    const GroupEntry& group = m_groups[m_emittedGroup];
    if (group.firstRecord != m_emittedRecord) {
        m_failed = true;
        return false;
    }
    // Comes before the writing because it may change the first record's working code, and before
    // the counters move because it scans from m_emittedRecord.
    ApplyRunRule(m_records[m_emittedRecord]);
    for (int i = 0; i < group.count; ++i) {
        const RingEntry& entry = m_records[m_emittedRecord + i];
        m_lists.Append(entry.working, entry.first, entry.second);
    }
    m_emittedRecord += group.count;
    ++m_emittedGroup;
    return true;
}

// The +1 is there because the read counters name the last item: 257 groups waiting are classified
// until 127 remain, which leaves later groups in the ring.
void BoreStitchPass::ProcessBatches()
{
    if (m_readGroup - m_classifiedGroup + 1 > kGroupsWaiting) {
        while (m_readGroup - m_classifiedGroup + 1 >= kGroupsClassifiedDown && ClassifyNext()) { }
        // At least 64 classified groups wait before each write, and a group has one record or
        // more, so the 12 records that the run rule scans already have their final class.
        while (m_classifiedGroup - m_emittedGroup >= kGroupsEmittedDown && EmitNext()) { }
    }
    if (m_readRecord - m_classifiedRecord + 1 > kRecordsWaiting) {
        while (m_readRecord - m_classifiedRecord + 1 >= kRecordsClassifiedDown && ClassifyNext()) { }
        while (m_classifiedRecord - m_emittedRecord >= kRecordsEmittedDown && EmitNext()) { }
    }
}

int BoreStitchPass::Run()
{
    m_marks.Reset(m_context);
    m_classifier.Reset(m_context);
    m_lists.Rewind();
    while (ReadGroup())
        ProcessBatches();
    // Everything left is classified before any of it is written, so the run rule's look-ahead
    // reads settled codes here as well.
    while (ClassifyNext()) { }
    while (EmitNext()) { }
    // The marks outlive this pass, so their holes and outlines are dropped now.
    m_marks.Clear();
    return m_failed ? kPassFailed : kPassDone;
}

// A new pass object starts each call, so what carries over between calls on this side is the state
// of the shared bore marks.
int RunBoreAndStitchPass(ShcOptContext& context, RecordLists& lists)
{
    BoreStitchPass pass(context, lists);
    return pass.Run();
}

} // namespace corvantia::shcopt
