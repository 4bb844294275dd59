#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"

#include "geometry/transform/AffineTransformation.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Room in front of and behind the surface, in design units, so that the threads' rise is not cut off.
constexpr double kDepthRoom = 120.0;
/// The cross-sections of threads on a surface are closed all round.
constexpr int kClosedCrossSections = 2;
/// The nearest the near plane may come to the eye, as a share of the surface's least depth.
constexpr double kLeastNearShare = 0.01;

double SignOf(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

} // namespace

bool CDrawThread3dGL::BeginAreaProjection(const AreaProjection& projection)
{
    const CRect2D& view = m_visibleRect;
    const double width = std::abs(view.right - view.left);
    const double height = std::abs(view.top - view.bottom);
    if (!HasContext() || !projection.fromPixels || !(projection.distance > 0) || m_areaProjection.active || width == 0
        || height == 0 || !(projection.lengthFactor > 0))
        return false;
    SuspendBatch();
    double m[6];
    projection.fromPixels->GetMatrix(m);
    const double sx = m[0];
    const double sy = m[4];
    const double room = kDepthRoom / projection.lengthFactor;
    const double farPlane = projection.farDepth + 1 + room;
    // The room in front must not reach the eye, where the perspective has no meaning.
    const double nearPlane
        = std::max(projection.nearDepth - 1 - room, std::max(projection.nearDepth, 1.0) * kLeastNearShare);
    const double d = projection.distance;
    // The picture's translation moves what the focus sees as well as its scale does.
    GLdouble matrix[16] = {};
    matrix[0] = std::abs(sx) * 2 * d / width;
    matrix[5] = std::abs(sy) * 2 * d / height;
    matrix[8] = (view.right + view.left - 2 * m[2]) / width;
    matrix[9] = (view.top + view.bottom - 2 * m[5]) / height;
    matrix[10] = (nearPlane + farPlane) / (nearPlane - farPlane);
    matrix[11] = -1;
    matrix[14] = 2 * nearPlane * farPlane / (nearPlane - farPlane);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(matrix);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScaled(SignOf(sx), SignOf(sy), 1);
    glDisable(GL_DEPTH_TEST);

    m_areaProjection = {true, m_bMirror, m_options.m_nFullRound};
    if (sy < 0)
        m_bMirror = !m_bMirror;
    glColor3d(0, 0, 0);
    m_dAreaFactor1 = projection.lengthFactor;
    m_dAreaFactor2 = projection.widthFactor;
    glFrontFace(m_bMirror ? GL_CCW : GL_CW);
    m_options.m_nFullRound = kClosedCrossSections;
    SetRenderMode(ModeSurface);
    ResumeBatch();
    return true;
}

void CDrawThread3dGL::EndAreaProjection()
{
    if (!m_areaProjection.active)
        return;
    SuspendBatch();
    m_dAreaFactor1 = 1.0;
    m_dAreaFactor2 = 1.0;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    m_options.m_nFullRound = m_areaProjection.fullRound;
    m_bMirror = m_areaProjection.mirror;
    glFrontFace(m_bMirror ? GL_CCW : GL_CW);
    m_areaProjection = {};
    SetRenderMode(ModePlane);
    ResumeBatch();
}

} // namespace corvantia
