#pragma once

#include "tools/shcoptimiser/minimum/MinimumGeometry.h"
#include "tools/shcoptimiser/records/ShcRecord.h"

#include <deque>
#include <vector>

namespace corvantia::shcopt {

/// The stitch vectors of one group, oldest first.
class Points {
public:
    virtual ~Points() = default;
    void Append(const StitchVector& v) { m_vectors.push_back(v); }
    void RemoveFirst() { m_vectors.pop_front(); }
    void RemoveLast() { m_vectors.pop_back(); }
    StitchVector& First() { return m_vectors.front(); }
    StitchVector& Last() { return m_vectors.back(); }
    StitchVector& At(std::size_t i) { return m_vectors[i]; }
    const StitchVector& At(std::size_t i) const { return m_vectors[i]; }
    std::size_t Count() const { return m_vectors.size(); }
    bool Empty() const { return m_vectors.empty(); }
    void Clear() { m_vectors.clear(); }

private:
    std::deque<StitchVector> m_vectors;
};

/// One group of the window: movement records of one kind, with the function records that came before them, and
/// the function states in force when its records joined it.
class Stitches {
public:
    static constexpr int kEmptyKind = 128;

    virtual ~Stitches() = default;

    /// Whether the record may join the group: a movement record of the group's kind, or while the group has no
    /// vectors any movement record or a function record that may stand inside a design block.
    bool Joins(const ShcRecord& record) const;
    void Take(const ShcRecord& record);
    /// Appends a vector without any test of kind or state.
    int AppendVector(const StitchVector& v)
    {
        m_points.Append(v);
        return 0;
    }
    /// The group's next record to emit: its function records first, then its vectors.
    bool TakeNext(ShcRecord& record);

    Points& Vectors() { return m_points; }
    const Points& Vectors() const { return m_points; }
    const std::vector<ShcRecord>& Functions() const { return m_functions; }
    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    bool IsEmpty() const { return m_points.Empty() && m_functions.empty(); }

    bool IsMove() const { return m_kind == code::kMove; }
    bool IsSuspension() const { return m_kind == code::kSuspension; }
    bool IsBore() const { return IsBoreCode(m_kind); }
    bool IsStitch() const { return IsStitchCode(m_kind); }
    bool HoldsStop() const;
    bool HoldsNeedlePosition() const;
    /// A group carrying the A, B or end-of-B state is left as it is by the rules.
    bool IsProtected() const { return a || b || endOfB; }

    friend bool operator==(const Stitches& x, const Stitches& y) { return x.m_kind == y.m_kind; }
    friend bool operator!=(const Stitches& x, const Stitches& y) { return !(x == y); }
    friend bool operator<(const Stitches& x, const Stitches& y) { return x.m_kind < y.m_kind; }
    friend bool operator>(const Stitches& x, const Stitches& y) { return x.m_kind > y.m_kind; }

    bool a = false;
    bool b = false;
    bool c = false;
    bool endOfB = false;

private:
    Points m_points;
    int m_kind = kEmptyKind;
    std::vector<ShcRecord> m_functions;
};

/// The window of groups, oldest first.
class StitchesList {
public:
    virtual ~StitchesList() = default;
    std::deque<Stitches>& Groups() { return m_groups; }
    bool Empty() const { return m_groups.empty(); }
    std::size_t VectorCount() const;
    /// Vectors and function records of all groups.
    std::size_t RecordCount() const;

private:
    std::deque<Stitches> m_groups;
};

/// The function states that pragma records switch, kept for the library's whole life.
struct FunctionStates {
    bool a = false;
    bool b = false;
    bool c = false;
    bool d = false;
    bool moveSeenInD = false;

    /// Follows one record; answers whether it ended state D.
    bool Follow(const ShcRecord& record);
    /// The pragma that switches state B off, whose group is marked as ending it.
    static bool EndsStateB(const ShcRecord& record);
};

FunctionStates& LibraryFunctionStates();

} // namespace corvantia::shcopt
