/*
 * Draws filled and stroked outlines and whole pictures with OpenGL, keeping their tessellated
 * fills and uploaded textures for reuse. An outline is culled, split into contours, tessellated or
 * replayed from a display list, then stroked. Fill lists sit in m_fillLists under a checksum of
 * the untransformed points, and textures sit in m_pictureTextures under text keys; a fill list
 * names the picture texture it was built with. The collector at the end recomputes checksums from
 * the scene and drops lists whose outlines are gone, taking a texture along once no other list
 * names it. Creating and deleting these GL names needs the context to be current.
 */
#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"

#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "render/RenderTarget.h"
#include "render/resources/BitmapResources.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>

namespace corvantia {

namespace {

/// Rows of the 32 x 32 polygon stipples, repeated down the pattern.
constexpr std::uint32_t kThreeEighthsRows[4] = {0xAAAAAAAA, 0x44444444, 0xAAAAAAAA, 0x11111111};
// A set bit draws its pixel: here 16 of 32 in one row and none in the next, 16/64 or a quarter.
// The rows above set 16, 8, 16 and 8 bits, 48/128 or three eighths.
constexpr std::uint32_t kQuarterRows[2] = {0xAAAAAAAA, 0x00000000};
/// Tile sides: from this power of two upward, and at most this much unless the caller gives a limit.
constexpr int kMinTile = 64;
constexpr int kMaxTile = 256;
/// A rotated shape is culled by the square that holds it in any turn.
constexpr double kDiagonal = 1.414;
/// The sparkle texture: its side in texels, and how often it repeats across its own side in design units.
constexpr int kSequinTextureSide = 128;
constexpr double kSequinTextureRepeat = 2.0;
constexpr const char* kSequinTextureKey = "SequinTexture";
/// A fill's picture goes up as one texture of at most this side.
constexpr int kFillTextureLimit = 1024;

/// Picture textures of fills are kept under the picture's content, so that a changed picture is never shown
/// with the textures of the old one.
std::string FillTextureKey(const Picture& picture)
{
    return "fill " + std::to_string(picture.Revision());
}

using Contour = std::vector<CPoint2D>;

// Style 2 picks the quarter pattern and any other value the three-eighths one, so the caller has
// to test the style first. The stipple stays enabled until the caller turns it off.
void EnableFillStipple(int style)
{
    GLubyte pattern[128];
    for (int row = 0; row < 32; ++row) {
        const std::uint32_t bits = style == 2 ? kQuarterRows[row % 2] : kThreeEighthsRows[row % 4];
        // Bytes are written from the highest bits down, which gives the same pattern on machines
        // of either byte order. A row is exactly four bytes, so an unpack alignment of 1 or 4
        // reads it alike.
        for (int b = 0; b < 4; ++b)
            pattern[row * 4 + b] = static_cast<GLubyte>(bits >> (24 - 8 * b));
    }
    glPolygonStipple(pattern);
    glEnable(GL_POLYGON_STIPPLE);
}

/// The contours of a point list: a new one at the first point and at every outline start.
std::vector<Contour> Contours(const std::vector<DigitizePt>& points, const CGeneralTransformation* transformation)
{
    std::vector<Contour> contours;
    for (const DigitizePt& point : points) {
        if (contours.empty() || point.GetKind() == PointKind::OutlineStart)
            contours.emplace_back();
        // The point is a copy, so the transformation leaves the caller's outline as it was, and a
        // checksum taken later still describes the untransformed shape.
        CPoint2D p = point.GetPoint();
        if (transformation)
            transformation->TransformPoint(p);
        contours.back().push_back(p);
    }
    return contours;
}

/// Vertices the tessellator makes where contours cross; they live until the shape is drawn.
struct TessState {
    // A list, because the tessellator keeps the address of each combined vertex while more are
    // added; a growing vector would move the earlier ones.
    std::list<std::array<GLdouble, 3>> combined;
    // Texture repeats per design unit along x and y, used only when textured is set.
    double sx = 0;
    double sy = 0;
    bool textured = false;
};

// The second argument is the TessState given to gluTessBeginPolygon. Texture coordinates come
// straight from the position, so inside a display list the scale of that moment is baked in, and a
// list made for another scale can't be reused.
void TessVertex(void* data, void* polygon)
{
    const auto* v = static_cast<const GLdouble*>(data);
    const auto* state = static_cast<const TessState*>(polygon);
    if (state->textured) {
        glTexCoord2d(v[0] * state->sx, v[1] * state->sy);
        glNormal3d(0, 0, 1);
    }
    glVertex3dv(v);
}

// Called where edges cross or points coincide. The weights and neighbouring vertices can be
// ignored, since texture coordinates follow from the position alone. The position is rounded to
// float but stored as doubles, because TessVertex reads GLdouble.
void TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* polygon)
{
    auto* state = static_cast<TessState*>(polygon);
    state->combined.push_back(
        {static_cast<GLfloat>(coords[0]), static_cast<GLfloat>(coords[1]), static_cast<GLfloat>(coords[2])});
    *out = state->combined.back().data();
}

void TessBegin(GLenum type)
{
    glBegin(type);
}

void TessEnd()
{
    glEnd();
}

/// The fill of the contours through the tessellator; the last point of each contour closes it and is left out.
void Tessellate(const std::vector<Contour>& contours, TessState& state)
{
    // The array is filled completely before the first pointer into it is handed out, and it
    // outlives gluTessEndPolygon: the tessellator reads the vertices only by address, and a later
    // push_back could move them.
    std::vector<std::array<GLdouble, 3>> vertices;
    for (const Contour& c : contours)
        for (const CPoint2D& p : c)
            vertices.push_back({p.x, p.y, 0});
    GLUtesselator* tess = gluNewTess();
    // With several contours the odd rule turns a contour inside another into a hole. A single
    // contour uses the nonzero rule, so that a loop overlapping itself in the same direction stays
    // filled.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, contours.size() > 1 ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void (*)()>(&TessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(&TessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void (*)()>(&TessEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&TessCombine));
    gluTessBeginPolygon(tess, &state);
    std::size_t at = 0;
    for (const Contour& c : contours) {
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i + 1 < c.size(); ++i)
            gluTessVertex(tess, vertices[at + i].data(), vertices[at + i].data());
        gluTessEndContour(tess);
        // The offset moves on by the full contour size although one vertex fewer was submitted.
        // For contours of 5 and 4 points, 4 and 3 vertices go in, and the second contour starts at
        // index 5.
        at += c.size();
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
}

// An outline start counts as closed whatever its points are; otherwise the first and last points
// must be exactly equal, with no tolerance, and a lone point is open.
bool ClosedContour(const Contour& c, bool startsOutline)
{
    return startsOutline || (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y);
}

/// The two edges of a wide outline's contour, each segment offset by the half width to either side.
std::array<Contour, 2> OffsetEdges(const Contour& c, bool closed, double halfWidth)
{
    // From (0,0) to (10,0) with half width 2 the normal is (0,-2), so the first edge gets (0,-2)
    // and (10,-2) and the second (0,2) and (10,2). Segments of no length are skipped, as they have
    // no direction and would divide by zero.
    std::array<Contour, 2> edges;
    for (std::size_t i = 1; i < c.size(); ++i) {
        const double dx = c[i].x - c[i - 1].x;
        const double dy = c[i].y - c[i - 1].y;
        const double length = std::hypot(dx, dy);
        if (length == 0)
            continue;
        const CPoint2D n{dy / length * halfWidth, -dx / length * halfWidth};
        edges[0].insert(edges[0].end(), {c[i - 1] + n, c[i] + n});
        edges[1].insert(edges[1].end(), {c[i - 1] - n, c[i] - n});
    }
    if (closed)
        for (Contour& edge : edges)
            if (!edge.empty())
                edge.push_back(edge.front());
    return edges;
}

/// A wide outline as one quad strip per contour: each segment offset to both sides, neighbours meeting in bevels.
void WideOutline(const std::vector<Contour>& contours, const std::vector<bool>& closed, double halfWidth)
{
    // Each segment adds its start pair and its end pair to the strip. The quad between the end
    // pair of one segment and the start pair of the next is what fills the corner. A contour
    // without a segment of some length emits no vertices.
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const Contour& c = contours[k];
        glBegin(GL_QUAD_STRIP);
        bool any = false;
        CPoint2D first[2];
        for (std::size_t i = 1; i < c.size(); ++i) {
            const double dx = c[i].x - c[i - 1].x;
            const double dy = c[i].y - c[i - 1].y;
            const double length = std::hypot(dx, dy);
            if (length == 0)
                continue;
            const CPoint2D n{dy / length * halfWidth, -dx / length * halfWidth};
            const CPoint2D quad[4] = {c[i - 1] + n, c[i - 1] - n, c[i] + n, c[i] - n};
            if (!any) {
                first[0] = quad[0];
                first[1] = quad[1];
                any = true;
            }
            for (const CPoint2D& p : quad)
                glVertex3d(p.x, p.y, 0);
        }
        // Repeating the first pair makes the last corner's bevel too; it needs at least one real
        // segment, or the pair would be unset.
        if (any && closed[k]) {
            glVertex3d(first[0].x, first[0].y, 0);
            glVertex3d(first[1].x, first[1].y, 0);
        }
        glEnd();
    }
}

void LineStrips(const std::vector<Contour>& contours)
{
    for (const Contour& c : contours) {
        glBegin(GL_LINE_STRIP);
        for (const CPoint2D& p : c)
            glVertex3d(p.x, p.y, 0);
        glEnd();
    }
}

// Both rectangles must be in order, left up to right and bottom up to top. Touching edges count as
// overlap, so a flat or zero-width shape is not culled for its lack of area.
bool Overlap(const CRect2D& a, const CRect2D& b)
{
    return std::max(a.left, b.left) <= std::min(a.right, b.right)
        && std::max(a.bottom, b.bottom) <= std::min(a.top, b.top);
}

/// Whether a shape of this object keeps its fill as a compiled list.
bool KeepsFillList(const COutlines* object)
{
    // Shapes drawn without an object have nothing in the scene to keep a list alive, so they are
    // tessellated at each draw.
    if (!object)
        return false;
    const int type = object->ObjectType();
    return object->IsVectorObject() || type == ObjectTypeCode::kOutlineGroup || type == ObjectTypeCode::kApplique;
}

} // namespace

// DrawOutline3d and CollectShapeKeys must both hash the same untransformed points through this
// method, or a live outline's list would look unused. The coordinates go in bit for bit: any
// change in position changes the input, and even 0.0 and -0.0 differ.
std::uint32_t CDrawThread3dGL::OutlineChecksum(const std::vector<DigitizePt>& points)
{
    // FNV-1a over the kinds and the exact positions.
    std::uint32_t hash = 2166136261u;
    auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
    };
    for (const DigitizePt& point : points) {
        const int kind = point.GetKind();
        const CPoint2D p = point.GetPoint();
        mix(&kind, sizeof kind);
        mix(&p.x, sizeof p.x);
        mix(&p.y, sizeof p.y);
    }
    return hash;
}

void CDrawThread3dGL::DrawOutline3d(COutlineDrawParams& params, std::int32_t penColour, std::int32_t fillColour,
    double penWidth, const std::vector<DigitizePt>& points, COutlines* object, int style, const Picture* picture,
    const CGeneralTransformation* transformation, bool textured)
{
    // The flush stands before the early returns, so it happens even for an outline that is empty
    // or culled.
    FlushStitches();
    if (points.empty())
        return;
    if (object) {
        CRect2D bounds;
        if (!object->GetBoundingRect(bounds, 0))
            return;
        // The bounds may come with their sides swapped, and Overlap needs them in order.
        CRect2D r(std::min(bounds.left, bounds.right), std::max(bounds.left, bounds.right),
            std::max(bounds.top, bounds.bottom), std::min(bounds.top, bounds.bottom));
        if (transformation) {
            CPoint2D a{r.left, r.bottom};
            CPoint2D b{r.right, r.top};
            transformation->TransformPoint(a);
            transformation->TransformPoint(b);
            const CPoint2D centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // A square of side 10 turned by 45 degrees has its two corners 14.14 apart along one
            // axis, which gives a half side of 10. Unturned they are 10 apart on both axes, which
            // gives 7.07, half the diagonal.
            const double half = kDiagonal * std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2;
            r = CRect2D(centre.x - half, centre.x + half, centre.y + half, centre.y - half);
        }
        if (!Overlap(r, m_visibleRect))
            return;
        // A clip rectangle of four zeros means no clipping.
        if (!(m_clipRect.left == 0 && m_clipRect.right == 0 && m_clipRect.top == 0 && m_clipRect.bottom == 0)
            && !Overlap(r, m_clipRect))
            return;
    }
    SuspendBatch();
    // A colour of -1 means none; a picture counts as a fill even without a colour.
    const bool hasFill = fillColour != -1 || picture;
    const bool texturedFill = picture != nullptr || (textured && m_b3D);
    // A textured fill without a picture of its own, such as a sequin's, shows the sparkle texture under light.
    const bool sequinFill = textured && m_b3D && !picture && fillColour != -1;
    const bool textures = m_options.m_bEnableTextures != 0;
    // This saves enable flags only. Blend function, depth function, texture environment, light
    // model and front face are outside it, so they are set back by hand further down.
    glPushAttrib(GL_ENABLE_BIT);
    if (!texturedFill) {
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
    }
    const bool affine = transformation && transformation->IsAffine();
    // An affine transformation goes on the GL matrix and leaves the points alone, so one compiled
    // list serves every placement of the shape. Any other transformation has to be applied point
    // by point.
    const CGeneralTransformation* pointTransform = transformation && !affine ? transformation : nullptr;
    const std::vector<Contour> contours = Contours(points, pointTransform);
    std::vector<bool> closed;
    for (std::size_t k = 0; k < contours.size(); ++k)
        closed.push_back(ClosedContour(contours[k], points.front().GetKind() == PointKind::OutlineStart));

    if (affine) {
        double m[6];
        static_cast<const CAffineTransformation*>(transformation)->GetMatrix(m);
        // GL takes the matrix by columns, while m holds two rows of three. With m = {1, 0, 5, 0,
        // 1, 7} the last column becomes 5, 7, 0, 1, a move by (5,7).
        const GLdouble matrix[16] = {m[0], m[3], 0, 0, m[1], m[4], 0, 0, 0, 0, 1, 0, m[2], m[5], 0, 1};
        glPushMatrix();
        glMultMatrixd(matrix);
    }
    if (hasFill) {
        SelectColor(
            fillColour == -1 ? kWhite : fillColour, params, texturedFill && m_b3D ? KindTexturedFill : KindPlain);
        if (style == FillThreeEighths || style == FillQuarter)
            EnableFillStipple(style);
        // The key is made from the untransformed points, so a list compiled from points already
        // transformed would later be replayed for the wrong shape; such fills are not kept.
        const bool keyed = KeepsFillList(object) && !pointTransform;
        // The offset lets a plain and a textured list of the same outline exist side by side;
        // CollectUnusedLists subtracts it again.
        const std::uint32_t key = OutlineChecksum(points) + (texturedFill ? TexturedKeyOffset : 0);
        const bool pictureFill = picture && !picture->IsEmpty();
        const std::string textureKey = pictureFill ? FillTextureKey(*picture) : std::string();
        auto found = keyed ? m_fillLists.find(key) : m_fillLists.end();
        // A textured list holds texture coordinates for one zoom and one picture.
        if (found != m_fillLists.end() && texturedFill
            && (found->second.zoom != params.m_nZoom || found->second.texture != textureKey)) {
            // This may also delete the picture's textures if no other list names them, so it has
            // to come before set is looked up below; otherwise set could refer to an erased entry.
            // The lookup then builds the textures anew.
            DeleteFillList(found);
            found = m_fillLists.end();
        }
        TessState state;
        const TextureSet* set = nullptr;
        if (pictureFill) {
            auto tiles = m_pictureTextures.find(textureKey);
            if (tiles == m_pictureTextures.end())
                tiles = m_pictureTextures.emplace(textureKey, BuildPictureTiles(*picture, kFillTextureLimit)).first;
            set = &tiles->second;
        } else if (sequinFill) {
            set = &SequinTexture();
        }
        if (set && !set->textures.empty()) {
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, sequinFill && textures ? GL_MODULATE : GL_REPLACE);
            glBindTexture(GL_TEXTURE_2D, set->textures.front());
            state.textured = true;
            if (sequinFill) {
                // 2 / 128 is 0.015625 repeats a unit, so the sparkle repeats every 64 design units
                // at any zoom.
                state.sx = kSequinTextureRepeat / set->width;
                state.sy = kSequinTextureRepeat / set->height;
            } else {
                // One texel a pixel at the zoom the fill is made for.
                const double visibleWidth = m_visibleRect.right - m_visibleRect.left;
                const double visibleHeight = m_visibleRect.top - m_visibleRect.bottom;
                // With 800 pixels showing 400 units, a unit is 2 pixels; a picture 100 pixels wide
                // gets 2 / 100 = 0.02 and repeats every 50 units. The picture's own width is used,
                // not the side of the resampled texture. An empty visible rectangle falls back to
                // one pixel a unit.
                state.sx = (visibleWidth > 0 ? m_nViewportWidth / visibleWidth : 1) / set->width;
                state.sy = (visibleHeight > 0 ? m_nViewportHeight / visibleHeight : 1) / set->height;
            }
        }
        if (sequinFill) {
            // A lit fill takes the second light, so that the threads' light stays as it is. Its face is opaque:
            // the sparkle's alpha would otherwise make it see-through in pictures with a clear background, so the
            // sparkle goes on only in the pass over it.
            glDisable(GL_BLEND);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_CULL_FACE);
            glDisable(GL_LIGHT0);
            glEnable(GL_LIGHT1);
            if (m_bSeparateSpecular)
                glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        }
        unsigned list = 0;
        if (found != m_fillLists.end()) {
            list = found->second.list;
            glCallList(list);
        } else if (keyed) {
            FillList record;
            record.list = glGenLists(1);
            record.key = key;
            // A textured list drawn under a transformation is pinned: CollectUnusedLists keeps it
            // even when its key is not among the scene's outlines.
            record.pinned = texturedFill && transformation;
            record.zoom = params.m_nZoom;
            record.texture = textureKey;
            // Only the vertices, normals and texture coordinates are compiled. Colour, lights and
            // texture state stay outside, which is what lets the sparkle pass replay the same list
            // with other state.
            glNewList(record.list, GL_COMPILE);
            Tessellate(contours, state);
            glEndList();
            glCallList(record.list);
            m_fillLists[key] = record;
            list = record.list;
        } else {
            Tessellate(contours, state);
        }
        if (sequinFill && set && !set->textures.empty()) {
            // The sparkle goes on again in the fill's colour, added to what the light gave.
            m_nColorKey = -1;
            SelectColor(fillColour, params, KindPattern);
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glBindTexture(GL_TEXTURE_2D, set->textures.front());
            // Only fragments at exactly the depth of the first pass get through, so this pass must
            // draw the same vertices under the same matrix. The usual GL_LESS would reject them.
            glDepthFunc(GL_EQUAL);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            // Zero means no list was kept for this fill, so the contours are tessellated a second
            // time.
            if (list)
                glCallList(list);
            else
                Tessellate(contours, state);
            glDisable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthFunc(GL_LESS);
        }
        if (sequinFill) {
            glEnable(GL_LIGHT0);
            glDisable(GL_LIGHT1);
            if (m_bSeparateSpecular) {
                // Both ends count: with textures enabled, zoom 400 still gets the single colour
                // and 401 the separate specular colour.
                const bool single = params.m_nZoom >= m_options.m_nEffectiveHighDetailZoom && params.m_nZoom <= 400;
                glLightModeli(
                    GL_LIGHT_MODEL_COLOR_CONTROL, single && textures ? GL_SINGLE_COLOR : GL_SEPARATE_SPECULAR_COLOR);
            }
        }
        // The stipple would also punch holes in the quads of a wide outline, so it ends before the
        // outline is drawn.
        glDisable(GL_POLYGON_STIPPLE);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    const bool outlineOwnPen = penColour != -1 && penColour != fillColour;
    // When the pen equals the fill colour, a plain untextured fill is still traced in that colour,
    // at width 1 whatever penWidth says. A patterned or textured fill with an equal pen gets no
    // outline.
    const bool outlineInFill = fillColour != -1 && style == FillPlain && !texturedFill;
    if (outlineOwnPen || outlineInFill) {
        const std::int32_t colour = outlineOwnPen ? penColour : fillColour;
        const double width = outlineOwnPen ? penWidth : 1.0;
        m_nColorKey = -1;
        SelectColor(colour, params, KindPlain);
        glDisable(GL_LIGHTING);
        // From width 2 upward the outline is built of quads measured in the shape's own units;
        // anything thinner is drawn as GL lines.
        if (width >= 2) {
            WideOutline(contours, closed, width / 2);
            // Plain wide outlines get smooth edges.
            if (style == FillPlain && !texturedFill && !m_options.m_bBlackBackground) {
                const double previous = SetBlendMode(-1.0);
                for (std::size_t k = 0; k < contours.size(); ++k)
                    for (const Contour& edge : OffsetEdges(contours[k], closed[k], width / 2))
                        LineStrips({edge});
                SetBlendMode(previous);
            }
        } else {
            // The dash marks a patterned style that has no fill colour; dashed lines are left out
            // of the smoothing.
            const bool dashed = style != FillPlain && fillColour == -1;
            const bool smooth = !dashed && !texturedFill && !m_options.m_bBlackBackground;
            if (dashed)
                EnableStipple(StippleDash);
            const double previous = smooth ? SetBlendMode(-1.0) : m_dBlend;
            LineStrips(contours);
            if (smooth)
                SetBlendMode(previous);
            glDisable(GL_LINE_STIPPLE);
        }
    }
    if (affine)
        glPopMatrix();
    glFrontFace(m_bMirror ? GL_CCW : GL_CW);
    glPopAttrib();
    m_nColorKey = -1;
    ResumeBatch();
}

// The set is cached even when loading fails. It then has no textures, DrawOutline3d draws the fill
// without sparkle, and the load is not tried again while the entry exists.
const CDrawThread3dGL::TextureSet& CDrawThread3dGL::SequinTexture()
{
    const auto found = m_pictureTextures.find(kSequinTextureKey);
    if (found != m_pictureTextures.end())
        return found->second;
    TextureSet set;
    set.rows = set.columns = 1;
    set.width = set.height = set.tileWidth = set.tileHeight = kSequinTextureSide;
    unsigned name = 0;
    if (LoadAlphaTexture(BitmapResource::SequinSparkle, name))
        set.textures.push_back(name);
    return m_pictureTextures.emplace(kSequinTextureKey, std::move(set)).first->second;
}

// A positive limit stretches the whole picture into one square texture, -2 keeps it at full size
// in one texture, and any other value cuts it into square tiles of at most kMaxTile. An empty
// picture gives a set without textures.
CDrawThread3dGL::TextureSet CDrawThread3dGL::BuildPictureTiles(const Picture& picture, int limit)
{
    TextureSet set;
    set.width = picture.Width();
    set.height = picture.Height();
    if (picture.IsEmpty())
        return set;
    // For a 300 x 100 picture the side doubles from 64 to 512. A limit of 1024 gives one 512 x 512
    // texture; a limit of -1 cuts the side to 256 and makes 2 columns and 1 row.
    int side = kMinTile;
    while (side < set.width || side < set.height)
        side *= 2;
    if (limit == -2) {
        set.tileWidth = set.width;
        set.tileHeight = set.height;
    } else {
        side = std::min(side, limit > 0 ? limit : kMaxTile);
        set.tileWidth = set.tileHeight = side;
    }
    const bool resample = limit > 0;
    set.columns = resample ? 1 : (set.width - 1) / set.tileWidth + 1;
    set.rows = resample ? 1 : (set.height - 1) / set.tileHeight + 1;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(set.tileWidth) * set.tileHeight * 4);
    // Textures are stored column by column, and DrawPicture finds them by column * rows + row, so
    // the two loops must keep this order.
    for (int column = 0; column < set.columns; ++column) {
        for (int row = 0; row < set.rows; ++row) {
            for (int j = 0; j < set.tileHeight; ++j) {
                for (int i = 0; i < set.tileWidth; ++i) {
                    int x = 0;
                    int y = 0;
                    if (resample) {
                        x = static_cast<int>(std::floor(static_cast<double>(i) / set.tileWidth * set.width + 0.5));
                        y = static_cast<int>(std::floor(static_cast<double>(j) / set.tileHeight * set.height + 0.5));
                    } else {
                        // Neighbouring tiles share one pixel column and row, so that no seam shows between them.
                        x = i + (set.tileWidth - 1) * column;
                        y = j + (set.tileHeight - 1) * row;
                    }
                    // Rounding can step past the edge: a picture 10 pixels wide stretched to 64
                    // texels gives 10 for the last texel, which becomes 9. In tiles, the texels
                    // beyond the picture repeat its last pixel.
                    x = std::min(x, set.width - 1);
                    y = std::min(y, set.height - 1);
                    // Texture rows run from the bottom of the picture.
                    const std::uint32_t argb = picture.Pixel(x, set.height - 1 - y);
                    std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(j) * set.tileWidth + i) * 4;
                    p[0] = static_cast<std::uint8_t>(argb >> 16);
                    p[1] = static_cast<std::uint8_t>(argb >> 8);
                    p[2] = static_cast<std::uint8_t>(argb);
                    p[3] = static_cast<std::uint8_t>(argb >> 24);
                }
            }
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            // Only level 0 is uploaded, and the default minifying filter would need mipmaps, so a
            // filter without them must be set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, 4, set.tileWidth, set.tileHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            set.textures.push_back(name);
        }
    }
    return set;
}

void CDrawThread3dGL::DrawPicture(const COutlineDrawParams& params, const Picture& picture, const std::string& key,
    const CRect2D& rect, const CAffineTransformation* placement, bool dimmed)
{
    SuspendBatch();
    // The textures are found by key alone, without looking at the picture's content; new content
    // under the same key shows only after RemoveObjectLists has dropped the entry.
    auto found = m_pictureTextures.find(key);
    if (found == m_pictureTextures.end())
        found = m_pictureTextures.emplace(key, BuildPictureTiles(picture, m_bFullSizePicture ? -2 : -1)).first;
    const TextureSet& set = found->second;
    if (set.textures.empty()) {
        ResumeBatch();
        return;
    }
    // Unlike in DrawOutline3d, the colour buffer bit is saved too, so the blend function comes
    // back with glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    m_nColorKey = -1;
    SelectColor(dimmed ? 0x7F7F7F : static_cast<std::int32_t>(kWhite), params, KindFlat);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, dimmed ? GL_MODULATE : GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const double left = std::min(rect.left, rect.right);
    const double bottom = std::min(rect.top, rect.bottom);
    const double unitsX = std::abs(rect.right - rect.left) / set.width;
    const double unitsY = std::abs(rect.top - rect.bottom) / set.height;
    // Takes picture pixels, counted from the bottom left, to design units: a 300 pixel picture in
    // a rectangle 60 wide has 0.2 units a pixel. The placement is applied last.
    auto corner = [&](double px, double py) {
        CPoint2D p{left + px * unitsX, bottom + py * unitsY};
        if (placement)
            placement->TransformPoint(p);
        glVertex3d(p.x, p.y, 0);
    };
    for (int column = 0; column < set.columns; ++column) {
        for (int row = 0; row < set.rows; ++row) {
            // The last tile is usually only partly picture. For a width of 300 and tiles of 256,
            // column 1 starts at pixel 255 and s is 45 / 256, so the quad ends at 255 + 45 = 300.
            const double s = column == set.columns - 1
                ? static_cast<double>(set.width - column * (set.tileWidth - 1)) / set.tileWidth
                : 1.0;
            const double t = row == set.rows - 1
                ? static_cast<double>(set.height - row * (set.tileHeight - 1)) / set.tileHeight
                : 1.0;
            const double x0 = (set.tileWidth - 1) * column;
            const double y0 = (set.tileHeight - 1) * row;
            const double x1 = x0 + s * set.tileWidth;
            const double y1 = y0 + t * set.tileHeight;
            glBindTexture(GL_TEXTURE_2D, set.textures[static_cast<std::size_t>(column) * set.rows + row]);
            glColor4d(dimmed ? 0.4 : 1, dimmed ? 0.4 : 1, dimmed ? 0.4 : 1, 1);
            glBegin(GL_QUADS);
            glTexCoord2d(0, 0);
            corner(x0, y0);
            glTexCoord2d(s, 0);
            corner(x1, y0);
            glTexCoord2d(s, t);
            corner(x1, y1);
            glTexCoord2d(0, t);
            corner(x0, y1);
            glEnd();
            if (dimmed) {
                // A white veil washes the dimmed picture out.
                glDisable(GL_TEXTURE_2D);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                // Over an opaque pixel, blending gives 0.4 of its colour plus 0.7: black turns
                // into a light grey of 0.7, and channels from 0.75 upward reach full white.
                glColor4d(1, 1, 1, 0.7);
                glBegin(GL_QUADS);
                corner(x0, y0);
                corner(x1, y0);
                corner(x1, y1);
                corner(x0, y1);
                glEnd();
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glEnable(GL_TEXTURE_2D);
            }
        }
    }
    glPopAttrib();
    m_nColorKey = -1;
    ResumeBatch();
}

// Frees the textures and erases the entry, so a TextureSet reference taken earlier for this key
// must not be used afterwards. An unknown key changes nothing and returns false.
bool CDrawThread3dGL::RemoveObjectLists(const std::string& key)
{
    const auto found = m_pictureTextures.find(key);
    if (found == m_pictureTextures.end())
        return false;
    if (!found->second.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(found->second.textures.size()), found->second.textures.data());
    m_pictureTextures.erase(found);
    return true;
}

CDrawThread3dGL::FillListMap::iterator CDrawThread3dGL::DeleteFillList(FillListMap::iterator record)
{
    glDeleteLists(record->second.list, 1);
    // The name is copied because erase destroys the record, and the search for other users runs
    // after the erase so that the record doesn't count itself. An empty name, as sparkle and plain
    // fills have, removes no texture.
    const std::string texture = record->second.texture;
    const auto next = m_fillLists.erase(record);
    const bool shared = std::any_of(
        m_fillLists.begin(), m_fillLists.end(), [&](const auto& entry) { return entry.second.texture == texture; });
    if (!texture.empty() && !shared)
        RemoveObjectLists(texture);
    return next;
}

// The live keys are plain checksums. A plain list matches directly and a textured one after the
// offset is taken off; unsigned arithmetic wraps, so this undoes the addition even where that
// overflowed.
void CDrawThread3dGL::CollectUnusedLists(const std::set<std::uint32_t>& liveKeys)
{
    for (auto it = m_fillLists.begin(); it != m_fillLists.end();) {
        const FillList& record = it->second;
        // A textured list is kept while its outline lives: it is made again anyway when the zoom or the picture
        // changes, and dropping it after every pass would upload its picture once a frame.
        const bool live = liveKeys.count(record.key) || liveKeys.count(record.key - TexturedKeyOffset);
        if (record.pinned || live)
            ++it;
        else
            it = DeleteFillList(it);
    }
}

namespace {

// Walks groups down to their children and hashes the outlines of vector objects; an object that is
// neither adds no key.
void CollectShapeKeys(const COutlines& object, std::set<std::uint32_t>& keys)
{
    if (const auto* vector = dynamic_cast<const CVectorObject*>(&object)) {
        std::vector<const DigitizePtArray*> outlines;
        vector->CollectShapeOutlines(outlines);
        for (const DigitizePtArray* outline : outlines)
            keys.insert(CDrawThread3dGL::OutlineChecksum(*outline));
    }
    if (const auto* group = dynamic_cast<const CDesign*>(&object))
        for (const auto& child : group->Children())
            CollectShapeKeys(*child, keys);
}

} // namespace

// A scene without designs gives an empty set, and collecting with it drops every list that isn't
// pinned.
std::set<std::uint32_t> CDrawThread3dGL::LiveFillKeys(const RenderScene& scene)
{
    std::set<std::uint32_t> keys;
    if (scene.designs)
        for (const auto& design : *scene.designs)
            CollectShapeKeys(*design, keys);
    return keys;
}

void CDrawThread3dGL::CollectUnusedLists(const RenderScene& scene)
{
    // Deleting lists and textures acts on the current context, so without a target that can be
    // made current the lists stay until a later call. The test for an empty map comes first and
    // spares the context switch.
    if (m_fillLists.empty() || !m_target || !m_target->MakeCurrent())
        return;
    CollectUnusedLists(LiveFillKeys(scene));
}

} // namespace corvantia
