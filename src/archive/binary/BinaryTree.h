#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

    /// Reading: children by name id in order, and where the last lookup stopped.
    struct Lookup {
        std::unordered_map<std::uint16_t, std::vector<CHTreeNode*>> byName;
        std::uint16_t lastId = 0;
        std::size_t nextIndex = 0;
        bool positioned = false;
        std::uint64_t stamp = 0;
    };
    std::unique_ptr<Lookup> lookup;
    std::uint64_t resetStamp = 0;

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
