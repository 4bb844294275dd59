/*
 * Builds full keys, finds the definitions behind them and decides which keys are wanted. A
 * relative name becomes a key from the prefix, the section and the name, and Resolve then turns
 * the key into a definition. While a collection is on top of the open stack, Resolve ignores the
 * key and hands out the collection's next item, so a lookup moves shared state. Renaming updates
 * the map, the definitions' own key texts and the literal cache together.
 */
#include "properties/store/PropManagerBase.h"

#include "properties/store/KeyText.h"

#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

std::string CPropManagerBase::FullKey(std::string_view name) const
{
    std::string key;
    key.reserve(m_keyPrefix.size() + m_section.size() + name.size());
    key += m_keyPrefix;
    key += m_section;
    key += name;
    return key;
}

CValueDef* CPropManagerBase::FindKey(const std::string& key) const
{
    const auto found = m_keyMap.find(key);
    return found == m_keyMap.end() ? nullptr : found->second;
}

CCollectionValueDef* CPropManagerBase::OpenCollectionTop() const
{
    if (m_openStack.empty() || m_openStack.back()->kind != kCollectionValue)
        return nullptr;
    return static_cast<CCollectionValueDef*>(m_openStack.back());
}

CValueDef* CPropManagerBase::NextCollectionItem(CCollectionValueDef& collection)
{
    // With three items and an end marker of 2, items 0 and 1 are handed out; the position then
    // rests at 2 and the result is null from there on.
    const std::size_t at = collection.position;
    if (at == CCollectionValueDef::kNoItem || at == collection.endMarker || at >= collection.items.size())
        return nullptr;
    collection.Advance();
    return collection.items[at];
}

CValueDef* CPropManagerBase::Resolve(const std::string& key, bool filtered)
{
    if (CCollectionValueDef* collection = OpenCollectionTop())
        return NextCollectionItem(*collection);
    if (filtered && !m_defining && !IsKeyWanted(key))
        return nullptr;
    return FindKey(key);
}

// False means either that the section was already current or that the archive refused the switch;
// m_section is unchanged in both cases.
bool CPropManagerBase::SetSection(const std::string& section)
{
    if (section == m_section)
        return false;
    if (m_archive && !SwitchArchiveSection(section))
        return false;
    m_section = section;
    return true;
}

bool CPropManagerBase::HasKey(const std::string& key) const
{
    return m_keyMap.contains(key);
}

bool CPropManagerBase::IsKeyWanted(const std::string& key) const
{
    if (m_singleKeyMode)
        return m_currentGroupName == m_editedKeyGroup && key == m_editedKey;
    // Any nonzero mode accepts keys that the map holds; kKeyFilterAll also accepts unknown ones.
    // With mode 0 only the edited key passes.
    if (m_keyFilterMode != 0 && (m_keyMap.contains(key) || m_keyFilterMode == kKeyFilterAll))
        return true;
    return key == m_editedKey;
}

bool CPropManagerBase::HasMatchingKey(const char* part, const char* excluded) const
{
    // Changed keys, if there are some, are the only candidates. Without them kKeyFilterAll answers
    // true before part and excluded are looked at.
    std::vector<const std::string*> candidates;
    if (!m_changedKeys.empty()) {
        for (const std::string& key : m_changedKeys)
            candidates.push_back(&key);
    } else if (m_keyFilterMode == kKeyFilterAll) {
        return true;
    } else {
        if (m_keyFilterMode != 0)
            for (const auto& [key, definition] : m_keyMap)
                candidates.push_back(&key);
        candidates.push_back(&m_editedKey);
    }
    const bool anyPart = !part || !*part;
    return std::any_of(candidates.begin(), candidates.end(), [&](const std::string* key) {
        return (!excluded || !Contains(*key, excluded)) && (anyPart || Contains(*key, part));
    });
}

void CPropManagerBase::MarkChanged(const std::string& name)
{
    const std::string key = FullKey(name);
    CValueDef* definition = FindKey(key);
    if (!definition)
        return;
    if (!definition->changed)
        m_changedKeys.push_back(key);
    definition->changed = 1;
}

void CPropManagerBase::ReleaseKey(const std::string& name, bool force)
{
    if (m_releaseGuard != 0 && !force)
        return;
    if (CValueDef* definition = FindKey(FullKey(name)))
        --definition->objectCount;
}

void CPropManagerBase::SetKeyMark(const std::string& name)
{
    if (CValueDef* definition = FindKey(FullKey(name)))
        definition->mark = 1;
}

// With a collection open this takes an item, so asking twice reads the counts of two successive
// items.
int CPropManagerBase::GetKeyObjectCount(const std::string& key)
{
    const CValueDef* definition = Resolve(key, false);
    return definition ? definition->objectCount : 0;
}

void CPropManagerBase::SetKeyObjectCount(const std::string& key, int count)
{
    if (CValueDef* definition = Resolve(key, false))
        definition->objectCount = count;
}

int CPropManagerBase::GetKeyObjectCountByName(const std::string& name)
{
    return GetKeyObjectCount(FullKey(name));
}

void CPropManagerBase::RenameKeys(const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    // Keys are collected first because erasing and inserting during the walk over the map could
    // invalidate it.
    std::vector<std::string> renamed;
    for (const auto& [key, definition] : m_keyMap)
        if (key.find(from) != std::string::npos)
            renamed.push_back(key);
    // Sorted so that a clash ends the same way whatever order the map has. Renaming A to B turns
    // both A1B and B1A into B1B, and B1A, handled last, keeps the entry.
    std::sort(renamed.begin(), renamed.end());
    for (const std::string& key : renamed) {
        CValueDef* definition = m_keyMap[key];
        m_keyMap.erase(key);
        std::string newKey = ReplacedAll(definition->Key(), from, to);
        definition->SetKey(newKey);
        m_keyMap[std::move(newKey)] = definition;
    }
    // PushDefinition asks this cache before the map, so an old literal would still open the
    // renamed definition.
    m_literalCache.clear();
}

void CPropManagerBase::CopyModifiedFlags(CPropManagerBase& other)
{
    for (const auto& [key, theirs] : other.m_keyMap) {
        CValueDef* mine = FindKey(key);
        if (theirs->kind == kStringValue && mine && mine->kind == kStringValue)
            static_cast<CStringValueDef*>(mine)->modified = static_cast<const CStringValueDef*>(theirs)->modified;
    }
}

} // namespace corvantia
