#include "fillengine/PolygonProcessor.h"

#include "fillengine/input/PolygonObject.h"
#include "fillengine/input/ScanPoint.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/scan/ScanOutlines.h"

#include <memory>
#include <set>
#include <stdexcept>

namespace corvantia {

namespace {

/// Every point the engine holds for its outlines, once each.
std::set<CScanPoint*> HeldPoints(const CScanOutlines& engine)
{
    std::set<CScanPoint*> points;
    for (const CScanOutline& outline : engine.Outlines())
        for (const auto& edge : outline.Edges)
            points.insert(edge->Points.begin(), edge->Points.end());
    return points;
}

/// Splice points keep addressing their own segments once the splices' control polygon follows the polygon's.
void JoinControlPolygons(PolygonBuilderState& polygon, PolygonBuilderState& splices)
{
    if (splices.controlPoints.empty())
        return;
    const int shift = polygon.CurrentSegment();
    polygon.controlPoints.insert(
        polygon.controlPoints.end(), splices.controlPoints.begin(), splices.controlPoints.end());
    for (CScanPoint* p : HeldPoints(*splices.engine))
        if (p->segment >= 0)
            p->segment += shift;
}

/// Pairs the identifiers of every splice line's two ends, both ways.
void PairSpliceEnds(const CScanOutlines& splices, PolygonIteratorState& iterator)
{
    for (const CScanOutline& line : splices.Outlines()) {
        if (line.Edges.empty() || line.Edges.front()->Points.empty() || line.Edges.back()->Points.empty())
            continue;
        const int first = line.Edges.front()->Points.front()->userValue;
        const int last = line.Edges.back()->Points.back()->userValue;
        if (first != 0 && last != 0) {
            iterator.spliceConnect[first] = last;
            iterator.spliceConnect[last] = first;
        }
    }
}

} // namespace

CPolygonIterator* CPolygonProcessor::EvaluateOutlines(
    CPolygonObject* polygon, CSplices* splices, int mode, double distance, int, int* status)
{
    if (distance != 0.0)
        throw std::logic_error("rebuilding outlines at a distance is not available");
    auto iterator = std::make_unique<CPolygonIterator>();
    PolygonIteratorState& out = iterator->GetState();
    PolygonBuilderState& source = polygon->GetState();
    CScanOutlines& engine = *source.engine;
    if (splices) {
        PolygonBuilderState& cuts = splices->GetState();
        JoinControlPolygons(source, cuts);
        engine.AppendCutOutlines(*cuts.engine);
        PairSpliceEnds(*cuts.engine, out);
    }
    engine.Evaluate(mode);
    if (status)
        *status = engine.Clean;

    // The regions come back as objects of outlines, in design units and owned by the iterator, so nothing in it
    // refers to the engine, which goes with the polygon.
    std::vector<ScanShape> shapes;
    engine.GetRegionOutlines(shapes, 0.0);
    out.ownsPoints = 1;
    for (const ScanShape& shape : shapes) {
        ScanObject& object = out.objects.emplace_back();
        for (const ScanContour& contour : shape) {
            ScanOutline& outline = object.emplace_back();
            for (const CScanPoint* p : contour) {
                const CPoint2D design = source.frame.FromFrame(*p);
                auto* copy = new CScanPoint(design.x, design.y);
                copy->CopyValues(*p);
                outline.push_back(copy);
            }
        }
    }
    for (const CPoint2D& c : source.controlPoints)
        out.controlPoints.push_back(source.frame.FromFrame(c));
    for (const SpliceConnect& record : engine.SpliceConnections())
        out.spliceConnects.push_back(new SpliceConnect(record));
    return iterator.release();
}

} // namespace corvantia
