#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr double kArtLineWidth = 1.0;

bool IsHandle(const DigitizePoint* point)
{
    return point->GetType() == PointKind::BezierHandle;
}

/// One outline of vector art being put together from stretches of the rails.
class ArtOutline {
public:
    explicit ArtOutline(COutlines& column) : m_column(column) { }

    /// Appends rail points in the order given; walking a rail backwards swaps each point's handles. Both ends of
    /// the stretch become corners, and the handles that would reach beyond them are dropped.
    void AddStretch(const std::vector<DigitizePoint*>& points, bool backwards)
    {
        const std::size_t first = m_contour.size();
        for (DigitizePoint* point : points) {
            ContourPoint copy = CopyContourPoint(m_column, *point);
            if (backwards)
                std::swap(copy.in, copy.out);
            m_contour.push_back(copy);
        }
        if (m_contour.size() == first)
            return;
        if (first == 0)
            m_firstStretch = m_contour.size();
        m_contour[first].in.reset();
        m_contour[first].kind = PointKind::Corner;
        m_contour.back().out.reset();
        m_contour.back().kind = PointKind::Corner;
    }

    const Contour& Points() const { return m_contour; }
    /// The number of points that the first stretch gave.
    std::size_t FirstStretchLength() const { return m_firstStretch; }

private:
    COutlines& m_column;
    Contour m_contour;
    std::size_t m_firstStretch = 0;
};

/// Whether the rung from `l` to `r` leaves the first-rail points before and after `l` on one side: the
/// column folds over itself there.
bool FoldsAt(const CPoint2D& before, const CPoint2D& l, const CPoint2D& after, const CPoint2D& r)
{
    return CrossProduct(before - l, r - l) * CrossProduct(after - l, r - l) >= 0.0;
}

/// The pairs of a point-pair column: the indices into each rail of its points other than control points.
struct RailPairs {
    std::vector<std::size_t> first;
    std::vector<std::size_t> second;
};

RailPairs PairIndices(const DigitizePointList& rail1, const DigitizePointList& rail2)
{
    RailPairs pairs;
    for (std::size_t i = 0; i < rail1.size(); ++i)
        if (!IsHandle(rail1[i]))
            pairs.first.push_back(i);
    for (std::size_t i = 0; i < rail2.size(); ++i)
        if (!IsHandle(rail2[i]))
            pairs.second.push_back(i);
    const std::size_t count = std::min(pairs.first.size(), pairs.second.size());
    pairs.first.resize(count);
    pairs.second.resize(count);
    return pairs;
}

/// The pairs where a point-pair column folds: both points corners, and the rung not between its neighbours.
std::vector<std::size_t> FoldPairs(
    const DigitizePointList& rail1, const DigitizePointList& rail2, const RailPairs& pairs)
{
    std::vector<std::size_t> folds;
    for (std::size_t w = 1; w + 1 < pairs.first.size(); ++w) {
        const DigitizePoint* l = rail1[pairs.first[w]];
        const DigitizePoint* r = rail2[pairs.second[w]];
        if (!IsPointKindGroupA(l->GetType()) || !IsPointKindGroupA(r->GetType()))
            continue;
        if (FoldsAt(rail1[pairs.first[w - 1]]->GetPoint(), l->GetPoint(), rail1[pairs.first[w + 1]]->GetPoint(),
                r->GetPoint()))
            folds.push_back(w);
    }
    return folds;
}

/// The rail's points of pairs `from` to `to`, with the control points that follow every pair before `to`.
std::vector<DigitizePoint*> PairStretch(
    const DigitizePointList& rail, const std::vector<std::size_t>& pairIndex, std::size_t from, std::size_t to)
{
    std::vector<DigitizePoint*> points;
    for (std::size_t i = pairIndex[from]; i <= pairIndex[to]; ++i)
        points.push_back(rail[i]);
    return points;
}

std::vector<DigitizePoint*> WholeRail(const DigitizePointList& rail)
{
    return std::vector<DigitizePoint*>(rail.begin(), rail.end());
}

std::vector<DigitizePoint*> ReversedPoints(std::vector<DigitizePoint*> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

/// Where the second rail begins in the written outline: the node after the first rail's last. The exporter
/// marks the crossing from one rail to the other there, so that an import can part the rails again.
int SecondRailStart(const DigitizePointList& written, std::size_t firstRailLength)
{
    std::size_t nodes = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (IsHandle(written[i]))
            continue;
        if (nodes++ == firstRailLength)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

std::vector<Contour> CColumn::VectorArtOutlines(std::vector<std::size_t>* firstRailLengths)
{
    int closing = 0;
    ClosePointList(true, &closing, true);
    std::vector<Contour> outlines;
    const RailPairs pairs = PairIndices(m_rail1Points, m_rail2Points);
    const std::vector<std::size_t> folds = ObjectType() == ObjectTypeCode::kColumnMatched
        ? FoldPairs(m_rail1Points, m_rail2Points, pairs)
        : std::vector<std::size_t>();
    if (folds.empty()) {
        ArtOutline outline(*this);
        outline.AddStretch(WholeRail(m_rail1Points), false);
        outline.AddStretch(ReversedPoints(WholeRail(m_rail2Points)), true);
        outlines.push_back(outline.Points());
        if (firstRailLengths)
            firstRailLengths->push_back(outline.FirstStretchLength());
    } else {
        std::vector<std::size_t> cuts{0};
        cuts.insert(cuts.end(), folds.begin(), folds.end());
        cuts.push_back(pairs.first.size() - 1);
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            ArtOutline outline(*this);
            outline.AddStretch(PairStretch(m_rail1Points, pairs.first, cuts[k], cuts[k + 1]), false);
            outline.AddStretch(ReversedPoints(PairStretch(m_rail2Points, pairs.second, cuts[k], cuts[k + 1])), true);
            outlines.push_back(outline.Points());
            if (firstRailLengths)
                firstRailLengths->push_back(outline.FirstStretchLength());
        }
    }
    // The column's own rails end on corners from now on, as their art does.
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        if (!rail->empty())
            rail->back()->SetType(PointKind::Corner);
    ClosePointList(false, &closing, true);
    if (firstRailLengths)
        for (std::size_t k = outlines.size(); k-- > 0;)
            if (outlines[k].empty())
                firstRailLengths->erase(firstRailLengths->begin() + static_cast<std::ptrdiff_t>(k));
    std::erase_if(outlines, [](const Contour& outline) { return outline.empty(); });
    return outlines;
}

int CColumn::ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created)
{
    const std::vector<Contour> outlines = VectorArtOutlines();
    const CColorInfo colour = GetColorInfoCopy();
    for (const Contour& outline : outlines) {
        auto fill = std::make_unique<CVectorFill>();
        fill->m_nDigitizingState = m_nDigitizingState;
        fill->SetLineColor(CVectorObject::kNoColor);
        fill->SetLineWidth(kArtLineWidth);
        fill->SetColorInfo(&colour, 0);
        fill->SetContours({outline});
        fill->GetEntryPointPtr()->SetPoint(m_EntryPoint.GetPoint());
        fill->GetExitPointPtr()->SetPoint(m_ExitPoint.GetPoint());
        // The art lies where the column is shown and sewn.
        if (m_pTransformation)
            fill->Transform(*m_pTransformation, 0);
        fill->CalcWireframeAt({}, kRecalculate);
        created.push_back(std::move(fill));
    }
    return 1;
}

int CColumn::ConvertToVectorObjects(const OutlinePathTarget& target)
{
    const CColorInfo thread = GetColorInfoCopy();
    if (target.elements)
        target.elements(PathElement::kColorGroup, &thread);
    const int colour = static_cast<int>(thread.m_nColor);
    const OutlinePathStyle style{colour, colour, kArtLineWidth, true, false};
    int written = 0;
    std::vector<std::size_t> firstRailLengths;
    const std::vector<Contour> outlines = VectorArtOutlines(&firstRailLengths);
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        const Contour& outline = outlines[k];
        // The outline is written as the vector fill it would become, so that the handles of the rail walked
        // backwards lead the right way.
        CVectorFill art(nullptr);
        art.SetContours({outline});
        art.MergeContoursIntoMainList(true);
        OutlinePathTarget through = target;
        through.object = &art;
        through.splitIndex = SecondRailStart(art.MainPoints(), firstRailLengths[k]);
        if (!through.transformation)
            through.transformation = m_pTransformation;
        written = WriteOutlinePath(art.MainPoints(), style, through) ? 1 : 0;
        art.DropMergedContours();
    }
    return written;
}

} // namespace corvantia
