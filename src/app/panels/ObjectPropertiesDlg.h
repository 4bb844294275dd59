#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace corvantia {

class COru4Doc;
class CPropManager;
class CWalkTreeProp;

/// The sheet beside the view in which the parameters of the selected objects are edited key by key. A change
/// reaches the objects at once while "Auto-Apply" is ticked, otherwise on Apply Now, OK or Enter; each apply is
/// one undo step.
class CObjectPropertiesDlg : public QDialog {
public:
    static constexpr const char* kAutoApplyText = "Auto-Apply";

    explicit CObjectPropertiesDlg(QWidget* parent = nullptr);
    ~CObjectPropertiesDlg() override;

    /// Shows the selected objects of the document; null shows nothing.
    void SetSelection(COru4Doc* document);
    /// A page reports that the user changed the control of a key.
    void OnPageValueChanged(const std::string& page, const std::string& key);
    void OnApplyNow();

    bool IsAutoApply() const;
    void SetAutoApply(bool on);
    CWalkTreeProp& WalkPage() { return *m_walkPage; }
    QPushButton* ApplyButton() const { return m_apply; }

private:
    void LoadPageValues();
    void keyPressEvent(QKeyEvent* event) override;

    COru4Doc* m_document = nullptr;
    std::unique_ptr<CPropManager> m_manager;
    std::vector<std::string> m_pendingKeys;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    CWalkTreeProp* m_walkPage = nullptr;
    QCheckBox* m_autoApply = nullptr;
    QPushButton* m_apply = nullptr;
    bool m_loading = false;
};

} // namespace corvantia
