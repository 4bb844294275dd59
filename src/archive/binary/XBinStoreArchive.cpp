#include "archive/binary/XBinStoreArchive.h"

#include "archive/XObject.h"
#include "archive/binary/BinaryTree.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"

#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>

namespace corvantia {

namespace {

constexpr std::size_t FlushThreshold = 1 << 16;

/// Whether a node has exactly the shape of a pattern, so that a reference to the pattern reproduces it: the same
/// class, and children with the same types, names, counts and value layout. The signature only makes a match likely.
bool SameShape(const CHTreeNode& node, const CHTreeNode& pattern)
{
    if (node.type != pattern.type || node.childCount != pattern.childCount || node.signature != pattern.signature)
        return false;
    const CHTreeNode* a = node.firstChild;
    const CHTreeNode* b = pattern.firstChild;
    for (; a && b; a = a->nextSibling, b = b->nextSibling) {
        if (a->type != b->type || a->nameId != b->nameId || a->childCount != b->childCount)
            return false;
        if (BinType::HasDataOffset(a->type)) {
            if (a->value - node.firstValueOffset != b->value - pattern.firstValueOffset)
                return false;
        } else if (BinType::IsPlain(a->type) && a->value != b->value) {
            return false;
        }
    }
    return !a && !b;
}

} // namespace

struct CXBinStoreArchive::State {
    CFile* stream = nullptr;
    /// A file of our own replaces its target only once complete.
    std::unique_ptr<CReplacementFile> ownFile;
    int uncaughtAtOpen = 0;
    std::vector<std::uint8_t> buffer;
    std::uint64_t flushed = 0;
    bool finalized = false;

    NodeArena nodes;
    CHTreeNode* root = nullptr;
    CHTreeNode* current = nullptr;
    int openElements = 0;

    std::uint16_t lastNameId = BinFirstNameId - 1;
    std::uint16_t nextClassId = BinType::FirstClassId;
    std::unordered_map<std::string, std::uint16_t> nameIds;
    /// Interned names by id; a deque keeps each name where it is as more are added.
    std::deque<std::string> names;
    NameIdCache nameCache;
    std::map<std::string, CClassDefinition, std::less<>> classes;
    std::unordered_map<std::uint16_t, CClassDefinition*> classById;
    std::unordered_map<const CRuntimeClass*, std::uint16_t> classCache;

    std::uint64_t Position() const { return flushed + buffer.size(); }

    /// Leaves the target untouched and drops the temporary file.
    void Abandon()
    {
        if (!ownFile)
            return;
        ownFile.reset();
        stream = nullptr;
    }

    void Complete()
    {
        if (root) {
            nodes.ForEach([](CHTreeNode& node) {
                const NodeShape shape = ComputeShape(node);
                node.signature = shape.signature;
                node.firstValueOffset = shape.firstValueOffset;
            });
            const std::uint32_t tables = Offset();
            WriteTables();
            WriteTreeNode(*root);
            Flush();
            stream->Seek(BinTableOffsetField);
            stream->Write(&tables, sizeof tables);
        } else {
            Flush();
        }
        stream->Flush();
        if (!ownFile)
            return;
        if (!ownFile->Commit())
            throw CArchiveException(CArchiveException::genericException, "the archive file could not be completed");
        ownFile.reset();
    }

    std::uint32_t Offset() const
    {
        const std::uint64_t position = Position();
        if (position > std::numeric_limits<std::uint32_t>::max())
            throw CArchiveException(CArchiveException::genericException, "the archive grew past 4 GB");
        return static_cast<std::uint32_t>(position);
    }

    void Put(const void* bytes, std::size_t count)
    {
        const auto* begin = static_cast<const std::uint8_t*>(bytes);
        buffer.insert(buffer.end(), begin, begin + count);
        if (buffer.size() >= FlushThreshold)
            Flush();
    }

    template <class T> void Put(T value) { Put(&value, sizeof value); }

    void PutName(std::string_view name)
    {
        const std::u16string units = Utf8ToUtf16Replacing(name);
        Put(units.data(), units.size() * sizeof(char16_t));
        Put(std::uint16_t{0});
    }

    void Flush()
    {
        if (!buffer.empty())
            stream->Write(buffer.data(), buffer.size());
        flushed += buffer.size();
        buffer.clear();
    }

    std::uint16_t InternName(std::string_view name)
    {
        if (const std::uint16_t cached = nameCache.Find(name))
            return cached;
        std::uint16_t id = 0;
        if (const auto known = nameIds.find(std::string(name)); known != nameIds.end()) {
            id = known->second;
        } else {
            if (name.size() > BinMaxNameLength)
                throw CArchiveException(CArchiveException::badIndex, "an element name is longer than 100 characters");
            if (lastNameId == std::numeric_limits<std::uint16_t>::max())
                throw CArchiveException(CArchiveException::badIndex, "the archive holds too many element names");
            id = ++lastNameId;
            nameIds.emplace(std::string(name), id);
            if (names.size() <= id)
                names.resize(id + 1u);
            names[id] = std::string(name);
        }
        nameCache.Remember(name, id, &names[id]);
        return id;
    }

    CClassDefinition* ClassOf(std::uint16_t type)
    {
        const auto where = classById.find(type);
        return where == classById.end() ? nullptr : where->second;
    }

    void WriteTables()
    {
        Put(static_cast<std::uint32_t>(nameIds.size()));
        for (std::size_t id = BinFirstNameId; id < names.size(); ++id) {
            PutName(names[id]);
            Put(static_cast<std::uint16_t>(id));
        }
        std::map<std::uint16_t, const CClassDefinition*> byId;
        for (const auto& [name, definition] : classes)
            byId.emplace(definition.id, &definition);
        Put(static_cast<std::uint32_t>(byId.size()));
        for (const auto& [id, definition] : byId) {
            PutName(definition->name);
            Put(id);
            Put(std::uint16_t{0});
            Put(std::uint32_t{0});
        }
    }

    void PutCount(int count)
    {
        if (count < BinCountEscape) {
            Put(static_cast<std::uint16_t>(count));
        } else {
            Put(BinCountEscape);
            Put(static_cast<std::uint32_t>(count));
        }
    }

    void PutChildRecords(const CHTreeNode& node)
    {
        for (const CHTreeNode* child = node.firstChild; child;)
            child = WriteTreeNode(*child);
    }

    /// Writes the record of a node (or of a run of like siblings) and answers the node to write after it.
    const CHTreeNode* WriteTreeNode(const CHTreeNode& node)
    {
        const_cast<CHTreeNode&>(node).recordOffset = Offset();
        CClassDefinition* definition = BinType::IsShaped(node.type) ? ClassOf(node.type) : nullptr;
        if (definition) {
            const auto pattern = definition->patterns.find(node.signature);
            if (pattern != definition->patterns.end() && SameShape(node, *pattern->second))
                return WriteReference(node, *pattern->second);
        }
        Put(node.type);
        Put(node.nameId);
        Put(node.value);
        PutCount(node.childCount);
        PutChildRecords(node);
        if (definition)
            definition->patterns.emplace(node.signature, const_cast<CHTreeNode*>(&node));
        return node.nextSibling;
    }

    const CHTreeNode* WriteReference(const CHTreeNode& node, const CHTreeNode& pattern)
    {
        std::vector<const CHTreeNode*> run{&node};
        std::uint32_t stride = 0;
        for (const CHTreeNode* next = node.nextSibling; next && SameShape(*next, pattern); next = next->nextSibling) {
            const CHTreeNode* previous = run.back();
            if (next->firstValueOffset <= previous->firstValueOffset)
                break;
            const std::uint32_t step = next->firstValueOffset - previous->firstValueOffset;
            if (run.size() == 1)
                stride = step;
            else if (step != stride)
                break;
            run.push_back(next);
        }
        const bool isRun = run.size() > 1;
        Put(isRun ? BinType::ShapeReferenceRun : BinType::ShapeReference);
        Put(node.firstValueOffset);
        Put(pattern.recordOffset);
        if (isRun) {
            Put(static_cast<std::uint32_t>(run.size() - 1));
            Put(stride);
        }
        for (const CHTreeNode* member : run) {
            if (member->type >= BinType::FirstClassId)
                Put(member->value);
            for (const CHTreeNode* child = member->firstChild; child; child = child->nextSibling) {
                if (child->type >= BinType::FirstClassId)
                    Put(child->value);
            }
            for (const CHTreeNode* child = member->firstChild; child; child = child->nextSibling)
                PutChildRecords(*child);
        }
        return run.back()->nextSibling;
    }
};

CXBinStoreArchive::CXBinStoreArchive() : CXArchive(true), m_state(std::make_unique<State>())
{
    CClassDefinition& groups = m_state->classes[""];
    groups.id = BinType::Group;
    m_state->classById.emplace(BinType::Group, &groups);
}

CXBinStoreArchive::~CXBinStoreArchive()
{
    State& s = *m_state;
    if (s.ownFile && std::uncaught_exceptions() > s.uncaughtAtOpen) {
        // The writer failed part-way: the old file stays as it was.
        s.Abandon();
        return;
    }
    try {
        Finalize();
    } catch (...) {
        // A destructor cannot report; callers that care call Finalize themselves.
    }
}

bool CXBinStoreArchive::OpenFile(const std::filesystem::path& path)
{
    State& s = *m_state;
    auto file = std::make_unique<CReplacementFile>(path);
    if (!file->Open())
        return false;
    s.ownFile = std::move(file);
    s.stream = s.ownFile.get();
    s.uncaughtAtOpen = std::uncaught_exceptions();
    return true;
}

bool CXBinStoreArchive::OpenStream(CFile* stream)
{
    m_state->stream = stream;
    return stream != nullptr;
}

bool CXBinStoreArchive::WriteHeader()
{
    if (!m_state->stream)
        return false;
    for (const std::uint32_t word : {BinHeaderWord, 0u, 0u, 0u})
        m_state->Put(word);
    return true;
}

bool CXBinStoreArchive::ObjectBegin(std::string_view name)
{
    State& s = *m_state;
    if (s.openElements > BinMaxDepth)
        throw CArchiveException(CArchiveException::badIndex, "elements are nested too deeply to be read back");
    ++s.openElements;
    CHTreeNode& node = *s.nodes.New();
    node.nameId = s.InternName(name);
    CHTreeNode* parent = s.current ? s.current : s.root;
    if (parent) {
        parent->Append(&node);
        ++parent->childCount;
    } else {
        s.root = &node;
    }
    s.current = &node;
    return true;
}

void CXBinStoreArchive::ObjectEnd()
{
    if (m_state->current) {
        m_state->current = m_state->current->parent;
        --m_state->openElements;
    }
}

int CXBinStoreArchive::GetCurrentChildrenCount()
{
    return m_state->current ? m_state->current->childCount : 0;
}

void CXBinStoreArchive::WriteValue(std::uint16_t type, const void* bytes, std::size_t count)
{
    State& s = *m_state;
    if (!s.current || !s.stream)
        return;
    s.current->type = type;
    s.current->value = s.Offset();
    s.Put(bytes, count);
}

void CXBinStoreArchive::Write(unsigned char value)
{
    WriteValue(BinType::UnsignedChar, &value, sizeof value);
}
void CXBinStoreArchive::Write(char value)
{
    WriteValue(BinType::Char, &value, sizeof value);
}
void CXBinStoreArchive::Write(short value)
{
    WriteValue(BinType::Short, &value, sizeof value);
}
void CXBinStoreArchive::Write(unsigned short value)
{
    WriteValue(BinType::UnsignedShort, &value, sizeof value);
}
void CXBinStoreArchive::Write(unsigned int value)
{
    WriteValue(BinType::UnsignedInt, &value, sizeof value);
}
void CXBinStoreArchive::Write(int value)
{
    WriteValue(BinType::Int, &value, sizeof value);
}
void CXBinStoreArchive::Write(float value)
{
    WriteValue(BinType::Float, &value, sizeof value);
}
void CXBinStoreArchive::Write(double value)
{
    WriteValue(BinType::Double, &value, sizeof value);
}

void CXBinStoreArchive::Write(const std::string& text)
{
    std::u16string units = Utf8ToUtf16Replacing(text);
    units.push_back(u'\0');
    WriteValue(BinType::String, units.data(), units.size() * sizeof(char16_t));
}

void CXBinStoreArchive::WriteBin(const void* bytes, std::size_t count)
{
    WriteValue(BinType::Binary, bytes, count);
}

std::uint16_t CXBinStoreArchive::GetClassDataType(const CXObject& object)
{
    State& s = *m_state;
    const CRuntimeClass* cls = object.GetRuntimeClass();
    if (const auto cached = s.classCache.find(cls); cached != s.classCache.end())
        return cached->second;
    const std::string_view name = cls->ClassName();
    auto known = s.classes.find(name);
    if (known == s.classes.end()) {
        if (s.nextClassId == 0)
            throw CArchiveException(CArchiveException::badIndex, "the archive holds too many classes");
        if (name.size() > BinMaxNameLength)
            throw CArchiveException(CArchiveException::badIndex, "a class name is longer than 100 characters");
        known = s.classes.emplace(std::string(name), CClassDefinition{}).first;
        known->second.id = s.nextClassId++;
        known->second.name = std::string(name);
        s.classById.emplace(known->second.id, &known->second);
    }
    s.classCache.emplace(cls, known->second.id);
    return known->second.id;
}

void CXBinStoreArchive::WriteObjectNode(CXObject& object)
{
    State& s = *m_state;
    if (!s.current)
        return;
    bool isNew = false;
    s.current->type = GetClassDataType(object);
    s.current->value = NumberObject(&object, isNew);
    if (isNew)
        object.Serialize(*this);
}

void CXBinStoreArchive::Write(CXObject& object)
{
    WriteObjectNode(object);
}

void CXBinStoreArchive::Write(CXObject* object)
{
    if (object) {
        WriteObjectNode(*object);
    } else if (m_state->current) {
        m_state->current->type = BinType::NullObject;
        m_state->current->value = 0;
    }
}

void CXBinStoreArchive::Finalize()
{
    State& s = *m_state;
    if (!s.stream || s.finalized)
        return;
    s.finalized = true;
    try {
        s.Complete();
    } catch (...) {
        s.Abandon();
        throw;
    }
}

} // namespace corvantia
