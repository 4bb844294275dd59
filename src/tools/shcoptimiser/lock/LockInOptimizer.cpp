#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"

#include <algorithm>

namespace corvantia::shcopt {

namespace {

constexpr std::int16_t kLockInOpens = 71;
constexpr std::int16_t kLockInCloses = 72;
constexpr std::int16_t kLockOutOpens = 73;

bool IsMoveRecord(int code)
{
    return code == code::kMove || code == code::kSuspension;
}

bool IsPragma(const SC_ShcEntry& entry, std::int16_t number)
{
    return entry.code == code::kPragma && entry.first == number;
}

bool TakesShift(int code)
{
    return code == code::kMove || IsStitchCode(code);
}

StitchVector Plus(const StitchVector& a, const StitchVector& b)
{
    return {static_cast<std::int16_t>(a.x + b.x), static_cast<std::int16_t>(a.y + b.y)};
}

} // namespace

int SC_LockInStitchOptimizer::Run(const ShcOptContext& context)
{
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
    int count = 0;
    bool stitches = false;
    Position existing = m_blockEnd;
    for (Position p = at; p != m_blockEnd; ++p) {
        const int recordCode = p->code;
        if (IsStitchCode(recordCode)) {
            ++count;
            stitches = true;
            if (count > m_minStitches && count > m_reuse)
                break;
        } else if (IsMoveRecord(recordCode)) {
            if (stitches)
                break;
        } else if (IsBoreCode(recordCode)) {
            break;
        } else if (recordCode == code::kPragma) {
            if (p->first == kLockInOpens) {
                existing = p;
                break;
            }
            if (p->first == kLockOutOpens)
                break;
            stitches = true;
        }
    }
    if (existing != m_blockEnd)
        return UpdateBlock(existing, at);
    if (count < m_minStitches)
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
