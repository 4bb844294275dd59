#include "platform/serial/Archive.h"
#include "platform/text/StringTable.h"
#include "products/areas/ApplicationArea.h"
#include "products/garment/ColorComboData.h"

namespace corvantia {

namespace {

using namespace garment_archive;

constexpr std::uint32_t kStoredVersion = 1;
/// Keyed garments without a version are of the first keyed form.
constexpr int kFirstKeyedVersion = 1;

constexpr TextEntry kTexts[] = {{CGPColorComboData::kDefaultViewNameText, "Default"}};

template <class T> void WriteList(CArchive& ar, const std::vector<std::unique_ptr<T>>& objects)
{
    ar.WriteCount(objects.size());
    for (const auto& object : objects)
        ar.WriteObject(object.get());
}

template <class T> std::vector<std::unique_ptr<T>> ReadList(CArchive& ar)
{
    std::vector<std::unique_ptr<T>> objects;
    const std::size_t count = ar.ReadCount(sizeof(std::uint16_t));
    for (std::size_t i = 0; i < count; ++i)
        if (T* object = ar.ReadOwnedObjectOf<T>())
            objects.emplace_back(object);
    return objects;
}

void WriteColorArrays(CArchive& ar, const std::vector<std::vector<ColorRef>>& arrays)
{
    ar.WriteCount(arrays.size());
    for (const auto& colors : arrays)
        WriteColors(ar, colors);
}

std::vector<std::vector<ColorRef>> ReadColorArrays(CArchive& ar)
{
    std::vector<std::vector<ColorRef>> arrays(ar.ReadCount(sizeof(std::uint16_t)));
    for (auto& colors : arrays)
        colors = ReadColors(ar);
    return arrays;
}

} // namespace

void CGPColorComboData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion;
        WriteList(ar, Views);
        WriteList(ar, Masks);
        WriteColorArrays(ar, ColorArrays);
        WriteList(ar, StoredImages);
        WriteList(ar, ValidColors);
        WriteStrings(ar, ColorOrder);
        WriteColorArrays(ar, ColorArrays);
        ar.WriteObject(ProductMaster.get());
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    Views = ReadList<CGPGarmentImage>(ar);
    Masks = ReadList<CGPColorLayer>(ar);
    ColorArrays = ReadColorArrays(ar);
    StoredImages = ReadList<CGPStoredImages>(ar);
    ValidColors = ReadList<CGPValidColor>(ar);
    ColorOrder = ReadStrings(ar);
    if (version != kStoredVersion)
        return;
    ReadColorArrays(ar); // the second copy repeats the arrays already read
    if (auto* master = ar.ReadOwnedObjectOf<CProductMaster>())
        ProductMaster.reset(master);
}

bool CGPColorComboData::Serialize(CXArchive& ar)
{
    if (ar.IsStoring())
        RebuildProductItems();
    int version = ar.IsStoring() ? kKeyedVersion : kFirstKeyedVersion;
    ar.Value("Version", version);
    std::unique_ptr<LoadScopeGuard> scope;
    if (ar.IsLoading())
        scope = std::make_unique<LoadScopeGuard>(ar);
    ExchangeOwned(ar, "Views", Views, false);
    ExchangeOwned(ar, "Masks", Masks, false);
    ExchangeOwned(ar, "StoredImages", StoredImages, false);
    ExchangeOwnedObject(ar, "ProductMaster", ProductMaster);
    ExchangeOwned(ar, "ValidColors", ValidColors, false);
    ExchangeStrings(ar, "ColorOrder", ColorOrder, false);
    if (ar.IsLoading()) {
        if (version == kFirstKeyedVersion)
            MigrateSizesFromItems();
        else if (version == kKeyedVersion)
            RebuildProductItems();
    }
    return true;
}

void RegisterProductClasses()
{
    AddTexts(kTexts);
    RegisterApplicationAreaClasses();
    for (const CRuntimeClass* record : {&CGPColorComboData::classRecord, &CGPGarmentImage::classRecord,
             &CGPColorChangeImageData::classRecord, &CGPColorLayer::classRecord, &CGPColorSet::classRecord,
             &CGPViewGraphics::classRecord, &CGPValidColor::classRecord, &CGPStoredImages::classRecord,
             &CProductMaster::classRecord, &CProductItem::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
