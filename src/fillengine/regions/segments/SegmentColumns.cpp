#include "fillengine/regions/segments/SegmentRegion.h"

#include "fillengine/edgefill/EdgeFillTransformation.h"
#include "fillengine/params/StitchParams.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/scan/ScanTypes.h"
#include "fillengine/rows/AutoDensityRows.h"
#include "fillengine/segments/Column2Segment.h"
#include "fillengine/segments/Segment.h"

#include <cmath>

namespace corvantia {

namespace {

/// Marks the rail-use field of the side points carries while the rungs of an edge fill are found.
constexpr int kFirstSideMarker = 2345667;
/// The strip rectangle of an edge fill goes before the outlines of its own pieces.
constexpr int kStripPrecedence = 2;
constexpr int kStripFillRule = 1;

CPoint2D Whole(const CPoint2D& p)
{
    return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)};
}

void AppendUnlessRepeated(std::vector<CRegionPoint*>& side, CRegionPoint* p)
{
    if (!side.empty() && side.back()->position.x == p->position.x && side.back()->position.y == p->position.y)
        return;
    side.push_back(p);
}

/// The point of the rail, first and last left out, farthest from the line through the chord in whole units;
/// -1 when the rail has no such point.
int Apex(const std::vector<CRegionPoint*>& rail, const CRegionPoint* chordStart, const CRegionPoint* chordEnd)
{
    const CPoint2D s = Whole(chordStart->position);
    const CPoint2D e = Whole(chordEnd->position);
    const CPoint2D d = e - s;
    const double length = std::hypot(d.x, d.y);
    int apex = -1;
    double farthest = -1.0;
    for (std::size_t i = 1; i + 1 < rail.size(); ++i) {
        const CPoint2D p = Whole(rail[i]->position);
        const double distance = length == 0.0 ? p.Distance(s) : std::fabs(d.x * (p - s).y - d.y * (p - s).x) / length;
        if (distance > farthest) {
            farthest = distance;
            apex = static_cast<int>(i);
        }
    }
    return apex;
}

/// Adds an end region's rail split at its apex: both halves run from the chord to the apex.
void AddEndRegion(CColumnRet& column, const CSegmentRegion& region)
{
    const std::vector<CRegionPoint*>& rail = region.segment->firstSide;
    const bool hasStart = region.a != nullptr;
    const CRegionPoint* chordStart = hasStart ? region.a : region.c;
    const CRegionPoint* chordEnd = hasStart ? region.b : region.d;
    if (!chordStart || !chordEnd)
        return;
    const int apex = Apex(rail, chordStart, chordEnd);
    if (apex < 0)
        return;
    const int last = static_cast<int>(rail.size()) - 1;
    if (hasStart) {
        for (int i = last; i >= apex; --i)
            AppendUnlessRepeated(column.secondSide, rail[static_cast<std::size_t>(i)]);
        for (int i = 0; i <= apex; ++i)
            AppendUnlessRepeated(column.firstSide, rail[static_cast<std::size_t>(i)]);
    } else {
        for (int i = apex; i >= 0; --i)
            AppendUnlessRepeated(column.secondSide, rail[static_cast<std::size_t>(i)]);
        for (int i = apex; i <= last; ++i)
            AppendUnlessRepeated(column.firstSide, rail[static_cast<std::size_t>(i)]);
    }
}

/// Walks one side of the column: its ends, and every point whose chord leads across to the other side, are
/// rungs. Every point goes into the curve, a rung as a break.
std::vector<int> FindRungs(const std::vector<CRegionPoint*>& side, CSGCurve& curve, int marker, bool firstSide)
{
    std::vector<int> rungs;
    for (std::size_t i = 0; i < side.size(); ++i) {
        CRegionPoint* p = side[i];
        bool rung = i == 0 || i + 1 == side.size();
        if (firstSide) {
            if (p->directionLinks.size() == 1 && p->directionLinks.front().partner->railUse == marker + 1) {
                rung = true;
                p->railUse = 0;
                p->directionLinks.front().partner->railUse = marker;
            }
        } else if (!p->directionLinks.empty() && p->railUse == marker) {
            rung = true;
            p->railUse = 0;
            p->directionLinks.front().partner->railUse = marker;
        }
        if (rung)
            rungs.push_back(static_cast<int>(i));
        curve.AddPoint(rung ? 1 : 0, p->position.x, p->position.y, 0.0);
    }
    return rungs;
}

/// Hands column-region outlines of the edge fill's own pieces to the scan outlines.
class StripSink : public COutlineSink {
public:
    explicit StripSink(CScanOutlines& outlines) : m_outlines(outlines) { }
    void BeginOutline() override { m_outlines.BeginOutline(); }
    void AddPoint(double x, double y, int piece) override
    {
        m_outlines.AddPoint(CScanOutlines::kAdd, kNoLink, 0, 0, piece, 0, x, y);
    }
    void EndOutline() override { m_outlines.EndOutline(true); }

private:
    CScanOutlines& m_outlines;
};

/// Lends the band column an owner that runs from the strip's start over the column's length, so that the
/// outlines of its regions are written in strip space.
class StripOwner {
public:
    StripOwner(CColumn2Segment& band, const EdgeFillTransformation& strip) : m_band(band), m_previous(band.owner)
    {
        m_owner.y0 = strip.stripStartX;
        m_owner.y1 = strip.stripStartX + band.columnLength;
        band.owner = &m_owner;
    }
    ~StripOwner() { m_band.owner = m_previous; }
    StripOwner(const StripOwner&) = delete;
    StripOwner& operator=(const StripOwner&) = delete;

private:
    CColumn2Segment& m_band;
    CSegment* m_previous;
    CSegment m_owner;
};

} // namespace

void CSegmentRegionList::ToColumns(std::vector<std::unique_ptr<CColumnRet>>& out)
{
    for (const auto& r : regions)
        r->state = 0;
    for (const auto& owned : regions) {
        if (owned->state != 0)
            continue;
        CSegmentRegion* start = owned.get();
        for (std::size_t steps = 0; start->predecessors.size() == 1
             && start->predecessors.front()->successors.size() == 1 && steps < regions.size();
             ++steps)
            start = start->predecessors.front();
        std::vector<CSegmentRegion*> chain{start};
        start->state = 1;
        while (chain.back()->successors.size() == 1) {
            CSegmentRegion* next = chain.back()->successors.front();
            if (next->predecessors.size() != 1 || next->state != 0)
                break;
            next->state = 1;
            chain.push_back(next);
        }
        auto column = std::make_unique<CColumnRet>();
        for (const CSegmentRegion* region : chain) {
            if (!region->segment)
                continue;
            const std::vector<CRegionPoint*>& first = region->segment->firstSide;
            const std::vector<CRegionPoint*>& second = region->segment->secondSide;
            if (first.size() <= 1)
                continue;
            if (second.empty()) {
                AddEndRegion(*column, *region);
                continue;
            }
            for (CRegionPoint* p : first)
                AppendUnlessRepeated(column->firstSide, p);
            for (CRegionPoint* p : second)
                AppendUnlessRepeated(column->secondSide, p);
        }
        out.push_back(std::move(column));
    }
}

void CSegmentRegionList::BuildEdgeFill(const CSGFillParams& params, CSGFillEffects* effects, const CPoint2D& entry,
    const CPoint2D& exit, int& pieceCounter)
{
    auto outlines = std::make_unique<CScanOutlines>();
    std::vector<std::unique_ptr<CColumnRet>> columns;
    ToColumns(columns);
    if (columns.empty() || !source)
        return;
    // Only the first column is stitched along; an edge fill follows one band.
    CColumnRet& column = *columns.front();
    if (column.firstSide.empty() || column.secondSide.empty())
        return;
    edgeFill = std::make_unique<EdgeFillTransformation>();
    const int marker = kFirstSideMarker;
    for (CRegionPoint* p : column.firstSide)
        p->railUse = marker;
    for (CRegionPoint* p : column.secondSide)
        p->railUse = marker + 1;
    const std::vector<int> firstRungs = FindRungs(column.firstSide, edgeFill->firstCurve, marker, true);
    const std::vector<int> secondRungs = FindRungs(column.secondSide, edgeFill->secondCurve, marker, false);

    auto segment = std::make_unique<CColumn2Segment>();
    segment->BuildRungs(column.secondSide, column.firstSide, &secondRungs, &firstRungs);
    segment->target = edgeFill.get();
    edgeFill->columns.push_back(std::move(segment));

    edgeFill->BuildStrip(entry, exit);
    // The top layer stitches a closed strip with slanted rows, which meet where the band closes by themselves.
    edgeFill->rowsSlanted = edgeFill->IsClosedStrip();
    // With automatic density the rows along the strip take the table's spacing for their length.
    edgeFill->rowSpacing = params.Density;
    if (params.AutoDensity) {
        AutoDensityRows table;
        table.SetDensities(params);
        edgeFill->rowSpacing = table.SpacingForWidth(edgeFill->stripLength - edgeFill->stripStartX);
    }

    const CPoint2D low = Whole({edgeFill->stripStartX, edgeFill->stripStartY});
    const CPoint2D high = Whole({edgeFill->stripLength, edgeFill->stripWidth});
    edgeFillPiece = pieceCounter++;
    outlines->BeginObject(0, kStripFillRule);
    outlines->BeginOutline();
    for (const CPoint2D& corner : {low, CPoint2D(low.x, high.y), high, CPoint2D(high.x, low.y)})
        outlines->AddPoint(CScanOutlines::kAdd, kNoLink, kStripPrecedence, 0, edgeFillPiece, 0, corner.x, corner.y);
    outlines->EndOutline(true);

    IslandRings rings;
    for (CRegionPoint* first : source->outlines) {
        std::vector<CPoint2D>& ring = rings.emplace_back();
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) { ring.push_back(p->position); });
    }
    CColumn2Segment& band = *edgeFill->columns.front();
    bool holes = false;
    for (std::size_t ring = 1; ring < source->outlines.size(); ++ring)
        if (source->outlines[ring]->traceMark == 0)
            holes = band.AddIslandCrossings(rings, static_cast<int>(ring), 0, 0) || holes;
    if (holes) {
        StripSink sink(*outlines);
        StripOwner owner(band, *edgeFill);
        band.BuildColumnRegions(sink, effects, edgeFillPiece);
    }
    outlines->EndObject();
    outlines->Evaluate(0);
    scanOutlines = std::move(outlines);
}

std::unique_ptr<CScanOutlines> CSegmentRegionList::BuildTurnedStrip(CSGFillEffects* effects, double angle, double inset)
{
    if (!edgeFill || edgeFill->columns.empty())
        return nullptr;
    // A closed strip runs on into itself at its ends, so only its long sides are held in.
    const double endInset = edgeFill->IsClosedStrip() ? 0.0 : inset;
    const CPoint2D low = Whole({edgeFill->stripStartX, edgeFill->stripStartY}) + CPoint2D(endInset, inset);
    const CPoint2D high = Whole({edgeFill->stripLength, edgeFill->stripWidth}) - CPoint2D(endInset, inset);
    auto outlines = std::make_unique<CScanOutlines>();
    outlines->BeginObject(0, kStripFillRule);
    if (!(low.x < high.x && low.y < high.y)) {
        outlines->EndObject();
        outlines->Evaluate(0);
        return outlines;
    }
    outlines->BeginOutline();
    for (const CPoint2D& corner : {low, CPoint2D(low.x, high.y), high, CPoint2D(high.x, low.y)}) {
        const CPoint2D turned = corner.Rotate(angle);
        outlines->AddPoint(CScanOutlines::kAdd, kNoLink, kStripPrecedence, 0, edgeFillPiece, 0, turned.x, turned.y);
    }
    outlines->EndOutline(true);
    CColumn2Segment& band = *edgeFill->columns.front();
    if (!band.doneRegions.empty()) {
        StripSink sink(*outlines);
        StripOwner owner(band, *edgeFill);
        band.EmitRegionOutlines(sink, edgeFillPiece, effects, angle, -inset);
    }
    outlines->EndObject();
    outlines->Evaluate(0);
    return outlines;
}

} // namespace corvantia
