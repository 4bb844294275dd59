/*
 * Keeps the store's property groups and, during a multi-object pass, works out which of them every
 * object opened. BeginObject and NextObject move the object counter, SelectGroup compares it with
 * the count held by the group it opens, and GetGroupNames reads the outcome. Groups are found
 * through m_groupMap and listed through m_groupOrder, so a rename has to keep both in step.
 */
#include "properties/store/PropManagerBase.h"

#include "properties/store/KeyText.h"

#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"

namespace corvantia {

namespace {

constexpr const char* kRootGroup = "Root";

} // namespace

CPropManagerBase::CPropManagerBase()
{
    SelectGroup(kRootGroup, false);
}

CPropManagerBase::~CPropManagerBase() = default;

void CPropManagerBase::SetEditedKey(std::string key, std::string group)
{
    m_editedKey = std::move(key);
    m_editedKeyGroup = std::move(group);
}

CListDef* CPropManagerBase::AdoptList(std::unique_ptr<CListDef> list)
{
    m_ownedLists.push_back(std::move(list));
    return m_ownedLists.back().get();
}

void CPropManagerBase::Release()
{
    if (--m_refCount == 0)
        delete this;
}

void CPropManagerBase::BeginGroup(const std::string& name, bool track)
{
    SelectGroup(name, track);
    if (m_linked)
        m_linked->BeginGroup(name, track);
}

void CPropManagerBase::SelectGroup(const std::string& name, bool track)
{
    m_currentGroupName = name;
    PropertyGroup*& group = m_groupMap[name];
    if (!group) {
        m_groups.push_back(std::make_unique<PropertyGroup>(name));
        group = m_groups.back().get();
        m_groupOrder.push_back(group);
    }
    // Counts an object once however often it reopens the group. With the counter at 3 and
    // objectCount at 1, next is 2, so object 2 was missed and presentInAll is cleared; with
    // objectCount at 2 it rises to 3; with 3 already, next is 4 and nothing changes.
    if (m_objectCounter != 0 && track) {
        const int next = group->objectCount + 1;
        if (next < m_objectCounter)
            group->presentInAll = 0;
        if (next == m_objectCounter)
            group->objectCount = next;
    } else if (m_objectCounter == 0) {
        group->definedOutsidePass = 1;
    }
    m_currentGroup = group;
}

PropertyGroup* CPropManagerBase::FindGroup(const std::string& name) const
{
    const auto found = m_groupMap.find(name);
    return found == m_groupMap.end() ? nullptr : found->second;
}

void CPropManagerBase::GetGroupNames(std::vector<std::string>& out) const
{
    for (const PropertyGroup* group : m_groupOrder) {
        // The count check also catches a group that the first objects opened and the later ones
        // did not, for which presentInAll was never cleared.
        const bool inEveryObject = group->presentInAll && group->objectCount == m_objectCounter;
        if (m_objectCounter == 0 || inEveryObject || group->definedOutsidePass)
            out.push_back(group->name);
    }
}

void CPropManagerBase::RenameGroups(const std::string& from, const std::string& to)
{
    // An empty text is found in every name, so it would select all groups.
    if (from.empty())
        return;
    // Loops over a copy because std::erase below can shorten m_groupOrder.
    for (PropertyGroup* group : std::vector<PropertyGroup*>(m_groupOrder)) {
        if (group->name.find(from) == std::string::npos)
            continue;
        m_groupMap.erase(group->name);
        group->name = ReplacedAll(group->name, from, to);
        // A group already listed under the new name gives way; its definitions stay alive with the store.
        PropertyGroup*& entry = m_groupMap[group->name];
        if (entry && entry != group)
            std::erase(m_groupOrder, entry);
        entry = group;
    }
}

void CPropManagerBase::BeginObject()
{
    if (m_defining)
        m_objectCounter = 1;
}

void CPropManagerBase::NextObject()
{
    if (m_defining)
        ++m_objectCounter;
}

CValueDef* CPropManagerBase::Adopt(std::unique_ptr<CValueDef> definition)
{
    m_definitions.push_back(std::move(definition));
    return m_definitions.back().get();
}

} // namespace corvantia
