/*
 * Moves a garment's collections and objects to and from class archives and keyed archives. The
 * class-archive functions come in pairs that store a size and then the elements, so both halves
 * must change together. The keyed functions serve both directions: BeginCollection opens an
 * element and exchanges its count, the members follow as "V" elements, and ObjectEnd closes it.
 * While objects load, a LoadScope records those read successfully, so that later references can
 * find them. LoadScopeGuard joins the scope current on its thread or opens one.
 */
#include "products/archive/GarmentArchiving.h"

#include "archive/binary/XBinReadArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"

#include <unordered_map>
#include <unordered_set>

namespace corvantia::garment_archive {

namespace {

constexpr std::string_view kIdentityKey = "id";
/// Arrays up to this size are made as their "Count" asks even when fewer members follow.
constexpr std::size_t kTrustedCount = 4096;

// The innermost open scope of this thread. Each scope remembers the one before it and puts it back
// when destroyed, so scopes must end in the reverse order of their creation.
thread_local LoadScope* t_currentScope = nullptr;

/// XML archives mark each object with an "id" and hold every reference's content again, so references are
/// resolved here; the binary archive resolves its own.
bool KnowsObjectsById(const CXArchive& ar)
{
    return ar.IsXML() || dynamic_cast<const CXmlReadArchive*>(&ar) != nullptr;
}

} // namespace

void WriteStrings(CArchive& ar, const std::vector<std::string>& strings)
{
    ar.WriteCount(strings.size());
    for (const std::string& text : strings)
        ar << text;
}

std::vector<std::string> ReadStrings(CArchive& ar)
{
    std::vector<std::string> strings(ar.ReadCount(sizeof(std::uint8_t)));
    for (std::string& text : strings)
        ar >> text;
    return strings;
}

void WriteColors(CArchive& ar, const std::vector<std::uint32_t>& colors)
{
    ar.WriteCount(colors.size());
    for (std::uint32_t color : colors)
        ar << color;
}

std::vector<std::uint32_t> ReadColors(CArchive& ar)
{
    std::vector<std::uint32_t> colors(ar.ReadCount(sizeof(std::uint32_t)));
    for (std::uint32_t& color : colors)
        ar >> color;
    return colors;
}

// The size is a plain 32-bit value, not the form that WriteCount gives the other collections, and
// ReadBlock depends on this. An empty block is the size alone.
void WriteBlock(CArchive& ar, const std::vector<std::uint8_t>& bytes)
{
    ar << static_cast<std::uint32_t>(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> ReadBlock(CArchive& ar)
{
    const auto count = ar.ReadValue<std::uint32_t>();
    // Comes before the allocation, so that a size rejected here never reaches the vector.
    ar.EnsureAvailable(count);
    std::vector<std::uint8_t> bytes(count);
    if (count > 0)
        ar.ReadExact(bytes.data(), count);
    return bytes;
}

// Pointers only: the objects belong to whoever received them from ReadOwned. References in XML
// look up the identity; those in a binary archive are checked against the set.
struct LoadScope::Table {
    std::unordered_map<int, CXObject*> byIdentity;
    std::unordered_set<const CXObject*> read;
};

LoadScope::LoadScope(CXArchive& ar) : m_archive(ar), m_outer(t_currentScope), m_table(std::make_unique<Table>())
{
    t_currentScope = this;
}

LoadScope::~LoadScope()
{
    t_currentScope = m_outer;
}

// The identity is an attribute of the element now open, so it is taken before the object's content
// is read. The object is recorded only after its read succeeds; until then neither its own content
// nor a failed read can make a reference resolve to it.
bool LoadScope::ReadInto(CXObject& object)
{
    int identity = 0;
    if (KnowsObjectsById(m_archive))
        m_archive.Attribute(kIdentityKey, identity);
    if (!m_archive.Read(object))
        return false;
    m_table->read.insert(&object);
    // Identities of 0 or below are not entered. If two objects carry identity 7, references read
    // after the second one resolve to the second.
    if (identity > 0)
        m_table->byIdentity[identity] = &object;
    return true;
}

CXObject* LoadScope::ReadReference()
{
    if (KnowsObjectsById(m_archive)) {
        int identity = 0;
        if (!m_archive.Attribute(kIdentityKey, identity))
            return nullptr;
        const auto found = m_table->byIdentity.find(identity);
        return found == m_table->byIdentity.end() ? nullptr : found->second;
    }
    // Only objects read before count: a reference that names a new object makes none, so none is left unowned.
    auto* binary = dynamic_cast<CXBinReadArchive*>(&m_archive);
    CXObject* object = nullptr;
    if (!binary || !binary->ReadKnownObject(object) || !object)
        return nullptr;
    // The archive may know objects that were not read through this scope, or whose read failed;
    // those answer null.
    return m_table->read.count(object) > 0 ? object : nullptr;
}

// The archive passed in is used only when a scope is opened here. A joined scope goes on reading
// from its own archive, so nested loads on one thread must use the same archive. Only the guard
// that opened the scope ends it.
LoadScopeGuard::LoadScopeGuard(CXArchive& ar) : m_scope(t_currentScope)
{
    if (!m_scope) {
        m_own = std::make_unique<LoadScope>(ar);
        m_scope = m_own.get();
    }
}

// After true the element is open and the caller must close it with ObjectEnd; after false there is
// nothing to close.
bool BeginCollection(CXArchive& ar, std::string_view key, std::size_t storedCount, int& count)
{
    if (!ar.ObjectBegin(key))
        return false;
    count = ar.IsStoring() ? static_cast<int>(storedCount) : 0;
    ar.Attribute(kCountKey, count);
    return true;
}

std::size_t BoundedCount(CXArchive& ar, int count)
{
    if (count <= 0)
        return 0;
    const auto asked = static_cast<std::size_t>(count);
    const auto present = static_cast<std::size_t>(std::max(0, ar.GetCurrentChildrenCount()));
    // With 2 children present, a count of 3000 stays 3000 but 5000 becomes 2; with 6000 children,
    // 5000 stays 5000.
    return asked <= kTrustedCount ? asked : std::min(asked, present);
}

void ExchangeNumbers(CXArchive& ar, std::string_view key, std::vector<std::uint32_t>& values)
{
    int count = 0;
    if (!BeginCollection(ar, key, values.size(), count))
        return;
    if (ar.IsStoring()) {
        for (std::uint32_t& value : values)
            ar.Value(kMemberKey, value);
    } else if (count > 0) {
        // Collected apart and moved in at the end, so a count of 0 leaves the caller's values
        // alone. The limit counts members visited, not kept: a count of 3 over 5, an unreadable
        // member and 9 gives 5 and 9.
        std::vector<std::uint32_t> read;
        const std::size_t limit = BoundedCount(ar, count);
        for (std::size_t i = 0; i < limit && ar.ObjectBegin(kMemberKey); ++i) {
            std::uint32_t value = 0;
            if (ar.Exchange(value))
                read.push_back(value);
            ar.ObjectEnd();
        }
        values = std::move(read);
    }
    ar.ObjectEnd();
}

void ExchangeStrings(CXArchive& ar, std::string_view key, std::vector<std::string>& strings, bool isArray)
{
    int count = 0;
    if (!BeginCollection(ar, key, strings.size(), count))
        return;
    if (ar.IsStoring()) {
        for (std::string& text : strings)
            ar.Value(kMemberKey, text);
    } else if (!isArray || count > 0) {
        std::vector<std::string> read;
        // A list ignores its count and reads until no "V" is left. With "a" held and "b" and "c"
        // stored, a list ends as a, b, c and an array as b, c.
        const std::size_t limit = isArray ? BoundedCount(ar, count) : SIZE_MAX;
        for (std::size_t i = 0; i < limit && ar.ObjectBegin(kMemberKey); ++i) {
            std::string text;
            if (ar.Exchange(text))
                read.push_back(std::move(text));
            ar.ObjectEnd();
        }
        if (isArray)
            strings.clear();
        strings.insert(strings.end(), read.begin(), read.end());
    }
    ar.ObjectEnd();
}

// SerializeNamedObjectList works on a list, so the object is lent to a temporary one while
// storing. A null object still writes its element, with an empty list inside.
void ExchangeDesignObject(CXArchive& ar, std::string_view key, std::unique_ptr<COutlines>& object)
{
    std::vector<std::unique_ptr<COutlines>> held;
    if (ar.IsStoring() && object)
        held.push_back(std::move(object));
    if (ar.IsStoring() || ar.ObjectBegin(key)) {
        if (ar.IsStoring())
            ar.ObjectBegin(key);
        SerializeNamedObjectList(ar, std::string(), held);
        ar.ObjectEnd();
    }
    // Serves both directions: storing takes the lent object back, loading takes the first object
    // read. When nothing was read, the caller's object stays.
    if (!held.empty())
        object = std::move(held.front());
}

void ExchangeDesignObjects(CXArchive& ar, std::string_view key, std::vector<std::unique_ptr<COutlines>>& objects)
{
    int count = 0;
    if (!BeginCollection(ar, key, objects.size(), count))
        return;
    if (ar.IsStoring()) {
        for (auto& object : objects) {
            ar.ObjectBegin(kMemberKey);
            std::vector<std::unique_ptr<COutlines>> held;
            // Each object leaves its slot only while it is written and then returns to the same
            // slot, so order and ownership are unchanged afterwards.
            held.push_back(std::move(object));
            SerializeNamedObjectList(ar, std::string(), held);
            object = std::move(held.front());
            ar.ObjectEnd();
        }
    } else {
        // The count is not used here: every "V" is read, and its objects are added behind those
        // already in the vector.
        while (ar.ObjectBegin(kMemberKey)) {
            SerializeNamedObjectList(ar, std::string(), objects);
            ar.ObjectEnd();
        }
    }
    ar.ObjectEnd();
}

} // namespace corvantia::garment_archive
