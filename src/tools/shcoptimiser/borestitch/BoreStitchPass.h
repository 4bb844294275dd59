#pragma once

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/borestitch/BoreMarks.h"
#include "tools/shcoptimiser/borestitch/RecordRing.h"
#include "tools/shcoptimiser/borestitch/StitchClassifier.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace corvantia::shcopt {

class RecordLists;

/// Streams the records through a ring of records and a ring of groups of like records, lets the bore marks and
/// the stitch classification give them working codes, and writes them in their order. Memory stays fixed
/// whatever the pattern's length.
class BoreStitchPass : private RingAccess {
public:
    BoreStitchPass(ShcOptContext& context, RecordLists& lists);
    /// 0, or -1 when the bore marks or the rings failed.
    int Run();

    /// Whether more classified records, or groups, wait to be written than 256, or 128.
    bool ManyRecordsWaiting() const { return m_classifiedRecord - m_emittedRecord > kRecordsAwaitingWrite; }
    bool ManyGroupsWaiting() const { return m_classifiedGroup - m_emittedGroup > kGroupsAwaitingWrite; }

    /// The run rule of BSTI on a whole group: a BSTI group in too short a run becomes an STI group.
    static void ApplyGroupRunRule(
        GroupRing& groups, RecordRing& records, std::int64_t g, std::int64_t lastGroup, int runLength, int& run);

private:
    static constexpr std::int64_t kRecordsAwaitingWrite = 256;
    static constexpr std::int64_t kGroupsAwaitingWrite = 128;
    enum class GroupClass { None, Moves, Stitches, Bores };

    /// Reads records until a group is finished; false at the end of the input or on a failure.
    bool ReadGroup();
    std::optional<RingEntry> NextRecord();
    void Store(const RingEntry& record);
    /// Whether the newest entry starts a new group.
    bool StartsGroup(const RingEntry& entry);
    void FinishGroup(std::int64_t end);
    bool ClassifyNext();
    bool EmitNext();
    void ApplyRunRule(RingEntry& first);
    void ProcessBatches();

    // The bore marks' view of the reading side.
    RecordRing& Records() override { return m_records; }
    std::int64_t Current() const override { return m_readRecord; }
    void InsertBeforeCurrent(int code, std::uint16_t first, std::uint16_t second) override;
    std::optional<RingEntry> PeekNext() override;
    void ShiftX(double dx) override;

    ShcOptContext& m_context;
    RecordLists& m_lists;
    RecordRing m_records;
    GroupRing m_groups;
    BoreMarks& m_marks;
    StitchClassifier m_classifier;

    std::int64_t m_readRecord = 0;
    std::int64_t m_classifiedRecord = 1;
    std::int64_t m_emittedRecord = 1;
    std::int64_t m_readGroup = 0;
    std::int64_t m_classifiedGroup = 1;
    std::int64_t m_emittedGroup = 1;
    std::int64_t m_groupStart = 1;
    GroupClass m_class = GroupClass::None;
    bool m_functionRun = false;
    bool m_firstRecord = true;
    bool m_failed = false;
    std::vector<RingEntry> m_pushBack;
    int m_run = 0;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};

/// The bore marks of the library: the machine's needle position and borer table outlive a pass.
BoreMarks& LibraryBoreMarks();

} // namespace corvantia::shcopt
