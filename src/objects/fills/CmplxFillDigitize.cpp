#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// How far to the right of its start a direction line given by default ends.
constexpr double kDefaultDirectionLength = 200.0;
/// The point mode in which strokes are drawn freehand.
constexpr int kFreehandPointMode = 2;
/// Ends of a direction line given by default, before the user places them.
constexpr short kProvisionalDirectionStart = PointKind::DiamondMarker;
constexpr short kProvisionalDirectionEnd = PointKind::DiamondMarkerB;

/// Marks the first point of an outline as the start of a figure.
void MarkOutlineStart(CCmplxFillOutline& outline)
{
    if (DigitizePoint* first = outline.MainPoints().front())
        first->SetType(PointKind::OutlineStart);
}

} // namespace

void CCmplxFill::SetFillOutlineMode(int stage)
{
    m_nStage = stage;
    if (m_pCurrentFillOutline)
        m_pCurrentFillOutline->SetFillOutlineMode(stage);
}

std::unique_ptr<DigitizePoint>& CCmplxFill::OwnedSpecialPoint(int stage)
{
    switch (stage) {
    case kStageExit:
        return m_pExitPoint;
    case kStageEntry:
        return m_pEntryPoint;
    case kStageDirectionStart:
        return m_pOwnDirectionStart;
    default:
        return m_pOwnDirectionEnd;
    }
}

DigitizePoint* CCmplxFill::EnsureSpecialPoint(int stage, const CPoint2D& at)
{
    std::unique_ptr<DigitizePoint>& owned = OwnedSpecialPoint(stage);
    if (!owned)
        SetSpecialPoint(at, stage);
    return owned.get();
}

void CCmplxFill::DeleteSpecialPoint(int stage)
{
    std::unique_ptr<DigitizePoint>& owned = OwnedSpecialPoint(stage);
    if (stage == kStageDirectionStart && m_pDirectionStart == owned.get())
        m_pDirectionStart = nullptr;
    if (stage == kStageDirectionEnd && m_pDirectionEnd == owned.get())
        m_pDirectionEnd = nullptr;
    if (m_pActivePoint == owned.get())
        m_pActivePoint = nullptr;
    owned.reset();
}

CCmplxFillOutline* CCmplxFill::StartFillOutline()
{
    CreateFillOutline();
    m_pCurrentFillOutline->m_nDigitizingState = m_nDigitizingState;
    m_pCurrentFillOutline->m_pFillOwner = this;
    return m_pCurrentFillOutline;
}

CCmplxFillOutline* CCmplxFill::DeepestLastOutline() const
{
    CCmplxFillOutline* outline = m_pRootFillOutline.get();
    while (outline && !outline->ChildOutlines().empty())
        outline = outline->ChildOutlines().back().get();
    return outline;
}

void CCmplxFill::RemoveFillOutline(CCmplxFillOutline* outline)
{
    CCmplxFillOutline* parent = outline ? outline->GetParentOutline() : nullptr;
    if (!parent)
        return;
    if (m_pCurrentFillOutline == outline)
        m_pCurrentFillOutline = nullptr;
    parent->DeleteChildOutline(outline);
}

void CCmplxFill::AddManualPoint(std::unique_ptr<DigitizePoint> point)
{
    if (!point)
        return;
    m_bBoundsValid = 0;
    InvalidateComplexSatin();
    const short kind = point->GetType();
    if (!m_pRootFillOutline || kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB) {
        if (!m_pRootFillOutline)
            point->SetType(PointKind::OutlineStart);
        StartFillOutline();
    }
    m_pCurrentFillOutline->MainPoints().Append(std::move(point));
}

void CCmplxFill::RemoveOutlines()
{
    m_pActivePoint = nullptr;
    m_pCurrentFillOutline = nullptr;
    m_pRootFillOutline.reset();
    m_bBoundsValid = 0;
    InvalidateComplexSatin();
}

void CCmplxFill::DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode)
{
    if (!m_pCurrentFillOutline)
        return;
    // The outer outline always closes as an area; a further outline closes as the caller and the defaults ask.
    if (m_pCurrentFillOutline == m_pRootFillOutline.get())
        m_pCurrentFillOutline->DrawFillOutline(0, nullptr, closeMode);
    else
        m_pCurrentFillOutline->DrawFillOutline(mode, defaults, closeMode);
    m_bBoundsValid = 0;
}

int CCmplxFill::DigitizeAddPoint(const CPoint2D& position, DigitizePointList*)
{
    m_nStage = kStageOutlineStarted;
    if (!m_pRootFillOutline)
        StartFillOutline();
    m_pCurrentFillOutline->SetFillOutlineMode(m_nStage);
    m_pCurrentFillOutline->DigitizeAddPoint(position, nullptr);
    MarkOutlineStart(*m_pCurrentFillOutline);
    m_nDigitizedCount = 1;
    m_bBoundsValid = 0;
    return 1;
}

int CCmplxFill::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList*)
{
    if (IsSpecialStage(m_nStage)) {
        if (m_pActivePoint)
            m_pActivePoint->SetPoint(position);
        return 1;
    }
    if (!m_pCurrentFillOutline || m_pCurrentFillOutline->MainPoints().empty())
        return 1;
    m_bBoundsValid = 0;
    return m_pCurrentFillOutline->DigitizeMovePoint(position, dragging, nullptr);
}

const DigitizePoint* CCmplxFill::GetLastFixedPoint(const DigitizePointList* /*list*/) const
{
    if (IsSpecialStage(m_nStage) || !m_pCurrentFillOutline)
        return nullptr;
    return m_pCurrentFillOutline->GetLastFixedPoint(nullptr);
}

int CCmplxFill::PlaceSpecialPoint(const CPoint2D& position)
{
    const int stage = m_nStage;
    DigitizePoint* placed = EnsureSpecialPoint(stage, position);
    placed->SetPoint(position);
    placed->SetType(static_cast<short>(stage));
    if (stage == kStageDirectionEnd) {
        m_pActivePoint = nullptr;
        SetFillOutlineMode(kStageOutline);
        return kDigitizeDone;
    }
    // The next special point starts where this one was placed and follows the mouse from there.
    SetFillOutlineMode(stage + 1);
    m_pActivePoint = EnsureSpecialPoint(stage + 1, position);
    return 1;
}

int CCmplxFill::DigitizeClick(
    const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList*, DigitizePointList*)
{
    m_bBoundsValid = 0;
    if (IsSpecialStage(m_nStage))
        return PlaceSpecialPoint(position);
    if (!m_pCurrentFillOutline)
        StartFillOutline();
    CCmplxFillOutline& outline = *m_pCurrentFillOutline;
    const bool starts = outline.MainPoints().empty();
    SetFillOutlineMode(kStageOutlineStarted);
    if (starts) {
        // A new hole begins where the button went down; the next point follows the mouse.
        outline.DigitizeAddPoint(position, nullptr);
        MarkOutlineStart(outline);
        m_nDigitizedCount = 1;
    } else {
        ++m_nDigitizedCount;
    }
    return outline.DigitizeClick(position, clickKind, bezier, zoom, nullptr, nullptr);
}

int CCmplxFill::FinishOutlineStep(COru4ViewInterface* view, int zoom, int ctrl)
{
    CCmplxFillOutline* outline = m_pCurrentFillOutline;
    if (!outline)
        return 0;
    if (!outline->MainPoints().empty()) {
        // An outline that refuses to end (too few points) goes on taking points.
        if (!outline->DigitizeComplete(view, zoom, nullptr, ctrl, 1))
            return 0;
        outline->m_digitizeList.clear();
        MarkOutlineStart(*outline);
        // Completing the input usually finishes the outline already; it is not finished twice.
        const bool finished = outline->IsClosed()
            || (!outline->MainPoints().empty() && outline->MainPoints().front()->GetType() == PointKind::OutlineStartB);
        if (!finished)
            outline->DrawFillOutline(0, nullptr, 0);
        outline->CalcWireframeAt({}, kRecalculate);
    }
    m_bBoundsValid = 0;
    if (outline->MainPoints().size() > 1 || outline == m_pRootFillOutline.get()) {
        m_nStage = kStageOutline;
        StartFillOutline();
        return 0;
    }
    // Finishing an outline that never got going moves on to the exit point.
    RemoveFillOutline(outline);
    m_pCurrentFillOutline = DeepestLastOutline();
    SetFillOutlineMode(kStageExit);
    m_pActivePoint = EnsureSpecialPoint(kStageExit, {});
    return 0;
}

int CCmplxFill::CompleteDirectionByDefault()
{
    // Missing ends are provisional until they are placed; the line then runs to the right of its start.
    if (!m_pDirectionStart) {
        SetSpecialPoint({}, kStageDirectionStart);
        m_pDirectionStart->SetType(kProvisionalDirectionStart);
    }
    if (!m_pDirectionEnd) {
        SetSpecialPoint({}, kStageDirectionEnd);
        m_pDirectionEnd->SetType(kProvisionalDirectionEnd);
    }
    m_pDirectionEnd->SetPoint(m_pDirectionStart->GetPoint() + CPoint2D(kDefaultDirectionLength, 0.0));
    m_pActivePoint = nullptr;
    SetFillOutlineMode(kStageOutline);
    return 1;
}

int CCmplxFill::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList*, int ctrl, int)
{
    if (m_nStage == kStageDirectionStart || m_nStage == kStageDirectionEnd)
        return CompleteDirectionByDefault();
    if (m_nStage == kStageExit || m_nStage == kStageEntry)
        return 0;
    return FinishOutlineStep(view, zoom, ctrl);
}

int CCmplxFill::StepBackSpecialPoint()
{
    if (m_nStage == kStageExit) {
        DeleteSpecialPoint(kStageExit);
        SetFillOutlineMode(kStageOutline);
        StartFillOutline();
        return 1;
    }
    // The pending point goes and the one placed before it follows the mouse again.
    DeleteSpecialPoint(m_nStage);
    SetFillOutlineMode(m_nStage - 1);
    m_pActivePoint = OwnedSpecialPoint(m_nStage).get();
    return 1;
}

void CCmplxFill::ReopenOutline(CCmplxFillOutline& outline)
{
    // The outline takes a point that follows the mouse again, so that stepping back takes its last point up.
    outline.m_bClosed = 0;
    if (const DigitizePoint* last = outline.MainPoints().back())
        outline.MainPoints().Append(last->GetPoint(), PointKind::Corner);
}

int CCmplxFill::DigitizeStepBack(DigitizePointList*, DigitizePointList*)
{
    m_bBoundsValid = 0;
    if (IsSpecialStage(m_nStage))
        return StepBackSpecialPoint();
    CCmplxFillOutline* outline = m_pCurrentFillOutline;
    if (!outline)
        return 0;
    const bool freehand = m_nDigitizingState == kFreehandPointMode;
    if (outline->MainPoints().empty() || freehand) {
        if (outline == m_pRootFillOutline.get())
            return 1;
        // Back into the outline before the one just begun.
        RemoveFillOutline(outline);
        m_pCurrentFillOutline = DeepestLastOutline();
        if (!freehand) {
            ReopenOutline(*m_pCurrentFillOutline);
            SetFillOutlineMode(kStageOutlineStarted);
        } else {
            // A freehand stroke is taken back whole.
            if (m_pCurrentFillOutline != m_pRootFillOutline.get())
                RemoveFillOutline(m_pCurrentFillOutline);
            StartFillOutline();
        }
    }
    CCmplxFillOutline* current = m_pCurrentFillOutline;
    if (!current)
        return 1;
    current->DigitizeStepBack(nullptr, nullptr);
    m_nDigitizedCount = std::max(1, m_nDigitizedCount - 1);
    if (current->MainPoints().size() == 1) {
        current->MainPoints().clear();
        current->m_digitizeList.clear();
        SetFillOutlineMode(kStageOutline);
    }
    return 1;
}

void CCmplxFill::AddDirectionLine(double t)
{
    if (!m_pFirstGuide || !m_pSecondGuide || m_pFirstGuide->MainPoints().size() < 2
        || m_pSecondGuide->MainPoints().size() < 2)
        return;
    const CPoint2D a0 = m_pFirstGuide->MainPoints().front()->GetPoint();
    const CPoint2D a1 = m_pFirstGuide->MainPoints().back()->GetPoint();
    const CPoint2D b0 = m_pSecondGuide->MainPoints().front()->GetPoint();
    const CPoint2D b1 = m_pSecondGuide->MainPoints().back()->GetPoint();
    const double firstSpan = std::hypot(b0.x - a0.x, b0.y - a0.y);
    const double lastSpan = std::hypot(b1.x - a1.x, b1.y - a1.y);
    auto fraction = [](const CPoint2D& p, const CPoint2D& from, double span) {
        return span > 0.0 ? std::hypot(p.x - from.x, p.y - from.y) / span : 0.0;
    };

    auto line = std::make_unique<CDirectionPoints>();
    line->m_nDigitizingState = m_nDigitizingState;
    DigitizePoint* first = line->MainPoints().Append(a0 + (b0 - a0) * t, PointKind::Corner);
    DigitizePoint* last = line->MainPoints().Append(a1 + (b1 - a1) * t, PointKind::Corner);

    auto before = m_intermediateLines.end();
    for (auto it = m_intermediateLines.begin(); it != m_intermediateLines.end(); ++it) {
        const double f0 = fraction((*it)->MainPoints().front()->GetPoint(), a0, firstSpan);
        const double f1 = fraction((*it)->MainPoints().back()->GetPoint(), a1, lastSpan);
        if (f0 > t || f1 > t) {
            // An end of the new line may not pass the same end of the line that follows it.
            if (t > f0)
                first->SetPoint(a0 + (b0 - a0) * f0);
            if (t > f1)
                last->SetPoint(a1 + (b1 - a1) * f1);
            before = it;
            break;
        }
    }
    line->CalcWireframeAt({}, kRecalculate);
    m_intermediateLines.insert(before, std::move(line));
    CalcWireframeAt({}, kRecalculate);
}

} // namespace corvantia
