/*
 * Connects the style pages to a pattern library through three replaceable hooks: the library
 * object, a name lister and a tie loader. The hooks are plain pointers that this code neither owns
 * nor frees, so whoever installs one must keep it valid until it is replaced. FillCustomListDef
 * builds a property list from the preset ties and the names that the lister reports.
 */
#include "styles/CustomLibrary.h"

#include "properties/values/ListDef.h"

#include <algorithm>
#include <cstdint>

namespace corvantia {
namespace {

ICustomLibrary* g_library = nullptr;
PatternNameLister g_lister = nullptr;
CustomTieLoader g_tieLoader = nullptr;

} // namespace

ICustomLibrary* GetCustomLibrary()
{
    return g_library;
}

void SetCustomLibrary(ICustomLibrary* library)
{
    g_library = library;
}

void SetPatternNameLister(PatternNameLister lister)
{
    g_lister = lister;
}

void SetCustomTieLoader(CustomTieLoader loader)
{
    g_tieLoader = loader;
}

bool LoadCustomTie(PatternListKind kind, const std::string& name, CTieParams& tie)
{
    // The tests run left to right, so the loader is not called without a name, and a missing
    // loader answers false.
    return g_tieLoader && !name.empty() && g_tieLoader(kind, name, tie);
}

void AppendLibraryPatterns(CListDef& list, PatternListKind kind, int firstValue)
{
    if (!g_lister)
        return;
    std::vector<std::string> names;
    g_lister(kind, names);
    int value = firstValue;
    for (const std::string& name : names) {
        // A library may hold its own pattern and one a design brought under one name; the list offers it once.
        const auto& listed = list.ItemNames();
        // The value advances only when an item is added, so numbers have no gaps: with firstValue
        // 5 and the names A, A, B, A gets 5 and B gets 6.
        if (std::find(listed.begin(), listed.end(), name) == listed.end())
            list.AddItem(name, value++);
    }
}

std::string PresetTieStyleName(int index)
{
    return "Style " + std::to_string(index + 1);
}

void FillCustomListDef(CDynamicListDef* list, void* kind)
{
    // A pattern list numbers its patterns after its extra item, which stands for none.
    constexpr int kFirstPatternValue = 1;
    // The pointer carries the kind's number itself and is never dereferenced.
    const auto listKind = static_cast<PatternListKind>(reinterpret_cast<std::intptr_t>(kind));
    switch (listKind) {
    case PatternListKind::TieIn:
    case PatternListKind::TieOff:
        for (int i = 0; i < kPresetTieStyles; ++i)
            list->AddItem(PresetTieStyleName(i), i);
        // The presets hold 0 to 4, so library ties start at 5. They must be added first, since a
        // library tie named like a preset is then skipped.
        AppendLibraryPatterns(*list, listKind, kPresetTieStyles);
        return;
    case PatternListKind::DecorativeStitch:
    case PatternListKind::SequinPattern:
    case PatternListKind::SequinShape:
        AppendLibraryPatterns(*list, listKind, kFirstPatternValue);
        return;
    }
}

} // namespace corvantia
