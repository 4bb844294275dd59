/*
 * Walks a design block backwards and ends the stitch runs it selects with a lock-out block, with
 * tie stitches, or with both, as the context asks. ScanRegion finds a site, ProcessSite reads the
 * run before it, and UpdateBlock or NewBlock edits the shared record list. Ties stand between the
 * block's closing marker and the move, so they are settled before the pattern is placed in front
 * of them. Differences from ties and pattern are summed and handed to Compensate once.
 */
#include "tools/shcoptimiser/lock/LockRecords.h"
#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"

#include <algorithm>

namespace corvantia::shcopt {

namespace {

/// A stitch counts as a tie already there when it runs nearly along x and is short.
constexpr int kTieDirectionBelow = 20;
constexpr int kTieDirectionAbove = 340;
constexpr std::int32_t kTieSquaredLength = 600;
// A row is read far enough that a long one still offers all reused stitches once three ties are
// subtracted: with reuse 2 the count stops at 7, and 7 - 3 - 1 leaves 3.
constexpr int kRowBeyondReuse = 4;
constexpr int kMostTies = 3;

// By length, (24, 0) with a square of 576 can be a tie, while (25, 0) with 625 cannot.
bool LooksLikeTie(const SC_ShcEntry& entry)
{
    const int direction = DirectionDegrees(entry.Vector());
    return IsStitchCode(entry.code) && (direction < kTieDirectionBelow || direction > kTieDirectionAbove)
        && entry.Vector().SquaredLength() < kTieSquaredLength;
}

} // namespace

SC_LockOutStitchOptimizer::SC_LockOutStitchOptimizer(const std::vector<ShcRecord>& input)
    : SC_LockStitchOptimizer(input)
{
}

int SC_LockOutStitchOptimizer::Run(const ShcOptContext& context)
{
    m_reuse = context.lockOutReuse;
    m_minStitches = context.lockOutMinStitches;
    m_scale = context.lockOutScale;
    SetPatternFile(context.lockOutFile, std::size(context.lockOutFile));
    m_tieOn = context.tieOn != 0;
    m_patternOn = context.lockOutPatternOn != 0;
    m_tieRestyle = context.tieRestyle != 0;
    // A negative third tie selects two ties. The others may be negative: the cast keeps the sign,
    // so -5 stays -5.
    m_threeTies = context.tie3 >= 0;
    m_ties[0] = {static_cast<std::int16_t>(context.tie1 & 0xFFFF), 0};
    m_ties[1] = {static_cast<std::int16_t>(context.tie2 & 0xFFFF), 0};
    m_ties[2] = m_threeTies ? StitchVector{static_cast<std::int16_t>(context.tie3 & 0xFFFF), 0} : StitchVector{};
    return SC_LockStitchOptimizer::Run(context);
}

int SC_LockOutStitchOptimizer::ScanRegion()
{
    enum class State { Start, Move, Stitches, Bore };
    State state = State::Start;
    if (m_blockEnd == std::next(m_blockStart))
        return 0;
    for (Position at = std::prev(m_blockEnd); at != m_blockStart;) {
        const int recordCode = at->code;
        // Going backwards, the state tells what follows the current record, so a stitch met in
        // state Move is the last one before that move.
        const bool stitchSite
            = IsStitchCode(recordCode) && (state == State::Move || (state == State::Start && !m_skipBlockEnds));
        if (stitchSite || IsPragma(*at, kLockOutCloses)) {
            const bool changed = ProcessSite(at);
            state = State::Stitches;
            if (changed)
                continue;
        } else if (IsMoveRecord(recordCode)) {
            state = State::Move;
        } else if (IsStitchCode(recordCode)) {
            state = State::Stitches;
        } else if (IsBoreCode(recordCode)) {
            state = State::Bore;
        }
        --at;
    }
    return 0;
}

bool SC_LockOutStitchOptimizer::ProcessSite(Position& at)
{
    if (at->excluded)
        return false;
    const SiteRun run = ReadSiteRun(at, m_blockStart, false, kLockOutCloses, kLockInCloses);
    if (run.existing != m_blockStart)
        return UpdateBlock(run.existing, at, at);
    if (run.stitches < m_minStitches)
        return false;
    return NewBlock(at, at);
}

bool SC_LockOutStitchOptimizer::UpdateBlock(Position closing, Position site, Position& at)
{
    StitchVector extra;
    if (m_tieRestyle && site != closing) {
        // The ties after the block are laid anew.
        const Position after = std::next(site);
        // `after` is taken before the loop because the loop can erase `site`, the entry that `at`
        // also names; `at` gets a new position before each return.
        StitchVector removed;
        for (Position p = std::next(closing); p != after;) {
            if (IsStitchCode(p->code)) {
                removed = Plus(removed, p->Vector());
                p = m_entries.erase(p);
            } else {
                ++p;
            }
        }
        // Old ties adding up to (30, 0), replaced by ties of 8 and 4, leave (18, 0) to be made up;
        // with ties off the whole (30, 0) is passed on.
        extra = removed;
        if (m_tieOn) {
            for (int i = 0; i < TieCount(); ++i) {
                Insert(after, code::kStitch, m_ties[i].x, m_ties[i].y);
                extra = Minus(extra, m_ties[i]);
            }
        }
    }
    int stitches = 0;
    Position opening = closing;
    while (opening != m_blockStart) {
        --opening;
        if (opening == m_blockStart || IsPragma(*opening, kLockOutOpens))
            break;
        if (IsStitchCode(opening->code))
            ++stitches;
    }
    if (opening == m_blockStart) {
        // A closing marker without its opening one goes.
        at = m_entries.erase(closing);
        return true;
    }
    const int patternCount = static_cast<int>(m_pattern.size());
    if (stitches < patternCount)
        InsertStitches(closing, patternCount - stitches);
    else if (stitches > patternCount)
        extra = Plus(extra, RemoveStitches(closing, stitches - patternCount));
    at = opening;
    return Finish(std::next(opening), closing, extra);
}

bool SC_LockOutStitchOptimizer::NewBlock(Position site, Position& at)
{
    int row = 0;
    for (Position p = site; IsStitchCode(p->code) && row <= m_reuse + kRowBeyondReuse && p != m_blockStart; --p)
        ++row;
    StitchVector tieShift;
    Position anchor = std::next(site);
    if (m_tieOn) {
        const int ties = TieCount();
        int found = 0;
        if (row >= ties) {
            for (Position p = site; found < kMostTies && p != m_blockStart && LooksLikeTie(*p); --p)
                ++found;
        }
        row -= found;
        const Position after = std::next(site);
        InsertStitches(after, ties - found);
        // Without restyling only the added ties are written. They stand last, so the table is read
        // from its end: with three ties wanted and one found, the two added take entries 2 and 1.
        const int restyled = m_tieRestyle ? ties : ties - found;
        Position p = after;
        for (int i = 0; i < restyled && p != m_blockStart; ++i) {
            --p;
            const StitchVector tie = m_ties[ties - 1 - i];
            // An added tie had no displacement of its own, so new ties of 8 and 4 give a shift of
            // (-12, 0), and a following move of (100, 0) becomes (88, 0).
            tieShift = Plus(tieShift, Minus(p->Vector(), tie));
            p->SetVector(tie);
        }
        anchor = after;
        for (int i = 0; i < ties && anchor != m_blockStart; ++i)
            --anchor;
        if (!m_patternOn) {
            Compensate(anchor, site, tieShift);
            at = std::prev(anchor);
            return true;
        }
    } else if (!m_patternOn) {
        // Nothing was edited and `at` still names the same stitch. The scan sets its state to
        // Stitches before going on, so the second visit is no site and steps past it.
        return true;
    }
    const int patternCount = static_cast<int>(m_pattern.size());
    const int reused = std::min(m_reuse, row - 1);
    const int missing = patternCount - reused;
    StitchVector extra;
    if (missing > 0)
        InsertStitches(anchor, missing);
    else if (missing < 0)
        extra = RemoveStitches(anchor, -missing);
    const Position closing = Insert(anchor, code::kPragma, kLockOutCloses);
    Position first = anchor;
    // The first step back lands on the closing marker just inserted, hence one step more than the
    // pattern has points: six for a pattern of 5.
    for (int i = 0; i < patternCount + 1 && first != m_blockStart; ++i)
        --first;
    const Position opening = Insert(first, code::kPragma, kLockOutOpens);
    at = std::next(opening);
    return Finish(std::next(opening), closing, Plus(extra, tieShift));
}

bool SC_LockOutStitchOptimizer::Finish(Position blockStart, Position closing, StitchVector extra)
{
    Compensate(blockStart, closing, Plus(ApplyPattern(blockStart, closing), extra));
    return true;
}

void SC_LockOutStitchOptimizer::Compensate(Position blockStart, Position blockEnd, StitchVector shift)
{
    // Stitches after the block are passed over, so the ties keep the lengths they were given.
    for (Position p = std::next(blockEnd); p != m_blockEnd; ++p) {
        if (p->code == code::kMove) {
            p->SetVector(Plus(p->Vector(), shift));
            return;
        }
    }
    // Without a move after the block, a movement before it takes the shift.
    if (blockStart == m_blockStart || std::prev(blockStart) == m_blockStart)
        return;
    // When Finish calls, one step back from `blockStart` is the opening marker and two steps reach
    // the record before it. The check above keeps the double step from passing the design record.
    for (Position p = std::prev(blockStart, 2); p != m_blockStart; --p) {
        if (TakesShift(p->code)) {
            p->SetVector(Plus(p->Vector(), shift));
            return;
        }
    }
}

} // namespace corvantia::shcopt
