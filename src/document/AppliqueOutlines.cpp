/*
 * Walks the designs of a document depth first, either to gather the outlines of its appliques into
 * one flat new design or to tell whether there is an applique at all. Nested designs are entered
 * by recursion, so the outlines come out in the order of the tree, without its grouping.
 */
#include "document/AppliqueOutlines.h"

#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

void CollectOutlines(const CDesign& design, const CPrjDefaults& fresh, CDesign& into)
{
    for (const auto& child : design.Children()) {
        // Tested before the group case, so an applique that is itself a design would be built and
        // not searched.
        if (auto* applique = dynamic_cast<CApplique*>(child.get())) {
            std::vector<std::unique_ptr<COutlines>> parts;
            applique->BuildParts(CApplique::kExportPass, fresh, parts);
            // Each part moves into the result, which owns it from then on.
            for (auto& part : parts)
                into.AddChild(std::move(part));
        } else if (const auto* group = dynamic_cast<const CDesign*>(child.get())) {
            CollectOutlines(*group, fresh, into);
        }
    }
}

bool ContainsApplique(const CDesign& design)
{
    return std::ranges::any_of(design.Children(), [](const auto& child) {
        if (dynamic_cast<const CApplique*>(child.get()))
            return true;
        const auto* group = dynamic_cast<const CDesign*>(child.get());
        return group && ContainsApplique(*group);
    });
}

} // namespace

std::unique_ptr<CDesign> BuildAppliqueOutlines(const COru4Doc& document)
{
    const CPrjDefaults fresh;
    auto design = std::make_unique<CDesign>();
    for (int d = 0; d < document.GetDesignCount(); ++d)
        CollectOutlines(*document.GetDesign(d), fresh, *design);
    return design;
}

bool HoldsAppliques(const COru4Doc& document)
{
    for (int d = 0; d < document.GetDesignCount(); ++d)
        if (ContainsApplique(*document.GetDesign(d)))
            return true;
    return false;
}

} // namespace corvantia
