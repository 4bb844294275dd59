#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/StitchFunctions.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr ColorRef kDimmed = 0xC0C0C0;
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
constexpr int kCrossArm = 5;

int Code(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() & 0xFF;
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
    void NeedleMarker(SurfacePoint at, int code);
    void DrawPendingSequin(SurfacePoint at, int size);
    int EndIndex(const StitchArray& stitches, int start) const;
    /// The first stitch and the jumps after it; answers the index that the main loop starts from.
    int WalkLeading(Range& range);
    int Replay(const Range& range);
    /// Draws the line to stitch i, clipped when the transformation clips; a rejected segment draws nothing.
    void DrawStitch(const StitchArray& stitches, int i, SurfacePoint at);
    /// Answers false when drawing stopped early, at index `stoppedAt`.
    bool DrawRange(Range range, int& stoppedAt);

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

void StitchPainter::NeedleMarker(SurfacePoint at, int code)
{
    const Pen pen = m_surface.CurrentPen();
    const RasterMode mode = m_surface.SetRasterMode(RasterMode::NotXor);
    m_surface.SetPen(Pen{kBlack, 0, PenStyle::Solid});
    if (code == StitchFunction::Jump) {
        m_surface.SetPixel(at, kBlack);
    } else {
        m_surface.MoveTo({at.x, at.y + kCrossArm});
        m_surface.LineTo({at.x, at.y - kCrossArm - 1});
        m_surface.MoveTo({at.x + kCrossArm, at.y});
        m_surface.LineTo({at.x - kCrossArm - 1, at.y});
        m_surface.MoveTo(at);
    }
    m_surface.SetRasterMode(mode);
    m_surface.SetPen(pen);
}

void StitchPainter::DrawPendingSequin(SurfacePoint at, int size)
{
    if (!m_sequin)
        return;
    m_object.DrawSequin(m_params, static_cast<int>(m_params.GetColor()), at.x, at.y, size, m_zoom, 0);
    m_sequin = 0;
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
        const SurfacePoint at = Screen(Map(stitch.GetPoint2D()));
        if (m_showPoints && !m_blockHidden)
            NeedleMarker(at, Code(stitch));
        switch (Code(stitch)) {
        case kColorChangeCode:
            ColorChange();
            break;
        case kTrimCode:
            m_penDown = false;
            break;
        case kSequinCode:
            m_sequin = 1;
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
                m_surface.LineTo(at);
            } else {
                DrawPendingSequin(at, kLargeSequin);
                m_surface.MoveTo(at);
            }
            m_last = at;
            m_lastDesign = Map(stitch.GetPoint2D());
            m_penDown = true;
        }
        if (&stitch == m_params.m_progress.stopStitch)
            return i + 1;
    }
    return i;
}

void StitchPainter::DrawStitch(const StitchArray& stitches, int i, SurfacePoint at)
{
    if (m_renderer) {
        const CPoint2D to = Map(stitches[i].GetPoint2D());
        if (m_penDown)
            m_renderer->DrawStitch3d(m_params, m_lastDesign, to);
        m_penDown = true;
        m_lastDesign = to;
        m_last = at;
        return;
    }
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
    DrawPendingSequin(to, m_sequinSize);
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
    const CPoint2D last = m_params.m_progress.lastPoint;
    m_last = {RoundToInt(last.x), RoundToInt(last.y)};
    m_surface.MoveTo(m_last);
    return range.start;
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
        const SurfacePoint at = Screen(Map(stitch.GetPoint2D()));
        const int code = Code(stitch);
        if (code == kColorChangeCode) {
            ColorChange();
        } else if (code == kTrimCode) {
            m_penDown = false;
        } else if (code == kSequinCode) {
            m_sequin = 1;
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
            DrawStitch(stitches, i, at);
        }
        if (m_showPoints)
            NeedleMarker(at, code);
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
    const bool ties = m_object.m_bShowTieInOff != 0;
    m_sequin = m_params.m_progress.sequinPending;
    m_blockHidden = !m_object.IsColorBlockVisible(0);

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
    progress.lastPoint = {static_cast<double>(m_last.x), static_cast<double>(m_last.y)};
    progress.sequinPending = m_sequin;
    if (result == 1) {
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

int COutlines::HitTestVector(COru4DocInterface*, const CRect2D&)
{
    return 0;
}

int COutlines::ClearStitchSelection(COru4DocInterface*, const CRect2D&)
{
    return 0;
}

void COutlines::DrawSequin(COutlineDrawParams& params, int colour, int x, int y, int sizeCode, int zoom, int)
{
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
