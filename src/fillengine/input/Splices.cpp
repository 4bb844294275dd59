/*
 * Feeds splice lines to a scan engine of their own, using the same framing and control point
 * recording as the polygon outlines. Between BeginSpliceAdditional and EndSpliceAdditional the
 * points go to an additional splice instead, and HandPoint makes that choice for all the adding
 * methods. BeginSplice must come before the points, as it sets the index they carry.
 */
#include "fillengine/curves/CurveFitting.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/regions/scan/ScanOutlines.h"

namespace corvantia {

// Scale 1.0 means that points are only turned, and lines stay open until BeginSplice says
// otherwise.
CSplices::CSplices() : m_state(std::make_shared<PolygonBuilderState>(1.0, 0))
{
}

CSplices::~CSplices() = default;

void CSplices::BeginSplice(int index, int close)
{
    PolygonBuilderState& s = *m_state;
    s.engine->BeginOutline();
    s.closeValue = close;
    s.spliceIndex = index;
    // Leaves any additional splice still in progress, so the new line's points reach the engine.
    s.inAdditional = 0;
    s.currentAdditional = nullptr;
}

void CSplices::HandPoint(CPoint2D framed, int kind, int segment)
{
    // A splice point carries its line's index as its value; inside an additional splice it goes to that instead.
    PolygonBuilderState& s = *m_state;
    if (s.inAdditional && s.currentAdditional)
        s.currentAdditional->AddPoint(framed.x, framed.y, s.spliceIndex, kind, segment);
    else
        s.engine->AddPoint(CScanOutlines::kAdd, 0, kind, segment, -1, s.spliceIndex, framed.x, framed.y);
}

void CSplices::AddPoint(double x, double y, int kind, int segment)
{
    m_state->lastPoint = m_state->frame.ToFrame(CPoint2D(x, y));
    HandPoint(m_state->lastPoint, kind, segment);
}

void CSplices::AddLineTo(double x, double y)
{
    PolygonBuilderState& s = *m_state;
    const int segment = s.CurrentSegment();
    const CPoint2D end = s.frame.ToFrame(CPoint2D(x, y));
    // An additional splice takes the end point alone.
    if (!s.inAdditional)
        HandPoint(0.5 * (s.lastPoint + end), CScanPoint::kInterior, segment);
    HandPoint(end, CScanPoint::kNode, segment);
    // Recorded for additional splices too, so a line and its additional splices share one run of
    // segment indices.
    s.RecordLine(s.lastPoint, end);
    s.lastPoint = end;
}

void CSplices::AddBezier(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    PolygonBuilderState& s = *m_state;
    const int segment = s.CurrentSegment();
    const CPoint2D c1 = s.frame.ToFrame(CPoint2D(c1x, c1y));
    const CPoint2D c2 = s.frame.ToFrame(CPoint2D(c2x, c2y));
    const CPoint2D end = s.frame.ToFrame(CPoint2D(x, y));
    std::vector<CPoint2D> interior;
    FlattenBezier(interior, s.lastPoint, c1, c2, end, CPolygonObject::kFlatteningChord);
    // Unlike the midpoint of a line, the interior points of a curve also go to an additional
    // splice.
    for (const CPoint2D& p : interior)
        HandPoint(p, CScanPoint::kInterior, segment);
    HandPoint(end, CScanPoint::kNode, segment);
    s.RecordCubic(s.lastPoint, c1, c2, end);
    s.lastPoint = end;
}

void CSplices::EndSplice()
{
    // Uses the close value given to the latest BeginSplice.
    m_state->engine->EndOutline(m_state->closeValue != 0);
}

// The line and its additional splice share lastPoint, so the first line or curve after the switch
// starts at the last point handed in unless AddPoint sets another.
void CSplices::BeginSpliceAdditional(int kind)
{
    PolygonBuilderState& s = *m_state;
    s.inAdditional = 1;
    auto* splice = new AdditionalSplice;
    splice->kind = kind;
    splice->spliceIndex = s.spliceIndex;
    // From here the builder state owns the splice and deletes it in its destructor;
    // currentAdditional only points to it.
    s.additionalSplices.push_back(splice);
    s.currentAdditional = splice;
}

void CSplices::EndSpliceAdditional()
{
    // The finished splice stays in the list, and later points go to the engine again.
    m_state->inAdditional = 0;
    m_state->currentAdditional = nullptr;
}

} // namespace corvantia
