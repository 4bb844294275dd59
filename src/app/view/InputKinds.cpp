#include "app/view/InputKinds.h"

#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"

#include <array>
#include <string_view>

namespace corvantia {

namespace {

using InputFactory = std::unique_ptr<COutlines> (*)(const CPrjDefaults*);

/// The complex fill is digitized in its own form; designs keep it as the outline group it turns into, which is
/// the class that the kind registry knows under its element name. The drawn fill carries the values of a group
/// made from the project defaults, so that it comes out with what the bars showed while it was drawn.
std::unique_ptr<COutlines> MakeComplexFill(const CPrjDefaults* defaults)
{
    auto fill = std::make_unique<CCmplxFill>(defaults);
    fill->TakeParamsFrom(COutlineGroup(defaults));
    return fill;
}

/// The class that each input kind makes: by the element name under which the kind registry knows it, or by a
/// factory of its own.
struct InputClass {
    int inputKind;
    std::string_view elementName;
    InputFactory factory = nullptr;
};

/// The single-line methods, each with the side on which the column lies.
struct SinglelineMethod {
    int inputKind;
    std::uint32_t position;
};

constexpr std::array kSinglelineMethods{
    SinglelineMethod{InputKind::kSinglelineCentre, SinglelinePosition::kCentre},
    SinglelineMethod{InputKind::kSinglelineLeft, SinglelinePosition::kLeft},
    SinglelineMethod{InputKind::kSinglelineRight, SinglelinePosition::kRight},
};

const SinglelineMethod* FindSinglelineMethod(int inputKind)
{
    for (const SinglelineMethod& method : kSinglelineMethods)
        if (method.inputKind == inputKind)
            return &method;
    return nullptr;
}

constexpr std::array kInputClasses{
    InputClass{InputKind::kWalk, "Walk"},
    InputClass{InputKind::kColumn1, "column.Column1"},
    InputClass{InputKind::kColumn2, "column.Column2"},
    InputClass{InputKind::kComplexFill, {}, &MakeComplexFill},
    InputClass{InputKind::kManual, "Manual"},
    InputClass{InputKind::kApplique, "Applique"},
    InputClass{InputKind::kCrossStitch, "CrossStitch"},
    InputClass{InputKind::kBore, "function.Borer"},
    InputClass{InputKind::kLettering, "Lettering"},
    InputClass{InputKind::kVectorFill, "VectorFill"},
    InputClass{InputKind::kVectorLine, "VectorLine"},
    InputClass{InputKind::kApplicationArea, "ApplicationArea"},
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
    if (const SinglelineMethod* method = FindSinglelineMethod(inputKind))
        return CSingleline::CreateForInput(method->position, defaults);
    const InputClass* entry = FindInputClass(inputKind);
    if (!entry)
        return nullptr;
    return entry->factory ? entry->factory(&defaults) : CreateObjectOfKind(entry->elementName, &defaults);
}

bool IsInputKindAvailable(int inputKind)
{
    if (FindSinglelineMethod(inputKind))
        return true;
    const InputClass* entry = FindInputClass(inputKind);
    return entry && (entry->factory || CreateObjectOfKind(entry->elementName, nullptr) != nullptr);
}

int InputObjectType(int inputKind)
{
    return FindSinglelineMethod(inputKind) ? InputKind::kSinglelineCentre : inputKind;
}

} // namespace corvantia
