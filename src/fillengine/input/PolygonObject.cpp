/*
 * Turns outline calls in design units into framed points for the scan engine, and records each
 * line or curve as four control points. The link between the two is the segment index handed with
 * each point, which is the number of segments recorded so far. AddPoint sets lastPoint, from which
 * AddLineTo and AddBezier start and which they move on to their end.
 */
#include "fillengine/input/PolygonObject.h"

#include "fillengine/curves/CurveFitting.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/regions/scan/ScanOutlines.h"

namespace corvantia {

namespace {

// The callers' tags are optional, and a null pointer counts as 0.
int ReadThrough(const int* p)
{
    return p ? *p : 0;
}

} // namespace

PolygonBuilderState::PolygonBuilderState(double scale, int close)
    : engine(std::make_unique<CScanOutlines>()), closeValue(close)
{
    frame.scale = scale;
}

PolygonBuilderState::~PolygonBuilderState()
{
    // The list holds plain pointers, so its elements have to be deleted here.
    for (AdditionalSplice* splice : additionalSplices)
        delete splice;
}

void PolygonBuilderState::RecordLine(CPoint2D from, CPoint2D to)
{
    controlPoints.insert(controlPoints.end(), {from, from, to, to});
}

void PolygonBuilderState::RecordCubic(CPoint2D from, CPoint2D c1, CPoint2D c2, CPoint2D to)
{
    controlPoints.insert(controlPoints.end(), {from, c1, c2, to});
}

CPolygonObject::CPolygonObject(int, double scale) : m_state(std::make_shared<PolygonBuilderState>(scale, 1))
{
}

void CPolygonObject::BeginObject(int a, int b)
{
    m_state->engine->BeginObject(a, b);
}

void CPolygonObject::BeginOutline()
{
    m_state->engine->BeginOutline();
}

void CPolygonObject::AddPoint(double x, double y, int kind, int segment, int* value, int* userValue)
{
    PolygonBuilderState& s = *m_state;
    // No control points are recorded here, so the segment index does not advance and the caller
    // supplies its own.
    s.lastPoint = s.frame.ToFrame(CPoint2D(x, y));
    s.engine->AddPoint(CScanOutlines::kAdd, ReadThrough(userValue), kind, segment, -1, ReadThrough(value),
        s.lastPoint.x, s.lastPoint.y);
}

void CPolygonObject::AddLineTo(double x, double y, int* value, int* userValue)
{
    PolygonBuilderState& s = *m_state;
    // Read before RecordLine, which advances the index: with 12 control points recorded, this line
    // is segment 3. The count runs on across outlines.
    const int segment = s.CurrentSegment();
    const CPoint2D end = s.frame.ToFrame(CPoint2D(x, y));
    // A line hands in its midpoint and its end; from (0,0) to (10,0) in the builder frame these
    // are (5,0) and (10,0). Only the end carries the caller's tags.
    const CPoint2D mid = 0.5 * (s.lastPoint + end);
    s.engine->AddPoint(CScanOutlines::kAdd, 0, CScanPoint::kInterior, segment, -1, 0, mid.x, mid.y);
    s.engine->AddPoint(
        CScanOutlines::kAdd, ReadThrough(userValue), CScanPoint::kNode, segment, -1, ReadThrough(value), end.x, end.y);
    s.RecordLine(s.lastPoint, end);
    s.lastPoint = end;
}

void CPolygonObject::AddBezier(
    double c1x, double c1y, double c2x, double c2y, double x, double y, int* value, int* userValue)
{
    PolygonBuilderState& s = *m_state;
    const int segment = s.CurrentSegment();
    const CPoint2D c1 = s.frame.ToFrame(CPoint2D(c1x, c1y));
    const CPoint2D c2 = s.frame.ToFrame(CPoint2D(c2x, c2y));
    const CPoint2D end = s.frame.ToFrame(CPoint2D(x, y));
    std::vector<CPoint2D> interior;
    // The flattened points leave out both ends: the start was handed in earlier, and the exact end
    // follows as a node.
    FlattenBezier(interior, s.lastPoint, c1, c2, end, kFlatteningChord);
    for (const CPoint2D& p : interior)
        s.engine->AddPoint(CScanOutlines::kAdd, 0, CScanPoint::kInterior, segment, -1, 0, p.x, p.y);
    s.engine->AddPoint(
        CScanOutlines::kAdd, ReadThrough(userValue), CScanPoint::kNode, segment, -1, ReadThrough(value), end.x, end.y);
    s.RecordCubic(s.lastPoint, c1, c2, end);
    s.lastPoint = end;
}

void CPolygonObject::EndOutline()
{
    m_state->engine->EndOutline(m_state->closeValue != 0);
}

void CPolygonObject::EndObject()
{
    m_state->engine->EndObject();
}

} // namespace corvantia
