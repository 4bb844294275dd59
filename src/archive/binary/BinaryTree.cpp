/*
 * Reduces a node and its direct children to a shape signature and a first value offset.
 * Grandchildren enter only through the child counts, and a child that stands for a run enters once
 * per member.
 */
#include "archive/binary/BinaryTree.h"

namespace corvantia {

NodeShape ComputeShape(const CHTreeNode& node)
{
    // All sums wrap at 16 bits, as the signature is defined.
    using U16 = std::uint16_t;
    const U16 t = node.type;
    const U16 n = node.nameId;
    const U16 k = static_cast<U16>(node.childCount);
    const U16 b = static_cast<U16>(t + n);
    U16 c = static_cast<U16>(b + k);
    U16 s = static_cast<U16>(t + b + c);
    std::uint32_t e = 0;
    if (BinType::IsPlain(t)) {
        s = static_cast<U16>(s + c);
        e = node.value;
    }
    for (CHTreeMember member = FirstMember(node); member; member = member.Next()) {
        const CHTreeNode* child = member.node;
        const U16 ft = child->type;
        s = static_cast<U16>(s + c + ft);
        const U16 g = static_cast<U16>(c + ft + child->nameId);
        s = static_cast<U16>(s + g);
        U16 h = static_cast<U16>(g + static_cast<U16>(child->childCount));
        s = static_cast<U16>(s + h);
        if (BinType::IsPlain(ft)) {
            // Values enter relative to the first non-zero one, so equal layouts at different data
            // offsets get equal signatures: children at 100 and 108 contribute 0 and 8, as do
            // children at 500 and 508.
            if (e == 0)
                e = child->value;
            h = static_cast<U16>(h + static_cast<U16>(child->value - e));
            s = static_cast<U16>(s + h);
        }
        c = h;
    }
    // An empty group with name id 2 ends with c = 2 and s = 4, giving 2 * 65536 + 4 = 131076.
    return {static_cast<std::uint32_t>(c) * 65536u + s, e};
}

std::uint32_t FirstPlainValue(const CHTreeNode& node)
{
    if (BinType::IsPlain(node.type))
        return node.value;
    for (const CHTreeNode* child = node.firstChild; child; child = child->nextSibling) {
        if (BinType::IsPlain(child->type) && child->value != 0)
            return child->value;
    }
    return 0;
}

} // namespace corvantia
