#include "tools/shcoptimiser/minimum/StitchWindow.h"

#include <algorithm>

namespace corvantia::shcopt {

namespace {

// The 32-bit values of the pragmas that switch the function states.
constexpr std::uint32_t kStateAOn = 0x470000;
constexpr std::uint32_t kStateAOff = 0x480000;
constexpr std::uint32_t kStateBOn = 0x490000;
constexpr std::uint32_t kStateBOff = 0x4a0000;
// For state C the on value is the higher of the pair, the reverse of A and B.
constexpr std::uint32_t kStateCOn = 0x5b0000;
constexpr std::uint32_t kStateCOff = 0x5a0000;
constexpr std::uint32_t kStateDOn = 0x5c0000;

} // namespace

bool Stitches::Joins(const ShcRecord& record) const
{
    // Once a group has vectors, a function record must start a new one; this keeps functions ahead
    // of the vectors they preceded.
    if (!m_points.Empty())
        return IsMovement(record.Code()) && record.Code() == m_kind;
    return IsMovement(record.Code()) || IsBufferableFunction(record.Code());
}

void Stitches::Take(const ShcRecord& record)
{
    if (!IsMovement(record.Code())) {
        m_functions.push_back(record);
        return;
    }
    if (m_points.Empty())
        m_kind = record.Code();
    m_points.Append({record.Dx(), record.Dy()});
}

bool Stitches::TakeNext(ShcRecord& record)
{
    if (!m_functions.empty()) {
        record = m_functions.front();
        m_functions.erase(m_functions.begin());
        return true;
    }
    if (m_points.Empty())
        return false;
    const StitchVector v = m_points.First();
    m_points.RemoveFirst();
    // The code comes from the group's present kind, so SetKind changes each vector still to be
    // emitted. Negative components keep their 16-bit pattern: -3 goes out as 65533.
    record = ShcRecord(m_kind, static_cast<std::uint16_t>(v.x), static_cast<std::uint16_t>(v.y));
    return true;
}

bool Stitches::HoldsStop() const
{
    return std::any_of(m_functions.begin(), m_functions.end(), [](const ShcRecord& r) { return IsStopCode(r.Code()); });
}

bool Stitches::HoldsNeedlePosition() const
{
    return std::any_of(
        m_functions.begin(), m_functions.end(), [](const ShcRecord& r) { return IsNeedlePositionCode(r.Code()); });
}

std::size_t StitchesList::VectorCount() const
{
    std::size_t count = 0;
    // Function records are left out, so they do not bring the window nearer to its emitting
    // threshold.
    for (const Stitches& group : m_groups)
        count += group.Vectors().Count();
    return count;
}

std::size_t StitchesList::RecordCount() const
{
    std::size_t count = 0;
    for (const Stitches& group : m_groups)
        count += group.Vectors().Count() + group.Functions().size();
    return count;
}

bool FunctionStates::Follow(const ShcRecord& record)
{
    const int recordCode = record.Code();
    if (recordCode == code::kPragma) {
        switch (record.Value()) {
        case kStateAOn:
            a = true;
            break;
        case kStateAOff:
            a = false;
            break;
        case kStateBOn:
            b = true;
            break;
        case kStateBOff:
            b = false;
            break;
        case kStateCOn:
            c = true;
            break;
        case kStateCOff:
            c = false;
            break;
        case kStateDOn:
            d = true;
            moveSeenInD = false;
            break;
        default:
            break;
        }
        return false;
    }
    if (!d || !IsMovement(recordCode))
        return false;
    if (recordCode == code::kMove || recordCode == code::kSuspension) {
        moveSeenInD = true;
        return false;
    }
    // State D ends at the first other movement after a move: D on, stitch, move, stitch ends it at
    // the second stitch.
    if (!moveSeenInD)
        return false;
    d = false;
    moveSeenInD = false;
    return true;
}

bool FunctionStates::EndsStateB(const ShcRecord& record)
{
    return record.Code() == code::kPragma && record.Value() == kStateBOff;
}

FunctionStates& LibraryFunctionStates()
{
    // One object serves all optimisers, so states left on by one pass are still on when the next
    // begins.
    static FunctionStates states;
    return states;
}

} // namespace corvantia::shcopt
