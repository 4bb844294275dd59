#include "app/view/InputKinds.h"

#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"

#include <array>
#include <string_view>

namespace corvantia {

namespace {

/// The class that each input kind makes, by the element name under which the kind registry knows it.
struct InputClass {
    int inputKind;
    std::string_view elementName;
};

constexpr std::array kInputClasses{
    InputClass{InputKind::kWalk, "Walk"},
    InputClass{InputKind::kColumn1, "column.Column1"},
    InputClass{InputKind::kColumn2, "column.Column2"},
    InputClass{InputKind::kComplexFill, "CmplxFill"},
};

const InputClass* FindInputClass(int inputKind)
{
    for (const InputClass& entry : kInputClasses)
        if (entry.inputKind == inputKind)
            return &entry;
    return nullptr;
}

} // namespace

std::unique_ptr<COutlines> CreateInputObject(int inputKind, const CPrjDefaults& defaults)
{
    const InputClass* entry = FindInputClass(inputKind);
    return entry ? CreateObjectOfKind(entry->elementName, &defaults) : nullptr;
}

bool IsInputKindAvailable(int inputKind)
{
    const InputClass* entry = FindInputClass(inputKind);
    return entry && CreateObjectOfKind(entry->elementName, nullptr) != nullptr;
}

} // namespace corvantia
