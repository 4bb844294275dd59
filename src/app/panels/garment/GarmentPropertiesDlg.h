#pragma once

#include "app/panels/DynTreePageBase.h"

#include <QDialog>

#include <functional>
#include <vector>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvantia {

class CGarmentPage;
class CGPViewProp;
class COru4Doc;

/// "Garment Properties": the modeless sheet of the garment's product pages in a tree. It shows the active
/// document's garment and reloads the page shown whenever the garment changes.
class CGarmentPropertiesDlg final : public QDialog, public CTreePageOwner {
    Q_OBJECT
public:
    static constexpr int kTreeWidth = 200;
    static constexpr const char* kEmptyPageText = "Select a sub-page";

    explicit CGarmentPropertiesDlg(QWidget* parent = nullptr);
    ~CGarmentPropertiesDlg() override;

    /// Answers the document whose garment the pages show, or null; asked at every load and every action.
    void SetDocumentSource(std::function<COru4Doc*()> source) { m_source = std::move(source); }
    /// The garment changed: the shown page loads again.
    void Reload();
    /// Called after a page changed the garment.
    void SetChangeListener(std::function<void()> listener);
    /// Activates the page of the path, or the first whose path begins with it and "::"; false for none.
    bool SelectPage(const std::string& path);
    CGarmentPage* ActivePage() const;
    CGPViewProp& ViewsPage() const { return *m_views; }
    const std::vector<CGarmentPage*>& Pages() const { return m_pages; }

    // CTreePageOwner
    int GetPageComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnPageValueChanged(const std::string& treePath, const std::string& key) override;
    void LoadPageValues(CDynTreePageBase& page) override;
    COru4Doc* PageDocument() override { return m_source ? m_source() : nullptr; }

private:
    void AddPage(CGarmentPage* page);
    void OnTreeItemChanged(QTreeWidgetItem* item);

    std::function<COru4Doc*()> m_source;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_blank = nullptr;
    CGPViewProp* m_views = nullptr;
    std::vector<CGarmentPage*> m_pages;
};

} // namespace corvantia
