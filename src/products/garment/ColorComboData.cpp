#include "products/garment/ColorComboData.h"

#include "artwork/picture/Image.h"
#include "objects/core/design/Design.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace corvantia {

namespace {

template <class T> void RemoveAllEqual(std::vector<T>& values, const T& value)
{
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

/// The number of the last colour set name made or read; names go on from the one after it.
std::atomic<int> g_lastColorSetNumber{0};

} // namespace

std::string UniqueColorSetName(ColorRef color)
{
    char text[32];
    std::snprintf(text, sizeof text, "%x %d", color, ++g_lastColorSetNumber);
    return text;
}

void ReserveColorSetName(const std::string& name)
{
    const std::size_t blank = name.find(' ');
    if (blank == 0 || blank == std::string::npos || name.find_first_not_of("0123456789abcdef") != blank)
        return;
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [parsed, error] = std::from_chars(name.data() + blank + 1, end, number);
    if (error != std::errc() || parsed != end)
        return;
    int last = g_lastColorSetNumber.load();
    while (number > last && !g_lastColorSetNumber.compare_exchange_weak(last, number)) { }
}

const CRuntimeClass CGPColorComboData::classRecord{
    "CGPColorComboData", 1, &CreateInstance<CGPColorComboData>, &CObject::classRecord, {}};

CGPColorComboData::CGPColorComboData() : ProductMaster(std::make_unique<CProductMaster>())
{
}

CGPColorComboData::~CGPColorComboData() = default;

CGPColorLayer* CGPColorComboData::LastLayerNamed(const std::string& name) const
{
    for (auto layer = Masks.rbegin(); layer != Masks.rend(); ++layer)
        if ((*layer)->LayerName == name)
            return layer->get();
    return nullptr;
}

CGPColorLayer* CGPColorComboData::FindLayer(const std::string& name, bool create)
{
    if (CGPColorLayer* layer = LastLayerNamed(name))
        return layer;
    if (!create)
        return nullptr;
    auto& layer = Masks.emplace_back(std::make_unique<CGPColorLayer>());
    layer->LayerName = name;
    return layer.get();
}

const CGPColorLayer* CGPColorComboData::FindLayer(const std::string& name) const
{
    return LastLayerNamed(name);
}

int CGPColorComboData::GetLayerSelection(const std::string& name) const
{
    const CGPColorLayer* layer = FindLayer(name);
    return layer ? layer->CurrSelected : 0;
}

int CGPColorComboData::GetLayerColorCount(const std::string& name) const
{
    const CGPColorLayer* layer = FindLayer(name);
    return layer ? static_cast<int>(layer->Colors.size()) : 0;
}

CGPColorSet* CGPColorComboData::GetColorSetForView(
    const CGPColorChangeImageData& view, const std::string& name, int index) const
{
    const CGPColorLayer* layer = FindLayer(name);
    if (!layer || index < 0 || static_cast<std::size_t>(index) >= layer->Colors.size())
        return nullptr;
    CGPColorSet* own = layer->Colors[static_cast<std::size_t>(index)].get();
    for (const auto& stored : view.StoredColors)
        if (stored->LayerName == layer->LayerName && stored->ColorName == own->ColorName)
            return stored.get();
    return own;
}

bool CGPColorComboData::RenameLayer(const std::string& oldName, const std::string& newName)
{
    if (LastLayerNamed(newName))
        return false;
    bool renamed = false;
    for (auto& layer : Masks) {
        if (layer->LayerName != oldName)
            continue;
        layer->LayerName = newName;
        for (auto& set : layer->Colors)
            set->LayerName = newName;
        renamed = true;
    }
    for (auto& view : Views) {
        if (!view->ImageData)
            continue;
        for (auto& set : view->ImageData->StoredColors)
            if (set->LayerName == oldName)
                set->LayerName = newName;
        for (auto& group : view->ImageData->OutlineData)
            if (group->GetName() == oldName)
                group->SetName(newName);
    }
    return renamed;
}

void CGPColorComboData::DeleteLayer(const std::string& name)
{
    for (auto& layer : Masks) {
        if (layer->LayerName != name)
            continue;
        for (auto& set : layer->Colors) {
            for (auto& combination : ValidColors)
                RemoveAllEqual(combination->Colors, set.get());
            if (ProductMaster)
                for (CProductItem& item : ProductMaster->Items)
                    RemoveAllEqual(item.ColorComboPtrs, set.get());
        }
    }
    std::erase_if(Masks, [&](const std::unique_ptr<CGPColorLayer>& layer) { return layer->LayerName == name; });
    RemoveAllEqual(ColorOrder, name);
}

bool CGPColorComboData::DeleteColorSet(const std::string& name, int index)
{
    CGPColorLayer* layer = LastLayerNamed(name);
    if (!layer)
        return false;
    auto& sets = layer->Colors;
    const int count = static_cast<int>(sets.size());
    if (index != kAllColorSets && (index < 1 || index > count))
        return false;
    const int first = index == kAllColorSets ? count : index;
    const int last = index == kAllColorSets ? 1 : index;
    for (int position = first; position >= last; --position) {
        RemoveValidColorsUsing(sets[static_cast<std::size_t>(position - 1)].get());
        sets.erase(sets.begin() + (position - 1));
    }
    return true;
}

void CGPColorComboData::MoveColorSet(const std::string& name, int from, int to)
{
    CGPColorLayer* layer = LastLayerNamed(name);
    if (!layer)
        return;
    auto& sets = layer->Colors;
    const int count = static_cast<int>(sets.size());
    if (from < 1 || from > count || to < 1 || to > count || from == to)
        return;
    auto moved = std::move(sets[static_cast<std::size_t>(from - 1)]);
    sets.erase(sets.begin() + (from - 1));
    sets.insert(sets.begin() + (to - 1), std::move(moved));
}

bool CGPColorComboData::DuplicateColorSet(const std::string& name, int from, int to)
{
    CGPColorLayer* layer = LastLayerNamed(name);
    if (!layer)
        return false;
    auto& sets = layer->Colors;
    const int count = static_cast<int>(sets.size());
    if (from < 1 || from > count || to < 1 || to > count)
        return false;
    auto copy = sets[static_cast<std::size_t>(from - 1)]->Duplicate();
    copy->ColorName = UniqueColorSetName(copy->TargetColor);
    sets.insert(sets.begin() + (to - 1), std::move(copy));
    return true;
}

void CGPColorComboData::RemoveValidColorsUsing(const CGPColorSet* set)
{
    std::erase_if(
        ValidColors, [&](const std::unique_ptr<CGPValidColor>& combination) { return combination->Uses(set); });
    // The items made from those combinations go with them: they would otherwise hold the set once it is deleted.
    if (ProductMaster)
        std::erase_if(ProductMaster->Items, [set](const CProductItem& item) {
            return std::find(item.ColorComboPtrs.begin(), item.ColorComboPtrs.end(), set) != item.ColorComboPtrs.end();
        });
}

void CGPColorComboData::RebuildColorOrder()
{
    ColorOrder.clear();
    const CGPColorLayer* numbered[2] = {nullptr, nullptr};
    for (auto& layer : Masks) {
        if (layer->ColorNumber == 1 || layer->ColorNumber == 2)
            numbered[layer->ColorNumber - 1] = layer.get();
        layer->ColorNumber = 0;
        if (!layer->Colors.empty())
            ColorOrder.push_back(layer->LayerName);
        else
            RemoveAllEqual(ColorOrder, layer->LayerName);
    }
    for (const CGPColorLayer* layer : {numbered[1], numbered[0]}) {
        if (!layer)
            continue;
        RemoveAllEqual(ColorOrder, layer->LayerName);
        ColorOrder.insert(ColorOrder.begin(), layer->LayerName);
    }
}

std::string CGPColorComboData::GetViewName(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Views.size()
        || !Views[static_cast<std::size_t>(index)]->ImageData)
        return {};
    return Views[static_cast<std::size_t>(index)]->ImageData->ViewName;
}

std::string CGPColorComboData::GetDefaultViewName() const
{
    for (const auto& view : Views)
        if (view->ImageData && view->ImageData->Default)
            return view->ImageData->ViewName;
    return GetViewName(0);
}

void CGPColorComboData::SetDefaultView(const std::string& name)
{
    bool found = false;
    for (auto& view : Views) {
        if (!view->ImageData)
            continue;
        view->ImageData->Default = !found && view->ImageData->ViewName == name;
        found = found || view->ImageData->Default;
    }
}

void CGPColorComboData::RenameView(const std::string& oldName, const std::string& newName)
{
    const auto named = [](const std::string& name) {
        return [&name](const std::unique_ptr<CGPGarmentImage>& view) {
            return view->ImageData && view->ImageData->ViewName == name;
        };
    };
    if (std::any_of(Views.begin(), Views.end(), named(newName)))
        return;
    const auto view = std::find_if(Views.begin(), Views.end(), named(oldName));
    if (view != Views.end())
        (*view)->ImageData->ViewName = newName;
}

bool CGPColorComboData::DeleteView(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Views.size())
        return false;
    Views.erase(Views.begin() + index);
    return true;
}

CGPValidColor* CGPColorComboData::FindValidColorByCode(const std::string& code) const
{
    for (const auto& combination : ValidColors)
        if (BuildItemColorCode(*combination) == code)
            return combination.get();
    return nullptr;
}

void CGPColorComboData::AddOrReplaceValidColor(std::unique_ptr<CGPValidColor> combination)
{
    const std::string code = BuildItemColorCode(*combination);
    for (auto& existing : ValidColors) {
        if (BuildItemColorCode(*existing) == code) {
            existing = std::move(combination);
            return;
        }
    }
    ValidColors.push_back(std::move(combination));
}

int CGPColorComboData::CollectColorItems()
{
    if (!ProductMaster)
        return 0;
    RepresentativeItems.clear();
    std::vector<std::string> seen;
    const auto& items = ProductMaster->Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (std::find(seen.begin(), seen.end(), items[i].ItemColorCode) != seen.end())
            continue;
        seen.push_back(items[i].ItemColorCode);
        RepresentativeItems.push_back(static_cast<int>(i));
    }
    if (ValidColors.empty()) {
        for (int index : RepresentativeItems) {
            auto& combination = ValidColors.emplace_back(std::make_unique<CGPValidColor>());
            // An item made before a layer or a set went away may still name it; only the layers' own sets count.
            for (CGPColorSet* set : items[static_cast<std::size_t>(index)].ColorComboPtrs)
                if (OwnsColorSet(set))
                    combination->Colors.push_back(set);
        }
    }
    return 0;
}

bool CGPColorComboData::OwnsColorSet(const CGPColorSet* set) const
{
    return std::any_of(Masks.begin(), Masks.end(), [set](const std::unique_ptr<CGPColorLayer>& layer) {
        return std::any_of(layer->Colors.begin(), layer->Colors.end(),
            [set](const std::unique_ptr<CGPColorSet>& own) { return own.get() == set; });
    });
}

void CGPColorComboData::SortValidColorsByLayer()
{
    if (ValidColors.empty())
        CollectColorItems();
    const auto inOrder = [this](const std::unique_ptr<CGPValidColor>& combination) {
        const std::size_t shared = std::min(ColorOrder.size(), combination->Colors.size());
        for (std::size_t i = 0; i < shared; ++i)
            if (combination->Colors[i]->LayerName != ColorOrder[i])
                return false;
        return true;
    };
    if (std::all_of(ValidColors.begin(), ValidColors.end(), inOrder))
        return;
    for (auto& combination : ValidColors) {
        std::vector<CGPColorSet*> sorted;
        for (const std::string& name : ColorOrder) {
            const auto set = std::find_if(combination->Colors.begin(), combination->Colors.end(),
                [&](const CGPColorSet* candidate) { return candidate->LayerName == name; });
            if (set != combination->Colors.end())
                sorted.push_back(*set);
        }
        combination->Colors = std::move(sorted);
    }
}

std::string CGPColorComboData::BuildItemColorCode(const CGPValidColor& combination) const
{
    std::string code;
    int members = 0;
    for (const std::string& name : ColorOrder) {
        const auto set = std::find_if(combination.Colors.begin(), combination.Colors.end(),
            [&](const CGPColorSet* candidate) { return candidate->LayerName == name; });
        if (set == combination.Colors.end())
            continue;
        if (members++ > 0)
            code += '-';
        code += (*set)->ColorCode;
    }
    return code;
}

void CGPColorComboData::RebuildProductItems()
{
    if (!ProductMaster)
        return;
    CProductMaster& master = *ProductMaster;
    master.Items.clear();
    for (const auto& combination : ValidColors) {
        const std::string colorCode = BuildItemColorCode(*combination);
        for (const std::string& sizeCode : combination->Sizes) {
            for (const CProductSizeData& size : master.SizeData) {
                if (size.SizeCode != sizeCode)
                    continue;
                CProductItem item;
                item.ItemSize = size.Size;
                item.ItemSizeCode = size.SizeCode;
                item.Price = size.Price;
                item.Weight = size.Weight;
                item.ItemColorCode = colorCode;
                for (CGPColorSet* set : combination->Colors) {
                    if (!item.ColorComboPtrs.empty())
                        item.ItemColor += '/';
                    item.ColorComboPtrs.push_back(set);
                    item.ItemColor += set->ColorName;
                }
                item.ItemCode = ExpandItemTemplate(master.ItemCodeTemplate, master, item);
                item.ItemDescription = ExpandItemTemplate(master.ItemDescriptionTemplate, master, item);
                master.AddItem(item);
            }
        }
    }
}

void CGPColorComboData::MigrateSizesFromItems()
{
    if (!ProductMaster)
        return;
    for (const CProductItem& item : ProductMaster->Items)
        if (CGPValidColor* combination = FindValidColorByCode(item.ItemColorCode))
            combination->Sizes.push_back(item.ItemSizeCode);
    ProductMaster->Items.clear();
}

std::unique_ptr<CImage> CGPColorComboData::GetStoredImage(const std::filesystem::path& path)
{
    const std::string key = path.string();
    CGPStoredImages* entry = nullptr;
    for (auto stored = StoredImages.rbegin(); stored != StoredImages.rend() && !entry; ++stored)
        if ((*stored)->Path == key)
            entry = stored->get();
    const bool created = !entry;
    if (created) {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw std::runtime_error("garment: cannot read the picture file " + key);
        auto made = std::make_unique<CGPStoredImages>();
        made->Path = key;
        made->ImageData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        entry = StoredImages.emplace_back(std::move(made)).get();
    }
    ++entry->RefCount;
    auto picture = std::make_unique<CImage>();
    const std::string title = path.filename().string();
    picture->LoadImageFile(&path, &title, true, &entry->ImageData, false);
    if (created)
        picture->ApplyResolution(false);
    return picture;
}

} // namespace corvantia
