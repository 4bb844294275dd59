/*
 * Keeps one process-wide map from element names to factory functions and uses it to write design
 * objects to a keyed archive and read them back. Storing opens an element under the object's kind
 * name and lets the object serialize itself into it. Loading takes the name of each child element,
 * fetches the factory for it and lets the new object read that same element. Registration has to
 * run before the first load, because a name without a factory yields no object and its element is
 * passed over.
 */
#include "objects/core/KindRegistry.h"
#include "objects/interpret/CombineOutlines.h"

#include "interpreter/interface/InterpreterClasses.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"

#include "archive/XArchive.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/FillClasses.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "objects/runs/RunClasses.h"
#include "objects/special/SpecialClasses.h"
#include "objects/vectors/VectorClasses.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace corvantia {

namespace {

// The lock guards the map, and both registering and looking up take it. The transparent comparator
// `std::less<>` lets `find` search with a string_view without building a string first.
struct Registry {
    std::mutex lock;
    std::map<std::string, ObjectKindFactory, std::less<>> factories;
};

// The local static is built on the first call, and the language makes that thread-safe, so the map
// exists however early a caller registers a kind.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

/// Stores one object under its kind name. Objects of older kinds are stored in their current form.
void StoreObject(CXArchive& ar, COutlines& object)
{
    // Owns the converted object until the element is written; `stored` may refer to it, so it has
    // to live to the end of the function.
    std::unique_ptr<COutlines> converted;
    if (object.ObjectType() != ObjectTypeCode::kVectorFill)
        converted = object.ConvertLegacy(nullptr, 1);
    // A null result from the conversion means that the object is written as it is. Name and
    // contents both come from `stored`, so the element name matches the form that was written.
    COutlines& stored = converted ? *converted : object;
    if (ar.ObjectBegin(stored.GetKindName())) {
        stored.Serialize(ar);
        ar.ObjectEnd();
    }
}

/// Reads one element as an object of its kind; null when the kind is unknown or the object fails to read.
std::unique_ptr<COutlines> LoadObject(CXArchive& ar, const std::string& kind)
{
    // The caller has already opened the element named `kind` and closes it as well, so each return
    // here leaves the element open.
    std::unique_ptr<COutlines> object = CreateObjectOfKind(kind, ar.GetProjectDefaults());
    if (!object)
        return nullptr;
    // A standard exception while reading costs this one object: it is destroyed half read, and the
    // caller goes on with the next element. Other exception types pass through.
    try {
        if (!object->Serialize(ar))
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return object;
}

// Takes the defaults only to fit `ObjectKindFactory`; the object is default-constructed and
// ignores them.
template <class T> std::unique_ptr<COutlines> Make(const CPrjDefaults*)
{
    return std::make_unique<T>();
}

// The trim's constructor takes a flag ahead of the defaults, so `MakeWith` cannot build it.
std::unique_ptr<COutlines> MakeUserTrim(const CPrjDefaults* defaults)
{
    return std::make_unique<CTrim>(false, defaults);
}
std::unique_ptr<COutlines> MakeSpeed(const CPrjDefaults* defaults)
{
    return std::make_unique<CSpeed>(defaults);
}
std::unique_ptr<COutlines> MakeReturnOrigin(const CPrjDefaults* defaults)
{
    return std::make_unique<CReturnOrigin>(defaults);
}
template <class T> std::unique_ptr<COutlines> MakeWith(const CPrjDefaults* defaults)
{
    return std::make_unique<T>(defaults);
}

std::unique_ptr<COutlines> MakeCentredSingleline(const CPrjDefaults* defaults)
{
    return std::make_unique<CSingleline>(SinglelinePosition::kCentre, defaults);
}

} // namespace

void RegisterDesignCoreClasses()
{
    RegisterObjectBaseClasses();
    RegisterObjectTexts();
    RegisterEditTexts();
    RegisterRuntimeClass(CDesign::classRecord);
    RegisterSelGroupClasses();
    RegisterMachineFunctionClasses();
    RegisterMarkerClasses();
    RegisterMarkerFunctionClasses();
    RegisterExpandedStitchClasses();
    RegisterRuntimeClass(CBorer::classRecord);
    RegisterBorerPropertyExchange();
    RegisterColumnClasses();
    RegisterRunClasses();
    RegisterSpecialClasses();
    RegisterFillClasses();
    RegisterVectorClasses();
    interpreter::RegisterInterpreterClasses();
    InstallInterpreterShapeEvaluator();
    // These names are compared with the element names found on loading. Changing one makes
    // elements stored under the old name load as nothing, unless the old name stays registered
    // too.
    RegisterObjectKind("Group", &Make<CDesign>);
    RegisterObjectKind("function.ColorChange", &Make<CColorChange>);
    RegisterObjectKind("function.ReturnToOrigin", &MakeReturnOrigin);
    RegisterObjectKind("function.Trim", &MakeUserTrim);
    RegisterObjectKind("function.Speed", &MakeSpeed);
    // Two names share this factory, so an element under either one loads as a `CSequin`.
    RegisterObjectKind("function.Sequin", &Make<CSequin>);
    RegisterObjectKind("Sequin", &Make<CSequin>);
    RegisterObjectKind("function.Borer", &MakeWith<CBorer>);
    RegisterObjectKind("column.Column1", &MakeWith<CColumn1>);
    RegisterObjectKind("column.Column2", &MakeWith<CColumn2>);
    RegisterObjectKind("Singleline", &MakeCentredSingleline);
    RegisterObjectKind("function.Comment", &MakeWith<CComment>);
    RegisterObjectKind("function.Cord", &MakeWith<CCord>);
    RegisterObjectKind("function.Festoon", &MakeWith<CFestoon>);
    RegisterObjectKind("function.AutoBlattStitch", &MakeWith<CAutoBlattStitch>);
    RegisterObjectKind("function.Stop", &Make<CStop>);
    RegisterObjectKind("function.Pragma", &Make<CPragma>);
    RegisterObjectKind("function.Stupfel", &Make<CStupfel>);
    RegisterObjectKind("function.ThreadFeed", &Make<CThreadFeed>);
    RegisterObjectKind("ExpandedObj", &Make<CExpStitch>);
}

void RegisterObjectKind(std::string_view elementName, ObjectKindFactory factory)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.factories[std::string(elementName)] = factory;
}

std::unique_ptr<COutlines> CreateObjectOfKind(std::string_view elementName, const CPrjDefaults* defaults)
{
    // The pointer is copied out under the lock and called after its release. The mutex is not
    // recursive, so a constructor that reached the registry while it was held would lock it twice.
    ObjectKindFactory factory = nullptr;
    {
        Registry& registry = TheRegistry();
        std::lock_guard guard(registry.lock);
        const auto found = registry.factories.find(elementName);
        if (found != registry.factories.end())
            factory = found->second;
    }
    return factory ? factory(defaults) : nullptr;
}

void StoreNamedObjects(CXArchive& ar, const std::string& name, const std::vector<COutlines*>& objects)
{
    const bool named = !name.empty();
    if (named && !ar.ObjectBegin(name))
        return;
    for (COutlines* object : objects)
        StoreObject(ar, *object);
    if (named)
        ar.ObjectEnd();
}

int SerializeNamedObjectList(CXArchive& ar, const std::string& name, std::vector<std::unique_ptr<COutlines>>& list)
{
    const bool named = !name.empty();
    // Without the element the list stays untouched and the answer is 0; once it is open the answer
    // is 1, even if some objects were skipped.
    if (named && !ar.ObjectBegin(name))
        return 0;
    if (ar.IsStoring()) {
        for (auto& object : list)
            StoreObject(ar, *object);
    } else {
        // An empty name marks the end of the children.
        for (std::string kind = ar.BeginFirstChild(); !kind.empty(); kind = ar.NextElement()) {
            if (std::unique_ptr<COutlines> object = LoadObject(ar, kind))
                list.push_back(std::move(object));
            // Runs for skipped elements too, so that begin and end stay paired before moving to
            // the next sibling. With children Group, an unregistered name and function.Stop, the
            // list gains two objects.
            ar.ObjectEnd();
        }
    }
    if (named)
        ar.ObjectEnd();
    return 1;
}

} // namespace corvantia
