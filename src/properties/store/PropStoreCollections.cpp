/*
 * Opens, fills and closes collections for three directions of exchange: an open archive, a
 * defining pass, and reading stored values back. A successful OpenCollection pushes a frame that
 * records whether a collection also went onto m_openStack, and CloseCollection undoes exactly
 * that, so it must be called once after each success and not after a failure. While a collection
 * is on the stack, definitions are found by position in it rather than by key.
 */
#include "properties/store/PropManagerBase.h"

#include "archive/XArchive.h"
#include "properties/values/ValueDef.h"

namespace corvantia {

namespace {

/// The collection whose storing pass is opened for any key of its own subtree that the user edited.
constexpr std::string_view kGroupNamesPrefix = "lettering.groupnames";

bool BeginsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CCollectionValueDef* CPropManagerBase::FindOrCreateCollection(const std::string& key)
{
    if (CCollectionValueDef* enclosing = OpenCollectionTop()) {
        CValueDef* item = NextCollectionItem(*enclosing);
        if (item && item->kind == kCollectionValue)
            return static_cast<CCollectionValueDef*>(item);
        return static_cast<CCollectionValueDef*>(CreateDefinition(kCollectionValue, key));
    }
    CValueDef* found = FindKey(key);
    if (found && found->kind == kCollectionValue) {
        // A collection found by key counts as declared by at least one object. Otherwise, with a
        // count of 0, the second object of a pass (counter 2) would fail the "counter equals count
        // plus one" test in OpenCollection and never be counted.
        if (found->objectCount == 0)
            found->objectCount = 1;
        return static_cast<CCollectionValueDef*>(found);
    }
    return static_cast<CCollectionValueDef*>(CreateDefinition(kCollectionValue, key));
}

bool CPropManagerBase::OpenCollection(const std::string& name, int* count)
{
    const std::string key = FullKey(name);
    if (m_archive) {
        if (!m_archive->ObjectBegin(name))
            return false;
        const bool definesToo = !m_defining && (m_optionFlags & kDefineArchiveValues);
        if (!m_defining && count)
            *count = m_archive->GetCurrentChildrenCount();
        if (definesToo) {
            CCollectionValueDef* collection = FindOrCreateCollection(key);
            collection->Rewind();
            m_openStack.push_back(collection);
        }
        // The frame is pushed even when no collection was, because CloseCollection must still end
        // the archive element.
        m_collectionFrames.push_back(definesToo);
        return true;
    }

    if (m_defining) {
        // The linked store is opened in step so that reference look-ups made by position stay on
        // the matching item. Its result is ignored, which is why CloseCollection compares keys
        // before closing there.
        if (m_linked)
            m_linked->OpenCollection(name, nullptr);
        CCollectionValueDef* collection = FindOrCreateCollection(key);
        collection->flags = 0;
        // The count advances only for an unbroken run of objects. With a count of 2, object 3
        // makes it 3, but object 4 leaves it at 2.
        if (m_objectCounter != 0 && m_objectCounter == collection->objectCount + 1)
            ++collection->objectCount;
        collection->Rewind();
        m_openStack.push_back(collection);
        m_collectionFrames.push_back(true);
        return true;
    }

    const bool groupNames = BeginsWith(m_editedKey, kGroupNamesPrefix) && BeginsWith(name, kGroupNamesPrefix);
    if (!groupNames && !IsKeyWanted(key))
        return false;
    CValueDef* found = FindKey(key);
    if (!found || found->kind != kCollectionValue)
        return false;
    auto* collection = static_cast<CCollectionValueDef*>(found);
    if (m_readFromLinked && m_linked)
        m_linked->OpenCollection(name, nullptr);
    if (count)
        *count = static_cast<int>(collection->CountBeforeEnd());
    m_openStack.push_back(collection);
    collection->Rewind();
    m_collectionFrames.push_back(true);
    return true;
}

void CPropManagerBase::CloseCollection()
{
    if (m_collectionFrames.empty())
        return;
    const bool pushed = m_collectionFrames.back();
    m_collectionFrames.pop_back();
    if (m_archive)
        m_archive->ObjectEnd();
    if (!pushed || m_openStack.empty())
        return;

    // The linked store may have refused to open this collection. Closing it only when both tops
    // carry the same key keeps an outer collection there from being closed too early, and the test
    // has to run before the own top is popped.
    const bool linkedFollows = m_defining ? m_linked != nullptr : (m_readFromLinked && m_linked);
    if (!m_archive && linkedFollows && !m_linked->m_openStack.empty()
        && m_linked->m_openStack.back()->Key() == m_openStack.back()->Key())
        m_linked->CloseCollection();

    if (CCollectionValueDef* collection = OpenCollectionTop())
        collection->endMarker = collection->position;
    m_openStack.pop_back();
}

// Overwrites items by position and reuses those that are already strings. Surplus items are not
// erased but cut off by endMarker: three texts over five items give endMarker 3, while five texts
// over three items append two and give kNoItem. Every slot created here gets the same key and is
// not entered in m_keyMap.
bool CPropManagerBase::SetCollectionTexts(
    const std::string& key, const std::string& item, const std::vector<std::string>& texts)
{
    CValueDef* found = FindKey(key);
    if (!found || found->kind != kCollectionValue)
        return false;
    auto& collection = static_cast<CCollectionValueDef&>(*found);
    const std::string itemKey = key + "." + item;
    std::size_t at = 0;
    for (const std::string& text : texts) {
        CValueDef* slot = at < collection.items.size() ? collection.items[at] : nullptr;
        if (!slot || slot->kind != kStringValue) {
            slot = Adopt(MakeValueDef(kStringValue));
            slot->SetKey(itemKey);
            if (at < collection.items.size())
                collection.items[at] = slot;
            else
                collection.items.push_back(slot);
        }
        auto& string = static_cast<CStringValueDef&>(*slot);
        string.value = text;
        string.modified = 1;
        string.objectCount = std::max(string.objectCount, 1);
        ++at;
    }
    collection.endMarker = at < collection.items.size() ? at : CCollectionValueDef::kNoItem;
    collection.changed = 1;
    return true;
}

} // namespace corvantia
