/*
 * Sews the support stitching that lies under a column, as a zigzag, a walk along both edges or a
 * walk between the rails. Up to two underlays run one after the other on copies of the rails. A
 * primary zigzag ends at the far end, so the underlay after it gets the rails reversed, while the
 * walks return to the end they began at. A walk has its points spread between the end insets
 * before any of them is sewn. The runs change the shared splitter and restore it on leaving.
 */
#include "generator/columns/ColumnGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "generator/path/RailGeometry.h"
#include "generator/path/StitchPath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Rails no longer than this get no underlay.
constexpr double kShortestUnderlayRail = 2.0;
/// A travel run needs a rail at least this long.
constexpr double kShortestTravelRail = 0.01;
/// Underlay runs need this much line between the end insets.
constexpr double kShortestRunLine = 7.5;
/// Underlay walks may take stitches this much longer than their stitch length before the splitter cuts them.
constexpr double kUnderlayWalkStretch = 1.9;
constexpr double kLargestEndInset = 5.0;
constexpr double kLargestRunMinStep = 5.0;
/// Entry points this close to the first run point start the run there; this far start it at the entry.
constexpr double kEntryNearRun = 7.0;
constexpr double kEntryFarFromRun = 16.0;
constexpr double kExitLineReach = 5.0;
constexpr int kEdgedGridKind = 213;

/// The rail in its own order: the part from its first key point to its end.
CStitchPath CopyInOrder(const CStitchPath& rail, bool bySection, bool reversed)
{
    CStitchPath copy;
    copy.ExtractPart(rail, false, 0, 0.0, bySection, !reversed);
    return copy;
}

// Halves round up, so 2.5 gives 3. Input that is not finite gives 0, and the clamp keeps the value
// where the cast to int is defined.
int NearestWholeNumber(double value)
{
    const double n = std::floor(value + 0.5);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, -1e6, 1e6)) : 0;
}

/// Restores a splitter's stitch length and mode when an underlay run ends.
class SplitterScope {
public:
    // Holds a reference, so the splitter must outlive the scope. Scopes can nest: an inner one
    // puts back the settings that were in force when it was made.
    explicit SplitterScope(CStitchSplitter& splitter)
        : m_splitter(splitter), m_mode(splitter.Mode()), m_scaled(splitter.ScaledStitchLength()),
          m_maxLength(splitter.GetMaxLength())
    {
    }
    ~SplitterScope()
    {
        m_splitter.SetMode(m_mode);
        m_splitter.SetScaledStitchLength(m_scaled);
        m_splitter.SetMaxLength(m_maxLength);
    }
    SplitterScope(const SplitterScope&) = delete;
    SplitterScope& operator=(const SplitterScope&) = delete;

private:
    CStitchSplitter& m_splitter;
    int m_mode;
    double m_scaled;
    int m_maxLength;
};

} // namespace

double CColumnGenerator::GetEndInset() const
{
    return std::min(m_stitchSpacing * 0.5, kLargestEndInset);
}

GenStatus CColumnGenerator::StitchUnderlay(const CStitchPath& railA, const CStitchPath& railB, bool bySection)
{
    if (m_primaryUnderlay == ColumnUnderlay::kNone && m_secondaryUnderlay == ColumnUnderlay::kNone)
        return kGenOk;
    const CStitchPath a = CopyInOrder(railA, bySection, false);
    const CStitchPath b = CopyInOrder(railB, bySection, false);
    if (!(a.GetTotalLength() > kShortestUnderlayRail && b.GetTotalLength() > kShortestUnderlayRail))
        return kGenOk;
    // True just when runUnderlay can read ra or rb. A new kind that ends at the far end, or that
    // sews back over reversed rails, has to be added here, or it would be given empty paths.
    const bool needReversed
        = (m_secondaryUnderlay != ColumnUnderlay::kNone && m_primaryUnderlay == ColumnUnderlay::kZigzag)
        || m_primaryUnderlay == ColumnUnderlay::kDoubleZigzag || m_secondaryUnderlay == ColumnUnderlay::kDoubleZigzag;
    CStitchPath ra;
    CStitchPath rb;
    if (needReversed) {
        ra = CopyInOrder(railA, bySection, true);
        rb = CopyInOrder(railB, bySection, true);
    }

    SplitterScope restore(Splitter());
    bool atFarEnd = false;
    const auto runUnderlay = [&](int kind, const CStitchParam::UnderlayValues& values, bool primary) {
        if (kind == ColumnUnderlay::kNone)
            return;
        LoadUnderlayValues(values);
        const CStitchPath& ta = atFarEnd ? ra : a;
        const CStitchPath& tb = atFarEnd ? rb : b;
        switch (kind) {
        case ColumnUnderlay::kZigzag:
            if (primary) {
                StitchZigzagUnderlay(a, b, bySection);
                atFarEnd = true;
            } else {
                StitchZigzagUnderlay(ta, tb, bySection);
            }
            break;
        case ColumnUnderlay::kEdgeWalk:
            StitchEdgeRun(ta, tb, bySection);
            break;
        case ColumnUnderlay::kCentreWalk:
            StitchCentreRun(ta, tb, bySection, true, -1);
            break;
        case ColumnUnderlay::kDoubleZigzag:
            // Out and back: the second pass takes the rails in the opposite direction, so the pair
            // ends where it began and atFarEnd stays as it is.
            StitchZigzagUnderlay(atFarEnd ? ra : a, atFarEnd ? rb : b, bySection);
            StitchZigzagUnderlay(atFarEnd ? a : ra, atFarEnd ? b : rb, bySection);
            break;
        default:
            break;
        }
    };
    runUnderlay(m_primaryUnderlay, Record().m_underlay1, true);
    runUnderlay(m_secondaryUnderlay, Record().m_underlay2, false);
    return kGenOk;
}

// Appends nothing when the line between the insets is too short, so callers must cope with an
// empty list. The fraction sets where across the strip the line lies; null leaves that to
// BuildLineBetweenRails.
void CColumnGenerator::BuildUnderlayRunPoints(const CStitchPath& railA, const CStitchPath& railB, bool bySection,
    std::vector<CPoint2D>& out, const double* fraction)
{
    CStitchPath line;
    const double narrowest = line.BuildLineBetweenRails(railA, railB, bySection, fraction, &Context(), -1, false);
    const double total = line.GetTotalLength();
    const double inset = GetEndInset();
    const double available = total - 2.0 * inset;
    if (!(available > kShortestRunLine) || !std::isfinite(available) || !(m_underlayStitchLength > 0.0))
        return;
    // Fits whole stitches into the line: 20 at stitch length 6 gives 3 steps of 6.67. Such a step
    // is at most 1.5 times the stitch length, which stays within the 1.9 that the walks allow.
    const int evenCount = NearestWholeNumber(available / m_underlayStitchLength);
    const double step = evenCount == 0 ? m_underlayStitchLength : available / evenCount;

    double tolerance = 0.0;
    if (fraction) {
        // The nearer the line runs to a rail, the smaller the tolerance: fraction 0.1 with a
        // narrowest width of 20 gives 0.7 * 20 * 0.1 = 1.4. At fraction 0 the product is 0 and the
        // lower limit of 1 applies.
        tolerance = std::clamp(0.7 * narrowest * std::min(*fraction, 1.0 - *fraction), 1.0, 3.0);
    } else {
        tolerance = std::clamp((m_widthScaleX + m_widthScaleY) * narrowest / 6.0, 1.0, 1.5);
    }

    const double end = total - inset;
    CPoint2D current = line.GetPointAtDistance(inset);
    double distance = inset;
    out.push_back(current);
    double h = std::min(step, available);
    // A run never has more points than its length allows at the shortest step; this bounds broken input.
    const auto mostPoints = static_cast<std::size_t>(std::min(available / 0.5, 1e7)) + 2;
    for (std::size_t placed = 0; placed < mostPoints; ++placed) {
        const double minStep = std::min(h, kLargestRunMinStep);
        double next = 0.0;
        current = line.FindNextPoint(current, distance, minStep, h, tolerance, end, next);
        out.push_back(current);
        distance = next;
        const double rest = end - distance;
        // A rest this small gets no point of its own, as it would only add a tiny stitch.
        if (rest <= minStep / 3.0)
            break;
        // Shares out what is left after each point, since the step taken need not equal h: a rest
        // of 13 at stitch length 6 gives 3 steps of 4.33. The steps asked for after the first
        // therefore never exceed the stitch length.
        const double k = std::max(1.0, std::ceil(rest / m_underlayStitchLength));
        h = rest / k;
    }
}

void CColumnGenerator::StitchCentreRun(
    const CStitchPath& railA, const CStitchPath& railB, bool bySection, bool back, int startSide)
{
    if (!(railA.GetTotalLength() >= kShortestTravelRail || railB.GetTotalLength() >= kShortestTravelRail))
        return;
    const int kind = Record().m_nStitchKind;
    const bool followSideA = kind == ColumnKind::kEStitch || kind == kEdgedGridKind;
    const double sideA = 0.0;
    std::vector<CPoint2D> points;
    BuildUnderlayRunPoints(railA, railB, bySection, points, followSideA ? &sideA : nullptr);

    std::size_t first = 0;
    if (!points.empty() && !Started()) {
        CPoint2D ra = railA.Empty() ? points.front() : railA.FirstPoint();
        CPoint2D rb = railB.Empty() ? points.front() : railB.FirstPoint();
        AdjustRung(ra, rb);
        if (Context().HasEntryPoint() && Record().m_bAllowInteriorEntryExit) {
            // The point of the first rung nearest to the entry. StitchUnderlay passes a startSide
            // of -1, so for its walks a distance of 10 still starts on the run, and only 16 or
            // more starts here.
            const CPoint2D t = NearestPointOnSegment(ra, rb, Context().GetEntryPoint());
            const double d = t.Distance(points.front());
            if (d >= kEntryFarFromRun || (startSide == 0 && d >= kEntryNearRun)) {
                StartRun(t);
            } else {
                StartRun(points.front());
                first = 1;
            }
        } else {
            // Starting at the second point leaves the first one to the way back, which ends on it.
            if (followSideA)
                first = 1;
            if (first < points.size()) {
                StartRun(points[first]);
                ++first;
            }
        }
    }

    CStitchSplitter& splitter = Splitter();
    SplitterScope restore(splitter);
    splitter.SetMode(CStitchSplitter::kPlainMoves);
    SetStitchLength(kUnderlayWalkStretch * m_underlayStitchLength);
    for (std::size_t i = first; i < points.size(); ++i)
        AppendRun(points[i], StitchCode::kPlainEnd);
    // The last point has just been sewn, so the way back begins at the one before it: four points
    // are sewn back as 2, 1, 0. The size test also keeps the unsigned index from wrapping on an
    // empty list.
    if (back && points.size() >= 2)
        for (std::size_t i = points.size() - 1; i-- > 0;)
            AppendRun(points[i], StitchCode::kPlainEnd);
}

void CColumnGenerator::StitchEdgeRun(const CStitchPath& railA, const CStitchPath& railB, bool bySection)
{
    CStitchSplitter& splitter = Splitter();
    SplitterScope restore(splitter);
    SetStitchLength(kUnderlayWalkStretch * m_underlayStitchLength);
    splitter.SetMode(CStitchSplitter::kPlainMoves);

    // Splits the width left over evenly between the two sides: an underlay width of 0.6 gives
    // lines at 0.2 and 0.8.
    const double g = (1.0 - m_underlayWidth) / 2.0;
    const double h = 1.0 - g;
    std::vector<CPoint2D> near;
    std::vector<CPoint2D> far;
    BuildUnderlayRunPoints(railA, railB, bySection, near, &g);
    BuildUnderlayRunPoints(railA, railB, bySection, far, &h);
    std::vector<CPoint2D>* forward = &near;
    std::vector<CPoint2D>* backward = &far;
    if (!Started() && !near.empty() && !far.empty() && Context().HasEntryPoint()
        && Record().m_bAllowInteriorEntryExit) {
        const CPoint2D entry = Context().GetEntryPoint();
        // Both lines start at the same end of the column, so swapping them changes only the side
        // that is walked first, here the one nearer the entry.
        if (entry.Distance(near.front()) > entry.Distance(far.front()))
            std::swap(forward, backward);
    }
    for (const CPoint2D& point : *forward)
        AppendRun(point, StitchCode::kPlainEnd);
    for (auto it = backward->rbegin(); it != backward->rend(); ++it)
        AppendRun(*it, StitchCode::kPlainEnd);
}

void CColumnGenerator::StitchZigzagUnderlay(const CStitchPath& railA, const CStitchPath& railB, bool bySection)
{
    const bool shortStitches = m_shortStitchesOn;
    // Switched off for this pass. The local struct puts the old value back on every way out, the
    // early returns included.
    m_shortStitchesOn = false;
    struct Restore {
        CColumnGenerator& generator;
        bool on;
        ~Restore() { generator.m_shortStitchesOn = on; }
    } restoreShortStitches{*this, shortStitches};

    // The reference length runs along the longer side of every section.
    std::vector<double> table{0.0};
    const int sections = bySection ? std::min(railA.KeyPointCount(), railB.KeyPointCount()) - 1 : 1;
    for (int s = 0; s < sections; ++s) {
        const double la = bySection ? railA.GetSectionLength(s) : railA.GetTotalLength();
        const double lb = bySection ? railB.GetSectionLength(s) : railB.GetTotalLength();
        // Sections of 10 against 8 and 6 against 9 give the table 0, 10, 19.
        table.push_back(table.back() + std::max(la, lb));
    }
    const double reference = table.back();
    const double inset = GetEndInset();
    const double usable = reference - 2.0 * inset;
    const double spacing = m_underlaySpacing;
    if (!(spacing > 0.0) || !(usable > 0.0))
        return;
    // A usable length below one spacing rounds to 0 and gets no zigzag. Otherwise count + 1
    // slanting stitches are laid, the last ending half a step on, hence the 0.5 below: usable 40
    // at spacing 6 gives count 6 and step 6.15, and 6.5 such steps end on the far inset.
    const int count = NearestWholeNumber((usable - spacing / 2.0) / spacing);
    if (count <= 0)
        return;
    const double step = usable / (count + 0.5);

    CStitchSplitter& splitter = Splitter();
    SplitterScope restore(splitter);
    splitter.SetMaxLength(Record().m_nValue7);
    SetStitchLength(splitter.GetMaxLength());
    splitter.SetMode(CStitchSplitter::kPlainMoves);

    const auto railPoint = [&](const CStitchPath& rail, double position) {
        if (!bySection) {
            const double k = std::min(position / reference, 1.0);
            return rail.GetPointAtDistance(k * rail.GetTotalLength());
        }
        int section = 0;
        // Picks the last section that starts before the position. With the table 0, 10, 19,
        // position 14.5 lies halfway through section 1, so each rail is read halfway along its own
        // section 1.
        for (int s = 0; s < sections; ++s)
            if (table[static_cast<std::size_t>(s)] < position)
                section = s;
        const double span = table[static_cast<std::size_t>(section) + 1] - table[static_cast<std::size_t>(section)];
        const double k
            = span == 0.0 ? 0.0 : std::min((position - table[static_cast<std::size_t>(section)]) / span, 1.0);
        return rail.GetPointAtDistance(rail.GetKeyDistance(section) + k * rail.GetSectionLength(section));
    };

    double position = inset;
    for (int i = 0; i <= count; ++i) {
        // Four points are needed though only a1 and b2 are sewn: ends are adjusted in pairs that
        // lie at one position along the strip, and the slanting stitch then joins the first pair's
        // a end to the second pair's b end.
        CPoint2D a1 = railPoint(railA, position);
        CPoint2D b1 = railPoint(railB, position);
        CPoint2D a2 = railPoint(railA, position + step / 2.0);
        CPoint2D b2 = railPoint(railB, position + step / 2.0);
        const auto adjust = [&](CPoint2D& p, CPoint2D& q) {
            AdjustStitchEnds(p, q, m_underlayWidth * m_widthScaleX, m_underlayWidth * m_widthScaleY, m_widthExtendX,
                m_widthExtendY, m_minimumWidth, m_maximumWidth);
        };
        adjust(a1, b1);
        adjust(a2, b2);
        if (Started())
            AppendRun(a1, StitchCode::kPlainEnd);
        else
            StartRun(a1);
        AppendRun(b2, StitchCode::kPlainEnd);
        position += step;
    }
}

void CColumnGenerator::StitchToExitLine(CPoint2D p, CPoint2D q)
{
    if (!Context().HasExitPoint() || !Record().m_bAllowInteriorEntryExit)
        return;
    const CPoint2D t = NearestPointOnSegment(p, q, Context().GetExitPoint());
    // The distance is measured from q, the rung's second end: within 5 of it no extra stitch is
    // added.
    if (t.Distance(q) > kExitLineReach)
        AppendRun(t, StitchCode::kPlainEnd);
}

} // namespace corvantia
