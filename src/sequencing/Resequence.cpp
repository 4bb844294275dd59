/*
 * Carries out one resequencing of part of an object list. A Run takes the objects from the first
 * index to the list's end into the resequencer's keeping, describes them by records with group
 * numbers, and then sequences group after group in the way the mode asks. Results gather in
 * m_placed, and Finish puts them back into the list with what was left over; the paths that keep
 * the old order use Restore instead. Between these steps the list lacks the objects, so a path
 * through Execute must end in one of the two.
 */
#include "sequencing/Resequencer.h"

#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingEnds.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/vectors/VectorObject.h"
#include "sequencing/SequencingSupport.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <iterator>

namespace corvantia {

namespace {

using CWFOutlines = CWFResequencer::CWFOutlines;
using CWFObject = CWFResequencer::CWFObject;
using CStitchObject = CWFResequencer::CStitchObject;

/// Everything after the run's last object is put into groups of its own, this far from the run's.
constexpr int kAfterRunGroups = 100000;
/// An entry or exit point at this position in both axes was never placed.
constexpr double kUnplacedCoordinate = 32000.0;
/// The pass numbers of the searches of the travel-path mode and of the kept order.
constexpr int kTravelPathPass = 10001;
constexpr int kKeptOrderPass = 2345678;
/// The flag that marks a letter column's underlay run for the lettering engine.
constexpr int kUnderlayRunFlag = 0x10000000;
constexpr int kWireframeFinished = 4;

// Both axes must hold the value: (32000, 5) still counts as placed.
bool IsPlaced(const CPoint2D& point)
{
    return !(point.x == kUnplacedCoordinate && point.y == kUnplacedCoordinate);
}

bool IsPlaced(const DigitizePoint* point)
{
    return point && IsPlaced(point->GetPoint());
}

/// A start or end point that was never placed leaves sewing free to begin or end anywhere: a connection to it
/// would send the needle to the far corner where unplaced points lie.
const CPoint2D* PlacedOrNull(const CPoint2D* point)
{
    return point && IsPlaced(*point) ? point : nullptr;
}

/// The segments along a point list, one for every straight stretch.
void AddStretches(
    const CWFResequencer& r, const DigitizePtArray& points, bool forward, CWFResequencer::SegmentArray& segments)
{
    const int count = static_cast<int>(points.size());
    if (count < 2)
        return;
    // Backwards means from the last point to the first, which lets a column's outline close into a
    // loop.
    int start = forward ? 0 : count - 1;
    const int stop = forward ? count - 1 : 0;
    while (start != stop) {
        int end = r.StraightRunEnd(start, points, forward);
        // Steps on by one point when no straight run is found; without this the loop would stay on
        // the same point.
        if (end == start)
            end = start + (forward ? 1 : -1);
        if (points[start].GetPoint() != points[end].GetPoint())
            segments.push_back({points[start].GetPoint(), points[end].GetPoint()});
        start = end;
    }
}

/// A fill's outline points hold several outlines, each further one starting at an outline-start point; no
/// stretch runs from one outline into the next.
void AddFillStretches(const CWFResequencer& r, const DigitizePtArray& points, CWFResequencer::SegmentArray& segments)
{
    DigitizePtArray part;
    for (const DigitizePt& p : points) {
        // The test for an empty part keeps the very first outline-start point from closing an
        // outline that has not begun.
        if (p.GetKind() == PointKind::OutlineStart && !part.empty()) {
            AddStretches(r, part, true, segments);
            part.clear();
        }
        part.push_back(p);
    }
    AddStretches(r, part, true, segments);
}

} // namespace

/// The state of one `Resequence` call.
class CWFResequencer::Run {
public:
    // Takes the objects behind the run as well, since later columns and fills matter to what is
    // sewn under them. Positions then count from `first`: for 4 to 6 in a list of 10 the pool
    // holds 6 objects, m_last is 2 and m_tail is 5.
    Run(CWFResequencer& r, ObjectList& objects, int first, int last, const CPrjDefaults* defaults,
        const ResequenceOptions& options)
        : m_r(r), m_objects(objects), m_first(first), m_defaults(defaults), m_options(options)
    {
        for (int k = first; k < static_cast<int>(objects.size()); ++k)
            m_pool.push_back(m_r.Keep(std::move(objects[k])));
        // The slots are empty after the moves. Cutting them off leaves the head of the list, and
        // the results go in at the same place.
        objects.erase(objects.begin() + first, objects.end());
        m_last = last - first;
        m_tail = static_cast<int>(m_pool.size()) - 1;
        m_palette = defaults ? &defaults->LogicalPalette : nullptr;
        m_running.m_nColor = CColorInfo::NoColor;
    }

    int Execute();

private:
    void MakeRecords();
    /// The record of one object; null when its kind has none. May delete the object.
    std::unique_ptr<CWFOutlines> Convert(COutlines* object);
    void AddMarker(COutlines* object, const CPoint2D& point, CWFOutlines*& marker);
    void SequenceGroup(int group);
    void LetterUnderlays();
    void ColumnChainWalks();
    void TravelPath();
    void OrderGroup(int group);
    void KeepOrder(int group);
    void DropPassThroughs();
    void Place(int group);
    void AddColourChange(int group);
    void Finish();
    /// Puts the run back as it was, with the objects that the resequencer made in front of `before`.
    void Restore(std::vector<std::pair<COutlines*, std::unique_ptr<COutlines>>> before = {});
    void Insert(std::unique_ptr<COutlines> object) { m_placed.push_back(std::move(object)); }
    // An object no longer in keeping yields null here, so it is not inserted a second time.
    void InsertOwned(COutlines* object)
    {
        if (auto taken = m_r.Take(object))
            Insert(std::move(taken));
    }
    int GroupOfRunEnd() const;
    /// The library builds every travel, however short.
    double TravelLimit() const { return m_options.libraryRules ? 0.0 : m_options.travelLimit; }

    CWFResequencer& m_r;
    ObjectList& m_objects;
    int m_first;
    int m_last = 0;
    int m_tail = 0;
    const CPrjDefaults* m_defaults;
    // Refers to the adjusted copy inside `Resequence`, so a Run must not outlive that call.
    const ResequenceOptions& m_options;
    const COru4Palette* m_palette = nullptr;
    // Addresses in the original order. Converting can destroy an object while its address stays
    // here, so later steps go through Take and do not read the object directly.
    std::vector<COutlines*> m_pool;
    ObjectList m_placed;

    int m_group = 0;
    int m_colourIndex = 0;
    int m_colourValue = -1;
    CColorInfo m_running;
    // The latest surviving stitch object other than a jump walk; the next object's colours are
    // compared with it.
    COutlines* m_previous = nullptr;
    // Set by a colour change, so that the next object opens a new group.
    bool m_breakPending = false;
    bool m_colourChangeSeen = false;
    // Set once the run's last object is done; from then on Convert no longer destroys objects.
    bool m_pastLast = false;
    CWFOutlines* m_startMarker = nullptr;
    CWFOutlines* m_endMarker = nullptr;
    // The group of the run's last object, or -1 when the run reaches the end of the pool.
    int m_lastGroup = -1;
    // The last group to sequence; merging colours can change it during the first pass.
    int m_finalGroup = 0;
    /// Objects of the run that the resequencer has no use for, with the group they stood in.
    std::vector<std::pair<COutlines*, int>> m_unrecorded;
};

// Returns 1 even when there is nothing to do, as for an empty list or a first index outside it. A
// last index outside the range is brought into it.
int CWFResequencer::Resequence(
    ObjectList& objects, int first, int last, const CPrjDefaults* defaults, const ResequenceOptions& options)
{
    if (first < 0 || first >= static_cast<int>(objects.size()))
        return 1;
    last = std::clamp(last, first, static_cast<int>(objects.size()) - 1);
    ResequenceOptions placed = options;
    placed.startPoint = PlacedOrNull(options.startPoint);
    placed.endPoint = PlacedOrNull(options.endPoint);
    Run run(*this, objects, first, last, defaults, placed);
    return run.Execute();
}

int CWFResequencer::Run::Execute()
{
    // Set before the records are made, since the resequencer's own methods read these.
    // CoverBothWays makes SplitWalksOverFills count covers sewn before a walk as well as after it.
    m_r.CoverBothWays = m_options.walkCheck;
    m_r.TravelThroughObjects = m_options.travelThroughObjects;
    m_r.MergeColours = m_options.mergeColours;
    m_r.LibraryRules = m_options.libraryRules;
    // The first object alone decides whether the run counts as vector work.
    const int headType = m_pool.empty() || !m_pool.front() ? 0 : m_pool.front()->ObjectType();
    m_r.VectorMode = headType == ObjectTypeCode::kVectorFill || headType == ObjectTypeCode::kVectorLine;
    if (m_palette && m_palette->GetNumColors() > 0)
        m_colourValue = m_palette->GetColor(0);

    MakeRecords();

    // Merging starts from one common group, which also takes in the objects behind the run;
    // MergeColourGroups then splits it by colour key.
    if (m_options.mergeColours) {
        for (auto& record : m_r.Outlines)
            record->ColourGroup = 0;
        m_group = 0;
        for (auto& [object, group] : m_unrecorded)
            group = 0;
    } else if (m_options.entryExitOnly && (!m_options.travelThroughObjects || m_options.libraryRules)) {
        auto& records = m_r.Outlines;
        // Keeps the order and needs no graph: the end of one record and the start of the next move
        // to where the two lie closest, and the ends are then written into the objects.
        for (std::size_t k = 1; k < records.size(); ++k)
            ClosestPoints(records[k - 1].get(), records[k].get(), records[k - 1]->End, records[k]->Start);
        for (auto& record : records)
            m_r.WrapRecord(record.get())->ApplyToDesignObjects();
        Restore();
        return 1;
    }

    // If objects follow the run, their groups are not sequenced; Finish puts them back behind it.
    m_finalGroup = m_lastGroup >= 0 ? m_lastGroup : m_group;
    // The limit is read again on every turn, because the pass over group 0 can set it anew.
    for (int group = 0; group <= m_finalGroup; ++group) {
        SequenceGroup(group);
        // The underlay mode is done after one pass and has already put the list back through
        // Restore, so Finish must not follow.
        if (m_options.mode == ResequenceOptions::kLetterUnderlay)
            return 1;
    }
    Finish();
    return 1;
}

void CWFResequencer::Run::MakeRecords()
{
    for (int position = 0; position <= m_tail; ++position) {
        COutlines* object = m_pool[position];
        // Both facts are read before Convert, which may delete the object.
        const bool isStitch = object->IsStitchObject() != 0;
        const bool jumpWalk
            = object->ObjectType() == kWalkCode && object->StitchParam().m_nStitchKind == WalkKind::kJump;
        // A pending colour change and a difference in colour open one new group between them, not
        // two.
        if (m_breakPending)
            ++m_group;
        else if (isStitch && m_previous && m_options.mode == ResequenceOptions::kOrder && !m_options.libraryRules
            && CColorInfo::IsDifferent(m_previous->GetLastColorInfo(), object->GetColorInfoCopy()))
            ++m_group;
        m_breakPending = false;
        if (position == m_last && m_last != m_tail)
            m_lastGroup = m_group;
        // The start marker is recorded ahead of the first object and the end marker ahead of the
        // last one in the pool.
        if (m_options.mode != ResequenceOptions::kOrder) {
            if (m_options.startPoint && position == 0)
                AddMarker(object, *m_options.startPoint, m_startMarker);
            if (m_options.endPoint && position == m_tail)
                AddMarker(object, *m_options.endPoint, m_endMarker);
        }
        m_colourIndex += object->MergeColorInfo(m_running);
        // The index wraps round: with 6 colours, index 7 takes colour 1.
        if (m_palette && m_palette->GetNumColors() > 0)
            m_colourValue = m_palette->GetColor(m_colourIndex % m_palette->GetNumColors());

        std::unique_ptr<CWFOutlines> record = Convert(object);
        // Asks by address whether the object is still kept, as it may be gone by now.
        const bool exists = m_r.m_ownedIndex.count(object) != 0;
        if (record) {
            record->Object = object;
            record->Index = static_cast<int>(m_r.Outlines.size());
            record->Bounds = BoundsOfObject(*object, 0);
            record->ColourGroup = m_group;
            record->ColourKey = m_colourValue;
            if (const auto* vector = dynamic_cast<const CVectorObject*>(object)) {
                // A vector fill goes by its fill colour, or by its line colour when the fill
                // colour is -1.
                if (object->ObjectType() == ObjectTypeCode::kVectorFill)
                    record->ColourKey = vector->GetFillColor() != -1 ? vector->GetFillColor() : vector->GetLineColor();
                else if (object->ObjectType() == ObjectTypeCode::kVectorLine)
                    record->ColourKey = vector->GetLineColor();
            }
            m_r.Outlines.push_back(std::move(record));
        } else if (exists) {
            m_unrecorded.emplace_back(object, m_group);
        }
        if (position == m_last) {
            m_pastLast = true;
            // If the run ends in group 2, what follows starts at 100002. It can then share no
            // group with the run, but still counts as later, so its columns and fills are seen as
            // surfaces.
            if (m_last != m_tail)
                m_group += kAfterRunGroups;
        }
        if (exists && isStitch && !jumpWalk)
            m_previous = object;
    }
}

// A marker is a single point with a segment from the point to itself. TravelPath knows its unit by
// the record's address, which is why the address is handed back.
void CWFResequencer::Run::AddMarker(COutlines* object, const CPoint2D& point, CWFOutlines*& marker)
{
    auto record = std::make_unique<CWFOutlines>();
    record->TypeCode = kMarkerCode;
    record->Start = record->End = point;
    record->Segments.push_back({point, point});
    record->Bounds = BoundsOfObject(*object, 0);
    record->ColourGroup = m_group;
    record->ColourKey = m_colourValue;
    record->Index = static_cast<int>(m_r.Outlines.size());
    marker = record.get();
    m_r.Outlines.push_back(std::move(record));
}

std::unique_ptr<CWFOutlines> CWFResequencer::Run::Convert(COutlines* object)
{
    const int type = object->ObjectType();
    // Objects may be destroyed only inside the run and only when a new order is made; in the other
    // modes they must survive to be put back.
    const bool ordering = !m_pastLast && m_options.mode == ResequenceOptions::kOrder && !m_options.entryExitOnly;
    auto record = std::make_unique<CWFOutlines>();

    if (type == ObjectTypeCode::kTrim
        || (type == kWalkCode && object->StitchParam().m_nStitchKind == WalkKind::kJump)) {
        if (ordering)
            m_r.Destroy(object);
        return nullptr;
    }
    if (type == ObjectTypeCode::kColorChange) {
        m_colourChangeSeen = true;
        // With the pending flag, two colour changes in a row open a single group, while the
        // library's way counts both.
        if (m_options.mode == ResequenceOptions::kOrder) {
            // The library's groups begin at the colour change itself, so that two in a row, or one at the end,
            // leave a group without objects between them.
            if (m_options.libraryRules)
                ++m_group;
            else
                m_breakPending = true;
            if (ordering)
                m_r.Destroy(object);
        }
        return nullptr;
    }
    const bool lettering = type == kLetteringCode;
    // The library places letterings and expanded stitches by their stitches alone and places no vector letterings:
    // those keep their place among the others.
    if (m_options.libraryRules
        && (type == ObjectTypeCode::kVectorLettering
            || ((lettering || type == ObjectTypeCode::kExpandedStitches) && object->Stitches().empty())))
        return nullptr;
    // Existing stitches fix the ends, so one segment from the first to the last stitch stands for
    // the object.
    if ((lettering || type == ObjectTypeCode::kExpandedStitches) && !object->Stitches().empty()) {
        const IntPoint first = object->Stitches().front().GetPoint();
        const IntPoint last = object->Stitches().back().GetPoint();
        record->TypeCode = kLetteringCode;
        record->Start = CPoint2D(first.x, first.y);
        record->End = CPoint2D(last.x, last.y);
        record->Segments.push_back({record->Start, record->End});
        return record;
    }
    if (type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kVectorFill
        || type == ObjectTypeCode::kOutlineGroup) {
        record->TypeCode = kFillCode;
        if (const DigitizePoint* start = SewingStartPoint(*object))
            record->Start = start->GetPoint();
        if (const DigitizePoint* end = SewingEndPoint(*object))
            record->End = end->GetPoint();
        // The outlines come from the fill itself or from a group's children, leaving out fill
        // outlines with a split kind other than 0. Another object serves as its own outline.
        std::vector<const COutlines*> outlines;
        if (const auto* fill = dynamic_cast<const CCmplxFill*>(object)) {
            for (const CCmplxFillOutline* outline : fill->GetOutlines())
                outlines.push_back(outline);
        } else if (const auto* group = dynamic_cast<const COutlineGroup*>(object)) {
            for (const auto& child : group->Children()) {
                const auto* outline = dynamic_cast<const CCmplxFillOutline*>(child.get());
                if (!outline || outline->GetSplitKind() == 0)
                    outlines.push_back(child.get());
            }
        } else {
            outlines.push_back(object);
        }
        for (const COutlines* outline : outlines)
            AddFillStretches(m_r, PathPointsOf(*outline), record->Segments);
        // A fill without a stretch gets one segment of no length, at the first outline point that
        // can be found, so that the record never lacks a segment.
        if (record->Segments.empty()) {
            CPoint2D at;
            if (!outlines.empty() && !PathPointsOf(*outlines.front()).empty())
                at = PathPointsOf(*outlines.front()).front().GetPoint();
            else if (const CCmplxFillOutline* root = object->GetRootFillOutline(); root && !root->m_outlinePts1.empty())
                at = root->m_outlinePts1.front().GetPoint();
            record->Segments.push_back({at, at});
        }
        return record;
    }
    if ((type == kWalkCode || type == ObjectTypeCode::kManual || type == ObjectTypeCode::kVectorLine)
        && !object->MainPoints().empty()) {
        // A path of one point is dropped when ordering; in other cases it goes on and gets a
        // segment of no length below.
        if (PathPointsOf(*object).size() == 1 && ordering) {
            m_r.Destroy(object);
            return nullptr;
        }
        record->TypeCode = kWalkCode;
        // The outer main points are the fallback; placed sewing ends take their place, except for
        // vector lines.
        record->Start = object->MainPoints().front()->GetPoint();
        record->End = object->MainPoints().back()->GetPoint();
        if (type != ObjectTypeCode::kVectorLine) {
            if (const DigitizePoint* start = SewingStartPoint(*object); IsPlaced(start))
                record->Start = start->GetPoint();
            if (const DigitizePoint* end = SewingEndPoint(*object); IsPlaced(end))
                record->End = end->GetPoint();
        }
        AddStretches(m_r, PathPointsOf(*object), true, record->Segments);
        if (record->Segments.empty())
            record->Segments.push_back({record->Start, record->Start});
        return record;
    }
    if ((type == kColumnCode || type == ObjectTypeCode::kColumnFree || type == ObjectTypeCode::kSingleLineColumn)
        && !object->m_outlinePts1.empty() && !object->m_outlinePts2.empty()) {
        const DigitizePtArray& rail1 = object->m_outlinePts1;
        const DigitizePtArray& rail2 = object->m_outlinePts2;
        record->TypeCode = kColumnCode;
        record->Start = rail1.front().GetPoint();
        record->End = rail2.back().GetPoint();
        if (const DigitizePoint* start = SewingStartPoint(*object); IsPlaced(start))
            record->Start = start->GetPoint();
        if (const DigitizePoint* end = SewingEndPoint(*object); IsPlaced(end))
            record->End = end->GetPoint();
        SegmentArray& segments = record->Segments;
        // The segments form a closed outline: across the start, along the first rail, across the
        // end, and back along the second. A crossing is left out where the rails meet in one
        // point.
        if (rail2.front().GetPoint() != rail1.front().GetPoint())
            segments.push_back({rail2.front().GetPoint(), rail1.front().GetPoint()});
        AddStretches(m_r, rail1, true, segments);
        if (rail1.back().GetPoint() != rail2.back().GetPoint())
            segments.push_back({rail1.back().GetPoint(), rail2.back().GetPoint()});
        AddStretches(m_r, rail2, false, segments);
        if (segments.empty())
            segments.push_back({record->Start, record->Start});
        return record;
    }
    // Without stitches to go by, the top edge of the bounding box stands for the lettering.
    if (type == ObjectTypeCode::kVectorLettering || lettering) {
        CRect2D rect;
        object->GetBoundingRect(rect, 1);
        record->TypeCode = kLetteringCode;
        record->Segments.push_back({CPoint2D(rect.left, rect.top), CPoint2D(rect.right, rect.top)});
        return record;
    }
    return nullptr;
}

// Builds the units and the graph for one group from scratch, then leaves the work to the mode's
// method. The records outlive the pass, while the units belong to it.
void CWFResequencer::Run::SequenceGroup(int group)
{
    m_r.CurrentGroup = group;
    m_r.ClearGraph();
    for (auto& record : m_r.Outlines) {
        const bool own = record->ColourGroup == group;
        // Columns and fills of later groups join in, marked as LaterGroup, so that overlaps with
        // them are noticed although they are not placed in this pass.
        const bool surface
            = record->ColourGroup > group && (record->TypeCode == kFillCode || record->TypeCode == kColumnCode);
        if (!own && !surface)
            continue;
        auto object = m_r.WrapRecord(record.get());
        object->LaterGroup = own ? 0 : 1;
        m_r.Objects.push_back(std::move(object));
    }
    switch (m_options.mode) {
    case ResequenceOptions::kLetterUnderlay:
        if (m_options.libraryRules)
            ColumnChainWalks();
        else
            LetterUnderlays();
        return;
    case ResequenceOptions::kOrder:
        // The relations must be there before the merging, which uses them to tell what may not
        // change places.
        m_r.FindOverlaps(1);
        if (m_options.mergeColours && group == 0) {
            m_group = m_r.MergeColourGroups(m_r.VectorMode ? nullptr : m_options.palette, 0);
            // The merged groups are all that is left to sequence.
            m_finalGroup = m_group;
            // After the merging Objects holds every group. Here it shrinks to what this pass would
            // have gathered: the units of group 0 and later surfaces. The relations are cleared
            // and found again for what remains.
            for (auto it = m_r.Objects.begin(); it != m_r.Objects.end();) {
                CWFObject* object = it->get();
                if (object->ColourGroup != 0 && object->TypeCode != kFillCode && object->TypeCode != kColumnCode) {
                    it = m_r.Objects.erase(it);
                    continue;
                }
                if (object->ColourGroup != 0)
                    object->LaterGroup = 1;
                object->Predecessors.Clear();
                object->Successors.Clear();
                ++it;
            }
            m_r.FindOverlaps(1);
        }
        if (m_options.optimiseOrder)
            OrderGroup(group);
        else
            KeepOrder(group);
        // Pass-throughs are thinned out first, because Place turns the remaining ones into travel.
        DropPassThroughs();
        Place(group);
        break;
    default:
        TravelPath();
        break;
    }
    AddColourChange(group);
}

void CWFResequencer::Run::LetterUnderlays()
{
    m_r.NumberObjects();
    m_r.BuildGraph(0);
    // Gathered first, so that the copies are not met by the loop that looks for the originals.
    std::vector<CEdges*> inner;
    for (auto& edge : m_r.Edges)
        if (edge->NodeA->Owner == edge->NodeB->Owner)
            inner.push_back(edge.get());
    for (CEdges* edge : inner)
        m_r.Edges.insert(m_r.Edges.begin(), std::make_unique<CEdges>(*edge));
    m_r.GraphChanged();

    std::vector<std::pair<COutlines*, std::unique_ptr<COutlines>>> runs;
    std::vector<std::unique_ptr<COutlines>> made;
    std::vector<CWFObject*> columns;
    std::vector<CPoint2D> from;
    std::vector<CPoint2D> to;
    for (auto& object : m_r.Objects) {
        // A column that already carries the stamp is skipped. After a failure the stamp goes back
        // to 0, so the column stays open to a run begun from another one.
        if (object->TypeCode != kColumnCode || object->VisitStamp == kThreadStamp)
            continue;
        if (m_r.BuildColumnUnderlayRun(object.get(), made, columns, from, to, kThreadStamp)) {
            made.back()->StitchParam().m_nFlags |= kUnderlayRunFlag;
            // The run is tied to the column it started from, and Restore puts it in front of that
            // column. `made` is emptied again, so its last entry is the run just built.
            runs.emplace_back(object->FirstObject(), std::move(made.back()));
            made.pop_back();
        } else {
            object->VisitStamp = 0;
        }
    }
    Restore(std::move(runs));
}

// The library's way to underlay runs. It doubles the edges between objects as well as those inside
// one, and it gives each walk its wireframe and stitches at once.
void CWFResequencer::Run::ColumnChainWalks()
{
    m_r.NumberObjects();
    m_r.BuildGraph(0);
    std::vector<CEdges*> all;
    for (auto& edge : m_r.Edges)
        all.push_back(edge.get());
    for (CEdges* edge : all)
        m_r.Edges.insert(m_r.Edges.begin(), std::make_unique<CEdges>(*edge));
    m_r.GraphChanged();

    std::vector<std::pair<COutlines*, std::unique_ptr<COutlines>>> walks;
    std::vector<std::unique_ptr<COutlines>> made;
    for (auto& object : m_r.Objects) {
        COutlines* column = object->FirstObject();
        // The design object's own type counts here, so free and single-line columns, which share
        // the unit code of a column, start no chain.
        if (!column || column->ObjectType() != kColumnCode || object->VisitStamp == kThreadStamp)
            continue;
        if (m_r.MakeColumnChainTravel(object.get(), made, kThreadStamp)) {
            made.back()->StitchParam().m_nFlags |= kUnderlayRunFlag;
            made.back()->CalcWireframeAt(CPoint2D(), kWireframeFinished);
            made.back()->GenerateStitches(1);
            walks.emplace_back(column, std::move(made.back()));
            made.pop_back();
        } else {
            object->VisitStamp = 0;
        }
    }
    Restore(std::move(walks));
}

// Finds the cheapest way through the graph from the start marker to the end marker and inserts
// travel along it. Without both markers nothing is placed.
void CWFResequencer::Run::TravelPath()
{
    m_r.FindOverlaps(1);
    // Covered walks are dropped whole here, so the path cannot run along them.
    m_r.SplitWalksOverFills(m_defaults, true);
    m_r.NumberObjects();
    m_r.BuildGraph(1);
    CNodes* start = nullptr;
    CNodes* end = nullptr;
    for (auto& object : m_r.Objects) {
        if (object->OutlinesList.empty())
            continue;
        if (object->OutlinesList.front() == m_startMarker)
            start = object->EntryNode;
        if (object->OutlinesList.front() == m_endMarker)
            end = object->EntryNode;
    }
    if (!start || !end)
        return;
    DistanceArray distances;
    m_r.ShortestPaths(start, kTravelPathPass, distances);
    // Two blank visits stand for the ends of the path, whose edges hang on the first one.
    // ExpandPaths makes visits of the edges, and those without a unit are skipped below.
    Sequence sequence(2);
    TracePath(start, end, distances, sequence.front().Edges, false);
    m_r.ExpandPaths(sequence);
    for (const CStitchObject& visit : sequence) {
        if (!visit.WFObject)
            continue;
        if (auto travel = m_r.CreateTravelThrough(visit.WFObject, visit.Start, visit.End, m_defaults, false))
            Insert(std::move(travel));
    }
}

// When no object follows the run, the group of the last record counts. The result is -1 without
// records, which matches no group.
int CWFResequencer::Run::GroupOfRunEnd() const
{
    if (m_lastGroup >= 0)
        return m_lastGroup;
    return m_r.Outlines.empty() ? -1 : m_r.Outlines.back()->ColourGroup;
}

void CWFResequencer::Run::OrderGroup(int group)
{
    if (m_r.SplitWalksOverFills(m_defaults, false)) {
        // The cut pieces are new units, so the old relations are cleared throughout and found
        // again.
        for (auto& object : m_r.Objects) {
            object->Predecessors.Clear();
            object->Successors.Clear();
        }
        m_r.FindOverlaps(0);
    }
    m_r.MergeAdjacentWalks();
    // Comes after the cutting and merging, since both change which units exist.
    m_r.NumberObjects();
    // Counts the units of this group alone: 5 own units and 2 later surfaces give 5.
    m_r.GroupObjectCount = static_cast<int>(
        std::count_if(m_r.Objects.begin(), m_r.Objects.end(), [](const auto& object) { return !object->LaterGroup; }));
    m_r.BuildGraph(1);
    int first = -1;
    int last = -1;
    m_r.FindNearestObjects(first, last, group, m_finalGroup, m_options.startPoint, m_options.endPoint);
    m_r.FindBestSequence(first, last);
    Sequence& best = m_r.BestSequence;
    // The given points apply only as a pair. The start goes to the group of the first record and
    // the end to the group in which the run ends, so groups in between keep the ends that were
    // found.
    if (m_options.startPoint && m_options.endPoint && !best.empty()) {
        if (!m_r.Outlines.empty() && m_r.Outlines.front()->ColourGroup == group)
            best.front().Start = *m_options.startPoint;
        if (group == GroupOfRunEnd())
            best.back().End = *m_options.endPoint;
    }
    // The library leaves the ends that the search chose between the objects as they are.
    if (m_options.libraryRules)
        return;
    // Only ends facing a neighbour move, so the start of the first visit and the end of the last
    // keep the points set above.
    for (auto it = best.begin(); it != best.end() && std::next(it) != best.end(); ++it) {
        auto next = std::next(it);
        if (!it->WFObject->OutlinesList.empty() && !next->WFObject->OutlinesList.empty())
            ClosestPoints(
                it->WFObject->OutlinesList.front(), next->WFObject->OutlinesList.front(), it->End, next->Start);
    }
}

// Makes the best sequence from the units in their present order. With travel it also links
// neighbours through the graph, so that Place can make travel from the visits in between.
void CWFResequencer::Run::KeepOrder(int group)
{
    // The library keeps an order without cutting runs or travelling between its objects.
    const bool travel = m_options.travelThroughObjects && !m_options.libraryRules;
    m_r.NumberObjects();
    if (travel) {
        m_r.SplitWalksOverFills(m_defaults, false);
        // Cutting walks adds and removes units, so they are numbered again before the graph is
        // built.
        m_r.NumberObjects();
        m_r.BuildGraph(1);
    }
    Sequence& best = m_r.BestSequence;
    best.clear();
    int pass = kKeptOrderPass;
    for (auto& object : m_r.Objects) {
        // Surfaces of later groups serve the graph only and are not visited.
        if (object->LaterGroup)
            continue;
        CStitchObject visit;
        visit.Final = 1;
        visit.WFObject = object.get();
        visit.Start = object->Start;
        visit.End = object->End;
        if (!best.empty() && m_options.entryExitOnly) {
            CStitchObject& previous = best.back();
            ClosestPoints(
                previous.WFObject->OutlinesList.front(), object->OutlinesList.front(), previous.End, visit.Start);
            if (travel) {
                // `a` holds the distances from the previous unit's entry and `b` those from its
                // exit, if it has one. Each search takes a pass number of its own.
                DistanceArray a;
                DistanceArray b;
                CWFObject* from = previous.WFObject;
                m_r.ShortestPaths(from->EntryNode, pass++, a);
                if (from->ExitNode)
                    m_r.ShortestPaths(from->ExitNode, pass++, b);
                CNodes* p = nullptr;
                CNodes* q = nullptr;
                previous.Cost = ConnectionCost(from, object.get(), previous.Reversed, false, a, b, &p, &q, false);
                // The path must be traced with the distances of the search that began at `p`, so
                // the table is picked by that node.
                TracePath(p, q, p == from->EntryNode ? a : b, previous.Edges, false);
            }
        }
        best.push_back(visit);
    }
    // ExpandPaths puts pass-through visits between the units, so the ends are fitted again for the
    // new neighbours.
    if (travel) {
        m_r.ExpandPaths(best);
        for (auto it = best.begin(); it != best.end() && std::next(it) != best.end(); ++it) {
            auto next = std::next(it);
            ClosestPoints(
                it->WFObject->OutlinesList.front(), next->WFObject->OutlinesList.front(), it->End, next->Start);
        }
    }
}

// Without travel, every visit that is not final goes. With a limit of 0 or less, as under library
// rules, all of them stay.
void CWFResequencer::Run::DropPassThroughs()
{
    Sequence& best = m_r.BestSequence;
    if (!m_options.travelThroughObjects) {
        best.remove_if([](const CStitchObject& visit) { return !visit.Final; });
        return;
    }
    const double limit = TravelLimit();
    if (limit <= 0.0)
        return;
    // Nothing is placed before these. Once they are gone the loop below starts on a final visit,
    // and it moves from one final visit to the next.
    while (!best.empty() && !best.front().Final)
        best.pop_front();
    for (auto placed = best.begin(); placed != best.end();) {
        auto runStart = std::next(placed);
        auto runEnd = runStart;
        while (runEnd != best.end() && !runEnd->Final)
            ++runEnd;
        if (runStart == runEnd) {
            placed = runEnd;
            continue;
        }
        // A stretch of pass-throughs stays whole or goes whole. With a limit of 30, gaps of 10
        // before it and 45 after it remove it, and the two placed objects then meet at their
        // closest points. A stretch at the very end has only its first gap tested.
        const bool nearStart = placed->End.Distance(runStart->Start) <= limit;
        const bool nearEnd = runEnd == best.end() || std::prev(runEnd)->End.Distance(runEnd->Start) <= limit;
        if (!nearStart || !nearEnd) {
            best.erase(runStart, runEnd);
            if (runEnd != best.end())
                ClosestPoints(placed->WFObject->OutlinesList.front(), runEnd->WFObject->OutlinesList.front(),
                    placed->End, runEnd->Start);
        }
        placed = runEnd;
    }
}

// Turns the best sequence into objects in m_placed: final visits give their own design objects,
// the others give travel where the limit allows it.
void CWFResequencer::Run::Place(int group)
{
    Sequence& best = m_r.BestSequence;
    CColorInfo travelColour;
    bool haveColour = false;
    // Travel takes the colour of the first unit that still holds a design object; records of cut
    // walks hold none.
    for (const CStitchObject& visit : best) {
        const auto& list = visit.WFObject->OutlinesList;
        const auto holder = std::find_if(list.rbegin(), list.rend(), [](const CWFOutlines* r) { return r->Object; });
        if (holder != list.rend()) {
            travelColour = (*holder)->Object->GetLastColorInfo();
            haveColour = true;
            break;
        }
    }
    const CStitchObject* lastPlaced = nullptr;
    const CStitchObject* previous = nullptr;
    std::vector<const CStitchObject*> placedColumns;
    for (CStitchObject& visit : best) {
        CWFObject* object = visit.WFObject;
        if (visit.Final) {
            // ApplyToDesignObjects reads these three, so they are set before the call.
            object->Start = visit.Start;
            object->End = visit.End;
            object->Reversed = visit.Reversed;
            object->ApplyToDesignObjects();
            auto insert = [this](const CWFOutlines* record) {
                if (record->Object)
                    InsertOwned(record->Object);
            };
            // A reversed unit also hands over its objects from last to first, as a merged walk is
            // sewn backwards as a whole.
            if (visit.Reversed)
                std::for_each(object->OutlinesList.rbegin(), object->OutlinesList.rend(), insert);
            else
                std::for_each(object->OutlinesList.begin(), object->OutlinesList.end(), insert);
            if (m_options.columnPairs && object->TypeCode == kColumnCode) {
                for (const CStitchObject* earlier : placedColumns) {
                    // The earlier column should by the relation be sewn after this one but was
                    // placed before it. The two are appended one after the other, the earlier
                    // placed first, so the list is read in twos.
                    if (object->Successors.Contains(earlier->WFObject)) {
                        m_options.columnPairs->push_back(earlier->WFObject->FirstObject());
                        m_options.columnPairs->push_back(object->FirstObject());
                    }
                }
                placedColumns.push_back(&visit);
            }
            lastPlaced = &visit;
        } else if (m_options.travelThroughObjects
            && (TravelLimit() <= 0.0 || !previous || visit.Start.Distance(previous->End) < TravelLimit())) {
            // The gap is measured from the visit before, whether or not that visit produced an
            // object.
            if (auto travel = m_r.CreateTravelThrough(object, visit.Start, visit.End, m_defaults, false)) {
                if (haveColour)
                    travel->SetColorInfo(&travelColour, 0);
                if (auto* line = dynamic_cast<CVectorObject*>(travel.get()); line && lastPlaced)
                    line->SetLineColor(lastPlaced->WFObject->OutlinesList.front()->ColourKey);
                Insert(std::move(travel));
            }
        }
        previous = &visit;
    }
    // Objects without a record have no place in the sequence and follow the placed ones of their
    // group.
    for (const auto& [object, objectGroup] : m_unrecorded)
        if (objectGroup == group)
            InsertOwned(object);
}

// A colour change goes between two groups, never after the last, and only if the objects taken
// from the list had one.
void CWFResequencer::Run::AddColourChange(int group)
{
    if (m_options.mode == ResequenceOptions::kLetterUnderlay || group >= m_finalGroup || !m_colourChangeSeen)
        return;
    if (m_options.mergeColours && m_r.VectorMode)
        return;
    if (m_options.libraryRules) {
        Insert(std::make_unique<CColorChange>());
        return;
    }
    // The change takes the colours of the next group's first record that has an object; if there
    // is none, no change is inserted.
    for (const auto& record : m_r.Outlines) {
        if (record->ColourGroup != group + 1 || !record->Object)
            continue;
        auto change = std::make_unique<CColorChange>();
        const CColorInfo colour = record->Object->GetColorInfoCopy();
        change->SetColorInfo(&colour, 0);
        Insert(std::move(change));
        return;
    }
}

void CWFResequencer::Run::Finish()
{
    // What the new order leaves out of the run goes (travel-path mode) or follows it; what stood after the
    // run's last object stays behind it.
    for (int position = 0; position <= m_tail; ++position) {
        // Placed and destroyed objects yield null, so what remains is handled in its old order.
        std::unique_ptr<COutlines> left = m_r.Take(m_pool[position]);
        if (!left)
            continue;
        if (m_options.mode == ResequenceOptions::kTravelPath && position <= m_last) {
            // The caller receives the removed objects if it gave a list for them; otherwise they
            // end here.
            if (m_options.removed)
                m_options.removed->push_back(std::move(left));
            continue;
        }
        m_placed.push_back(std::move(left));
    }
    // This is where the constructor cut the list, so the objects in front of the run keep their
    // places.
    m_objects.insert(m_objects.begin() + m_first, std::make_move_iterator(m_placed.begin()),
        std::make_move_iterator(m_placed.end()));
    m_placed.clear();
}

// Goes through the pool in its old order, so the objects return as they stood, each made object
// directly in front of its anchor. What was destroyed is passed over.
void CWFResequencer::Run::Restore(std::vector<std::pair<COutlines*, std::unique_ptr<COutlines>>> before)
{
    ObjectList restored;
    for (COutlines* object : m_pool) {
        for (auto& [anchor, made] : before)
            if (anchor == object && made)
                restored.push_back(std::move(made));
        if (auto taken = m_r.Take(object))
            restored.push_back(std::move(taken));
    }
    m_objects.insert(m_objects.begin() + m_first, std::make_move_iterator(restored.begin()),
        std::make_move_iterator(restored.end()));
}

} // namespace corvantia
