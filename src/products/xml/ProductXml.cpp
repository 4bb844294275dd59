#include "products/xml/ProductXml.h"

#include "archive/xml/XmlStoreArchive.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"
#include "products/garment/ColorComboData.h"

#include <cstdio>
#include <functional>

namespace corvantia {

namespace {

constexpr const char* kViewFileSuffix = "-view.xml";
constexpr const char* kProductFileSuffix = "-productdata.xml";

template <class T> void Put(CXArchive& ar, std::string_view key, T value)
{
    ar.Value(key, value);
}

void BeginCounted(CXArchive& ar, std::string_view key, std::size_t count)
{
    ar.ObjectBegin(key);
    int value = static_cast<int>(count);
    ar.Attribute("Count", value);
}

/// Writes one XML document through the store archive into a file that replaces the old one only when complete.
void WriteXmlFile(const std::filesystem::path& path, const std::function<void(CXArchive&)>& write)
{
    CReplacementFile file(path);
    if (!file.Open())
        return;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive xml(&target, true);
        xml.WriteHeader();
        write(xml);
        xml.Finalize();
        target.Flush();
    }
    file.Commit();
}

template <class T, class IsDefault> std::size_t DefaultIndex(const std::vector<T>& entries, IsDefault isDefault)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (isDefault(entries[i]))
            return i;
    return 0;
}

std::string Joined(const std::vector<CGPColorSet*>& sets, std::string CGPColorSet::*field)
{
    std::string text;
    for (std::size_t i = 0; i < sets.size(); ++i)
        text += (i > 0 ? "-" : "") + sets[i]->*field;
    return text;
}

void WriteViews(CXArchive& ar, CGPColorComboData& garment)
{
    std::vector<CGPColorChangeImageData*> views;
    for (const auto& view : garment.Views)
        if (view->ImageData)
            views.push_back(view->ImageData.get());
    const std::size_t defaultView
        = DefaultIndex(views, [](const CGPColorChangeImageData* view) { return view->Default != 0; });
    BeginCounted(ar, "Views", views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        ar.ObjectBegin("View");
        if (i == defaultView)
            Put(ar, "DefaultView", 1);
        views[i]->WriteDropZones(ar);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

void WriteSizes(CXArchive& ar, const CProductMaster& master)
{
    const std::size_t defaultSize
        = DefaultIndex(master.SizeData, [](const CProductSizeData& size) { return size.Default != 0; });
    BeginCounted(ar, "Sizes", master.SizeData.size());
    for (std::size_t i = 0; i < master.SizeData.size(); ++i) {
        const CProductSizeData& size = master.SizeData[i];
        ar.ObjectBegin("Size");
        Put(ar, "Name", size.Size);
        Put(ar, "Code", size.SizeCode);
        Put(ar, "Weight", size.Weight);
        Put(ar, "Price", size.Price);
        if (i == defaultSize)
            Put(ar, "DefaultSize", 1);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

void WriteColors(CXArchive& ar, CGPColorComboData& garment)
{
    garment.SortValidColorsByLayer();
    const auto& combinations = garment.ValidColors;
    const std::size_t defaultColor = DefaultIndex(
        combinations, [](const std::unique_ptr<CGPValidColor>& combination) { return combination->IsDefault != 0; });
    BeginCounted(ar, "Colors", combinations.size());
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const CGPValidColor& combination = *combinations[i];
        ar.ObjectBegin("Color");
        Put(ar, "Name", Joined(combination.Colors, &CGPColorSet::ColorName));
        Put(ar, "Code", Joined(combination.Colors, &CGPColorSet::ColorCode));
        ar.ObjectBegin("ColorValues");
        for (const CGPColorSet* set : combination.Colors) {
            char rgb[16];
            std::snprintf(rgb, sizeof rgb, "%d,%d,%d", RedOf(set->TargetColor), GreenOf(set->TargetColor),
                BlueOf(set->TargetColor));
            Put(ar, "RGB", std::string(rgb));
        }
        ar.ObjectEnd();
        BeginCounted(ar, "ValidSizes", combination.Sizes.size());
        for (const std::string& code : combination.Sizes)
            Put(ar, "SizeCode", code);
        ar.ObjectEnd();
        if (i == defaultColor)
            Put(ar, "DefaultColor", 1);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

void WriteProduct(CXArchive& ar, CGPColorComboData& garment)
{
    const CProductMaster& master = *garment.ProductMaster;
    ar.ObjectBegin("Product");
    Put(ar, "Supplier", master.Supplier);
    Put(ar, "SupplierCode", master.SupplierCode);
    Put(ar, "Mill", master.Mill);
    Put(ar, "MillCode", master.MillCode);
    Put(ar, "Product", master.Product);
    Put(ar, "ProductCode", master.ProductCode);
    Put(ar, "Description", master.Description);
    WriteSizes(ar, master);
    WriteColors(ar, garment);
    BeginCounted(ar, "Items", master.Items.size());
    for (const CProductItem& item : master.Items) {
        ar.ObjectBegin("Item");
        Put(ar, "Code", item.ItemCode);
        Put(ar, "Description", item.ItemDescription);
        Put(ar, "SizeCode", item.ItemSizeCode);
        Put(ar, "ColorCode", item.ItemColorCode);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
    ar.ObjectEnd();
}

} // namespace

std::string ExportBaseName(const std::filesystem::path& path)
{
    return std::filesystem::path(path).replace_extension().string();
}

void ExportProductXml(CGPColorComboData* garment, const std::filesystem::path& path)
{
    if (!garment)
        return;
    garment->RebuildProductItems();
    const std::string base = ExportBaseName(path);
    WriteXmlFile(base + kViewFileSuffix, [&](CXArchive& ar) { WriteViews(ar, *garment); });
    if (garment->ProductMaster)
        WriteXmlFile(base + kProductFileSuffix, [&](CXArchive& ar) { WriteProduct(ar, *garment); });
}

} // namespace corvantia
