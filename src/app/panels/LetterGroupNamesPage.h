#pragma once

#include "app/panels/DynTreePageBase.h"

#include <filesystem>
#include <string>
#include <vector>

class QListWidget;

namespace corvantia {

class CGroupNamesParams;

/// "Letters::Group Names": the names a lettering is sewn with, one design each. Names are typed, pasted,
/// imported from text files and moved from the available list to the selected list, which shows each as the
/// name output mode shortens it; choosing a selected name makes it the lettering's text. The page also opens and
/// saves group names files, and sets how the names are output.
class CLetterGroupnamesTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Letters::Group Names";
    static constexpr const char* kEnableKey = "lettering.groupnames.Enable";
    static constexpr const char* kAvailableKey = "lettering.groupnames.AvailableNames";
    static constexpr const char* kSelectedKey = "lettering.groupnames.SelectedNames";
    static constexpr const char* kAddEditKey = "lettering.groupnames.AddEdit";
    static constexpr const char* kModeKey = "lettering.groupnames.NameOutputMode";
    static constexpr const char* kOutputTypeKey = "lettering.groupnames.OutputType";
    static constexpr const char* kTextKey = "lettering.TextString";

    explicit CLetterGroupnamesTreeProp(QWidget* parent = nullptr);

    void BuildControls() override;
    void AfterBuild() override;
    /// With a record, that record; without one, every row, the selected names shortened by the output mode and
    /// the one that the lettering's text shows chosen.
    void RefreshControl(Record* record = nullptr) override;
    std::string GetStringValue(const std::string& key) const override;
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    /// The buttons' commands; choosing a selected name; every other key is a value change for the sheet.
    void OnValueChanged(const std::string& key) override;

    /// The group names the page shows now.
    CGroupNamesParams ShownNames() const;
    /// Writes the names shown as a group names file; false when it was not written.
    bool SaveGroupFile(const std::filesystem::path& path) const;
    /// Takes the names of a group names file as one change of the lettering; false for a file without them.
    bool OpenGroupFile(const std::filesystem::path& path);
    /// Adds the names of a text, one a line, to the available names.
    void AddNameLines(const std::string& text);

    QListWidget* AvailableList() const;
    QListWidget* SelectedList() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* ListOf(const std::string& key) const;
    std::vector<int> SelectedRows(const std::string& key) const;
    /// Gives a list its names and reports them to the sheet.
    void ChangeNames(const std::string& key, const std::vector<std::string>& names);
    void AddTypedNames();
    void MoveToSelected();
    void MoveFromSelected();
    void CopyToClipboard();
    void Paste();
    void Import();
    void SaveGroup();
    void OpenGroup();
    void ChooseSelectedName();
    void RemoveCurrentAvailable();
    /// Shows the selected names, those at the rows given still chosen when their number stayed the same.
    void ShowSelectedNames(const std::vector<int>& chosen);
    void EnableNameRows();
    bool NamesOn() const;

    /// The full selected names behind the shortened ones the list shows.
    std::vector<std::string> m_shownNames;
    /// The position, from 1, of the selected name that the lettering's text shows; 0 for none.
    int m_matching = 0;
};

} // namespace corvantia
