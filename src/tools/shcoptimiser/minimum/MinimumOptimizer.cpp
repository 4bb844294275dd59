/*
 * Streams a pattern's records through a window of stitch groups and rewrites groups before they
 * leave it. ProcessRecord checks the first two records, passes those outside a design block
 * straight on, and inside one adds each to the window and then calls EmitRecords.
 * MinimumOptimizer's EmitRecords applies the enabled rules first and then lets at most one record
 * out at the front. The unit record must come before any design block, since SetUnit prepares the
 * squared limits that the rules compare with. EndDesign drains the window through the same
 * EmitRecords, so the rules go on working on what is left.
 */
#include "tools/shcoptimiser/minimum/MinimumOptimizer.h"

#include "tools/shcoptimiser/ShcOpti.h"

#include <algorithm>
#include <array>

namespace corvantia::shcopt {

namespace {

constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kUnitRecord = 2;

std::int32_t Squared(std::int16_t length)
{
    return static_cast<std::int32_t>(length) * length;
}

StitchVector Sum(const StitchVector& a, const StitchVector& b)
{
    return {static_cast<std::int16_t>(a.x + b.x), static_cast<std::int16_t>(a.y + b.y)};
}

StitchVector Half(const StitchVector& v)
{
    return {static_cast<std::int16_t>(v.x / 2), static_cast<std::int16_t>(v.y / 2)};
}

StitchVector Difference(const StitchVector& a, const StitchVector& b)
{
    return {static_cast<std::int16_t>(a.x - b.x), static_cast<std::int16_t>(a.y - b.y)};
}

/// A vector of the window: its group and its place in the group.
struct VectorAt {
    Stitches* group = nullptr;
    std::size_t index = 0;

    StitchVector& Get() const { return group->Vectors().At(index); }
};

/// The newest vectors of the window, newest first, crossing group boundaries; fewer when the window has fewer.
std::vector<VectorAt> NewestVectors(std::deque<Stitches>& groups, std::size_t count)
{
    // Groups without vectors are stepped over, so neighbours in the result may come from groups
    // that are not adjacent.
    std::vector<VectorAt> found;
    for (auto group = groups.rbegin(); group != groups.rend() && found.size() < count; ++group)
        for (std::size_t i = group->Vectors().Count(); i > 0 && found.size() < count; --i)
            found.push_back({&*group, i - 1});
    return found;
}

void DropEmptyNewest(std::deque<Stitches>& groups)
{
    if (!groups.empty() && groups.back().IsEmpty())
        groups.pop_back();
}

} // namespace

Optimizer::Optimizer(MinimumParams& params, RecordOutput output) : m_params(params), m_output(std::move(output))
{
    // The settings are held by reference and must outlive the optimiser; the count lets InUse tell
    // that one is attached.
    ++m_params.useCount;
}

Optimizer::~Optimizer()
{
    --m_params.useCount;
}

int Optimizer::ProcessRecord(const ShcRecord& record)
{
    // Counted before the output is called, so a record that the output refuses is in the count
    // too.
    ++m_passedOut;
    return m_output(record);
}

int Optimizer::Version() const
{
    return shcOptGetVersion();
}

int DessinOptimizer::ProcessRecord(const ShcRecord& record)
{
    ++m_received;
    // The place in the stream decides the test, and a refused record has already used up its
    // place.
    if (m_received == kHeaderRecord) {
        if (record.Code() != code::kHeader)
            return result::kNoHeader;
        return PassOut(record);
    }
    if (m_received == kUnitRecord) {
        if (record.Code() != code::kUnit)
            return result::kNoUnit;
        if (record.Value() == 0)
            return result::kZeroUnit;
        SetUnit(record.Value());
        return PassOut(record);
    }
    if (m_inDesign) {
        if (record.Code() == code::kEnd) {
            // The window is emptied first, so that the end record follows the block's own records.
            EndDesign();
            return PassOut(record);
        }
        if (!IsAllowedInDesignBlock(record.Code()))
            return result::kNotInDesignBlock;
        if (AddToWindow(record) != result::kAccepted)
            return result::kBufferFailed;
        // No window reaches this count, so the base class keeps the whole block until its end;
        // MinimumOptimizer lowers it to kWindowVectors.
        return EmitRecords(std::numeric_limits<std::uint32_t>::max());
    }
    if (record.Code() == code::kDesign)
        BeginDesign();
    return PassOut(record);
}

int DessinOptimizer::AddToWindow(const ShcRecord& record)
{
    FunctionStates& states = LibraryFunctionStates();
    const bool endsD = states.Follow(record);
    auto& groups = m_window.Groups();
    const bool joinsNewest = !groups.empty() && groups.back().Joins(record);
    if (!joinsNewest) {
        Stitches fresh;
        if (!fresh.Joins(record))
            return result::kBufferFailed;
        groups.push_back(fresh);
    }
    Stitches& group = groups.back();
    group.Take(record);
    group.a = states.a;
    group.b = states.b;
    // The record that ends state D gives its group false even while state C is on; the next record
    // to join sets the flag afresh.
    group.c = endsD ? false : (states.d || states.c);
    if (FunctionStates::EndsStateB(record))
        group.endOfB = true;
    return result::kAccepted;
}

int DessinOptimizer::EmitRecords(std::uint32_t vectors)
{
    if (m_window.VectorCount() < vectors)
        return result::kAccepted;
    auto& groups = m_window.Groups();
    if (groups.empty())
        return result::kBufferFailed;
    ShcRecord record;
    if (!groups.front().TakeNext(record))
        return result::kBufferFailed;
    if (groups.front().IsEmpty())
        groups.pop_front();
    return PassOut(record);
}

void DessinOptimizer::SetUnit(std::uint32_t)
{
}

int DessinOptimizer::EndDesign()
{
    m_inDesign = false;
    // A threshold of 0 is met by any window, so records leave however few vectors remain.
    while (!m_window.Empty())
        if (const int failed = EmitRecords(0))
            return failed;
    return result::kAccepted;
}

void MinimumOptimizer::SetUnit(std::uint32_t)
{
    // The lengths are squared once here, so a later change to them in the settings waits for the
    // next SetUnit, while angles, modes and switches are read at each use.
    m_ruleBLength2 = Squared(m_params.ruleBLength);
    m_ruleALengthLow2 = Squared(m_params.ruleALengthLow);
    m_ruleALengthHigh2 = Squared(m_params.ruleALengthHigh);
    m_ruleASmaller2 = std::min(m_ruleALengthLow2, m_ruleALengthHigh2);
    m_ruleALarger2 = std::max(m_ruleALengthLow2, m_ruleALengthHigh2);
    m_suspMaxLength2 = Squared(m_params.suspMaxLength);
}

int MinimumOptimizer::EmitRecords(std::uint32_t vectors)
{
    if (m_window.Empty())
        return result::kBufferFailed;
    if (m_params.suspOn)
        ApplySuspensionRule();
    bool changed = false;
    if (m_params.ruleBOn)
        changed = ApplyRuleB();
    // The call stands before the flag so that rule A runs even when rule B has already answered
    // true.
    if (m_params.ruleAOn)
        changed = ApplyRuleA() || changed;
    // A rule that reports work forces the zero removal even when it is switched off, because rule
    // A leaves a zero vector behind and merged moves can cancel out.
    if ((m_params.zeroRemovalOn || changed) && RemoveZeroStitch() != result::kAccepted)
        return result::kBufferFailed;
    if (m_window.Empty())
        return result::kAccepted;
    return DessinOptimizer::EmitRecords(std::min(vectors, kWindowVectors));
}

void MinimumOptimizer::ApplySuspensionRule()
{
    auto& groups = m_window.Groups();
    // Only the second oldest group is tried. The third must exist, which shows that the run has
    // ended, and the first move must still be in the window.
    if (groups.size() < 3)
        return;
    Stitches& run = groups[1];
    const std::size_t count = run.Vectors().Count();
    if (!groups[0].IsMove() || !run.IsStitch() || !run.Functions().empty() || !groups[2].IsMove())
        return;
    // A negative setting is raised to 0, as the conversion to an unsigned size would otherwise
    // make it huge.
    if (count < static_cast<std::size_t>(std::max<int>(m_params.suspMinStitches, 0))
        || count > static_cast<std::size_t>(std::max<int>(m_params.suspMaxStitches, 0)))
        return;
    StitchVector sum;
    for (std::size_t i = 0; i < count; ++i) {
        const StitchVector& v = run.Vectors().At(i);
        // The first stitch of the run may have any length; a later one may be as long as the limit
        // but not longer.
        if (i > 0 && v.SquaredLength() > m_suspMaxLength2)
            return;
        sum = Sum(sum, v);
    }
    // Take adopts a new kind only while the group has no vectors, so they are cleared first.
    // Stitches (10, 0), (20, 5) and (30, 0) become one suspension move of (60, 5).
    run.Vectors().Clear();
    run.Take(ShcRecord(code::kSuspension, static_cast<std::uint16_t>(sum.x), static_cast<std::uint16_t>(sum.y)));
}

bool MinimumOptimizer::ApplyRuleB()
{
    auto& groups = m_window.Groups();
    if (groups.empty())
        return false;
    Stitches& newest = groups.back();
    // Changing the kind turns the whole group into moves, which lets its vectors merge with a move
    // before it.
    if (m_params.ruleBMode == 0 && newest.IsSuspension() && !newest.c)
        newest.SetKind(code::kMove);
    // A merge can leave a group with function records and its old kind but no vectors, so both are
    // tested.
    if (!newest.IsMove() || newest.Vectors().Empty())
        return false;
    const StitchVector v = newest.Vectors().Last();
    if (v.IsZero())
        return false;
    Stitches* previousGroup = &newest;
    StitchVector* u = nullptr;
    if (newest.Vectors().Count() > 1) {
        u = &newest.Vectors().At(newest.Vectors().Count() - 2);
    } else {
        if (groups.size() < 2)
            return false;
        previousGroup = &groups[groups.size() - 2];
        if (previousGroup->Vectors().Empty())
            return false;
        u = &previousGroup->Vectors().Last();
    }
    if (!previousGroup->IsMove())
        return false;
    // One reason is enough: mode 0 with neither group's c set, a short newest move, or a small
    // turn. With a length limit of 10, (5, 5) after (100, 0) has 50 < 100, and the older move
    // becomes (105, 5).
    const bool merge = (m_params.ruleBMode == 0 && !newest.c && !previousGroup->c) || v.SquaredLength() < m_ruleBLength2
        || AngleBetween(v, *u) < m_params.ruleBAngle;
    if (merge) {
        *u = Sum(*u, v);
        newest.Vectors().RemoveLast();
        DropEmptyNewest(groups);
    }
    return true;
}

bool MinimumOptimizer::ApplyRuleA()
{
    const std::vector<VectorAt> newest = NewestVectors(m_window.Groups(), 3);
    if (newest.size() < 3)
        return false;
    const VectorAt& p3 = newest[0];
    const VectorAt& p2 = newest[1];
    const VectorAt& p1 = newest[2];
    // One stitch in a protected group, or a vector that is no stitch, stops the rule for all
    // three.
    for (const VectorAt& at : newest)
        if (!at.group->IsStitch() || at.group->IsProtected())
            return false;
    const StitchVector middle = p2.Get();
    if (middle.IsZero() || middle.SquaredLength() >= m_ruleALarger2)
        return false;

    enum class Move { None, Split, IntoFirst, IntoLast };
    const int lo = m_params.ruleAAngleLow;
    const int hi = m_params.ruleAAngleHigh;
    const int a = AngleBetween(p1.Get(), middle);
    const int b = AngleBetween(middle, p3.Get());
    // Both bounds belong to the middle band: with 60 and 120, an angle of 59 gives 0, 60 and 120
    // give 1, and 121 gives 2.
    const auto band = [&](int angle) { return angle < lo ? 0 : angle > hi ? 2 : 1; };
    // Rows by the incoming angle below, inside and above the window; columns likewise by the outgoing angle.
    constexpr std::array<std::array<Move, 3>, 3> kMoves = {{{Move::Split, Move::IntoFirst, Move::IntoFirst},
        {Move::IntoLast, Move::Split, Move::IntoFirst}, {Move::IntoLast, Move::IntoLast, Move::Split}}};
    // The incoming angle picks the length limit; inside the window the smaller of the two settings
    // holds, whichever that is.
    const std::array<std::int32_t, 3> limits = {m_ruleALengthLow2, m_ruleASmaller2, m_ruleALengthHigh2};
    const int row = band(a);
    if (middle.SquaredLength() >= limits[static_cast<std::size_t>(row)])
        return false;
    // With the default settings, (400, 0), (200, 0), (0, 400) has angles 0 and 90, so row 0 and
    // column 1 give IntoFirst: the stitches become (600, 0), (0, 400) and a zero.
    switch (kMoves[static_cast<std::size_t>(row)][static_cast<std::size_t>(band(b))]) {
    case Move::Split: {
        // Halving drops the fraction, so the last stitch takes the remainder and the total stays
        // exact: (5, -3) splits into (2, -1) and (3, -2).
        const StitchVector half = Half(middle);
        p1.Get() = Sum(p1.Get(), half);
        p3.Get() = Sum(p3.Get(), Difference(middle, half));
        break;
    }
    case Move::IntoFirst:
        p1.Get() = Sum(p1.Get(), middle);
        break;
    case Move::IntoLast:
        p3.Get() = Sum(p3.Get(), middle);
        break;
    case Move::None:
        return false;
    }
    // The emptied stitch becomes the newest, where the zero removal finds it.
    p2.Get() = p3.Get();
    p3.Get() = StitchVector{};
    return true;
}

int MinimumOptimizer::RemoveZeroStitch()
{
    auto& groups = m_window.Groups();
    if (groups.empty())
        return result::kAccepted;
    Stitches& newest = groups.back();
    const std::size_t count = newest.Vectors().Count();
    if (count == 0 || newest.IsBore() || newest.IsProtected() || !newest.Vectors().Last().IsZero())
        return result::kAccepted;
    if (newest.IsMove() && count == 1 && newest.HoldsStop())
        return result::kAccepted;
    bool remove = false;
    // A move group keeps its last remaining vector even when it is zero.
    if (!newest.IsStitch()) {
        remove = newest.IsMove() && count > 1;
    } else if (count > 1) {
        remove = true;
    } else if (groups.size() >= 2) {
        // A lone zero stitch goes only when the group before it has vectors and is not a move, so
        // one directly after a move stays.
        const Stitches& before = groups[groups.size() - 2];
        remove = !before.Vectors().Empty() && !before.IsMove();
    }
    if (remove) {
        newest.Vectors().RemoveLast();
        DropEmptyNewest(groups);
    }
    return result::kAccepted;
}

} // namespace corvantia::shcopt
