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

    /// Reading: the child that the last lookup answered (null when not positioned), its name id, and when.
    CHTreeNode* lookupLast = nullptr;
    std::uint32_t lookupStamp = 0;
    std::uint32_t resetStamp = 0;
    std::uint16_t lookupId = 0;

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
/// Serialize come again on every call. A hit is confirmed against the interned text, so a reused buffer holding
/// another name is never mistaken for it.
class NameIdCache {
public:
    /// The cached id, or 0 when the text at this address is not known.
    std::uint16_t Find(std::string_view name) const
    {
        const Slot& slot = m_slots[SlotOf(name.data())];
        return slot.text == name.data() && slot.interned && *slot.interned == name ? slot.id : 0;
    }
    /// The interned text must stay where it is for the life of the cache.
    void Remember(std::string_view name, std::uint16_t id, const std::string* interned)
    {
        m_slots[SlotOf(name.data())] = {name.data(), interned, id};
    }

private:
    static constexpr std::size_t SlotCount = 512;
    struct Slot {
        const char* text = nullptr;
        const std::string* interned = nullptr;
        std::uint16_t id = 0;
    };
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
