/*
 * Manages the renderer's life and its frames: options, context, models and caches, then the
 * drawing of a scene. Create takes a target and compiles the models, Render draws a frame, and
 * ReleaseContext frees what the context holds. Within Render the view and clip are settled first,
 * BeginScene then clears and sets up projection, background and lights, and DrawScene walks the
 * objects. A frame opened by BeginDraw stays open after Render until EndDraw. The last visible
 * rectangle is kept between frames, because ClipToUpdate decides from it whether a partial redraw
 * is possible.
 */
#include "render/DrawThread3dGL.h"
#include "render/gl/GlHeaders.h"

#include "colors/Oru4Palette.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "render/OffscreenContext.h"
#include "render/StitchBuffers.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr const char* kSettings = "Settings";
/// The depth range of the 3-D projection around the fabric plane, in design units.
constexpr double kNearPlane = 28 * 25.4;
// The planes lie at depths 711.2 and 787.4, and the fabric at 762, which leaves 50.8 units of room
// above the fabric and 25.4 below it.
constexpr double kFarPlane = 31 * 25.4;
constexpr double kFabricDepth = 762.0;
/// Steps along a model's length.
constexpr int kModelSteps = 8;
/// Pixels per inch above which pictures use the round tube model.
constexpr int kTubeResolution = 500;
/// The threshold from which medium models would be used, set so high that pictures never use them.
constexpr int kPictureHighDetailZoom = 5000;
/// The thread width of design pictures when the settings hold none, in tenths of a design unit.
constexpr int kPictureThreadWidthTenths = 35;
/// A partial update draws this much around what changed, in design units; objects are tested widened by one and
/// by the reach of their threads.
constexpr double kUpdateMargin = 2.0;
constexpr double kObjectMargin = 1.0;

// Only four zero sides count as empty. This is how a missing overlap and an unset clip rectangle
// are recognised; a rectangle without width elsewhere is not empty.
bool IsEmptyRect(const CRect2D& r)
{
    return r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0;
}

/// The part two rectangles (left below right, bottom below top) share; an empty rectangle when none.
CRect2D Intersection(const CRect2D& a, const CRect2D& b)
{
    const CRect2D shared(
        std::max(a.left, b.left), std::min(a.right, b.right), std::min(a.top, b.top), std::max(a.bottom, b.bottom));
    // Rectangles that merely touch still share a line: 0 to 10 and 10 to 20 give left 10 and right
    // 10, which is kept.
    if (shared.left > shared.right || shared.bottom > shared.top)
        return CRect2D();
    return shared;
}

// Red sits in the lowest byte of the colour and blue in the third, so 0x0000FF gives 1, 0, 0.
void ColorComponents(std::int32_t colour, double alpha, GLfloat out[4])
{
    out[0] = static_cast<GLfloat>((colour & 0xFF) / 255.0);
    out[1] = static_cast<GLfloat>(((colour >> 8) & 0xFF) / 255.0);
    out[2] = static_cast<GLfloat>(((colour >> 16) & 0xFF) / 255.0);
    out[3] = static_cast<GLfloat>(alpha);
}

} // namespace

// The buffer state exists from the start because ReleaseContext and Render use it without a null
// check.
CDrawThread3dGL::CDrawThread3dGL() : m_stitchBuffers(std::make_unique<StitchBufferState>())
{
}

CDrawThread3dGL::~CDrawThread3dGL()
{
    ReleaseContext();
}

// The thread width is stored as whole tenths, so 38 is read as 3.8. The derived levels are worked
// out last, by ApplyOptions.
void CDrawThread3dGL::LoadOptions(const SettingsProfile& profile)
{
    m_options.m_nHardwareAcceleration = profile.GetInt(kSettings, "bHardwareAcceleration", 2);
    m_options.m_bEnableTwists = profile.GetInt(kSettings, "bEnableTwists2", 0);
    m_options.m_bEnableTextures = profile.GetInt(kSettings, "bEnableTextures", 1);
    m_options.m_bAnimateOnToggle = profile.GetInt(kSettings, "bAnimateOnToggle", 0);
    m_options.m_nAnimateSpeed = profile.GetInt(kSettings, "bAnimateSpeed", 300);
    m_options.m_dThreadWidth = profile.GetInt(kSettings, "dThreadWidth", 38) / 10.0;
    m_options.m_nHighDetailZoom = profile.GetInt(kSettings, "nHighDetailZoom", 175);
    m_options.m_nEffectiveHighDetailZoom = m_options.m_nHighDetailZoom;
    ApplyOptions();
}

void CDrawThread3dGL::SaveOptions(SettingsProfile& profile)
{
    profile.WriteInt(kSettings, "bHardwareAcceleration", m_options.m_nHardwareAcceleration);
    profile.WriteInt(kSettings, "bEnableTwists2", m_options.m_bEnableTwists);
    profile.WriteInt(kSettings, "bEnableTextures", m_options.m_bEnableTextures);
    profile.WriteInt(kSettings, "bAnimateOnToggle", m_options.m_bAnimateOnToggle);
    profile.WriteInt(kSettings, "bAnimateSpeed", m_options.m_nAnimateSpeed);
    // The cast drops what is finer than a tenth: 3.85 is written as 38.
    profile.WriteInt(kSettings, "dThreadWidth", static_cast<int>(m_options.m_dThreadWidth * 10));
    profile.WriteInt(kSettings, "nHighDetailZoom", m_options.m_nHighDetailZoom);
    ApplyOptions();
}

// Recomputes the values that depend on the texture and twist switches; it has to run after either
// switch or the detail zoom changes.
void CDrawThread3dGL::ApplyOptions()
{
    m_options.m_dLightLevel = m_options.m_bEnableTextures ? 0.6 : 0.5;
    m_options.m_dSpecularLevel = m_options.m_bEnableTextures ? 1.0 : 0.7;
    // Twists bring the detailed models in 120 zoom steps earlier, but not below 150: a setting of
    // 400 becomes 280, and 175 becomes 150.
    m_options.m_nEffectiveHighDetailZoom
        = m_options.m_bEnableTwists ? std::max(m_options.m_nHighDetailZoom - 120, 150) : m_options.m_nHighDetailZoom;
}

// The old context goes before the new target is made. A null target is left to the other overload,
// which answers false.
bool CDrawThread3dGL::Create(int width, int height, bool bitmapMode)
{
    ReleaseContext();
    return Create(OffscreenTarget::Create(width, height), bitmapMode);
}

bool CDrawThread3dGL::ResizeTarget(int width, int height)
{
    if (!m_target || !m_target->Resize(width, height))
        return false;
    m_nViewportWidth = width;
    m_nViewportHeight = height;
    // Forgetting the view forces the next frame to be drawn whole. The stored viewport size
    // already equals the new one here, so Render's comparison of sizes would not notice the
    // change.
    m_visibleRect = CRect2D();
    return true;
}

bool CDrawThread3dGL::Create(std::unique_ptr<RenderTarget> target, bool bitmapMode)
{
    m_visibleRect = CRect2D();
    // The old lists and textures belong to the old target's context, so they are deleted before
    // m_target is replaced.
    ReleaseContext();
    m_target = std::move(target);
    // On failure the target is dropped again, so HasContext answers false.
    if (!m_target || !m_target->MakeCurrent()) {
        m_target.reset();
        return false;
    }
    const int width = m_target->Width();
    const int height = m_target->Height();
    m_bBitmapMode = bitmapMode;
    m_options.m_nSwapMode = 0;
    // A software renderer answers as a generic format: its colours are lifted and rubber bands drawn flat.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    m_bGenericFormat = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A missing extension string counts as support, since separate specular colour belongs to
    // OpenGL itself from 1.2 on.
    m_bSeparateSpecular
        = !extensions || std::string(extensions).find("GL_EXT_separate_specular_color") != std::string::npos;
    if (m_bGenericFormat)
        m_options.m_bRubberBanding = 0;
    m_nViewportWidth = width;
    m_nViewportHeight = height;
    glViewport(0, 0, width, height);
    BuildThreadTextures();
    if (m_bBitmapMode)
        m_options.m_bEnableTwists = 0;
    else if (m_options.m_bEnableTwists)
        BuildTwistedStitchModels();
    // Records what was built, so that Render can add the models later and ReleaseContext knows
    // which lists to delete.
    m_bTwistsBuilt = !m_bBitmapMode && m_options.m_bEnableTwists;
    BuildLowStitchModels(kModelSteps);
    // Bitmap mode goes without medium models and digits; ReleaseContext makes the same distinction
    // for the medium lists.
    if (!m_bBitmapMode) {
        BuildMediumStitchModels(kModelSteps, MediumSegments);
        BuildDigitFont();
    }
    m_bModelsBuilt = true;
    return true;
}

// OpenGL objects are deleted only while their context can be made current, but the records are
// cleared in any case, since their names mean nothing in another context. It may be called
// repeatedly or without a target.
void CDrawThread3dGL::ReleaseContext()
{
    if (m_target && m_target->MakeCurrent())
        DropStitchBuffers(true);
    m_stitchBuffers->objects.clear();
    if (m_target && m_target->MakeCurrent() && m_bModelsBuilt) {
        // Frees lists 200 to 263 here and, outside bitmap mode, 364 to 875: the medium range
        // starts one block of 64 above its base and holds eight such blocks.
        glDeleteLists(LowModelBase, ModelVariants);
        if (!m_bBitmapMode)
            glDeleteLists(MediumModelBase + ModelVariants, ModelVariants * MediumSegments);
        // Names 10 to 109 cover both twisted series and stay below the low models at 200; OpenGL
        // ignores names without a list.
        if (m_bTwistsBuilt)
            glDeleteLists(TwistedFineBase - 1, 100);
        if (m_bDigitFontBuilt)
            glDeleteLists(DigitFontBase, 10);
        const GLuint textures[2] = {m_darkTexture, m_lightTexture};
        glDeleteTextures(2, textures);
        for (const auto& [key, record] : m_fillLists)
            glDeleteLists(record.list, 1);
        for (const auto& [key, set] : m_pictureTextures)
            if (!set.textures.empty())
                glDeleteTextures(static_cast<GLsizei>(set.textures.size()), set.textures.data());
        for (const auto& [id, texture] : m_iconTextures)
            if (texture >= 0) {
                const auto name = static_cast<GLuint>(texture);
                glDeleteTextures(1, &name);
            }
    }
    m_iconTextures.clear();
    m_fillLists.clear();
    m_pictureTextures.clear();
    m_bModelsBuilt = false;
    m_bTwistsBuilt = false;
    m_bDigitFontBuilt = false;
    // The target goes last because the deletions above need its context.
    m_target.reset();
}

Picture CDrawThread3dGL::ReadPicture() const
{
    return m_target ? m_target->ReadPicture() : Picture();
}

std::optional<Picture> CDrawThread3dGL::RenderToPicture(const RenderScene& scene, const CRect2D& rect,
    COutlineDrawParams& params, int width, int height, bool blackBackground, int background)
{
    // The picture gets a renderer and context of its own, so no other renderer's options or caches
    // are touched. The options are set before Create, which compiles the thread models.
    CDrawThread3dGL renderer;
    renderer.m_options.m_bBlackBackground = blackBackground ? 1 : 0;
    renderer.m_options.m_dThreadWidth
        = CurrentHost().Profile().GetInt(kSettings, "dThreadWidth", kPictureThreadWidthTenths) / 10.0;
    renderer.m_options.m_nEffectiveHighDetailZoom = kPictureHighDetailZoom;
    const double rectWidth = std::abs(rect.right - rect.left);
    // 254 design units make an inch. For 1000 units, 2000 pixels give 508 per inch and the tube
    // model, while 1900 give 482 and the flat ribbon. A rectangle without width skips the
    // division.
    if (rectWidth > 0 && static_cast<int>(width * 254.0 / rectWidth) > kTubeResolution)
        renderer.m_options.m_bTubeMode = 1;
    if (!renderer.Create(width, height))
        return std::nullopt;
    if (!renderer.Render(scene, params, rect, width, height, background))
        return std::nullopt;
    return renderer.ReadPicture();
}

// Only marks the frame as begun; the next Render moves it to the matching drawing state. A call
// while busy or without a target changes nothing.
void CDrawThread3dGL::BeginDraw(bool animated)
{
    if (m_bBusy || !m_target)
        return;
    m_target->MakeCurrent();
    m_nDrawState = animated ? StateAnimatedBegun : StatePlainBegun;
}

bool CDrawThread3dGL::Render(const RenderScene& scene, COutlineDrawParams& params, const CRect2D& rect, int width,
    int height, int background, const CRect2D* update)
{
    if (m_bBusy || !m_target || !m_target->MakeCurrent())
        return false;
    // A begun frame becomes busy here, so further Render calls answer false until EndDraw. An idle
    // call draws its whole frame at once and never becomes busy.
    if (m_nDrawState == StateAnimatedBegun || m_nDrawState == StatePlainBegun) {
        m_nDrawState = m_nDrawState == StateAnimatedBegun ? StateAnimatedDrawing : StatePlainDrawing;
        m_bBusy = true;
    }
    m_nDrawn = 0;
    m_nCulled = 0;
    m_nStitchSequence = 0;
    m_nColorKey = -1;
    // The level's sign marks a suspended overlay: 2 becomes -2 while the scene is drawn by plain
    // copying, and EndDraw turns it positive again and restores the raster operation.
    if (m_nOverlayLevel > 0) {
        m_nOverlayLevel = -m_nOverlayLevel;
        glDisable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_COPY);
    }
    // The last frame's view and size are taken before they are overwritten, for ClipToUpdate to
    // compare.
    const CRect2D previousView = m_visibleRect;
    const int previousWidth = m_nViewportWidth;
    const int previousHeight = m_nViewportHeight;
    m_nViewportWidth = width;
    m_nViewportHeight = height;
    glViewport(0, 0, width, height);
    // Twists turned on after the context was made get their models now.
    const bool twistsWanted = !m_bBitmapMode && m_options.m_bEnableTwists && m_bModelsBuilt;
    // The twisted models are also made again when the ply factor differs from the one they were
    // built with.
    if ((m_bTwistsBuilt && m_dTwistBuiltPly != m_options.m_dPlyFactor) || (twistsWanted && !m_bTwistsBuilt)) {
        BuildTwistedStitchModels();
        m_bTwistsBuilt = true;
    }
    CRect2D scene2d = rect;
    m_bMirror = false;
    // The sides are put in order, left below right and bottom below top, as Intersection and
    // ClipToUpdate require.
    m_visibleRect = CRect2D(std::min(rect.left, rect.right), std::max(rect.left, rect.right),
        std::max(rect.top, rect.bottom), std::min(rect.top, rect.bottom));
    m_clipRect = CRect2D();
    glDisable(GL_SCISSOR_TEST);
    // Has to follow the new visible rectangle and precede BeginScene: glClear obeys the scissor,
    // so a partial update clears only its own part and the rest of the frame survives.
    const bool partial = update && ClipToUpdate(*update, width, height, previousView, previousWidth, previousHeight);
    StitchBufferState& buffers = *m_stitchBuffers;
    // The pass number tells which objects' buffers this frame used. Buffers made for other thread
    // widths are stale as a whole and are all dropped below.
    ++buffers.pass;
    if (buffers.threadWidth != m_options.m_dThreadWidth || buffers.lowBuiltWidth != m_dLowBuiltWidth
        || buffers.highBuiltWidth != m_dHighBuiltWidth) {
        DropStitchBuffers(true);
        buffers.threadWidth = m_options.m_dThreadWidth;
        buffers.lowBuiltWidth = m_dLowBuiltWidth;
        buffers.highBuiltWidth = m_dHighBuiltWidth;
    }
    BeginScene(scene, scene2d, params, background);
    EnableThreadTexture(params);
    // With the default widths the half width is 2.5 below the detail threshold and 1.9 from the
    // threshold on.
    m_dRibbonHalfWidth = (params.m_nZoom < m_options.m_nEffectiveHighDetailZoom ? m_options.m_dLowDetailThreadWidth
                                                                                : m_options.m_dThreadWidth)
        / 2;
    // In a begun frame the designs are drawn here only when m_bRenderAll asks for it. Buffers are
    // not freed after a partial pass, because that pass skips visible objects outside the clip.
    if (m_nDrawState == StateIdle || params.m_bRenderAll) {
        DrawScene(scene, params);
        // After a whole frame the buffers of objects that are gone, or out of view, are freed.
        if (!partial)
            DropStitchBuffers(false);
    }
    if (m_nDrawState != StateIdle)
        return true;
    glDisable(GL_SCISSOR_TEST);
    glFlush();
    if (m_b3D)
        m_bObjectListsStale = false;
    return true;
}

// Answers 0 unless Render has put a begun frame into its drawing state. In flat mode step 1 opens
// a batch of lines that step 2 has to close, since OpenGL accepts hardly any other call in
// between. Every step but the first flushes.
int CDrawThread3dGL::EndDrawStep(COutlineDrawParams&, int step)
{
    if (m_nDrawState == StateIdle || m_nDrawState == StateAnimatedBegun || m_nDrawState == StatePlainBegun)
        return 0;
    m_target->MakeCurrent();
    if (step == 1) {
        if (!m_b3D) {
            m_nLineLevel = 1;
            glBegin(GL_LINES);
        }
        return 1;
    }
    if (step == 2) {
        m_nLineLevel = 0;
        if (!m_b3D)
            glEnd();
    }
    glFlush();
    return 1;
}

void CDrawThread3dGL::EndDraw()
{
    if (m_target)
        m_target->MakeCurrent();
    if (m_nDrawState == StateAnimatedDrawing || m_nDrawState == StatePlainDrawing)
        m_bBusy = false;
    // Resumes the overlay that Render suspended. With GL_EQUIV, drawing the same thing twice
    // restores the pixels beneath it.
    if (m_nOverlayLevel < 0) {
        m_nOverlayLevel = -m_nOverlayLevel;
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_EQUIV);
    }
    m_nDrawState = StateIdle;
}

// Resetting the colour key as well keeps the next colour selection from being taken as already
// current.
void CDrawThread3dGL::InvalidateObjectLists()
{
    m_bObjectListsStale = true;
    m_nColorKey = -1;
}

void CDrawThread3dGL::BeginScene(
    const RenderScene& scene, const CRect2D& rect, COutlineDrawParams& params, int background)
{
    m_dScale = 1.0;
    m_nColorKey = -1;
    m_b3D = params.m_b3D != 0;
    m_nZoom = params.m_nZoom;
    // The black background is cleared with alpha 0 and the design background with alpha 1, so only
    // the former leaves undrawn pixels transparent.
    if (m_options.m_bBlackBackground) {
        glClearColor(0, 0, 0, 0);
    } else {
        const std::int32_t colour
            = scene.palette ? scene.palette->GetColor(COru4Palette::BackgroundIndex) : COru4Palette::White;
        GLfloat rgba[4];
        ColorComponents(colour, 1.0, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], 1.0f);
    }
    // A new frame buffer holds nothing defined, so it is always cleared: to the background, or to transparent
    // black, which is what a caller's zeroed buffer holds.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_bSeparateSpecular) {
        // With textures on, highlights are added before texturing from the detail threshold up to
        // zoom 400; at other zooms they are added after it, so the texture does not dim them.
        const bool single = params.m_nZoom >= m_options.m_nEffectiveHighDetailZoom && params.m_nZoom <= 400
            && m_options.m_bEnableTextures;
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, single ? GL_SINGLE_COLOR : GL_SEPARATE_SPECULAR_COLOR);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    double bottom = rect.bottom;
    double top = rect.top;
    if (bottom > top)
        std::swap(bottom, top);
    if (m_bMirror)
        std::swap(bottom, top);
    if (!m_b3D) {
        m_bFlatColor = true;
        gluOrtho2D(rect.left, rect.right, bottom, top);
    } else {
        m_bFlatColor = false;
        glOrtho(rect.left, rect.right, bottom, top, kNearPlane, kFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Moves the fabric plane from depth 0 to between the near and far planes; without this the
    // whole design would be clipped away.
    if (m_b3D)
        glTranslated(0, 0, -kFabricDepth);
    params.SetRenderer(this);
    // Drawing code that expects a surface gets a one-pixel picture, which is made once and kept by
    // the renderer.
    if (!params.m_pSurface) {
        if (!m_sink)
            m_sink = std::make_unique<PictureSurface>(1, 1, kWhite);
        params.m_pSurface = m_sink.get();
    }
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    m_dBlend = 1.0;
    // The background is drawn unlit and in flat colour even in 3-D. Afterwards the flat flag
    // follows the mode again and the colour key is reset, so that its white is not mistaken for
    // the current stitch colour.
    if (background != 0) {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        m_bFlatColor = true;
        m_nColorKey = -1;
        SelectColor(static_cast<std::int32_t>(kWhite), params, KindFlat);
        DrawBackground(scene, params, rect, background);
        m_bFlatColor = !m_b3D;
        m_nColorKey = -1;
    }
    if (!m_b3D) {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        return;
    }
    // Comes last because the background pass switches lighting off.
    SetupLights(rect, params.m_nZoom);
}

bool CDrawThread3dGL::ClipToUpdate(
    const CRect2D& update, int width, int height, const CRect2D& previousView, int previousWidth, int previousHeight)
{
    // The whole view is drawn when it moved or changed size, or when the update is empty or covers it all.
    const bool wholeView = update.left <= 0 && update.top <= 0 && update.right >= width && update.bottom >= height;
    const bool empty = update.right <= update.left || update.bottom <= update.top;
    // The comparison is exact on purpose: after the slightest shift the pixels kept from the last
    // frame would no longer fit the new ones.
    const bool moved = previousView.left != m_visibleRect.left || previousView.right != m_visibleRect.right
        || previousView.top != m_visibleRect.top || previousView.bottom != m_visibleRect.bottom;
    if (!m_options.m_bClipping || wholeView || empty || moved || previousWidth != width || previousHeight != height)
        return false;
    const double perPixelX = (m_visibleRect.right - m_visibleRect.left) / width;
    const double perPixelY = (m_visibleRect.top - m_visibleRect.bottom) / height;
    // Pixel rows count down from the top while design units grow upward. In a view 400 pixels high
    // showing 0 to 200 units, a pixel is 0.5 units, so rows 100 to 140 become 150 down to 130.
    const CRect2D changed(m_visibleRect.left + update.left * perPixelX, m_visibleRect.left + update.right * perPixelX,
        m_visibleRect.top - update.top * perPixelY, m_visibleRect.top - update.bottom * perPixelY);
    CRect2D clip = Intersection(changed, m_visibleRect);
    // An update that misses the view altogether falls back to drawing the whole view.
    if (IsEmptyRect(clip))
        return false;
    clip = CRect2D(
        clip.left - kUpdateMargin, clip.right + kUpdateMargin, clip.top + kUpdateMargin, clip.bottom - kUpdateMargin);
    m_clipRect = clip;
    // The scissor, in pixels from the bottom of the frame, covers the clip rectangle whole.
    const int x0 = std::clamp(static_cast<int>(std::floor((clip.left - m_visibleRect.left) / perPixelX)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil((clip.right - m_visibleRect.left) / perPixelX)), 0, width);
    // Rounding outward keeps partly covered pixels inside. In the example above the margin gives
    // 128 to 152 units, so the scissor runs from row 256 to 304, counted from the bottom.
    const int y0
        = std::clamp(static_cast<int>(std::floor((clip.bottom - m_visibleRect.bottom) / perPixelY)), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil((clip.top - m_visibleRect.bottom) / perPixelY)), 0, height);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    return true;
}

// Walks the designs in order and hands the colour from each drawn object to the next, so the order
// of objects matters. Without a design list only the background remains.
void CDrawThread3dGL::DrawScene(const RenderScene& scene, COutlineDrawParams& params)
{
    if (!scene.designs)
        return;
    std::int32_t colour = static_cast<std::int32_t>(params.GetColor());
    for (const auto& design : *scene.designs) {
        for (const auto& object : design->Children()) {
            CRect2D bounds;
            bool visible = object->GetBoundingRect(bounds, 0) != 0;
            if (visible) {
                // The bounds are widened because a thread is broader than the line it follows: an
                // object just outside the view can still show its edge.
                const double margin = kObjectMargin + ThreadReach();
                const CRect2D widened(std::min(bounds.left, bounds.right) - margin,
                    std::max(bounds.left, bounds.right) + margin, std::max(bounds.top, bounds.bottom) + margin,
                    std::min(bounds.top, bounds.bottom) - margin);
                const CRect2D shown = Intersection(widened, m_visibleRect);
                // An empty clip rectangle means that no partial update is running, so the view
                // alone decides.
                visible
                    = !IsEmptyRect(shown) && (IsEmptyRect(m_clipRect) || !IsEmptyRect(Intersection(shown, m_clipRect)));
            }
            // Objects without bounds of their own (colour changes and other functions) still move the colour
            // cursor, so they are drawn; an object outside the view only advances the stitch counter, so that
            // what stays visible keeps its look.
            const bool function = object->ObjectType() < 0;
            if (visible || function)
                colour = DrawObjectCached(*object, colour, params);
            else
                m_nStitchSequence += object->GetStitchCount();
        }
    }
}

} // namespace corvantia
