#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "geometry/points/Vector3.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/graphics/ColorRef.h"
#include "platform/graphics/Picture.h"
#include "platform/numbers/Random.h"
#include "platform/serial/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CGeneralTransformation;
class DigitizePt;
class CDesign;
class COru4Palette;
class COutlineDrawParams;
class COutlines;
class PictureSurface;
class RenderBackground;
class RenderTarget;
class SettingsProfile;
struct ModelMesh;
struct StitchBufferState;
struct StitchRecord;
struct StitchRun;

/// What a renderer draws: the top-level designs in sewing order and the palette whose background is shown.
struct RenderScene {
    const std::vector<std::unique_ptr<CDesign>>* designs = nullptr;
    const COru4Palette* palette = nullptr;
    /// What is shown behind the designs when a background is asked for; none when null.
    RenderBackground* background = nullptr;
};

/// The OpenGL back end of design drawing. Design objects draw through it when the draw parameters carry it: in
/// flat mode stitches are plain lines, in 3-D mode lit, textured threads made from precompiled thread models.
/// It also offers the primitives that objects and tools draw their shapes and feedback with. Everything runs on
/// the caller's thread. It draws into a target: a frame buffer of its own off screen, or one inside a window's
/// context, which the window then shows.
class CDrawThread3dGL : public CObject, public CRenderer3d {
public:
    /// The renderer's options, with the defaults a new renderer has before its settings are read.
    class DrawOptions3d : public CObject {
    public:
        int m_bEnableTwists = 0;
        int m_nEffectiveHighDetailZoom = 170;
        int m_nFullRound = 0;
        int m_nUnused = 800;
        int m_bBlackBackground = 0;
        /// 0 single buffering, 1 double buffering, 20 single buffering for the next frame only.
        int m_nSwapMode = 1;
        int m_bObjectListCaching = 0;
        int m_bEnableTextures = 1;
        double m_dThreadWidth = 3.8;
        double m_dLowDetailThreadWidth = 5.0;
        int m_nHighDetailZoom = 400;
        double m_dLightLevel = 0.6;
        double m_dSpecularLevel = 1.0;
        double m_dUnused = 0.0;
        double m_dLightX = 0.5;
        double m_dLightY = 0.5;
        double m_dLightHeight = 0.7;
        double m_dPlyFactor = 1.0;
        double m_dShininess = 40.0;
        int m_bAnimateOnToggle = 0;
        /// 0 off, 1 on, 2 automatic.
        int m_nHardwareAcceleration = 1;
        int m_nFivePlyZoom = 1000;
        int m_bUseOpenGL = 1;
        int m_bRubberBanding = 1;
        int m_nAnimateSpeed = 300;
        int m_bClipping = 1;
        /// The low-detail thread as a round tube instead of a flat ribbon.
        int m_bTubeMode = 0;
    };

    /// Draw states of a frame.
    static constexpr int StateIdle = 0;
    static constexpr int StateAnimatedBegun = 1;
    static constexpr int StateAnimatedDrawing = 2;
    static constexpr int StatePlainBegun = 11;
    static constexpr int StatePlainDrawing = 12;

    /// A colour argument that keeps the current colour.
    static constexpr std::int32_t KeepColor = -3;

    CDrawThread3dGL();
    ~CDrawThread3dGL() override;
    CDrawThread3dGL(const CDrawThread3dGL&) = delete;
    CDrawThread3dGL& operator=(const CDrawThread3dGL&) = delete;

    DrawOptions3d& Options() { return m_options; }
    const DrawOptions3d& Options() const { return m_options; }
    void LoadOptions(const SettingsProfile& profile);
    void SaveOptions(SettingsProfile& profile);
    void ApplyOptions();
    /// Whether acceleration is asked for and the context draws in software all the same.
    bool AccelerationFailed() const
    {
        return HasContext() && m_options.m_nHardwareAcceleration == 1 && m_bGenericFormat;
    }

    /// Makes the context and a frame buffer of the size, compiles the thread models and textures. Pictures of
    /// designs are made in bitmap mode, which has no twisted models. False when no context can be had.
    bool Create(int width, int height, bool bitmapMode = true);
    /// The same on a target that the caller made, such as a window's.
    bool Create(std::unique_ptr<RenderTarget> target, bool bitmapMode);
    /// A new size for the target's frame buffer; the thread models and caches stay. False when it cannot be had.
    bool ResizeTarget(int width, int height);
    void ReleaseContext();
    bool HasContext() const { return m_target != nullptr; }
    RenderTarget* Target() const { return m_target.get(); }
    /// What the frame buffer holds, rows from the top.
    Picture ReadPicture() const;

    /// Renders the scene's designs into a picture of the pixel size on which the design rectangle is mapped,
    /// y growing upwards. With a black background the picture is transparent where nothing was drawn; otherwise
    /// it shows the design background. Nothing when no context can be had.
    static std::optional<Picture> RenderToPicture(const RenderScene& scene, const CRect2D& rect,
        COutlineDrawParams& params, int width, int height, bool blackBackground, int background);

    // Frame protocol
    void BeginDraw(bool animated);
    /// Draws one frame of the scene on the rectangle (design units) into a viewport of the size; false while
    /// busy or without context. With an update rectangle (pixels, rows from the top) and the same view and size
    /// as the last frame, only that part is drawn again, with a margin of two design units, and the rest of the
    /// frame stays as it was.
    bool Render(const RenderScene& scene, COutlineDrawParams& params, const CRect2D& rect, int width, int height,
        int background, const CRect2D* update = nullptr);
    int EndDrawStep(COutlineDrawParams& params, int step);
    void EndDraw();
    int GetDrawState() const { return m_nDrawState; }
    void InvalidateObjectLists();
    void ResetViewRect() { m_visibleRect = CRect2D(); }

    // Overlays and raster operation
    void BeginOverlay(int type);
    int EndOverlay(int type);
    static int SetDrawMode(int rasterCode, bool enable);
    int SetRasterCode(int rasterCode) override
    {
        FlushStitches();
        return SetDrawMode(rasterCode, true);
    }
    int IsXorDrawing() const override;

    // State
    double SetBlendMode(double value);
    void SetLineWidth(double width) override;
    void SetScale(double factor) override;
    double LogicalUnitsPerPixel(int zoom) const override;
    CRect2D VisibleRect() const override { return m_visibleRect; }
    void SetDrawBuffer(int mode);
    /// Pushes the model-view matrix and rotates about the centre; the caller pops the matrix.
    void PushRotation(double degrees, const CPoint2D& centre);

    void SelectColor(std::int32_t colour, const COutlineDrawParams& params, int kind) override;

    /// Plane or surface drawing: in surface mode the objects hand their stitches over as positions in space.
    int GetRenderMode() const override { return m_nRenderMode; }
    void SetRenderMode(int mode) { m_nRenderMode = mode; }

    // Primitives, in design units
    void BeginLines() override;
    void EndLines() override;
    void DrawLine(const COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to, std::int32_t colour,
        int stipple, bool smooth) override;
    void DrawRect(double x0, double x1, double y0, double y1, const COutlineDrawParams& params, std::int32_t colour,
        int stipple, bool filled) override;
    void DrawEllipse(const CRect2D& bounds, const COutlineDrawParams& params, std::int32_t colour, int stipple,
        bool filled) override;
    void DrawRoundRect(const CRect2D& bounds, const CPoint2D& corner, const COutlineDrawParams& params,
        std::int32_t colour, int stipple);
    void DrawPolygon(const CPoint2D* points, int count, const COutlineDrawParams& params, std::int32_t colour,
        int stipple, bool filled) override;
    void BeginPolyline(const COutlineDrawParams& params, std::int32_t colour, int stipple, bool smooth) override;
    void AddVertex(const CPoint2D& point) override;
    void EndPolyline(int stipple) override;
    void BeginPoints(const COutlineDrawParams& params, std::int32_t colour, double size);
    void EndPoints();
    void DrawBezier(const COutlineDrawParams& params, const CPoint2D& p0, const CPoint2D& p1, const CPoint2D& p2,
        const CPoint2D& p3, std::int32_t colour, int stipple, bool smooth);
    /// A numbered marker: a light blue box beside the position with at most the number's first four digits.
    void DrawNumberLabel(const COutlineDrawParams& params, const CPoint2D& position, int number) override;
    /// A bitmap resource as a textured square of the half size around the centre, in design units; the pixels of
    /// the colour of its first pixel stay clear. Nothing when there is no such resource.
    void DrawIcon(const COutlineDrawParams& params, int resourceId, const CPoint2D& centre, float half);
    unsigned BeginList();
    void CallList(unsigned list, const CAffineTransformation* transformation);
    void DeleteList(unsigned list);

    // Stitches
    /// The thread model list for a stitch of the length at the zoom, and the factor its length is scaled by.
    void ChooseStitchModel(double length, int& list, double& scale, int zoom) const;
    int DrawStitch3d(COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to) override;
    int DrawStitch3dOnSurface(COutlineDrawParams& params, const Vector3& from, const Vector3& to,
        const Vector3& fromNormal, const Vector3& toNormal, double angle, bool fullWidth) override;
    void DrawSymbol(const COutlineDrawParams& params, const CPoint2D& centre, int symbol, int sizePixels) override;
    /// Sees what follows in perspective from the area's focus, on the visible part of the design, with the area's
    /// factors for the stitches' length and width; false without a context or without a focus.
    bool BeginAreaProjection(const AreaProjection& projection) override;
    void EndAreaProjection() override;
    /// Draws the stitches of a whole object through its own drawing code, without its marks; answers the colour
    /// it started with. In 3-D the object's stitches are kept in vertex buffers, made again only when they change.
    std::int32_t DrawObjectCached(COutlines& object, std::int32_t colour, COutlineDrawParams& params);
    /// Keeps stitch geometry in vertex buffers (the default), or draws every stitch through its model's list.
    void EnableStitchBuffers(bool on);
    /// How many runs of stitches vertex buffers hold now.
    int StitchBufferCount() const;
    void EnableThreadTexture(const COutlineDrawParams& params);

    // Shapes and pictures
    /// Picture tiles uploaded as textures: column by column, rows within a column.
    struct TextureSet {
        std::vector<unsigned> textures;
        int rows = 0;
        int columns = 0;
        int width = 0;
        int height = 0;
        int tileWidth = 0;
        int tileHeight = 0;
    };
    /// A compiled fill: the display list of a tessellated outline, the key it was made for and the zoom of a
    /// textured one.
    struct FillList {
        unsigned list = 0;
        std::uint32_t key = 0;
        bool pinned = false;
        int zoom = 100;
        /// The picture textures the list's texture coordinates were made for; empty when it has none.
        std::string texture;
    };
    /// Key offset that tells the textured list of an outline from its plain one.
    static constexpr std::uint32_t TexturedKeyOffset = 1223;
    /// Fill styles of shapes: plain, and two stipples that let the design show through.
    static constexpr int FillPlain = 0;
    static constexpr int FillThreeEighths = 1;
    static constexpr int FillQuarter = 2;

    /// One filled and outlined shape through its digitised points, a point of kind 30 starting each further
    /// contour. Vector objects, outline groups and appliques keep their tessellated fill as a display list under
    /// the checksum of their points. A fill colour of -1 and no picture draws the outline alone.
    void DrawOutline3d(COutlineDrawParams& params, std::int32_t penColour, std::int32_t fillColour, double penWidth,
        const std::vector<DigitizePt>& points, COutlines* object, int style, const Picture* picture,
        const CGeneralTransformation* transformation, bool textured) override;
    /// A background picture on its rectangle in design units, placed by its transformation; tiles are uploaded
    /// once under the key.
    void DrawPicture(const COutlineDrawParams& params, const Picture& picture, const std::string& key,
        const CRect2D& rect, const CAffineTransformation* placement, bool dimmed);
    /// Removes the textures cached under the picture key; false when there were none.
    bool RemoveObjectLists(const std::string& key);
    /// Frees every compiled fill that is not pinned and whose key no live object has any more, with the picture
    /// textures that only it used.
    void CollectUnusedLists(const std::set<std::uint32_t>& liveKeys);
    /// The same for the keys of the scene's objects; run after every completed pass.
    void CollectUnusedLists(const RenderScene& scene);
    /// The outline checksums of every shape that the scene's objects draw.
    static std::set<std::uint32_t> LiveFillKeys(const RenderScene& scene);
    static std::uint32_t OutlineChecksum(const std::vector<DigitizePt>& points);
    /// Cuts a picture into textures: tiles of a power of two from 64 (at most 256, or `limit` when positive and
    /// then resampled into one tile), or with limit -2 one tile of the picture's own size.
    TextureSet BuildPictureTiles(const Picture& picture, int limit);
    /// The sparkle that textured fills without a picture of their own show in 3-D, as an alpha texture made once.
    const TextureSet& SequinTexture();
    int CachedFillCount() const { return static_cast<int>(m_fillLists.size()); }

    int DrawnCount() const { return m_nDrawn; }
    int CulledCount() const { return m_nCulled; }
    int StitchSequence() const { return m_nStitchSequence; }

    /// Display-list names of the thread models.
    static constexpr int LowModelBase = 200;
    static constexpr int MediumModelBase = 300;
    static constexpr int ModelVariants = 64;
    static constexpr int MediumSegments = 8;
    /// Twisted models: 11 to 19 with five steps per half turn, 21 to 29 with three.
    static constexpr int TwistedFineBase = 11;
    static constexpr int TwistedCoarseBase = 21;
    static constexpr int DigitFontBase = 1000;

private:
    /// Five control points of a stitch's arch and the arc-length parameters of its on-curve points.
    struct StitchPath {
        Vector3 points[5];
        double parameters[5] = {};
    };

    void BeginScene(const RenderScene& scene, const CRect2D& rect, COutlineDrawParams& params, int background);
    /// The fabric, pictures and guides of the scene behind its designs, for a background kind.
    void DrawBackground(const RenderScene& scene, COutlineDrawParams& params, const CRect2D& rect, int kind);
    void DrawFabric(const Picture& fabric, const CRect2D& rect);
    void SetupLights(const CRect2D& rect, int zoom);
    void SelectLitColor(std::int32_t colour, const COutlineDrawParams& params, int kind);
    /// The colour cache key of a stitch colour: the colour, and whether the object is dimmed and emphasised.
    static long long StitchColorKey(std::int32_t colour, const COutlineDrawParams& params);
    void DrawScene(const RenderScene& scene, COutlineDrawParams& params);
    /// The clip rectangle of a partial update, with the scissor set to it; false when the whole view is drawn.
    bool ClipToUpdate(const CRect2D& update, int width, int height, const CRect2D& previousView, int previousWidth,
        int previousHeight);

    /// How far beyond its stitch's line a thread may show, in design units: a stitch or an object this close to
    /// the view or to an update still draws the part of its thread that reaches in. Lines in flat mode show on
    /// their line alone.
    double ThreadReach() const;

    // Stitches in vertex buffers
    /// Lays a stitch into the run being laid; false when it cannot go into a vertex buffer.
    bool LayStitch(const StitchRecord& stitch);
    /// The same for a stitch between two points, with the model that the zoom and the stitch count choose.
    bool LayModelledStitch(const CPoint2D& from, const CPoint2D& to, int zoom);
    /// Draws the run being laid, from its vertex buffer, made again when the stitches differ.
    void FlushStitches();
    void BakeRun(StitchRun& run) const;
    const ModelMesh* MeshOfList(std::int64_t list) const;
    void BeginObjectStitches(const void* object);
    void EndObjectStitches();
    /// Frees the buffers of every object that the last full pass did not draw, or of all objects.
    void DropStitchBuffers(bool all);
    using FillListMap = std::map<std::uint32_t, FillList>;
    /// Deletes a compiled fill and the picture textures that no other fill uses; answers the next record.
    FillListMap::iterator DeleteFillList(FillListMap::iterator record);
    void SuspendBatch();
    void ResumeBatch();
    void EnableStipple(int stipple);
    int SegmentCount(double extent, int zoom) const;

    void BuildThreadTextures();
    /// Uploads a bitmap resource as an RGBA texture with linear filtering; with the transparent key the pixels
    /// of the first pixel's colour get alpha 0. False when there is no such resource.
    bool LoadBitmapTexture(int resourceId, unsigned& name, bool transparentKey);
    /// The texture of an icon resource, clear where the icon has its first pixel's colour; -1 without one.
    int LoadIconTexture(int resourceId);
    /// A grey resource uploaded as an alpha texture.
    bool LoadAlphaTexture(int resourceId, unsigned& name);
    void BuildLowStitchModels(int steps);
    void BuildMediumStitchModels(int steps, int segments);
    void BuildDigitFont();
    void BuildTwistedStitchModels();
    void BuildTwistedStitchModel(double lengthFactor, int steps, int number);
    void TubeSweep(const StitchPath& path, double radius, double length, int steps, int variant, ModelMesh& mesh);
    static StitchPath BuildStitchPath(const Vector3& start, const Vector3& end);
    static void EvaluateStitchPath(
        const StitchPath& path, double u, Vector3& position, Vector3& derivative, bool eased);
    static Vector3 PerpendicularUnit(Vector3 a, Vector3 b);

    DrawOptions3d m_options;
    std::unique_ptr<RenderTarget> m_target;
    std::unique_ptr<PictureSurface> m_sink;
    bool m_bBitmapMode = false;
    bool m_bGenericFormat = true;
    bool m_bSeparateSpecular = false;
    int m_nDrawState = StateIdle;
    bool m_bBusy = false;
    int m_nOverlayLevel = 0;
    int m_nLineLevel = 0;
    int m_nPointLevel = 0;
    long long m_nColorKey = -1;
    double m_dBlend = 1.0;
    double m_dScale = 1.0;
    bool m_bFlatColor = false;
    bool m_bMirror = false;
    int m_nZoom = 100;
    bool m_b3D = false;
    CRect2D m_visibleRect;
    CRect2D m_clipRect;
    int m_nViewportWidth = 0;
    int m_nViewportHeight = 0;
    int m_nDrawn = 0;
    int m_nCulled = 0;
    int m_nStitchSequence = 0;
    int m_nRenderMode = ModePlane;
    bool m_bObjectListsStale = true;
    double m_dRibbonHalfWidth = 1.9;
    double m_dLowBuiltWidth = 5.0;
    double m_dHighBuiltWidth = 3.8;
    double m_dAreaFactor1 = 1.0;
    double m_dAreaFactor2 = 1.0;
    /// What an area projection changed, to be put back when it ends.
    struct SavedProjection {
        bool active = false;
        bool mirror = false;
        int fullRound = 0;
    } m_areaProjection;
    unsigned m_darkTexture = 0;
    unsigned m_lightTexture = 0;
    bool m_bModelsBuilt = false;
    bool m_bTwistsBuilt = false;
    bool m_bDigitFontBuilt = false;
    double m_dTwistBuiltPly = 0;
    /// The helix radii of the twisted models vary at random, from a fixed seed so that every renderer looks alike.
    Random15 m_twistRandom;
    /// Pictures go up as one texture of their own size.
    bool m_bFullSizePicture = true;
    FillListMap m_fillLists;
    /// Icon textures by resource number; -1 for a resource that could not be had.
    std::map<int, int> m_iconTextures;
    std::map<std::string, TextureSet> m_pictureTextures;
    std::unique_ptr<StitchBufferState> m_stitchBuffers;
};

} // namespace corvantia
