/*
 * Builds and maintains the parts of a complex fill: child outlines, splice lines, direction lines
 * and direction records, together with the title, the stitch angle and the entry and exit of the
 * whole. Outlines come in through the Add methods or PrepareFillOutline, and questions about a
 * point go to the part that holds it. Stitch and colour calls go straight to the COutlines
 * versions, so the group answers for its own stitches and not for its children's. Direction
 * records and their cached ends lie in two parallel lists that must be changed together. Several
 * methods test m_InVectorList first, because a vector shape is no stitch object.
 */
#include "objects/fills/OutlineGroup.h"

#include "objects/core/NewObjectColor.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// A change of the stitch angle smaller than this leaves it as it is.
constexpr double kAngleTolerance = 0.5;
constexpr int kNoTieIndex = -1;

// Answers 0 for a type that has no text; ValidateStitchType tests for it and leaves the brackets
// empty instead of looking up number 0.
int StitchTypeTextId(int stitchType)
{
    switch (stitchType) {
    case CSGFillParams::kSatin:
        return FillTextId::Satin;
    case CSGFillParams::kFill:
        return FillTextId::Fill;
    case CSGFillParams::kZigZag:
        return FillTextId::Zigzag;
    case CSGFillParams::kEStitch:
        return FillTextId::EStitch;
    case CSGFillParams::kEdgeFill:
        return FillTextId::EdgeFill;
    case CSGFillParams::kDecorative:
        return FillTextId::Decorative;
    case CSGFillParams::kSequin:
        return FillTextId::Sequin;
    default:
        return 0;
    }
}

} // namespace

const CRuntimeClass COutlineGroup::classRecord{"COutlineGroup", VersionableSchema | COutlineGroup::CurrentSchema,
    &CreateInstance<COutlineGroup>, &CDesign::classRecord, COutlineGroup::DownLevelSchemas};

const CRuntimeClass* COutlineGroup::GetRuntimeClass() const
{
    return &classRecord;
}

COutlineGroup::COutlineGroup() : CDesign(ObjectTypeCode::kOutlineGroup, nullptr)
{
    InitGroup();
    m_nTieIndex = kNoTieIndex;
}

// InitGroup has to come first: it fills in the values that hold without defaults, and
// InitFromDefaults then replaces some of them. With null defaults the InitGroup values stay.
COutlineGroup::COutlineGroup(const CPrjDefaults* defaults) : CDesign(ObjectTypeCode::kOutlineGroup, defaults)
{
    InitGroup();
    InitFromDefaults(defaults);
}

COutlineGroup::~COutlineGroup() = default;

void COutlineGroup::InitGroup()
{
    m_dStitchAngle = Style().Params.MainFill.StitchAngle;
    const std::string title = LookupText(FillTextId::VectorFill);
    CDesign::SetName(title);
    COutlines::SetName(title);
    // UnsetPosition in both coordinates is the mark that IsSet looks for, so a new group counts as
    // having neither entry nor exit.
    for (DigitizePoint* point : {&m_entryPoint, &m_exitPoint})
        point->SetPoint(CPoint2D(UnsetPosition, UnsetPosition));
    m_nFillRule = kOddEvenRule;
    m_nVectWizardState = 0;
    m_nTreeFlag = 0;
}

void COutlineGroup::InitFromDefaults(const CPrjDefaults* defaults)
{
    if (!defaults)
        return;
    // The whole style is copied before GetParamsRecord works on the same record; in the other
    // order the copy would overwrite whatever that call had put there.
    Style() = defaults->DefaultStyle;
    // A new fill ties, locks and shows itself as the defaults' style says; its stitch values are the project's.
    constexpr int kFromStyle = 0;
    constexpr int kSkipColours = 1;
    GetParamsRecord(Style(), ObjectType(), kFromStyle, kSkipColours);
    m_stitchParam.CopyParams(defaults->StitchParams);
    TakeCurrentColor(*this, *defaults);
    // Taken again because InitGroup read the angle before the defaults' style was in place.
    // Without direction records GetStitchAngle answers this stored value.
    m_dStitchAngle = defaults->DefaultStyle.Params.MainFill.StitchAngle;
}

int COutlineGroup::ObjectType() const
{
    return ObjectTypeCode::kOutlineGroup;
}

std::string COutlineGroup::GetName() const
{
    return m_strName;
}

// This and the next two methods name the CXObject version outright, so that walking the document's
// tree treats the group as a leaf and does not step into its outlines.
COutlineIterator COutlineGroup::GetOutlineStartIterator()
{
    return CXObject::GetOutlineStartIterator();
}

COutlineIterator COutlineGroup::GetNextChild(COutlineIterator& iterator)
{
    return CXObject::GetNextChild(iterator);
}

COutlineIterator COutlineGroup::GetFirstChildIterator(const COutlineIterator& iterator)
{
    return CXObject::GetFirstChildIterator(iterator);
}

void COutlineGroup::SetTreeFlag(int flag)
{
    COutlines::SetTreeFlag(flag);
}

void COutlineGroup::CollectObjects(OutlineList& list)
{
    COutlines::CollectObjects(list);
}

std::uint64_t COutlineGroup::GetCapabilities() const
{
    return COutlines::GetCapabilities();
}

// The shadow fill test comes before the vector test, so a shadow fill in the vector list is still
// titled as a shadow fill. Call this after the stitch type or the vector state changes, since
// nothing else here rebuilds the title.
void COutlineGroup::ValidateStitchType()
{
    std::string text;
    if (IsShadowFill())
        text = LookupText(FillTextId::ShadowFill);
    else if (m_InVectorList)
        text = LookupText(FillTextId::VectorFill);
    else {
        const int typeText = StitchTypeTextId(Style().GetFillStitchType());
        // With the built-in texts a satin fill becomes "Complex Fill - (Satin)", and a type
        // without a text becomes "Complex Fill - ()".
        text = LookupText(FillTextId::ComplexFill) + " - (" + (typeText ? LookupText(typeText) : std::string()) + ")";
    }
    COutlines::SetName(text);
    if (!IsShadowFill())
        MarkNameAsShadow();
    // Uses m_strName and not the local text, so CDesign gets the name as it stands after the steps
    // above.
    CDesign::SetName(m_strName);
    for (const auto& child : m_children)
        if (auto* outline = dynamic_cast<CCmplxFillOutline*>(child.get()))
            outline->UpdateTitle();
}

// A null child, or one that is not a CCmplxFillOutline, is no split line, because the cast then
// gives null. The counting and point-collecting loops therefore treat such a child as a fill
// outline.
bool COutlineGroup::IsSplitLine(const COutlines* child)
{
    const auto* outline = dynamic_cast<const CCmplxFillOutline*>(child);
    return outline && outline->IsSplitLine();
}

// The pointers are borrowed from the sub-selection and keep its order; selected objects of other
// classes are left out.
std::vector<CCmplxFillOutline*> COutlineGroup::SelectedOutlines() const
{
    std::vector<CCmplxFillOutline*> outlines;
    for (COutlines* object : m_SubSelection)
        if (auto* outline = dynamic_cast<CCmplxFillOutline*>(object))
            outlines.push_back(outline);
    return outlines;
}

int COutlineGroup::GetFillOutlineCount() const
{
    int count = 0;
    for (const auto& child : m_children)
        if (!IsSplitLine(child.get()))
            ++count;
    return count;
}

int COutlineGroup::IndexOfObject(const COutlines* object) const
{
    if (const int index = IndexOfChild(object); index >= 0)
        return index;
    // The bit keeps the two numberings apart: the third splice line answers 0x40000002, while the
    // third child answers 2. Test for -1 before testing the bit, because -1 has that bit set as
    // well.
    for (std::size_t i = 0; i < m_SpliceLines.size(); ++i)
        if (m_SpliceLines[i].get() == object)
            return static_cast<int>(i) | kSpliceLineIndexBit;
    return -1;
}

COutlines* COutlineGroup::PartHoldingPoint(const DigitizePoint* point) const
{
    // Children are asked before splice lines, so when an outline and a splice line both hold the
    // point, the outline is the answer.
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        if ((*child)->MainPoints().Contains(point))
            return child->get();
    for (auto splice = m_SpliceLines.rbegin(); splice != m_SpliceLines.rend(); ++splice)
        if ((*splice)->MainPoints().Contains(point))
            return splice->get();
    return nullptr;
}

int COutlineGroup::AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out)
{
    // A point of an attached object must not be handed to an outline or splice line, so those
    // objects are asked first; such a point, and one that no part holds, goes to the COutlines
    // version.
    const bool attached = std::any_of(m_AttachedObjects.begin(), m_AttachedObjects.end(),
        [node](const auto& object) { return object->MainPoints().Contains(node); });
    if (!attached)
        if (COutlines* part = PartHoldingPoint(node))
            return part->AttachAtPoint(node, in, out);
    return COutlines::AttachAtPoint(node, in, out);
}

int COutlineGroup::FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out)
{
    // Both outputs are cleared before the search, so no pointer from an earlier call survives a
    // failed one. Either argument may be null. The attached objects are tried first, then the part
    // holding the point, then the group itself.
    if (in)
        *in = nullptr;
    if (out)
        *out = nullptr;
    if (ForwardFindToAttached(point, in, out))
        return 1;
    if (COutlines* part = PartHoldingPoint(point))
        return part->FindAttachedAtPoint(point, in, out);
    return COutlines::FindAttachedAtPoint(point, in, out);
}

void COutlineGroup::SetDigitizingMode(int mode, double tolerance, int recompute)
{
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        (*child)->SetDigitizingMode(mode, tolerance, recompute);
    // The list holds plain CObject items, so each is cast and those that are not outlines are
    // passed over. Splice lines are not converted here.
    for (auto object = m_auxList.rbegin(); object != m_auxList.rend(); ++object)
        if (auto* line = dynamic_cast<COutlines*>(object->get()))
            line->SetDigitizingMode(mode, tolerance, recompute);
}

void COutlineGroup::SetLinkedObject(COutlines* linked)
{
    for (auto& child : m_children)
        child->SetLinkedObject(linked);
    for (auto& splice : m_SpliceLines)
        splice->SetLinkedObject(linked);
    for (auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->SetLinkedObject(linked);
    COutlines::SetLinkedObject(linked);
}

int COutlineGroup::IsDecorativeMode1() const
{
    return m_pSequin && Style().Params.MainFill.StitchType == CSGFillParams::kSequin ? 1 : 0;
}

void COutlineGroup::GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2)
{
    for (auto& child : m_children)
        if (!IsSplitLine(child.get()))
            child->GetRailArrays(rail0, rail1, rail2);
}

int COutlineGroup::MergeColorInfo(CColorInfo& running)
{
    return m_InVectorList ? 0 : COutlines::MergeColorInfo(running);
}

void COutlineGroup::DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode)
{
    if (!m_children.empty())
        m_children.back()->DrawFillOutline(mode, defaults, closeMode);
}

int COutlineGroup::PrepareFillOutline(std::unique_ptr<CCmplxFillOutline>& outline)
{
    if (!outline)
        return 0;
    // Only a single selected split line takes the outline in. With two objects selected, or with a
    // hole selected, the outline becomes a child of the group itself.
    if (m_SubSelection.size() == 1)
        if (auto* chosen = dynamic_cast<CCmplxFillOutline*>(m_SubSelection.front());
            chosen && chosen->GetOutlineKind() != OutlineType::kHole)
            return chosen->PrepareFillOutline(outline);
    // Ownership is handed over here, so the caller must not use its pointer after this call. A
    // null outline was refused above with 0.
    AddChild(std::move(outline));
    CalcWireframeAt({}, 4);
    return 1;
}

// The group owns the new line; the returned pointer is borrowed and is valid only while the line
// stays in m_auxList. It is taken before the move, which empties the local pointer.
CVectorLine* COutlineGroup::AddDirectionLine(const CPoint2D& from, const CPoint2D& to)
{
    auto line = std::make_unique<CVectorLine>();
    line->MainPoints().Append(from, PointKind::DirectionStart);
    line->MainPoints().Append(to, PointKind::DirectionEnd);
    line->CalcWireframeAt({}, 4);
    CVectorLine* added = line.get();
    m_auxList.push_back(std::move(line));
    return added;
}

CVectorLine* COutlineGroup::AddSpliceLine(const std::vector<CPoint2D>& points)
{
    auto line = std::make_unique<CVectorLine>();
    line->SetLineColor(0x00FF00);
    for (const CPoint2D& p : points)
        line->MainPoints().Append(p, PointKind::Corner);
    line->CalcWireframeAt({}, 4);
    m_SpliceLines.push_back(std::move(line));
    return m_SpliceLines.back().get();
}

CCmplxFillOutline* COutlineGroup::AddFillOutline(const std::vector<CPoint2D>& points)
{
    auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
    for (const CPoint2D& p : points)
        outline->MainPoints().Append(p, PointKind::Corner);
    // Set before the wireframe is computed, so that the computation already sees a closed outline.
    outline->m_bClosed = 1;
    outline->CalcWireframeAt({}, 4);
    CCmplxFillOutline* added = outline.get();
    AddChild(std::move(outline));
    return added;
}

// Points of the types start, corner, corner, start make two outlines: the first holds three points
// and the fourth point begins the second. The caller's point is copied and stays unchanged.
void COutlineGroup::AddManualPoint(const DigitizePoint& point)
{
    auto copy = std::make_unique<DigitizePoint>(point);
    if (GetChildCount() == 0 || point.GetType() == PointKind::OutlineStart) {
        AddChild(std::make_unique<CCmplxFillOutline>(OutlineType::kHole));
        // The very first point may arrive with another type; it is made a start point so that each
        // outline begun here opens with one.
        copy->SetType(PointKind::OutlineStart);
    }
    // The last child exists at this point, because the branch above adds one when the group had
    // none.
    COutlines& outline = *GetChild(GetChildCount() - 1);
    outline.AddPointToList(outline.MainPoints(), std::move(copy), true);
}

double COutlineGroup::StitchAngleAlong(const CPoint2D& direction)
{
    // A zero direction counts as angle 0 and so gives 90 degrees. The explicit test keeps signed
    // zeros from making atan2 answer half a turn.
    const double angle = direction.x == 0.0 && direction.y == 0.0 ? 0.0 : std::atan2(direction.y, direction.x);
    // Rounds to the nearest degree and measures from straight up: direction (1, 0) gives 90, (0,
    // 1) gives 0, and (-1, 0) gives 90 - 180 = -90, which becomes 270.
    const double degrees = 90.0 - std::floor(angle * 180.0 / std::numbers::pi + 0.5);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double COutlineGroup::GetStitchAngle() const
{
    // A lone record without direction lines gives the angle, measured from straight up, in whole degrees; the
    // group keeps it for when the record goes. The record is measured where the fill is sewn.
    if (m_directionPoints.size() != 1 || m_DirectionEnds.size() != 1 || HasDirectionLines())
        return m_dStitchAngle;
    const DirectionPoints& record = m_directionPoints.front();
    const DirectionEnds& ends = m_DirectionEnds.front();
    // The order of the ends matters: a record from (0, 0) to (10, 0) without a placement gives 90,
    // and the same record with its ends swapped gives 270.
    m_dStitchAngle = StitchAngleAlong(PlacedEnd(record.second, ends.end2) - PlacedEnd(record.first, ends.end1));
    return m_dStitchAngle;
}

void COutlineGroup::SetStitchAngleValue(double degrees)
{
    // GetStitchAngle first refreshes the stored angle from a lone record, so the comparison is
    // with the angle in force. From 90, a request for 90.4 is dropped and one for 90.5 is taken.
    if (std::abs(degrees - GetStitchAngle()) < kAngleTolerance)
        return;
    m_dStitchAngle = degrees;
    // If the lone record stayed, the next GetStitchAngle would measure it and overwrite the value
    // just stored. With direction lines present the stored value is answered anyway, so the record
    // may stay.
    if (m_directionPoints.size() == 1 && !HasDirectionLines())
        ClearDirectionRecords();
}

// Only leaves a note that the records' input is pending; ConvertDirectionInput does the conversion
// itself and does not look at this flag. Without records neither does anything.
void COutlineGroup::NoteDirectionInput()
{
    if (!m_directionPoints.empty())
        m_DirectionInputPending = 1;
}

void COutlineGroup::ConvertDirectionInput()
{
    if (!m_directionPoints.empty())
        ConvertDirectionPoints();
}

void COutlineGroup::ClearSplicesAndDirections()
{
    m_SpliceLines.clear();
    m_auxList.clear();
    // The records refer to splice lines by position, so they cannot outlive the cleared list, and
    // their cached ends go with them to keep both lists the same length. Nothing is recomputed or
    // regenerated here.
    m_directionPoints.clear();
    m_DirectionEnds.clear();
    m_CurrInputting = 1;
}

bool COutlineGroup::IsSet(const DigitizePoint& point)
{
    // Both coordinates must equal the mark, so a point with just one of them at UnsetPosition
    // counts as set.
    return !(point.GetX() == UnsetPosition && point.GetY() == UnsetPosition);
}

// After SetEntryPoint(10, 20) the coordinates are found through GetExitPointPtr, not
// GetEntryPointPtr. Keep this method and SetExitPoint crossed in the same way, or both would write
// to one point.
void COutlineGroup::SetEntryPoint(double x, double y)
{
    m_exitPoint.SetPoint(CPoint2D(x, y));
}

void COutlineGroup::SetExitPoint(double x, double y)
{
    m_entryPoint.SetPoint(CPoint2D(x, y));
}

// The group's stitches and colours are its own: these take the plain object's behaviour, not the container's.
int COutlineGroup::GetStitchCount() const
{
    return COutlines::GetStitchCount();
}
CExpandedPoint* COutlineGroup::GetStitch(int index)
{
    return COutlines::GetStitch(index);
}
void COutlineGroup::AppendStitches(StitchArray& out)
{
    COutlines::AppendStitches(out);
}
void COutlineGroup::AddStitchCounts(const StitchCounters& counters)
{
    // An outline group is always a column-or-fill object, so it counts only towards the total.
    StitchCounters::Add(counters.total, static_cast<std::size_t>(GetStitchCount()));
}
IntPoint COutlineGroup::GetFirstStitchPoint() const
{
    return COutlines::GetFirstStitchPoint();
}
IntPoint COutlineGroup::GetLastStitchPoint() const
{
    return COutlines::GetLastStitchPoint();
}
IntPoint COutlineGroup::GetFirstOutputPoint() const
{
    return COutlines::GetFirstOutputPoint();
}
IntPoint COutlineGroup::GetLastOutputPoint() const
{
    return COutlines::GetLastOutputPoint();
}
int COutlineGroup::EmitCondensedOutput(CondensedList& list)
{
    // A fill steered by its stitch angle alone, with no records and nothing in m_auxList, emits
    // nothing here and answers 0.
    if (m_directionPoints.empty() && m_auxList.empty())
        return 0;
    return COutlines::EmitCondensedOutput(list);
}
void COutlineGroup::WriteExpanded(CExpandedSave& saver, int withTies)
{
    // A vector shape writes no stitches, and CollectColorSequence leaves it out of the colour
    // sequence by the same test.
    if (!m_InVectorList)
        COutlines::WriteExpanded(saver, withTies);
}
void COutlineGroup::AddToColorSequence(CStatusInfo& statistics)
{
    COutlines::AddToColorSequence(statistics);
}
void COutlineGroup::CollectColorSequence(ColorSequenceArray& sequence, int mode, int ignored, int flags)
{
    if (!m_InVectorList)
        COutlines::CollectColorSequence(sequence, mode, ignored, flags);
}
int COutlineGroup::InsertTrim(COutlines* previous)
{
    return COutlines::InsertTrim(previous);
}
int COutlineGroup::UpdateTies(COutlines* previous, int force)
{
    return COutlines::UpdateTies(previous, force);
}
void COutlineGroup::UpdateTieOff(int force)
{
    COutlines::UpdateTieOff(force);
}
bool COutlineGroup::CalcCurveSegment(bool, TieEndGeometry&)
{
    return false;
}
// Answers 1 whatever the COutlines version returns.
int COutlineGroup::SetColorInfo(const CColorInfo* info, int number)
{
    COutlines::SetColorInfo(info, number);
    return 1;
}
int COutlineGroup::ApplyColorInfo(CColorInfo* out, int number)
{
    return COutlines::ApplyColorInfo(out, number);
}
CColorInfo COutlineGroup::GetColorInfoCopy() const
{
    return m_colorInfo;
}
CColorInfo COutlineGroup::GetLastColorInfo() const
{
    return COutlines::GetLastColorInfo();
}
int COutlineGroup::GetColorCount() const
{
    return COutlines::GetColorCount();
}
int COutlineGroup::CountColorChanges(CColorInfo& running) const
{
    return COutlines::CountColorChanges(running);
}
int COutlineGroup::ReplaceColor(const CColorInfo& oldColor, const CColorInfo& newColor, int matchIndex)
{
    return COutlines::ReplaceColor(oldColor, newColor, matchIndex);
}
int COutlineGroup::SelectByColor(const CColorInfo& color, int action, OutlineList& list)
{
    return COutlines::SelectByColor(color, action, list);
}

void COutlineGroup::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    for (const auto& child : m_children)
        child->GetAllPointLists(list);
}

// Answers the number of fill outlines visited, not the number of points: two outlines of four
// points each give 2. Split lines are passed over.
int COutlineGroup::GetOutlinePoints(std::vector<DigitizePoint*>& list) const
{
    int handled = 0;
    for (const auto& child : m_children) {
        if (IsSplitLine(child.get()))
            continue;
        // The method is const, yet it changes the type of the child's own first point, so that the
        // start of each outline can be told in the joined list. An outline without a first point
        // is left as it is.
        if (DigitizePoint* first = child->MainPoints().front())
            first->SetType(PointKind::OutlineStart);
        child->GetOutlinePoints(list);
        ++handled;
    }
    return handled;
}

int COutlineGroup::GetOutlineCount(int flags)
{
    // While the points are being digitised they are the group's own; afterwards the outlines hold them.
    if (!m_mainPoints.empty())
        return static_cast<int>(m_mainPoints.size());
    int count = 0;
    // Split lines are asked as well, unlike in GetOutlinePoints, so the two results cannot be
    // compared.
    for (const auto& child : m_children)
        count += child->GetOutlineCount(flags);
    return count;
}

bool COutlineGroup::Equals(const CXObject& other) const
{
    const auto* group = dynamic_cast<const COutlineGroup*>(&other);
    // The sizes are compared before the loops, which index both groups' lists with the same
    // counter and would otherwise run past the shorter one.
    if (!group || !COutlines::Equals(other) || group->m_children.size() != m_children.size()
        || group->m_SpliceLines.size() != m_SpliceLines.size() || group->m_auxList.size() != m_auxList.size())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->Equals(*group->m_children[i]))
            return false;
    for (std::size_t i = 0; i < m_SpliceLines.size(); ++i)
        if (!m_SpliceLines[i]->Equals(*group->m_SpliceLines[i]))
            return false;
    // The records are compared by their references into the outlines; the cached ends are derived
    // from those and take no part.
    return m_InVectorList == group->m_InVectorList && m_nFillRule == group->m_nFillRule
        && m_entryPoint.GetPoint() == group->m_entryPoint.GetPoint()
        && m_exitPoint.GetPoint() == group->m_exitPoint.GetPoint() && m_directionPoints == group->m_directionPoints;
}

} // namespace corvantia
