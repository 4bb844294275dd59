/*
 * Stores and loads values, strings and object graphs through a CFile in a tagged binary form.
 * Classes and objects share one numbering: the writer gives each new one the next index and the
 * reader appends to m_loaded in the same order, so a later mention is just an index. WriteObject
 * and ReadObject deal with tag and class, then call the object's Serialize, which may come back
 * for nested objects. Objects are registered before their fields, so references back to them
 * resolve, cycles included.
 */
#include "platform/serial/Archive.h"

#include "platform/serial/File.h"
#include "platform/serial/Object.h"
#include "platform/serial/TextCodec.h"

#include <memory>
#include <utility>

namespace corvantia {

namespace {

constexpr std::uint16_t NullTag = 0x0000;
constexpr std::uint16_t NewClassTag = 0xFFFF;
// Announces a 32-bit tag. Indexes below it stay clear of NewClassTag even with ClassTagBit added:
// 0x7FFE becomes 0xFFFE.
constexpr std::uint16_t BigTag = 0x7FFF;
constexpr std::uint16_t ClassTagBit = 0x8000;
constexpr std::uint32_t BigClassTagBit = 0x80000000u;
constexpr std::size_t MaxClassNameLength = 255;

constexpr std::uint8_t ShortLengthEscape = 0xFF;
constexpr std::uint16_t WideStringMarker = 0xFFFE;
constexpr std::uint16_t MediumLengthEscape = 0xFFFF;
constexpr std::uint16_t CountEscape = 0xFFFF;

/// Set by a read of an object with one owner until the next object tag is read: a back reference there is refused
/// before the object it names is touched, as its owner may have freed it since.
thread_local bool t_ownedReadPending = false;

/// Keeps the nesting depth of object reads and refuses streams nested deeper than the archive allows.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth)
    {
        if (++m_depth > CArchive::MaxObjectDepth) {
            // The destructor does not run when the constructor throws, so the count is taken back
            // here.
            --m_depth;
            throw CArchiveException(CArchiveException::genericException, "objects are nested too deeply");
        }
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

} // namespace

CArchive::CArchive(CFile* file, Mode mode) : m_file(file), m_mode(mode)
{
}

// Objects that were read may outlive the archive; their m_loadEntry must not go on pointing into
// m_loaded.
CArchive::~CArchive()
{
    ForgetObjectsFrom(0);
}

void CArchive::RequireFile() const
{
    if (!m_file)
        throw CArchiveException(CArchiveException::genericException, "the archive is closed");
}

void CArchive::Flush()
{
    if (m_file && IsStoring())
        m_file->Flush();
}

// The flush needs m_file, so it comes first. A second call does nothing, and later reads and
// writes throw in RequireFile.
void CArchive::Close()
{
    Flush();
    m_file = nullptr;
}

void CArchive::Write(const void* bytes, std::size_t count)
{
    RequireFile();
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly, "the archive is open for reading");
    m_file->Write(bytes, count);
}

std::size_t CArchive::Read(void* bytes, std::size_t count)
{
    RequireFile();
    if (IsStoring())
        throw CArchiveException(CArchiveException::writeOnly, "the archive is open for writing");
    return m_file->Read(bytes, count);
}

void CArchive::ReadExact(void* bytes, std::size_t count)
{
    if (Read(bytes, count) != count)
        throw CArchiveException(CArchiveException::endOfFile, "the data ends early");
}

std::uint64_t CArchive::BytesLeft() const
{
    return m_file ? m_file->BytesLeft() : 0;
}

// Runs before a string's buffer is sized, so a damaged length of 4294967295 throws instead of
// allocating. On a closed archive any count above zero is refused.
void CArchive::EnsureAvailable(std::uint64_t count) const
{
    if (count > BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile, "a count exceeds the data that follows it");
}

// Text is written as UTF-16, with its length in units rather than bytes. "abc" becomes 0xFF,
// 0xFFFE, a length byte of 3 and 6 bytes of text; for 300 units the length byte is 0xFF and a
// 16-bit 300 follows it.
CArchive& CArchive::operator<<(const std::string& text)
{
    const std::u16string units = Utf8ToUtf16Replacing(text);
    *this << ShortLengthEscape << WideStringMarker;
    const std::size_t length = units.size();
    if (length < ShortLengthEscape) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < WideStringMarker) {
        *this << ShortLengthEscape << static_cast<std::uint16_t>(length);
    } else {
        *this << ShortLengthEscape << MediumLengthEscape << static_cast<std::uint32_t>(length);
    }
    Write(units.data(), units.size() * sizeof(char16_t));
    return *this;
}

// Reads the wide form that operator<< writes and also a narrow one, whose bytes are taken as code
// page 1252.
CArchive& CArchive::operator>>(std::string& text)
{
    bool wide = false;
    std::uint64_t length = ReadValue<std::uint8_t>();
    if (length == ShortLengthEscape) {
        length = ReadValue<std::uint16_t>();
        if (length == WideStringMarker) {
            wide = true;
            length = ReadValue<std::uint8_t>();
            if (length == ShortLengthEscape)
                length = ReadValue<std::uint16_t>();
        }
        // Serves both forms: a 16-bit length of 0xFFFF means that a 32-bit one follows.
        if (length == MediumLengthEscape)
            length = ReadValue<std::uint32_t>();
    }
    const std::uint64_t bytes = wide ? length * sizeof(char16_t) : length;
    EnsureAvailable(bytes);
    if (wide) {
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        ReadExact(units.data(), static_cast<std::size_t>(bytes));
        text = Utf16ToUtf8(units);
    } else {
        std::string raw(static_cast<std::size_t>(length), '\0');
        ReadExact(raw.data(), raw.size());
        text = Cp1252ToUtf8(raw);
    }
    return *this;
}

// 65534 still fits the short form; 65535 is the escape itself, so it goes out as the escape and a
// 32-bit count.
void CArchive::WriteCount(std::size_t count)
{
    if (count < CountEscape) {
        *this << static_cast<std::uint16_t>(count);
    } else {
        *this << CountEscape << static_cast<std::uint32_t>(count);
    }
}

// minItemBytes is the least that one item takes up in the data: 1000 items of 4 need 4000 bytes
// left. With 0 any count passes.
std::size_t CArchive::ReadCount(std::size_t minItemBytes)
{
    std::uint64_t count = ReadValue<std::uint16_t>();
    if (count == CountEscape)
        count = ReadValue<std::uint32_t>();
    EnsureAvailable(count * minItemBytes);
    return static_cast<std::size_t>(count);
}

// Index 5 is written as 0x0005 for an object and 0x8005 for a class.
void CArchive::WriteTag(std::uint32_t index, bool isClass)
{
    if (index < BigTag) {
        *this << static_cast<std::uint16_t>(index | (isClass ? ClassTagBit : 0));
    } else {
        *this << BigTag << static_cast<std::uint32_t>(index | (isClass ? BigClassTagBit : 0));
    }
}

// The first mention of a class brings its schema and name and uses up an index; later ones are a
// tag alone. The order of the fields must match ReadClass.
void CArchive::WriteClass(const CRuntimeClass& cls)
{
    if (const auto known = m_storedClasses.find(&cls); known != m_storedClasses.end()) {
        WriteTag(known->second, true);
        return;
    }
    const std::string_view name = cls.ClassName();
    if (name.size() > MaxClassNameLength)
        throw CArchiveException(CArchiveException::badClass, "a class name is too long to store");
    *this << NewClassTag << static_cast<std::uint16_t>(StoreSchemaOf(cls) & 0xFFFF)
          << static_cast<std::uint16_t>(name.size());
    Write(name.data(), name.size());
    m_storedClasses.emplace(&cls, m_nextIndex++);
}

void CArchive::WriteObject(const CObject* object)
{
    if (WriteObjectHeader(object))
        const_cast<CObject*>(object)->Serialize(*this);
}

// True when the object's fields must be written next; null and objects already stored are complete
// with their tag.
bool CArchive::WriteObjectHeader(const CObject* object)
{
    if (!object) {
        *this << NullTag;
        return false;
    }
    const auto known = m_storedObjects.find(object);
    // The address alone does not prove that it is the same object, as another may have taken the
    // place of a freed one. When Identity() differs, the object is written in full and replaces
    // the old entry.
    if (known != m_storedObjects.end() && known->second.identity == object->Identity()) {
        WriteTag(known->second.index, false);
        return false;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (!cls || cls->m_wSchema == NoSchema)
        throw CArchiveException(CArchiveException::badClass, "an object of a class without a schema was stored");
    WriteClass(*cls);
    // The index is taken after WriteClass, which may use one itself, because the reader adds class
    // and object in that order.
    m_storedObjects.insert_or_assign(object, StoredObject{m_nextIndex++, object->Identity()});
    return true;
}

// Brings short and long tags to one form with the class mark in the top bit: 0x8005 becomes
// 0x80000005.
std::uint32_t CArchive::ReadTag()
{
    const auto tag = ReadValue<std::uint16_t>();
    if (tag == BigTag)
        return ReadValue<std::uint32_t>();
    if (tag == NewClassTag || tag == NullTag)
        return tag;
    return (tag & ClassTagBit) ? (BigClassTagBit | (tag & ~ClassTagBit)) : tag;
}

const CRuntimeClass* CArchive::ReadClass(std::uint32_t tag, std::uint32_t& schema)
{
    if (tag == NewClassTag) {
        schema = ReadValue<std::uint16_t>();
        const auto length = ReadValue<std::uint16_t>();
        if (length > MaxClassNameLength)
            throw CArchiveException(CArchiveException::badClass, "a stored class name is too long");
        std::string name(length, '\0');
        ReadExact(name.data(), name.size());
        const CRuntimeClass* cls = FindRuntimeClass(name);
        if (!cls)
            throw CArchiveException(CArchiveException::badClass, "the data holds an unknown class \"" + name + "\"");
        // A class takes a slot of its own, with no object in it. In a fresh archive, two objects
        // of one class make the class index 1 and the objects 2 and 3.
        m_loaded.push_back({cls, nullptr, schema});
        return cls;
    }
    const std::uint32_t index = tag & ~BigClassTagBit;
    // Indexes start at 1, and the slot must be a class's: an object's slot has a null cls.
    if (index == 0 || index > m_loaded.size() || !m_loaded[index - 1].cls || m_loaded[index - 1].object)
        throw CArchiveException(CArchiveException::badIndex, "a class reference points nowhere");
    schema = m_loaded[index - 1].schema;
    return m_loaded[index - 1].cls;
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected)
{
    const std::size_t before = m_loaded.size();
    // ReadObject takes the flag at its start, so it covers this object but not the ones nested in
    // it.
    t_ownedReadPending = true;
    CObject* object = ReadObject(expected);
    // A newly read object adds a slot, so an object without one came from a back reference. Null
    // passes.
    if (object && m_loaded.size() == before)
        throw CArchiveException(CArchiveException::badClass, "an object that has one owner is referred to twice");
    return object;
}

// The keeper owns the object when it was first read here; for null or a back reference it is left
// empty, so the object is not freed twice.
CObject* CArchive::ReadReferencedObject(const CRuntimeClass* expected, std::unique_ptr<CObject>& keeper)
{
    const std::size_t before = m_loaded.size();
    CObject* object = ReadObject(expected);
    keeper.reset(object && m_loaded.size() != before ? object : nullptr);
    return object;
}

void CArchive::SkipObject(const CRuntimeClass* expected)
{
    const std::size_t before = m_loaded.size();
    CObject* object = ReadObject(expected);
    if (object && m_loaded.size() != before) {
        // Comes before the delete, which may also free nested objects that still have slots. A
        // later reference to one of these slots throws badIndex.
        ForgetObjectsFrom(before);
        delete object;
    }
}

// Cuts the link on both sides but keeps the slots, since removing them would shift the indexes of
// what is read later.
void CArchive::ForgetObjectsFrom(std::size_t slot)
{
    for (std::size_t i = slot; i < m_loaded.size(); ++i) {
        CArchiveLoadEntry& entry = m_loaded[i];
        if (entry.object)
            entry.object->m_loadEntry = nullptr;
        entry.object = nullptr;
    }
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    const bool owned = std::exchange(t_ownedReadPending, false);
    DepthGuard depth(m_depth);
    bool fieldsFollow = false;
    // Taken before the header, so that a failure also forgets the objects nested in this one.
    const std::size_t slot = m_loaded.size();
    CObject* header = ReadObjectHeader(expected, fieldsFollow);
    if (!fieldsFollow) {
        if (header && owned)
            throw CArchiveException(CArchiveException::badClass, "an object that has one owner is referred to twice");
        return header;
    }
    // Owns the object while its fields are read; if Serialize throws, it is destroyed after the
    // handler has cleared the slots.
    std::unique_ptr<CObject> object(header);
    try {
        object->Serialize(*this);
    } catch (...) {
        // The object goes, and with it whatever it had read into its members.
        ForgetObjectsFrom(slot);
        throw;
    }
    return object.release();
}

CObject* CArchive::ReadObjectHeader(const CRuntimeClass* expected, bool& fieldsFollow)
{
    fieldsFollow = false;
    const std::uint32_t tag = ReadTag();
    if (tag == NullTag)
        return nullptr;
    if (tag != NewClassTag && !(tag & BigClassTagBit)) {
        // The tag is not 0 here, so tag - 1 is a valid start. The slot of a class, or of a
        // forgotten object, holds no object and is refused.
        if (tag > m_loaded.size() || !m_loaded[tag - 1].object)
            throw CArchiveException(CArchiveException::badIndex, "an object reference points nowhere");
        CObject* known = m_loaded[tag - 1].object;
        if (expected && !known->IsKindOf(expected))
            throw CArchiveException(CArchiveException::badClass, "an object reference has the wrong class");
        return known;
    }
    std::uint32_t schema = 0;
    const CRuntimeClass* cls = ReadClass(tag, schema);
    if (expected && !cls->IsDerivedFrom(expected))
        throw CArchiveException(CArchiveException::badClass, "an object has the wrong class");
    // A versionable class is given whatever schema was stored and has to cope with it in
    // Serialize; other classes take just their current one.
    if (!cls->IsVersionable() && schema != cls->CurrentSchema())
        throw CArchiveException(CArchiveException::badSchema, "an object has a schema its class cannot read");
    CObject* object = cls->CreateObject();
    if (!object)
        throw CArchiveException(CArchiveException::badClass, "a stored class cannot be created");
    // The object keeps the address of its slot, so m_loaded must not move its entries as it grows.
    object->m_loadEntry = &m_loaded.emplace_back(CArchiveLoadEntry{nullptr, object, schema});
    // Reading a nested object overwrites this, so it describes the object begun last.
    m_objectSchema = schema;
    fieldsFollow = true;
    return object;
}

} // namespace corvantia
