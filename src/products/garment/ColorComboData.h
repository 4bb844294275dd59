#pragma once

#include "products/garment/GarmentModel.h"
#include "products/product/ProductMaster.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CImage;
class IGarmentDocument;

/// The garment preview of one document: its views, colour layers, valid colour combinations, cached texture
/// pictures and the product the garment represents.
class CGPColorComboData : public CXObject {
public:
    /// The keyed form written now; older files without a version hold their sizes in the product's items.
    static constexpr int kKeyedVersion = 2;
    /// The text of the default view name.
    static constexpr int kDefaultViewNameText = 37192;
    /// The index that DeleteColorSet reads as every set of the layer.
    static constexpr int kAllColorSets = -2;

    CGPColorComboData();
    ~CGPColorComboData() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    // Layers and their colour sets.
    CGPColorLayer* FindLayer(const std::string& name, bool create);
    const CGPColorLayer* FindLayer(const std::string& name) const;
    int GetLayerSelection(const std::string& name) const;
    int GetLayerColorCount(const std::string& name) const;
    /// The view's own set for the layer's set at the 0-based index, else the layer's set; null outside.
    CGPColorSet* GetColorSetForView(const CGPColorChangeImageData& view, const std::string& name, int index) const;
    bool RenameLayer(const std::string& oldName, const std::string& newName);
    void DeleteLayer(const std::string& name);
    bool DeleteColorSet(const std::string& name, int index);
    void MoveColorSet(const std::string& name, int from, int to);
    bool DuplicateColorSet(const std::string& name, int from, int to);
    void RemoveValidColorsUsing(const CGPColorSet* set);
    void RebuildColorOrder();

    // Views.
    std::string GetViewName(int index) const;
    std::string GetDefaultViewName() const;
    void SetDefaultView(const std::string& name);
    void RenameView(const std::string& oldName, const std::string& newName);
    bool DeleteView(int index);

    // Valid colour combinations and the product.
    CGPValidColor* FindValidColorByCode(const std::string& code) const;
    void AddOrReplaceValidColor(std::unique_ptr<CGPValidColor> combination);
    int CollectColorItems();
    void SortValidColorsByLayer();
    std::string BuildItemColorCode(const CGPValidColor& combination) const;
    void RebuildProductItems();

    // Views and their preview pictures.
    /// Appends a view made from the picture file (also when it cannot be read); with a layer sink, one layer group
    /// "Layer %d" per colour position of ColorArrays goes there, each with its layer's colour sets. The picture, or
    /// null.
    std::unique_ptr<CImage> AddView(
        const std::filesystem::path& path, const std::function<void(std::unique_ptr<CDesign>)>& addLayerGroup);
    /// Chooses the combination's sets in their layers.
    void ChooseValidColor(const CGPValidColor& combination);

    // The view being edited in a document (GarmentActivation.cpp).
    /// Makes the view at the index the document's current view and activates it; null when there is no such view.
    CImage* ActivateViewAt(IGarmentDocument& document, int index);
    /// Makes the index current and takes that view's content back from the document.
    void DeactivateViewAt(IGarmentDocument& document, int index, bool release);
    /// The view the document edits: the current view, while the document shows its picture; else null.
    CGPColorChangeImageData* ActiveView(const IGarmentDocument& document) const;
    /// Chooses the layer's colour set (1-based, 0 for the picture's own colours); the old choice takes its texture
    /// areas out of the document and the new one brings its own. True when the document's objects changed;
    /// choosing the set already chosen changes nothing.
    bool SelectColorSet(const std::string& layerName, int index, IGarmentDocument& document);
    /// Chooses the combination's sets in their layers and recolours the active view.
    void ApplyValidColor(IGarmentDocument& document, const CGPValidColor& combination);
    /// Recolours the document's picture from the active view's own pixels in the current colours, the texture
    /// areas of the chosen sets laid over it, and a preview set shown in place of its layer's choice; false
    /// without an active view and its pixels.
    bool RecolorActiveView(IGarmentDocument& document, const CGPColorSet* preview = nullptr);
    /// After layer outlines were edited: the active view's mask and average colours from the document's groups.
    void RebuildActiveMask(IGarmentDocument& document);
    /// Writes a JPEG preview of every view for the current colours, or with `all` for every colour combination,
    /// beside `path` as "<base>_<colours>_<view>.jpg". A view being edited shows through its picture `edited`.
    /// The number of pictures written.
    int ExportJpegs(const std::filesystem::path& path, const CImage* edited, bool all);
    /// The same with the names' beginning given whole.
    int ExportJpegsNamed(const std::string& base, const CImage* edited, bool all);
    /// Writes the view's picture as it stands, to exactly the path; false when it cannot be written.
    bool ExportJpeg(CGPColorChangeImageData& view, const CImage& picture, const std::filesystem::path& path);

    /// A new picture from the cached bytes of the file, reading the file into the cache the first time; throws
    /// when the file cannot be read. The caller owns the picture.
    std::unique_ptr<CImage> GetStoredImage(const std::filesystem::path& path);

    std::vector<std::unique_ptr<CGPGarmentImage>> Views;
    std::vector<std::unique_ptr<CGPColorLayer>> Masks;
    std::vector<std::unique_ptr<CGPValidColor>> ValidColors;
    std::vector<std::string> ColorOrder;
    std::string Name = "Default";
    std::vector<std::unique_ptr<CGPStoredImages>> StoredImages;
    std::unique_ptr<CProductMaster> ProductMaster;
    /// One colour per layer position each; read with the class-archive form and kept.
    std::vector<std::vector<ColorRef>> ColorArrays;
    /// The first item of each distinct colour code, by index into the product's items.
    std::vector<int> RepresentativeItems;

private:
    CGPColorLayer* LastLayerNamed(const std::string& name) const;
    bool OwnsColorSet(const CGPColorSet* set) const;
    int ExportView(CGPColorChangeImageData& view, const std::string& base, const CImage* edited, bool all);
    std::string CurrentChoiceName() const;
    void MigrateSizesFromItems();
};

/// A colour set name of the colour in hexadecimal and a number that no other name made here has.
std::string UniqueColorSetName(ColorRef color);
/// Keeps the names made from now on clear of a name of that form that a set already carries.
void ReserveColorSetName(const std::string& name);

/// Makes the garment and product classes known to the class archives.
void RegisterProductClasses();

} // namespace corvantia
