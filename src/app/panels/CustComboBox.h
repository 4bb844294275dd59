#pragma once

#include <QComboBox>
#include <QStringList>

#include <filesystem>

namespace corvantia {

/// The installed fonts that letters can be made from: the font section of the alphabet box.
QStringList TrueTypeFonts();
/// The alphabets of the oldest form in the folder, sorted by name.
QStringList OldestAlphabets(const std::filesystem::path& folder);

/// The alphabet and font box: the OFA alphabets, the TrueType-mapped alphabets and the alphabets of the oldest
/// form of an alphabet folder, then the installed TrueType fonts, each section sorted by name and set apart from
/// the next.
class CCustComboBox final : public QComboBox {
public:
    /// The sections, by the alphabet type of their entries.
    enum Section { oldestSection = 0, trueTypeSection = 1, ofaSection = 2, mappedSection = 3 };

    explicit CCustComboBox(QWidget* parent = nullptr);

    /// Fills the box from the folder's alphabets and the fonts; the selection is emptied.
    void FillList(const std::filesystem::path& folder);
    /// The section of the selected entry; -1 with none.
    int GetSelType() const;
    /// The section of an entry; -1 for a separator or an index outside the box.
    int SectionOf(int index) const;
    /// The first entry of a section; -1 when it is empty.
    int GetSectionStart(int section) const;
    /// The entry of that text in the section, searched from the section's start; -1 when it has none.
    int FindInSection(const QString& text, int section) const;

private:
    void AddSection(const QStringList& names, int section);
};

} // namespace corvantia
