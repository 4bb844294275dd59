/*
 * Cuts a shape of the vector art by the objects drawn after it and hands back what is left.
 * Flatten collects the shape and its followers through CollectCovering, lets SubtractCovering do
 * the cutting and the size filtering, and then takes one of two ways: the pieces go to the
 * caller's list, or ReplaceSelected puts them where the selected object stood. The order of the
 * collected list carries the meaning: its first object is cut, the later ones cut it. The document
 * pointer is set by Convert, and without it Flatten does nothing.
 */
#include "document/SingleVectorTool.h"

#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillElementsBoolean.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace corvantia {
namespace {

/// Subtract Element(s): the command the flattening step is recorded under.
constexpr int kSubtractCommand = 40156;

/// The objects of a design, breadth first: the children of nested designs follow those of the level above.
std::vector<COutlines*> BreadthFirst(CDesign& design)
{
    std::vector<COutlines*> visited;
    // A design holding A, N(B, C), D is visited as A, N, D, B, C; the nested design N is itself
    // part of the list.
    std::deque<CDesign*> queue{&design};
    while (!queue.empty()) {
        CDesign* level = queue.front();
        queue.pop_front();
        for (const auto& child : level->Children()) {
            visited.push_back(child.get());
            if (child->ObjectType() == ObjectTypeCode::kDesign)
                if (auto* nested = dynamic_cast<CDesign*>(child.get()))
                    queue.push_back(nested);
        }
    }
    return visited;
}

/// The design whose own children hold the object, searched through nested designs.
CDesign* DirectParent(CDesign& design, const COutlines* object)
{
    // The level's own children are asked first, so the recursion goes deeper only when the object
    // is not held here.
    if (design.IndexOfChild(object) >= 0)
        return &design;
    for (const auto& child : design.Children())
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            if (auto* nested = dynamic_cast<CDesign*>(child.get()))
                if (CDesign* found = DirectParent(*nested, object))
                    return found;
    return nullptr;
}

/// Drops the holes smaller than the options allow; false when the outer outline itself is too small.
bool KeepsItsSize(COutlineGroup& group, const CVectorOptions& options)
{
    // Child 0 is the outer outline and the later children are holes. Magnitudes are compared, so
    // the sign has no effect: -40 passes a minimum of 25.
    if (group.GetChildCount() == 0 || std::abs(group.GetColumnWidthAt(0)) < options.MinObjectArea)
        return false;
    // Runs from the last hole down, because a removal moves the later children forward by one;
    // counting upwards would skip the hole behind each removed one.
    for (int hole = group.GetChildCount() - 1; hole >= 1; --hole)
        if (std::abs(group.GetColumnWidthAt(hole)) < options.MinHoleArea)
            group.RemoveChildAt(hole);
    return true;
}
} // namespace

std::vector<COutlines*> CSingleVectorTool::CollectCovering(COutlines* source) const
{
    std::vector<COutlines*> order;
    for (const auto& design : m_pDocument->Designs()) {
        // With a source, only the design that contains it is searched. Without one, the vector
        // layers are tried in turn until one holds an object marked as the source of the
        // interactive conversion.
        const bool searched = source ? m_pDocument->FindContainingDesign(source) == design.get()
                                     : design->GetDesignType() == DesignType::Vector;
        if (!searched)
            continue;
        const std::vector<COutlines*> visited = BreadthFirst(*design);
        const auto found = std::find_if(visited.begin(), visited.end(), [&](const COutlines* object) {
            return source ? object == source : object->m_nVectWizardState == kSourceMark;
        });
        if (found != visited.end()) {
            // The found object stays at the front of the list. When no design holds it the list
            // stays empty, which Flatten handles like a shape that nothing covers.
            order.assign(found, visited.end());
            break;
        }
    }
    return order;
}

std::vector<std::unique_ptr<COutlines>> CSingleVectorTool::SubtractCovering(std::vector<COutlines*>& order)
{
    // The covering fill groups are shrunk by the overlap before they cut; other shapes cut as they are.
    std::vector<std::unique_ptr<COutlines>> results;
    SubtractFillElements(order, results, std::max(m_dFlattenOverlap, 0.0));
    const CVectorOptions& options = m_pDocument->GetPrjDefaults().VectorOptions;
    std::vector<std::unique_ptr<COutlines>> kept;
    for (auto& result : results) {
        if (auto* group = dynamic_cast<COutlineGroup*>(result.get())) {
            // With this flag cleared, IsPureStroke no longer takes the piece for a stroke when
            // ConvertPiece looks at it.
            group->m_bVectorOrigin = 0;
            if (!KeepsItsSize(*group, options))
                continue;
        }
        kept.push_back(std::move(result));
    }
    return kept;
}

void CSingleVectorTool::Flatten(COutlines* source, bool replace, std::vector<std::unique_ptr<COutlines>>* pieces)
{
    if (!m_pDocument)
        return;
    WaitCursor wait;
    std::vector<COutlines*> order = CollectCovering(source);
    if (order.size() < 2)
        return;
    const std::vector<COutlines*>& selection = m_pDocument->Selection();
    const bool selectionInDesign
        = !selection.empty() && m_pDocument->FindContainingDesign(selection.front()) != nullptr;
    // Replacing needs a selected object inside a design, so this is settled before the cutting
    // starts. A caller with a piece list needs no selection.
    if (!pieces && !selectionInDesign)
        return;
    std::vector<std::unique_ptr<COutlines>> results = SubtractCovering(order);
    if (pieces) {
        for (auto& result : results)
            pieces->push_back(std::move(result));
        return;
    }
    ReplaceSelected(std::move(results), replace);
}

void CSingleVectorTool::ReplaceSelected(std::vector<std::unique_ptr<COutlines>> results, bool replace)
{
    COru4Doc& document = *m_pDocument;
    COutlines* selected = document.Selection().front();
    CDesign* outermost = document.FindContainingDesign(selected);
    CDesign* holder = outermost ? DirectParent(*outermost, selected) : nullptr;
    if (!holder)
        return;
    document.SetCurrentDesign(outermost);
    // Made before the first change to the design and committed after the last one.
    auto step = replace ? std::make_unique<CActionDesign>(document, outermost) : nullptr;
    std::vector<COutlines*> placed;
    // The pieces keep the stitching the conversion gave the object they replace: only its shape changes.
    const CColorInfo colour = selected->GetColorInfoCopy();
    for (auto& result : results) {
        result->Style() = selected->Style();
        result->SetColorInfo(&colour, 0);
        result->m_nTieIndex = selected->m_nTieIndex;
        result->m_pLinkedObject = nullptr;
        result->m_nVectWizardState = kResultMark;
        result->CalcWireframeAt({}, 4);
        result->GenerateStitches(1);
        placed.push_back(result.get());
        // The index is looked up anew for each piece, since each insertion pushes the selected
        // object back by one. With it at 3, two pieces land at 3 and 4 in their order and it moves
        // to 5.
        holder->InsertChild(holder->IndexOfChild(selected), std::move(result));
    }
    // Must follow the loop, which still reads the object's style, tie index and position.
    holder->TakeChild(selected);
    document.Selection() = placed;
    if (!replace)
        return;
    document.Commit(std::move(step), HintWireframesReplaced, kSubtractCommand);
    document.UpdateViews(nullptr, HintDesignChanged);
}

} // namespace corvantia
