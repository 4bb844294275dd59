#include "objects/core/PatternLibrary.h"

#include "properties/values/ListDef.h"
#include "styles/CustomLibrary.h"

namespace corvantia {
namespace {

IPatternLibrary* g_patternLibrary = nullptr;

int LookupKindOf(PatternListKind kind)
{
    switch (kind) {
    case PatternListKind::TieIn:
        return PatternKind::kTieIn;
    case PatternListKind::TieOff:
        return PatternKind::kTieOut;
    case PatternListKind::DecorativeStitch:
        return PatternKind::kDecorativeStitch;
    case PatternListKind::SequinPattern:
        return PatternKind::kSequinPattern;
    case PatternListKind::SequinShape:
        return PatternKind::kSequinShape;
    }
    return -1;
}

void ListRegisteredPatterns(PatternListKind kind, std::vector<std::string>& names)
{
    if (g_patternLibrary)
        g_patternLibrary->AppendPatternNames(LookupKindOf(kind), names);
}

} // namespace

IPatternLibrary* GetPatternLibrary()
{
    return g_patternLibrary;
}

void SetPatternLibrary(IPatternLibrary* library)
{
    g_patternLibrary = library;
    SetPatternNameLister(library ? &ListRegisteredPatterns : nullptr);
    CustomListChanges::MarkAll();
}

ILibraryPattern* FindLibraryPattern(const std::string& name, int type)
{
    return g_patternLibrary && !name.empty() ? g_patternLibrary->FindPattern(name, type) : nullptr;
}

ILibraryPattern* FindLibraryPatternInCategory(const std::string& name, const std::string& category)
{
    return g_patternLibrary && !name.empty() ? g_patternLibrary->FindPatternInCategory(name, category) : nullptr;
}

} // namespace corvantia
