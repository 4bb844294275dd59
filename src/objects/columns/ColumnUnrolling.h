#pragma once

#include "geometry/paths/MeasuredPath.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvantia {

/// A rail array as a measured path, its key vertices at the rail's ends and at its points of the corner kinds.
CMeasuredPath MeasureRail(const DigitizePtArray& rail);

/// The two points of the rails that face each other at one place along a column.
struct ColumnRung {
    CPoint2D first;
    CPoint2D second;
};

/// A column straightened into a strip. Its length is a table of sections, each as long as the longer of the two
/// rails' sections it stands for, and a place along the strip lies on both rails at the same share of their
/// sections. Rails that do not pair section by section (matching off, or unequal key counts) make one section
/// as long as the longer rail, which maps along the rails' whole lengths.
class ColumnUnrolling {
public:
    ColumnUnrolling(const DigitizePtArray& rail1, const DigitizePtArray& rail2, bool matchSections);

    bool MatchesSections() const { return m_matched; }
    int SectionCount() const { return static_cast<int>(m_starts.size()) - 1; }
    /// Where section `section` starts along the strip; `SectionStart(SectionCount())` is the strip's length.
    double SectionStart(int section) const { return m_starts.at(static_cast<std::size_t>(section)); }
    double Length() const { return m_starts.back(); }
    const CMeasuredPath& Rail1() const { return m_rail1; }
    const CMeasuredPath& Rail2() const { return m_rail2; }

    /// The rail points at the share `t` (0 to 1) of a section.
    ColumnRung RungAt(int section, double t) const;
    /// The rung at a share `u` (0 to 1) of the strip's length; a share past the end gives the last rung.
    ColumnRung RungAtShare(double u) const;
    /// The rung at a distance along the strip, from the first section that holds it; none outside the strip.
    std::optional<ColumnRung> RungAtDistance(double x) const;

private:
    CMeasuredPath m_rail1;
    CMeasuredPath m_rail2;
    bool m_matched = false;
    std::vector<double> m_starts;
};

/// Where a place of a straightened column lies between the rails; none for a place off the strip.
using StripMapping = std::function<std::optional<CPoint2D>(const CPoint2D&)>;

/// Carries stitches laid out on a straightened column back between its rails, appending them to `out`; a stitch
/// whose place is off the strip is dropped. Where a stitch's straight line would cut across a bend of the column,
/// the stitch is carried in shorter pieces that follow the bend, so that it stays within the column.
void AppendMappedStitches(
    const std::vector<CExpandedPoint>& strip, const StripMapping& map, std::vector<CExpandedPoint>& out);

} // namespace corvantia
