#pragma once

#include "archive/XObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

class CGPColorSet;

/// One size in which a product is sold. Kept by value inside the product master, never archived alone.
class CProductSizeData : public CXObject {
public:
    using CXObject::Serialize;
    bool Serialize(CXArchive& ar) override;

    std::string Size;
    std::string SizeCode;
    double Weight = 0;
    double Price = 0;
    int Default = 0;
};

/// One sellable item: a valid colour combination in one size. Items are derived data that the garment rebuilds
/// from its combinations and the master's sizes.
class CProductItem : public CXObject {
public:
    static constexpr std::uint32_t kStoredVersion = 2;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Copies every field but DefaultItem, replacing the colour-set references and appending the colour values.
    void CopyFrom(const CProductItem& source);

    std::string ItemCode;
    std::string ItemDescription;
    std::string ItemSize;
    std::string ItemSizeCode;
    double Price = 0;
    double Weight = 0;
    std::string ItemColor;
    std::string ItemColorCode;
    std::vector<std::uint32_t> ColorArray;
    /// The colour sets of the item's combination, owned by the garment's layers.
    std::vector<CGPColorSet*> ColorComboPtrs;
    int DefaultItem = 0;
};

/// The product a garment represents: its identification, its sizes and its sellable items, with the two
/// templates from which item codes and descriptions are made.
class CProductMaster : public CXObject {
public:
    static constexpr std::uint32_t kStoredVersion = 2;
    static constexpr const char* kDefaultItemCodeTemplate = "<sc>-<mc><pc><cc><szc>";
    static constexpr const char* kDefaultItemDescriptionTemplate = "<pc> <cc> <sz>";

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Appends a copy of the item and answers its index.
    int AddItem(const CProductItem& item);
    /// The first size flagged as the default, or null.
    const CProductSizeData* DefaultSize() const;

    std::vector<CProductItem> Items;
    std::vector<CProductSizeData> SizeData;
    std::string Supplier;
    std::string SupplierCode;
    std::string Mill;
    std::string MillCode;
    std::string Product;
    std::string ProductCode;
    std::string SpareText1;
    std::string SpareText2;
    std::string Description;
    std::string ItemCodeTemplate = kDefaultItemCodeTemplate;
    std::string ItemDescriptionTemplate = kDefaultItemDescriptionTemplate;
    std::vector<std::string> MaskNamesForColors;
};

/// Replaces every placeholder of a template ("<s>", "<sc>", "<m>", "<mc>", "<p>", "<pc>", "<sz>", "<szc>", "<c>",
/// "<cc>") by the master's or the item's value.
std::string ExpandItemTemplate(std::string text, const CProductMaster& master, const CProductItem& item);

} // namespace corvantia
