#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "products/garment/ColorComboData.h"

#include <algorithm>
#include <functional>

namespace corvantia {

namespace {

constexpr const char* kDeleteColorText = "Delete Color";

/// Runs the work with the chosen sets' texture areas out of the document and puts back those of the sets chosen
/// afterwards, so that each area keeps one owner while sets come and go.
void WithTexturesStored(COru4Doc& document, const std::function<void()>& work)
{
    CGPColorComboData& garment = *document.GetGarment();
    CGPColorChangeImageData* view = garment.ActiveView(document);
    if (view)
        view->StoreTextures(garment, document);
    work();
    if (view)
        view->RestoreTextures(garment, document);
}

bool HoldsObject(const COru4Doc& document, const COutlines* object)
{
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            if (child.get() == object)
                return true;
    return false;
}

/// The layer's choice after the sets at the ascending 0-based positions went: the same set, one place earlier for
/// each set before it, or the picture's own colours when it was one of them.
int SelectionAfter(int selected, const std::vector<std::size_t>& removed)
{
    int shift = 0;
    for (std::size_t position : removed) {
        if (static_cast<int>(position) + 1 == selected)
            return 0;
        if (static_cast<int>(position) + 1 < selected)
            ++shift;
    }
    return selected - shift;
}

} // namespace

/// The colour sets of one layer that a deletion took away, with the combinations that used them; undoing puts
/// them back in their places, as the same objects, so the combinations' references hold again.
class CActionGarmentColors final : public CAction {
public:
    CActionGarmentColors(std::string layer, std::vector<std::size_t> positions, int selectionBefore)
        : m_layer(std::move(layer)), m_positions(std::move(positions)), m_nSelectionBefore(selectionBefore),
          m_nSelectionAfter(SelectionAfter(selectionBefore, m_positions))
    {
        m_nCommandId = 0;
        m_text = kDeleteColorText;
    }

    void Undo(COru4Doc& document) override
    {
        Change(document, [this](CGPColorComboData& garment) { PutBack(garment); });
    }
    void Redo(COru4Doc& document) override
    {
        Change(document, [this](CGPColorComboData& garment) { TakeAway(garment); });
    }

private:
    /// Takes the sets out of the layer and the combinations that use them out of the garment.
    void TakeAway(CGPColorComboData& garment)
    {
        CGPColorLayer* layer = garment.FindLayer(m_layer, false);
        if (!layer)
            return;
        for (auto position = m_positions.rbegin(); position != m_positions.rend(); ++position) {
            if (*position >= layer->Colors.size())
                continue;
            m_sets.insert(m_sets.begin(), std::move(layer->Colors[*position]));
            layer->Colors.erase(layer->Colors.begin() + static_cast<std::ptrdiff_t>(*position));
        }
        auto& combinations = garment.ValidColors;
        for (std::size_t i = combinations.size(); i-- > 0;) {
            const bool uses = std::any_of(m_sets.begin(), m_sets.end(),
                [&](const std::unique_ptr<CGPColorSet>& set) { return combinations[i]->Uses(set.get()); });
            if (!uses)
                continue;
            m_combinations.insert(m_combinations.begin(), {i, std::move(combinations[i])});
            combinations.erase(combinations.begin() + static_cast<std::ptrdiff_t>(i));
        }
        layer->CurrSelected = m_nSelectionAfter;
    }

    void PutBack(CGPColorComboData& garment)
    {
        CGPColorLayer* layer = garment.FindLayer(m_layer, true);
        for (std::size_t i = 0; i < m_sets.size() && i < m_positions.size(); ++i) {
            const std::size_t at = std::min(m_positions[i], layer->Colors.size());
            layer->Colors.insert(layer->Colors.begin() + static_cast<std::ptrdiff_t>(at), std::move(m_sets[i]));
        }
        m_sets.clear();
        auto& combinations = garment.ValidColors;
        for (auto& [position, combination] : m_combinations) {
            const std::size_t at = std::min(position, combinations.size());
            combinations.insert(combinations.begin() + static_cast<std::ptrdiff_t>(at), std::move(combination));
        }
        m_combinations.clear();
        layer->CurrSelected = m_nSelectionBefore;
    }

    static void Change(COru4Doc& document, const std::function<void(CGPColorComboData&)>& change)
    {
        if (!document.GetGarment())
            return;
        WithTexturesStored(document, [&] { change(*document.GetGarment()); });
        // Texture areas of a set that went may have been selected.
        std::erase_if(document.Selection(), [&](const COutlines* object) { return !HoldsObject(document, object); });
        document.RefreshGarmentView();
        document.UpdateGarmentPalette();
        document.UpdateViews(nullptr, HintDesignChanged);
    }

    std::string m_layer;
    /// The 0-based places of the sets in the layer, ascending.
    std::vector<std::size_t> m_positions;
    int m_nSelectionBefore = 0;
    int m_nSelectionAfter = 0;
    /// While taken away: the sets in the order of their places, and the combinations with theirs, ascending.
    std::vector<std::unique_ptr<CGPColorSet>> m_sets;
    std::vector<std::pair<std::size_t, std::unique_ptr<CGPValidColor>>> m_combinations;
};

bool COru4Doc::DeleteGarmentColor(const std::string& layer, int index)
{
    const CGPColorLayer* found = m_pGarment ? m_pGarment->FindLayer(layer) : nullptr;
    if (!found || found->Colors.empty())
        return false;
    const int count = static_cast<int>(found->Colors.size());
    std::vector<std::size_t> positions;
    if (index == CGPColorComboData::kAllColorSets) {
        for (int i = 0; i < count; ++i)
            positions.push_back(static_cast<std::size_t>(i));
    } else if (index >= 1 && index <= count) {
        positions.push_back(static_cast<std::size_t>(index - 1));
    } else {
        return false;
    }
    auto step = std::make_unique<CActionGarmentColors>(layer, std::move(positions), found->CurrSelected);
    step->Redo(*this);
    AddUndoAction(std::move(step));
    SetModifiedFlag(true);
    return true;
}

} // namespace corvantia
