/*
 * Reads and writes the values of definitions, by full key or by name. The getters go through
 * Resolve, check the kind before they cast, and answer with a mixed marker or null when nothing
 * fits. The setters go through ResolveForSetter, which can also append to an open collection. The
 * open stack that PushDefinition and PopDefinition maintain decides whether a key or the position
 * in a collection picks the definition. GetEnumText looks its key up directly and so ignores both
 * the collection and the filter.
 */
#include "properties/store/PropManagerBase.h"

#include "properties/categories/PropCategories.h"
#include "properties/values/CustData.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"

namespace corvantia {

namespace {

// The kinds whose classes derive from CIntValueDef, which makes the cast in GetInt valid.
// CEllipsisValueDef has a value of its own but a different base, so its kind stays out.
bool HoldsInt(const CValueDef& definition)
{
    switch (definition.kind) {
    case kIntValue:
    case kColorValue:
    case kEnumValue:
    case kBoolValue:
        return true;
    default:
        return false;
    }
}

CDynamicListDef* DynamicListOf(const CValueDef* definition)
{
    if (!definition || definition->kind != kEnumValue)
        return nullptr;
    CListDef* list = static_cast<const CEnumValueDef*>(definition)->list;
    return list && list->IsDynamic() ? static_cast<CDynamicListDef*>(list) : nullptr;
}

} // namespace

double CPropManagerBase::GetDouble(const std::string& key)
{
    const CValueDef* definition = Resolve(key, true);
    // CUnitsValueDef derives from CDoubleValueDef, so one cast serves both kinds.
    if (!definition || (definition->kind != kDoubleValue && definition->kind != kUnitsValue))
        return kMixedDouble;
    return static_cast<const CDoubleValueDef*>(definition)->value;
}

int CPropManagerBase::GetInt(const std::string& key)
{
    const CValueDef* definition = Resolve(key, true);
    if (!definition || !HoldsInt(*definition))
        return kMixedInt;
    return static_cast<const CIntValueDef*>(definition)->value;
}

std::string CPropManagerBase::GetString(const std::string& key)
{
    const CValueDef* definition = Resolve(key, true);
    if (!definition)
        return std::string(kMixedText);
    if (definition->kind == kStringValue)
        return static_cast<const CStringValueDef*>(definition)->value;
    if (definition->kind == kEnumValue) {
        const auto* enumeration = static_cast<const CEnumValueDef*>(definition);
        if (!enumeration->text.empty())
            return enumeration->text;
        // extraItemText is read directly, so the list's fill callback does not run.
        if (const CDynamicListDef* list = DynamicListOf(definition))
            return list->extraItemText;
    }
    return std::string(kMixedText);
}

int CPropManagerBase::GetEnumListValue(const std::string& key)
{
    const CDynamicListDef* list = DynamicListOf(Resolve(key, true));
    return list ? list->currentValue : kMixedInt;
}

CCustData* CPropManagerBase::GetCust(const std::string& key)
{
    CValueDef* definition = Resolve(key, true);
    if (!definition || definition->kind != kCustValue)
        return nullptr;
    // The definition keeps ownership; the pointer lasts only as long as the payload does.
    return static_cast<CCustValueDef*>(definition)->payload.get();
}

bool CPropManagerBase::IsStringModified(const std::string& key)
{
    const CValueDef* definition = Resolve(key, true);
    return definition && definition->kind == kStringValue
        && static_cast<const CStringValueDef*>(definition)->modified != 0;
}

std::string CPropManagerBase::GetEnumText(const std::string& name) const
{
    const CValueDef* definition = FindKey(FullKey(name));
    if (!definition || definition->kind != kEnumValue)
        return std::string(kMixedText);
    const auto* enumeration = static_cast<const CEnumValueDef*>(definition);
    // Tested before the general case, which would return the marker itself as text.
    if (enumeration->text == kEmptyText)
        return {};
    if (!enumeration->text.empty())
        return enumeration->text;
    return enumeration->list ? enumeration->list->GetItemName(enumeration->value) : std::string();
}

int CPropManagerBase::GetIntByName(const std::string& name)
{
    if (!m_archive)
        return GetInt(FullKey(name));
    // Starts as mixed, so that is the answer when the exchange leaves the variable alone.
    int value = kMixedInt;
    ExchangeInt(name, &value);
    return value;
}

std::string CPropManagerBase::GetStringByName(const std::string& name)
{
    if (!m_archive)
        return GetString(FullKey(name));
    std::string value(kMixedText);
    ExchangeString(name, &value);
    return value;
}

// With a collection of two items at position 0, the first two calls return those items; the
// position is then kNoItem, so a third call appends item 2, and later calls go on appending until
// the position is set again. Outside a collection an unknown key gives null and nothing is
// created.
CValueDef* CPropManagerBase::ResolveForSetter(const std::string& key, int kindToAppend)
{
    CCollectionValueDef* collection = OpenCollectionTop();
    if (!collection)
        return FindKey(key);
    // Inside a collection the item at the position is taken even past the end marker; with no item left, a new
    // one is appended.
    if (collection->position != CCollectionValueDef::kNoItem && collection->position < collection->items.size()) {
        CValueDef* item = collection->items[collection->position];
        collection->Advance();
        return item;
    }
    CValueDef* item = Adopt(MakeValueDef(kindToAppend));
    item->SetKey(key);
    collection->items.push_back(item);
    return item;
}

void CPropManagerBase::SetInt(const std::string& key, int value)
{
    CValueDef* definition = ResolveForSetter(key, kIntValue);
    // Other kinds, bool included, keep their value, but an item of an open collection has been
    // passed all the same.
    if (definition
        && (definition->kind == kIntValue || definition->kind == kColorValue || definition->kind == kEnumValue))
        static_cast<CIntValueDef*>(definition)->value = value;
}

void CPropManagerBase::SetString(const std::string& key, const std::string& value)
{
    CValueDef* definition = ResolveForSetter(key, kStringValue);
    if (!definition)
        return;
    if (definition->kind == kStringValue) {
        static_cast<CStringValueDef*>(definition)->value = value;
    } else if (definition->kind == kEnumValue) {
        auto* enumeration = static_cast<CEnumValueDef*>(definition);
        // A text already set is replaced and the number stays. Otherwise the name becomes a
        // number: Yes in the yes/no list stores 1, and a name the list lacks stores kNoListValue.
        if (!enumeration->text.empty())
            enumeration->text = value;
        else if (enumeration->list)
            enumeration->value = enumeration->list->GetItemValue(value);
    }
}

void CPropManagerBase::SetIntByName(const std::string& name, int value)
{
    SetInt(FullKey(name), value);
}

void CPropManagerBase::SetStringByName(const std::string& name, const std::string& value)
{
    SetString(FullKey(name), value);
}

CValueDef* CPropManagerBase::FindOrAddStringDef(const std::string& key)
{
    return ResolveForSetter(key, kStringValue);
}

bool CPropManagerBase::PushDefinition(const char* literal)
{
    if (m_declarationGroup) {
        m_declarationGroup->OpenExisting(literal);
        return true;
    }
    CValueDef* definition = nullptr;
    // A literal found in neither place leaves the stack unchanged, yet the result is still true.
    // Opening a collection does not rewind it; taking goes on from its current position.
    if (const auto cached = m_literalCache.find(literal); cached != m_literalCache.end())
        definition = cached->second;
    else
        definition = FindKey(literal);
    if (definition)
        m_openStack.push_back(definition);
    return true;
}

void CPropManagerBase::PopDefinition()
{
    if (m_declarationGroup) {
        m_declarationGroup->CloseLast();
        return;
    }
    if (!m_openStack.empty())
        m_openStack.pop_back();
}

} // namespace corvantia
