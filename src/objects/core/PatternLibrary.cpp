/*
 * Keeps the registered pattern library and answers lookups through it. Registering also installs
 * two callbacks, one that lists pattern names and one that loads custom ties, so the code behind
 * them reaches the library without holding a pointer to it.
 */
#include "objects/core/PatternLibrary.h"

#include "objects/core/Outlines.h"
#include "properties/values/ListDef.h"
#include "styles/CustomLibrary.h"
#include "styles/TieParams.h"

namespace corvantia {
namespace {

// Not owned: nothing here deletes it, so a library must stay alive until another one or null is
// registered.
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
    // Reached just for a value outside the enumerators; -1 equals none of the PatternKind
    // constants.
    return -1;
}

void ListRegisteredPatterns(PatternListKind kind, std::vector<std::string>& names)
{
    if (g_patternLibrary)
        g_patternLibrary->AppendPatternNames(LookupKindOf(kind), names);
}

/// The wireframe mode in which a pattern object is laid out from a given origin.
constexpr int kWireframeFromOrigin = 4;
constexpr int kGenerateAll = 1;

// On success the tie's name, stitches and fitting are replaced; when the pattern is not found the
// tie stays as it was.
bool LoadLibraryTie(PatternListKind kind, const std::string& name, CTieParams& tie)
{
    ILibraryPattern* pattern = FindLibraryPattern(name, LookupKindOf(kind));
    if (!pattern)
        return false;
    std::vector<std::unique_ptr<COutlines>> objects;
    pattern->CopyPatternObjects(objects);
    tie.m_strCustomName = pattern->PatternName();
    tie.m_customStitches.clear();
    for (const auto& object : objects) {
        // Each object is laid out from the same origin, and its wireframe comes before its
        // stitches.
        object->CalcWireframeAt({0.0, 0.0}, kWireframeFromOrigin);
        object->GenerateStitches(kGenerateAll);
        tie.m_customStitches.insert(tie.m_customStitches.end(), object->m_stitches.begin(), object->m_stitches.end());
    }
    tie.RotateCustTie = pattern->TieFitting();
    return true;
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
    SetCustomTieLoader(library ? &LoadLibraryTie : nullptr);
    // Comes last, so lists refilled because of it already find the new library and callbacks.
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
