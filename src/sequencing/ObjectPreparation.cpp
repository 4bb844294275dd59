/*
 * Reshapes the sewing units before the order is searched and writes the chosen ends back
 * afterwards. Walks are cut where columns or fills cover them, neighbouring walks are joined, and
 * groups of the same colour are merged where no object between them forbids it. Cutting and colour
 * merging read the Predecessors and Successors relations, so the overlaps must have been found
 * first. Units point to records owned by Outlines, and records point to design objects that the
 * resequencer keeps.
 */
#include "sequencing/Resequencer.h"

#include "colors/Oru4Palette.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingEnds.h"
#include "sequencing/SequencingSupport.h"

#include <algorithm>
#include <iterator>

namespace corvantia {

namespace {

using CWFObject = CWFResequencer::CWFObject;
using CWFOutlines = CWFResequencer::CWFOutlines;

/// A covered walk is looked at every this many units.
constexpr double kCoverSampleStep = 5.0;
/// Consecutive walks whose gap is below this are sewn as one.
constexpr double kWalkJoinDistance = 50.0;

bool IsCover(const CWFObject* object)
{
    return object->TypeCode == CWFResequencer::kColumnCode || object->TypeCode == CWFResequencer::kFillCode;
}

/// The columns and fills that a walk runs under: those sewn after it, and with `bothWays` those before it.
std::vector<CWFObject*> CoversOf(const CWFObject& walk, bool bothWays, bool directOnly)
{
    std::vector<CWFObject*> covers;
    auto collect = [&](const CWFResequencer::CRelation& relation) {
        for (const auto& [object, value] : relation.Entries())
            if (IsCover(object) && (!directOnly || value >= -1))
                covers.push_back(object);
    };
    // A cover found in both relations is listed twice. The callers only ask whether there is a
    // cover or whether one holds a point, so this changes nothing.
    collect(walk.Successors);
    if (bothWays)
        collect(walk.Predecessors);
    return covers;
}

// The cheap bounds test comes first, and a cover is judged by the segments of its first record.
bool InsideAnyCover(const CPoint2D& point, const CWFObject& walk, const std::vector<CWFObject*>& covers)
{
    for (const CWFObject* cover : covers) {
        if (!cover->Bounds.Intersects(walk.Bounds) || cover->OutlinesList.empty())
            continue;
        if (CWFResequencer::PointInPolygon(point, cover->OutlinesList.front()->Segments, false))
            return true;
    }
    return false;
}

/// The stretches of sample indices that lie outside every cover.
std::vector<std::pair<int, int>> OutsideRuns(const std::vector<bool>& inside)
{
    // Pairs hold the first and last outside index. Samples out, out, in, out, in give (0,1) and
    // (3,3); in, out, out gives (1,2). A last sample that is the only one outside opens no run,
    // and no samples give no runs.
    std::vector<std::pair<int, int>> runs;
    const int last = static_cast<int>(inside.size()) - 1;
    int open = -1;
    for (int m = 0; m <= last; ++m) {
        if (open < 0) {
            if (!inside[m] && m != last)
                open = m;
            continue;
        }
        if (inside[m]) {
            runs.emplace_back(open, m - 1);
            open = -1;
        } else if (m == last) {
            runs.emplace_back(open, m);
            open = -1;
        }
    }
    return runs;
}

} // namespace

// Returns whether walks were cut, which tells OrderGroup to find the overlaps again. With
// `dropWhole` a covered walk leaves Objects uncut and does not count as a change.
bool CWFResequencer::SplitWalksOverFills(const CPrjDefaults* defaults, bool dropWhole)
{
    bool changed = false;
    for (auto it = Objects.begin(); it != Objects.end();) {
        auto next = std::next(it);
        CWFObject* walk = it->get();
        COutlines* design = walk->FirstObject();
        if (walk->TypeCode != kWalkCode || !design || CoversOf(*walk, CoverBothWays, true).empty()) {
            it = next;
            continue;
        }
        // Only the unit goes; its design object stays in keeping, and Finish later finds it as
        // left over.
        if (dropWhole) {
            Objects.erase(it);
            it = next;
            continue;
        }
        // A walk that has not worked out its path yet cannot be told apart under the fills: it stays whole.
        const CMeasuredPath path = MeasuredPathOf(PathPointsOf(*design));
        if (path.GetPointCount() < 2) {
            it = next;
            continue;
        }
        changed = true;
        const double length = path.GetTotalLength();
        // Rounded down, so samples lie at least 5 units apart: a length of 23 gives 4 steps of
        // 5.75 and 5 samples. At a count of 0 no sample is taken, so the divisions by `count` are
        // not reached.
        const int count = static_cast<int>(length / kCoverSampleStep);
        // Direct covers decided whether the walk is cut at all; where it is cut depends on the
        // indirect ones too.
        const std::vector<CWFObject*> covers = CoversOf(*walk, CoverBothWays, false);
        std::vector<bool> inside;
        for (int m = 0; count > 0 && m <= count; ++m)
            inside.push_back(InsideAnyCover(path.GetPointAtDistance(m * length / count, 0), *walk, covers));
        const int colourKey = walk->OutlinesList.front()->ColourKey;

        for (const auto& [from, to] : OutsideRuns(inside)) {
            // Sample indices become distances along the path: with length 23 and 4 steps, the run
            // (0,1) covers 0 to 5.75.
            const double g = from * length / count;
            const double h = to * length / count;
            std::unique_ptr<COutlines> run = LibraryRules ? MakePathTravel(path, g, h, design, defaults, false)
                                                          : CreateTravelRun(path, g, h, design, defaults, false);
            if (!run)
                continue;
            auto record = std::make_unique<CWFOutlines>();
            record->TypeCode = kWalkCode;
            record->Start = path.GetPointAtDistance(g, 0);
            record->End = path.GetPointAtDistance(h, 0);
            record->Bounds = BoundsOfObject(*run, 0);
            const DigitizePtArray& points = PathPointsOf(*run);
            // Coinciding points make no segment, and a piece left without segments is dropped
            // together with its run.
            for (std::size_t k = 1; k < points.size(); ++k)
                if (points[k - 1].GetPoint() != points[k].GetPoint())
                    record->Segments.push_back({points[k - 1].GetPoint(), points[k].GetPoint()});
            if (record->Segments.empty())
                continue;
            record->Object = Keep(std::move(run));
            record->ColourGroup = CurrentGroup;
            record->ColourKey = colourKey;
            // The unit keeps a plain pointer to the record. Moving the owning pointer into
            // Outlines does not move the record, so the pointer stays good.
            auto piece = WrapRecord(record.get());
            Outlines.push_back(std::move(record));
            // Pieces take the walk's place in path order. `next` was fixed before the insertions,
            // so they are not visited again.
            Objects.insert(it, std::move(piece));
        }
        // The record stays in Outlines with a null Object, which is why users of records test for
        // one.
        Destroy(design);
        walk->OutlinesList.front()->Object = nullptr;
        Objects.erase(it);
        it = next;
    }
    // The new records were appended without an index, so the whole list is numbered again.
    if (changed)
        for (std::size_t k = 0; k < Outlines.size(); ++k)
            Outlines[k]->Index = static_cast<int>(k);
    return changed;
}

// The earlier walk goes into the later one, whose turn comes next, so a chain of close walks
// collapses in one pass. The design objects stay separate; the unit just holds several records,
// the earlier walk's first.
void CWFResequencer::MergeAdjacentWalks()
{
    for (auto it = Objects.begin(); it != Objects.end();) {
        auto next = std::next(it);
        if (next == Objects.end())
            break;
        CWFObject* p = it->get();
        CWFObject* q = next->get();
        if (p->TypeCode == kWalkCode && q->TypeCode == kWalkCode && p->End.Distance(q->Start) < kWalkJoinDistance) {
            q->OutlinesList.insert(q->OutlinesList.begin(), p->OutlinesList.begin(), p->OutlinesList.end());
            q->Start = p->Start;
            Objects.erase(it);
        }
        it = next;
    }
}

// Returns the highest group number left, or -1 without objects. It also renumbers the groups
// without gaps and puts Outlines into the new order of the objects.
int CWFResequencer::MergeColourGroups(COru4Palette* palette, int firstColourIndex)
{
    using Group = std::vector<std::unique_ptr<CWFObject>>;
    std::vector<Group> groups;
    std::vector<int> keys;
    for (auto& object : Objects) {
        // Neighbours with the same key form one group: keys 5, 5, 3, 5 give three groups with the
        // keys 5, 3, 5. An object without records counts as key -1.
        const int key = object->OutlinesList.empty() ? -1 : object->OutlinesList.front()->ColourKey;
        if (groups.empty() || keys.back() != key) {
            groups.emplace_back();
            keys.push_back(key);
        }
        groups.back().push_back(std::move(object));
    }
    Objects.clear();

    auto follows = [](const Group& group, const CWFObject* e, bool successors) {
        return std::any_of(group.begin(), group.end(),
            [&](const auto& member) { return (successors ? member->Successors : member->Predecessors).Contains(e); });
    };
    std::vector<int> removed;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (std::size_t j = i + 1; j < groups.size() && !groups[i].empty(); ++j) {
            if (groups[j].empty() || keys[j] != keys[i])
                continue;
            // `a` means that something in between must be sewn after group i, `b` that something
            // in between must be sewn before group j.
            bool a = false;
            bool b = false;
            for (std::size_t between = i + 1; between < j; ++between) {
                for (const auto& e : groups[between]) {
                    a = a || follows(groups[i], e.get(), true);
                    b = b || follows(groups[j], e.get(), false);
                }
            }
            Group* target = nullptr;
            std::size_t emptied = 0;
            // With groups keyed 5, 3, 5, the third moves forward into the first unless the second
            // must precede it. Failing that, the first moves back into the third, unless the
            // second must follow it. If both bind, the two stay apart.
            if (!b) {
                target = &groups[i];
                emptied = j;
            } else if (!a) {
                target = &groups[j];
                emptied = i;
            } else {
                continue;
            }
            for (auto& member : groups[emptied])
                target->push_back(std::move(member));
            groups[emptied].clear();
            removed.push_back(static_cast<int>(emptied) + firstColourIndex);
        }
    }
    // Colours are removed from the highest index down, so that a removal does not shift the
    // indices still to come.
    std::sort(removed.begin(), removed.end());
    if (palette)
        for (auto index = removed.rbegin(); index != removed.rend(); ++index)
            palette->RemoveColors(*index, 1);

    std::vector<std::unique_ptr<CWFOutlines>> records;
    // Taking a record leaves a null slot in Outlines; the sweep at the end gathers what is still
    // there.
    auto takeRecord = [this, &records](CWFOutlines* record) {
        for (auto& owned : Outlines)
            if (owned.get() == record) {
                records.push_back(std::move(owned));
                return;
            }
    };
    int number = 0;
    for (Group& group : groups) {
        if (group.empty())
            continue;
        for (auto& object : group) {
            object->ColourGroup = number;
            for (CWFOutlines* record : object->OutlinesList) {
                record->ColourGroup = number;
                takeRecord(record);
            }
            Objects.push_back(std::move(object));
        }
        // Emptied groups take no number: if groups 0 and 2 remain, they become 0 and 1.
        ++number;
    }
    // Records that no unit holds any more (markers, walks cut away) stay owned behind the others.
    for (auto& owned : Outlines)
        if (owned)
            records.push_back(std::move(owned));
    Outlines = std::move(records);
    return number - 1;
}

// The unit's Start, End and Reversed must be set first. Walks are placed record by record, as a
// merged unit holds several with ends of their own; columns and fills take the ends of the unit.
void CWFResequencer::CWFObject::ApplyToDesignObjects()
{
    auto place = [](COutlines& design, const CPoint2D& start, const CPoint2D& end) {
        DigitizePoint* first = SewingStartPoint(design);
        DigitizePoint* last = SewingEndPoint(design);
        // Both points must exist, otherwise neither is moved.
        if (!first || !last)
            return;
        first->SetPoint(start);
        last->SetPoint(end);
    };
    switch (TypeCode) {
    case kWalkCode:
        for (CWFOutlines* record : OutlinesList) {
            COutlines* design = record->Object;
            if (!design)
                continue;
            if (Reversed) {
                // The points are turned round and the wireframe worked out again before the ends
                // are placed, with the record's End now serving as the start.
                design->MainPoints().Reverse();
                design->CalcWireframeAt(CPoint2D(), 4);
            }
            // A manual object can be turned round, but its ends are not moved.
            if (design->ObjectType() == ObjectTypeCode::kManual)
                continue;
            place(*design, Reversed ? record->End : record->Start, Reversed ? record->Start : record->End);
        }
        break;
    case kColumnCode:
        // A unit made of several column records keeps the ends that its objects have.
        if (OutlinesList.size() <= 1 && FirstObject())
            place(*FirstObject(), Start, End);
        break;
    case kFillCode:
        if (FirstObject())
            place(*FirstObject(), Start, End);
        break;
    default:
        break;
    }
}

} // namespace corvantia
