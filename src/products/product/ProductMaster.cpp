#include "products/product/ProductMaster.h"

#include "platform/serial/Archive.h"
#include "products/archive/GarmentArchiving.h"
#include "products/garment/GarmentModel.h"

#include <utility>

namespace corvantia {

namespace {

using namespace garment_archive;

constexpr std::uint32_t kFirstVersion = 1;

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

void CheckVersion(std::uint32_t version, const char* what)
{
    if (version != kFirstVersion && version != CProductItem::kStoredVersion)
        throw CArchiveException(CArchiveException::badSchema, std::string(what) + ": unknown stored version");
}

/// The raw item block of a first-version master: an element count and a fixed record per item, which holds no
/// usable data. Skipped so that what follows stays aligned; the items are rebuilt on the next save.
constexpr std::size_t kFirstVersionItemBytes = 96;

} // namespace

const CRuntimeClass CProductItem::classRecord{
    "CProductItem", 1, &CreateInstance<CProductItem>, &CObject::classRecord, {}};
const CRuntimeClass CProductMaster::classRecord{
    "CProductMaster", 1, &CreateInstance<CProductMaster>, &CObject::classRecord, {}};

bool CProductSizeData::Serialize(CXArchive& ar)
{
    ar.Value("Size", Size);
    ar.Value("SizeCode", SizeCode);
    ar.Value("Weight", Weight);
    ar.Value("Price", Price);
    ar.Value("Default", Default);
    return true;
}

void CProductItem::CopyFrom(const CProductItem& source)
{
    ItemCode = source.ItemCode;
    ItemDescription = source.ItemDescription;
    ItemSize = source.ItemSize;
    ItemSizeCode = source.ItemSizeCode;
    Price = source.Price;
    Weight = source.Weight;
    ItemColor = source.ItemColor;
    ItemColorCode = source.ItemColorCode;
    ColorComboPtrs = source.ColorComboPtrs;
    ColorArray.insert(ColorArray.end(), source.ColorArray.begin(), source.ColorArray.end());
}

void CProductItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << ItemCode << ItemDescription << ItemSize << ItemSizeCode << Price << Weight << ItemColor
           << ItemColorCode;
        WriteColors(ar, ColorArray);
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    CheckVersion(version, "product item");
    ar >> ItemCode >> ItemDescription >> ItemSize >> ItemSizeCode;
    if (version == kStoredVersion)
        ar >> Price;
    ar >> Weight >> ItemColor >> ItemColorCode;
    ColorArray = ReadColors(ar);
    if (version == kFirstVersion) {
        const std::size_t prices = ar.ReadCount(sizeof(double));
        for (std::size_t i = 0; i < prices; ++i) {
            const auto price = ar.ReadValue<double>();
            if (i == 0)
                Price = price;
        }
    }
}

bool CProductItem::Serialize(CXArchive& ar)
{
    ar.Value("ItemCode", ItemCode);
    ar.Value("ItemDescription", ItemDescription);
    ar.Value("ItemSize", ItemSize);
    ar.Value("ItemSizeCode", ItemSizeCode);
    ar.Value("ItemColor", ItemColor);
    ar.Value("ItemColorCode", ItemColorCode);
    ar.Value("Price", Price);
    ar.Value("Weight", Weight);
    ExchangeNumbers(ar, "ColorArray", ColorArray);
    ExchangeReferences(ar, "ColorComboPtrs", ColorComboPtrs, true);
    ar.Value("DefaultItem", DefaultItem);
    return true;
}

int CProductMaster::AddItem(const CProductItem& item)
{
    Items.emplace_back().CopyFrom(item);
    return static_cast<int>(Items.size()) - 1;
}

const CProductSizeData* CProductMaster::DefaultSize() const
{
    for (const CProductSizeData& size : SizeData)
        if (size.Default)
            return &size;
    return nullptr;
}

void CProductMaster::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << Supplier << SupplierCode << Mill << MillCode << Product << ProductCode << SpareText1
           << SpareText2 << Description;
        ar << static_cast<std::uint32_t>(Items.size());
        for (CProductItem& item : Items)
            item.Serialize(ar);
        WriteStrings(ar, MaskNamesForColors);
        return;
    }
    const auto version = ar.ReadValue<std::uint32_t>();
    CheckVersion(version, "product master");
    ar >> Supplier >> SupplierCode >> Mill >> MillCode >> Product >> ProductCode >> SpareText1 >> SpareText2
        >> Description;
    Items.clear();
    if (version == kFirstVersion) {
        const std::size_t records = ar.ReadCount(kFirstVersionItemBytes);
        for (std::size_t i = 0; i < records; ++i) {
            std::uint8_t record[kFirstVersionItemBytes];
            ar.ReadExact(record, sizeof record);
        }
    } else {
        const auto count = ar.ReadValue<std::uint32_t>();
        // Every item holds at least its version and three empty strings.
        ar.EnsureAvailable(static_cast<std::uint64_t>(count) * 8);
        Items.resize(count);
        for (CProductItem& item : Items)
            item.Serialize(ar);
    }
    MaskNamesForColors = ReadStrings(ar);
}

bool CProductMaster::Serialize(CXArchive& ar)
{
    ar.Value("Supplier", Supplier);
    ar.Value("SupplierCode", SupplierCode);
    ar.Value("Mill", Mill);
    ar.Value("MillCode", MillCode);
    ar.Value("Product", Product);
    ar.Value("ProductCode", ProductCode);
    ar.Value("Description", Description);
    ExchangeValues(ar, "Items", Items);
    ExchangeStrings(ar, "MaskNamesForColors", MaskNamesForColors, true);
    ExchangeValues(ar, "SizeData", SizeData);
    ar.Value("ItemCode", ItemCodeTemplate);
    ar.Value("ItemDescr", ItemDescriptionTemplate);
    return true;
}

std::string ExpandItemTemplate(std::string text, const CProductMaster& master, const CProductItem& item)
{
    const std::pair<const char*, const std::string*> replacements[]
        = {{"<s>", &master.Supplier}, {"<sc>", &master.SupplierCode}, {"<m>", &master.Mill}, {"<mc>", &master.MillCode},
            {"<p>", &master.Product}, {"<pc>", &master.ProductCode}, {"<sz>", &item.ItemSize},
            {"<szc>", &item.ItemSizeCode}, {"<c>", &item.ItemColor}, {"<cc>", &item.ItemColorCode}};
    for (const auto& [placeholder, value] : replacements)
        ReplaceAll(text, placeholder, *value);
    return text;
}

} // namespace corvantia
