/*
 * Parses a binary keyed archive, held whole in memory, into a tree of nodes and answers reads by
 * key or in sequence from it. Opening builds a fresh state, reads the name and class tables and
 * then the records; numbers, strings and blocks stay in the byte buffer until a read follows a
 * node's offset to them. Reading moves a current node: ObjectBegin, BeginFirstChild and
 * NextElement go down, ObjectEnd goes up and notes the child it left, from which NextElement
 * continues. Objects are registered by number, so a repeated reference yields the same pointer.
 */
#include "archive/binary/XBinReadArchive.h"

#include "archive/XObject.h"
#include "archive/binary/BinaryTree.h"
#include "platform/io/ByteReader.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

namespace corvantia {

namespace {

/// A file may hold at most this many nodes per byte (plus a fixed allowance): shape references rebuild several
/// nodes from a few words, but never without bound.
constexpr std::uint64_t NodesPerByte = 8;
constexpr std::uint64_t NodeAllowance = 1 << 16;
// The shortest name entry is a zero unit and a 16-bit id: 2 + 2 bytes.
constexpr std::size_t NameEntryMinBytes = 4;
// The shortest class entry is a zero unit, two 16-bit words and a 32-bit word: 2 + 2 + 2 + 4
// bytes.
constexpr std::size_t ClassEntryMinBytes = 10;
const std::string NullName = "*NULL*";

// While parsing, this ends in OpenBuffer, which turns the exception into an error text and a false
// result.
[[noreturn]] void Damaged(const char* what)
{
    throw CArchiveException(CArchiveException::genericException, std::string("the archive is damaged: ") + what);
}

/// UTF-16 units up to a zero unit, at most maxUnits of them.
std::string ReadName(ByteReader& in, std::size_t maxUnits)
{
    std::u16string units;
    for (;;) {
        const auto unit = static_cast<char16_t>(in.ReadU16LE());
        if (unit == 0)
            break;
        // Tested after the zero unit, so a name of exactly maxUnits units still passes and only
        // one more unit fails.
        if (units.size() == maxUnits)
            in.Fail("a name is longer than the archive allows");
        units.push_back(unit);
    }
    return Utf16ToUtf8(units);
}

} // namespace

/// A run of like siblings read from one reference record. Its members are not built one by one: a single node
/// with its value children shows one member at a time, and what a reader has done in each member is kept in a
/// few bytes, so that moving between members behaves as if each were a node of its own.
struct CRunOfNodes {
    struct MemberState {
        std::uint16_t lookupChild = 0; ///< 1 + the ordinal of the child the member's last lookup answered; 0 for none
        std::uint16_t lookupId = 0;
        std::uint32_t lookupStamp = 0;
        std::uint32_t resetStamp = 0;
    };

    /// The node's children, and per child whether its value follows the member's data offset, and by how much.
    std::vector<CHTreeNode*> children;
    std::vector<std::uint8_t> plain;
    // Differences from the pattern's first value, kept for non-plain children too so that the
    // ordinals of the three lists agree. With a first value of 200, a stride of 16 and a delta of
    // 8, member 2 shows the child at 200 + 2 * 16 + 8 = 240.
    std::vector<std::uint32_t> delta;
    /// Made when a second member is first shown.
    std::vector<MemberState> members;

    /// Makes the node show member `index`, keeping what was done in the member it showed.
    void Show(CHTreeNode& node, std::uint32_t index)
    {
        // A run of which only the first member is read leaves here each time and never allocates
        // the member states.
        if (index == node.memberIndex)
            return;
        if (members.empty())
            MakeMembers(node.members);
        // The node holds the lookup state of the shown member only, so it has to be saved under
        // the old index before memberIndex changes.
        Keep(node, members[node.memberIndex]);
        node.memberIndex = index;
        const std::uint32_t firstValue = node.MemberFirstValue(index);
        for (std::size_t ordinal = 0; ordinal < children.size(); ++ordinal) {
            if (plain[ordinal]) {
                CHTreeNode& child = *children[ordinal];
                child.value = firstValue + delta[ordinal];
                child.firstValueOffset = child.value;
            }
        }
        Restore(node, members[index]);
    }

private:
    [[gnu::noinline]] void MakeMembers(std::uint32_t count) { members.resize(count); }

    void Keep(const CHTreeNode& node, MemberState& state) const
    {
        state.lookupChild = 0;
        // Without a last lookup the loop does not run and the state keeps 0, which Restore turns
        // back into a null pointer.
        for (std::size_t ordinal = 0; node.lookupLast && ordinal < children.size(); ++ordinal) {
            if (children[ordinal] == node.lookupLast)
                state.lookupChild = static_cast<std::uint16_t>(ordinal + 1);
        }
        state.lookupId = node.lookupId;
        state.lookupStamp = node.lookupStamp;
        state.resetStamp = node.resetStamp;
    }
    void Restore(CHTreeNode& node, const MemberState& state) const
    {
        node.lookupLast = state.lookupChild != 0 ? children[state.lookupChild - 1u] : nullptr;
        // The children of such a run are single nodes, so the place within them is 0.
        node.lookupLastIndex = 0;
        node.lookupId = state.lookupId;
        node.lookupStamp = state.lookupStamp;
        node.resetStamp = state.resetStamp;
    }
};

struct CXBinReadArchive::State {
    std::vector<std::uint8_t> bytes;
    NodeArena nodes;
    std::uint64_t nodeBudget = 0;
    // Nodes that run members stand for without being built; they count against the budget as if
    // they had been.
    std::uint64_t nodesInRuns = 0;
    std::vector<std::unique_ptr<CRunOfNodes>> runs;
    CHTreeNode* root = nullptr;
    CHTreeNode* current = nullptr;
    // The child left last, and which member of a run it was. NextElement goes on from here if the
    // child belongs to the current node.
    CHTreeNode* lastLeft = nullptr;
    std::uint32_t lastLeftIndex = 0;
    std::unordered_map<std::uint16_t, std::string> nameById;
    std::unordered_map<std::string, std::uint16_t> idByName;
    NameIdCache nameCache;
    /// Nodes with many children find the first child of a name through an index.
    std::unordered_map<const CHTreeNode*, std::unordered_map<std::uint16_t, CHTreeNode*>> firstByName;
    std::unordered_map<std::uint16_t, std::string> classById;
    // Holds records written in full only; a reference record is not entered, so it cannot serve as
    // a pattern itself.
    std::unordered_map<std::uint32_t, CHTreeNode*> byOffset;
    // Plain pointers by object number. The archive does not delete these objects.
    std::unordered_map<std::uint32_t, CXObject*> objects;
    // Raised by each reset. A lookup notes the clock, so comparing the two numbers tells which
    // came later.
    std::uint32_t resetClock = 0;

    CHTreeNode* NewNode()
    {
        if (nodes.size() + nodesInRuns >= nodeBudget)
            Damaged("it describes more elements than it could hold");
        return nodes.New();
    }

    void ReadTables(ByteReader& in)
    {
        // The count is held against the bytes left before the loop starts: with 400 bytes
        // remaining, at most 100 names are accepted.
        const auto names = in.ReadU32LE();
        if (names > in.Remaining() / NameEntryMinBytes)
            Damaged("the name table count is too large");
        for (std::uint32_t i = 0; i < names; ++i) {
            std::string name = ReadName(in, BinMaxNameLength);
            const auto id = in.ReadU16LE();
            // When a name or an id occurs twice, the later entry replaces the earlier one in its
            // map.
            idByName[name] = id;
            nameById[id] = std::move(name);
        }
        const auto classes = in.ReadU32LE();
        if (classes > in.Remaining() / ClassEntryMinBytes)
            Damaged("the class table count is too large");
        for (std::uint32_t i = 0; i < classes; ++i) {
            std::string name = ReadName(in, BinMaxNameLength);
            const auto id = in.ReadU16LE();
            // These two words are read only to step over them to the next entry.
            in.ReadU16LE();
            in.ReadU32LE();
            classById[id] = std::move(name);
        }
    }

    /// Reads the records of a node's children until its child count is reached.
    void ReadChildren(ByteReader& in, CHTreeNode& node, int depth)
    {
        int obtained = 0;
        while (obtained < node.childCount) {
            int extra = 0;
            CHTreeNode* child = ReadTreeNode(in, node, extra, depth + 1);
            node.Append(child);
            // A run counts with all its members, whether they were built as nodes or not: a count
            // of 5 is met by one single record and a run with three further members, 1 + 4.
            obtained += 1 + extra;
        }
        if (obtained != node.childCount)
            Damaged("a run of references overshoots its parent");
    }

    /// Reads one record and answers its node; `extra` reports further nodes of a run already appended to the parent.
    CHTreeNode* ReadTreeNode(ByteReader& in, CHTreeNode& parent, int& extra, int depth)
    {
        if (depth > BinMaxDepth)
            Damaged("elements are nested too deeply");
        extra = 0;
        const auto offset = static_cast<std::uint32_t>(in.Position());
        const auto type = in.ReadU16LE();
        if (type == BinType::ShapeReference || type == BinType::ShapeReferenceRun)
            return ReadReference(in, parent, type == BinType::ShapeReferenceRun, extra, depth);
        CHTreeNode* node = NewNode();
        node->type = type;
        node->recordOffset = offset;
        // Entered before the children are read, so a record further down can already find this
        // one; ReadReference then refuses it if its children are not complete.
        byOffset[offset] = node;
        node->nameId = in.ReadU16LE();
        node->value = in.ReadU32LE();
        std::uint32_t count = in.ReadU16LE();
        // The escape value announces a 32-bit count, so a count of 65535 itself can be expressed
        // only in the long form.
        if (count == BinCountEscape)
            count = in.ReadU32LE();
        if (count > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
            Damaged("a child count is too large");
        node->childCount = static_cast<int>(count);
        ReadChildren(in, *node, depth);
        // Has to follow ReadChildren, because a group takes its first value from its children.
        // References to this record later measure their offsets from it.
        node->firstValueOffset = FirstPlainValue(*node);
        return node;
    }

    // What a reference takes over from one child of its pattern. The records below that child are
    // not part of it.
    struct ChildShape {
        std::uint16_t type, nameId;
        int childCount;
        std::uint32_t value;
    };

    /// A run whose members hold values alone: one node shows each member in turn (see CRunOfNodes).
    CHTreeNode* ReadRunOfValues(std::uint16_t nameId, int childCount, std::uint32_t value, std::uint32_t patternFirst,
        const std::vector<ChildShape>& shape, std::uint32_t first, std::uint32_t more, std::uint32_t stride, int& extra)
    {
        auto run = std::make_unique<CRunOfNodes>();
        CHTreeNode* node = NewNode();
        node->members = more + 1;
        node->memberStride = stride;
        node->type = BinType::Group;
        node->nameId = nameId;
        node->childCount = childCount;
        node->value = value;
        node->firstValueOffset = first;
        // The pointer stays good when the owner is moved into `runs` below, since moving a
        // unique_ptr does not move the object.
        node->run = run.get();
        for (const ChildShape& s : shape) {
            CHTreeNode* child = NewNode();
            child->type = s.type;
            child->nameId = s.nameId;
            child->value = s.value;
            const bool plain = BinType::IsPlain(s.type);
            run->plain.push_back(plain);
            run->delta.push_back(s.value - patternFirst);
            // The node starts out showing member 0, whose data begin at `first`. A child that is
            // not plain keeps the pattern's value.
            if (plain)
                child->value = first + (s.value - patternFirst);
            child->firstValueOffset = plain ? child->value : 0;
            node->Append(child);
            run->children.push_back(child);
        }
        // Ten members of three values each build 4 nodes and add 9 * (1 + 3) = 36 here, 40 in all.
        // The check is repeated because NewNode ran before these were added.
        nodesInRuns += static_cast<std::uint64_t>(more) * (1 + shape.size());
        if (nodes.size() + nodesInRuns >= nodeBudget)
            Damaged("it describes more elements than it could hold");
        runs.push_back(std::move(run));
        extra = static_cast<int>(more);
        return node;
    }

    // Rebuilds one node, or a run of them, from the shape of an earlier record. The reference
    // supplies the data offset, the numbers of objects and the records below the children; types,
    // names, counts and relative offsets come from the pattern.
    CHTreeNode* ReadReference(ByteReader& in, CHTreeNode& parent, bool isRun, int& extra, int depth)
    {
        const auto first = in.ReadU32LE();
        const auto patternOffset = in.ReadU32LE();
        const std::uint32_t more = isRun ? in.ReadU32LE() : 0;
        const std::uint32_t stride = isRun ? in.ReadU32LE() : 0;
        const auto found = byOffset.find(patternOffset);
        if (found == byOffset.end())
            Damaged("a reference names no earlier record");
        // Computed in 64 bits so that a large product cannot wrap past the test. As the stride is
        // at least 1, this also keeps `more` within the file size, which bounds the loops and the
        // casts to int below.
        if (more > 0 && (stride == 0 || first + static_cast<std::uint64_t>(more) * stride > bytes.size()))
            Damaged("a run of references reaches past the data");
        // Copy the pattern's shape first: the pattern may be an ancestor that is still growing.
        const CHTreeNode& pattern = *found->second;
        const std::uint16_t patternType = pattern.type;
        const std::uint16_t patternName = pattern.nameId;
        const int patternCount = pattern.childCount;
        const std::uint32_t patternValue = pattern.value;
        const std::uint32_t patternFirst = pattern.firstValueOffset;
        // A child of the pattern that stands for a run gives each of its members.
        std::vector<ChildShape> shape;
        for (CHTreeMember child = FirstMember(pattern); child; child = child.Next())
            shape.push_back({child.node->type, child.node->nameId, child.node->childCount, child.node->value});
        // A pattern that is still being read has fewer children than its count and is refused
        // here.
        if (static_cast<int>(shape.size()) != patternCount)
            Damaged("a reference names a record that is not complete");

        // Only such members can share one node: an object needs its number and a child with
        // children needs its records, and both follow in the file for each member separately.
        const bool valuesOnly = patternType == BinType::Group
            && std::all_of(shape.begin(), shape.end(),
                [](const ChildShape& s) { return s.childCount == 0 && s.type < BinType::FirstClassId; });
        if (more > 0 && valuesOnly)
            return ReadRunOfValues(
                patternName, patternCount, patternValue, patternFirst, shape, first, more, stride, extra);

        CHTreeNode* node = nullptr;
        for (std::uint32_t i = 0; i <= more; ++i) {
            // Each node but the last is appended here; the caller appends the one returned, which
            // keeps the siblings in file order.
            if (node)
                parent.Append(node);
            node = NewNode();
            node->type = patternType;
            node->nameId = patternName;
            node->childCount = patternCount;
            node->value = patternValue;
            node->firstValueOffset = first + i * stride;
            // An object's number is not part of the shape, so each object brings its own: the
            // node's first, then those of its children in order.
            if (node->type >= BinType::FirstClassId)
                node->value = in.ReadU32LE();
            for (const ChildShape& s : shape) {
                CHTreeNode* child = NewNode();
                child->type = s.type;
                child->nameId = s.nameId;
                child->childCount = s.childCount;
                child->value = s.value;
                if (s.type >= BinType::FirstClassId)
                    child->value = in.ReadU32LE();
                else if (BinType::IsPlain(s.type))
                    child->value = node->firstValueOffset + (s.value - patternFirst);
                child->firstValueOffset = BinType::IsPlain(s.type) ? child->value : 0;
                node->Append(child);
            }
            // A second pass, because the records below the children come in the file after the
            // numbers of all the children.
            for (CHTreeNode* child = node->firstChild; child; child = child->nextSibling)
                ReadChildren(in, *child, depth + 1);
        }
        extra = static_cast<int>(more);
        return node;
    }

    void Parse()
    {
        ByteReader in(bytes);
        if (in.Remaining() < BinHeaderSize)
            Damaged("the header is cut short");
        in.Seek(BinTableOffsetField);
        const auto tables = in.ReadU32LE();
        // No tables means an empty archive rather than an error: the open succeeds, the root stays
        // null and ObjectBegin answers false.
        if (tables == 0)
            return;
        if (tables > bytes.size())
            Damaged("the tables lie past the end");
        in.Seek(tables);
        ReadTables(in);
        // Stands in as the parent that ReadTreeNode needs for appending the nodes of a run. The
        // root's record follows directly after the class table.
        CHTreeNode holder;
        int extra = 0;
        root = ReadTreeNode(in, holder, extra, 0);
        if (extra != 0)
            Damaged("the root is a run");
        root->parent = nullptr;
    }

    /// Makes the node of a place show its member, and answers it.
    static CHTreeNode* Enter(CHTreeMember place)
    {
        // The members share one node and its children, so entering another member changes the
        // values seen through pointers obtained earlier.
        if (place.node && place.node->run)
            place.node->run->Show(*place.node, place.index);
        return place.node;
    }

    /// The next child of a node with that name id, by the lookup rules of the keyed archive: the same id as the
    /// last lookup continues after the child it answered, another id starts at its first child, and a lookup that
    /// finds nothing forgets the position.
    CHTreeNode* Lookup(CHTreeNode& node, std::uint16_t id)
    {
        // No reset since the last lookup leaves its position valid without asking the ancestors.
        if (node.lookupLast && node.lookupStamp != resetClock)
            ForgetIfReset(node);
        // Among children named A, A, B, A, repeated lookups of A answer the first, second and
        // fourth, then null, and after that the first again.
        CHTreeMember found;
        if (node.lookupLast && node.lookupId == id) {
            found = CHTreeMember{node.lookupLast, node.lookupLastIndex}.Next();
            // A further member of the same run has the right name already; the loop steps only
            // over siblings of other names.
            while (found.node && found.node->nameId != id)
                found = {found.node->nextSibling, 0};
        } else if (CHTreeNode* next = node.lookupLast ? node.lookupLast->nextSibling : nullptr;
                   next && next->nameId == id && next->firstOfName) {
            // Keys read in the order they were written: the next child is the first of its name.
            found = {next, 0};
        } else {
            found = {FirstChildNamed(node, id), 0};
        }
        // A null result clears the position too, so the next lookup starts again from the first
        // child.
        node.lookupLast = found.node;
        node.lookupLastIndex = found.index;
        node.lookupId = id;
        node.lookupStamp = resetClock;
        return Enter(found);
    }

    CHTreeNode* FirstChildNamed(const CHTreeNode& node, std::uint16_t id)
    {
        constexpr int ScannedChildren = 32;
        if (node.childCount <= ScannedChildren) {
            for (CHTreeNode* child = node.firstChild; child; child = child->nextSibling) {
                if (child->nameId == id) {
                    child->firstOfName = true;
                    return child;
                }
            }
            return nullptr;
        }
        CHTreeNode* first = FirstChildNamedByIndex(node, id);
        if (first)
            first->firstOfName = true;
        return first;
    }

    [[gnu::noinline]] CHTreeNode* FirstChildNamedByIndex(const CHTreeNode& node, std::uint16_t id)
    {
        auto [index, made] = firstByName.try_emplace(&node);
        if (made) {
            // Inserting in sibling order without overwriting keeps the first child of each name.
            // The index is built once per node, as the names and links of the tree stay fixed
            // after parsing.
            for (CHTreeNode* child = node.firstChild; child; child = child->nextSibling)
                index->second.try_emplace(child->nameId, child);
        }
        const auto first = index->second.find(id);
        return first == index->second.end() ? nullptr : first->second;
    }

    [[gnu::noinline]] static void ForgetIfReset(CHTreeNode& node)
    {
        // With a reset at clock 5, a position stamped 4 is forgotten, while one stamped 5 was made
        // after the reset and stands.
        if (node.lookupStamp < LatestReset(node))
            node.lookupLast = nullptr;
    }

    /// The latest reset that covers the node: its own or one of an ancestor's.
    static std::uint32_t LatestReset(const CHTreeNode& node)
    {
        std::uint32_t latest = 0;
        // A reset marks only its own node; walking up the parents is what makes it cover
        // everything below.
        for (const CHTreeNode* n = &node; n; n = n->parent)
            latest = std::max(latest, n->resetStamp);
        return latest;
    }

    std::uint16_t IdOf(std::string_view name)
    {
        if (const std::uint16_t cached = nameCache.Find(name))
            return cached;
        return IdOfUncached(name);
    }

    /// Kept apart, so that the cached path of every lookup stays short.
    [[gnu::noinline]] std::uint16_t IdOfUncached(std::string_view name)
    {
        const auto known = idByName.find(std::string(name));
        // Callers take 0 as "not found". Such names are not cached and go through the map each
        // time.
        if (known == idByName.end())
            return 0;
        // The cache keeps a pointer to the map's key, which stays in place because map elements do
        // not move and no names are added after parsing.
        nameCache.Remember(name, known->second, &known->first);
        return known->second;
    }

    /// The value bytes of the current node when it holds the type, else null.
    const std::uint8_t* ValueOf(std::uint16_t type, std::size_t size) const
    {
        return current ? ValueOf(*current, type, size) : nullptr;
    }

    /// The value bytes of the node when it holds the type, else null.
    const std::uint8_t* ValueOf(const CHTreeNode& node, std::uint16_t type, std::size_t size) const
    {
        // The offset is compared before the subtraction, which therefore cannot wrap: of 100
        // bytes, offset 96 allows a size of 4 but not 8.
        if (node.type != type || node.value > bytes.size() || bytes.size() - node.value < size)
            return nullptr;
        return bytes.data() + node.value;
    }
};

CXBinReadArchive::CXBinReadArchive() : CXArchive(false), m_state(std::make_unique<State>())
{
}

CXBinReadArchive::~CXBinReadArchive() = default;

// A failure to open or read the file leaves the previously opened archive in place; once
// OpenBuffer is reached, that archive is gone.
bool CXBinReadArchive::OpenFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_error = "the archive file cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        m_error = "the archive file cannot be read";
        return false;
    }
    return OpenBuffer(std::move(bytes));
}

bool CXBinReadArchive::OpenBuffer(std::vector<std::uint8_t> bytes)
{
    // Replacing the whole state drops the tree, the caches, the position and the object numbers
    // together, so nothing points into the old buffer.
    m_state = std::make_unique<State>();
    m_state->bytes = std::move(bytes);
    // Set before parsing, since a zero budget would refuse the first node. A file of 1000 bytes
    // may describe fewer than 8000 + 65536 = 73536 nodes.
    m_state->nodeBudget = m_state->bytes.size() * NodesPerByte + NodeAllowance;
    try {
        m_state->Parse();
    } catch (const CArchiveException& e) {
        m_error = e.what();
        // Drops the half-built tree, so reads after a failed open find no root.
        m_state = std::make_unique<State>();
        return false;
    } catch (const ReadError& e) {
        m_error = std::string("the archive is damaged: ") + e.what();
        m_state = std::make_unique<State>();
        return false;
    }
    m_error.clear();
    return true;
}

std::string CXBinReadArchive::NameOf(const CHTreeNode* node) const
{
    const auto known = m_state->nameById.find(node->nameId);
    // A nameless element gets a visible name, because an empty string from BeginFirstChild or
    // NextElement means that there is no element.
    return known == m_state->nameById.end() || known->second.empty() ? NullName : known->second;
}

void CXBinReadArchive::ResetIter(CHTreeNode* node)
{
    // Raised before it is stored, so the stamp is later than that of any lookup made so far.
    if (node)
        node->resetStamp = ++m_state->resetClock;
}

void CXBinReadArchive::ResetCurrIter()
{
    ResetIter(m_state->current);
}

std::string CXBinReadArchive::BeginFirstChild()
{
    State& s = *m_state;
    if (!s.current || !s.current->firstChild)
        return {};
    s.current = State::Enter({s.current->firstChild, 0});
    // With no child noted as left, NextElement called from here begins with this element's own
    // first child.
    s.lastLeft = nullptr;
    return NameOf(s.current);
}

std::string CXBinReadArchive::NextElement()
{
    State& s = *m_state;
    if (!s.current)
        return {};
    // A remembered child of some other node does not count, and the walk starts at the first
    // child. Keyed number reads note their child as well, so they move this position too.
    const CHTreeMember next = s.lastLeft && s.lastLeft->parent == s.current
        ? CHTreeMember{s.lastLeft, s.lastLeftIndex}.Next()
        : FirstMember(*s.current);
    // At the end the current node is unchanged, so no ObjectEnd belongs to this call.
    if (!next.node)
        return {};
    s.current = State::Enter(next);
    return NameOf(s.current);
}

// The lookups of every key go through here: their usual path is kept in one piece.
[[gnu::flatten]] bool CXBinReadArchive::ObjectBegin(std::string_view name)
{
    State& s = *m_state;
    if (!s.current) {
        // The first ObjectBegin enters the root without comparing the name.
        s.current = s.root;
        return s.root != nullptr;
    }
    const std::uint16_t id = s.IdOf(name);
    if (id == 0)
        return false;
    CHTreeNode* child = s.Lookup(*s.current, id);
    if (!child)
        return false;
    s.current = child;
    return true;
}

// A record's values are read through here one key at a time: the lookup is ObjectBegin's, and the element is left
// at once, as ObjectEnd leaves it.
template <class T>
[[gnu::flatten]] bool CXBinReadArchive::LoadKeyedNumber(std::string_view key, std::uint16_t type, T& value)
{
    State& s = *m_state;
    if (!s.current)
        return CXArchive::LoadNumber(key, value);
    const std::uint16_t id = s.IdOf(key);
    if (id == 0)
        return false;
    CHTreeNode* child = s.Lookup(*s.current, id);
    if (!child)
        return false;
    // The current node never moves here, so no ObjectEnd is due.
    s.lastLeft = child;
    s.lastLeftIndex = child->memberIndex;
    // The result tells whether the key was found. An element of another type leaves `value` as it
    // was, and the answer is still true.
    if (const std::uint8_t* data = s.ValueOf(*child, type, sizeof(T)))
        std::memcpy(&value, data, sizeof(T));
    return true;
}

// Each overload accepts exactly one node type and converts nothing: a number stored as Int is not
// delivered to a short.
bool CXBinReadArchive::LoadNumber(std::string_view key, unsigned char& value)
{
    return LoadKeyedNumber(key, BinType::UnsignedChar, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, char& value)
{
    return LoadKeyedNumber(key, BinType::Char, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, short& value)
{
    return LoadKeyedNumber(key, BinType::Short, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, unsigned short& value)
{
    return LoadKeyedNumber(key, BinType::UnsignedShort, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, unsigned int& value)
{
    return LoadKeyedNumber(key, BinType::UnsignedInt, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, int& value)
{
    return LoadKeyedNumber(key, BinType::Int, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, float& value)
{
    return LoadKeyedNumber(key, BinType::Float, value);
}
bool CXBinReadArchive::LoadNumber(std::string_view key, double& value)
{
    return LoadKeyedNumber(key, BinType::Double, value);
}

void CXBinReadArchive::ObjectEnd()
{
    State& s = *m_state;
    if (!s.current)
        return;
    s.lastLeft = s.current;
    s.lastLeftIndex = s.current->memberIndex;
    // Leaving the root makes the current node null, so the next ObjectBegin enters the root again.
    s.current = s.current->parent;
}

int CXBinReadArchive::GetCurrentChildrenCount()
{
    // Counts each member of a run, although the run is a single node in the child list.
    return m_state->current ? m_state->current->childCount : 0;
}

template <class T> bool CXBinReadArchive::ReadNumber(std::uint16_t type, T& value)
{
    const std::uint8_t* data = m_state->ValueOf(type, sizeof(T));
    // Unlike the keyed read, a type mismatch is reported as false here.
    if (!data)
        return false;
    // Copied bytewise because a data offset need not be aligned for the type.
    std::memcpy(&value, data, sizeof(T));
    return true;
}

bool CXBinReadArchive::Read(unsigned char& value)
{
    return ReadNumber(BinType::UnsignedChar, value);
}
bool CXBinReadArchive::Read(char& value)
{
    return ReadNumber(BinType::Char, value);
}
bool CXBinReadArchive::Read(short& value)
{
    return ReadNumber(BinType::Short, value);
}
bool CXBinReadArchive::Read(unsigned short& value)
{
    return ReadNumber(BinType::UnsignedShort, value);
}
bool CXBinReadArchive::Read(unsigned int& value)
{
    return ReadNumber(BinType::UnsignedInt, value);
}
bool CXBinReadArchive::Read(int& value)
{
    return ReadNumber(BinType::Int, value);
}
bool CXBinReadArchive::Read(float& value)
{
    return ReadNumber(BinType::Float, value);
}
bool CXBinReadArchive::Read(double& value)
{
    return ReadNumber(BinType::Double, value);
}

bool CXBinReadArchive::Read(std::string& text)
{
    text.clear();
    // The length is not known yet, so a size of 0 checks only the type and the offset.
    const std::uint8_t* data = m_state->ValueOf(BinType::String, 0);
    if (!data)
        return false;
    // Whole units up to the end of the buffer: 7 remaining bytes allow 3.
    const std::size_t available = (m_state->bytes.size() - m_state->current->value) / sizeof(char16_t);
    std::u16string units;
    for (std::size_t i = 0; i < available; ++i) {
        char16_t unit;
        std::memcpy(&unit, data + i * sizeof unit, sizeof unit);
        if (unit == 0) {
            text = Utf16ToUtf8(units);
            return true;
        }
        units.push_back(unit);
    }
    // The buffer ended without a zero unit; `text` stays empty, as it was cleared above.
    return false;
}

bool CXBinReadArchive::ReadBin(void* bytes, std::size_t& count)
{
    if (!bytes)
        return false;
    // `count` is the number of bytes the caller wants and is not changed. If fewer remain, nothing
    // is copied.
    const std::uint8_t* data = m_state->ValueOf(BinType::Binary, count);
    if (!data)
        return false;
    std::memcpy(bytes, data, count);
    return true;
}

std::size_t CXBinReadArchive::AvailableBinBytes()
{
    const State& s = *m_state;
    if (!s.current || s.current->type != BinType::Binary || s.current->value > s.bytes.size())
        return 0;
    // An upper bound only: the distance to the end of the buffer, not the length of this block.
    return s.bytes.size() - s.current->value;
}

bool CXBinReadArchive::Read(CXObject*& object)
{
    State& s = *m_state;
    if (!s.current)
        return false;
    if (s.current->type == BinType::NullObject) {
        object = nullptr;
        return true;
    }
    if (s.current->type < BinType::FirstClassId)
        return false;
    const std::uint32_t number = s.current->value;
    // Objects already read are answered without a second Serialize, so shared references stay
    // shared.
    if (const auto known = s.objects.find(number); known != s.objects.end()) {
        object = known->second;
        return true;
    }
    const auto cls = s.classById.find(s.current->type);
    if (cls == s.classById.end())
        return false;
    // Held by a unique_ptr so that a wrong class or a failed Serialize deletes the object.
    std::unique_ptr<CObject> created(CreateObjectByName(cls->second));
    auto* made = dynamic_cast<CXObject*>(created.get());
    if (!made)
        return false;
    // Registered before Serialize, so a reference back to this object from within its own data
    // finds it instead of creating another.
    s.objects[number] = made;
    if (!made->Serialize(*this)) {
        // The object is deleted on return, so its number must not lead to it any longer.
        s.objects.erase(number);
        return false;
    }
    // From here the archive no longer deletes the object and keeps only the plain pointer in
    // `objects`.
    created.release();
    object = made;
    return true;
}

// Follows the rules of the pointer Read but creates nothing: an object whose number has not been
// registered yet gives false and leaves `object` alone.
bool CXBinReadArchive::ReadKnownObject(CXObject*& object)
{
    const State& s = *m_state;
    if (!s.current)
        return false;
    if (s.current->type == BinType::NullObject) {
        object = nullptr;
        return true;
    }
    if (s.current->type < BinType::FirstClassId)
        return false;
    const auto known = s.objects.find(s.current->value);
    if (known == s.objects.end())
        return false;
    object = known->second;
    return true;
}

bool CXBinReadArchive::Read(CXObject& object)
{
    State& s = *m_state;
    if (!s.current)
        return false;
    // Taken before Serialize, which may move the current node.
    const std::uint32_t number = s.current->value;
    if (!object.Serialize(*this))
        return false;
    // The caller keeps ownership, so the object has to live as long as references to its number
    // may still be read.
    s.objects[number] = &object;
    return true;
}

} // namespace corvantia
