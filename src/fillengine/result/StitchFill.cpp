#include "fillengine/result/StitchFill.h"

#include "fillengine/input/ScanPoint.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/pipeline/FillPipeline.h"
#include "fillengine/pipeline/StitchObject.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/segments/SegmentRegion.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/FillRefusal.h"

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

namespace corvantia {

CStitchFill::State::~State()
{
    for (COutlineRegion* region : regions)
        delete region;
    for (SpliceConnect* record : spliceConnects)
        delete record;
    for (AdditionalSplice* splice : additionalSplices)
        delete splice;
}

CStitchFill::CStitchFill() : m_state(std::make_shared<State>())
{
}

CStitchFill::~CStitchFill() = default;

void CStitchFill::GenerateStitches(CSGFillInformation* request, CSGFillEffects* effects)
{
    const CSGFilterParams* filter = request->GetFilterParams();
    SetFilter(filter->MinStitchLength, filter->MaxStitchLength);
    RunFillPipeline(m_state->regions, m_state->spliceConnects, this, request, effects);
}

int CStitchFill::LayOutRows(CSGFillInformation* request, CSGFillEffects* effects)
{
    return LayOutFillGraphs(m_state->regions, m_state->spliceConnects, this, request, effects);
}

void CStitchFill::NoteTopLayerStart()
{
    if (!m_state->topLayerStart)
        m_state->topLayerStart = m_state->stitches.size();
}

int CStitchFill::GetLongestDirection(double& x1, double& y1, double& x2, double& y2) const
{
    double longest = 0.0;
    for (const COutlineRegion* region : m_state->regions) {
        CPoint2D first;
        CPoint2D second;
        const double length = region->FindLongestDirection(first, second);
        if (length > longest) {
            longest = length;
            x1 = first.x;
            y1 = first.y;
            x2 = second.x;
            y2 = second.y;
        }
    }
    return longest > 0.0 ? 1 : 0;
}

void CStitchFill::AppendStitch(CPoint2D p, int flag)
{
    State& s = *m_state;
    s.stitches.push_back(p);
    s.stitchFlags.push_back(flag);
}

int CStitchFill::WriteStitch(double x, double y, int flag, int mode)
{
    State& s = *m_state;
    const CPoint2D p(x, y);
    // A position that is not a number, or so far off that splitting the way there would never end, is no stitch.
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0;
    if (s.stitches.empty() || flag != 0 || s.filterDisabled) {
        AppendStitch(p, flag);
        s.merged = 0;
        return 1;
    }
    CPoint2D& last = s.stitches.back();
    const double d = last.Distance(p);
    const double minLength = s.minStLength > kFloorMinStitch ? s.minStLength : kFloorMinStitch;
    if (d < minLength) {
        if (!(mode & (kMergeShortAtMidpoint | kMoveLastToShort)) || s.merged)
            return 0;
        const CPoint2D moved = (mode & kMergeShortAtMidpoint) ? 0.5 * (last + p) : p;
        // Moving a plain last stitch lengthens the stitch into it, which may not grow past the longest allowed;
        // the way to a flagged stitch is no sewn stitch.
        if (s.maxStLength > 0.0 && s.stitches.size() > 1 && s.stitchFlags.back() == 0
            && moved.Distance(s.stitches[s.stitches.size() - 2]) > s.maxStLength)
            return 0;
        last = moved;
        s.merged = 1;
        return 1;
    }
    if (s.maxStLength > 0.0 && d > s.maxStLength) {
        const double pieces = std::floor(d / s.maxStLength);
        if (pieces <= kMostSplitPieces) {
            const CPoint2D from = last;
            const int n = static_cast<int>(pieces);
            for (int k = 1; k <= n; ++k)
                AppendStitch(from + (double(k) / (n + 1)) * (p - from), 0);
        } else if (UnfillablePointReason(p)) {
            return 0;
        }
        // A move too long to split, between two objects far apart on one design, is kept whole: refusing it
        // would leave the needle behind, and every later stitch of the far object would be refused too.
    }
    AppendStitch(p, flag);
    s.merged = 0;
    return 1;
}

int CStitchFill::DeleteLastStitch()
{
    State& s = *m_state;
    if (s.stitches.empty())
        return 0;
    s.stitches.pop_back();
    s.stitchFlags.pop_back();
    return 1;
}

int CStitchFill::GetLastStitch(double& x, double& y)
{
    const State& s = *m_state;
    if (s.stitches.empty())
        return 0;
    x = s.stitches.back().x;
    y = s.stitches.back().y;
    return 1;
}

void CStitchFill::ClearStitches()
{
    m_state->stitches.clear();
    m_state->stitchFlags.clear();
}

int CStitchFill::NumberOfStitches() const
{
    return static_cast<int>(m_state->stitches.size());
}

void CStitchFill::GetStitch(int index, double& x, double& y, int& flag) const
{
    const State& s = *m_state;
    if (index < 0 || index >= NumberOfStitches())
        throw std::invalid_argument("stitch index out of range");
    x = s.stitches[index].x;
    y = s.stitches[index].y;
    flag = s.stitchFlags[index];
}

double CStitchFill::SetMaxStLength(double length)
{
    const double previous = m_state->maxStLength;
    m_state->maxStLength = length;
    return previous;
}

void CStitchFill::SetFilter(double minLength, double maxLength)
{
    m_state->minStLength = minLength;
    m_state->maxStLength = maxLength;
}

int CStitchFill::DisableFilter(int disable)
{
    const int previous = m_state->filterDisabled;
    m_state->filterDisabled = disable;
    return previous;
}

CPolygonIterator* CStitchFill::GetDirectionLines()
{
    auto iterator = std::make_unique<CPolygonIterator>();
    PolygonIteratorState& out = iterator->GetState();
    out.ownsPoints = 1;
    if (m_state->regions.empty())
        return iterator.release();
    out.objects.resize(2);
    for (const COutlineRegion* region : m_state->regions) {
        std::list<CRegionPoint*> ends;
        region->CollectDirectionLinks(ends);
        for (auto it = ends.begin(); it != ends.end() && std::next(it) != ends.end(); std::advance(it, 2)) {
            ScanOutline& line = out.objects[0].emplace_back();
            for (const CRegionPoint* p : {*it, *std::next(it)}) {
                auto* point = new CScanPoint(p->position.x, p->position.y);
                point->userValue = p->key;
                point->kind = p->attributeB;
                point->segment = p->attributeD;
                point->value = p->attributeA;
                line.push_back(point);
            }
        }
    }
    return iterator.release();
}

namespace {

CScanPoint* ExportPoint(const CRegionPoint* p)
{
    auto* point = new CScanPoint(p->position.x, p->position.y);
    point->userValue = p->key;
    point->kind = p->attributeB;
    point->segment = p->attributeD;
    point->value = p->attributeA;
    return point;
}

bool IsSideEnd(const std::vector<CRegionPoint*>& side, std::size_t i)
{
    return i == 0 || i + 1 == side.size();
}

} // namespace

CPolygonIterator* CStitchFill::ConvertToColumn(CSGFillEffects* effects)
{
    std::vector<std::unique_ptr<CColumnRet>> columns;
    for (COutlineRegion* region : m_state->regions)
        for (const auto& object : region->stitchObjects)
            object->ConvertToColumn(*region, columns, effects);
    if (columns.empty())
        return nullptr;
    auto iterator = std::make_unique<CPolygonIterator>();
    PolygonIteratorState& out = iterator->GetState();
    out.controlPoints = m_state->controlPoints;
    out.ownsPoints = 1;
    for (const auto& column : columns) {
        ScanObject& object = out.objects.emplace_back(2);
        std::map<const CRegionPoint*, CScanPoint*> rungCandidates;
        for (std::size_t i = 0; i < column->firstSide.size(); ++i) {
            const CRegionPoint* p = column->firstSide[i];
            CScanPoint* point = ExportPoint(p);
            object[0].push_back(point);
            if (!p->directionLinks.empty() && !IsSideEnd(column->firstSide, i))
                rungCandidates[p] = point;
        }
        for (std::size_t i = 0; i < column->secondSide.size(); ++i) {
            const CRegionPoint* p = column->secondSide[i];
            CScanPoint* point = ExportPoint(p);
            object[1].push_back(point);
            if (IsSideEnd(column->secondSide, i))
                continue;
            for (const CDirectionLineConnector& link : p->directionLinks) {
                const auto found = rungCandidates.find(link.partner);
                if (found == rungCandidates.end())
                    continue;
                DirectionDefStruct rung;
                rung.a = found->second;
                rung.b = point;
                out.directions.push_back(rung);
            }
        }
    }
    return iterator.release();
}

void CStitchFill::AddSpliceDefinition(int a, int b, int c)
{
    // Reported back by GetSpliceConnect as (a, b, c), which reads (third, first, second).
    m_state->spliceConnects.push_back(new SpliceConnect{b, c, a, 0});
}

} // namespace corvantia
