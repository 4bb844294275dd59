/*
 * Keeps an ordered list of owned child objects and carries out object operations by passing them
 * to the children and joining the answers. A child may itself be a design, so such calls recurse
 * down the tree. Adding, taking out or replacing a child clears m_bBoundsValid but not
 * m_bRepeatListValid, which RegenerateDesign clears. The loops call children without a null test,
 * so the list must hold no null entries.
 */
#include "objects/core/design/Design.h"

#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/VectorExporter.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr std::uint64_t kDesignCapability = 0x400;

} // namespace

CDesign::CDesign()
    : m_repeatOrigin(CPoint2D(0, 0), PointKind::RepeatOrigin), m_rowPoint(CPoint2D(0, -1), PointKind::RepeatRow),
      m_columnPoint(CPoint2D(1, 0), PointKind::RepeatColumn), m_exitPoint(CPoint2D(0, 0), PointKind::ExitPoint),
      m_entryPoint(CPoint2D(0, 0), PointKind::EntryPoint)
{
    m_nTreeFlag = 1;
    m_repeat.needleRepeat = 0;
}

CDesign::CDesign(int /*rootTag*/) : CDesign()
{
    m_strName = LookupText(TextId::Design);
}

// The base takes the object type here, so the setup of the default constructor cannot be delegated
// to and is repeated. A changed default has to be changed in both places.
CDesign::CDesign(int objectType, const CPrjDefaults* /*defaults*/) : COutlines(objectType)
{
    m_repeatOrigin = DigitizePoint(CPoint2D(0, 0), PointKind::RepeatOrigin);
    m_rowPoint = DigitizePoint(CPoint2D(0, -1), PointKind::RepeatRow);
    m_columnPoint = DigitizePoint(CPoint2D(1, 0), PointKind::RepeatColumn);
    m_exitPoint = DigitizePoint(CPoint2D(0, 0), PointKind::ExitPoint);
    m_entryPoint = DigitizePoint(CPoint2D(0, 0), PointKind::EntryPoint);
    m_nTreeFlag = 1;
    m_repeat.needleRepeat = 0;
}

CDesign::~CDesign()
{
    // Children first, from the head, then the copies that may still look at them.
    DestroyChildrenInOrder();
    m_repeatList.clear();
}

COutlines* CDesign::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        throw std::out_of_range("design child index");
    return m_children[static_cast<std::size_t>(index)].get();
}

int CDesign::IndexOfChild(const COutlines* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void CDesign::AddChild(std::unique_ptr<COutlines> child)
{
    m_children.push_back(std::move(child));
    m_bBoundsValid = 0;
}

// An index equal to the child count is valid and appends.
void CDesign::InsertChild(int index, std::unique_ptr<COutlines> child)
{
    if (index < 0 || index > GetChildCount())
        throw std::out_of_range("design child position");
    m_children.insert(m_children.begin() + index, std::move(child));
    m_bBoundsValid = 0;
}

std::unique_ptr<COutlines> CDesign::TakeChild(const COutlines* child)
{
    const int index = IndexOfChild(child);
    if (index < 0)
        return nullptr;
    // Ownership moves out first; erase then removes only an empty slot, and the child lives on for
    // the caller.
    std::unique_ptr<COutlines> taken = std::move(m_children[static_cast<std::size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    m_bBoundsValid = 0;
    return taken;
}

void CDesign::DeleteChildren()
{
    DestroyChildrenInOrder();
    m_bBoundsValid = 0;
}

// While this runs, the list keeps its length and holds nulls where children are already gone, so
// nothing that a child's destructor calls may walk it.
void CDesign::DestroyChildrenInOrder()
{
    // Each child is destroyed in its place, so the list is not shifted once per child.
    for (auto& child : m_children)
        child.reset();
    m_children.clear();
}

// The index must already be valid. The assignment destroys the old child.
void CDesign::ReplaceChild(int index, std::unique_ptr<COutlines> replacement)
{
    m_children[static_cast<std::size_t>(index)] = std::move(replacement);
    m_bBoundsValid = 0;
}

void CDesign::SetName(const std::string& name)
{
    m_previousName = m_strName;
    m_strName = name;
}

std::string CDesign::GetName() const
{
    return m_strName;
}

std::string CDesign::GetKindName() const
{
    return "Group";
}

int CDesign::ObjectType() const
{
    return ObjectTypeCode::kDesign;
}

void CDesign::SetNeedlePatternAll(const CNeedlePattern* pattern)
{
    for (auto& child : m_children)
        child->SetNeedlePattern(pattern, 0);
}

// A nested design passes the flag only to its own children, so the member is also set on each
// child directly. This design's own flag stays as it was.
void CDesign::SetTreeFlag(int flag)
{
    for (auto& child : m_children) {
        child->SetTreeFlag(flag);
        child->m_nTreeFlag = flag;
    }
}

// Repeat copies are marked stale first, so that the wireframe pass does not start with them still
// marked valid; stitches are generated only after the wireframe is recalculated.
int CDesign::RegenerateDesign()
{
    m_bRepeatListValid = 0;
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    GenerateStitches(1);
    return 0;
}

int CDesign::CollectLinkedObject(OutlineList& list)
{
    if (m_repeat.mode == RepeatMode::AlongPath && m_repeat.pathObject) {
        list.push_back(static_cast<COutlines*>(m_repeat.pathObject));
        return 1;
    }
    return 0;
}

// The design does not add itself; a nested design likewise contributes only what its children add,
// in sewing order.
void CDesign::CollectObjects(OutlineList& list)
{
    for (auto& child : m_children)
        child->CollectObjects(list);
}

int CDesign::ContainsDesign(const COutlines* design) const
{
    if (design == this)
        return 1;
    return std::any_of(m_children.begin(), m_children.end(),
        [design](const auto& child) { return child->ContainsDesign(design) != 0; });
}

// Unlike ContainsDesign, the search also covers the repeat copies.
int CDesign::IsSameOrOwner(const COutlines* object) const
{
    if (object == this)
        return 1;
    for (const auto& child : m_children)
        if (child->IsSameOrOwner(object))
            return 1;
    for (const auto& copy : m_repeatList)
        if (copy->IsSameOrOwner(object))
            return 1;
    return 0;
}

int CDesign::IsStitchObject() const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->IsStitchObject())
            return 1;
    return 0;
}

std::uint64_t CDesign::GetCapabilities() const
{
    std::uint64_t capabilities = kDesignCapability;
    for (const auto& child : m_children)
        capabilities |= child->GetCapabilities();
    return capabilities;
}

// Runs from the last child to the first, so a child's following sibling is linked before the child
// is. For children A, B, C and next N, C links to N, then B to C, then A to B.
void CDesign::LinkToObject(int value, COutlines* next)
{
    for (std::size_t i = m_children.size(); i-- > 0;) {
        COutlines* following = i + 1 < m_children.size() ? m_children[i + 1].get() : next;
        m_children[i]->LinkToObject(value, following);
    }
}

// Links each qualifying child to the one that qualified before it and skips the rest. With
// previous P and only A and C of A, B, C qualifying, A links to P and C to A.
void CDesign::LinkFromObject(int value, COutlines* previous, const COutlines* from)
{
    for (auto& child : m_children) {
        if (child.get() == from || child->GetEditFlags() != 0 || child->ObjectType() == ObjectTypeCode::kReturnOrigin) {
            child->LinkToObject(value, previous);
            previous = child.get();
        }
    }
}

void CDesign::SetLinkedObject(COutlines* linked)
{
    for (auto& child : m_children)
        child->SetLinkedObject(linked);
    COutlines::SetLinkedObject(linked);
}

// Reaches only the path object that the repeats follow, not the children; without one the answer
// is 0.
int CDesign::DeleteSelectedPoints(int mode)
{
    OutlineList linked;
    CollectLinkedObject(linked);
    int any = 0;
    for (COutlines* object : linked)
        any |= object->DeleteSelectedPoints(mode) ? 1 : 0;
    return any;
}

void CDesign::SetDigitizingMode(int mode, double tolerance, int recompute)
{
    for (auto& child : m_children)
        child->SetDigitizingMode(mode, tolerance, recompute);
}

int CDesign::CollectMachineFunctions(CVectorExporter& exporter)
{
    exporter.BeginGroup(nullptr);
    for (auto& child : m_children)
        child->CollectMachineFunctions(exporter);
    exporter.EndGroup();
    return 1;
}

bool CDesign::IsSingleFunction() const
{
    if (m_children.size() != 1)
        return false;
    const int type = m_children.front()->ObjectType();
    return type == ObjectTypeCode::kTrim || type == ObjectTypeCode::kColorChange
        || type == ObjectTypeCode::kReturnOrigin;
}

void CDesign::MoveChildren(double dx, double dy)
{
    for (auto& child : m_children) {
        child->Move(dx, dy);
        child->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        // A child whose GetEditingStitches is not zero gets the move and the new wireframe, but no
        // stitches are generated for it here.
        if (child->GetEditingStitches() == 0)
            child->GenerateStitches(1);
    }
}

// Takes the least common multiple of the children's pattern lengths: 4, 6 and 0 give 12. Zeros are
// skipped because a multiple with 0 is 0 and would erase the result. If no child has a length, the
// old value stays.
int CDesign::UpdateNeedleRepeat()
{
    int repeat = 0;
    for (auto& child : m_children) {
        const int length = child->GetNeedlePatternData(0);
        if (length != 0)
            repeat = repeat == 0 ? length : std::lcm(repeat, length);
    }
    if (repeat != 0)
        m_repeat.needleRepeat = repeat;
    return 0;
}

bool CDesign::Equals(const CXObject& other) const
{
    const auto* design = dynamic_cast<const CDesign*>(&other);
    // The child counts must match before the loop below may index both lists alike.
    if (!design || !COutlines::Equals(other) || design->m_children.size() != m_children.size())
        return 0;
    if (design->m_nDesignType != m_nDesignType || !(design->m_repeat == m_repeat)
        || !(design->m_transformation == m_transformation))
        return 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->Equals(*design->m_children[i]))
            return 0;
    return 1;
}

CVectorDesign::CVectorDesign()
{
    m_nDesignType = DesignType::Vector;
}

CVectorDesign::CVectorDesign(int /*rootTag*/) : CVectorDesign()
{
    m_strName = "Vector List";
}

// An object without outline points gets its wireframe before it is asked to convert. The
// conversion takes over the same place in the list, which keeps the sewing order, and the old
// object is destroyed by the assignment. On a null answer the object stays. Only the given list is
// walked, not the children of nested designs.
void ConvertLegacyObjects(ChildList& list)
{
    for (auto& object : list) {
        if (object->OutlinePoints(0).empty())
            object->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        if (std::unique_ptr<COutlines> converted = object->ConvertLegacy(nullptr, 1))
            object = std::move(converted);
    }
}

} // namespace corvantia
