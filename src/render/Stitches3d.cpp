/*
 * Draws stitches with fixed-pipeline OpenGL, as plain lines in 2D and as stretched thread models
 * in 3D. A flat 3D stitch selects its colour, is tested against the visible and clip rectangles,
 * and goes into the current buffer or, when that declines it, is drawn at once from a display
 * list. Surface stitches bypass the buffer and carry a matrix of their own. Later drawing covers
 * earlier drawing, so buffered stitches are flushed before a 3D stitch is drawn directly. The
 * stitch counter picks model variants, so it has to advance for stitches out of view too.
 */
#include "render/DrawThread3dGL.h"
#include "render/StitchBuffers.h"
#include "render/gl/GlHeaders.h"

#include "geometry/points/Vector3.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvantia {

namespace {

// Length the low models are built at; a stitch 90 long is drawn with one stretched by 90 / 60 =
// 1.5.
constexpr double kLowModelLength = 60.0;
// Length of one segment of the medium and twisted models, which come in whole numbers of segments.
constexpr double kSegmentLength = 20.0;
/// Luminance above which a colour takes the lighter fibre texture.
constexpr double kLightColour = 200.0;
/// Software drawing shows colours a little darker; they are lifted by this factor.
constexpr double kSoftwareLift = 1.1;
/// Height of the light over the fabric at small zooms.
constexpr double kLightHeight = 500.0;

// The weights add up to 1, so the result stays within 0 to 255. Pure yellow gives about 236.6 and
// counts as light; pure green gives about 182.4 and does not.
double Luminance(int r, int g, int b)
{
    return 0.2125 * r + 0.7154 * g + 0.0721 * b;
}

// Expects top to be the larger y. Touching edges count as overlapping, so a horizontal 2D stitch,
// whose rectangle has no height, is still found.
bool Overlaps(const CRect2D& a, const CRect2D& b)
{
    return std::max(a.left, b.left) <= std::min(a.right, b.right)
        && std::max(a.bottom, b.bottom) <= std::min(a.top, b.top);
}

// DrawStitch3d reads four exact zeros as "no clip set"; a rectangle without area anywhere else is
// not empty in this sense.
bool IsEmpty(const CRect2D& r)
{
    return r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0;
}

/// Stitches that are neither column nor fill stitches are drawn this much thinner on a surface at low detail.
constexpr double kThinSurfaceStitch = 0.6;
/// Short stitches rise less from the surface than long ones.
constexpr double kShortStitchModel = 20.0;
constexpr double kShortStitchRise = 0.25;
constexpr double kLongStitchRise = 0.5;

Vector3 Normalised(const Vector3& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector without direction becomes the z axis instead of being divided by zero.
    if (length == 0)
        return {0, 0, 1};
    return {v.x / length, v.y / length, v.z / length};
}

/// The normal a surface stitch's model is raised along: the mean of the end normals, leaned away from the
/// stitch's midpoint direction.
Vector3 SurfaceStitchNormal(const Vector3& from, const Vector3& to, const Vector3& fromNormal, const Vector3& toNormal)
{
    const Vector3 mean{
        (fromNormal.x + toNormal.x) / 2, (fromNormal.y + toNormal.y) / 2, (fromNormal.z + toNormal.z) / 2};
    const Vector3 middle{(from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2};
    const double length = std::sqrt(middle.x * middle.x + middle.y * middle.y + middle.z * middle.z);
    if (length == 0)
        return Normalised(mean);
    // The z term is added where x and y are subtracted because surface stitches are drawn with
    // their z negated.
    return Normalised({mean.x - middle.x / length, mean.y - middle.y / length, mean.z + middle.z / length});
}

} // namespace

// Picks the display list for a stitch and the factor that stretches its model to the stitch's
// length. The variant comes from the stitch counter, so the same counter value, length and zoom
// give the same model again.
void CDrawThread3dGL::ChooseStitchModel(double length, int& list, double& scale, int zoom) const
{
    const int variant = m_nStitchSequence % ModelVariants;
    // Pictures of designs have the low models alone.
    if (zoom < m_options.m_nEffectiveHighDetailZoom || (m_bBitmapMode && m_target)) {
        list = LowModelBase + variant;
        scale = length / kLowModelLength;
        return;
    }
    if (zoom >= m_options.m_nHighDetailZoom && m_bTwistsBuilt && m_options.m_bEnableTwists) {
        // Rounds to the nearest whole segment: length 47 gives g = 2 and scale 47 / 40 = 1.175.
        // Below length 10 g is 0, which selects a model 10 long; above the largest g the longest
        // model is stretched further.
        const int g = std::min(static_cast<int>(std::floor(length / kSegmentLength + 0.5)), MediumSegments);
        list = TwistedFineBase + g + (zoom < m_options.m_nFivePlyZoom ? TwistedCoarseBase - TwistedFineBase : 0);
        scale = g == 0 ? length / 10.0 : length / (kSegmentLength * g);
        return;
    }
    // Medium models start at one segment, so a stitch of length 5 shrinks that one to a scale of
    // 0.25 instead of dividing by zero.
    const int g = std::clamp(static_cast<int>(std::floor(length / kSegmentLength + 0.5)), 1, MediumSegments);
    list = MediumModelBase + ModelVariants * g + variant;
    scale = length / (kSegmentLength * g);
}

int CDrawThread3dGL::DrawStitch3d(COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to)
{
    const std::int32_t colour = static_cast<std::int32_t>(params.GetColor());
    // A colour whose key is the cached one would change nothing.
    if (StitchColorKey(colour, params) != m_nColorKey || (!m_b3D && params.m_bDimmed)) {
        SuspendBatch();
        SelectColor(colour, params, KindStitch);
        ResumeBatch();
    }
    // Counted before the view test, so that panning or a partial update does not change the
    // variants of the stitches that follow.
    ++m_nStitchSequence;

    const double reach = ThreadReach();
    // Widened by the thread's reach on all sides, so a stitch whose centre line lies just outside
    // the view still shows its edge.
    const CRect2D stitch(std::min(from.x, to.x) - reach, std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach,
        std::min(from.y, to.y) - reach);
    const bool inView = Overlaps(stitch, m_visibleRect);
    const bool inClip = IsEmpty(m_clipRect) || Overlaps(stitch, m_clipRect);
    if (!inView || !inClip) {
        ++m_nCulled;
        // A stitch in view but outside a partial update still goes into its object's buffer, which the scissor
        // keeps to the update: the buffer stays the one that a whole frame draws.
        if (inView && m_b3D)
            LayModelledStitch(from, to, params.m_nZoom);
        return 0;
    }
    ++m_nDrawn;

    if (!m_b3D) {
        // At level 0 the stitch opens and closes its own pair of lines; at other levels it only
        // adds vertices, so a GL_LINES batch must already be open.
        if (m_nLineLevel == 0)
            glBegin(GL_LINES);
        glVertex3d(from.x, from.y, 0);
        glVertex3d(to.x, to.y, 0);
        if (m_nLineLevel == 0)
            glEnd();
        return 1;
    }
    if (LayModelledStitch(from, to, params.m_nZoom))
        return 1;
    // Depth testing is off: stitches laid before this one are drawn first.
    FlushStitches();
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    int list = 0;
    double scale = 0;
    ChooseStitchModel(length, list, scale, params.m_nZoom);
    const bool lowModel = list >= LowModelBase && list < LowModelBase + ModelVariants;
    // Low and high models are built at different widths, and the scale across the thread has to
    // divide by the one that belongs to the chosen list.
    const double built = lowModel ? m_dLowBuiltWidth : m_dHighBuiltWidth;
    // Models run along +y while atan2 measures from +x, hence the 90 degrees taken off: a stitch
    // to the right has direction 0 and is turned by -90.
    const double angle = dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx) * 180.0 / M_PI - 90.0;
    glPushMatrix();
    glTranslated(from.x, from.y, 0);
    glRotated(angle, 0, 0, 1);
    glScaled(m_options.m_dThreadWidth / built, scale, 1);
    glCallList(list);
    glPopMatrix();
    return 1;
}

double CDrawThread3dGL::ThreadReach() const
{
    // Ribbons, tubes and twisted strands lie within half the thread's width beside the stitch; a twisted model's
    // start disc, stretched along with its stitch, within the whole width beyond its start.
    return m_b3D ? m_options.m_dThreadWidth : 0.0;
}

// Only the list goes into the record; the scale is dropped, as the end points already fix the
// length. The counter must have been advanced first. On false the caller draws the stitch itself,
// and choosing again yields the same model.
bool CDrawThread3dGL::LayModelledStitch(const CPoint2D& from, const CPoint2D& to, int zoom)
{
    int list = 0;
    double scale = 0;
    ChooseStitchModel(std::hypot(to.x - from.x, to.y - from.y), list, scale, zoom);
    return LayStitch(StitchRecord{from.x, from.y, to.x, to.y, list});
}

int CDrawThread3dGL::DrawStitch3dOnSurface(COutlineDrawParams& params, const Vector3& from, const Vector3& to,
    const Vector3& fromNormal, const Vector3& toNormal, double angle, bool fullWidth)
{
    FlushStitches();
    const std::int32_t colour = static_cast<std::int32_t>(params.GetColor());
    if (colour != m_nColorKey || (!m_b3D && params.m_bDimmed)) {
        SuspendBatch();
        SelectColor(colour, params, KindStitch);
        ResumeBatch();
    }
    ++m_nStitchSequence;
    ++m_nDrawn;
    if (!m_b3D) {
        if (m_nLineLevel == 0)
            glBegin(GL_LINES);
        glVertex3d(from.x, from.y, -from.z);
        glVertex3d(to.x, to.y, -to.z);
        if (m_nLineLevel == 0)
            glEnd();
        return 1;
    }
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double dz = from.z - to.z;
    const double plane = std::hypot(dx, dy);
    const double space = std::sqrt(dz * dz + plane * plane) * m_dAreaFactor1;
    // A stitch without length is counted but not drawn, since the steps below divide by this
    // length and by the scale made from it.
    if (space == 0)
        return 1;
    int list = 0;
    double scale = 0;
    ChooseStitchModel(space, list, scale, params.m_nZoom);
    // Undoes the scaling to get the chosen model's own length back, for example 60 for a low
    // model.
    const double modelLength = space / scale;
    const double along = scale * plane / space;

    const bool lowModel = list >= LowModelBase && list < LowModelBase + ModelVariants;
    double width = m_options.m_dThreadWidth / (lowModel ? m_dLowBuiltWidth : m_dHighBuiltWidth);
    // The factor grows from 1 at angle 0 to m_dAreaFactor2 at a right angle; with m_dAreaFactor2 =
    // 3 and a sine of 0.5 it is 2.
    width = (std::abs(std::sin(angle)) * (m_dAreaFactor2 - 1) + 1) * width / m_dAreaFactor1;
    if (!fullWidth && params.m_nZoom < m_options.m_nEffectiveHighDetailZoom)
        width *= kThinSurfaceStitch;
    // The shortest twisted model, 10 long, falls under the limit and rises by a quarter of the
    // width factor; a low model, 60 long, rises by half.
    const double rise = (modelLength < kShortStitchModel ? kShortStitchRise : kLongStitchRise) * width;
    const Vector3 normal = SurfaceStitchNormal(from, to, fromNormal, toNormal);

    const double beta = std::atan2(dy, dx) - M_PI / 2;
    const double c = std::cos(beta);
    const double s = std::sin(beta);
    // Stored column by column, as OpenGL expects: the model's x goes across the thread, its y
    // along the stitch, its z along the raised normal, and the last column is the start point. A
    // model point at y = modelLength lands on `to`, because along * modelLength equals plane and
    // dz / modelLength * modelLength equals dz.
    const GLdouble matrix[16] = {width * c, width * s, 0, 0, -s * along, c * along, dz / modelLength, 0,
        rise * normal.x, rise * normal.y, rise * normal.z, 0, from.x, from.y, -from.z, 1};
    glPushMatrix();
    glMultMatrixd(matrix);
    glCallList(list);
    glPopMatrix();
    return 1;
}

std::int32_t CDrawThread3dGL::DrawObjectCached(COutlines& object, std::int32_t colour, COutlineDrawParams& params)
{
    if (!m_b3D)
        BeginLines();
    m_dRibbonHalfWidth = (params.m_nZoom < m_options.m_nEffectiveHighDetailZoom ? m_options.m_dLowDetailThreadWidth
                                                                                : m_options.m_dThreadWidth)
        / 2;
    // The object's stitches alone: its needle points and other marks are drawn over the frame by their callers.
    const int marks = std::exchange(params.m_bDrawMarks, 0);
    const int sequence = m_nStitchSequence;
    // Hidden stitches are drawn in bitmap mode only, yet the counter below moves on for them as
    // well.
    if (m_bBitmapMode || object.m_bShowStitches) {
        BeginObjectStitches(&object);
        object.Draw(params);
        EndObjectStitches();
    }
    // A drawn object moves the stitch counter as far as one out of view does, so that the stitches after it keep
    // their look whatever the view shows.
    m_nStitchSequence = sequence + object.GetStitchCount();
    params.m_bDrawMarks = marks;
    if (!m_b3D)
        EndLines();
    return colour;
}

// Sets the lit material for a colour that holds red in its lowest byte, then green, then blue. The
// kind decides on texture, darkening and gloss.
void CDrawThread3dGL::SelectLitColor(std::int32_t colour, const COutlineDrawParams& params, int kind)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    if (m_dBlend != 1.0)
        SetBlendMode(1.0);
    int r = colour & 0xFF;
    int g = (colour >> 8) & 0xFF;
    int b = (colour >> 16) & 0xFF;
    // Measured before the lift and the darkening, so neither can switch a colour to the other
    // fibre texture.
    const double y = Luminance(r, g, b);
    const bool textures = m_options.m_bEnableTextures != 0;
    if (textures && m_bGenericFormat) {
        r = std::min(255, static_cast<int>(r * kSoftwareLift));
        g = std::min(255, static_cast<int>(g * kSoftwareLift));
        b = std::min(255, static_cast<int>(b * kSoftwareLift));
    }
    if (kind == KindStitch && textures)
        glBindTexture(GL_TEXTURE_2D, y > kLightColour ? m_lightTexture : m_darkTexture);
    if (kind == KindTexturedFill && textures) {
        auto darken = [&](double factor) {
            r = static_cast<int>(r * factor);
            g = static_cast<int>(g * factor);
            b = static_cast<int>(b * factor);
        };
        if (y > kLightColour)
            darken(0.8);
        // Starts at 0.8 and deepens with zoom: 225 gives 0.8 to the power 1.5, about 0.72, and
        // from 300 on it stays at 0.64.
        darken(params.m_nZoom > 150 ? std::pow(0.8, std::min(params.m_nZoom / 150.0, 2.0)) : 0.8);
    }
    const GLfloat diffuse[4] = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    const GLfloat black[4] = {0, 0, 0, 1};
    double shininess = m_options.m_dShininess;
    // Without textures such a fill shows its plain colour through emission alone, with no
    // influence from the lights.
    if (kind == KindTexturedFill && !textures) {
        const GLfloat zero[4] = {0, 0, 0, 0};
        glMaterialfv(GL_FRONT, GL_SPECULAR, zero);
        glMaterialfv(GL_FRONT, GL_AMBIENT, zero);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, zero);
        glMaterialfv(GL_FRONT, GL_EMISSION, diffuse);
        glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(shininess));
        return;
    }
    float k = 0;
    // The same zoom and option test by which ChooseStitchModel takes twisted models; keep the two
    // in step so that the stronger gloss goes with the twisted strands.
    if (kind == KindStitch && params.m_nZoom >= m_options.m_nHighDetailZoom && m_bTwistsBuilt
        && m_options.m_bEnableTwists) {
        k = static_cast<float>(m_options.m_dSpecularLevel);
        shininess *= 0.4;
    } else if (kind == KindStitch) {
        k = static_cast<float>(m_options.m_dSpecularLevel * 0.3f);
    } else {
        shininess /= 2;
    }
    const GLfloat specular[4] = {k, k, k, k};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    // OpenGL accepts exponents from 0 to 128 and rejects larger ones with an error, leaving the
    // old value in place.
    glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(std::min(shininess, 128.0)));
    glMaterialfv(GL_FRONT, GL_AMBIENT, diffuse);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
}

// Places the light relative to the rectangle and sets the state the lit models rely on. OpenGL
// transforms a light position by the modelview matrix current at the call, so the view must be set
// up beforehand.
void CDrawThread3dGL::SetupLights(const CRect2D& rect, int zoom)
{
    glShadeModel(GL_SMOOTH);
    const GLfloat white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 50);
    const auto e = static_cast<GLfloat>(m_options.m_dLightLevel);
    const GLfloat level[4] = {e, e, e, 1};
    // The rectangle may come either way up; sorting the two edges keeps the height from turning
    // negative.
    const double top = std::max(rect.top, rect.bottom);
    const double bottom = std::min(rect.top, rect.bottom);
    const double width = rect.right - rect.left;
    const double height = top - bottom;
    double z = zoom <= 100 ? kLightHeight : kLightHeight * m_options.m_dLightHeight;
    if (m_options.m_bTubeMode)
        z = 2 * height;
    const GLfloat position[4] = {static_cast<GLfloat>(rect.left + width * m_options.m_dLightX),
        static_cast<GLfloat>(top - height * m_options.m_dLightY), static_cast<GLfloat>(z), 1};
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_AMBIENT, level);
        glLightfv(light, GL_DIFFUSE, level);
        glLightfv(light, GL_SPECULAR, white);
        glLightfv(light, GL_POSITION, position);
    }
    // Stitch models are scaled unevenly, which also changes the length of their normals; without
    // this the brightness would vary with the stitch's length.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glDisable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_COLOR_MATERIAL);
    // Mirroring reverses the winding of each face, so the front side is swapped with it; otherwise
    // culling would remove the faces turned to the viewer.
    glFrontFace(m_bMirror ? GL_CCW : GL_CW);
}

} // namespace corvantia
