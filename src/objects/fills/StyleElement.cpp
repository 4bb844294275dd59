/*
 * Passes one property group of a style through a property manager bound to the keyed archive; when
 * no "Style" element opens, the style stays as it was.
 */
#include "objects/fills/StyleElement.h"

#include "archive/XArchive.h"
#include "properties/store/PropManagerBase.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

void SerializeStyleElement(CXArchive& ar, CStyleDefaults& style, const std::string& group)
{
    if (!ar.ObjectBegin("Style"))
        return;
    CPropManager manager;
    manager.SetArchive(&ar);
    style.ExchangeProperties(
        manager, ar.IsStoring() ? CStyleDefaults::kDefine : CStyleDefaults::kApplyAll, group, 0, nullptr);
    manager.SetSection("");
    ar.ObjectEnd();
}

} // namespace corvantia
