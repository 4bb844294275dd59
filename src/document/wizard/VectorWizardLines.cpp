#include "document/wizard/VectorWizard.h"
#include "document/wizard/VectorWizardParts.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"

#include <algorithm>

namespace corvantia {
namespace {

/// Edit modes of the document in which drawn lines are direction lines or splice lines.
constexpr int kDirectionMode = 7;
constexpr int kSpliceMode = 12;
constexpr int kLeftButton = 2;

std::vector<COutlineGroup*> RunGroups(CDesign* design)
{
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(design, &run);
    std::vector<COutlineGroup*> groups;
    for (COutlines* object : run)
        if (auto* group = dynamic_cast<COutlineGroup*>(object))
            groups.push_back(group);
    return groups;
}

/// Whether the segment reaches into the rectangle: an end inside it, or a crossing of one of its sides.
bool SegmentMeetsRect(const CPoint2D& a, const CPoint2D& b, CRect2D rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    const auto inside = [&](const CPoint2D& p) {
        return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
    };
    if (inside(a) || inside(b))
        return true;
    // Clip the segment's parameter range against the four sides.
    double t0 = 0.0;
    double t1 = 1.0;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double lo[2] = {rect.left - a.x, rect.top - a.y};
    const double hi[2] = {rect.right - a.x, rect.bottom - a.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (lo[axis] > 0.0 || hi[axis] < 0.0)
                return false;
            continue;
        }
        double ta = lo[axis] / d[axis];
        double tb = hi[axis] / d[axis];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 <= t1;
}

} // namespace

void CVectorDigitizingWizard::ApplyTempLines(CDesign* design, bool final)
{
    if (!m_pTempGroup || !design)
        return;
    std::vector<COutlines*> lines;
    for (const auto& entry : m_pTempGroup->DirectionList())
        if (auto* line = dynamic_cast<CVectorLine*>(entry.get()))
            lines.push_back(line);
    for (COutlineGroup* group : RunGroups(design)) {
        // The fills follow the temp group's lines while the step lasts and take copies of them at its end.
        group->m_AuxDirectionLines.clear();
        group->AssignDirectionLines(lines, final);
        group->GenerateStitches(1);
    }
}

void CVectorDigitizingWizard::RefreshTempLines()
{
    ApplyTempLines(GetStitchDesign(), false);
}

bool CVectorDigitizingWizard::AddLineToRun(const CPoint2D& from, const CPoint2D& to, int editMode)
{
    CDesign* design = GetStitchDesign();
    if (!design || (editMode != kDirectionMode && editMode != kSpliceMode))
        return false;
    auto step = std::make_unique<CActionDesign>(m_doc, design);
    bool taken = false;
    for (COutlineGroup* group : RunGroups(design)) {
        CRect2D bounds;
        if (!group->GetBoundingRect(bounds, 0) || !SegmentMeetsRect(from, to, bounds))
            continue;
        if (editMode == kSpliceMode)
            group->AddSpliceLine({from, to});
        else
            group->AddDirectionLine(from, to);
        wizard::EndOutline(*group);
        group->GenerateStitches(1);
        taken = true;
    }
    if (taken)
        m_doc.Commit(std::move(step), HintWireframesReplaced, 0);
    return taken;
}

bool CVectorDigitizingWizard::ClickLines(const CPoint2D& point, int tool, CEditView* view)
{
    const CPoint2D at = wizard::Rounded(point);
    if (tool == WizardTool::kAutoSplices || tool == WizardTool::kAutoDirections) {
        for (COutlineGroup* group : RunGroups(GetStitchDesign())) {
            if (!group->HitTestPoint(at))
                continue;
            std::vector<COutlines*> objects{group};
            auto step = std::make_unique<CActionOutlines>(m_doc, ActionMode::Objects, nullptr, &objects);
            if (tool == WizardTool::kAutoSplices) {
                group->GenerateAutoSplits(nullptr);
            } else {
                group->EvaluateRegions(1);
                wizard::EndOutline(*group);
                group->GenerateStitches(1);
            }
            m_doc.Commit(std::move(step), HintObjectsChanged, 0);
            return true;
        }
        return true;
    }
    if (!m_pTempGroup)
        return false;
    const int mode = m_doc.GetEditMode();
    if ((mode != kDirectionMode && mode != kSpliceMode) || !view)
        return false;
    CPoint2D from = point;
    CPoint2D to;
    if (!TrackLine(*view, from, kLeftButton, to, true))
        return true;
    AddLineToRun(from, to, mode);
    return true;
}

} // namespace corvantia
