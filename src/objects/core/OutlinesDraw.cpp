#include "geometry/points/Vector3.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/StitchFunctions.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/core/drawing/XorCross.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/SequinObject.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvantia {

namespace {

constexpr ColorRef kDimmed = 0xC0C0C0;
constexpr int kStitchCode = 0;
constexpr int kColorChangeCode = 1;
constexpr int kSequinCode = 16;
constexpr int kTrimCode = 32;
/// Sequin diameters in design units by size code of the stitch attribute.
constexpr int kSmallSequinCode = 3;
constexpr int kLargeSequinCode = 4;
constexpr int kSmallSequin = 30;
constexpr int kLargeSequin = 50;
/// The hole of a sequin, as a radius in design units.
constexpr int kSequinHole = 15;
/// Arms of the needle-point cross in pixels.
/// Any size but the pixel mark's gives the full needle-point cross.
constexpr int kNeedleCrossSize = 12;
/// Arms of the needle-point cross that a renderer draws, in design units at zoom 100: those of the leading stitches
/// shrink with the zoom; the others keep a least length of 2.5 below zoom 200.
constexpr double kRendererCrossSpan = 500.0;
constexpr double kRendererCrossArm = 2.5;
constexpr int kRendererCrossZoom = 200;
/// The view's input mode in which the vector digitizing wizard shows its order numbers.
constexpr int kWizardInputMode = 44;
/// A sequin waits for the next stitch to be drawn; a highlighted one is a drop that a stitch meets.
constexpr int kSequinWaits = 1;
constexpr int kSequinHighlighted = 2;

int Code(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() & 0xFF;
}

/// Whether a stitch of the object meets the drop at that design position: the drop of a sequin machine function
/// whose overlap test hit, or a drop of expanded stitches that their own stitch meets.
bool IsMetDrop(const COutlines& object, const CPoint2D& position)
{
    if (const auto* sequin = dynamic_cast<const CSequin*>(&object))
        return sequin->GetOverlapState() != 0;
    const auto* expanded = dynamic_cast<const CExpStitch*>(&object);
    return expanded && expanded->IsSequinDropAt(position) == 1;
}

/// Design units to logical units, as the views scale them: whole units times the zoom, truncated.
SurfacePoint ToScreen(const CPoint2D& p, int zoom)
{
    const long long x = static_cast<long long>(std::trunc(p.x));
    const long long y = static_cast<long long>(std::trunc(p.y));
    return {static_cast<int>(x * zoom / 100), static_cast<int>(y * zoom / 100)};
}

/// Draws the object's stitch arrays in order for one call of `COutlines::Draw`, keeping the pen, the colour
/// cursor and the progress in step with the draw parameters.
class StitchPainter {
public:
    StitchPainter(COutlines& object, COutlineDrawParams& params, Surface& surface)
        : m_object(object), m_params(params), m_surface(surface), m_zoom(params.m_nZoom),
          m_transform(params.m_transformation.GetCount() > 0 ? &params.m_transformation : nullptr),
          m_renderer(params.GetViewFlags())
    {
    }

    int Run();

private:
    struct Range {
        StitchArray* stitches;
        int start;
        int end;
    };

    CPoint2D Map(const CPoint2D& p) const
    {
        CPoint2D q = p;
        if (m_transform)
            m_transform->TransformPoint(q);
        return q;
    }
    SurfacePoint Screen(const CPoint2D& design) const { return ToScreen(design, m_zoom); }

    void ChooseColor();
    void UsePen(ColorRef color);
    void ColorChange();
    void NeedleMarker(SurfacePoint at, const CPoint2D& design, int code, bool leading);
    /// The renderer's needle-point cross: a horizontal and a vertical line through the point.
    void RendererCross(const CPoint2D& design, double arm);
    double RendererCrossArm() const;
    void DrawPendingSequin(SurfacePoint at, const CPoint2D& design, int size);
    int EndIndex(const StitchArray& stitches, int start) const;
    /// The first stitch and the jumps after it; answers the index that the main loop starts from.
    int WalkLeading(Range& range);
    int Replay(const Range& range);
    /// Puts the pen at the last point that the pass drew, where this object goes on from.
    void StartFromLastPoint();
    /// Draws the line to stitch i, clipped when the transformation clips; a rejected segment draws nothing.
    void DrawStitch(const StitchArray& stitches, int i, SurfacePoint at);
    /// The same through the renderer, in design units; answers false when the renderer drew nothing.
    bool DrawStitchThroughRenderer(const StitchArray& stitches, int i, SurfacePoint at);
    /// Whether stitches go onto the surface that the transformation maps the design onto.
    bool OnSurface() const { return m_transform && m_renderer->GetRenderMode() == CRenderer3d::ModeSurface; }
    /// One stitch between two design positions, both mapped into space with their surface normals.
    void DrawStitchOnSurface(const CPoint2D& from, const CPoint2D& to);
    /// Answers false when drawing stopped early, at index `stoppedAt`.
    bool DrawRange(Range range, int& stoppedAt);
    /// With a renderer in 3-D, the needle-point crosses of the whole object in one batch.
    void DrawNeedleCrossBatch(const std::vector<Range>& ranges);
    void DrawWizardNumber();

    COutlines& m_object;
    COutlineDrawParams& m_params;
    Surface& m_surface;
    const int m_zoom;
    const CGeneralTransformation* m_transform;
    /// With a renderer the stitches go to it in design units, and the surface only keeps the pen.
    CRenderer3d* const m_renderer;
    CPoint2D m_lastDesign;
    const bool m_showPoints = m_object.m_bShowExpandedPoints != 0;
    ColorRef m_penColor = 0;
    bool m_penDown = false;
    int m_sequin = 0;
    int m_sequinSize = 0;
    bool m_selectedVisible = true;
    bool m_blockHidden = false;
    int m_block = 0;
    SurfacePoint m_last;
};

void StitchPainter::UsePen(ColorRef color)
{
    m_penColor = color;
    if (m_renderer) {
        m_renderer->SelectColor(static_cast<std::int32_t>(color), m_params, CRenderer3d::KindStitch);
        return;
    }
    m_surface.SetPen(Pen{color, 0, PenStyle::Solid});
    if (m_params.m_pPenShader)
        m_params.m_pPenShader->SetColor(color);
}

void StitchPainter::ChooseColor()
{
    const CColorInfo color = m_object.GetColorInfoCopy();
    if (color.m_nColor != CColorInfo::CurrentColor) {
        m_params.SetColorInfo(color);
        m_params.SetColor(static_cast<ColorRef>(color.m_nColor));
    }
    if (const int override = m_object.GetColorOverride(); override != -1)
        m_params.SetColor(static_cast<ColorRef>(override));
    UsePen(m_params.m_bGreyed ? kDimmed : m_params.GetColor());
}

void StitchPainter::ColorChange()
{
    m_penDown = false;
    ++m_block;
    m_params.StepColor(1);
    m_selectedVisible = m_params.m_nSelectedColor < 0 || m_params.m_nSelectedColor == m_params.m_nColorIndex;
    CColorInfo next;
    if (m_object.ApplyColorInfo(&next, m_block)) {
        m_params.SetColor(static_cast<ColorRef>(next.m_nColor));
        m_params.SetColorInfo(next);
    }
    m_blockHidden = !m_object.IsColorBlockVisible(m_block);
}

double StitchPainter::RendererCrossArm() const
{
    return m_zoom < kRendererCrossZoom ? kRendererCrossArm : kRendererCrossSpan / m_zoom;
}

void StitchPainter::RendererCross(const CPoint2D& design, double arm)
{
    m_renderer->DrawLine(
        m_params, {design.x - arm, design.y}, {design.x + arm, design.y}, kBlack, CRenderer3d::StippleNone, false);
    m_renderer->DrawLine(
        m_params, {design.x, design.y - arm}, {design.x, design.y + arm}, kBlack, CRenderer3d::StippleNone, false);
}

void StitchPainter::NeedleMarker(SurfacePoint at, const CPoint2D& design, int code, bool leading)
{
    if (m_renderer) {
        // In 3-D the crosses wait for one batch once the object is drawn.
        if (!m_params.m_b3D)
            RendererCross(design, leading ? kRendererCrossSpan / m_zoom : RendererCrossArm());
        return;
    }
    const Pen pen = m_surface.CurrentPen();
    const RasterMode mode = m_surface.SetRasterMode(RasterMode::NotXor);
    m_surface.SetPen(Pen{kBlack, 0, PenStyle::Solid});
    if (code == StitchFunction::Jump)
        m_surface.SetPixel(at, kBlack);
    else
        DrawXorCross(m_surface, at, kNeedleCrossSize);
    m_surface.SetRasterMode(mode);
    m_surface.SetPen(pen);
}

void StitchPainter::DrawPendingSequin(SurfacePoint at, const CPoint2D& design, int size)
{
    if (!m_sequin)
        return;
    const int colour = static_cast<int>(m_params.GetColor());
    // The sequin reads whether it is highlighted from the draw parameters.
    m_params.m_progress.sequinPending = m_sequin;
    // A renderer takes the sequin's centre in design units.
    if (m_renderer)
        m_object.DrawSequin(m_params, colour, RoundToInt(design.x), RoundToInt(design.y), size, m_zoom, m_params.m_b3D);
    else
        m_object.DrawSequin(m_params, colour, at.x, at.y, size, m_zoom, 0);
    m_sequin = 0;
    m_params.m_progress.sequinPending = 0;
    UsePen(m_penColor);
}

int StitchPainter::EndIndex(const StitchArray& stitches, int start) const
{
    const int last = static_cast<int>(stitches.size()) - 1;
    const int budget = m_params.m_nStitchBudget;
    if (budget > 0 && start + budget <= last)
        return start + budget;
    return last;
}

int StitchPainter::WalkLeading(Range& range)
{
    const StitchArray& stitches = *range.stitches;
    const int last = static_cast<int>(stitches.size()) - 1;
    int i = 0;
    for (; i <= range.end; ++i) {
        const CExpandedPoint& stitch = stitches[i];
        if (i > 0 && Code(stitch) != StitchFunction::Jump)
            break;
        const CPoint2D design = Map(stitch.GetPoint2D());
        const SurfacePoint at = Screen(design);
        if (m_showPoints && !m_blockHidden)
            NeedleMarker(at, design, Code(stitch), true);
        switch (Code(stitch)) {
        case kColorChangeCode:
            ColorChange();
            break;
        case kTrimCode:
            m_penDown = false;
            break;
        case kSequinCode:
            m_sequin = IsMetDrop(m_object, stitch.GetPoint2D()) ? kSequinHighlighted : kSequinWaits;
            if (m_params.GetConnectionMode() != COutlineDrawParams::ConnectLine)
                m_penDown = false;
            break;
        case StitchFunction::Jump:
            range.end = std::min(range.end + 1, last);
            break;
        default:
            if (m_blockHidden) {
                m_sequin = 0;
                m_penDown = false;
                break;
            }
            if (m_params.GetConnectionMode() == COutlineDrawParams::ConnectLine && m_penDown && !m_sequin
                && !(m_transform && m_transform->IsClipping())) {
                if (m_renderer) {
                    // The joining line follows another object's stitches: the colour is chosen afresh.
                    m_renderer->SelectColor(CRenderer3d::ForgetColor, m_params, CRenderer3d::KindStitch);
                    m_renderer->DrawStitch3d(m_params, m_lastDesign, design);
                } else {
                    m_surface.LineTo(at);
                }
            } else {
                DrawPendingSequin(at, design, kLargeSequin);
                if (!m_renderer)
                    m_surface.MoveTo(at);
            }
            m_last = at;
            m_lastDesign = design;
            m_penDown = true;
        }
        if (&stitch == m_params.m_progress.stopStitch)
            return i + 1;
    }
    return i;
}

bool StitchPainter::DrawStitchThroughRenderer(const StitchArray& stitches, int i, SurfacePoint at)
{
    const CPoint2D own = Map(stitches[i].GetPoint2D());
    CPoint2D from = m_lastDesign;
    CPoint2D to = own;
    bool drawn = true;
    CPoint2D start = stitches[i > 0 ? i - 1 : i].GetPoint2D();
    CPoint2D end = stitches[i].GetPoint2D();
    if (m_transform && m_transform->IsClipping() && i > 0) {
        int clipped = 0;
        if (!m_transform->CheckSegment(start, end, &clipped)) {
            m_lastDesign = own;
            m_last = at;
            return true;
        }
        if (clipped) {
            from = Map(start);
            to = Map(end);
        }
    }
    DrawPendingSequin(at, to, m_sequinSize);
    if (m_penDown && OnSurface())
        DrawStitchOnSurface(i > 0 ? start : end, end);
    else if (m_penDown)
        drawn = m_renderer->DrawStitch3d(m_params, from, to) != 0;
    m_penDown = true;
    // The next segment starts from this stitch's own place, even when this one was clipped short.
    m_lastDesign = own;
    m_last = at;
    return drawn;
}

void StitchPainter::DrawStitchOnSurface(const CPoint2D& from, const CPoint2D& to)
{
    const auto intoSpace = [this](CPoint2D p, Vector3& position, Vector3& normal) {
        // A transformation without depth leaves the position alone: the stitch then lies on the plane.
        position = {std::nan(""), 0, 0};
        normal = {0, 0, 1};
        m_transform->TransformPointEx(p, &position, &normal);
        if (std::isnan(position.x))
            position = {p.x, p.y, 0};
    };
    Vector3 fromPosition;
    Vector3 fromNormal;
    Vector3 toPosition;
    Vector3 toNormal;
    intoSpace(from, fromPosition, fromNormal);
    intoSpace(to, toPosition, toNormal);
    const double angle = from == to ? 0.0 : std::atan2(to.y - from.y, to.x - from.x);
    const bool fullWidth = m_object.IsColumnOrFill() || m_object.ObjectType() == ObjectTypeCode::kComplexFill;
    m_renderer->DrawStitch3dOnSurface(m_params, fromPosition, toPosition, fromNormal, toNormal, angle, fullWidth);
}

void StitchPainter::DrawStitch(const StitchArray& stitches, int i, SurfacePoint at)
{
    const bool clipping = m_transform && m_transform->IsClipping() && i > 0;
    SurfacePoint from = m_last;
    SurfacePoint to = at;
    if (clipping) {
        CPoint2D start = stitches[i - 1].GetPoint2D();
        CPoint2D end = stitches[i].GetPoint2D();
        int clipped = 0;
        if (!m_transform->CheckSegment(start, end, &clipped)) {
            m_last = at;
            return;
        }
        if (clipped) {
            from = Screen(Map(start));
            to = Screen(Map(end));
        }
    }
    DrawPendingSequin(to, Map(stitches[i].GetPoint2D()), m_sequinSize);
    CDrawThread3d* shader = m_params.m_pPenShader.get();
    if (m_penDown) {
        // A clipped segment starts where the clipping left it, not where the pen last stopped.
        if (clipping && (from.x != m_last.x || from.y != m_last.y))
            m_surface.MoveTo(from);
        if (shader) {
            // The shaded stitch starts where the pen stands, wherever the object's walk put it.
            shader->m_pSurface = &m_surface;
            const SurfacePoint start = m_surface.CurrentPosition();
            shader->MoveTo(start.x, start.y);
            shader->ShadedLineTo(to.x, to.y);
            m_surface.MoveTo(to);
        } else {
            m_surface.LineTo(to);
        }
    } else {
        m_surface.MoveTo(to);
        m_penDown = true;
    }
    m_last = at;
    if (clipping)
        m_surface.MoveTo(at);
}

int StitchPainter::Replay(const Range& range)
{
    const StitchArray& stitches = *range.stitches;
    const int upto = std::min(range.start, static_cast<int>(stitches.size()) - 1);
    for (int i = 0; i < upto; ++i) {
        const int code = Code(stitches[i]);
        if (code == kColorChangeCode)
            ColorChange();
        m_penDown = code != kColorChangeCode && code != kTrimCode;
        if (&stitches[i] == m_params.m_progress.stopStitch)
            break;
    }
    StartFromLastPoint();
    return range.start;
}

void StitchPainter::StartFromLastPoint()
{
    const CPoint2D last = m_params.m_progress.lastPoint;
    m_last = {RoundToInt(last.x), RoundToInt(last.y)};
    // A renderer keeps the last point in design units, the surface in logical units.
    if (m_renderer)
        m_lastDesign = last;
    else
        m_surface.MoveTo(m_last);
}

bool StitchPainter::DrawRange(Range range, int& stoppedAt)
{
    StitchArray& stitches = *range.stitches;
    const int last = static_cast<int>(stitches.size()) - 1;
    int i = range.start == 0 ? WalkLeading(range) : Replay(range);
    for (; i <= range.end; ++i) {
        const CExpandedPoint& stitch = stitches[i];
        const bool lastPass = &stitch == m_params.m_progress.stopStitch;
        const ColorRef wanted = m_params.m_bGreyed ? kDimmed : m_params.GetColor();
        if (wanted != m_penColor)
            UsePen(wanted);
        const CPoint2D design = Map(stitch.GetPoint2D());
        const SurfacePoint at = Screen(design);
        const int code = Code(stitch);
        if (code == kColorChangeCode) {
            ColorChange();
        } else if (code == kTrimCode) {
            m_penDown = false;
        } else if (code == kSequinCode) {
            m_sequin = kSequinWaits;
            if (stitch.GetAttribute() == kSmallSequinCode)
                m_sequinSize = kSmallSequin;
            else if (stitch.GetAttribute() == kLargeSequinCode)
                m_sequinSize = kLargeSequin;
        } else if (!m_selectedVisible || m_blockHidden) {
            m_sequin = 0;
            m_penDown = false;
        } else if (code == StitchFunction::Jump) {
            if (m_object.ObjectType() == ObjectTypeCode::kManual && !m_showPoints)
                m_surface.SetPixel(at, kBlack);
        } else if (m_object.m_bShowStitches) {
            if (!m_renderer)
                DrawStitch(stitches, i, at);
            else if (!DrawStitchThroughRenderer(stitches, i, at) && m_params.m_nStitchBudget > 0)
                range.end = std::min(range.end + 1, last);
        }
        if (m_showPoints)
            NeedleMarker(at, design, code, false);
        if (m_sequin && i == range.end && range.end < last)
            ++range.end;
        if (lastPass) {
            stoppedAt = i;
            return false;
        }
    }
    stoppedAt = i;
    return range.end >= last;
}

void StitchPainter::DrawNeedleCrossBatch(const std::vector<Range>& ranges)
{
    m_renderer->BeginLines();
    for (const Range& range : ranges)
        for (const CExpandedPoint& stitch : *range.stitches)
            if (Code(stitch) == kStitchCode)
                RendererCross(Map(stitch.GetPoint2D()), RendererCrossArm());
    m_renderer->EndLines();
}

void StitchPainter::DrawWizardNumber()
{
    const COru4ViewInterface* view = m_params.m_pView;
    if (m_renderer && m_params.m_bDrawMarks && view && view->GetInputMode() == kWizardInputMode
        && m_object.m_nVectWizardNumber >= 1)
        m_renderer->DrawNumberLabel(m_params, m_object.m_vectWizardLabelPos, m_object.m_nVectWizardNumber);
}

int StitchPainter::Run()
{
    if (m_object.m_stitches.empty() || (!m_object.m_bShowStitches && !m_showPoints))
        return 1;
    if (std::find(m_params.m_drawing.begin(), m_params.m_drawing.end(), &m_object) == m_params.m_drawing.end())
        m_params.m_drawing.push_back(&m_object);
    const RasterMode oldMode = m_surface.SetRasterMode(RasterMode::Copy);
    const Pen oldPen = m_surface.CurrentPen();

    if (m_params.GetConnectionMode() == COutlineDrawParams::ConnectLine
        && !m_object.GetColorInfoCopy().IsEqual(m_params.GetColorInfo()))
        m_params.SetConnectionMode(COutlineDrawParams::ConnectMove);
    COutlines* previous = m_params.m_progress.lastObject;
    if (previous != &m_object) {
        // A trim between two objects breaks the line that would join them.
        const bool sameLetter = m_object.m_pLetter && previous && previous->m_pLetter == m_object.m_pLetter;
        if (m_params.GetConnectionMode() == COutlineDrawParams::ConnectLine && previous && m_object.HasEditFlags()
            && !sameLetter && m_object.InsertTrim(previous))
            m_params.SetConnectionMode(COutlineDrawParams::ConnectMove);
        if (m_object.HasEditFlags())
            m_params.m_progress.lastObject = &m_object;
    }
    ChooseColor();

    const int start = std::max(0, m_params.m_progress.resumeIndex);
    // An object joined to the one before begins with a line from that object's last stitch.
    if (start == 0 && previous && previous != &m_object
        && m_params.GetConnectionMode() == COutlineDrawParams::ConnectLine) {
        StartFromLastPoint();
        m_penDown = true;
    }
    const COru4DocInterface* document = m_params.m_pView ? m_params.m_pView->GetDocument() : nullptr;
    const bool ties = m_object.m_bShowTieInOff != 0 || (document && document->HasSeparateTies());
    m_sequin = m_params.m_progress.sequinPending;
    m_blockHidden = !m_object.IsColorBlockVisible(0);
    // When the view picks out one colour, only the blocks sewn in it are shown; the pass has put the colour
    // counter on the object's first block, and each colour change moves it on.
    m_selectedVisible = m_params.m_nSelectedColor < 0 || m_params.m_nSelectedColor == m_params.m_nColorIndex;

    std::vector<Range> ranges;
    if (ties && start == 0 && !m_object.m_tieInStitches.empty())
        ranges.push_back({&m_object.m_tieInStitches, 0, EndIndex(m_object.m_tieInStitches, 0)});
    ranges.push_back({&m_object.m_stitches, ranges.empty() ? start : 0, 0});
    ranges.back().end = EndIndex(m_object.m_stitches, ranges.back().start);
    if (ties && !m_object.m_tieOffStitches.empty())
        ranges.push_back({&m_object.m_tieOffStitches, 0, EndIndex(m_object.m_tieOffStitches, 0)});

    int result = 1;
    for (const Range& range : ranges) {
        int stoppedAt = 0;
        const bool complete = DrawRange(range, stoppedAt);
        if (!complete && range.stitches == &m_object.m_stitches) {
            m_params.m_progress.resumeObject = &m_object;
            m_params.m_progress.resumeIndex = stoppedAt;
            result = 0;
            break;
        }
    }
    DrawProgress& progress = m_params.m_progress;
    if (m_renderer)
        progress.lastPoint = {std::floor(m_lastDesign.x + 0.5), std::floor(m_lastDesign.y + 0.5)};
    else
        progress.lastPoint = {static_cast<double>(m_last.x), static_cast<double>(m_last.y)};
    progress.sequinPending = m_sequin;
    if (result == 1) {
        DrawWizardNumber();
        if (m_renderer && m_showPoints && m_params.m_b3D)
            DrawNeedleCrossBatch(ranges);
        progress.resumeObject = nullptr;
        progress.resumeIndex = 0;
        if (!m_params.m_drawing.empty())
            m_params.m_drawing.pop_back();
    }
    m_surface.SetPen(oldPen);
    m_surface.SetRasterMode(oldMode);
    return result;
}

} // namespace

int COutlines::Draw(COutlineDrawParams& params)
{
    if (!params.m_pSurface)
        return 1;
    return StitchPainter(*this, params, *params.m_pSurface).Run();
}

void COutlines::DrawEntryExitMarks(COutlineDrawParams&, int, const CGeneralTransformation*)
{
}

void COutlines::DrawEntryExit(
    const CGeneralTransformation* first, const CGeneralTransformation* second, COutlineDrawParams& params)
{
    // A preview shows the object as one that is not selected, and no highlight hook decides otherwise.
    const int selected = std::exchange(params.m_nSelected, 0);
    auto preDraw = std::exchange(params.m_preDraw, nullptr);
    if (first)
        DrawEntryExitMarks(params, 1, first);
    DrawEntryExitMarks(params, 1, second);
    params.m_preDraw = std::move(preDraw);
    params.m_nSelected = selected;
}

int COutlines::HitTestVector(COru4DocInterface*, const CRect2D&)
{
    return 0;
}

int COutlines::HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>&, const CRect2D& rect)
{
    return HitTestVector(document, rect);
}

int COutlines::ClearStitchSelection(COru4DocInterface* document, const CRect2D& rect)
{
    return SelectStitchesInRect(document, rect);
}

int COutlines::SelectInRegion(EditContext&, const CRegion2D&)
{
    return 0;
}

int COutlines::HitTestEdge(CEditView&, COru4ViewInterface*, const CPoint2D&, int)
{
    return 0;
}

namespace {

/// A sequin through the renderer, in design units: filled in its colour with a white hole and black rims in 3-D,
/// its two rims in its colour otherwise.
void DrawRendererSequin(CRenderer3d& renderer, const COutlineDrawParams& params, std::int32_t colour, int x, int y,
    int sizeCode, int flag3d)
{
    const double outer = sizeCode / 2;
    const double hole = kSequinHole;
    const CRect2D disc(x - outer, x + outer, y + outer, y - outer);
    const CRect2D centre(x - hole, x + hole, y + hole, y - hole);
    const int plain = CRenderer3d::StippleNone;
    if (flag3d) {
        renderer.DrawEllipse(disc, params, colour, plain, true);
        renderer.DrawEllipse(centre, params, kWhite, plain, true);
        renderer.DrawEllipse(disc, params, kBlack, plain, false);
        renderer.DrawEllipse(centre, params, kBlack, plain, false);
        return;
    }
    renderer.DrawEllipse(disc, params, colour, plain, false);
    renderer.DrawEllipse(centre, params, colour, plain, false);
}

/// The user's default sequin shape at a drop, in the library's sequin colour when it has one, highlighted where
/// a stitch meets the drop; false when there is no such shape.
bool DrawDefaultSequinShape(const COutlines& object, COutlineDrawParams& params, int colour, int x, int y)
{
    IPatternLibrary* library = GetPatternLibrary();
    CSequinObject* shape = library ? library->DefaultSequinShape() : nullptr;
    if (!shape || shape->ShapeObjects().empty())
        return false;
    if (library->DefaultSequinColor() != -1)
        colour = library->DefaultSequinColor();
    const auto* expanded = dynamic_cast<const CExpStitch*>(&object);
    const bool highlighted = (expanded && expanded->IsSequinDropAt(CPoint2D(x, y)) == 1)
        || params.m_progress.sequinPending == kSequinHighlighted;
    DrawSequinShapes(params, colour, x, y, shape->ShapeObjects(), shape->m_shapeRect, highlighted, nullptr);
    return true;
}

} // namespace

void COutlines::DrawSequin(COutlineDrawParams& params, int colour, int x, int y, int sizeCode, int zoom, int flag3d)
{
    CRenderer3d* renderer = params.GetViewFlags();
    if (renderer || params.m_b3D) {
        // In 3-D an object's own sequin draws its shape, else the user's default sequin shape stands for it.
        if (m_pSequin) {
            m_pSequin->DrawSequin(params, colour, x, y, sizeCode, zoom, flag3d);
            return;
        }
        if (DrawDefaultSequinShape(*this, params, colour, x, y))
            return;
    }
    if (renderer) {
        DrawRendererSequin(*renderer, params, colour, x, y, sizeCode, flag3d);
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const int outer = zoom * (sizeCode / 2) / 100;
    const int hole = zoom * kSequinHole / 100;
    const Pen oldPen = surface->CurrentPen();
    const Brush oldBrush = surface->CurrentBrush();
    const RasterMode oldMode = surface->SetRasterMode(RasterMode::Copy);
    const auto color = static_cast<ColorRef>(colour);
    surface->SetPen(Pen{color, 0, PenStyle::Solid});
    surface->SetBrush(Brush{color, BrushStyle::Solid});
    surface->Ellipse({x - outer, y - outer, x + outer, y + outer});
    surface->SetBrush(Brush{kWhite, BrushStyle::Solid});
    surface->Ellipse({x - hole, y - hole, x + hole, y + hole});
    surface->SetPen(oldPen);
    surface->SetBrush(oldBrush);
    surface->SetRasterMode(oldMode);
}

} // namespace corvantia
