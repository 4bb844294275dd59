/*
 * Walks, numbers, searches and edits the tree of a design's children. For the walk, a start
 * iterator describes the design node, GetFirstChildIterator turns a node into a position inside
 * it, and GetNextChild returns one node while moving that position on; m_nStep says which kind of
 * walk is under way. Colour groups exist only in the iterators, yet forming them can write a
 * colour into children that have none. The editing methods pass ownership of children between
 * lists and mark the bounds invalid when something has changed.
 */
#include "objects/core/design/Design.h"

#include "objects/core/ObjectTypes.h"

#include <algorithm>
#include <cstdint>

namespace corvantia {

// The object tree shows a design's children grouped by colour: each run of children of one colour is
// a group node, and a colour change stands on its own. Iterator positions are child indexes plus one,
// so that the null position (0) is the end of the list.

namespace {

/// Walk steps of a design node.
constexpr int kStepSelf = -1;
// Hands out the children one by one, without groups.
constexpr int kStepFlat = 0;
// Hands out the members of one group, from m_nAux1 up to the end held in m_pos.
constexpr int kStepGroupMembers = 1;
// Hands out the colour groups and the colour changes between them.
constexpr int kStepColorGroups = -2;
// Has the same value as kStepColorGroups but belongs in m_nMode, not in m_nStep.
constexpr int kModeGroupNode = -2;

bool IsColorChangeObject(const COutlines& object)
{
    return object.CountOwnColorChanges() != 0;
}

// Position 1 is index 0. The null position wraps round to the largest index, so callers test for
// null or compare the index with the child count before using it.
std::size_t IndexAt(const void* position)
{
    return reinterpret_cast<std::uintptr_t>(position) - 1;
}
void* PositionOf(std::size_t index)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index + 1));
}
std::size_t IndexAt(std::int32_t position)
{
    return static_cast<std::size_t>(position - 1);
}
std::int32_t MemberPositionOf(std::size_t index)
{
    return static_cast<std::int32_t>(index + 1);
}

} // namespace

COutlineIterator CDesign::GetOutlineStartIterator()
{
    SetDefaultEntryExit(0);
    COutlineIterator node = COutlineIterator::NullIterator;
    node.m_pObject = this;
    node.m_nStep = kStepSelf;
    // For a design that is not of vector type this counts the colour groups, starting from 1;
    // children in red, red and blue give 2. A mode of 0 makes GetFirstChildIterator choose the
    // flat walk.
    node.m_nMode = 1;
    node.m_nAux3 = 1;
    node.m_pColorInfo = GetColorInfo(0);
    if (GetDesignType() == DesignType::Vector) {
        node.m_nMode = 0;
        return node;
    }

    const COutlines* previous = nullptr;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        COutlines& child = *m_children[i];
        if (child.IsVectorObject())
            continue;
        if (!IsColorChangeObject(child)) {
            // A child without a colour of its own never raises the count, as it belongs to the
            // group before it.
            const CColorInfo colour = child.GetColorInfoCopy();
            if (previous && CColorInfo::IsDifferent(colour, previous->GetColorInfoCopy())
                && colour.m_nColor != CColorInfo::CurrentColor)
                ++node.m_nMode;
        } else if (i != 0) {
            ++node.m_nMode;
        }
        // The node shows the first child's colour. While that is only the current colour, later
        // children replace it until one brings a real colour; a colour change in first place
        // leaves it null for good.
        if (i == 0)
            node.m_pColorInfo = IsColorChangeObject(child) ? nullptr : child.GetColorInfo(0);
        else if (node.m_pColorInfo && static_cast<CColorInfo*>(node.m_pColorInfo)->m_nColor == CColorInfo::CurrentColor)
            node.m_pColorInfo = child.GetColorInfo(0);
        previous = &child;
    }
    return node;
}

COutlineIterator CDesign::GetFirstChildIterator(const COutlineIterator& iterator)
{
    if (m_children.empty())
        return COutlineIterator::NullIterator;
    COutlineIterator first = iterator;
    if (iterator.m_nStep == kStepSelf) {
        first.m_pos = PositionOf(0);
        if (iterator.m_nMode == 0) {
            first.m_nStep = kStepFlat;
            return first;
        }
        COutlines& head = *m_children.front();
        first.m_nStep = kStepColorGroups;
        first.m_pColorInfo = IsColorChangeObject(head) ? nullptr : head.GetColorInfo(0);
        return first;
    }
    // A group node already carries its range from NextColorGroup, so changing the step is enough
    // to walk its members.
    if (iterator.m_nStep == kStepColorGroups) {
        first.m_nStep = kStepGroupMembers;
        return first;
    }
    return COutlineIterator::NullIterator;
}

// Returns the node at the iterator's position and moves the iterator on. The iterator becomes null
// together with the last node handed out, so the caller sees the end without another call.
COutlineIterator CDesign::GetNextChild(COutlineIterator& iterator)
{
    if (iterator.m_pObject == nullptr)
        return COutlineIterator::NullIterator;

    switch (iterator.m_nStep) {
    case kStepFlat: {
        if (iterator.m_pos == nullptr || IndexAt(iterator.m_pos) >= m_children.size()) {
            iterator = COutlineIterator::NullIterator;
            return COutlineIterator::NullIterator;
        }
        const std::size_t index = IndexAt(iterator.m_pos);
        COutlines& child = *m_children[index];
        if (index + 1 < m_children.size())
            iterator.m_pos = PositionOf(index + 1);
        else
            iterator = COutlineIterator::NullIterator;
        return child.GetOutlineStartIterator();
    }
    case kStepGroupMembers: {
        const std::size_t index = IndexAt(iterator.m_nAux1);
        if (iterator.m_nAux1 == 0 || index >= m_children.size()) {
            iterator = COutlineIterator::NullIterator;
            return COutlineIterator::NullIterator;
        }
        COutlines& child = *m_children[index];
        iterator.m_nAux1 = MemberPositionOf(index + 1);
        // For members, m_pos is the position just past the group, or null when the group reaches
        // the end of the list. A group of indexes 2 to 4 holds position 6, which is index 5, and
        // ends once index 4 has been handed out.
        const bool groupEnds
            = iterator.m_pos == nullptr ? index + 1 >= m_children.size() : PositionOf(index + 1) == iterator.m_pos;
        if (groupEnds)
            iterator = COutlineIterator::NullIterator;
        return child.GetOutlineStartIterator();
    }
    case kStepColorGroups:
        return NextColorGroup(iterator);
    default:
        iterator = COutlineIterator::NullIterator;
        return COutlineIterator::NullIterator;
    }
}

// Returns either a single colour change or a node for a run of children, and leaves the iterator
// at the child after it.
COutlineIterator CDesign::NextColorGroup(COutlineIterator& iterator)
{
    if (iterator.m_pos == nullptr || IndexAt(iterator.m_pos) >= m_children.size()) {
        iterator = COutlineIterator::NullIterator;
        return COutlineIterator::NullIterator;
    }
    std::size_t index = IndexAt(iterator.m_pos);

    COutlines& head = *m_children[index];
    if (IsColorChangeObject(head)) {
        iterator.m_pColorInfo = nullptr;
        if (index + 1 < m_children.size())
            iterator.m_pos = PositionOf(index + 1);
        else
            iterator = COutlineIterator::NullIterator;
        return head.GetOutlineStartIterator();
    }

    // A run of children of the running colour; children without a colour of their own join it.
    const std::size_t runStart = index;
    CColorInfo* running = static_cast<CColorInfo*>(iterator.m_pColorInfo);
    for (; index < m_children.size(); ++index) {
        COutlines& child = *m_children[index];
        if (IsColorChangeObject(child))
            break;
        const CColorInfo colour = child.GetColorInfoCopy();
        const bool noOwnColour = colour.m_nColor == CColorInfo::CurrentColor;
        if (running && !colour.IsEqual(*running) && !noOwnColour)
            break;
        // Listing the tree changes the design here: a child without a colour is given the running
        // one.
        if (running && running->m_nColor != CColorInfo::CurrentColor && noOwnColour)
            child.SetColorInfo(running, 0);
        else
            running = child.GetColorInfo(0);
    }
    for (std::size_t member = runStart; member < index && running; ++member) {
        COutlines& child = *m_children[member];
        if (child.GetColorInfoCopy().m_nColor == CColorInfo::CurrentColor)
            child.SetColorInfo(running, 0);
    }

    // The node starts as a copy of the walk and gets a range of its own: m_nAux1 is the first
    // member and m_pos the position after the last.
    COutlineIterator group = iterator;
    group.m_nAux1 = MemberPositionOf(runStart);
    group.m_pos = index < m_children.size() ? PositionOf(index) : nullptr;
    group.m_nMode = kModeGroupNode;
    group.m_nAux3 = 1;
    group.m_pColorInfo = running;
    if (index >= m_children.size() || !IsColorChangeObject(*m_children[index]))
        group.m_nIndex = running ? running->m_nColor : group.m_nIndex;

    if (index < m_children.size()) {
        COutlines& ender = *m_children[index];
        // The child that ended the run opens the next node, so the walk takes over its colour as
        // the new running colour, or null for a colour change.
        iterator.m_pos = PositionOf(index);
        iterator.m_pColorInfo = IsColorChangeObject(ender) ? nullptr : ender.GetColorInfo(0);
    } else {
        iterator = COutlineIterator::NullIterator;
    }
    return group;
}

// Numbers the design before its children. All levels share the counter, so starting from 0 the
// outermost design gets 1. A design's sequence is -1, which FindObjectByNumber must be given to
// find it.
void CDesign::AssignNumber(int counter[2])
{
    ++counter[0];
    m_nNumber = counter[0];
    m_nNumberSeq = -1;
    for (auto& child : m_children)
        child->AssignNumber(counter);
}

COutlines* CDesign::FindObjectByNumber(int number, int sequence)
{
    if (m_nNumber == number && m_nNumberSeq == sequence)
        return this;
    for (auto& child : m_children)
        if (COutlines* found = child->FindObjectByNumber(number, sequence))
            return found;
    return nullptr;
}

// Finds a child list, either by its place in the walk or by an object it contains. Both ways visit
// a design before its children, one counting down and the other up. A counter that starts at -1 in
// the search by object comes back as 0 for the outermost list, which is the number that the search
// by index takes for it.
int CDesign::FindInTree(const COutlines* object, ChildList** list, int& counter, bool byIndex)
{
    if (byIndex) {
        if (counter == 0) {
            *list = &m_children;
            return 1;
        }
        --counter;
    } else {
        ++counter;
        if (IndexOfChild(object) >= 0) {
            *list = &m_children;
            return 1;
        }
    }
    for (auto& child : m_children)
        if (child->FindInTree(object, list, counter, byIndex))
            return 1;
    return 0;
}

int CDesign::UngroupContaining(COutlines* object)
{
    if (object == this)
        return 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        COutlines& child = *m_children[i];
        // The child tries first, so the innermost group around the object is the one dissolved. An
        // object that is itself a group gives 0 in its own call and is dissolved by its parent.
        if (child.UngroupContaining(object))
            return 1;
        if (&child != object && !child.IsSameOrOwner(object))
            continue;
        auto* group = dynamic_cast<CDesign*>(&child);
        const bool dissolve = child.ObjectType() == ObjectTypeCode::kDesign && group
            && (group == object || group->IndexOfChild(object) >= 0);
        if (!dissolve)
            return 0;
        // The members are moved out before the erase, which destroys the group and would take them
        // with it. They then fill its place in order: three members of a group at index 2 land at
        // 2, 3 and 4.
        ChildList members = std::move(group->m_children);
        group->m_children.clear();
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t k = 0; k < members.size(); ++k)
            m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(i + k), std::move(members[k]));
        m_bBoundsValid = 0;
        return 1;
    }
    return 0;
}

int CDesign::RemoveObjects(OutlineList& remove, int* firstPosition, std::vector<std::unique_ptr<COutlines>>* removed)
{
    const auto listed = [&remove](const COutlines* object) {
        return std::find(remove.begin(), remove.end(), object) != remove.end();
    };
    bool any = false;
    // When the first removal is a direct child, firstPosition gets the index of the last child
    // kept before it: removing the second of three gives 0, removing the first gives -1. When it
    // happens inside a kept child, it gets that child's index, and with nothing removed it is not
    // written.
    int lastKept = -1;
    bool previousRemoved = false;
    // The loop advances only past children that stay, because an erase brings the next child to
    // the same index.
    for (std::size_t i = 0; i < m_children.size();) {
        COutlines* child = m_children[i].get();
        const bool colourChange = child->ObjectType() == ObjectTypeCode::kColorChange;
        // A colour change goes with the object after it when that one goes and nothing before it stays.
        if (colourChange && !listed(child) && i + 1 < m_children.size() && listed(m_children[i + 1].get())
            && (i == 0 || previousRemoved)) {
            // Entered in the caller's list ahead of the object it goes with, so that the test
            // below removes it and the caller can see that it went.
            const auto next = std::find(remove.begin(), remove.end(), m_children[i + 1].get());
            remove.insert(next, child);
        }
        if (listed(child)) {
            // Listed objects inside a listed child are taken out before the child itself, so they
            // come away as separate objects and not as part of it.
            child->RemoveObjects(remove, nullptr, removed);
            std::unique_ptr<COutlines> taken = std::move(m_children[i]);
            m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
            // Without this list the object is destroyed at the end of the block, and its pointer
            // in remove may from then on only be compared, as listed does.
            if (removed)
                removed->push_back(std::move(taken));
            if (!any && firstPosition)
                *firstPosition = lastKept;
            any = true;
            previousRemoved = true;
            continue;
        }
        if (child->RemoveObjects(remove, nullptr, removed)) {
            if (!any && firstPosition)
                *firstPosition = static_cast<int>(i);
            any = true;
        }
        lastKept = static_cast<int>(i);
        previousRemoved = false;
        ++i;
    }
    if (any)
        m_bBoundsValid = 0;
    return any ? 1 : 0;
}

// Collects the run after the object, not the object itself, and takes the colour from the first
// child of that run. With children in red, blue, blue and red, starting from the first gives the
// two blue ones. The result is 0 if the object is no direct child, and 1 with nothing added if it
// is the last.
int CDesign::CollectFollowingSameColor(const COutlines* object, OutlineList& list)
{
    const int index = IndexOfChild(object);
    if (index < 0)
        return 0;
    const CColorInfo* first = nullptr;
    CColorInfo firstColour;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < m_children.size(); ++i) {
        const CColorInfo colour = m_children[i]->GetColorInfoCopy();
        if (first && !colour.IsEqual(*first))
            break;
        if (!first) {
            // Copied out of the loop because colour ends with each pass, while first has to point
            // at a value that lasts.
            firstColour = colour;
            first = &firstColour;
        }
        list.push_back(m_children[i].get());
    }
    return 1;
}

} // namespace corvantia
