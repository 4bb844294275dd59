#pragma once

#include "tools/density/StitchList.h"

#include <vector>

namespace corvantia::tools::density {

// Satin runs: stretches of stitch positions that zigzag between the two sides of a column.

/// The index that ends the satin run starting at `start`, `start` itself when there is none, or the list's
/// length when fewer than three records remain.
std::int32_t FindSatinRun(const StitchList& list, std::int32_t start);
/// Drops an irregular first stitch (raising `start`) or last stitch (lowering `end`).
void TrimSatinRun(const StitchList& list, std::int32_t& start, std::int32_t& end);

// Fill runs: rows that go back and forth across an area.

/// The straight rows of one list under the straight-row limit it had when this was made. Each vertex is tested
/// once, however many rows are sought from inside the same row, so that seeking one from every record of the
/// list costs no more than one pass over it.
class StraightRows {
public:
    explicit StraightRows(const StitchList& list);

    const StitchList& List() const { return m_list; }
    /// The end of the straight row starting at `start` (`start` when there is none), with its rounded start and
    /// end; the end is left as it was when there is no row.
    std::int32_t Find(std::int32_t start, IntPoint& rowStart, IntPoint& rowEnd) const;

private:
    /// Where a row that reaches vertex j goes on to end, and its last vertex that passed the straightness test
    /// (-1 for none).
    struct Tail {
        std::int32_t end;
        std::int32_t lastStraight;
    };
    static constexpr std::int32_t kUnknown = -2;

    Tail TailFrom(std::int32_t j) const;
    /// Whether the row stops at vertex j, and where it then ends.
    bool StopsAt(std::int32_t j, std::int32_t& end) const;

    const StitchList& m_list;
    double m_straight;
    mutable std::vector<Tail> m_tails;
};

/// The end of the straight row starting at `start` (`start` when there is none), with its rounded start and end.
std::int32_t FindStraightRow(const StitchList& list, std::int32_t start, IntPoint& rowStart, IntPoint& rowEnd);
/// The end of the fill run of four rows or more that starts at `start`, or `start`.
std::int32_t FindFillRun(const StraightRows& rows, std::int32_t start);
std::int32_t FindFillRun(const StitchList& list, std::int32_t start);
/// The records from k to the far end of the row that starts there, before the path comes back; 0 when k = e.
std::int32_t RowLength(const StitchList& list, std::int32_t k, std::int32_t e);
/// `RowLength` from the cursor, which it then moves past the row.
std::int32_t RowStep(const StitchList& list, std::int32_t& cursor, std::int32_t e);
std::int32_t CountFillRows(const StitchList& list, std::int32_t i, std::int32_t e);
/// Where a fill run from k should end: e, or the start of one of its last two rows when they stray.
std::int32_t TrimFillRun(const StitchList& list, std::int32_t k, std::int32_t e);

/// The two angle limits of fill rows in whole degrees: every vertex of a row turns by at least `straight`, and
/// a row turned back lies within `reversal` of the next. The middle two values have no effect.
void SetFillLimits(std::int32_t straight, std::int32_t second, std::int32_t third, std::int32_t reversal);

} // namespace corvantia::tools::density
