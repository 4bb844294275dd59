/*
 * Carries out a pattern program record by record and builds the placed design groups. Steps gather
 * in a run, which is laid over the active needles into the current group once a marker record, a
 * bore or the program's end interrupts it. Finished design blocks are kept aside; calls inside
 * repeats pick them up, closing a repeat multiplies them into the level outside, and closing the
 * arrangement reshapes them and hands them to the caller. A running budget stops programs that
 * would grow too large. Finish has to follow the last record, or a run still open is lost.
 */
#include "designlib/shc/NeedleExpansion.h"
#include "designlib/shc/ShcArrangement.h"
#include "designlib/shc/ShcPatternFile.h"

#include "formats/schiffli/SchiffliCompanions.h"
#include "formats/schiffli/SchiffliRecords.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace corvantia::designlib {

namespace {

namespace rec = schiffli::record;

constexpr std::size_t kRecordSize = 5;
constexpr int kStitchFunction = 0;
constexpr int kColourChangeFunction = 1;
constexpr int kMoveFunction = 4;
/// The program nests at most this many repeats; deeper ones open a level that holds nothing.
constexpr int kRepeatLevels = 4;
/// The first needle of a pattern that has no active needle.
constexpr int kEmptyPatternFirstNeedle = 1;
/// A program may lay down at most this many stitch points, every object it makes counted as kObjectCost points,
/// so that nested repeats of large counts cannot exhaust the memory.
constexpr std::size_t kLargestProgram = 8'000'000;
constexpr std::size_t kObjectCost = 400;

/// The records that stand for an object of their own; the unit and thread feed records are skipped.
bool IsMarker(std::uint8_t code)
{
    // Being listed here is enough to end the run: ReadMarker flushes before it looks at the code,
    // even for a code in the range that Marker would then ignore.
    return code == rec::kComment || code == rec::kEnd || code == rec::kRepeat || code == rec::kStop
        || code == rec::kCall || code == rec::kArrangement || code == rec::kPragma || code == rec::kSpeed
        || (code >= rec::kBoreSize && code <= rec::kScale) || code == rec::kNeedlePattern;
}

/// What each open block on the nesting stack is.
enum class Block { Design, Repeat, Arrangement };

/// One 5-byte record: its code and four parameter bytes, values big-endian.
struct Record {
    const std::uint8_t* bytes;

    std::uint8_t Code() const { return bytes[0]; }
    // The cast restores the sign: FF FE is read as -2.
    std::int16_t First() const { return static_cast<std::int16_t>((bytes[1] << 8) | bytes[2]); }
    std::int16_t Second() const { return static_cast<std::int16_t>((bytes[3] << 8) | bytes[4]); }
    std::uint16_t FirstUnsigned() const { return static_cast<std::uint16_t>((bytes[1] << 8) | bytes[2]); }
    // The index counts from the code byte, so 2 is the low byte of the first value and 4 that of
    // the second.
    std::uint8_t Byte(int index) const { return bytes[index]; }
    std::int32_t Number() const
    {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(bytes[1]) << 24)
            | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 8) | bytes[4]);
    }
};

/// A transformation record waiting for the group it reshapes.
struct PendingValue {
    int first = 0;
    int second = 0;
    bool set = false;
};

// What one open repeat has gathered: its own marker, the markers and calls inside it and the
// blocks they placed. The pointers do not own the groups.
struct RepeatLevel {
    std::vector<CDesign*> groups;
    int count = 0;
    bool active = false;
};

/// The needle pattern bookkeeping of the program's needle pattern records.
struct PatternRecords {
    int current = 0;
    int previous = -1;
    int previousFirstValue = -1;
    int firstRecordValue = 0;
    // The first needle of the last pattern other than 0; pattern 0 falls back on it.
    int savedFirstNeedle = 0;
    bool firstPattern = true;
    bool firstRecord = true;
};

/// One pass over a loaded program. Every group it makes stays in its store until it reaches the caller's list, so
/// that lists may point at groups freely; what never reaches the list goes with the reader.
class PatternReader {
public:
    // The bore width is taken by reference, so a width record also changes the file object and
    // lasts beyond this pass.
    PatternReader(std::vector<std::unique_ptr<CDesign>>& output, std::vector<int>& colours,
        std::filesystem::path sideFile, int widest, int& boreWidth, bool reshapes)
        : m_output(output), m_colours(colours), m_sideFile(std::move(sideFile)), m_widest(widest),
          m_boreWidth(boreWidth), m_reshapes(reshapes)
    {
    }

    /// False at a bad identification record, or once the program lays down more than a design can hold.
    bool ReadRecord(const Record& record);
    void Finish();

private:
    CDesign* NewGroup();
    CDesign& EnsureGroup();
    void Flush(bool bore = false);
    /// Puts a design group into the caller's list; a group that is there already goes in as a copy.
    void Output(CDesign* group);
    bool InOutput(const CDesign* group) const;
    /// A group that is placed a second time is placed as a copy.
    CDesign* Placement(CDesign* group);
    CDesign* Alone(std::unique_ptr<COutlines> object);
    /// Takes the cost of laying down points and objects from what the program may still make; false, marking the
    /// program too large, when that is spent.
    bool Spend(std::size_t points, std::size_t objects);
    static std::size_t CopyCost(const CDesign& group);
    /// A copy of the group, or null when the program may not make it.
    CDesign* Copy(const CDesign& group);
    // Repeats inside a design block count too, because their end records have to match.
    int OpenRepeats() const { return static_cast<int>(std::count(m_nesting.begin(), m_nesting.end(), Block::Repeat)); }

    void AddRelative(const Record& record, int function);
    void Bore(const Record& record);
    void Place(std::unique_ptr<COutlines> object);
    void Marker(const Record& record);
    /// Carries out a marker record after flushing the run before it.
    void ReadMarker(const Record& record);
    void Transformation(std::unique_ptr<COutlines> object, PendingValue& global, int first, int second);
    void RepeatBegin(const Record& record);
    void Call(const Record& record);
    void DesignBlock(const Record& record);
    void Arrangement(const Record& record);
    void BlockEnd(const Record& record);
    void NeedlePattern(const Record& record);
    void SetNeedleOffset(int pattern, int value);
    void CloseRepeat(int depth);
    void CloseArrangement();
    void ApplyPending(CDesign& group);
    void ApplyGlobal();

    std::vector<std::unique_ptr<CDesign>>& m_output;
    std::vector<int>& m_colours;
    std::filesystem::path m_sideFile;
    int m_widest;
    int& m_boreWidth;
    bool m_reshapes;

    // Handing a group to the caller leaves an empty slot here, but the object itself does not
    // move, so plain pointers to it stay good.
    std::vector<std::unique_ptr<CDesign>> m_store;
    // Groups that already have a place. Reshaping works in place, so a second use needs its own
    // copy.
    std::unordered_set<const CDesign*> m_placed;
    CDesign* m_group = nullptr;
    NeedlePosition m_position;
    std::vector<CExpandedPoint> m_run;
    std::vector<CExpandedPoint> m_converted;
    std::vector<Block> m_nesting;
    bool m_inDesignBlock = false;
    bool m_inArrangement = false;
    std::vector<CDesign*> m_designBlocks;
    std::vector<CDesign*> m_arrangement;
    std::array<RepeatLevel, kRepeatLevels> m_levels;
    NeedleState m_needles;
    PatternRecords m_patterns;
    // Moves set this as well as stitches.
    bool m_lastWasStitch = false;
    bool m_lastWasBore = false;
    std::size_t m_budget = kLargestProgram;
    bool m_tooLarge = false;

    PendingValue m_pendingScale, m_pendingRotation, m_pendingMirror;
    PendingValue m_globalScale{100, 100, false}, m_globalRotation, m_globalMirror;
};

CDesign* PatternReader::NewGroup()
{
    m_store.push_back(std::make_unique<CDesign>());
    return m_store.back().get();
}

CDesign& PatternReader::EnsureGroup()
{
    if (!m_group)
        m_group = NewGroup();
    return *m_group;
}

// Comparing before subtracting keeps the unsigned budget from wrapping. Once a request is refused,
// every later one is too, however small. A run of 1000 points in 2 objects costs 1000 + 2 * 400 =
// 1800.
bool PatternReader::Spend(std::size_t points, std::size_t objects)
{
    const std::size_t cost = points + objects * kObjectCost;
    if (m_tooLarge || cost > m_budget) {
        m_tooLarge = true;
        return false;
    }
    m_budget -= cost;
    return true;
}

void PatternReader::Flush(bool bore)
{
    if (m_run.empty())
        return;
    // The cost is reckoned from the run, the active needles and the repeats before anything is
    // made: 100 points on 4 needles with 3 repeats give 12 copies, so 1200 points and 12 objects,
    // or 6000 in all. For bores each point counts as an object of its own.
    const std::size_t copies = std::max<std::size_t>(1, m_needles.activeNeedles.size())
        * static_cast<std::size_t>(std::max(1, m_needles.repeats));
    if (!Spend(m_run.size() * copies, bore ? m_run.size() * copies : copies)) {
        m_run.clear();
        return;
    }
    EmitStitchRun(m_run, m_converted, EnsureGroup(), m_needles, m_position, bore, m_boreWidth);
}

std::size_t PatternReader::CopyCost(const CDesign& group)
{
    std::size_t points = 0;
    for (const auto& child : group.Children())
        points += child->Stitches().size();
    // The extra one stands for the group itself. A block with 5 objects and 600 points costs 600 +
    // 6 * 400 = 3000.
    return points + (static_cast<std::size_t>(group.GetChildCount()) + 1) * kObjectCost;
}

CDesign* PatternReader::Copy(const CDesign& group)
{
    if (!Spend(CopyCost(group), 0))
        return nullptr;
    m_store.push_back(CopyDesignGroup(group));
    m_placed.insert(m_store.back().get());
    return m_store.back().get();
}

bool PatternReader::InOutput(const CDesign* group) const
{
    return std::any_of(m_output.begin(), m_output.end(), [&](const auto& placed) { return placed.get() == group; });
}

void PatternReader::Output(CDesign* group)
{
    const auto owned
        = std::find_if(m_store.begin(), m_store.end(), [&](const auto& kept) { return kept.get() == group; });
    // A group found in the store is moved out. One handed over earlier is no longer found there,
    // so a copy is made, which lands in the store and is moved out by the nested call.
    if (owned != m_store.end())
        m_output.push_back(std::move(*owned));
    else if (CDesign* copy = Copy(*group))
        Output(copy);
}

CDesign* PatternReader::Placement(CDesign* group)
{
    // The insertion succeeds the first time a group is seen; from then on the result is a copy, or
    // null when the budget is spent.
    if (m_placed.insert(group).second)
        return group;
    return Copy(*group);
}

CDesign* PatternReader::Alone(std::unique_ptr<COutlines> object)
{
    CDesign* group = NewGroup();
    group->AddChild(std::move(object));
    m_placed.insert(group);
    return group;
}

void PatternReader::AddRelative(const Record& record, int function)
{
    m_run.emplace_back(function, CPoint2D(record.First(), record.Second()));
    m_lastWasStitch = true;
    m_lastWasBore = false;
}

void PatternReader::Bore(const Record& record)
{
    CDesign& group = EnsureGroup();
    // Lays down the steps before the bore first, so that the bore's flush holds its own step
    // alone.
    Flush();
    m_run.emplace_back(kMoveFunction, CPoint2D(record.First(), record.Second()));
    if (m_inDesignBlock) {
        // Stitches with pattern 3 followed by two bores give the colours 3, -255, 3. The first
        // bore adds -255 and a return to 3; the second takes that return away again and adds it
        // anew behind itself.
        if (m_lastWasStitch) {
            group.AddChild(std::make_unique<CColorChange>());
            m_colours.push_back(CBelrodSHCFile::kBoreColour);
        } else if (m_lastWasBore) {
            // Bores one after another share one bore colour.
            for (int i = group.GetChildCount() - 1; i >= 0; --i) {
                if (dynamic_cast<const CColorChange*>(group.GetChild(i))) {
                    group.TakeChild(group.GetChild(i));
                    if (!m_colours.empty())
                        m_colours.pop_back();
                    break;
                }
            }
        }
        Flush(true);
        group.AddChild(std::make_unique<CColorChange>());
        m_colours.push_back(m_patterns.current);
    }
    m_lastWasStitch = false;
    m_lastWasBore = true;
}

void PatternReader::Place(std::unique_ptr<COutlines> object)
{
    if (m_inDesignBlock) {
        EnsureGroup().AddChild(std::move(object));
        return;
    }
    // At the top level of the arrangement the marker joins the arrangement list, and inside a
    // repeat it joins that repeat's level. Anywhere else, including repeats nested too deeply, it
    // is dropped.
    const int repeats = OpenRepeats();
    if (m_inArrangement && repeats == 0) {
        m_arrangement.push_back(Alone(std::move(object)));
    } else if (repeats >= 1 && repeats <= kRepeatLevels && m_levels[repeats - 1].active) {
        m_levels[repeats - 1].groups.push_back(Alone(std::move(object)));
    }
}

void PatternReader::Transformation(std::unique_ptr<COutlines> object, PendingValue& global, int first, int second)
{
    if (m_inDesignBlock || m_inArrangement) {
        Place(std::move(object));
        return;
    }
    // Outside every block the record reshapes the whole design.
    CDesign* group = Alone(std::move(object));
    Output(group);
    // A later record of the same kind replaces this one; the values take effect when an
    // arrangement closes.
    global = {first, second, true};
}

void PatternReader::Marker(const Record& record)
{
    switch (record.Code()) {
    case rec::kComment: {
        auto comment = std::make_unique<CComment>();
        comment->SetCode(record.Byte(2));
        comment->SetArgument(record.Second());
        Place(std::move(comment));
        break;
    }
    case rec::kStop: {
        auto stop = std::make_unique<CStop>();
        stop->SetValue(record.First());
        Place(std::move(stop));
        break;
    }
    case rec::kPragma: {
        auto pragma = std::make_unique<CPragma>();
        pragma->SetValue(record.Byte(2));
        Place(std::move(pragma));
        break;
    }
    case rec::kSpeed: {
        auto speed = std::make_unique<CSpeed>();
        speed->SetSpeed(record.First());
        Place(std::move(speed));
        break;
    }
    case rec::kBoreSize: {
        // Only the low byte of the value is the width.
        m_boreWidth = record.Byte(2);
        auto width = std::make_unique<CBoreWidth>();
        width->m_nValue = static_cast<std::int16_t>(m_boreWidth);
        Place(std::move(width));
        break;
    }
    case rec::kMirror: {
        auto mirror = std::make_unique<CMirror>();
        mirror->m_nValue = record.First();
        Transformation(std::move(mirror), m_globalMirror, record.First(), 0);
        break;
    }
    case rec::kRotation: {
        auto rotation = std::make_unique<CRotation>();
        rotation->m_nValue = record.First();
        Transformation(std::move(rotation), m_globalRotation, record.First(), 0);
        break;
    }
    case rec::kScale: {
        // A design block cannot scale itself.
        if (m_inDesignBlock)
            break;
        auto scale = std::make_unique<CScale>();
        scale->m_nX = record.First();
        scale->m_nY = record.Second();
        Transformation(std::move(scale), m_globalScale, record.First(), record.Second());
        break;
    }
    default:
        break;
    }
}

void PatternReader::RepeatBegin(const Record& record)
{
    // Pushed before the checks below, so that the end record of an ignored repeat still finds its
    // partner and does not close a block around it.
    m_nesting.push_back(Block::Repeat);
    if (m_inDesignBlock)
        return;
    const int depth = OpenRepeats();
    if (depth > kRepeatLevels)
        return;
    auto repeat = std::make_unique<CRepeatBegin>();
    repeat->m_nValue = record.First();
    RepeatLevel& level = m_levels[depth - 1];
    level.count = record.First();
    // The repeat's marker is the first entry of its level and so comes out ahead of the content
    // when the level closes.
    level.groups.push_back(Alone(std::move(repeat)));
    level.active = true;
}

void PatternReader::Call(const Record& record)
{
    if (m_inDesignBlock)
        return;
    auto call = std::make_unique<CDesignCall>();
    call->SetValue(record.Number());
    const int repeats = OpenRepeats();
    if (m_inArrangement && repeats == 0) {
        m_arrangement.push_back(Alone(std::move(call)));
        return;
    }
    if (repeats < 1 || repeats > kRepeatLevels || !m_levels[repeats - 1].active)
        return;
    RepeatLevel& level = m_levels[repeats - 1];
    level.groups.push_back(Alone(std::move(call)));
    if (m_designBlocks.empty())
        return;
    // A number that names no block calls the last one.
    const std::int32_t number = record.Number();
    // With three blocks, number 2 gives index 1, while 0 and 7 both give index 2.
    const std::size_t index = number >= 1 && static_cast<std::size_t>(number) <= m_designBlocks.size()
        ? static_cast<std::size_t>(number) - 1
        : m_designBlocks.size() - 1;
    if (CDesign* placed = Placement(m_designBlocks[index]))
        level.groups.push_back(placed);
}

void PatternReader::DesignBlock(const Record& record)
{
    // The new group is made before the flush, so steps read ahead of the block land in it, behind
    // its marker.
    m_group = NewGroup();
    auto block = std::make_unique<CDesignBlock>();
    block->SetValue(record.Number());
    m_group->AddChild(std::move(block));
    Flush();
    m_nesting.push_back(Block::Design);
    m_inDesignBlock = true;
}

void PatternReader::Arrangement(const Record& record)
{
    m_nesting.push_back(Block::Arrangement);
    m_inArrangement = true;
    auto arrangement = std::make_unique<CArrangeBlock>();
    arrangement->SetValue(record.Number());
    m_arrangement.push_back(Alone(std::move(arrangement)));
}

void PatternReader::BlockEnd(const Record& record)
{
    auto end = std::make_unique<CBlockEnd>();
    end->m_nFirst = record.First();
    end->m_nSecond = record.Second();
    // The end marker is placed while its block is still open, so it becomes the last object of
    // that block or level.
    Place(std::move(end));
    if (m_nesting.empty())
        return;
    // Counted before the block is popped, which makes it the depth, from 1, of the repeat being
    // closed.
    const int repeats = OpenRepeats();
    const Block closed = m_nesting.back();
    m_nesting.pop_back();
    switch (closed) {
    case Block::Design:
        m_inDesignBlock = false;
        // Calls find blocks by the order in which they close, not by the number in their record.
        m_designBlocks.push_back(m_group);
        break;
    case Block::Repeat:
        CloseRepeat(repeats);
        break;
    case Block::Arrangement:
        CloseArrangement();
        break;
    }
}

void PatternReader::NeedlePattern(const Record& record)
{
    // Read unsigned, so numbers above 32767 do not turn negative; the marker below keeps the
    // signed form.
    const int pattern = record.FirstUnsigned();
    const int value = record.Byte(4);
    PatternRecords& patterns = m_patterns;
    if (patterns.firstRecord) {
        patterns.firstRecordValue = value;
        patterns.firstRecord = false;
    }
    patterns.current = pattern;
    // Pattern 0 adds no colour but is remembered as the previous pattern, so 3, 0, 3 lists colour
    // 3 twice.
    if (pattern != patterns.previous && pattern != 0) {
        // The change of colour heads the next run that is laid down.
        if (!patterns.firstPattern)
            m_converted.emplace_back(kColourChangeFunction, CPoint2D(m_position.x, m_position.y));
        patterns.firstPattern = false;
        m_colours.push_back(pattern);
    }
    m_needles.noPattern = pattern == 0;

    auto position = std::make_unique<CNeedlePosition>();
    position->m_nWord = record.First();
    position->m_nByte = static_cast<std::uint8_t>(value);
    Place(std::move(position));

    // Has to run before the two previous values are updated, since the offset is worked out from
    // them.
    SetNeedleOffset(pattern, value);
    m_run.clear();
    patterns.previousFirstValue = value;
    patterns.previous = pattern;
}

void PatternReader::SetNeedleOffset(int pattern, int value)
{
    PatternRecords& patterns = m_patterns;
    NeedleState& needles = m_needles;
    needles.activeNeedles.clear();
    // Pattern 0 has no needles of its own: it shifts from the last value and keeps the first
    // needle of the pattern before.
    if (pattern == 0) {
        const bool backToStart = patterns.previous == patterns.previousFirstValue && value == patterns.firstRecordValue;
        needles.needleOffset = backToStart ? 0 : patterns.previousFirstValue - value;
        needles.firstNeedle = patterns.savedFirstNeedle;
        needles.offsetSet = false;
        return;
    }
    // When the pattern cannot be read, the needle list stays empty and the first needle falls back
    // to 1.
    if (const auto read = ReadNeedlePattern(m_sideFile, pattern, m_widest)) {
        needles.activeNeedles = read->needles;
        needles.patternCount = read->count;
        // A pattern that the file does not reach keeps the repeats of the last one that had needles.
        if (read->count != 0)
            needles.repeats = read->repeats;
    }
    const int first = needles.activeNeedles.empty() ? kEmptyPatternFirstNeedle : needles.activeNeedles.front();
    // A value equal to the pattern number means no offset. The same pattern with a new value
    // shifts by the difference, so 5 followed by 3 gives 2. Otherwise the offset is the distance
    // between first needles: from a pattern starting at needle 1 to one starting at 9 it is 8.
    if (pattern == value) {
        needles.needleOffset = 0;
        needles.offsetSet = false;
    } else if (pattern == patterns.previous && value != patterns.previousFirstValue) {
        needles.needleOffset = patterns.previousFirstValue - value;
        needles.offsetSet = true;
    } else {
        needles.needleOffset = first - patterns.savedFirstNeedle;
        needles.offsetSet = true;
    }
    needles.firstNeedle = first;
    patterns.savedFirstNeedle = first;
}

void PatternReader::CloseRepeat(int depth)
{
    if (depth < 1 || depth > kRepeatLevels)
        return;
    RepeatLevel& level = m_levels[depth - 1];
    // The outermost repeat empties into the arrangement, an inner one into the level around it. A
    // block in a repeat of 2 inside one of 3 is doubled first and then tripled, making 6.
    std::vector<CDesign*>& target = depth == 1 ? m_arrangement : m_levels[depth - 2].groups;
    for (CDesign* group : level.groups) {
        // Markers pass through once whatever the count. Blocks are repeated one by one, so calls
        // of 1 and 2 with a count of 2 give 1, 1, 2, 2.
        if (!StartsWithDesignBlock(*group)) {
            target.push_back(group);
            continue;
        }
        // A count that would make more than the program may hold is refused before any copy is made.
        if (level.count > 1 && CopyCost(*group) > m_budget / static_cast<std::size_t>(level.count - 1)) {
            m_tooLarge = true;
            break;
        }
        for (int r = 0; r < level.count; ++r) {
            // The original serves as the first placement, so a count of 1 copies nothing and a
            // count of 0 or less leaves the block out.
            CDesign* placed = r == 0 ? group : Copy(*group);
            if (!placed)
                break;
            target.push_back(placed);
        }
    }
    level.groups.clear();
    level.active = false;
}

void PatternReader::ApplyPending(CDesign& group)
{
    // The order is fixed as scale, rotation, mirror, whatever order the records came in.
    if (m_pendingScale.set && m_reshapes)
        ScaleDesignGroup(group, m_pendingScale.first, m_pendingScale.second);
    m_pendingScale.set = false;
    if (m_pendingRotation.set && m_reshapes)
        RotateDesignGroup(group, m_pendingRotation.first);
    m_pendingRotation.set = false;
    if (m_pendingMirror.set && m_reshapes)
        MirrorDesignGroup(group, m_pendingMirror.first);
    m_pendingMirror.set = false;
}

void PatternReader::CloseArrangement()
{
    m_inArrangement = false;
    // Values left over from an earlier arrangement must not reach this one.
    m_pendingScale.set = m_pendingRotation.set = m_pendingMirror.set = false;
    const std::vector<CDesign*> arrangement = std::move(m_arrangement);
    m_arrangement.clear();
    for (CDesign* group : arrangement) {
        if (IsDesignGroup(*group)) {
            ApplyPending(*group);
        } else if (group->GetChildCount() == 1) {
            // A transformation record reshapes the next design group of the arrangement only.
            const COutlines* only = group->GetChild(0);
            // The latest record of a kind replaces a waiting one; different kinds add up until the
            // next design group.
            if (const auto* scale = dynamic_cast<const CScale*>(only))
                m_pendingScale = {scale->m_nX, scale->m_nY, true};
            else if (const auto* mirror = dynamic_cast<const CMirror*>(only))
                m_pendingMirror = {mirror->m_nValue, 0, true};
            else if (const auto* rotation = dynamic_cast<const CRotation*>(only))
                m_pendingRotation = {rotation->m_nValue, 0, true};
        }
        // Marker groups are handed over as well, which keeps the program's records in the design.
        Output(group);
    }
    ApplyGlobal();
}

void PatternReader::ApplyGlobal()
{
    if (!m_reshapes)
        return;
    for (const auto& group : m_output) {
        if (!IsDesignGroup(*group))
            continue;
        if (m_globalScale.set)
            ScaleDesignGroup(*group, m_globalScale.first, m_globalScale.second);
        if (m_globalRotation.set)
            RotateDesignGroup(*group, m_globalRotation.first);
        if (m_globalMirror.set)
            MirrorDesignGroup(*group, m_globalMirror.first);
    }
}

bool PatternReader::ReadRecord(const Record& record)
{
    switch (record.Code()) {
    case rec::kIdentification[0]:
        return std::equal(std::begin(rec::kIdentification), std::end(rec::kIdentification), record.bytes);
    case rec::kMove:
    case rec::kSuspension:
        AddRelative(record, kMoveFunction);
        break;
    case rec::kStitch:
    case rec::kBoreStitch:
    case rec::kQuickStitch:
    case rec::kSequinStitch:
    case rec::kMarkerStitch:
        // All these kinds are laid down as plain stitches; the kind itself is not kept.
        AddRelative(record, kStitchFunction);
        break;
    case rec::kBore:
    case rec::kStitchBore:
        Bore(record);
        break;
    case rec::kDesign:
        DesignBlock(record);
        break;
    default:
        // A code that is not known is skipped without a flush, so the run goes on across it.
        if (IsMarker(record.Code()))
            ReadMarker(record);
        break;
    }
    return !m_tooLarge;
}

void PatternReader::ReadMarker(const Record& record)
{
    EnsureGroup();
    // The run so far belongs to the old needle pattern and the open block, so it is laid down
    // before the record can change either.
    Flush();
    switch (record.Code()) {
    case rec::kEnd:
        BlockEnd(record);
        break;
    case rec::kRepeat:
        RepeatBegin(record);
        break;
    case rec::kCall:
        Call(record);
        break;
    case rec::kArrangement:
        Arrangement(record);
        break;
    case rec::kNeedlePattern:
        NeedlePattern(record);
        break;
    default:
        Marker(record);
        break;
    }
}

void PatternReader::Finish()
{
    // A run that the program ends without a block end still shows.
    if (!m_run.empty()) {
        Flush();
        // The arrangement may already have handed this group over; another Output would add a copy
        // of it.
        if (!InOutput(m_group))
            Output(m_group);
    }
    m_converted.clear();
}

} // namespace

CBelrodSHCFile::CBelrodSHCFile(COru4Doc* document) : m_document(document)
{
}

CBelrodSHCFile::~CBelrodSHCFile() = default;

bool CBelrodSHCFile::Load(const std::filesystem::path& path)
{
    m_path = path;
    m_data.clear();
    if (!IsValidPatternName(path))
        return false;
    std::error_code error;
    if (path.has_extension() && !std::filesystem::is_regular_file(schiffli::FindCompanion(path, ".npf"), error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool CBelrodSHCFile::Read(std::vector<std::unique_ptr<CDesign>>& groups, std::vector<int>& colours)
{
    if (m_data.empty())
        return false;
    // A path without an extension has no needle pattern file.
    const std::filesystem::path sideFile
        = m_path.has_extension() ? schiffli::FindCompanion(m_path, ".npf") : std::filesystem::path();
    // A path without an extension can be loaded but not read: it yields no side file and so no
    // widest pattern.
    const std::optional<int> widest = sideFile.empty() ? std::nullopt : FindWidestPattern(m_data, sideFile);
    if (!widest)
        return false;
    m_widestNeedles = std::max(m_widestNeedles, *widest);
    // Groups and colours go straight into the caller's lists, so a read that fails can leave
    // entries in them.
    PatternReader reader(groups, colours, sideFile, m_widestNeedles, m_boreWidth, m_document != nullptr);
    // A program too large to lay down is refused rather than read in part.
    for (std::size_t at = 0; at + kRecordSize <= m_data.size(); at += kRecordSize)
        if (!reader.ReadRecord(Record{m_data.data() + at}))
            return false;
    reader.Finish();
    return true;
}

} // namespace corvantia::designlib
