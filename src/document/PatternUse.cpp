#include "document/PatternUse.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/patterns/Custom.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace corvantia {

namespace {

constexpr int DecorativeStitchType = PatternKind::kDecorativeStitch;
/// The library category of the pattern fills that complex fills lay over their outlines.
constexpr char kPatternFillCategory[] = "Patterns";

struct OpenDocuments {
    std::mutex lock;
    std::vector<COru4Doc*> documents;
};

OpenDocuments& TheOpenDocuments()
{
    static OpenDocuments open;
    return open;
}

/// The names of the patterns that the object sews, as the library is asked for them.
std::vector<PatternName> SewnPatternNames(COutlines& object)
{
    std::vector<PatternName> names;
    auto add = [&names](const std::string& name, int kind) {
        if (!name.empty())
            names.push_back({name, kind});
    };
    auto addSequin = [&add](const CDecorativeParams& record) {
        add(record.m_strSequinPattern, CustomType::kSequinPattern);
        add(record.m_strSequinShape, CustomType::kSequinShape);
    };
    if (auto* walk = dynamic_cast<CWalk*>(&object)) {
        add(walk->GetPatternName(), DecorativeStitchType);
        if (walk->GetWalkType() == WalkKind::kSequin)
            addSequin(*walk->Style().GetWalkSequinParams());
        return names;
    }
    if (dynamic_cast<COutlineGroup*>(&object)) {
        const int stitchType = object.Style().Params.MainFill.StitchType;
        if (stitchType == CSGFillParams::kDecorative)
            add(object.Style().GetFillDecorativeParams()->m_strDecorativePattern, DecorativeStitchType);
        else if (stitchType == CSGFillParams::kSequin)
            addSequin(*object.Style().GetFillSequinParams());
        return names;
    }
    const CDecorativeParams* record = object.m_pDecorativeParams.get();
    if (!record)
        return names;
    if (record->m_nKind == CDecorativeParams::kSequinKind) {
        if (dynamic_cast<CColumn*>(&object))
            addSequin(*object.Style().GetFillSequinParams());
        if (record->m_pPatternId2)
            add(record->m_pPatternId2->m_strName, CustomType::kSequinPattern);
        if (record->m_pPatternId1)
            add(record->m_pPatternId1->m_strName, CustomType::kSequinShape);
    } else if (record->m_pPatternId3) {
        add(record->m_pPatternId3->m_strName, DecorativeStitchType);
    }
    return names;
}

/// The names of every pattern the object needs: those it sews, and the pattern fill that a complex fill lays its
/// outlines out from each time it regenerates.
std::vector<PatternName> NeededPatternNames(COutlines& object)
{
    std::vector<PatternName> names = SewnPatternNames(object);
    if (auto* fill = dynamic_cast<CCmplxFill*>(&object); fill && fill->m_pPatternId)
        names.push_back({fill->m_pPatternId->m_strName, PatternName::kLayoutFill});
    return names;
}

bool Names(const std::vector<PatternName>& names, const ILibraryPattern& pattern)
{
    return std::any_of(
        names.begin(), names.end(), [&pattern](const PatternName& name) { return name.Find() == &pattern; });
}

bool ObjectUses(COutlines& object, const ILibraryPattern& pattern)
{
    return Names(NeededPatternNames(object), pattern);
}

/// The patterns that the objects of the document's undo and redo steps name.
std::vector<PatternName> HistoryPatternNames(const COru4Doc& document)
{
    std::vector<PatternName> names;
    for (const auto* steps : {&document.UndoSteps(), &document.RedoSteps()})
        for (const auto& step : *steps)
            step->AppendRecordedPatterns(names);
    return names;
}

bool DocumentUses(const COru4Doc& document, const ILibraryPattern& pattern)
{
    for (const auto& design : document.Designs()) {
        OutlineList objects;
        design->CollectObjects(objects);
        if (std::any_of(objects.begin(), objects.end(),
                [&pattern](COutlines* object) { return object && ObjectUses(*object, pattern); }))
            return true;
    }
    return Names(HistoryPatternNames(document), pattern);
}

/// Another pattern of the library goes by the same name and kind, as while an edited pattern replaces its old
/// version; objects that take the pattern by name then sew the other when this one goes.
bool HasNamesake(const ILibraryPattern& pattern, int kind)
{
    IPatternLibrary* library = GetPatternLibrary();
    if (!library)
        return false;
    std::vector<std::string> names;
    library->AppendPatternNames(kind, names);
    return std::count(names.begin(), names.end(), pattern.PatternName()) > 1;
}

} // namespace

ILibraryPattern* PatternName::Find() const
{
    return kind == kLayoutFill ? FindLibraryPatternInCategory(name, kPatternFillCategory)
                               : FindLibraryPattern(name, kind);
}

std::vector<ILibraryPattern*> PatternsSewnBy(COutlines& object)
{
    std::vector<ILibraryPattern*> patterns;
    for (const PatternName& name : SewnPatternNames(object))
        if (ILibraryPattern* pattern = name.Find())
            patterns.push_back(pattern);
    return patterns;
}

void AppendPatternsNamedBy(const std::vector<CDesign*>& designs, std::vector<PatternName>& names)
{
    for (CDesign* design : designs) {
        OutlineList objects;
        design->CollectObjects(objects);
        for (COutlines* object : objects)
            if (object)
                for (PatternName& name : NeededPatternNames(*object))
                    if (std::find(names.begin(), names.end(), name) == names.end())
                        names.push_back(std::move(name));
    }
}

bool OpenDocumentUses(const ILibraryPattern& pattern, int kind)
{
    if (HasNamesake(pattern, kind))
        return false;
    // Looking patterns up may read a pattern file through a document of its own, so the list is not held meanwhile.
    std::vector<COru4Doc*> documents;
    {
        OpenDocuments& open = TheOpenDocuments();
        const std::lock_guard<std::mutex> held(open.lock);
        documents = open.documents;
    }
    return std::any_of(documents.begin(), documents.end(),
        [&pattern](const COru4Doc* document) { return DocumentUses(*document, pattern); });
}

void AddOpenDocument(COru4Doc& document)
{
    OpenDocuments& open = TheOpenDocuments();
    const std::lock_guard<std::mutex> held(open.lock);
    open.documents.push_back(&document);
}

void RemoveOpenDocument(COru4Doc& document)
{
    OpenDocuments& open = TheOpenDocuments();
    const std::lock_guard<std::mutex> held(open.lock);
    std::erase(open.documents, &document);
}

} // namespace corvantia
