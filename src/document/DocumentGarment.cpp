#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "document/GarmentPreparation.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/TextureElement.h"
#include "products/garment/ColorComboData.h"
#include "products/xml/ProductXml.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace corvantia {

std::vector<std::unique_ptr<CDesign>> COru4Doc::TakeGarmentLayerGroups()
{
    std::vector<std::unique_ptr<CDesign>> groups = std::move(m_project.designs);
    ReplaceDesigns({});
    return groups;
}

void COru4Doc::SetGarmentLayerGroups(std::vector<std::unique_ptr<CDesign>> groups)
{
    // Undo steps keep whole designs of the view they were made in, which another view must not receive.
    ClearUndoSteps();
    ReplaceDesigns(std::move(groups));
    m_pCurrentDesign = GetDesign(0);
}

CImage* COru4Doc::GarmentPicture() const
{
    return m_project.pictures.empty() ? nullptr : m_project.pictures.front().get();
}

void COru4Doc::SetGarmentPicture(std::unique_ptr<CImage> picture)
{
    ClearSelection();
    m_project.pictures.clear();
    if (picture)
        m_project.pictures.push_back(std::move(picture));
}

void COru4Doc::EnterGarmentPreview()
{
    if (m_pGarment)
        return;
    m_pGarment = std::make_unique<CGPColorComboData>();
    const CImage* shown = GarmentPicture();
    if (!shown || shown->GetPathName().empty())
        return;
    // The picture the design was digitized over is the garment's first view, its designs the view's groups.
    const std::filesystem::path path = shown->GetPathName();
    std::unique_ptr<CImage> picture = m_pGarment->AddView(
        path, [this](std::unique_ptr<CDesign> group) { m_project.designs.push_back(std::move(group)); });
    m_nGarmentView = 0;
    CGPColorChangeImageData& view = *m_pGarment->Views.back()->ImageData;
    view.ViewName = path.stem().string();
    if (picture)
        picture->Show(true);
    SetGarmentPicture(std::move(picture));
    SetTitle(view.ViewName);
    m_pGarment->RebuildActiveMask(*this);
    ClearUndoSteps();
}

CImage* COru4Doc::InsertGarmentView(const std::filesystem::path& picture, const std::string& name)
{
    EnterGarmentPreview();
    if (m_pGarment->ActiveView(*this))
        m_pGarment->DeactivateViewAt(*this, m_nGarmentView, true);
    ClearUndoSteps();
    std::unique_ptr<CImage> added = m_pGarment->AddView(
        picture, [this](std::unique_ptr<CDesign> group) { m_project.designs.push_back(std::move(group)); });
    m_nGarmentView = static_cast<int>(m_pGarment->Views.size()) - 1;
    CGPColorChangeImageData& view = *m_pGarment->Views.back()->ImageData;
    view.ViewName = name.empty() ? picture.stem().string() : name;
    SetTitle(view.ViewName);
    CImage* shown = added.get();
    if (shown)
        shown->Show(true);
    SetGarmentPicture(std::move(added));
    m_pCurrentDesign = GetDesign(0);
    m_pGarment->RebuildActiveMask(*this);
    SetModifiedFlag(true);
    UpdateViews(nullptr, HintPicturesReplaced);
    UpdateViews(nullptr, HintDesignChanged);
    return shown;
}

namespace {

constexpr const char* kDeleteViewText = "Delete Garment View";

/// A view that Delete Garment View took away, with its layer groups; undoing puts it back in its place and shows
/// it again. Showing a view empties the undo list, so the step is the only one left after it.
class CActionGarmentView final : public CAction {
public:
    explicit CActionGarmentView(int index) : m_index(index)
    {
        m_nCommandId = COru4Doc::kDeleteGarmentViewCommand;
        m_text = kDeleteViewText;
    }

    void Redo(COru4Doc& document) override
    {
        CGPColorComboData& garment = *document.GetGarment();
        if (m_index < 0 || m_index >= static_cast<int>(garment.Views.size()))
            return;
        m_view = std::move(garment.Views[static_cast<std::size_t>(m_index)]);
        garment.Views.erase(garment.Views.begin() + m_index);
        // The groups, their texture areas with them, leave with the view.
        if (CGPColorChangeImageData* view = m_view->ImageData.get()) {
            if (const CImage* picture = document.GarmentPicture())
                view->ImageTransformation = picture->GetTransformation();
            for (auto& group : document.TakeGarmentLayerGroups())
                view->OutlineData.push_back(std::move(group));
            view->ReleasePixels();
        }
        document.SetGarmentLayerGroups({});
        document.SetGarmentPicture(nullptr);
        document.SetGarmentViewIndex(-1);
        document.SetTitle({});
        if (!garment.Views.empty())
            Show(document, std::max(0, m_index - 1));
    }

    void Undo(COru4Doc& document) override
    {
        CGPColorComboData& garment = *document.GetGarment();
        if (!m_view)
            return;
        if (garment.ActiveView(document))
            garment.DeactivateViewAt(document, document.GetGarmentViewIndex(), true);
        const int at = std::min(m_index, static_cast<int>(garment.Views.size()));
        garment.Views.insert(garment.Views.begin() + at, std::move(m_view));
        Show(document, at);
    }

private:
    static void Show(COru4Doc& document, int index)
    {
        CGPColorComboData& garment = *document.GetGarment();
        garment.ActivateViewAt(document, index);
        garment.RecolorActiveView(document);
    }

    int m_index;
    /// While taken away: the view, its groups in its outline data.
    std::unique_ptr<CGPGarmentImage> m_view;
};

} // namespace

bool COru4Doc::DeleteGarmentView()
{
    if (!m_pGarment || m_nGarmentView < 0 || m_nGarmentView >= static_cast<int>(m_pGarment->Views.size()))
        return false;
    auto step = std::make_unique<CActionGarmentView>(m_nGarmentView);
    step->Redo(*this);
    AddUndoAction(std::move(step));
    SetModifiedFlag(true);
    // Undo and Redo tell the views themselves; here they hear of it once the step can be undone.
    UpdateViews(nullptr, HintPicturesReplaced);
    UpdateViews(nullptr, HintDesignChanged);
    return true;
}

bool COru4Doc::ShowGarmentView(int index)
{
    if (!m_pGarment || index < 0 || index >= static_cast<int>(m_pGarment->Views.size()) || index == m_nGarmentView)
        return false;
    if (m_pGarment->ActiveView(*this))
        m_pGarment->DeactivateViewAt(*this, m_nGarmentView, true);
    m_pGarment->ActivateViewAt(*this, index);
    m_pGarment->RecolorActiveView(*this);
    UpdateViews(nullptr, HintPicturesReplaced);
    UpdateViews(nullptr, HintDesignChanged);
    return true;
}

bool COru4Doc::ChangeGarmentViewGraphic(int index, const std::filesystem::path& picture)
{
    if (!m_pGarment || index < 0 || index >= static_cast<int>(m_pGarment->Views.size())
        || !m_pGarment->Views[static_cast<std::size_t>(index)]->ImageData)
        return false;
    // The file is tried first, so that a picture that cannot be read leaves the view as it was.
    if (!CGPColorChangeImageData().LoadJpegFile(picture))
        return false;
    const bool current = index == m_nGarmentView && m_pGarment->ActiveView(*this);
    if (current)
        m_pGarment->DeactivateViewAt(*this, index, true);
    CGPColorChangeImageData& view = *m_pGarment->Views[static_cast<std::size_t>(index)]->ImageData;
    for (const auto& group : view.OutlineData) {
        std::vector<const COutlines*> drawn;
        for (const auto& child : group->Children())
            if (child->ObjectType() != ObjectTypeCode::kApplicationArea
                && child->ObjectType() != ObjectTypeCode::kApplicationArea3D)
                drawn.push_back(child.get());
        for (const COutlines* outline : drawn)
            group->TakeChild(outline);
    }
    view.LoadJpegFile(picture);
    view.ReleasePixels();
    if (current) {
        ClearUndoSteps();
        m_pGarment->ActivateViewAt(*this, index);
        m_pGarment->RecolorActiveView(*this);
        UpdateViews(nullptr, HintReplacedElements);
    }
    SetModifiedFlag(true);
    return true;
}

bool COru4Doc::SelectGarmentColor(const std::string& layer, int index)
{
    if (!m_pGarment)
        return false;
    const bool moved = m_pGarment->SelectColorSet(layer, index, *this);
    m_pGarment->RecolorActiveView(*this);
    SetModifiedFlag(true);
    UpdateViews(nullptr, moved ? HintDesignChanged : HintPictureChanged);
    return true;
}

void COru4Doc::ApplyGarmentCombination(const CGPValidColor& combination)
{
    if (!m_pGarment)
        return;
    m_pGarment->ApplyValidColor(*this, combination);
    UpdateViews(nullptr, HintDesignChanged);
}

void COru4Doc::RefreshGarmentView()
{
    if (!m_pGarment)
        return;
    m_pGarment->RebuildActiveMask(*this);
    if (m_pGarment->RecolorActiveView(*this))
        UpdateViews(nullptr, HintPictureChanged);
}

bool COru4Doc::SelectGarmentMask(int index)
{
    CDesign* mask = GetDesign(index);
    if (!mask)
        return false;
    ClearSelection();
    m_pCurrentDesign = mask;
    for (const auto& child : mask->Children())
        m_selection.push_back(child.get());
    UpdateViews(nullptr, HintSelectionChanged);
    UpdateViews(nullptr, HintDesignChanged);
    return true;
}

namespace {

constexpr const char* kDeleteLayerText = "Delete Garment Layer";

/// The layer groups of one name and the garment's layers of that name, with the places in the combinations that
/// their colour sets held. Undoing puts the same objects back in their places, so references to them hold again.
class CActionGarmentLayer final : public CAction {
public:
    explicit CActionGarmentLayer(std::string name) : m_name(std::move(name))
    {
        m_nCommandId = 0;
        m_text = kDeleteLayerText;
    }

    /// True when the document held a group or a garment layer of the name.
    bool Found(const COru4Doc& document) const
    {
        const CGPColorComboData* garment = document.GetGarment();
        return std::any_of(document.Designs().begin(), document.Designs().end(),
                   [this](const std::unique_ptr<CDesign>& group) { return group->GetName() == m_name; })
            || (garment && garment->FindLayer(m_name));
    }

    void Undo(COru4Doc& document) override
    {
        PutBackGroups(document);
        if (CGPColorComboData* garment = document.GetGarment())
            PutBackLayers(*garment);
        Show(document);
    }
    void Redo(COru4Doc& document) override
    {
        TakeAwayGroups(document);
        if (CGPColorComboData* garment = document.GetGarment())
            TakeAwayLayers(*garment);
        Show(document);
    }

private:
    /// A colour set's place in a combination.
    struct Use {
        const CGPValidColor* combination = nullptr;
        std::size_t position = 0;
        CGPColorSet* set = nullptr;
    };

    void TakeAwayGroups(COru4Doc& document)
    {
        m_currentBefore = document.GetCurrentDesign();
        std::vector<std::unique_ptr<CDesign>> kept;
        std::vector<std::unique_ptr<CDesign>> all = document.TakeGarmentLayerGroups();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i]->GetName() == m_name)
                m_groups.emplace_back(i, std::move(all[i]));
            else
                kept.push_back(std::move(all[i]));
        }
        document.ReplaceDesigns(std::move(kept));
        document.SetCurrentDesign(document.GetDesign(0));
    }

    void PutBackGroups(COru4Doc& document)
    {
        std::vector<std::unique_ptr<CDesign>> all = document.TakeGarmentLayerGroups();
        for (auto& [position, group] : m_groups)
            all.insert(all.begin() + static_cast<std::ptrdiff_t>(std::min(position, all.size())), std::move(group));
        m_groups.clear();
        document.ReplaceDesigns(std::move(all));
        document.SetCurrentDesign(m_currentBefore);
        if (!document.GetCurrentDesign())
            document.SetCurrentDesign(document.GetDesign(0));
    }

    void TakeAwayLayers(CGPColorComboData& garment)
    {
        m_colorOrder = garment.ColorOrder;
        for (std::size_t i = 0; i < garment.Masks.size(); ++i)
            if (garment.Masks[i]->LayerName == m_name)
                m_layers.emplace_back(i, std::move(garment.Masks[i]));
        std::erase(garment.Masks, nullptr);
        for (const auto& combination : garment.ValidColors) {
            std::vector<CGPColorSet*>& sets = combination->Colors;
            for (std::size_t i = 0; i < sets.size(); ++i)
                if (OwnSet(sets[i]))
                    m_uses.push_back({combination.get(), i, sets[i]});
            std::erase_if(sets, [this](const CGPColorSet* set) { return OwnSet(set); });
        }
        std::erase(garment.ColorOrder, m_name);
    }

    void PutBackLayers(CGPColorComboData& garment)
    {
        for (auto& [position, layer] : m_layers) {
            const std::size_t at = std::min(position, garment.Masks.size());
            garment.Masks.insert(garment.Masks.begin() + static_cast<std::ptrdiff_t>(at), std::move(layer));
        }
        m_layers.clear();
        // A combination that went meanwhile is not looked into.
        for (const Use& use : m_uses)
            for (const auto& combination : garment.ValidColors)
                if (combination.get() == use.combination) {
                    std::vector<CGPColorSet*>& sets = combination->Colors;
                    sets.insert(
                        sets.begin() + static_cast<std::ptrdiff_t>(std::min(use.position, sets.size())), use.set);
                }
        m_uses.clear();
        garment.ColorOrder = m_colorOrder;
    }

    bool OwnSet(const CGPColorSet* set) const
    {
        for (const auto& [position, layer] : m_layers)
            for (const auto& own : layer->Colors)
                if (own.get() == set)
                    return true;
        return false;
    }

    static void Show(COru4Doc& document)
    {
        document.RefreshGarmentView();
        document.UpdateGarmentPalette();
    }

    std::string m_name;
    /// While taken away: the groups and the layers with their places, ascending, and the uses of their sets.
    std::vector<std::pair<std::size_t, std::unique_ptr<CDesign>>> m_groups;
    std::vector<std::pair<std::size_t, std::unique_ptr<CGPColorLayer>>> m_layers;
    std::vector<Use> m_uses;
    std::vector<std::string> m_colorOrder;
    CDesign* m_currentBefore = nullptr;
};

} // namespace

bool COru4Doc::DeleteGarmentLayer(const std::string& name)
{
    if (!m_pGarment)
        return false;
    auto step = std::make_unique<CActionGarmentLayer>(name);
    if (!step->Found(*this))
        return false;
    step->Redo(*this);
    AddUndoAction(std::move(step));
    SetModifiedFlag(true);
    UpdateViews(nullptr, HintDesignChanged);
    return true;
}

bool COru4Doc::AddGarmentTexture(const TextureElementChoice& choice)
{
    CDesign* mask = m_pCurrentDesign;
    if (!m_pGarment || !mask || !m_pGarment->ActiveView(*this))
        return false;
    // A selected area of the mask takes the picture; it leaves the mask until its colour is known.
    const auto inMask = [mask](const COutlines* object) {
        return dynamic_cast<const CApplicationArea*>(object)
            && std::any_of(mask->Children().begin(), mask->Children().end(),
                [object](const std::unique_ptr<COutlines>& child) { return child.get() == object; });
    };
    const auto selected = std::find_if(m_selection.begin(), m_selection.end(), inMask);
    std::vector<std::unique_ptr<COutlines>> areas;
    if (selected != m_selection.end()) {
        COutlines* area = *selected;
        ClearSelection();
        areas.push_back(mask->TakeChild(area));
    }
    const std::string layer = mask->GetName();
    const int set = AddTextureElement(*m_pGarment, choice, layer, areas);
    if (set > 0)
        m_pGarment->SelectColorSet(layer, set, *this);
    for (auto& area : areas) {
        COutlines* added = area.get();
        mask->AddChild(std::move(area));
        if (set > 0)
            m_selection.push_back(added);
    }
    if (set == 0)
        return false;
    ClearUndoSteps();
    RefreshGarmentView();
    SetModifiedFlag(true);
    UpdateViews(nullptr, HintDesignChanged);
    return true;
}

CDesign* COru4Doc::InsertGarmentLayer(const std::string& name)
{
    if (!m_pGarment || name.empty())
        return nullptr;
    for (int i = 0; i < GetDesignCount(); ++i)
        if (GetDesign(i)->GetName() == name) {
            SelectGarmentMask(i);
            return GetDesign(i);
        }
    auto group = std::make_unique<CVectorDesign>();
    group->SetName(name);
    ClearSelection();
    CDesign* inserted = InsertDesign(true, std::move(group));
    UpdateViews(nullptr, HintSelectionChanged);
    return inserted;
}

CGPColorLayer* COru4Doc::CurrentGarmentLayer()
{
    if (!m_pGarment || !m_pCurrentDesign)
        return nullptr;
    return m_pGarment->FindLayer(m_pCurrentDesign->GetName(), true);
}

ColorRef COru4Doc::CurrentGarmentLayerColor() const
{
    constexpr ColorRef kWhite = 0xFFFFFF;
    const CGPColorChangeImageData* view = m_pGarment ? m_pGarment->ActiveView(*this) : nullptr;
    if (!view || !m_pCurrentDesign)
        return kWhite;
    const auto found = std::find(view->LayerNames.begin(), view->LayerNames.end(), m_pCurrentDesign->GetName());
    const auto index = static_cast<std::size_t>(found - view->LayerNames.begin());
    return index < view->LayerColors.size() ? view->LayerColors[index] : kWhite;
}

void COru4Doc::UpdateGarmentPalette()
{
    const CGPColorLayer* layer = CurrentGarmentLayer();
    if (!layer)
        return;
    COru4Palette& palette = m_project.palette;
    palette.SetColor(0, static_cast<std::int32_t>(CurrentGarmentLayerColor()));
    int entry = 1;
    for (const auto& set : layer->Colors)
        palette.SetColor(entry++, static_cast<std::int32_t>(set->TargetColor));
    palette.SetNumColors(entry);
    UpdateViews(nullptr, HintColorSettingsChanged);
}

void COru4Doc::WithGarmentViewStored(const std::function<void()>& work)
{
    CGPColorChangeImageData* view = m_pGarment ? m_pGarment->ActiveView(*this) : nullptr;
    if (!view) {
        work();
        return;
    }
    // The groups leave the design list and come back as the same objects, so the selection stays good.
    view->ImageTransformation = GarmentPicture()->GetTransformation();
    view->StoreTextures(*m_pGarment, *this);
    view->OutlineData = std::move(m_project.designs);
    m_project.designs.clear();
    try {
        work();
    } catch (...) {
        m_project.designs = std::move(view->OutlineData);
        view->OutlineData.clear();
        view->RestoreTextures(*m_pGarment, *this);
        throw;
    }
    m_project.designs = std::move(view->OutlineData);
    view->OutlineData.clear();
    view->RestoreTextures(*m_pGarment, *this);
}

int COru4Doc::SaveGarmentOutput(const std::filesystem::path& path, GarmentOutput kind)
{
    if (!m_pGarment)
        return 0;
    int written = 0;
    WithGarmentViewStored([&] {
        CImage* picture = GarmentPicture();
        switch (kind) {
        case GarmentOutput::SinglePicture:
            if (CGPColorChangeImageData* view = m_pGarment->ActiveView(*this))
                written = m_pGarment->ExportJpeg(*view, *picture, path) ? 1 : 0;
            break;
        case GarmentOutput::CurrentColors:
            written = m_pGarment->ExportJpegs(path, picture, false);
            break;
        case GarmentOutput::AllCombinations:
            written = m_pGarment->ExportJpegs(path, picture, true);
            ExportProductXml(m_pGarment.get(), path);
            break;
        case GarmentOutput::ProductData:
            ExportProductXml(m_pGarment.get(), path);
            written = 1;
            break;
        }
    });
    m_pGarment->Name = path.stem().string();
    // The export chose colours layer by layer; the picture shows the last of them.
    m_pGarment->RecolorActiveView(*this);
    UpdateViews(nullptr, HintPictureChanged);
    return written;
}

std::vector<std::uint8_t> COru4Doc::GarmentPreparationBytes()
{
    std::vector<std::uint8_t> bytes;
    if (m_pGarment)
        WithGarmentViewStored([&] { bytes = WriteGarmentPreparation(*m_pGarment, m_nGarmentView, m_project.note); });
    return bytes;
}

bool COru4Doc::LoadGarmentPreparation(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    return LoadGarmentPreparation(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

bool COru4Doc::LoadGarmentPreparation(std::vector<std::uint8_t> bytes)
{
    GarmentPreparation preparation;
    if (!ReadGarmentPreparation(std::move(bytes), preparation))
        return false;
    ReplaceProject(NativeProject());
    ClearUndoSteps();
    m_project.note = preparation.notes;
    m_pGarment = std::move(preparation.garment);
    m_nGarmentView = -1;
    SetTitle({});
    if (!m_pGarment->Views.empty()) {
        const int last = static_cast<int>(m_pGarment->Views.size()) - 1;
        m_pGarment->ActivateViewAt(*this, std::clamp(preparation.currentView, 0, last));
        m_pGarment->RecolorActiveView(*this);
    }
    return true;
}

} // namespace corvantia
