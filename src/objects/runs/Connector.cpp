/*
 * Lays, draws and stores the straight move between two places of a design. The two end points are
 * kept twice, as main points for the wireframe and as `m_begin` and `m_end` for the length test,
 * and construction and loading bring both into step before stitches are made. `GenerateStitches`
 * then either lets the base class lay stitches along the outline or leaves the connector empty. An
 * empty connector is still drawn from its two ends but gives no condensed output.
 */
#include "objects/runs/Connector.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/MultiTransformation.h"
#include "objects/condensed/DavOutput.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/runs/RunTexts.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace corvantia {

namespace {

/// The connector layout never changed: schema 1 for every older version.
constexpr std::uint16_t kConnectorDownLevel[] = {1, 1, 1, 1, 1, 1, 1};

// Modes of `CalcWireframeAt`: the first adds the given point, while the second ignores it and only
// rebuilds the outline.
constexpr int kAppendPoint = 2;
constexpr int kRecalculate = 4;
constexpr double kCondensedStitchLength = 38.0;
constexpr int kCondensedMaxStitch = 127;
constexpr int kStitchLengthCode = 0;
/// Line width of the segments in a 3-D view, in pixels.
constexpr double kLineWidth3d = 0.4;
constexpr double kThinLineWidth3d = 0.1;
/// A line colour that tells the renderer to keep the colour selected last.
constexpr std::int32_t kKeepSelectedColour = -3;

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

int RoundHalfUp(double v)
{
    return RoundToInt(v);
}

CPoint2D DrawnPosition(const COutlineDrawParams& params, const CExpandedPoint& stitch)
{
    CPoint2D position = stitch.GetPoint2D();
    if (params.m_transformation.GetCount() > 0)
        params.m_transformation.TransformPoint(position);
    return position;
}

// Marks each stitch with one pixel. Without a transformation the stitch's own integer point is
// used; with one, the moved position is rounded first.
void DrawPixels(Surface& surface, const COutlineDrawParams& params, const StitchArray& shown)
{
    const RasterMode previous = surface.SetRasterMode(RasterMode::Copy);
    const bool transformed = params.m_transformation.GetCount() > 0;
    // Zoom is a percentage and the division cuts towards zero: 201 at zoom 50 gives 100. The
    // product is formed in 64 bits and clamped, so a large coordinate cannot overflow an int.
    const auto device = [&](int v) {
        return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(v) * params.m_nZoom / 100,
            std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    for (const CExpandedPoint& stitch : shown) {
        const CPoint2D position = DrawnPosition(params, stitch);
        const IntPoint p = stitch.GetPoint();
        const int x = transformed ? RoundHalfUp(position.x) : p.x;
        const int y = transformed ? RoundHalfUp(position.y) : p.y;
        surface.SetPixel({device(x), device(y)}, kBlack);
    }
    surface.SetRasterMode(previous);
}

// Needs at least one entry in `shown`, since it reads the front without a test; `Draw` fills an
// empty list with both ends beforehand. A single entry draws no line.
void DrawSegments3d(CRenderer3d& renderer, const COutlineDrawParams& params, const StitchArray& shown)
{
    const int previous = renderer.SetRasterCode(CRenderer3d::RasterCopy);
    CPoint2D from = DrawnPosition(params, shown.front());
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const CPoint2D to = DrawnPosition(params, shown[i]);
        renderer.SetLineWidth(params.m_bThinLines ? kThinLineWidth3d : kLineWidth3d);
        // The colour is selected once, before the first line; the lines themselves pass
        // `kKeepSelectedColour` and rely on that selection.
        if (i == 1)
            renderer.SelectColor(static_cast<std::int32_t>(params.GetColor()), params, CRenderer3d::KindBlended);
        renderer.DrawLine(params, from, to, kKeepSelectedColour, CRenderer3d::StippleNone, false);
        from = to;
    }
    renderer.SetRasterCode(previous);
}

} // namespace

const CRuntimeClass CConnector::classRecord{"CConnector", VersionableSchema | CConnector::CurrentSchema,
    &CreateInstance<CConnector>, &COutlines::classRecord, kConnectorDownLevel};

const CRuntimeClass* CConnector::GetRuntimeClass() const
{
    return &classRecord;
}

CConnector::CConnector() : COutlines(ObjectTypeCode::kConnector)
{
    SetNameFromResource(TextId::Connector);
}

// The stitch length and both points must be in place before stitches are generated: the length
// decides whether there are any, and the base class lays them along the outline the points have
// built.
CConnector::CConnector(int beginX, int beginY, int endX, int endY, int length, int always)
    : COutlines(ObjectTypeCode::kConnector), m_end{endX, endY}, m_begin{beginX, beginY}, m_always(always)
{
    SetNameFromResource(TextId::Connector);
    m_stitchParam.m_dStitchLength = length;
    CalcWireframeAt(CPoint2D(beginX, beginY), kAppendPoint);
    CalcWireframeAt(CPoint2D(endX, endY), kAppendPoint);
    GenerateStitches(1);
}

CConnector::~CConnector() = default;

// Makes stitches only if the move is longer than the stitch length, or if `m_always` is set and
// the ends differ. While generation is disabled the existing stitches stay as they are.
void CConnector::GenerateStitches(int notify)
{
    if (!IsStitchGenerationEnabled())
        return;
    // Converting before subtracting keeps far-apart int coordinates from overflowing.
    const double dx = static_cast<double>(m_end.x) - m_begin.x;
    const double dy = static_cast<double>(m_end.y) - m_begin.y;
    // The distance is cut to whole units before it is compared. From (0, 0) to (30, 41) is about
    // 50.8, which counts as 50, so at a stitch length of 50 one step still covers it.
    const int distance = TruncateToInt(std::hypot(dx, dy));
    const bool moves = !(m_begin == m_end);
    m_bBoundsValid = 0;
    if (distance > m_stitchParam.m_dStitchLength || (m_always && moves)) {
        // The parameters carry raw pointers to this object's own arrays, so they are pointed here
        // again before each run of the base generator.
        m_stitchParam.m_pStitches = &m_stitches;
        m_stitchParam.m_pOutlinePts1 = &m_outlinePts0;
        m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
        COutlines::GenerateStitches(notify);
        return;
    }
    // One step covers the move: the next object's first stitch makes it.
    m_stitches.clear();
}

// Rebuilds the outline in full, so repeated calls do not pile up points. It leaves `m_begin`,
// `m_end` and the stitches alone; a caller that changes the points must update those itself.
void CConnector::CalcWireframeAt(const CPoint2D& point, int mode)
{
    if (mode == kAppendPoint)
        m_mainPoints.Append(point, PointKind::Corner);
    m_outlinePts0.clear();
    for (const DigitizePoint* p : m_mainPoints)
        m_outlinePts0.emplace_back(p->GetPoint(), p->GetType());
    m_bBoundsValid = 0;
}

void CConnector::CalcVectorBounds()
{
    m_bounds = TruncatedBounds(m_outlinePts0);
    m_bBoundsValid = 1;
}

// The cached bounds cover the outline, not the stitches. Any nonzero `flags` widens the returned
// copy by 10 on each side, with top as the larger y: top 40 and bottom 0 become 50 and -10.
int CConnector::GetBoundingRect(CRect2D& rect, int flags)
{
    constexpr double kGrowth = 10.0;
    if (!m_bBoundsValid)
        CalcVectorBounds();
    rect = m_bounds;
    if (flags) {
        rect.left -= kGrowth;
        rect.right += kGrowth;
        rect.top += kGrowth;
        rect.bottom -= kGrowth;
    }
    return 1;
}

int CConnector::GetColumnOutline(CondensedList& list)
{
    if (m_stitches.empty())
        return 0;
    CondensedList points;
    // The points are written to a list of their own first, so that returning 0 leaves the caller's
    // list unchanged.
    DavOutputStruct().WriteWalkOutline(points, PointsOf(m_mainPoints), false, 0.0);
    if (points.empty())
        return 0;
    const CStitchParam& p = m_stitchParam;
    list.push_back(std::make_unique<CDavFunc09>());
    // Length and maximum stitch are written only where they differ from the two condensed
    // constants, so those constants serve as the implied values. The length is cut to whole units:
    // 40.7 is written as 40.
    if (p.m_dStitchLength != kCondensedStitchLength)
        list.push_back(std::make_unique<CDavFunc20>(kStitchLengthCode, TruncateToInt(p.m_dStitchLength)));
    if (p.m_nValue7 != kCondensedMaxStitch)
        list.push_back(std::make_unique<CDavFunc25>(DavOutputStruct::MaxStitchValue(p.m_nValue7)));
    for (auto& point : points)
        list.push_back(std::move(point));
    list.push_back(std::make_unique<CDavFunc10>());
    return 1;
}

int CConnector::Draw(COutlineDrawParams& params)
{
    CRenderer3d* renderer = params.GetViewFlags();
    Surface* surface = params.m_pSurface;
    if (!renderer && !surface)
        return 1;
    // A move that one step covers still shows where it leads from and to.
    StitchArray shown = m_stitches;
    if (shown.empty()) {
        shown.emplace_back(0, CPoint2D(m_begin.x, m_begin.y));
        shown.emplace_back(0, CPoint2D(m_end.x, m_end.y));
    }
    if (renderer)
        DrawSegments3d(*renderer, params, shown);
    else
        DrawPixels(*surface, params, shown);
    return 1;
}

void CConnector::Serialize(CArchive& ar)
{
    // When storing, the schema comes from the archive's target and its versionable bit is masked
    // off; when loading, it comes from the object being read. Either way only the current schema
    // passes.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(CConnector::classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema != static_cast<std::uint32_t>(CurrentSchema)) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "connector: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "connector: unknown layout");
    }
    // The base class's schema is stored ahead of its data. The archive is switched to it while
    // `COutlines::Serialize` runs and back to the connector's afterwards, since the base part is
    // laid out by its own number.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    Exchange(ar, m_stitchParam.m_nValue7);
    Exchange(ar, m_stitchParam.m_dStitchLength);
    if (ar.IsStoring())
        return;
    // Only points and parameters are read, so the rest is derived here in order: outline, then
    // both ends from its first two points, then stitches. Fewer than two points must be refused
    // before entries 0 and 1 are read.
    CalcWireframeAt({}, kRecalculate);
    if (m_outlinePts0.size() < 2)
        throw CArchiveException(CArchiveException::genericException, "connector: fewer than two points");
    const CPoint2D begin = m_outlinePts0[0].GetPoint();
    const CPoint2D end = m_outlinePts0[1].GetPoint();
    m_begin = {RoundHalfUp(begin.x), RoundHalfUp(begin.y)};
    m_end = {RoundHalfUp(end.x), RoundHalfUp(end.y)};
    GenerateStitches(1);
}

} // namespace corvantia
