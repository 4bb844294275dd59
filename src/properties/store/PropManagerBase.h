#pragma once

#include "properties/store/PropertyGroup.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvantia {

class CCollectionValueDef;
class CCustData;
class CListDef;
class CValueDef;
class CXArchive;
class PropGroup;

/// Option flags of a store.
enum PropManagerOption : int {
    /// Each stored value is consumed by the first object that takes it.
    kConsumeStoredValues = 4,
    /// Values read from an attached archive are also defined in the store.
    kDefineArchiveValues = 8,
};

/// The key filter mode that also makes absent values mixed while storing.
inline constexpr int kKeyFilterAll = 3;

/// The key-addressed property store. An object class, the project defaults or a page hands the store its
/// parameters through one exchange function, a sequence of exchange calls naming a key and the member that holds
/// it. In the defining direction each call creates or merges a value definition, grouped for the pages; over a
/// multi-selection the definitions end up holding the values that all objects share and mixed markers elsewhere.
/// In the storing direction the same calls copy edited values back into the objects. With a keyed archive
/// attached, they write the values to it or read them from it instead.
///
/// The store owns its groups, every definition it makes and the list definitions handed to it; it does not own
/// the linked store, the archive or the context object. Only CPropManager objects are created.
class CPropManagerBase {
public:
    virtual ~CPropManagerBase();
    CPropManagerBase(const CPropManagerBase&) = delete;
    CPropManagerBase& operator=(const CPropManagerBase&) = delete;

    // Direction and task settings.
    bool IsDefining() const { return m_defining != 0; }
    void SetDefining(bool defining) { m_defining = defining ? 1 : 0; }
    void* Context() const { return m_context; }
    void SetContext(void* context) { m_context = context; }
    int CallerFlag() const { return m_callerFlag; }
    void SetCallerFlag(int flag) { m_callerFlag = flag; }
    int ObjectTypeCode() const { return m_objectType; }
    void SetObjectTypeCode(int code) { m_objectType = code; }
    int KeyFilterMode() const { return m_keyFilterMode; }
    void SetKeyFilterMode(int mode) { m_keyFilterMode = mode; }
    void SetReleaseGuard(int guard) { m_releaseGuard = guard; }
    void SetSingleKeyMode(bool on) { m_singleKeyMode = on ? 1 : 0; }
    const std::string& EditedKey() const { return m_editedKey; }
    void SetEditedKey(std::string key, std::string group);

    CPropManagerBase* LinkedManager() const { return m_linked; }
    void SetLinkedManager(CPropManagerBase* linked) { m_linked = linked; }
    const std::string& KeyPrefix() const { return m_keyPrefix; }
    void SetKeyPrefix(std::string prefix) { m_keyPrefix = std::move(prefix); }
    const std::string& Section() const { return m_section; }
    CXArchive* Archive() const { return m_archive; }
    void SetArchive(CXArchive* archive) { m_archive = archive; }
    int OptionFlags() const { return m_optionFlags; }
    void SetOptionFlags(int flags) { m_optionFlags = flags; }
    void SetReadFromLinked(bool on) { m_readFromLinked = on ? 1 : 0; }
    /// The page group whose keys alone are written to the attached archive; empty for every group.
    void SetArchiveGroupFilter(std::string group) { m_archiveGroupFilter = std::move(group); }
    /// Page groups whose keys keep their member values when an archive read with the all-keys filter finds no
    /// value for them.
    void SetKeepPages(std::vector<std::string> groups) { m_keepPages = std::move(groups); }
    const std::vector<std::string>& KeepPages() const { return m_keepPages; }
    /// How a style exchange uses the store: 0 an ordinary exchange, 1 a parameter group copied between style
    /// records, 2 a wanted group being stored back into its group record.
    int GroupMode() const { return m_groupMode; }
    void SetGroupMode(int mode) { m_groupMode = mode; }
    /// The group that a cached group store holds the defaults of.
    const std::string& GroupTitle() const { return m_groupTitle; }
    void SetGroupTitle(std::string title) { m_groupTitle = std::move(title); }
    /// The caller's context while one edited key is applied; the store only keeps it.
    void* EditContext() const { return m_editContext; }
    void SetEditContext(void* context) { m_editContext = context; }
    /// Hands a list definition to the store, which deletes it with itself.
    CListDef* AdoptList(std::unique_ptr<CListDef> list);
    /// The group of the category records that receives the enumeration and units bindings and the opening and
    /// closing of definitions, or null for the store's own definitions.
    void SetDeclarationGroup(PropGroup* group) { m_declarationGroup = group; }

    // Groups and passes.
    void BeginGroup(const std::string& name, bool track);
    void SelectGroup(const std::string& name, bool track);
    PropertyGroup* FindGroup(const std::string& name) const;
    const std::string& CurrentGroupName() const { return m_currentGroupName; }
    void GetGroupNames(std::vector<std::string>& out) const;
    void RenameGroups(const std::string& from, const std::string& to);
    void BeginObject();
    void NextObject();
    int GetObjectCount() const { return m_objectCounter; }

    // Sections and keys.
    bool SetSection(const std::string& section);
    bool HasKey(const std::string& key) const;
    bool IsKeyWanted(const std::string& key) const;
    bool HasMatchingKey(const char* part, const char* excluded) const;
    void MarkChanged(const std::string& name);
    void ReleaseKey(const std::string& name, bool force);
    void SetKeyMark(const std::string& name);
    int GetKeyObjectCount(const std::string& key);
    void SetKeyObjectCount(const std::string& key, int count);
    int GetKeyObjectCountByName(const std::string& name);
    void RenameKeys(const std::string& from, const std::string& to);
    void CopyModifiedFlags(CPropManagerBase& other);
    /// The full keys whose value changed while storing, in the order of their first change.
    const std::vector<std::string>& ChangedKeys() const { return m_changedKeys; }
    /// The key prefix, the section and the name, joined.
    std::string FullKey(std::string_view name) const;

    // Reading values; an absent, filtered-out or mixed key gives the mixed marker of the getter.
    double GetDouble(const std::string& key);
    int GetInt(const std::string& key);
    std::string GetString(const std::string& key);
    int GetEnumListValue(const std::string& key);
    CCustData* GetCust(const std::string& key);
    bool IsStringModified(const std::string& key);
    std::string GetEnumText(const std::string& name) const;
    int GetIntByName(const std::string& name);
    std::string GetStringByName(const std::string& name);

    // Writing values directly, before a storing pass.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void SetIntByName(const std::string& name, int value);
    void SetStringByName(const std::string& name, const std::string& value);
    CValueDef* FindOrAddStringDef(const std::string& key);
    bool PushDefinition(const char* literal);
    void PopDefinition();

    // Shared ownership by the pages and bars.
    void AddRef() { ++m_refCount; }
    void Release();
    int RefCount() const { return m_refCount; }

    // Exchange calls by name, relative to the current section.
    bool ExchangeDouble(const std::string& name, double* member);
    bool ExchangeInt(const std::string& name, int* member);
    bool ExchangeString(const std::string& name, std::string* member);
    bool ExchangeEnum(const std::string& name, int* member, CListDef* list);
    bool ExchangeEnumText(const std::string& name, std::string* member, CListDef* list);
    bool ExchangeCust(const std::string& name, CCustData* member);

    // Define calls by full key; each merges over a multi-selection and returns 0.
    int DefineDouble(const std::string& key, double value, int flags);
    int DefineDouble(const std::string& key, double value, const void* limits, int flags);
    int DefineInt(const std::string& key, int value, int flags);
    int DefineString(const std::string& key, const std::string& value, int flags);
    int DefineEnum(const std::string& key, CListDef* list, int value, int flags);
    int DefineEnumText(const std::string& key, CListDef* list, const std::string& text, int flags);
    int DefineCust(const std::string& key, const CCustData* value, int flags);

    // Bind calls by a literal key that the caller keeps for the life of the program; return 0.
    int BindInt(const char* literal, int value, int flags);
    int BindUnits(const char* literal, double value, const void* limits, int flags);
    int BindString(const char* literal, const std::string& value, int flags);
    int BindEnum(const char* literal, CListDef* list, int value, int flags);

    // Collections of repeated items.
    bool OpenCollection(const std::string& name, int* count);
    void CloseCollection();
    /// Makes the texts the items of the collection defined under that full key, in order, each a text item named
    /// `item`, ready for a storing pass; false when the store defines no such collection.
    bool SetCollectionTexts(const std::string& key, const std::string& item, const std::vector<std::string>& texts);

protected:
    CPropManagerBase();

private:
    template <typename Def> struct Found;

    CCollectionValueDef* OpenCollectionTop() const;
    CValueDef* NextCollectionItem(CCollectionValueDef& collection);
    CValueDef* Resolve(const std::string& key, bool filtered);
    CValueDef* ResolveForSetter(const std::string& key, int kindToAppend);
    CValueDef* FindKey(const std::string& key) const;
    CValueDef* Adopt(std::unique_ptr<CValueDef> definition);
    CValueDef* CreateDefinition(int kind, const std::string& key);
    void PlaceDefinition(CValueDef* definition);
    template <typename Def> Found<Def> FindForDefine(const std::string& key, int kind);
    template <typename Def> Found<Def> FindForBind(const char* literal, int kind);
    bool TakesFirstValue(CValueDef& definition, bool existed) const;
    template <typename Def, typename Value>
    void Merge(Def& definition, bool existed, const Value& value, const Value& marker);
    void MergeText(CValueDef& definition, std::string& field, bool existed, const std::string& text);
    CPropManagerBase& SourceStore();
    bool AbsentValueStops() const;
    bool ArchiveSectionOpen() const;
    bool ArchiveWritePasses() const;
    bool SwitchArchiveSection(const std::string& section);
    template <typename Value, typename Ops> bool ExchangeScalar(const std::string& name, Value* member, const Ops& ops);
    CCollectionValueDef* FindOrCreateCollection(const std::string& key);

    // Members of the store, in the order of its description.
    void* m_context = nullptr;
    int m_defining = 1;
    std::vector<std::unique_ptr<CListDef>> m_ownedLists;
    int m_callerFlag = 0;
    int m_objectType = -1;
    int m_keyFilterMode = 0;
    int m_releaseGuard = 0;
    int m_singleKeyMode = 0;
    std::string m_editedKey;
    std::string m_editedKeyGroup;
    int m_objectCounter = 0;
    std::vector<CValueDef*> m_openStack;
    PropertyGroup* m_currentGroup = nullptr;
    std::string m_currentGroupName;
    std::unordered_map<std::string, PropertyGroup*> m_groupMap;
    std::unordered_map<std::string, CValueDef*> m_keyMap;
    std::unordered_map<const char*, CValueDef*> m_literalCache;
    std::vector<std::string> m_changedKeys;

    CPropManagerBase* m_linked = nullptr;
    std::string m_keyPrefix;
    std::string m_section;
    CXArchive* m_archive = nullptr;
    int m_optionFlags = 0;
    int m_refCount = 1;
    int m_readFromLinked = 0;
    std::string m_archiveGroupFilter;
    std::vector<std::string> m_keepPages;
    int m_groupMode = 0;
    std::string m_groupTitle;
    void* m_editContext = nullptr;

    PropGroup* m_declarationGroup = nullptr;
    // One entry per open collection: whether it pushed its definition on the open stack.
    std::vector<bool> m_collectionFrames;
    // Ownership: every group and definition lives here until the store goes; the maps and lists above only
    // refer to them. Groups are listed in the order they were made.
    std::vector<std::unique_ptr<PropertyGroup>> m_groups;
    std::vector<PropertyGroup*> m_groupOrder;
    std::vector<std::unique_ptr<CValueDef>> m_definitions;
};

/// The store that pages, bars, the document and the styles code create.
class CPropManager final : public CPropManagerBase {
public:
    CPropManager() = default;
};

} // namespace corvantia
