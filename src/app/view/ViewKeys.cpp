#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "platform/host/Prompts.h"
#include "stitches/points/DigitizePointList.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The steps of one arrow press in design units: plain, with Alt, with Ctrl.
constexpr int kPlainStep = 1;
constexpr int kAltStep = 10;
constexpr int kCtrlStep = 100;
constexpr int kHintSelection = 45313;
constexpr int kHintOutlinesChanged = 45303;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

bool COru4View::HandleArrowKey(QKeyEvent* event, bool down)
{
    if (!IsArrow(event->key()) || m_pCreate)
        return false;
    if (!down && event->isAutoRepeat())
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int step = modifiers & Qt::ControlModifier ? kCtrlStep : modifiers & Qt::AltModifier ? kAltStep : kPlainStep;
    MoveSelectionByKey(event->key(), std::max(1, event->count()), step, down, (modifiers & Qt::ShiftModifier) != 0);
    return true;
}

void COru4View::MoveSelectionByKey(int key, int repeat, int step, bool down, bool shift)
{
    std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.empty())
        return;
    const double a = static_cast<double>(repeat) * step;
    if (shift || !down || m_nudge.inProgress) {
        if (!down) {
            if (m_nudge.inProgress)
                CommitNudge();
            return;
        }
        if (!m_nudge.inProgress) {
            m_nudge = NudgeState{};
            m_nudge.inProgress = true;
            m_document.BeginUndoAction(m_document.IsProjectSelected() ? ActionMode::Project : ActionMode::Objects);
            if (selection.size() == 1 && !m_selectedPoints.empty())
                m_nudge.object = selection.front();
            UpdateTracker();
        }
        CPoint2D offset;
        switch (key) {
        case Qt::Key_Left:
            offset = {-a, 0};
            break;
        case Qt::Key_Right:
            offset = {a, 0};
            break;
        case Qt::Key_Up:
            offset = {0, a};
            break;
        default:
            offset = {0, -a};
            break;
        }
        if (m_nudge.object) {
            // The first selected point moves from where the previous press left it, onto whole units.
            DigitizePoint* point = m_selectedPoints.front();
            const CPoint2D target(
                std::floor(point->GetPoint().x + offset.x + 0.5), std::floor(point->GetPoint().y + offset.y + 0.5));
            m_nudge.object->OffsetPoint(point, target.x - point->GetPoint().x, target.y - point->GetPoint().y);
            m_nudge.object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        } else {
            m_nudge.offset = m_nudge.offset + offset;
        }
        viewport()->update();
        return;
    }

    // Without Shift the arrows step through the points of the object, or to the neighbouring object.
    if (selection.size() != 1)
        return;
    COutlines* object = selection.front();
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!m_selectedPoints.empty() && object->PointEditor()) {
        for (const COutlineEdit::EditablePart& part : object->PointEditor()->EditableParts()) {
            const int index = part.points->IndexOf(m_selectedPoints.front());
            if (index < 0)
                continue;
            const int count = static_cast<int>(part.points->size());
            const int next = std::clamp(index + (forward ? static_cast<int>(a) : -static_cast<int>(a)), 0, count - 1);
            if (next != index) {
                m_selectedPoints.assign(1, (*part.points)[static_cast<std::size_t>(next)]);
                viewport()->update();
            }
            return;
        }
        return;
    }
    CDesign* design = m_document.FindContainingDesign(object);
    if (!design)
        return;
    const int index = design->IndexOfChild(object);
    const int neighbour = index + (forward ? 1 : -1);
    if (index < 0 || neighbour < 0 || neighbour >= design->GetChildCount())
        return;
    selection.assign(1, design->GetChild(neighbour));
    m_selectedPoints.clear();
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
}

void COru4View::CommitNudge()
{
    {
        WaitCursor wait;
        if (!m_nudge.object) {
            for (COutlines* object : m_document.Selection()) {
                object->Move(m_nudge.offset.x, m_nudge.offset.y);
                object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
                if (object->GetEditingStitches() == 0)
                    object->GenerateStitches(kGenerateAll);
            }
        } else if (m_nudge.object->GetEditingStitches() == 0) {
            m_nudge.object->GenerateStitches(kGenerateAll);
        }
    }
    const bool moved = m_nudge.object || m_nudge.offset.x != 0 || m_nudge.offset.y != 0;
    m_nudge = NudgeState{};
    m_document.EndUndoAction(!moved, CRectTrackerExt::kTextMove, kHintOutlinesChanged);
    SelectionChanged();
}

} // namespace corvantia
