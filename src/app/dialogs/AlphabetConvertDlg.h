#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QComboBox;
class QLineEdit;

namespace corvantia {

/// The "Convert Alphabets" dialog: makes a new alphabet file from a chosen alphabet or font under a new name, an
/// OFA alphabet from an alphabet of the oldest form or an OFA alphabet, a TrueType-mapped alphabet from a font or a
/// TrueType-mapped alphabet.
class CAlphabetConvert final : public QDialog {
public:
    /// Works on the alphabets of the folder; an empty folder is the user's alphabet folder.
    explicit CAlphabetConvert(QWidget* parent, std::filesystem::path folder = {});

    QComboBox& SourceBox() const { return *m_source; }
    QComboBox& TargetBox() const { return *m_target; }
    QLineEdit& NameEdit() const { return *m_name; }
    /// Converts the chosen alphabet; false when nothing was written. An alphabet the new one would replace is
    /// replaced only when the user agrees.
    bool Convert();

private:
    void FillSources();
    void SourceChanged();
    /// True when no alphabet of the name and target form exists or the user lets it be replaced.
    bool ConfirmReplacing(const std::string& name, int type) const;

    std::filesystem::path m_folder;
    QComboBox* m_source = nullptr;
    QComboBox* m_target = nullptr;
    QLineEdit* m_name = nullptr;
};

} // namespace corvantia
