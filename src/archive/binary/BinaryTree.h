#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvantia {

/// Node types of the binary keyed archive: what a node's value field holds.
namespace BinType {
inline constexpr std::uint16_t Group = 0;
inline constexpr std::uint16_t String = 3;
inline constexpr std::uint16_t Binary = 4;
inline constexpr std::uint16_t NullObject = 5;
inline constexpr std::uint16_t Float = 10;
inline constexpr std::uint16_t Double = 11;
inline constexpr std::uint16_t Char = 12;
inline constexpr std::uint16_t UnsignedChar = 13;
inline constexpr std::uint16_t Short = 14;
inline constexpr std::uint16_t UnsignedShort = 15;
inline constexpr std::uint16_t Int = 16;
inline constexpr std::uint16_t UnsignedInt = 17;
/// Record kinds that stand for one node, or a run of nodes, shaped like an earlier record.
inline constexpr std::uint16_t ShapeReference = 48;
inline constexpr std::uint16_t ShapeReferenceRun = 49;
/// Types from here on are class ids of objects; the value is the object's number.
inline constexpr std::uint16_t FirstClassId = 50;

/// A type whose value is a data offset or a fixed word, as opposed to a group or an object.
inline bool IsPlain(std::uint16_t type)
{
    return type >= 1 && type < FirstClassId;
}
/// A type whose node may be the pattern of a shape reference.
inline bool IsShaped(std::uint16_t type)
{
    return type == Group || type >= FirstClassId;
}
/// A plain type whose value is the file offset of its data.
inline bool HasDataOffset(std::uint16_t type)
{
    return type == String || type == Binary || (type >= Float && type <= UnsignedInt);
}
} // namespace BinType

inline constexpr std::uint32_t BinHeaderWord = 1;
inline constexpr std::uint32_t BinHeaderSize = 16;
inline constexpr std::uint32_t BinTableOffsetField = 12;
inline constexpr std::uint16_t BinCountEscape = 0xFFFF;
inline constexpr std::uint16_t BinFirstNameId = 2;
inline constexpr std::size_t BinMaxNameLength = 100;
/// Elements nest at most this deep below the root, so that reading a file never runs out of stack.
inline constexpr int BinMaxDepth = 512;

struct CRunOfNodes;

/// One element of a binary keyed archive in memory, on both sides.
struct CHTreeNode {
    CHTreeNode* parent = nullptr;
    CHTreeNode* firstChild = nullptr;
    CHTreeNode* lastChild = nullptr;
    CHTreeNode* nextSibling = nullptr;
    int childCount = 0;
    std::uint16_t type = BinType::Group;
    std::uint16_t nameId = 0;
    /// A data offset, or an object's number.
    std::uint32_t value = 0;
    std::uint32_t signature = 0;
    std::uint32_t recordOffset = 0;
    /// The node's own data offset for a plain type, else that of its first plain child (0 when none).
    std::uint32_t firstValueOffset = 0;

    /// Reading: the child that the last lookup answered (null when not positioned), which of a run it was, its
    /// name id, and when.
    CHTreeNode* lookupLast = nullptr;
    std::uint32_t lookupLastIndex = 0;
    std::uint32_t lookupStamp = 0;
    std::uint32_t resetStamp = 0;
    std::uint16_t lookupId = 0;
    /// Reading: known to be the first child of its parent with its name.
    bool firstOfName = false;

    /// A group may stand for a run of like siblings: groups of values alone, of the same names and layout, whose
    /// data lie `memberStride` bytes apart. The node holds the first member; the tree behaves as if every member
    /// were a node of its own.
    std::uint32_t members = 1;
    std::uint32_t memberStride = 0;
    /// Reading: what the reader did in each member, and the member the node shows now.
    CRunOfNodes* run = nullptr;
    std::uint32_t memberIndex = 0;

    /// The data offset of the first value of a member.
    std::uint32_t MemberFirstValue(std::uint32_t index) const { return firstValueOffset + index * memberStride; }

    void Append(CHTreeNode* child)
    {
        child->parent = this;
        if (lastChild)
            lastChild->nextSibling = child;
        else
            firstChild = child;
        lastChild = child;
    }
};

/// A place among the children of a node: a child, and which of its members when it stands for a run.
struct CHTreeMember {
    CHTreeNode* node = nullptr;
    std::uint32_t index = 0;

    explicit operator bool() const { return node != nullptr; }
    /// The next member of the run, else the next sibling.
    CHTreeMember Next() const
    {
        if (index + 1 < node->members)
            return {node, index + 1};
        return {node->nextSibling, 0};
    }
    std::uint32_t FirstValue() const { return node->MemberFirstValue(index); }
};

inline CHTreeMember FirstMember(const CHTreeNode& node)
{
    return {node.firstChild, 0};
}

/// Owns the nodes of one archive in large blocks: millions of small records without one allocation each, at
/// addresses that never move.
class NodeArena {
public:
    CHTreeNode* New()
    {
        if (m_blocks.empty() || m_used == m_blocks.back().size) {
            const std::size_t size = m_blocks.empty() ? FirstBlock : std::min(m_blocks.back().size * 2, LargestBlock);
            m_blocks.push_back({std::make_unique<CHTreeNode[]>(size), size});
            m_used = 0;
        }
        ++m_count;
        return &m_blocks.back().nodes[m_used++];
    }
    std::size_t size() const { return m_count; }
    /// Gives back the `count` nodes made last, when they lie in the newest block; false, keeping them, otherwise.
    bool Release(std::size_t count)
    {
        if (m_blocks.empty() || m_used < count)
            return false;
        // Copied from one fresh node: a fresh node made for each would be cleared word by word first.
        static const CHTreeNode fresh{};
        CHTreeNode* nodes = m_blocks.back().nodes.get();
        std::fill(nodes + (m_used - count), nodes + m_used, fresh);
        m_used -= count;
        m_count -= count;
        return true;
    }
    template <class Visit> void ForEach(Visit visit)
    {
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const std::size_t used = b + 1 == m_blocks.size() ? m_used : m_blocks[b].size;
            for (std::size_t i = 0; i < used; ++i)
                visit(m_blocks[b].nodes[i]);
        }
    }

private:
    /// Small archives stay small; large ones grow in blocks of up to a few thousand nodes.
    static constexpr std::size_t FirstBlock = 64;
    static constexpr std::size_t LargestBlock = 4096;
    struct Block {
        std::unique_ptr<CHTreeNode[]> nodes;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::size_t m_used = 0;
    std::size_t m_count = 0;
};

/// Remembers the id of a name by the address of the text that the caller passed, as the literal keys of a keyed
/// Serialize come again on every call. A hit is confirmed against the text kept with it, so a reused buffer holding
/// another name is never mistaken for it.
class NameIdCache {
public:
    /// The cached id, or 0 when the text at this address is not known.
    std::uint16_t Find(std::string_view name) const
    {
        const Slot& slot = m_slots[SlotOf(name.data())];
        if (slot.text != name.data() || slot.size != name.size())
            return 0;
        const char* kept = slot.size <= Slot::InlineSize ? slot.chars : slot.interned->data();
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (kept[i] != name[i])
                return 0;
        }
        return slot.id;
    }
    /// The interned text must stay where it is for the life of the cache.
    void Remember(std::string_view name, std::uint16_t id, const std::string* interned)
    {
        Slot& slot = m_slots[SlotOf(name.data())];
        slot.text = name.data();
        slot.interned = interned;
        slot.id = id;
        slot.size = static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 0xFFFF));
        if (name.size() <= Slot::InlineSize)
            std::copy(name.begin(), name.end(), slot.chars);
    }

private:
    struct Slot {
        static constexpr std::size_t InlineSize = 12;
        const char* text = nullptr;
        const std::string* interned = nullptr;
        std::uint16_t id = 0;
        std::uint16_t size = 0;
        char chars[InlineSize] = {};
    };
    static constexpr std::size_t SlotCount = 512;
    static std::size_t SlotOf(const char* text)
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(text);
        return (bits ^ (bits >> 9)) % SlotCount;
    }
    std::vector<Slot> m_slots = std::vector<Slot>(SlotCount);
};

/// A class named in the archive, with its id and (storing) the first node of each shape written in full.
struct CClassDefinition {
    std::uint16_t id = 0;
    std::string name;
    std::unordered_map<std::uint32_t, CHTreeNode*> patterns;
};

/// The shape signature of a node and its first value offset, computed from the node and its direct children.
struct NodeShape {
    std::uint32_t signature = 0;
    std::uint32_t firstValueOffset = 0;
};
NodeShape ComputeShape(const CHTreeNode& node);

/// The first value offset as the reader rebuilds it: the first non-zero value of a plain child.
std::uint32_t FirstPlainValue(const CHTreeNode& node);

} // namespace corvantia
