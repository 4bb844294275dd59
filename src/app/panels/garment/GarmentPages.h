#pragma once

#include "app/panels/DynTreePageBase.h"

#include <filesystem>
#include <functional>
#include <string>

class QListWidget;

namespace corvantia {

class CGPColorComboData;
class COru4Doc;

/// A page of the garment sheet: it fills its controls from the document's garment and acts on its buttons and
/// lists directly, telling the sheet when the garment changed.
class CGarmentPage : public CDynTreePageBase {
public:
    explicit CGarmentPage(const char* treePath, QWidget* parent = nullptr);

    /// Fills the controls from the document, or empties them without one.
    void Load(COru4Doc* document);
    /// Called after an action changed the garment: the document tells its views, which reload the pages.
    void SetChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    void OnValueChanged(const std::string& key) override;
    void RefreshControl(Record* record = nullptr) override;
    /// The list box of the key, or null.
    QListWidget* List(const std::string& key) const;

protected:
    /// Fills the page's lists from the document's garment.
    virtual void LoadLists(COru4Doc& document) = 0;
    /// A button was pressed or a list's selection changed.
    virtual void OnAction(COru4Doc& document, const std::string& key) = 0;

    /// The row chosen in the list, -1 for none.
    int ChosenRow(const std::string& key) const;
    /// Tells the document's views that the garment changed, and through them the sheet and the bar.
    void GarmentChanged(COru4Doc& document);
    CGPColorComboData* Garment() const;
    COru4Doc* Document() const { return m_document; }

private:
    COru4Doc* m_document = nullptr;
    bool m_bLoading = false;
    std::function<void()> m_changed;
};

/// "Product::Info": the supplier, mill, product, their codes and the description of the garment's product.
class CGPProductDataProp final : public CGarmentPage {
public:
    static constexpr const char* kTreePath = "Product::Info";
    explicit CGPProductDataProp(QWidget* parent = nullptr) : CGarmentPage(kTreePath, parent) { }
    void BuildControls() override;

protected:
    void LoadLists(COru4Doc& document) override;
    void OnAction(COru4Doc& document, const std::string& key) override;
};

/// "Product::Views": the garment's views, the default marked "*"; adding, deleting, loading and renaming views, and
/// giving a view another picture.
class CGPViewProp final : public CGarmentPage {
public:
    static constexpr const char* kTreePath = "Product::Views";
    static constexpr const char* kViewsKey = "Views";
    explicit CGPViewProp(QWidget* parent = nullptr) : CGarmentPage(kTreePath, parent) { }
    void BuildControls() override;

    /// Runs the view commands of the program: Insert Garment View and Delete Garment View.
    std::function<void()> insertView;
    std::function<void()> deleteView;
    /// Asks for a new name; false when the user cancelled.
    std::function<bool(std::string&)> askName;
    /// Asks for the picture file of a view; false when the user cancelled.
    std::function<bool(std::filesystem::path&)> choosePicture;

protected:
    void LoadLists(COru4Doc& document) override;
    void OnAction(COru4Doc& document, const std::string& key) override;
};

/// "Product::Sizes": the product's sizes, the default marked "*", and "Edit Sizes...".
class CGPSizeProp final : public CGarmentPage {
public:
    static constexpr const char* kTreePath = "Product::Sizes";
    static constexpr const char* kSizesKey = "Sizes";
    explicit CGPSizeProp(QWidget* parent = nullptr) : CGarmentPage(kTreePath, parent) { }
    void BuildControls() override;

protected:
    void LoadLists(COru4Doc& document) override;
    void OnAction(COru4Doc& document, const std::string& key) override;
};

/// "Product::Color Combos": the valid colour combinations, the default marked "*", and the order of the colour
/// layers that item codes follow.
class CGPColorComboProp final : public CGarmentPage {
public:
    static constexpr const char* kTreePath = "Product::Color Combos";
    static constexpr const char* kCombosKey = "ColorCombos";
    static constexpr const char* kMasksKey = "Masks";
    explicit CGPColorComboProp(QWidget* parent = nullptr) : CGarmentPage(kTreePath, parent) { }
    void BuildControls() override;

protected:
    void LoadLists(COru4Doc& document) override;
    void OnAction(COru4Doc& document, const std::string& key) override;

private:
    int m_nOrderSelection = -1;
};

} // namespace corvantia
