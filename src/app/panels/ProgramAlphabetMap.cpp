/*
 * Gathers alphabet names by kind and answers two questions from them: which alphabets a kind has,
 * and which kind a name belongs to. Listing and lookup both go through NamesOfKind, which gathers
 * the names again on each call, so a name offered in a list is also one the lookup can find.
 */
#include "app/panels/ProgramAlphabetMap.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/letters/TrueTypeLetters.h"
#include "lettering/object/LetterSource.h"
#include "properties/values/ListDef.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

constexpr int kFirstListedValue = 1;

bool SameName(const std::string& a, const std::string& b)
{
    const std::string x = TrimAlphabetName(a);
    const std::string y = TrimAlphabetName(b);
    // The sizes are compared first because this form of std::equal reads as many characters of y
    // as x has.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
        return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
    });
}

std::vector<std::string> AlpAlphabetNames()
{
    std::vector<std::string> names;
    std::string name;
    for (std::size_t at = GetFirstAlpAlphabet(); at != 0;) {
        // The call yields a name and the following position together, so the last name is still
        // added after the position has become 0.
        at = GetNextAlpAlphabet(at, name);
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> FontNames()
{
    std::vector<std::string> names;
    if (!HasTrueTypeLetterMaker())
        return names;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family))
            names.push_back(family.toStdString());
    return names;
}

std::vector<std::string> NamesOfKind(int kind)
{
    if (kind == CAlphabetMap::oldestType)
        return AlpAlphabetNames();
    if (kind == CAlphabetMap::trueTypeType)
        return FontNames();
    std::vector<std::string> names;
    for (const AlphabetChoice& choice : ListAlphabets())
        if (choice.type == kind)
            names.push_back(choice.name);
    return names;
}

} // namespace

void CProgramAlphabetMap::FillList(CListDef& list, int kind)
{
    int value = kFirstListedValue;
    for (const std::string& name : NamesOfKind(kind))
        list.AddItem(name, value++);
}

bool CProgramAlphabetMap::Find(const std::string& name, int& kind, const void*& alphabet)
{
    // A name held by several kinds gets the first one in this order.
    for (int candidate : {static_cast<int>(CAlphabetMap::ofaType), static_cast<int>(CAlphabetMap::mappedType),
             static_cast<int>(CAlphabetMap::oldestType), static_cast<int>(CAlphabetMap::trueTypeType)}) {
        const std::vector<std::string> names = NamesOfKind(candidate);
        if (std::any_of(
                names.begin(), names.end(), [&name](const std::string& listed) { return SameName(listed, name); })) {
            // The outputs are written only on a match; a failed lookup leaves the caller's values
            // as they were.
            kind = candidate;
            alphabet = nullptr;
            return true;
        }
    }
    return false;
}

void InstallProgramAlphabetMap(bool installed)
{
    // Static because the pointer handed over must stay valid after this function returns.
    static CProgramAlphabetMap map;
    SetAlphabetMap(installed ? &map : nullptr);
}

} // namespace corvantia
