/*
 * Walks a design block forward and gives the stitch runs it selects a lock-in block, editing the
 * shared record list in place. ScanRegion finds a site, ProcessSite reads the run there and hands
 * it to UpdateBlock or NewBlock, and both bring the number of stitches between the markers to the
 * pattern's before Finish writes the points over them. The displacement lost or gained on the way
 * goes to Compensate. A site handler that answers true has already moved `at` on, so the scan must
 * not step again.
 */
#include "tools/shcoptimiser/lock/LockRecords.h"
#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"

#include <algorithm>

namespace corvantia::shcopt {

int SC_LockInStitchOptimizer::Run(const ShcOptContext& context)
{
    // The base run loads the pattern with the file name and scale set here, so these assignments
    // have to come before it.
    m_reuse = context.lockInReuse;
    m_minStitches = context.lockInMinStitches;
    m_scale = context.lockInScale;
    SetPatternFile(context.lockInFile, std::size(context.lockInFile));
    return SC_LockStitchOptimizer::Run(context);
}

int SC_LockInStitchOptimizer::ScanRegion()
{
    enum class State { Start, Move, Stitches, Bore };
    State state = State::Start;
    for (Position at = std::next(m_blockStart); at != m_blockEnd;) {
        const int recordCode = at->code;
        // The first stitch after a move is a site, as is one met before any move, stitch or bore
        // unless block ends are skipped. A stitch that follows a bore is not.
        const bool stitchSite
            = IsStitchCode(recordCode) && (state == State::Move || (state == State::Start && !m_skipBlockEnds));
        if (stitchSite || IsPragma(*at, kLockInOpens)) {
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
        ++at;
    }
    return 0;
}

bool SC_LockInStitchOptimizer::ProcessSite(Position& at)
{
    if (at->excluded)
        return false;
    const SiteRun run = ReadSiteRun(at, m_blockEnd, true, kLockInOpens, kLockOutOpens);
    if (run.existing != m_blockEnd)
        return UpdateBlock(run.existing, at);
    if (run.stitches < m_minStitches)
        return false;
    return NewBlock(at, at);
}

bool SC_LockInStitchOptimizer::UpdateBlock(Position opening, Position& at)
{
    int stitches = 0;
    Position closing = std::next(opening);
    for (; closing != m_blockEnd && !IsPragma(*closing, kLockInCloses); ++closing)
        if (IsStitchCode(closing->code))
            ++stitches;
    if (closing == m_blockEnd) {
        // An opening marker without its closing one goes.
        at = m_entries.erase(opening);
        return true;
    }
    const int patternCount = static_cast<int>(m_pattern.size());
    // With a pattern of 5 and 3 stitches found, two empty ones go in before the closing marker;
    // with 7 found, the last two come out and their displacement travels on in `extra`.
    StitchVector extra;
    if (stitches < patternCount)
        InsertStitches(closing, patternCount - stitches);
    else if (stitches > patternCount)
        extra = RemoveStitches(closing, stitches - patternCount);
    at = std::next(closing);
    return Finish(std::next(opening), closing, extra);
}

bool SC_LockInStitchOptimizer::NewBlock(Position site, Position& at)
{
    const int patternCount = static_cast<int>(m_pattern.size());
    int row = 0;
    for (Position p = site; p != m_blockEnd && IsStitchCode(p->code) && row <= m_reuse + 1; ++p)
        ++row;
    // The cap at row - 1 leaves at least one stitch right after the closing marker to take the
    // shift. With reuse 2, a row of 4 and a pattern of 5, three are missing: the site, three empty
    // stitches and the next old stitch form the block.
    const int reused = std::min(m_reuse, row - 1);
    const int missing = patternCount - reused;
    StitchVector extra;
    if (missing > 0) {
        InsertStitches(std::next(site), missing);
    } else if (missing < 0) {
        // The stitches beyond the block that the pattern does not need go; their displacement is kept.
        Position past = std::next(site);
        for (int i = 0; i < -missing && past != m_blockEnd; ++i)
            ++past;
        extra = RemoveStitches(past, -missing);
    }
    Insert(site, code::kPragma, kLockInOpens);
    Position closingAt = site;
    for (int i = 0; i < patternCount && closingAt != m_blockEnd; ++i)
        ++closingAt;
    const Position closing = Insert(closingAt, code::kPragma, kLockInCloses);
    at = std::next(closing);
    return Finish(site, closing, extra);
}

bool SC_LockInStitchOptimizer::Finish(Position blockStart, Position closing, StitchVector extra)
{
    Compensate(blockStart, closing, Plus(ApplyPattern(blockStart, closing), extra));
    return true;
}

// Displacements are relative, so correcting the first movement after the block puts all later ones
// back in place. If the design block has none left, no record changes.
void SC_LockInStitchOptimizer::Compensate(Position, Position blockEnd, StitchVector shift)
{
    for (Position p = std::next(blockEnd); p != m_blockEnd; ++p) {
        if (TakesShift(p->code)) {
            p->SetVector(Plus(p->Vector(), shift));
            return;
        }
    }
}

} // namespace corvantia::shcopt
