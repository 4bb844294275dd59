/*
 * Turns define and bind calls into definitions and folds the values of several objects into one. A
 * call first finds or creates its definition, then TakesFirstValue decides whether the value is
 * stored or only compared, and a differing later value turns the definition into the mixed marker.
 * Inside an open collection the next item is taken by position; outside, the key decides, and bind
 * calls try a cache of literals first. The result depends on m_objectCounter, which must advance
 * with the objects of a pass.
 */
#include "properties/store/PropManagerBase.h"

#include "properties/categories/PropCategories.h"
#include "properties/values/CustData.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"

namespace corvantia {

/// A definition ready for a define or bind call, and whether it existed before the call.
template <typename Def> struct CPropManagerBase::Found {
    Def* definition;
    // Also false for an item reused from an open collection, so that TakesFirstValue judges it by
    // the counts alone.
    bool existed;
};

namespace {

/// Whether a definition is of the class that a call of a kind works on; a key made with one type and declared
/// again with another is given a new definition rather than reinterpreted.
bool IsOfKind(const CValueDef& definition, int kind)
{
    return definition.kind == kind;
}

} // namespace

CValueDef* CPropManagerBase::CreateDefinition(int kind, const std::string& key)
{
    CValueDef* definition = Adopt(MakeValueDef(kind));
    definition->SetKey(key);
    // The map keeps one definition per key, so a new one hides an earlier one of the same key. The
    // earlier one stays in its collection or group, which is how several items of a collection can
    // share a key.
    m_keyMap[key] = definition;
    PlaceDefinition(definition);
    return definition;
}

void CPropManagerBase::PlaceDefinition(CValueDef* definition)
{
    if (!m_openStack.empty())
        m_openStack.back()->items.push_back(definition);
    else
        m_currentGroup->definitions.push_back(definition);
}

template <typename Def> CPropManagerBase::Found<Def> CPropManagerBase::FindForDefine(const std::string& key, int kind)
{
    if (CCollectionValueDef* collection = OpenCollectionTop()) {
        // The position alone selects the item; its key is not compared with the requested one. A
        // missing item or one of another kind leads to a new definition at the end of the
        // collection.
        CValueDef* item = NextCollectionItem(*collection);
        if (item && IsOfKind(*item, kind))
            return {static_cast<Def*>(item), false};
        return {static_cast<Def*>(CreateDefinition(kind, key)), false};
    }
    CValueDef* found = FindKey(key);
    if (found && IsOfKind(*found, kind)) {
        if (found->objectCount == 0)
            found->objectCount = 1;
        return {static_cast<Def*>(found), true};
    }
    return {static_cast<Def*>(CreateDefinition(kind, key)), false};
}

// Differs from FindForDefine in two ways: outside a collection it tries the literal cache before
// the key, and inside one that has no further item it falls back to the key instead of creating a
// definition at once.
template <typename Def> CPropManagerBase::Found<Def> CPropManagerBase::FindForBind(const char* literal, int kind)
{
    CValueDef* found = nullptr;
    bool fromCollection = false;
    if (CCollectionValueDef* collection = OpenCollectionTop()) {
        found = NextCollectionItem(*collection);
        fromCollection = found != nullptr;
        if (!found)
            found = FindKey(literal);
    } else if (const auto cached = m_literalCache.find(literal); cached != m_literalCache.end()) {
        found = cached->second;
    } else {
        found = FindKey(literal);
    }
    if (found && !IsOfKind(*found, kind)) {
        found = nullptr;
        fromCollection = false;
    }
    if (!found) {
        CValueDef* created = CreateDefinition(kind, literal);
        // Only definitions created here enter the cache; one found by key is looked up by key
        // again on the next call.
        m_literalCache[literal] = created;
        return {static_cast<Def*>(created), false};
    }
    // The item already sits in the open collection, so returning here keeps it from being appended
    // a second time below.
    if (fromCollection)
        return {static_cast<Def*>(found), false};
    if (found->objectCount == 0)
        found->objectCount = 1;
    // Reached with a collection open only when the definition came from the key look-up. It then
    // becomes an item of this collection too, while remaining wherever it was placed before.
    if (!m_openStack.empty())
        m_openStack.back()->items.push_back(found);
    return {static_cast<Def*>(found), true};
}

// Must run exactly once per declaration, since it may advance the object count although the method
// itself is const.
bool CPropManagerBase::TakesFirstValue(CValueDef& definition, bool existed) const
{
    // The object count tells how many consecutive objects of the pass declared the key; the first of them,
    // or a declaration outside a pass, sets the value, and later ones can only make it mixed.
    int& count = definition.objectCount;
    if (existed && count == 0)
        count = 1;
    if (m_objectCounter != 0 && m_objectCounter == count + 1)
        ++count;
    // A new definition with count 0 under counter 1 goes to count 1 and takes the value. The same
    // definition under counter 2 goes to count 2 and is only compared. One first declared by the
    // third object keeps count 0 and still takes the value. A definition that existed is always
    // compared, because its count is at least 1 by now.
    return count == 0 || (count <= 1 && m_objectCounter <= 2 && !existed);
}

// The mixed state sticks while values are only compared: 4, 4, 7 ends as the marker, and a further
// 7 differs from the marker and sets it again. Doubles are compared exactly, without a tolerance.
template <typename Def, typename Value>
void CPropManagerBase::Merge(Def& definition, bool existed, const Value& value, const Value& marker)
{
    if (TakesFirstValue(definition, existed))
        definition.value = value;
    else if (!(definition.value == value))
        definition.value = marker;
}

// The field is passed separately because an enumeration definition keeps its text beside its
// number, and only the text is to be merged.
void CPropManagerBase::MergeText(CValueDef& definition, std::string& field, bool existed, const std::string& text)
{
    if (TakesFirstValue(definition, existed))
        field = text;
    else if (field != text)
        field = kMixedText;
}

int CPropManagerBase::DefineDouble(const std::string& key, double value, int flags)
{
    auto [definition, existed] = FindForDefine<CDoubleValueDef>(key, kDoubleValue);
    definition->flags = flags;
    Merge(*definition, existed, value, kMixedDouble);
    // Flags are not merged over the objects; those of the latest call replace the earlier ones.
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::DefineDouble(const std::string& key, double value, const void* limits, int flags)
{
    return DefineDouble(key, value, flags);
}

int CPropManagerBase::DefineInt(const std::string& key, int value, int flags)
{
    auto [definition, existed] = FindForDefine<CIntValueDef>(key, kIntValue);
    definition->flags = flags;
    Merge(*definition, existed, value, kMixedInt);
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::DefineString(const std::string& key, const std::string& value, int flags)
{
    auto [definition, existed] = FindForDefine<CStringValueDef>(key, kStringValue);
    definition->flags = flags;
    MergeText(*definition, definition->value, existed, value);
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::DefineEnum(const std::string& key, CListDef* list, int value, int flags)
{
    auto [definition, existed] = FindForDefine<CEnumValueDef>(key, kEnumValue);
    definition->flags = flags;
    Merge(*definition, existed, value, kMixedInt);
    // Each call replaces the list, whereas BindEnum keeps the first one it was given.
    definition->list = list;
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::DefineEnumText(const std::string& key, CListDef* list, const std::string& text, int flags)
{
    auto [definition, existed] = FindForDefine<CEnumValueDef>(key, kEnumValue);
    definition->flags = flags;
    MergeText(*definition, definition->text, existed, text);
    definition->list = list;
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::DefineCust(const std::string& key, const CCustData* value, int flags)
{
    auto [definition, existed] = FindForDefine<CCustValueDef>(key, kCustValue);
    definition->flags = flags;
    // Evaluated before the null test, so that an object without a value is still counted. A later
    // object then continues the run instead of falling out of step.
    const bool first = TakesFirstValue(*definition, existed);
    if (value) {
        // A definition without a payload takes a clone even if this is not the first object, since
        // there is nothing to merge with yet. The clone also keeps the definition independent of
        // the caller's object.
        if (!definition->payload)
            definition->payload = value->Clone();
        else if (first)
            definition->payload->CopyFrom(*value);
        else
            definition->payload->Merge(*value);
    }
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::BindInt(const char* literal, int value, int flags)
{
    auto [definition, existed] = FindForBind<CIntValueDef>(literal, kIntValue);
    definition->flags = flags;
    Merge(*definition, existed, value, kMixedInt);
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::BindUnits(const char* literal, double value, const void* limits, int flags)
{
    // While a declaration group is set, the call goes there alone and the store gets no
    // definition. BindEnum does the same.
    if (m_declarationGroup) {
        m_declarationGroup->DeclareUnits(literal, value, flags);
        return 0;
    }
    auto [definition, existed] = FindForBind<CUnitsValueDef>(literal, kUnitsValue);
    definition->flags = flags;
    Merge(*definition, existed, value, kMixedDouble);
    definition->limits = limits;
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::BindString(const char* literal, const std::string& value, int flags)
{
    auto [definition, existed] = FindForBind<CStringValueDef>(literal, kStringValue);
    definition->flags = flags;
    MergeText(*definition, definition->value, existed, value);
    definition->flags = flags;
    return 0;
}

int CPropManagerBase::BindEnum(const char* literal, CListDef* list, int value, int flags)
{
    if (m_declarationGroup) {
        m_declarationGroup->DeclareEnum(literal, value, list, flags);
        return 0;
    }
    auto [definition, existed] = FindForBind<CEnumValueDef>(literal, kEnumValue);
    definition->flags = flags;
    if (TakesFirstValue(*definition, existed)) {
        // Here the number is not compared at all: two objects with equal numbers become mixed if
        // their lists differ in current value or extra text, and differing numbers alone do not
        // make them mixed.
        definition->value = value;
    } else if (list && list->IsDynamic()) {
        // The choices of a dynamic list are compared by the lists' current values and their extra items.
        const auto* given = static_cast<const CDynamicListDef*>(list);
        auto* own = definition->list && definition->list->IsDynamic() ? static_cast<CDynamicListDef*>(definition->list)
                                                                      : nullptr;
        // A definition without a dynamic list of its own cannot be compared, so it counts as
        // differing.
        if (!own || own->currentValue != given->currentValue || own->extraItemText != given->extraItemText) {
            definition->value = kMixedInt;
            if (own) {
                // The markers are written into the list that the definition already holds, not
                // into the given one. Later objects therefore compare against a mixed list.
                own->extraItemText = kMixedText;
                own->currentValue = kMixedInt;
            }
        }
    } else if (definition->value != value) {
        definition->value = kMixedInt;
    }
    // The first list given stays, because the comparison above needs the list that belongs to the
    // value taken first.
    if (!definition->list)
        definition->list = list;
    definition->flags = flags;
    return 0;
}

} // namespace corvantia
