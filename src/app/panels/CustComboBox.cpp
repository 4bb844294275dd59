/*
 * Fills a combo box with alphabet names from four sources, one section after another, and answers
 * which section an entry belongs to. Each entry carries its section number as item data, and the
 * lookups rely on that instead of remembered positions. They therefore stay right when a section
 * is empty or the list is filled again.
 */
#include "app/panels/CustComboBox.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/letters/TrueTypeLetters.h"

#include <QFontDatabase>

namespace corvantia {

namespace {

// addItem stores its data under Qt::UserRole, so reading with another role would find no section.
constexpr int kSectionRole = Qt::UserRole;
/// The order of the sections in the box.
constexpr int kSectionOrder[] = {CCustComboBox::ofaSection, CCustComboBox::mappedSection, CCustComboBox::oldestSection,
    CCustComboBox::trueTypeSection};

QStringList Names(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list.push_back(QString::fromStdString(name));
    return list;
}

} // namespace

QStringList OldestAlphabets(const std::filesystem::path& folder)
{
    // The map is filled for this folder before the walk starts. Each step writes a name and
    // returns the next position, with 0 marking the end.
    FillAlpAlphabetMap(&folder, {});
    QStringList names;
    std::string name;
    for (std::size_t at = GetFirstAlpAlphabet(); at != 0;) {
        at = GetNextAlpAlphabet(at, name);
        names.push_back(QString::fromStdString(TrimAlphabetName(name)));
    }
    // Sorting follows the trimming, so the order matches the names as shown.
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList TrueTypeFonts()
{
    QStringList fonts;
    // Fonts give letters only through the installed letter maker.
    if (!HasTrueTypeLetterMaker())
        return fonts;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family))
            fonts.push_back(family);
    return fonts;
}

CCustComboBox::CCustComboBox(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(20);
}

void CCustComboBox::FillList(const std::filesystem::path& folder)
{
    // Listeners hear nothing of the clearing, the adding or the final deselection, since the
    // blocker lives until the end of the method.
    const QSignalBlocker quiet(this);
    clear();
    CAlphabetMap map(folder);
    for (const int section : kSectionOrder) {
        switch (section) {
        case ofaSection:
        case mappedSection:
            AddSection(Names(map.GetAlphabets(section)), section);
            break;
        case oldestSection:
            AddSection(OldestAlphabets(folder), section);
            break;
        default:
            AddSection(TrueTypeFonts(), section);
            break;
        }
    }
    // Qt selects the first entry added to an empty box; this leaves the box without a choice.
    setCurrentIndex(-1);
}

void CCustComboBox::AddSection(const QStringList& names, int section)
{
    // An empty section adds no separator either, so separators stand only between sections that
    // have entries.
    if (names.isEmpty())
        return;
    if (count() > 0)
        insertSeparator(count());
    for (const QString& name : names)
        addItem(name, section);
}

int CCustComboBox::GetSelType() const
{
    return SectionOf(currentIndex());
}

int CCustComboBox::SectionOf(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    // Separators carry no section number, so they give -1 just like an index out of range.
    const QVariant section = itemData(index, kSectionRole);
    return section.isValid() ? section.toInt() : -1;
}

int CCustComboBox::GetSectionStart(int section) const
{
    for (int i = 0; i < count(); ++i)
        if (SectionOf(i) == section)
            return i;
    return -1;
}

// Searches one section only, since the same name may occur in several. The result is an index in
// the whole box, not within the section.
int CCustComboBox::FindInSection(const QString& text, int section) const
{
    const int start = GetSectionStart(section);
    if (start < 0)
        return -1;
    // The section's entries lie together, so the first separator or foreign entry ends the search.
    for (int i = start; i < count() && SectionOf(i) == section; ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace corvantia
