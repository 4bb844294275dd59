#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"

#include "geometry/curves/Bezier.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/OutlineDrawParams.h"
#include "render/OffscreenContext.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr GLushort kDashPattern = 0xCCCC;
constexpr GLushort kDotPattern = 0xAAAA;
constexpr GLint kStippleFactor = 2;
/// Segments of ellipses and rounded corners: one per this many design units at full zoom, at least the minimum.
constexpr double kSegmentUnits = 856.0;
constexpr int kMinSegments = 12;
/// Flattening tolerance of Bezier curves: squared length of the longest piece left straight.
constexpr double kBezierResolution = 126.0;
/// Symbols are drawn with lines this many pixels wide, rings with this many sides.
constexpr GLfloat kSymbolLineWidth = 3.0f;
constexpr int kSymbolRingSegments = 48;

void SetGlColor(std::int32_t colour, double alpha)
{
    glColor4d((colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0, alpha);
}

} // namespace

void CDrawThread3dGL::SuspendBatch()
{
    FlushStitches();
    if (m_nLineLevel == 0)
        return;
    if (m_nLineLevel == 1)
        glEnd();
    ++m_nLineLevel;
}

void CDrawThread3dGL::ResumeBatch()
{
    if (m_nLineLevel == 0)
        return;
    if (--m_nLineLevel == 1)
        glBegin(GL_LINES);
}

void CDrawThread3dGL::EnableStipple(int stipple)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(kStippleFactor, stipple == StippleDot ? kDotPattern : kDashPattern);
}

int CDrawThread3dGL::SegmentCount(double extent, int zoom) const
{
    return std::max(kMinSegments, static_cast<int>(extent * (zoom * 50.0 / 100.0) / kSegmentUnits));
}

long long CDrawThread3dGL::StitchColorKey(std::int32_t colour, const COutlineDrawParams& params)
{
    const bool emphasised = params.m_nSelected || params.m_nHighlight;
    return static_cast<long long>(colour) + (params.m_bDimmed ? (emphasised ? 2 : 1) : 0);
}

void CDrawThread3dGL::SelectColor(std::int32_t colour, const COutlineDrawParams& params, int kind)
{
    if (colour == -1) {
        FlushStitches();
        m_nColorKey = -1;
        return;
    }
    // Stitches laid so far are drawn in the colour they were laid in.
    if (kind != KindStitch || StitchColorKey(colour, params) != m_nColorKey)
        FlushStitches();
    const bool textures = m_options.m_bEnableTextures != 0;
    if (!(m_nColorKey != -1 && kind == KindStitch) && textures && !m_bFlatColor) {
        if (kind == KindStitch || kind == KindTexturedFill)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
    }
    long long key = 0;
    if (kind == KindStitch) {
        key = StitchColorKey(colour, params);
    } else {
        int k = 0;
        if (textures)
            k = kind == KindTexturedFill ? 1
                : kind == KindPattern    ? 2
                : kind == KindBlended    ? 3
                : kind == KindPlain      ? 4
                                         : 0;
        else
            k = kind == KindPlain ? 4 : 0;
        key = -2 - k - static_cast<long long>(colour);
    }
    if (key == m_nColorKey)
        return;
    m_nColorKey = key;
    if (!m_bFlatColor && m_nOverlayLevel <= 0 && (kind == KindStitch || kind == KindTexturedFill)) {
        SelectLitColor(colour, params, kind);
        return;
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (params.m_bDimmed && kind == KindStitch) {
        const bool emphasised = params.m_nSelected || params.m_nHighlight;
        SetBlendMode(emphasised ? -1.0 : 0.4);
        SetGlColor(colour, emphasised ? 1.0 : 0.4);
    } else if (kind == KindBlended) {
        SetGlColor(colour, m_dBlend);
    } else {
        SetBlendMode(kind == KindStitch && params.m_bSmoothLines ? -1.0 : 1.0);
        SetGlColor(colour, 1.0);
    }
}

void CDrawThread3dGL::BeginOverlay(int type)
{
    FlushStitches();
    ++m_nOverlayLevel;
    if (m_target)
        m_target->MakeCurrent();
    if (m_nOverlayLevel > 1) {
        if (type == 3)
            glPushAttrib(GL_COLOR_BUFFER_BIT);
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_EQUIV);
        return;
    }
    if (type != 0) {
        m_bBusy = true;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluOrtho2D(m_visibleRect.left, m_visibleRect.right, m_visibleRect.bottom, m_visibleRect.top);
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_EQUIV);
}

int CDrawThread3dGL::EndOverlay(int type)
{
    --m_nOverlayLevel;
    if (m_nOverlayLevel > 0) {
        if (type == 3)
            glPopAttrib();
        return type == 2 || type == 3 ? 0 : type;
    }
    glDisable(GL_COLOR_LOGIC_OP);
    if (type != 0) {
        m_bBusy = false;
        glFlush();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glLogicOp(GL_COPY);
    glEnable(GL_CULL_FACE);
    return type;
}

int CDrawThread3dGL::SetDrawMode(int rasterCode, bool enable)
{
    GLint operation = GL_COPY;
    glGetIntegerv(GL_LOGIC_OP_MODE, &operation);
    int current = RasterCopy;
    if (glIsEnabled(GL_COLOR_LOGIC_OP))
        current = operation == GL_INVERT ? RasterNot : operation == GL_EQUIV ? RasterNotXor : RasterCopy;
    if (rasterCode == current)
        return current;
    if (rasterCode == RasterNot || rasterCode == RasterNotXor) {
        glLogicOp(rasterCode == RasterNot ? GL_INVERT : GL_EQUIV);
        if (enable)
            glEnable(GL_COLOR_LOGIC_OP);
    } else if (rasterCode == RasterCopy) {
        glLogicOp(GL_COPY);
        if (enable)
            glDisable(GL_COLOR_LOGIC_OP);
    }
    return current;
}

int CDrawThread3dGL::IsXorDrawing() const
{
    if (m_nOverlayLevel <= 0)
        return 0;
    return glIsEnabled(GL_COLOR_LOGIC_OP) ? m_nOverlayLevel : 0;
}

double CDrawThread3dGL::SetBlendMode(double value)
{
    FlushStitches();
    if (value == m_dBlend)
        return value;
    SuspendBatch();
    m_nColorKey = -1;
    if (value < 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
    } else if (value == 1.0) {
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_LINE_SMOOTH);
    }
    ResumeBatch();
    const double previous = m_dBlend;
    m_dBlend = value;
    return previous;
}

void CDrawThread3dGL::SetLineWidth(double width)
{
    FlushStitches();
    glLineWidth(static_cast<GLfloat>(width));
}

double CDrawThread3dGL::LogicalUnitsPerPixel(int zoom) const
{
    if (m_nViewportWidth <= 0)
        return 1.0;
    return (m_visibleRect.right - m_visibleRect.left) * zoom / 100.0 / m_nViewportWidth;
}

void CDrawThread3dGL::SetScale(double factor)
{
    FlushStitches();
    if (factor == m_dScale || m_dScale == 0)
        return;
    const double ratio = factor / m_dScale;
    glScaled(ratio, ratio, ratio);
    m_dScale = factor;
}

void CDrawThread3dGL::SetDrawBuffer(int mode)
{
    FlushStitches();
    // An off-screen frame buffer has one colour buffer; only the flush of mode 2 has an effect here.
    if (m_nOverlayLevel > 0)
        return;
    if (mode == 2)
        glFlush();
}

void CDrawThread3dGL::PushRotation(double degrees, const CPoint2D& centre)
{
    FlushStitches();
    glPushMatrix();
    glTranslated(centre.x, centre.y, 0);
    glRotated(degrees, 0, 0, 1);
    glTranslated(-centre.x, -centre.y, 0);
}

void CDrawThread3dGL::BeginLines()
{
    FlushStitches();
    if (m_nLineLevel == 0)
        glBegin(GL_LINES);
    ++m_nLineLevel;
}

void CDrawThread3dGL::EndLines()
{
    FlushStitches();
    if (m_nLineLevel == 0)
        return;
    if (m_nLineLevel-- == 1)
        glEnd();
}

void CDrawThread3dGL::DrawLine(const COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to,
    std::int32_t colour, int stipple, bool smooth)
{
    FlushStitches();
    if (colour != KeepColor) {
        SuspendBatch();
        SelectColor(colour, params, KindFlat);
        ResumeBatch();
    }
    auto emit = [&] {
        glVertex3d(from.x, from.y, 0);
        glVertex3d(to.x, to.y, 0);
    };
    if (stipple != StippleNone) {
        SuspendBatch();
        EnableStipple(stipple);
        glBegin(GL_LINES);
        emit();
        glEnd();
        glDisable(GL_LINE_STIPPLE);
        ResumeBatch();
        return;
    }
    if (smooth) {
        const double previous = SetBlendMode(-1.0);
        SuspendBatch();
        glBegin(GL_LINES);
        emit();
        emit();
        glEnd();
        ResumeBatch();
        SetBlendMode(previous);
        return;
    }
    if (m_nLineLevel == 1) {
        emit();
        return;
    }
    SuspendBatch();
    glBegin(GL_LINES);
    emit();
    glEnd();
    ResumeBatch();
}

void CDrawThread3dGL::DrawRect(double x0, double x1, double y0, double y1, const COutlineDrawParams& params,
    std::int32_t colour, int stipple, bool filled)
{
    FlushStitches();
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    SuspendBatch();
    SelectColor(colour, params, m_dBlend == 1.0 ? KindFlat : KindBlended);
    if (stipple != StippleNone)
        EnableStipple(StippleDash);
    if (filled) {
        glBegin(GL_POLYGON);
        glVertex3d(x0, y0, 0);
        glVertex3d(x1, y0, 0);
        glVertex3d(x1, y1, 0);
        glVertex3d(x0, y1, 0);
        glEnd();
    } else {
        glBegin(GL_LINES);
        const double edges[4][4] = {{x0, y1, x1, y1}, {x0, y0, x1, y0}, {x0, y1, x0, y0}, {x1, y1, x1, y0}};
        for (const auto& e : edges) {
            glVertex3d(e[0], e[1], 0);
            glVertex3d(e[2], e[3], 0);
        }
        glEnd();
    }
    if (stipple != StippleNone)
        glDisable(GL_LINE_STIPPLE);
    ResumeBatch();
}

void CDrawThread3dGL::DrawEllipse(
    const CRect2D& bounds, const COutlineDrawParams& params, std::int32_t colour, int stipple, bool filled)
{
    FlushStitches();
    const double cx = (bounds.left + bounds.right) / 2;
    const double cy = (bounds.top + bounds.bottom) / 2;
    const double rx = std::abs(bounds.right - bounds.left) / 2;
    const double ry = std::abs(bounds.top - bounds.bottom) / 2;
    const int n = SegmentCount(2 * std::max(rx, ry), params.m_nZoom);
    SuspendBatch();
    SelectColor(colour, params, KindFlat);
    if (stipple != StippleNone)
        EnableStipple(StippleDash);
    glBegin(filled ? GL_POLYGON : GL_LINE_STRIP);
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        glVertex3d(cx + rx * std::cos(a), cy + ry * std::sin(a), 0);
    }
    glEnd();
    if (stipple != StippleNone)
        glDisable(GL_LINE_STIPPLE);
    ResumeBatch();
}

void CDrawThread3dGL::DrawRoundRect(
    const CRect2D& bounds, const CPoint2D& corner, const COutlineDrawParams& params, std::int32_t colour, int stipple)
{
    const double xmin = std::min(bounds.left, bounds.right);
    const double xmax = std::max(bounds.left, bounds.right);
    const double ymin = std::min(bounds.top, bounds.bottom);
    const double ymax = std::max(bounds.top, bounds.bottom);
    const double rx = std::abs(corner.x) / 2;
    const double ry = std::abs(corner.y) / 2;
    const int v = SegmentCount(std::max(xmax - xmin, ymax - ymin), params.m_nZoom);
    SuspendBatch();
    SelectColor(colour, params, KindFlat);
    if (stipple != StippleNone)
        EnableStipple(StippleDash);
    const double centres[4][2]
        = {{xmin + rx, ymin + ry}, {xmax - rx, ymin + ry}, {xmax - rx, ymax - ry}, {xmin + rx, ymax - ry}};
    for (int arc = 0; arc < 4; ++arc) {
        const double start = M_PI + arc * M_PI / 2;
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= v / 4; ++i) {
            const double a = start + (M_PI / 2) * i / (v / 4);
            glVertex3d(centres[arc][0] + rx * std::cos(a), centres[arc][1] + ry * std::sin(a), 0);
        }
        glEnd();
    }
    glBegin(GL_LINES);
    const double edges[4][4] = {{xmin + rx, ymin, xmax - rx, ymin}, {xmax, ymin + ry, xmax, ymax - ry},
        {xmax - rx, ymax, xmin + rx, ymax}, {xmin, ymax - ry, xmin, ymin + ry}};
    for (const auto& e : edges) {
        glVertex3d(e[0], e[1], 0);
        glVertex3d(e[2], e[3], 0);
    }
    glEnd();
    if (stipple != StippleNone)
        glDisable(GL_LINE_STIPPLE);
    ResumeBatch();
}

void CDrawThread3dGL::DrawPolygon(
    const CPoint2D* points, int count, const COutlineDrawParams& params, std::int32_t colour, int stipple, bool filled)
{
    FlushStitches();
    if (!points || count < 1)
        return;
    SuspendBatch();
    SelectColor(colour, params, KindFlat);
    if (stipple != StippleNone)
        EnableStipple(StippleDash);
    glBegin(filled ? GL_POLYGON : GL_LINE_STRIP);
    for (int i = 0; i <= count; ++i)
        glVertex3d(points[i % count].x, points[i % count].y, 0);
    glEnd();
    if (stipple != StippleNone)
        glDisable(GL_LINE_STIPPLE);
    ResumeBatch();
}

void CDrawThread3dGL::BeginPolyline(const COutlineDrawParams& params, std::int32_t colour, int stipple, bool smooth)
{
    FlushStitches();
    SuspendBatch();
    SelectColor(colour, params, KindFlat);
    if (stipple != StippleNone)
        EnableStipple(StippleDash);
    else if (smooth)
        SetBlendMode(-1.0);
    glBegin(GL_LINE_STRIP);
}

void CDrawThread3dGL::AddVertex(const CPoint2D& point)
{
    glVertex3d(point.x, point.y, 0);
}

void CDrawThread3dGL::EndPolyline(int stipple)
{
    FlushStitches();
    glEnd();
    if (stipple != StippleNone)
        glDisable(GL_LINE_STIPPLE);
    SetBlendMode(1.0);
    ResumeBatch();
}

void CDrawThread3dGL::BeginPoints(const COutlineDrawParams& params, std::int32_t colour, double size)
{
    if (++m_nPointLevel > 1)
        return;
    SuspendBatch();
    SelectColor(colour, params, KindFlat);
    if (size != 1)
        glPointSize(static_cast<GLfloat>(size));
    glBegin(GL_POINTS);
}

void CDrawThread3dGL::EndPoints()
{
    if (m_nPointLevel == 0 || --m_nPointLevel > 0)
        return;
    glEnd();
    glPointSize(1);
    ResumeBatch();
}

void CDrawThread3dGL::DrawBezier(const COutlineDrawParams& params, const CPoint2D& p0, const CPoint2D& p1,
    const CPoint2D& p2, const CPoint2D& p3, std::int32_t colour, int stipple, bool smooth)
{
    std::vector<CPoint2D> points{p0};
    FlattenCubic(p0, p1, p2, p3, points, kBezierResolution);
    points.push_back(p3);
    SuspendBatch();
    SelectColor(colour, params, KindFlat);
    if (stipple != StippleNone)
        EnableStipple(stipple);
    const double previous = smooth ? SetBlendMode(-1.0) : m_dBlend;
    for (int pass = 0; pass < (smooth ? 2 : 1); ++pass) {
        glBegin(GL_LINE_STRIP);
        for (const CPoint2D& p : points)
            glVertex3d(p.x, p.y, 0);
        glEnd();
    }
    if (smooth)
        SetBlendMode(previous);
    if (stipple != StippleNone)
        glDisable(GL_LINE_STIPPLE);
    ResumeBatch();
}

unsigned CDrawThread3dGL::BeginList()
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    return list;
}

void CDrawThread3dGL::CallList(unsigned list, const CAffineTransformation* transformation)
{
    FlushStitches();
    double m[6] = {1, 0, 0, 0, 1, 0};
    if (transformation)
        transformation->GetMatrix(m);
    const bool identity = m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 1 && m[5] == 0;
    if (identity) {
        glCallList(list);
        return;
    }
    // Column-major: x' = a x + b y + c, y' = d x + e y + f, z unchanged.
    const GLdouble matrix[16] = {m[0], m[3], 0, 0, m[1], m[4], 0, 0, 0, 0, 1, 0, m[2], m[5], 0, 1};
    glPushMatrix();
    glMultMatrixd(matrix);
    glCallList(list);
    glPopMatrix();
}

void CDrawThread3dGL::DeleteList(unsigned list)
{
    glDeleteLists(list, 1);
}

void CDrawThread3dGL::DrawSymbol(const COutlineDrawParams& params, const CPoint2D& centre, int symbol, int sizePixels)
{
    FlushStitches();
    // Design units per pixel, in the units the model is scaled to.
    const double half = sizePixels / 2.0 * LogicalUnitsPerPixel(100) / m_dScale;
    SuspendBatch();
    SelectColor(static_cast<std::int32_t>(kBlack), params, KindFlat);
    glLineWidth(kSymbolLineWidth);
    if (symbol == SymbolEntry) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < kSymbolRingSegments; ++i) {
            const double a = 2 * M_PI * i / kSymbolRingSegments;
            glVertex3d(centre.x + half * std::cos(a), centre.y + half * std::sin(a), 0);
        }
        glEnd();
    } else if (symbol == SymbolExit) {
        glBegin(GL_LINES);
        glVertex3d(centre.x - half, centre.y - half, 0);
        glVertex3d(centre.x + half, centre.y + half, 0);
        glVertex3d(centre.x + half, centre.y - half, 0);
        glVertex3d(centre.x - half, centre.y + half, 0);
        glEnd();
    }
    glLineWidth(1.0f);
    ResumeBatch();
}

} // namespace corvantia
