#pragma once

#include "app/panels/DynTreePageBase.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvantia {

class CGarmentPage;
class CGPColorsProp;
class CGPViewProp;
class COru4Doc;
class COutlines;
class CPropManager;

/// "Garment Properties": the modeless sheet of the garment in a tree. The mask and application-area pages edit the
/// selected objects of the current mask through their properties, each change one undo step, and are listed
/// while the selection has such properties; the product pages show the active document's garment. The page shown
/// loads again whenever the garment or the selection changes.
class CGarmentPropertiesDlg final : public QDialog, public CTreePageOwner {
    Q_OBJECT
public:
    static constexpr int kTreeWidth = 200;
    static constexpr const char* kEmptyPageText = "Select a sub-page";

    explicit CGarmentPropertiesDlg(QWidget* parent = nullptr);
    ~CGarmentPropertiesDlg() override;

    /// Answers the document whose garment the pages show, or null; asked at every load and every action.
    void SetDocumentSource(std::function<COru4Doc*()> source) { m_source = std::move(source); }
    /// The garment or the selection changed: the properties are taken again and the shown page loads again.
    void Reload();
    /// Called after a page changed the garment or the selection's properties.
    void SetChangeListener(std::function<void()> listener);
    /// Activates the listed page of the path, or the first whose path begins with it and "::"; false for none.
    bool SelectPage(const std::string& path);
    /// The page shown, when it is one of the garment's product pages; else null.
    CGarmentPage* ActivePage() const;
    CDynTreePageBase* ActiveTreePage() const;
    /// Whether the tree lists the page of that path.
    bool IsListed(const std::string& path) const;
    CGPViewProp& ViewsPage() const { return *m_views; }
    CGPColorsProp& ColorsPage() const { return *m_colors; }
    const std::vector<CGarmentPage*>& Pages() const { return m_pages; }

    // CTreePageOwner
    int GetPageComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnPageValueChanged(const std::string& treePath, const std::string& key) override;
    void LoadPageValues(CDynTreePageBase& page) override;
    COru4Doc* PageDocument() override { return m_source ? m_source() : nullptr; }

private:
    void AddPage(CDynTreePageBase* page);
    void OnTreeItemChanged(QTreeWidgetItem* item);
    /// The properties of the document's selection, or none.
    void DefineProperties();
    /// Lists the property pages whose groups the selection supplies.
    void UpdateListedPages();
    bool IsPropertyPage(const CDynTreePageBase* page) const;
    CDynTreePageBase* PageAt(const std::string& treePath) const;
    QTreeWidgetItem* ItemOf(const CDynTreePageBase* page) const;

    std::function<COru4Doc*()> m_source;
    std::function<void()> m_changed;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_blank = nullptr;
    CGPViewProp* m_views = nullptr;
    CGPColorsProp* m_colors = nullptr;
    /// The product pages, which act on the garment themselves.
    std::vector<CGarmentPage*> m_pages;
    /// The pages of the selection's properties.
    std::vector<CDynTreePageBase*> m_propertyPages;
    std::unique_ptr<CPropManager> m_manager;
    /// What the properties were taken from.
    struct SelectionState {
        const COru4Doc* document = nullptr;
        std::vector<COutlines*> selection;
        int undoSteps = 0;
        int redoSteps = 0;
        bool operator==(const SelectionState&) const = default;
    };
    SelectionState m_definedState;
    bool m_loading = false;
};

} // namespace corvantia
