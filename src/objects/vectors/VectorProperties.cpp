#include "objects/vectors/VectorProperties.h"

#include "archive/XArchive.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StyleReference.h"
#include "objects/vectors/CurveSmoothing.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kBezierMode = 1;
const char* const kMaskGroup = "Main::Mask";
const char* const kVectorGroup = "Vector";
const char* const kWalkGroup = "Walk";
const char* const kSmoothingKey = "vector.CurveSmoothing";

/// An archive with this option names, in the "InitFrom" attribute of an object's style, the style it was made from.
constexpr int kStyleReferencesOption = 0x01;

bool IsTemplate(const CVectorObject& object)
{
    const auto* fill = dynamic_cast<const CVectorFill*>(&object);
    return fill && fill->IsTemplateOutline();
}

bool TakesPenColor(const CVectorObject& object)
{
    return object.ObjectType() == ObjectTypeCode::kVectorLine;
}

} // namespace

void ExchangeVectorProperties(CPropManagerBase& manager, CVectorObject* object)
{
    manager.BeginGroup(kMaskGroup, false);
    if (!object)
        return;
    manager.SetSection("vector.");
    int level = object->m_nCurveSmoothing;
    if (manager.IsDefining() && !manager.Archive()) {
        // The panel shows a level other than the usual one as changed.
        const int flags = level != CVectorObject::kDefaultSmoothing ? kDiffersFromReference : 0;
        manager.DefineInt(kSmoothingKey, level, flags);
        manager.SetSection("");
        return;
    }
    const bool exchanged = manager.ExchangeInt("CurveSmoothing", &level);
    manager.SetSection("");
    if (manager.IsDefining() || !exchanged)
        return;
    object->SetSmoothingLevel(std::clamp(level, CurveSmoothing::kLeast, CurveSmoothing::kMost));
    if (manager.IsKeyWanted(kSmoothingKey)) {
        // The points kept for the other input mode no longer match the outline.
        object->ClearCurveLists();
        if (object->m_nDigitizingState == 0)
            object->SetDigitizingMode(kBezierMode, 0.0, 0);
    }
    object->CalcWireframeAt({}, kRecalculate);
}

void ExchangeVectorStyleProperties(CPropManagerBase& manager, CVectorObject* object, CPrjDefaults* defaults)
{
    CStyleDefaults* source = defaults ? &defaults->DefaultStyle : nullptr;
    if (!object) {
        if (defaults)
            defaults->DefaultStyle.ExchangeProperties(
                manager, CStyleDefaults::kKeepDirection, kVectorGroup, -1, source);
        return;
    }
    CStyleDefaults& style = object->Style();
    CStyleVectorParams& look = style.VectorParams;
    look.PenWidth = object->GetLineWidth();
    look.PenColor.m_nColor = object->GetLineColor();
    look.BrushColor.m_nColor = object->GetFillColor();
    style.Color = TakesPenColor(*object) ? look.PenColor : look.BrushColor;
    const CColorInfo before = style.Color;
    if (IsTemplate(*object)) {
        object->GetParamsRecord(style, ObjectTypeCode::kWalk, 1, 1);
        style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, source);
        object->GetParamsRecord(style, ObjectTypeCode::kWalk, 0, 1);
    } else {
        style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kVectorGroup, -1, source);
    }
    if (manager.IsDefining())
        return;
    // A colour chosen for the object as a whole is the fill's brush, or the line's pen.
    if (!style.Color.IsEqual(before))
        (TakesPenColor(*object) ? look.PenColor : look.BrushColor) = style.Color;
    const int fill = look.BrushColor.m_nColor;
    const int pen = look.PenColor.m_nColor;
    const double width = look.PenWidth;
    object->SetFillColor(fill);
    object->SetLineWidth(width);
    object->SetLineColor(pen);
}

void SerializeVectorFillStyle(CXArchive& ar, CVectorObject& fill)
{
    if (!ar.ObjectBegin("Style"))
        return;
    CStyleDefaults& style = fill.Style();
    if (ar.IsStoring())
        fill.GetParamsRecord(style, ObjectTypeCode::kWalk, 1, 0);
    if (ar.HasOption(kStyleReferencesOption))
        ExchangeStyleReference(ar, fill.GetStyleKey(), style);
    {
        CPropManager manager;
        manager.SetArchive(&ar);
        style.ExchangeProperties(
            manager, ar.IsStoring() ? CStyleDefaults::kDefine : CStyleDefaults::kApplyAll, kWalkGroup, 0, nullptr);
        manager.SetSection("");
    }
    ar.ObjectEnd();
    if (ar.IsLoading())
        fill.GetParamsRecord(style, ObjectTypeCode::kWalk, 0, 0);
}

void RegisterVectorPropertyExchanges()
{
    for (int kind : {ObjectTypeCode::kVectorFill, ObjectTypeCode::kVectorLine})
        RegisterKindDefaultsExchange(kind, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ExchangeVectorStyleProperties(manager, nullptr, &defaults);
        });
}

} // namespace corvantia
