#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace corvantia {

class SettingsProfile;

/// A dialog that asks for one name, chosen from a list or typed and added to it. The names the user adds are
/// remembered in the profile's section "Product" as a count and one numbered key per name, and offered again
/// the next time.
class CRememberedNameDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSection = "Product";

    /// How one kind of name is asked for and remembered.
    struct Kind {
        const char* title;
        const char* label;
        /// The profile key of the number of added names.
        const char* countKey;
        /// The prefix of the numbered keys of the names ("mask" gives "mask1", "mask2" ...).
        const char* namePrefix;
        /// Names always offered ahead of the added ones.
        std::vector<const char*> standardNames;
        bool sorted = false;
    };

    CRememberedNameDlg(const Kind& kind, SettingsProfile& profile, QWidget* parent = nullptr);

    /// The chosen or typed name after OK.
    const std::string& ChosenName() const { return m_name; }
    QComboBox& NameList() const { return *m_names; }
    QPushButton& AddButton() const { return *m_add; }

    /// "Add": the typed name joins the list unless the list holds it already in any case.
    void AddTypedName();
    /// Takes the name and remembers the added names; with none added the profile is left alone.
    void accept() override;

private:
    std::string NameKey(std::size_t number) const;

    SettingsProfile& m_profile;
    const char* m_countKey;
    const char* m_namePrefix;
    bool m_sorted;
    std::vector<std::string> m_added;
    std::string m_name;
    QComboBox* m_names = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace corvantia
