#include "objects/columns/ColumnUnrolling.h"

#include <algorithm>

namespace corvantia {

namespace {

/// A section no longer than this along the strip maps every place on it to its start.
constexpr double kShortestSection = 0.01;
/// A carried stitch is split where its straight line would pass farther than this from the bent one.
constexpr double kLargestBendDeviation = 1.0;
/// A stitch is split into no more than 2 to this power pieces.
constexpr int kDeepestSplit = 5;

/// Appends the pieces between the carried ends of one stitch, halving it while its middle strays from the chord.
void AppendBendPieces(const CPoint2D& from, const CPoint2D& to, const CPoint2D& mappedFrom, const CPoint2D& mappedTo,
    const StripMapping& map, int function, int depth, std::vector<CExpandedPoint>& out)
{
    if (depth >= kDeepestSplit)
        return;
    const CPoint2D middle = (from + to) * 0.5;
    const std::optional<CPoint2D> mapped = map(middle);
    if (!mapped || mapped->Distance((mappedFrom + mappedTo) * 0.5) <= kLargestBendDeviation)
        return;
    AppendBendPieces(from, middle, mappedFrom, *mapped, map, function, depth + 1, out);
    out.emplace_back(function, *mapped);
    AppendBendPieces(middle, to, *mapped, mappedTo, map, function, depth + 1, out);
}

} // namespace

CMeasuredPath MeasureRail(const DigitizePtArray& rail)
{
    std::vector<TypedPoint> typed;
    typed.reserve(rail.size());
    for (const DigitizePt& p : rail)
        typed.push_back({p.GetPoint(), p.GetKind()});
    CMeasuredPath path;
    path.Build(typed, false);
    return path;
}

ColumnUnrolling::ColumnUnrolling(const DigitizePtArray& rail1, const DigitizePtArray& rail2, bool matchSections)
    : m_rail1(MeasureRail(rail1)), m_rail2(MeasureRail(rail2))
{
    m_matched = matchSections && m_rail1.GetKeyCount() == m_rail2.GetKeyCount() && m_rail1.GetKeyCount() >= 2;
    m_starts.push_back(0.0);
    if (!m_matched) {
        m_starts.push_back(std::max(m_rail1.GetTotalLength(), m_rail2.GetTotalLength()));
        return;
    }
    for (int j = 0; j < m_rail1.GetSectionCount(); ++j)
        m_starts.push_back(m_starts.back() + std::max(m_rail1.GetSectionLength(j), m_rail2.GetSectionLength(j)));
}

ColumnRung ColumnUnrolling::RungAt(int section, double t) const
{
    if (!m_matched)
        return {m_rail1.GetPointAtDistance(t * m_rail1.GetTotalLength(), 0),
            m_rail2.GetPointAtDistance(t * m_rail2.GetTotalLength(), 0)};
    const auto along = [section, t](const CMeasuredPath& rail) {
        const double start = rail.GetLength(rail.GetKeyIndex(section));
        const double end = rail.GetLength(rail.GetKeyIndex(section + 1));
        return rail.GetPointAtDistance(start + t * (end - start), 0);
    };
    return {along(m_rail1), along(m_rail2)};
}

ColumnRung ColumnUnrolling::RungAtShare(double u) const
{
    const double length = Length();
    if (u >= 1.0 || length <= 0.0)
        return RungAt(SectionCount() - 1, 1.0);
    // The last section that starts at or before the place; below the end it has a length.
    const double x = std::max(u, 0.0) * length;
    int section = 0;
    while (section + 1 < SectionCount() && SectionStart(section + 1) <= x)
        ++section;
    const double start = SectionStart(section);
    return RungAt(section, (x - start) / (SectionStart(section + 1) - start));
}

std::optional<ColumnRung> ColumnUnrolling::RungAtDistance(double x) const
{
    for (int section = 0; section < SectionCount(); ++section) {
        const double start = SectionStart(section);
        const double end = SectionStart(section + 1);
        if ((start - x) * (end - x) > 0.0)
            continue;
        const double t = end - start > kShortestSection ? (x - start) / (end - start) : 0.0;
        return RungAt(section, t);
    }
    return std::nullopt;
}

void AppendMappedStitches(
    const std::vector<CExpandedPoint>& strip, const StripMapping& map, std::vector<CExpandedPoint>& out)
{
    std::optional<CPoint2D> previous;
    std::optional<CPoint2D> previousMapped;
    for (const CExpandedPoint& stitch : strip) {
        const CPoint2D place = stitch.GetPoint2D();
        const std::optional<CPoint2D> mapped = map(place);
        if (!mapped) {
            previous.reset();
            continue;
        }
        // Only sewn stitches follow the bend; jumps and machine functions keep their one position.
        if (previous && stitch.GetFunctionCode() == ExpandedFunction::Stitch)
            AppendBendPieces(*previous, place, *previousMapped, *mapped, map, stitch.GetFunctionCode(), 0, out);
        out.emplace_back(stitch.GetFunctionCode(), *mapped);
        previous = place;
        previousMapped = mapped;
    }
}

} // namespace corvantia
