/*
 * Moves one member at a time between an object and the store or an archive. m_defining and
 * m_archive select the direction: write to the archive, declare in the store, read from the
 * archive, or read from the store. ExchangeScalar holds this flow once for simple types and leaves
 * type differences to an operations struct, while ExchangeCust repeats it for CCustData, which
 * carries its mixed state itself. A linked store serves as the reference when defining and, if
 * m_readFromLinked is set, as the source when reading.
 */
#include "properties/store/PropManagerBase.h"

#include "archive/XArchive.h"
#include "platform/numbers/NumberText.h"
#include "properties/values/CustData.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The one integer that is written even when it equals its reference, as long as it is not 0.
constexpr std::string_view kAlwaysWrittenInt = "Retrace";

/// Reads the child element name into value; value stays as it was when the element or its value is missing.
template <typename Value> void ReadElement(CXArchive& archive, const std::string& name, Value& value)
{
    if (!archive.ObjectBegin(name))
        return;
    // Reading into a temporary keeps a failed read from disturbing value, which lets the caller's
    // marker survive as the sign of absence.
    Value read{};
    if (archive.Read(read))
        value = std::move(read);
    archive.ObjectEnd();
}

template <typename Value> void WriteElement(CXArchive& archive, const std::string& name, const Value& value)
{
    if (!archive.ObjectBegin(name))
        return;
    archive.Write(value);
    archive.ObjectEnd();
}

/// The operations that differ between the value types of the exchange calls.
template <typename Value> struct ExchangeOps {
    // Stands for both a mixed and an absent value. ExchangeScalar never writes it to an archive
    // and starts every read from it.
    Value marker;
    Value (*get)(CPropManagerBase& store, const std::string& key);
    void (*define)(CPropManagerBase& store, const std::string& key, const Value& value, CListDef* list, int flags);
    CListDef* list = nullptr;

    // The derived structs hide these functions rather than override them. They take effect only
    // because ExchangeScalar is a template on the concrete struct; passed as the base type, they
    // would be lost.
    bool SkipsEqualReference(const std::string& name, const Value& member) const { return true; }
    void Write(CXArchive& archive, const std::string& name, const Value& value) const
    {
        WriteElement(archive, name, value);
    }
    void Read(CXArchive& archive, const std::string& name, Value& value) const { ReadElement(archive, name, value); }
    bool Changed(CPropManagerBase& source, const std::string& key, const Value& stored, const Value& member) const
    {
        return !(stored == member);
    }
    void Assign(Value& member, const Value& stored) const { member = stored; }
    /// The value and flags that the defining direction declares for a member.
    std::pair<Value, bool> Declared(const Value& member) const { return {member, true}; }
};

ExchangeOps<double> DoubleOps()
{
    return {kMixedDouble, [](CPropManagerBase& s, const std::string& key) { return s.GetDouble(key); },
        [](CPropManagerBase& s, const std::string& key, const double& v, CListDef*, int flags) {
            s.DefineDouble(key, v, flags);
        }};
}

struct IntOps : ExchangeOps<int> {
    IntOps()
        : ExchangeOps<int>{kMixedInt, [](CPropManagerBase& s, const std::string& key) { return s.GetInt(key); },
            [](CPropManagerBase& s, const std::string& key, const int& v, CListDef*, int flags) {
                s.DefineInt(key, v, flags);
            }}
    {
    }
    bool SkipsEqualReference(const std::string& name, const int& member) const
    {
        return name != kAlwaysWrittenInt || member == 0;
    }
};

struct StringOps : ExchangeOps<std::string> {
    StringOps()
        : ExchangeOps<std::string>{std::string(kMixedText),
            [](CPropManagerBase& s, const std::string& key) { return s.GetString(key); },
            [](CPropManagerBase& s, const std::string& key, const std::string& v, CListDef*, int flags) {
                s.DefineString(key, v, flags);
            }}
    {
    }
    bool Changed(
        CPropManagerBase& source, const std::string& key, const std::string& stored, const std::string& member) const
    {
        // A string flagged as modified counts as changed even when its text equals the member.
        // This asks the store a second time by key, which is only possible outside a collection.
        return stored != member || source.IsStringModified(key);
    }
};

/// Enumeration numbers travel through archives as the names of their items.
struct EnumOps : ExchangeOps<int> {
    explicit EnumOps(CListDef* enumList)
        : ExchangeOps<int>{kMixedInt, [](CPropManagerBase& s, const std::string& key) { return s.GetInt(key); },
            [](CPropManagerBase& s, const std::string& key, const int& v, CListDef* l, int flags) {
                s.DefineEnum(key, l, v, flags);
            },
            enumList}
    {
    }
    /// A number that the list has no name for is written as the number, which reading takes back.
    void Write(CXArchive& archive, const std::string& name, const int& value) const
    {
        const std::string itemName = list ? list->GetItemName(value) : std::string();
        WriteElement(archive, name, itemName.empty() ? std::to_string(value) : itemName);
    }
    void Read(CXArchive& archive, const std::string& name, int& value) const
    {
        std::string text;
        bool found = false;
        if (archive.ObjectBegin(name)) {
            found = archive.Read(text);
            archive.ObjectEnd();
        }
        if (!found)
            return;
        // Names are tried before numbers, so an item whose name is itself a number is found by
        // name. Without a match "12" gives 12, while a text that starts with neither a digit nor a
        // minus sign leaves value alone, and ExchangeScalar then treats it as absent.
        const int fromList = list ? list->GetItemValue(text) : kNoListValue;
        if (fromList != kNoListValue)
            value = fromList;
        else if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-'))
            value = LeadingInteger(text);
    }
};

/// An enumeration shown by its text; an empty text is declared as kEmptyText so that it is not taken for a
/// missing one.
struct EnumTextOps : ExchangeOps<std::string> {
    explicit EnumTextOps(CListDef* enumList)
        : ExchangeOps<std::string>{std::string(kMixedText),
            [](CPropManagerBase& s, const std::string& key) { return s.GetString(key); },
            [](CPropManagerBase& s, const std::string& key, const std::string& v, CListDef* l, int flags) {
                s.DefineEnumText(key, l, v, flags);
            },
            enumList}
    {
    }
    std::pair<std::string, bool> Declared(const std::string& member) const
    {
        if (member.empty())
            return {std::string(kEmptyText), false};
        return {member, true};
    }
    bool Changed(CPropManagerBase&, const std::string&, const std::string& stored, const std::string& member) const
    {
        // Undoes the substitution made by Declared: an empty member comes back as kEmptyText,
        // which must not count as a change. Assign turns it into an empty string again.
        if (stored == kEmptyText && member.empty())
            return false;
        return stored != member;
    }
    void Assign(std::string& member, const std::string& stored) const
    {
        member = stored == kEmptyText ? std::string() : stored;
    }
};

} // namespace

CPropManagerBase& CPropManagerBase::SourceStore()
{
    return m_readFromLinked && m_linked ? *m_linked : *this;
}

// Tells whether a missing value leaves the member alone. When it returns false, the exchange goes
// on and makes the member mixed instead.
bool CPropManagerBase::AbsentValueStops() const
{
    if (m_keyFilterMode != kKeyFilterAll)
        return true;
    return std::find(m_keepPages.begin(), m_keepPages.end(), m_currentGroupName) != m_keepPages.end();
}

bool CPropManagerBase::ArchiveSectionOpen() const
{
    // kMixedText in m_section marks a section whose element could not be opened. Reads and writes
    // are then skipped, because they would land in the enclosing element.
    return m_section != kMixedText;
}

bool CPropManagerBase::ArchiveWritePasses() const
{
    return ArchiveSectionOpen() && (m_archiveGroupFilter.empty() || m_archiveGroupFilter == m_currentGroupName);
}

// Ends the element of the previous section before opening the next. An empty section only closes.
// m_section is set here on failure alone; on success it keeps its old value, and the next call
// relies on it to decide whether an element has to be ended.
bool CPropManagerBase::SwitchArchiveSection(const std::string& section)
{
    if (!m_section.empty() && m_section != kMixedText)
        m_archive->ObjectEnd();
    if (!section.empty()) {
        std::string element = m_keyPrefix + section;
        // A single trailing dot is dropped: prefix "a." with section "b." opens "a.b", and with an
        // empty prefix "b." opens "b".
        if (!element.empty() && element.back() == '.')
            element.pop_back();
        if (!m_archive->ObjectBegin(element)) {
            m_section = kMixedText;
            return false;
        }
    }
    return true;
}

// Defining always returns true. When reading, true means that the member was assigned and false
// that it was left as it was. The member pointer must not be null; unlike ExchangeCust, nothing
// checks it here.
template <typename Value, typename Ops>
bool CPropManagerBase::ExchangeScalar(const std::string& name, Value* member, const Ops& ops)
{
    const std::string key = FullKey(name);
    if (m_defining && m_archive) {
        // A member equal to its reference is left out, so the archive holds only differences: with
        // a reference of 5, a member of 5 writes nothing and 7 is written.
        if (m_linked && ops.get(*m_linked, key) == *member && ops.SkipsEqualReference(name, *member))
            return true;
        if (!(*member == ops.marker) && ArchiveWritePasses())
            ops.Write(*m_archive, name, *member);
        return true;
    }
    if (m_defining) {
        auto [declared, compared] = ops.Declared(*member);
        int flags = 0;
        if (m_linked && compared) {
            // Fetched once and kept, since a second look-up inside a collection would already take
            // the next item. A reference equal to the marker gives nothing to compare with and
            // sets no flag.
            const Value reference = ops.get(*m_linked, key);
            if (!(reference == *member) && !(reference == ops.marker))
                flags = kDiffersFromReference;
        }
        ops.define(*this, key, declared, ops.list, flags);
        return true;
    }

    Value stored = ops.marker;
    if (m_archive) {
        if (ArchiveSectionOpen())
            ops.Read(*m_archive, name, stored);
        // An absent value is not declared, so a definition already in the store is not turned
        // mixed by a missing element.
        if ((m_optionFlags & kDefineArchiveValues) && !(stored == ops.marker))
            ops.define(*this, key, stored, ops.list, 0);
    } else {
        stored = ops.get(SourceStore(), key);
    }
    // If absence does not stop the exchange, the marker itself is carried on: a member of 4 is
    // marked as changed and becomes kMixedInt.
    if (stored == ops.marker && AbsentValueStops())
        return false;
    // Returns before the erase below, so a stored value that a mixed member did not take remains
    // available.
    if ((m_optionFlags & kConsumeStoredValues) && *member == ops.marker)
        return false;
    // Inside a collection every look-up takes the next item, so the item just read decides alone.
    const bool changed
        = SourceStore().OpenCollectionTop() ? !(stored == *member) : ops.Changed(SourceStore(), key, stored, *member);
    if (changed)
        MarkChanged(name);
    // Must follow the comparison, which needs the member's old value.
    ops.Assign(*member, stored);
    if (m_optionFlags & kConsumeStoredValues)
        m_keyMap.erase(key);
    return true;
}

bool CPropManagerBase::ExchangeDouble(const std::string& name, double* member)
{
    return ExchangeScalar(name, member, DoubleOps());
}

bool CPropManagerBase::ExchangeInt(const std::string& name, int* member)
{
    return ExchangeScalar(name, member, IntOps());
}

bool CPropManagerBase::ExchangeString(const std::string& name, std::string* member)
{
    return ExchangeScalar(name, member, StringOps());
}

bool CPropManagerBase::ExchangeEnum(const std::string& name, int* member, CListDef* list)
{
    return ExchangeScalar(name, member, EnumOps(list));
}

bool CPropManagerBase::ExchangeEnumText(const std::string& name, std::string* member, CListDef* list)
{
    return ExchangeScalar(name, member, EnumTextOps(list));
}

bool CPropManagerBase::ExchangeCust(const std::string& name, CCustData* member)
{
    if (!member)
        return false;
    const std::string key = FullKey(name);
    if (m_defining && m_archive) {
        const CCustData* reference = m_linked ? m_linked->GetCust(key) : nullptr;
        if (reference && reference->IsEqual(*member))
            return true;
        // ObjectBegin stands last so that an element is opened only when it will be filled, and
        // every opened element reaches ObjectEnd.
        if (!member->IsMixed() && ArchiveWritePasses() && m_archive->ObjectBegin(name)) {
            member->Serialize(*m_archive);
            m_archive->ObjectEnd();
        }
        return true;
    }
    if (m_defining) {
        const CCustData* reference = m_linked ? m_linked->GetCust(key) : nullptr;
        const int flags = reference && !reference->IsEqual(*member) ? kDiffersFromReference : 0;
        DefineCust(key, member, flags);
        return true;
    }

    const CCustData* stored = nullptr;
    if (m_archive) {
        // The archive is read straight into the member, so there is no stored copy to compare with
        // and the steps below, MarkChanged among them, are not reached. A missing element falls
        // through with stored still null.
        if (ArchiveSectionOpen() && m_archive->ObjectBegin(name)) {
            member->Serialize(*m_archive);
            m_archive->ObjectEnd();
            if ((m_optionFlags & kDefineArchiveValues) && !member->IsMixed())
                DefineCust(key, member, 0);
            return true;
        }
    } else {
        stored = SourceStore().GetCust(key);
        // Mixed stored data is treated like missing data, so that one null test covers both from
        // here on.
        if (stored && stored->IsMixed())
            stored = nullptr;
    }
    if (!stored && AbsentValueStops())
        return false;
    if ((m_optionFlags & kConsumeStoredValues) && !stored)
        return false;
    // Without stored data the member is about to become mixed, which is a change only if it was
    // not mixed before.
    if (stored ? !member->IsEqual(*stored) : !member->IsMixed())
        MarkChanged(name);
    if (stored)
        member->CopyFrom(*stored);
    else
        member->SetMixed();
    if (m_optionFlags & kConsumeStoredValues)
        m_keyMap.erase(key);
    return true;
}

} // namespace corvantia
