#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/StitchFunctions.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace corvantia {

namespace {

constexpr int kFinishedSearching = 36209;

/// One stitch of the project in sewing order, with the top-level object of its design that sews it.
struct SewnStitch {
    COutlines* object;
    CExpandedPoint* stitch;
};

std::vector<SewnStitch> ProjectStitches(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    std::vector<SewnStitch> stitches;
    for (const auto& design : designs) {
        const int count = design->GetStitchCount();
        StitchCursor cursor;
        for (int index = 0; index < count; ++index)
            if (CExpandedPoint* stitch = design->GetStitch(index, cursor))
                stitches.push_back({cursor.object, stitch});
    }
    return stitches;
}

/// Every object under a design in sewing order, each design before its children.
void CollectObjects(const CDesign& design, std::vector<COutlines*>& objects)
{
    for (const auto& child : design.Children()) {
        objects.push_back(child.get());
        if (const auto* nested = dynamic_cast<const CDesign*>(child.get()))
            CollectObjects(*nested, objects);
    }
}

/// Where a search lands among the candidates, given as rising positions in sewing order: with `fromTop` the
/// numbered one (1 the first, 0 taken as 1); otherwise the first after the current position going forward, the
/// last before it going backward, or the first or last when there is no current position. None when there is
/// no such candidate.
std::optional<std::size_t> Choose(const std::vector<std::size_t>& candidates, int number, bool fromTop, bool forward,
    std::optional<std::size_t> current)
{
    if (candidates.empty())
        return std::nullopt;
    if (fromTop) {
        const std::size_t at = static_cast<std::size_t>(std::max(number, 1) - 1);
        return at < candidates.size() ? std::optional(at) : std::nullopt;
    }
    if (!current)
        return forward ? 0 : candidates.size() - 1;
    if (forward) {
        const auto next = std::upper_bound(candidates.begin(), candidates.end(), *current);
        return next == candidates.end() ? std::nullopt : std::optional<std::size_t>(next - candidates.begin());
    }
    const auto first = std::lower_bound(candidates.begin(), candidates.end(), *current);
    return first == candidates.begin() ? std::nullopt : std::optional<std::size_t>(first - candidates.begin() - 1);
}

} // namespace

bool COru4Doc::GotoStitch(int number, bool fromTop, bool forward)
{
    return GotoStitchWhere(number, fromTop, forward, [](const CExpandedPoint&) { return true; });
}

bool COru4Doc::GotoJumpStitch(int number, bool fromTop, bool forward)
{
    return GotoStitchWhere(number, fromTop, forward,
        [](const CExpandedPoint& stitch) { return StitchFunction::Of(stitch) == StitchFunction::Jump; });
}

bool COru4Doc::GotoStitchWhere(
    int number, bool fromTop, bool forward, const std::function<bool(const CExpandedPoint&)>& wanted)
{
    const std::vector<SewnStitch> all = ProjectStitches(m_project.designs);
    const CExpandedPoint* mark = !m_currentStitches.empty() ? m_currentStitches.front()
        : !m_selectedStitches.empty()                       ? m_selectedStitches.front()
                                                            : nullptr;
    std::vector<std::size_t> candidates;
    std::optional<std::size_t> current;
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (all[index].stitch == mark)
            current = index;
        if (wanted(*all[index].stitch))
            candidates.push_back(index);
    }
    const std::optional<std::size_t> chosen = Choose(candidates, number, fromTop, forward, current);
    if (!chosen)
        return ReportNothingFound();
    const SewnStitch& found = all[candidates[*chosen]];
    ShowFound(found.object, found.stitch);
    return true;
}

bool COru4Doc::GotoObject(int typeCode, int number, bool fromTop, bool forward)
{
    std::vector<COutlines*> all;
    for (const auto& design : m_project.designs)
        CollectObjects(*design, all);
    std::vector<std::size_t> candidates;
    std::optional<std::size_t> current;
    const COutlines* selected = m_selection.empty() ? nullptr : m_selection.front();
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (all[index] == selected)
            current = index;
        if (all[index]->ObjectType() == typeCode)
            candidates.push_back(index);
    }
    const std::optional<std::size_t> chosen = Choose(candidates, number, fromTop, forward, current);
    if (!chosen)
        return ReportNothingFound();
    ShowFound(all[candidates[*chosen]], nullptr);
    return true;
}

bool COru4Doc::ReportNothingFound()
{
    (m_pPrompts ? *m_pPrompts : CurrentPrompts()).Tell(LookupText(kFinishedSearching));
    return false;
}

void COru4Doc::ShowFound(COutlines* object, CExpandedPoint* stitch)
{
    // Input shows no selection: the found object is shown selected for editing.
    EnterEditMode();
    ClearSelectionLists(false);
    m_selection.push_back(object);
    if (stitch)
        m_currentStitches.push_back(stitch);
    UpdateViews(nullptr, HintObjectSelected);
    UpdateViews(nullptr, HintObjectFound, object);
}

void RegisterFindTexts()
{
    static constexpr TextEntry kTexts[] = {{kFinishedSearching, "Finished searching project."}};
    AddTexts(kTexts);
}

} // namespace corvantia
