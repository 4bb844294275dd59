#include "document/patterns/CustomFactory.h"

#include "platform/host/Prompts.h"
#include "platform/host/SelectByImage.h"

#include <algorithm>
#include <string>

namespace corvantia {

namespace {

constexpr const char* kInUseRefusal = "%s \ncan NOT be deleted.\nIt is currently being used.";

std::string InUseText(const std::string& name)
{
    const std::string format = kInUseRefusal;
    const std::size_t at = format.find("%s");
    return format.substr(0, at) + name + format.substr(at + 2);
}

/// The entry a picker item shows: the n-th of the list, or with a type the n-th pattern fill of that type.
CCustom* PickerEntry(const CCustomFactory& library, bool specialStitches, int item, int typeFilter)
{
    if (item < 0)
        return nullptr;
    if (specialStitches)
        return library.GetSpecialStitchAt(item);
    int index = item;
    for (const auto& fill : library.PatternFills())
        if ((typeFilter < 0 || fill->m_nType == typeFilter) && index-- == 0)
            return fill.get();
    return nullptr;
}

} // namespace

CCustom* CCustomFactory::TakePickerResult(
    const CSelectByImageDlgInterface& picker, bool specialStitches, bool& listChanged, int typeFilter)
{
    CCustom* chosen = PickerEntry(*this, specialStitches, picker.GetSelection(), typeFilter);
    listChanged = false;
    const std::vector<int>& marks = picker.DeleteMarks();
    // Entries are found by their place before any of them leaves, so removal runs from the last to the first.
    std::vector<CCustom*> marked;
    for (int item = 0; item < static_cast<int>(marks.size()); ++item)
        if (marks[static_cast<std::size_t>(item)] != 0)
            marked.push_back(PickerEntry(*this, specialStitches, item, typeFilter));
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        CCustom* custom = *it;
        if (!custom)
            continue;
        if (custom->IsInUse()) {
            Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
            prompts.Ask(PromptMessage{InUseText(custom->m_strName), PromptButtons::Ok, PromptIcon::None, 0, {}});
            continue;
        }
        if (custom == chosen)
            chosen = nullptr;
        if (RemoveFromList(custom))
            listChanged = true;
    }
    return chosen;
}

} // namespace corvantia
