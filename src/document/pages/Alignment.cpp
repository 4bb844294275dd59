#include "document/pages/Alignment.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "document/pages/PositionChange.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/SelGroups.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

constexpr double kEmptyEdge = 32000.0;
constexpr int kWireframeAtOrigin = 4;
constexpr int kGenerateAll = 1;
/// The command the spacing steps are named after.
constexpr int kSpacingCommand = 45317;

enum Edge { kTopEdge, kBottomEdge, kLeftEdge, kRightEdge, kCentreHorizontally, kCentreVertically };

/// A rectangle with y growing upwards: top above bottom.
struct Box {
    double left = kEmptyEdge;
    double right = -kEmptyEdge;
    double top = -kEmptyEdge;
    double bottom = kEmptyEdge;

    bool Empty() const { return left > right; }
    void Add(const CRect2D& rect)
    {
        left = std::min({left, rect.left, rect.right});
        right = std::max({right, rect.left, rect.right});
        top = std::max({top, rect.top, rect.bottom});
        bottom = std::min({bottom, rect.top, rect.bottom});
    }
    void Add(const Box& box)
    {
        if (!box.Empty())
            Add(CRect2D(box.left, box.right, box.top, box.bottom));
    }
    CRect2D Rect() const { return CRect2D(left, right, top, bottom); }
};

Box BoxOf(COutlines& object)
{
    Box box;
    CRect2D rect;
    if (object.GetBoundingRect(rect, 0))
        box.Add(rect);
    return box;
}

Box BoxOf(const std::vector<COutlines*>& objects)
{
    Box box;
    for (COutlines* object : objects)
        if (object)
            box.Add(BoxOf(*object));
    return box;
}

std::vector<COutlines*> ChildrenOf(const CDesign& design)
{
    std::vector<COutlines*> children;
    for (const auto& child : design.Children())
        children.push_back(child.get());
    return children;
}

/// The objects that move together with the object: its selection group, or itself.
std::vector<COutlines*> MovingWith(COutlines& object, COru4Doc& document)
{
    if (object.GetNameIndex() >= 0)
        if (const OutlineList* members = document.SelGroups().FindList(object.GetNameIndex()); members)
            return *members;
    return {&object};
}

void MoveAndRestitch(COutlines& object, double dx, double dy)
{
    object.Move(dx, dy);
    object.CalcWireframeAt(CPoint2D(0, 0), kWireframeAtOrigin);
    // Stitches edited by hand moved along with the object; sewing them anew would lose the edits.
    if (object.GetEditingStitches() == 0)
        object.GenerateStitches(kGenerateAll);
}

/// The page's choice, or the explicit type, as an edge index.
int EdgeOf(int type)
{
    return type == AlignType::kPageChoice ? CurrentArrangeSettings().alignment : type - 1;
}

bool Replaces(int edge, const Box& candidate, const Box& reference)
{
    switch (edge) {
    case kTopEdge:
        return candidate.top > reference.top;
    case kBottomEdge:
        return candidate.bottom < reference.bottom;
    case kLeftEdge:
        return candidate.left < reference.left;
    case kRightEdge:
        return candidate.right > reference.right;
    default:
        return false;
    }
}

/// The rectangle the others align to: the first candidate, replaced by one further out at the chosen edge.
Box FindAlignReference(std::vector<COutlines*>& objects, COru4Doc& document, int edge, bool designMode)
{
    std::vector<Box> candidates;
    if (designMode) {
        for (const auto& design : document.Designs())
            candidates.push_back(BoxOf(ChildrenOf(*design)));
    } else {
        int previousGroup = CSelGroups::NoGroup;
        for (COutlines* object : objects) {
            if (!object)
                continue;
            const int group = object->GetNameIndex();
            if (group >= 0 && group == previousGroup)
                continue;
            previousGroup = group;
            const Box box = BoxOf(MovingWith(*object, document));
            if (!box.Empty())
                candidates.push_back(box);
        }
    }
    Box reference;
    for (const Box& candidate : candidates)
        if (reference.Empty() || Replaces(edge, candidate, reference))
            reference = candidate;
    return reference;
}

bool AnyLocked(const std::vector<COutlines*>& objects)
{
    return std::any_of(
        objects.begin(), objects.end(), [](const COutlines* object) { return object && object->m_bLocked; });
}

bool AskToUnlock()
{
    const PromptMessage question{
        LookupText(EditText::kLockedQuestion), PromptButtons::OkCancel, PromptIcon::Warning, 0, {}};
    return CurrentPrompts().Ask(question) == PromptAnswer::Ok;
}

void Unlock(const std::vector<COutlines*>& objects)
{
    for (COutlines* object : objects)
        if (object)
            object->m_bLocked = 0;
}

/// One object or design that spacing moves, with its rectangle.
struct Spaced {
    Box box;
    std::vector<COutlines*> objects;
};

std::vector<Spaced> SpacingCandidates(std::vector<COutlines*>& objects, COru4Doc& document, int mode)
{
    std::vector<Spaced> candidates;
    const bool designs = mode == PageMode::kAllDesigns && document.Designs().size() > 2;
    if (designs) {
        for (const auto& design : document.Designs())
            candidates.push_back({BoxOf(ChildrenOf(*design)), ChildrenOf(*design)});
    } else {
        for (COutlines* object : objects)
            if (object)
                candidates.push_back({BoxOf(*object), {object}});
    }
    std::erase_if(candidates, [](const Spaced& each) { return each.box.Empty(); });
    return candidates;
}

/// The undo step of a spacing; `children` holds the root design's children for the whole-design mode while the
/// step lives.
std::unique_ptr<CActionOutlines> SpacingStep(
    std::vector<COutlines*>& objects, COru4Doc& document, int mode, std::vector<COutlines*>& children)
{
    if (mode == PageMode::kAllDesigns)
        return std::make_unique<CActionOutlines>(document, ActionMode::Project);
    CDesign* root = PageRootDesign(document);
    if (mode == PageMode::kWholeDesign && root) {
        children = ChildrenOf(*root);
        return std::make_unique<CActionOutlines>(document, mode, root, &children);
    }
    return std::make_unique<CActionOutlines>(document, mode, root, &objects);
}

void MoveAll(const std::vector<COutlines*>& objects, double dx, double dy)
{
    for (COutlines* object : objects)
        if (object)
            MoveAndRestitch(*object, dx, dy);
}

} // namespace

ArrangeSettings& CurrentArrangeSettings()
{
    static ArrangeSettings settings;
    return settings;
}

bool CanArrange(int minimum)
{
    const CPageContext& context = PageContext();
    if (!context.document)
        return false;
    COru4Doc& document = *context.document;
    const int designs = static_cast<int>(document.Designs().size());
    if (designs >= minimum && document.IsProjectSelected())
        return true;
    if (document.GetDesignMode() == COru4Doc::DesignModeProject)
        return designs == 1;
    return designs == 1 && document.GetDesignMode() != COru4Doc::DesignModeGroup
        && static_cast<int>(context.objects.size()) >= minimum;
}

void AlignOffset(
    const CRect2D& object, const CRect2D& reference, int centreX, int centreY, int type, double& dx, double& dy)
{
    dx = dy = 0.0;
    switch (type - 1) {
    case kTopEdge:
        dy = reference.top - object.top;
        break;
    case kBottomEdge:
        dy = reference.bottom - object.bottom;
        break;
    case kLeftEdge:
        dx = reference.left - object.left;
        break;
    case kRightEdge:
        dx = reference.right - object.right;
        break;
    case kCentreHorizontally:
        dy = centreY - (object.top + object.bottom) / 2.0;
        break;
    case kCentreVertically:
        dx = centreX - (object.left + object.right) / 2.0;
        break;
    default:
        break;
    }
}

bool AlignObjects(std::vector<COutlines*>& objects, COru4Doc& document, const CRect2D& contextRect, int mode, int type)
{
    const int edge = EdgeOf(type);
    if (edge < kTopEdge || edge > kCentreVertically)
        return true;
    const bool designMode = mode == PageMode::kAllDesigns;
    const Box reference = FindAlignReference(objects, document, edge, designMode);
    const int centreX = static_cast<int>((contextRect.left + contextRect.right) / 2);
    const int centreY = static_cast<int>((contextRect.top + contextRect.bottom) / 2);
    const auto offsetOf = [&](const Box& box, double& dx, double& dy) {
        AlignOffset(box.Rect(), reference.Rect(), centreX, centreY, edge + 1, dx, dy);
    };
    if (designMode) {
        auto step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        for (const auto& design : document.Designs()) {
            const std::vector<COutlines*> children = ChildrenOf(*design);
            if (AnyLocked(children)) {
                if (!AskToUnlock())
                    continue;
                Unlock(children);
            }
            double dx = 0.0, dy = 0.0;
            offsetOf(BoxOf(children), dx, dy);
            MoveAll(children, dx, dy);
        }
        document.Commit(std::move(step), HintObjectsChanged, 0);
        return true;
    }
    if (!UnlockPageObjectsWithConsent(document))
        return false;
    CDesign* root = PageRootDesign(document);
    auto step = std::make_unique<CActionOutlines>(document, mode, root, &objects);
    int previousGroup = CSelGroups::NoGroup;
    for (COutlines* object : objects) {
        if (!object)
            continue;
        const int group = object->GetNameIndex();
        if (group >= 0 && group == previousGroup)
            continue;
        previousGroup = group;
        const std::vector<COutlines*> moving = MovingWith(*object, document);
        double dx = 0.0, dy = 0.0;
        offsetOf(BoxOf(moving), dx, dy);
        MoveAll(moving, dx, dy);
    }
    document.Commit(std::move(step), HintObjectsChanged, 0);
    return true;
}

void SpaceEvenlyHorizontally(std::vector<COutlines*>& objects, COru4Doc& document, int mode)
{
    std::vector<Spaced> candidates = SpacingCandidates(objects, document, mode);
    if (candidates.size() < 3)
        return;
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Spaced& a, const Spaced& b) { return a.box.left < b.box.left; });
    double widths = 0.0;
    for (const Spaced& each : candidates)
        widths += each.box.right - each.box.left;
    const double gap = (candidates.back().box.right - candidates.front().box.left - widths)
        / static_cast<double>(candidates.size() - 1);
    std::vector<COutlines*> children;
    auto step = SpacingStep(objects, document, mode, children);
    double previousRight = candidates.front().box.right;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        Box& box = candidates[i].box;
        const double dx = std::trunc(previousRight + gap) - box.left;
        MoveAll(candidates[i].objects, dx, 0.0);
        const double moved = std::floor(dx + 0.5);
        box.left += moved;
        box.right += moved;
        previousRight = box.right;
    }
    document.Commit(std::move(step), HintObjectsChanged, kSpacingCommand);
}

void SpaceEvenlyVertically(std::vector<COutlines*>& objects, COru4Doc& document, int mode)
{
    std::vector<Spaced> candidates = SpacingCandidates(objects, document, mode);
    if (candidates.size() < 3)
        return;
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Spaced& a, const Spaced& b) { return a.box.top > b.box.top; });
    double heights = 0.0;
    for (const Spaced& each : candidates)
        heights += each.box.top - each.box.bottom;
    const double gap = (candidates.front().box.top - candidates.back().box.bottom - heights)
        / static_cast<double>(candidates.size() - 1);
    std::vector<COutlines*> children;
    auto step = SpacingStep(objects, document, mode, children);
    double previousBottom = candidates.front().box.bottom;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        Box& box = candidates[i].box;
        const double dy = std::trunc(previousBottom - gap) - box.top;
        MoveAll(candidates[i].objects, 0.0, dy);
        const double moved = std::floor(dy + 0.5);
        box.top += moved;
        box.bottom += moved;
        previousBottom = box.bottom;
    }
    document.Commit(std::move(step), HintObjectsChanged, kSpacingCommand);
}

} // namespace corvantia
