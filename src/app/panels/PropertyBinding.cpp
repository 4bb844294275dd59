/*
 * Moves values between the definitions of a property store and the controls of a page, switching
 * on the value kind in each direction. Loading resets the controls, sets each definition's value,
 * descends into its children and refreshes once at the end. Reading goes the other way for one key
 * and leaves the definition unchanged when the control is mixed or holds nothing usable. The
 * definition's kind decides which class it is cast to, so kind and class must agree.
 */
#include "app/panels/PropertyBinding.h"

#include "app/panels/DynamicControls.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/CustData.h"
#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"

namespace corvantia {

namespace {

std::uint32_t MarkerOf(const CValueDef& definition)
{
    return static_cast<std::uint32_t>(definition.flags & kDiffersFromReference);
}

// Children are searched directly after their parent and before its next sibling, so when a key
// occurs twice the first one in that order is returned. Null entries are skipped.
CValueDef* FindIn(const std::vector<CValueDef*>& definitions, const std::string& key)
{
    for (CValueDef* definition : definitions) {
        if (!definition)
            continue;
        if (definition->Key() == key)
            return definition;
        if (CValueDef* child = FindIn(definition->items, key))
            return child;
    }
    return nullptr;
}

/// The name a list control shows for an enumeration: its own text, else the name its list gives its value, so
/// that a closed list shows the choice before its items are fetched. Empty for a mixed value and for a text
/// chosen empty.
std::string ChoiceText(const CEnumValueDef& choice)
{
    // Tested before the text, so that a choice made empty on purpose is not replaced by the list's
    // name for its value.
    if (choice.IsChosenEmpty())
        return {};
    if (!choice.text.empty() || !choice.list || choice.value == kMixedInt)
        return choice.text;
    return choice.list->GetItemName(choice.value);
}

} // namespace

void LoadDefinition(CDynamicControls& controls, const CValueDef& definition, int objectCount)
{
    const std::string& key = definition.Key();
    const std::uint32_t marker = MarkerOf(definition);
    switch (definition.kind) {
    case kDoubleValue:
    case kUnitsValue:
        controls.SetDoubleValue(key, static_cast<const CDoubleValueDef&>(definition).value, false, marker);
        break;
    case kIntValue:
    case kBoolValue:
    case kColorValue:
        controls.SetIntValue(key, static_cast<const CIntValueDef&>(definition).value, false, marker);
        break;
    case kStringValue:
        controls.SetStringValue(key, static_cast<const CStringValueDef&>(definition).value, 0, false, marker);
        break;
    case kEnumValue: {
        const auto& choice = static_cast<const CEnumValueDef&>(definition);
        const std::string text = ChoiceText(choice);
        // A check box shows a choice of two, such as "No" and "Yes", by its value.
        const CDynamicControls::Record* record = controls.FindControl(key);
        const bool checkBox = record && record->kind == CDynamicControls::kCheckBox;
        // The number alone is sent when there is no text to show. If the text is empty but
        // choice.text is not, the choice was chosen empty, and the string call passes that
        // emptiness on. With no own text, value 2 and a list naming 2 "Bean", the control gets
        // "Bean" together with 2.
        if ((text.empty() && choice.text.empty()) || checkBox)
            controls.SetIntValue(key, choice.value, false, marker);
        else
            controls.SetStringValue(key, text, choice.value, false, marker);
        break;
    }
    case kCustValue:
        if (const auto& payload = static_cast<const CCustValueDef&>(definition).payload)
            controls.SetCustomValue(key, payload.get(), false, marker);
        break;
    default:
        break;
    }
    // With three objects selected, a definition that only two of them supplied has its control's
    // state set to 0. An object count of 0 skips the test, for stores that are not filled from a
    // selection.
    if (objectCount != 0 && definition.objectCount < objectCount)
        controls.SetControlState(key, 0, false);
    // A collection must not take this path: its items belong between BeginCollect and EndCollect,
    // and those past its end are not to be loaded.
    if (definition.kind != kCollectionValue) {
        for (const CValueDef* child : definition.items)
            if (child)
                LoadDefinition(controls, *child, objectCount);
        return;
    }
    // A collection refills its list box with its items, up to its end.
    const auto& collection = static_cast<const CCollectionValueDef&>(definition);
    controls.BeginCollect(key, false);
    // Both bounds are needed: the first stops at the collection's end, the second keeps the index
    // inside the vector should the count be larger.
    for (std::size_t i = 0; i < collection.CountBeforeEnd() && i < collection.items.size(); ++i)
        if (const CValueDef* item = collection.items[i])
            LoadDefinition(controls, *item, objectCount);
    controls.EndCollect();
}

void LoadGroups(CDynamicControls& controls, CPropManagerBase& manager, const std::vector<std::string>& groups)
{
    // Loading only ever switches a control's state off, never on again, so states left from the
    // previous load have to be cleared first.
    controls.ResetControlState();
    for (const std::string& name : groups)
        if (const PropertyGroup* group = manager.FindGroup(name))
            for (const CValueDef* definition : group->definitions)
                if (definition)
                    LoadDefinition(controls, *definition, manager.GetObjectCount());
    controls.RefreshControl();
}

CValueDef* FindDefinition(CPropManagerBase& manager, const std::vector<std::string>& groups, const std::string& key)
{
    for (const std::string& name : groups)
        if (const PropertyGroup* group = manager.FindGroup(name))
            if (CValueDef* found = FindIn(group->definitions, key))
                return found;
    return nullptr;
}

bool FillComboItems(CPropManagerBase& manager, const std::vector<std::string>& groups, const std::string& key,
    std::vector<std::string>& names, std::vector<int>& values)
{
    CValueDef* definition = FindDefinition(manager, groups, key);
    auto* enumeration
        = definition && definition->kind == kEnumValue ? static_cast<CEnumValueDef*>(definition) : nullptr;
    // Returning here leaves both output vectors untouched. On success the entries are appended, so
    // a caller that wants only this list passes empty vectors.
    if (!enumeration || !enumeration->list)
        return false;
    CListDef& list = *enumeration->list;
    // The list may not have its items yet; without this the loop could run over an empty list.
    list.EnsureFilled();
    for (const std::string& name : list.ItemNames()) {
        names.push_back(name);
        values.push_back(list.GetItemValue(name));
    }
    return true;
}

bool ReadControl(CDynamicControls& controls, const std::string& key, CValueDef& definition)
{
    switch (definition.kind) {
    case kDoubleValue:
    case kUnitsValue: {
        const double value = controls.GetDoubleValue(key);
        // The mixed marker stands for objects that disagree. Storing it would overwrite their
        // differing values with the marker itself.
        if (value == kMixedDouble)
            return false;
        static_cast<CDoubleValueDef&>(definition).value = value;
        return true;
    }
    case kIntValue:
    case kBoolValue:
    case kColorValue: {
        const int value = controls.GetIntValue(key);
        if (value == kMixedInt)
            return false;
        static_cast<CIntValueDef&>(definition).value = value;
        return true;
    }
    case kStringValue: {
        const std::string text = controls.GetStringValue(key);
        // Empty text counts as no value here, so clearing the field does not change the
        // definition.
        if (text.empty() || text == kMixedText)
            return false;
        auto& string = static_cast<CStringValueDef&>(definition);
        string.value = text;
        string.modified = 1;
        return true;
    }
    case kEnumValue: {
        auto& choice = static_cast<CEnumValueDef&>(definition);
        // The definition's own text decides how the choice is read back, matching the way it was
        // loaded: without one the control's number is taken, even if the list's name was shown.
        // With one, only the text is replaced and choice.value stays as it was. Unlike a plain
        // string, a text emptied in the control is accepted.
        if (choice.text.empty()) {
            const int value = controls.GetIntValue(key);
            if (value == kMixedInt)
                return false;
            choice.value = value;
            return true;
        }
        const std::string text = controls.GetStringValue(key);
        if (text == kMixedText)
            return false;
        choice.text = text;
        return true;
    }
    case kCustValue: {
        auto& custom = static_cast<CCustValueDef&>(definition);
        const auto* value = static_cast<const CCustData*>(controls.GetCustomWindowValue(key));
        // The definition must already own a payload, since the value is copied into that object
        // and no new one is made.
        if (!value || value->IsMixed() || !custom.payload)
            return false;
        custom.payload->CopyFrom(*value);
        return true;
    }
    default:
        return false;
    }
}

} // namespace corvantia

namespace corvantia {

bool CopyDefinitionValue(const CValueDef& from, CValueDef& to)
{
    // Equal kinds make the casts of both sides below valid. The test is strict: a units value is
    // not copied into a double definition, although both are held by the same class.
    if (from.kind != to.kind)
        return false;
    switch (from.kind) {
    case kDoubleValue:
    case kUnitsValue:
        static_cast<CDoubleValueDef&>(to).value = static_cast<const CDoubleValueDef&>(from).value;
        return true;
    case kIntValue:
    case kBoolValue:
    case kColorValue:
        static_cast<CIntValueDef&>(to).value = static_cast<const CIntValueDef&>(from).value;
        return true;
    case kEnumValue: {
        const auto& choice = static_cast<const CEnumValueDef&>(from);
        auto& target = static_cast<CEnumValueDef&>(to);
        // Number and text travel together, so the target cannot end up with the text of one choice
        // and the number of another.
        target.value = choice.value;
        target.text = choice.text;
        return true;
    }
    case kStringValue: {
        auto& target = static_cast<CStringValueDef&>(to);
        target.value = static_cast<const CStringValueDef&>(from).value;
        target.modified = 1;
        return true;
    }
    case kCustValue: {
        const auto& payload = static_cast<const CCustValueDef&>(from).payload;
        auto& target = static_cast<CCustValueDef&>(to).payload;
        // Without a payload on both sides nothing is copied. Otherwise the contents are copied and
        // each definition keeps its own payload pointer.
        if (!payload || !target)
            return false;
        target->CopyFrom(*payload);
        return true;
    }
    default:
        return false;
    }
}

} // namespace corvantia
