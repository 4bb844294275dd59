#pragma once

#include "app/panels/DynTreePageBase.h"

#include <QDialog>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvantia {

class COru4Doc;
class CPropManager;

/// The sheet beside the view in which the parameters of the selected objects are edited key by key. Its pages
/// sit in a tree by their "::" paths; only the pages of groups that the selection supplies are listed. A change
/// reaches the objects at once while "Auto-Apply" is ticked, otherwise on Apply Now, OK or Enter; each apply is
/// one undo step.
class CObjectPropertiesDlg : public QDialog, public CTreePageOwner {
public:
    static constexpr const char* kAutoApplyText = "Auto-Apply";
    static constexpr const char* kEmptyPageText = "Select a sub-page";

    explicit CObjectPropertiesDlg(QWidget* parent = nullptr);
    ~CObjectPropertiesDlg() override;

    /// Shows the selected objects of the document; null shows nothing.
    void SetSelection(COru4Doc* document);
    void OnApplyNow();

    /// Activates the listed page of that name (the last part of its path), else the first listed page; false
    /// when no page is listed.
    bool SelectPageByName(const std::string& name);
    /// The listed page at that path, or null.
    CDynTreePageBase* ListedPage(const std::string& treePath) const;
    CDynTreePageBase* ActivePage() const;
    /// The paths of the listed pages in sheet order.
    std::vector<std::string> ListedPaths() const;

    bool IsAutoApply() const;
    void SetAutoApply(bool on);
    QPushButton* ApplyButton() const { return m_apply; }

    int GetPageComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnPageValueChanged(const std::string& treePath, const std::string& key) override;
    void LoadPageValues(CDynTreePageBase& page) override;
    COru4Doc* PageDocument() override { return m_document; }

private:
    void AddPage(std::unique_ptr<CDynTreePageBase> page);
    bool SuppliesPage(const std::string& treePath) const;
    void UpdatePageFilter();
    void ShowPage(CDynTreePageBase* page);
    CDynTreePageBase* PageAt(const std::string& treePath) const;
    void keyPressEvent(QKeyEvent* event) override;

    COru4Doc* m_document = nullptr;
    std::unique_ptr<CPropManager> m_manager;
    /// Keys changed since the last apply, in the order of their first change.
    std::vector<std::string> m_pendingKeys;
    /// Every page the sheet has, in sheet order; the stack owns their widgets.
    std::vector<CDynTreePageBase*> m_allPages;
    /// The paths of the pages the tree lists now.
    std::set<std::string> m_pageFilter;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_emptyPage = nullptr;
    QCheckBox* m_autoApply = nullptr;
    QPushButton* m_apply = nullptr;
    bool m_loading = false;
};

} // namespace corvantia
