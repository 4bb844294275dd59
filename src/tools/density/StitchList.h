#pragma once

#include "tools/geometry/FlatStitch.h"
#include "tools/geometry/PlaneGeometry.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace corvantia::tools::density {

/// The codes of stitch positions that a satin or fill run may hold: stitches and jumps in their short and long
/// forms. Every other code ends a run and is copied as it came.
inline bool IsStitchPosition(std::int16_t code)
{
    return code == 0 || code == 1 || code == 125 || code == 126;
}

/// A read-only flat stitch list.
class StitchList {
public:
    StitchList(const FlatStitch* records, std::int32_t count) : m_records(records), m_count(count < 0 ? 0 : count) { }

    std::int32_t Count() const { return m_count; }
    const FlatStitch& operator[](std::int32_t i) const { return m_records[i]; }
    bool IsPosition(std::int32_t i) const { return IsStitchPosition(m_records[i].code); }
    PlanePoint Pos(std::int32_t i) const { return {double(m_records[i].x), double(m_records[i].y)}; }
    FloatPoint PosF(std::int32_t i) const { return {m_records[i].x, m_records[i].y}; }
    bool SamePos(std::int32_t a, std::int32_t b) const
    {
        return m_records[a].x == m_records[b].x && m_records[a].y == m_records[b].y;
    }
    /// The segment angle at vertex j: a half turn straight on, 0 folded back, positive for a left turn.
    double AngleAt(std::int32_t j) const;
    double Distance(std::int32_t a, std::int32_t b) const;

private:
    const FlatStitch* m_records;
    std::int32_t m_count;
};

/// The records that a density run writes, in order. The satin resamplers smooth the last few in place.
class StitchOutput {
public:
    /// Appends one record; 1 when it was stored.
    int AppendRecord(const FlatStitch& record)
    {
        m_records.push_back(record);
        return 1;
    }
    /// Appends n records in one step; n when they were stored.
    int AppendRecords(const FlatStitch* records, std::int32_t n);
    /// Appends the records first … last - 1 of the list as they came.
    void CopyRange(const StitchList& list, std::int32_t first, std::int32_t last);
    /// A new stitch at the point, rounded to whole units.
    void AppendRoundedStitch(PlanePoint at);

    std::size_t Count() const { return m_records.size(); }
    std::span<FlatStitch> Records() { return m_records; }
    std::span<const FlatStitch> Records() const { return m_records; }

private:
    std::vector<FlatStitch> m_records;
};

inline PlanePoint Lerp(PlanePoint a, PlanePoint b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

inline PlanePoint Midpoint(PlanePoint a, PlanePoint b)
{
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

inline double Distance(PlanePoint a, PlanePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace corvantia::tools::density
