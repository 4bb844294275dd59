#pragma once

#include "colors/ColorInfo.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/MultiTransformation.h"
#include "objects/core/drawing/ShadedStitchPen.h"
#include "platform/graphics/ColorRef.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace corvantia {

class COru4DocInterface;
class COru4ViewInterface;
class COutlines;
class CExpandedPoint;
class Surface;
class DigitizePoint;
class DigitizePt;
class CRenderer3d;
class COru4Palette;

/// What a pass's pre-draw hook answers: the objects that the view highlights, while it is active.
struct DrawHighlight {
    bool active = false;
    std::vector<const COutlines*> objects;

    bool Lists(const COutlines* object) const;
};

/// What objects marked while they drew their marks: the points whose markers they drew and the outlines whose
/// lines they drew. A layer drawn after them over the same picture leaves these to them: markers invert what lies
/// under them, so a second drawing would take them off again.
struct DrawnMarks {
    std::unordered_set<const DigitizePoint*> points;
    std::unordered_set<const std::vector<DigitizePt>*> outlines;

    bool Holds(const DigitizePoint* point) const { return points.count(point) != 0; }
    bool Holds(const std::vector<DigitizePt>* outline) const { return outlines.count(outline) != 0; }
};

/// The device and the view of one drawing pass.
class CBasicDrawParams {
public:
    virtual ~CBasicDrawParams() = default;

    /// The design view, or null when there is none (printing, tests).
    COru4ViewInterface* m_pView = nullptr;
    COru4DocInterface* m_pDocument = nullptr;
    Surface* m_pSurface = nullptr;
    /// Percent: one design unit is zoom / 100 logical units.
    int m_nZoom = 100;
    /// Non-zero while the object drawn is the only selected one.
    int m_nHighlight = 0;
    /// Non-zero while shapes are drawn inverted over the picture (not-xor), so that drawing them once more takes
    /// them off again, as the feedback of a drag.
    int m_bXorDrawing = 0;
    /// Runs before a shape draws itself; its answer, when there is one, tells which objects the view highlights.
    std::function<const DrawHighlight*()> m_preDraw;
    /// Runs the pre-draw hook; null without one.
    const DrawHighlight* RunPreDraw() const { return m_preDraw ? m_preDraw() : nullptr; }
    /// The draw mode: 1 while the object is drawn as selected (its outline in blue, its editing marks shown).
    int m_nSelected = 0;
    /// Set by a caller that wants every object's outlines and point markers, whatever the objects' own
    /// wireframe switches say.
    int m_bOutlines = 0;
    /// Size of the point markers, from the "PointSize" option.
    int m_nPointSize = 12;
    /// The points selected for editing, the last being edited; null when there is no selection.
    std::vector<DigitizePoint*>* m_pSelection = nullptr;
    /// Large point markers; both clear gives small ones.
    int m_bMarkerFlag1 = 1;
    int m_bMarkerFlag2 = 1;
    /// Given by the caller: non-null asks objects to show their entry and exit marks.
    const void* m_pEntryExit = nullptr;
    /// Given by the caller that wants to know what the objects marked; null when nobody asks.
    DrawnMarks* m_pDrawnMarks = nullptr;
};

/// The colour cursor of a drawing pass: it walks the design palette as colour changes are met.
class CColorDrawParams {
public:
    /// Colour filters that the document constructor reads: grey for everything, and the colour of the
    /// document's current (or last) object, or of its last selected object.
    static constexpr int kGreyFilter = -4;
    static constexpr int kSelectedObjectFilter = -3;
    static constexpr int kCurrentObjectFilter = -2;
    static constexpr int kEveryColor = -1;

    CColorDrawParams() = default;
    explicit CColorDrawParams(std::vector<ColorRef> palette);
    /// The cursor at the first of the palette's colours in use that it holds entries for, whose current colour
    /// is the whole thread of its entry: the palette must outlive the cursor.
    explicit CColorDrawParams(const COru4Palette& threads);
    /// The cursor at the first colour of the document's palette, over as many colours as its designs use; a
    /// null document leaves the colour at 0.
    CColorDrawParams(COru4DocInterface* document, int colorFilter);
    virtual ~CColorDrawParams() = default;

    /// The display colours of a palette's colours in use, in order.
    static std::vector<ColorRef> DisplayColors(const COru4Palette& palette);
    /// Readies the colour for drawing the object; the cursor itself changes nothing.
    virtual void PrepareColor(const COutlines* /*object*/, const COutlines* /*second*/, int /*flag*/) { }

    /// The current display colour, or grey while the pass is greyed.
    virtual ColorRef GetColor() const;
    virtual void SetColor(ColorRef color) { m_nColor = color; }
    /// Moves the cursor by a number of colours, wrapping round the palette.
    virtual void StepColor(int step);
    /// The colour under the cursor as a thread colour, numbered by its place in the design.
    void GetCurrentColorInfo(CColorInfo& colour) const;
    int AdvanceIndex(int step)
    {
        m_nColorIndex += step;
        return step;
    }

    std::vector<ColorRef> m_palette;
    int m_nColorIndex = 0;
    ColorRef m_nColor = 0;
    /// Colour index that alone is drawn; -1 draws every colour.
    int m_nSelectedColor = -1;
    int m_bGreyed = 0;
    /// How many colours the document's designs are drawn in (its colour changes and one); at least 1.
    int m_nColorCount = 1;
    /// The second palette record of the document's project defaults, or null without a document.
    const COru4Palette* m_pSecondPalette = nullptr;
    /// The palette whose threads the current colour names, or null when only display colours are known.
    const COru4Palette* m_pThreads = nullptr;
};

/// Where a drawing pass stopped, so that the next call goes on from there.
struct DrawProgress {
    /// Drawing stops after this stitch.
    const CExpandedPoint* stopStitch = nullptr;
    COutlines* lastObject = nullptr;
    COutlines* resumeObject = nullptr;
    int resumeIndex = 0;
    /// In logical units.
    CPoint2D lastPoint;
    int sequinPending = 0;
};

/// Everything one drawing pass hands from object to object in design order.
class COutlineDrawParams : public CBasicDrawParams, public CColorDrawParams {
public:
    /// A start each object with a move; joined to the previous object's last point.
    static constexpr int ConnectMove = 1;
    static constexpr int ConnectLine = 2;

    COutlineDrawParams() { m_colorInfo.m_nColorIndex = -2; }
    COutlineDrawParams(Surface& surface, int zoom, std::vector<ColorRef> palette);
    /// A simple drawing of the document's designs: every colour, decorations shown, no view.
    COutlineDrawParams(COru4DocInterface* document, Surface& surface, int zoom);
    /// A pass of the design view (which may be null); without a document the view's is taken.
    COutlineDrawParams(COru4ViewInterface* view, Surface& surface, COru4DocInterface* document, int colorFilter,
        int zoom, int highlight, const void* entryExit, int second, int decoration);

    void StepColor(int step) override;
    /// Hands the current colour to the pen shader when the shader's differs.
    void PrepareColor(const COutlines* object, const COutlines* second, int flag) override;

    virtual int GetConnectionMode() const { return m_nConnectionMode; }
    virtual void SetConnectionMode(int mode) { m_nConnectionMode = mode; }
    virtual const CColorInfo& GetColorInfo() const { return m_colorInfo; }
    virtual void SetColorInfo(const CColorInfo& info) { m_colorInfo = info; }

    int m_nDecoration = 1;
    int m_nSecond = 1;
    int m_nConnectionMode = ConnectMove;
    CColorInfo m_colorInfo;
    /// Applied to positions while it holds a transformation.
    CMultiTransformation m_transformation;
    /// The objects whose drawing is under way.
    std::vector<COutlines*> m_drawing;
    /// Stitches drawn by one call at most; 0 for no limit.
    int m_nStitchBudget = 0;
    DrawProgress m_progress;

    // What the design container reads and sets while it walks its children.
    int GetDecorationFlag() const { return m_nDecoration; }
    void SetDecorationFlag(int flag) { m_nDecoration = flag; }
    int GetSecondFlag() const { return m_nSecond; }
    /// The colour index that alone is drawn, or -1 for every colour.
    int GetColorFilter() const { return m_nSelectedColor; }
    int GetColorIndex() const { return m_nColorIndex; }
    /// Whether the pass draws the object: no object filter, or one that names it.
    bool DrawsObject(const COutlines* object) const;
    /// The objects alone to draw; empty draws all.
    std::vector<const COutlines*> m_objectFilter;
    /// Cleared for every repeat copy after the first.
    int m_bFirstCopy = 1;
    /// Schiffli needle repeats: shown at all, in grey after the first, and the palette mode that leaves out the
    /// repeats to the left of an object.
    int m_bNeedleRepeat = 0;
    int m_bGreyRepeat = 1;
    int m_bPaletteMode = 0;
    /// The part of the design the pass shows, in design units; empty when the pass does not say.
    CRect2D m_visibleRect;
    /// Which drawing an object's `DrawDecorations` does: the body (stitches or area) in the view's picture, or
    /// the overlay of outlines, lines and marks drawn over the finished picture. The overlay wins when both are set.
    int m_bBodyPass = 0;
    int m_bOverlayPass = 0;
    /// Whether an object's drawing adds the marks that label it (such as its number in the vector wizard) to its
    /// stitches; the 3-D renderer draws objects without them.
    int m_bDrawMarks = 1;

    /// The renderer that the pass draws through, or null for the surface. The renderer links itself in when
    /// its scene begins.
    void SetRenderer(CRenderer3d* renderer) { m_pRenderer = renderer; }
    /// The renderer link; null means that objects draw on the surface.
    CRenderer3d* GetViewFlags() const { return m_pRenderer; }
    /// Stitches as lit threads rather than plain lines, when a renderer draws the pass.
    int m_b3D = 0;
    /// Every object is drawn in one call, whatever the step budget.
    int m_bRenderAll = 0;
    /// The drawn object is dimmed (drawn in grey or faded) and whether it is emphasised.
    int m_bDimmed = 0;
    int m_bSmoothLines = 0;
    /// Lines that objects draw through the renderer are drawn at their thinnest (a view that shows the
    /// design small sets it).
    int m_bThinLines = 0;
    CRenderer3d* m_pRenderer = nullptr;

    /// Switches 3-D drawing on a surface on or off: stitches then get shaded pens of their colour. Nothing changes
    /// when the mode is already that.
    void Set3DMode(bool on);
    /// Replaces the surface drawn on, the pen shader's with it.
    void SetDC(Surface& surface);
    /// Sets the three needle-repeat switches from the document's palette and, when given, the view.
    void ChooseNeedleRepeats(const COru4ViewInterface* view);
    /// The pen shader while 3-D drawing is on without a renderer; null otherwise.
    std::unique_ptr<CDrawThread3d> m_pPenShader;
};

} // namespace corvantia
