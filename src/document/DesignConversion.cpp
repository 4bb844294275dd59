/*
 * Edits a list of designs in place: complex fills among their direct children give way to the
 * objects they convert into, and ties are recalculated across design boundaries. The designs own
 * the inserted objects; the pointers handed back only refer to them.
 */
#include "document/NativeDesignFile.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

std::vector<COutlines*> ConvertOlderObjects(
    const std::vector<std::unique_ptr<CDesign>>& designs, const CPrjDefaults& defaults)
{
    constexpr int kCountColors = 1;
    std::vector<COutlines*> replacements;
    for (const auto& design : designs)
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* child = design->GetChild(i);
            if (child->ObjectType() != ObjectTypeCode::kComplexFill)
                continue;
            // A fill sewn through its satin companion stands in the design as the companion's objects.
            if (auto* fill = dynamic_cast<CCmplxFill*>(child); fill && fill->HasActiveComplexSatin()) {
                std::vector<std::unique_ptr<COutlines>> pieces = fill->TakeComplexSatinObjects();
                if (!pieces.empty()) {
                    std::unique_ptr<COutlines> replaced = design->TakeChild(child);
                    for (std::size_t k = 0; k < pieces.size(); ++k) {
                        replacements.push_back(pieces[k].get());
                        design->InsertChild(i + static_cast<int>(k), std::move(pieces[k]));
                    }
                    // With i at 2 and three pieces, the pieces occupy 2 to 4; i becomes 4 and the
                    // loop's own increment goes on to 5, so no piece is examined again.
                    i += static_cast<int>(pieces.size()) - 1;
                    continue;
                }
            }
            std::unique_ptr<COutlines> converted = child->ConvertLegacy(&defaults, kCountColors);
            if (!converted)
                continue;
            // The pointer is noted before the move below, which leaves converted null.
            replacements.push_back(converted.get());
            design->TakeChild(child);
            design->InsertChild(i, std::move(converted));
        }
    return replacements;
}

// An empty design leaves previous as it was, so the next design still receives the last object
// before the gap. The final object has no successor in the loop, hence its separate tie-off.
void TieInSewingOrder(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    constexpr int kKeepEditedStitches = 0;
    COutlines* previous = nullptr;
    for (const auto& design : designs) {
        design->UpdateTies(previous, kKeepEditedStitches);
        if (COutlines* last = design->GetLastChild())
            previous = last;
    }
    if (previous)
        previous->UpdateTieOff(kKeepEditedStitches);
}

} // namespace corvantia
