#include "designlib/garment/GPInterface.h"

#include "archive/binary/XBinReadArchive.h"
#include "designlib/ExportFrame.h"
#include "designlib/garment/XmlFileStoreArchive.h"
#include "platform/serial/TextCodec.h"
#include "products/garment/ColorComboData.h"

#include <cstdio>
#include <functional>

namespace corvantia {

namespace {

constexpr std::string_view kRootKey = "GarmentPrep";
constexpr std::string_view kGarmentKey = "Views";
constexpr std::string_view kSelectionKey = "CurrGarmentSel";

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

std::string Joined(const std::vector<CGPColorSet*>& sets, std::string CGPColorSet::*field)
{
    std::string text;
    for (std::size_t i = 0; i < sets.size(); ++i)
        text += (i > 0 ? "-" : "") + sets[i]->*field;
    return text;
}

bool WriteXml(const std::u16string& path, const std::function<void(CXArchive&)>& write)
{
    CXmlFileStoreArchive ar;
    if (!ar.OpenFile(std::filesystem::path(Utf16ToUtf8(path))))
        return false;
    ar.WriteHeader();
    write(ar);
    return ar.Close();
}

/// The sizes that carry the default mark: the first flagged size, else those of the default item's size, else
/// the first size.
std::vector<bool> DefaultSizes(const CProductMaster& master)
{
    std::vector<bool> marked(master.SizeData.size(), false);
    if (marked.empty())
        return marked;
    for (std::size_t i = 0; i < master.SizeData.size(); ++i)
        if (master.SizeData[i].Default) {
            marked[i] = true;
            return marked;
        }
    const auto item = std::find_if(master.Items.begin(), master.Items.end(),
        [](const CProductItem& candidate) { return candidate.DefaultItem != 0; });
    bool any = false;
    if (item != master.Items.end())
        for (std::size_t i = 0; i < master.SizeData.size(); ++i)
            if (master.SizeData[i].SizeCode == item->ItemSizeCode)
                any = marked[i] = true;
    if (!any)
        marked[0] = true;
    return marked;
}

} // namespace

CGPInterface::CGPInterface() = default;

CGPInterface::~CGPInterface()
{
    Close();
}

int CGPInterface::Open(const std::u16string& path)
{
    return RunExport("CGPInterface::Open", 0, [&] {
        Close();
        CXBinReadArchive ar;
        if (!ar.OpenFile(std::filesystem::path(Utf16ToUtf8(path))))
            return 0;
        if (ar.ObjectBegin(kRootKey)) {
            garment_archive::ExchangeOwnedObject(ar, kGarmentKey, m_garment);
            ar.Value(kSelectionKey, m_garmentSelection);
            ar.ObjectEnd();
        }
        return 1;
    });
}

void CGPInterface::Close()
{
    m_garment.reset();
    m_garmentSelection = 0;
}

int CGPInterface::SaveAllJpegs(const std::u16string& folder, const std::u16string& prefix)
{
    return RunExport("CGPInterface::SaveAllJpegs", 1, [&] {
        if (!m_garment)
            return 1;
        std::string base = Utf16ToUtf8(folder);
        if (base.empty() || (base.back() != '/' && base.back() != '\\'))
            base += '/';
        m_garment->ExportJpegsNamed(base + Utf16ToUtf8(prefix), nullptr, true);
        return 1;
    });
}

int CGPInterface::GetNumSaveJpegs()
{
    return RunExport("CGPInterface::GetNumSaveJpegs", 0, [&] {
        if (!m_garment || !m_garment->ProductMaster)
            return 0;
        std::size_t combinations = m_garment->ValidColors.size();
        if (combinations == 0) {
            if (m_garment->RepresentativeItems.empty())
                m_garment->CollectColorItems();
            combinations = m_garment->RepresentativeItems.size();
        }
        return static_cast<int>(m_garment->Views.size() * combinations);
    });
}

int CGPInterface::OutputProductDataXML(const std::u16string& path)
{
    return RunExport("CGPInterface::OutputProductDataXML", 0, [&] {
        if (!m_garment || !m_garment->ProductMaster)
            return 0;
        CGPColorComboData& garment = *m_garment;
        garment.CollectColorItems();
        const CProductMaster& master = *garment.ProductMaster;
        const std::vector<bool> defaultSizes = DefaultSizes(master);
        garment.SortValidColorsByLayer();
        return WriteXml(path,
                   [&](CXArchive& ar) {
                       ar.ObjectBegin("Product");
                       Put(ar, "Supplier", master.Supplier);
                       Put(ar, "SupplierCode", master.SupplierCode);
                       Put(ar, "Mill", master.Mill);
                       Put(ar, "MillCode", master.MillCode);
                       Put(ar, "Product", master.Product);
                       Put(ar, "ProductCode", master.ProductCode);
                       Put(ar, "Description", master.Description);
                       BeginCounted(ar, "Sizes", master.SizeData.size());
                       for (std::size_t i = 0; i < master.SizeData.size(); ++i) {
                           const CProductSizeData& size = master.SizeData[i];
                           ar.ObjectBegin("Size");
                           Put(ar, "Name", size.Size);
                           Put(ar, "Code", size.SizeCode);
                           Put(ar, "Weight", size.Weight);
                           Put(ar, "Price", size.Price);
                           if (defaultSizes[i])
                               Put(ar, "DefaultSize", 1);
                           ar.ObjectEnd();
                       }
                       ar.ObjectEnd();
                       const auto& colors = garment.ValidColors;
                       const auto flagged = std::find_if(colors.begin(), colors.end(),
                           [](const std::unique_ptr<CGPValidColor>& color) { return color->IsDefault != 0; });
                       const std::size_t defaultColor = flagged == colors.end() ? 0 : flagged - colors.begin();
                       BeginCounted(ar, "Colors", colors.size());
                       for (std::size_t i = 0; i < colors.size(); ++i) {
                           const CGPValidColor& color = *colors[i];
                           ar.ObjectBegin("Color");
                           Put(ar, "Name", Joined(color.Colors, &CGPColorSet::ColorName));
                           Put(ar, "Code", Joined(color.Colors, &CGPColorSet::ColorCode));
                           ar.ObjectBegin("ColorValues");
                           for (const CGPColorSet* set : color.Colors) {
                               char rgb[16];
                               std::snprintf(rgb, sizeof rgb, "%d,%d,%d", RedOf(set->TargetColor),
                                   GreenOf(set->TargetColor), BlueOf(set->TargetColor));
                               Put(ar, "RGB", std::string(rgb));
                           }
                           ar.ObjectEnd();
                           BeginCounted(ar, "ValidSizes", color.Sizes.size());
                           for (const std::string& code : color.Sizes)
                               Put(ar, "SizeCode", code);
                           ar.ObjectEnd();
                           if (i == defaultColor)
                               Put(ar, "DefaultColor", 1);
                           ar.ObjectEnd();
                       }
                       ar.ObjectEnd();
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
                   })
            ? 1
            : 0;
    });
}

int CGPInterface::OutputViewDataXML(const std::u16string& path)
{
    return RunExport("CGPInterface::OutputViewDataXML", 0, [&] {
        if (!m_garment)
            return 0;
        std::vector<CGPColorChangeImageData*> views;
        for (const auto& view : m_garment->Views)
            if (view->ImageData)
                views.push_back(view->ImageData.get());
        const auto flagged = std::find_if(
            views.begin(), views.end(), [](const CGPColorChangeImageData* view) { return view->Default != 0; });
        const std::size_t defaultView = flagged == views.end() ? 0 : flagged - views.begin();
        return WriteXml(path,
                   [&](CXArchive& ar) {
                       BeginCounted(ar, "Views", views.size());
                       for (std::size_t i = 0; i < views.size(); ++i) {
                           ar.ObjectBegin("View");
                           if (i == defaultView)
                               Put(ar, "DefaultView", 1);
                           views[i]->WriteDropZones(ar);
                           ar.ObjectEnd();
                       }
                       ar.ObjectEnd();
                   })
            ? 1
            : 0;
    });
}

} // namespace corvantia
