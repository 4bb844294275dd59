#pragma once

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/minimum/MinimumGeometry.h"
#include "tools/shcoptimiser/records/ShcRecord.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <vector>

namespace corvantia::shcopt {

/// One record held by the lock-stitch optimisers.
struct SC_ShcEntry {
    virtual ~SC_ShcEntry() = default;
    SC_ShcEntry() = default;
    SC_ShcEntry(int c, std::int16_t f, std::int16_t s) : code(c), first(f), second(s) { }
    SC_ShcEntry(const SC_ShcEntry& other) : code(other.code), first(other.first), second(other.second) { }
    SC_ShcEntry& operator=(const SC_ShcEntry&) = default;

    int code = 0;
    std::int16_t first = 0;
    std::int16_t second = 0;
    /// No lock block is placed here.
    bool excluded = false;

    StitchVector Vector() const { return {first, second}; }
    void SetVector(const StitchVector& v)
    {
        first = v.x;
        second = v.y;
    }
};

using EntryList = std::list<SC_ShcEntry>;
using Position = EntryList::iterator;

/// The points of a lock-stitch pattern file: lines of two decimal integers, at most 100 of them in the first
/// 1023 bytes, each scaled and cut toward zero. A file that cannot be read has none.
std::vector<StitchVector> ReadLockPattern(const std::filesystem::path& path, double scale);

/// Puts lock blocks, short runs of pattern stitches between two pragma markers, at the sites of the stitch runs of
/// every design block, and corrects a later movement so that every needle position after a block stays where it
/// was.
class SC_LockStitchOptimizer {
public:
    /// Takes a copy of the records.
    explicit SC_LockStitchOptimizer(const std::vector<ShcRecord>& input);
    virtual ~SC_LockStitchOptimizer() = default;
    SC_LockStitchOptimizer(const SC_LockStitchOptimizer&) = delete;
    SC_LockStitchOptimizer& operator=(const SC_LockStitchOptimizer&) = delete;

    /// 0, or -1 when the pattern file gives no points or the design blocks are not closed as they must be.
    virtual int Run(const ShcOptContext& context);
    /// Appends the records, changed or not, to the list.
    void WriteTo(std::vector<ShcRecord>& output) const;

    const EntryList& Entries() const { return m_entries; }

protected:
    /// Handles one site; true when it changed the list, with `at` where the scan goes on.
    virtual bool ProcessSite(Position& at) = 0;
    virtual int ScanRegion() = 0;
    virtual void Compensate(Position blockStart, Position blockEnd, StitchVector shift) = 0;

    /// Inserts `count` entries of the code with no displacement before the position; answers the first of them.
    Position InsertStitches(Position before, int count, int code = code::kStitch);
    /// Removes `count` stitches walking back from the entry before the position, and answers the sum of their
    /// displacements; the walk stops at the block's start.
    StitchVector RemoveStitches(Position before, int count);
    /// The stitches from the block start up to its end take the pattern's points; answers what they lost.
    StitchVector ApplyPattern(Position blockStart, Position blockEnd);
    Position Insert(Position before, int code, std::int16_t first, std::int16_t second = 0)
    {
        return m_entries.insert(before, SC_ShcEntry(code, first, second));
    }

    /// The run read from a site toward `stop`, one record at a time.
    struct SiteRun {
        /// Its stitches, counted until there are more than both the fewest a block needs and the reused ones.
        int stitches = 0;
        /// This pass's marker of a block already there, or `stop`.
        Position existing;
    };
    /// A bore, stitches after a move and the other pass's marker end the run.
    SiteRun ReadSiteRun(
        Position at, Position stop, bool forward, std::int16_t ownMarker, std::int16_t otherMarker) const;

    void SetPatternFile(const std::uint16_t* wide, std::size_t length);

    EntryList m_entries;
    const ShcOptContext* m_context = nullptr;
    std::vector<StitchVector> m_pattern;
    std::int32_t m_reuse = 0;
    std::int32_t m_minStitches = 4;
    double m_scale = 1.0;
    bool m_skipBlockEnds = false;
    std::filesystem::path m_patternFile;
    Position m_blockStart;
    Position m_blockEnd;

private:
    void MarkExclusions();
};

/// Gives every stitch run that begins after a move a lock-in block: pragma 71, the pattern's stitches, pragma 72.
class SC_LockInStitchOptimizer final : public SC_LockStitchOptimizer {
public:
    using SC_LockStitchOptimizer::SC_LockStitchOptimizer;
    int Run(const ShcOptContext& context) override;

private:
    bool ProcessSite(Position& at) override;
    int ScanRegion() override;
    void Compensate(Position blockStart, Position blockEnd, StitchVector shift) override;
    bool UpdateBlock(Position opening, Position& at);
    bool NewBlock(Position site, Position& at);
    bool Finish(Position blockStart, Position closing, StitchVector extra);
};

/// Gives every stitch run that ends before a move a lock-out block: pragma 73, the pattern's stitches, pragma 74,
/// and two or three short tie stitches before the move.
class SC_LockOutStitchOptimizer final : public SC_LockStitchOptimizer {
public:
    explicit SC_LockOutStitchOptimizer(const std::vector<ShcRecord>& input);
    int Run(const ShcOptContext& context) override;

private:
    bool ProcessSite(Position& at) override;
    int ScanRegion() override;
    void Compensate(Position blockStart, Position blockEnd, StitchVector shift) override;
    int TieCount() const { return m_threeTies ? 3 : 2; }
    bool UpdateBlock(Position closing, Position site, Position& at);
    bool NewBlock(Position site, Position& at);
    bool Finish(Position blockStart, Position closing, StitchVector extra);

    bool m_tieOn = true;
    bool m_patternOn = true;
    bool m_threeTies = false;
    bool m_tieRestyle = true;
    StitchVector m_ties[3] = {{8, 0}, {4, 0}, {4, 0}};
};

} // namespace corvantia::shcopt
