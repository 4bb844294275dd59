#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace corvantia {

class SettingsProfile;

/// "Add Product View": the name of a garment view, chosen from "Front", "Back", "Left", "Right" and the names
/// the user added before, or typed and added to them. The added names are kept in the profile.
class CProductViewDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSection = "Product";

    CProductViewDlg(SettingsProfile& profile, QWidget* parent = nullptr);

    /// The chosen or typed name after OK.
    const std::string& ViewName() const { return m_name; }
    QComboBox& NameList() const { return *m_names; }
    QPushButton& AddButton() const { return *m_add; }

    /// "Add": the typed name joins the list unless the list holds it already in any case.
    void AddTypedName();
    void accept() override;

private:
    SettingsProfile& m_profile;
    std::vector<std::string> m_added;
    std::string m_name;
    QComboBox* m_names = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace corvantia
