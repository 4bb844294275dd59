#include "objects/core/PatternLibrary.h"

namespace corvantia {
namespace {

IPatternLibrary* g_patternLibrary = nullptr;

} // namespace

IPatternLibrary* GetPatternLibrary()
{
    return g_patternLibrary;
}

void SetPatternLibrary(IPatternLibrary* library)
{
    g_patternLibrary = library;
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
