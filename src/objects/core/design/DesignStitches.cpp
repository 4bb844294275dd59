/*
 * Generates the stitches of a design's children and presents those children as one sewing
 * sequence, so that stitch indexes, trims, ties, end points and output records follow child order.
 * Colour changes and trims are children as well, but the search for the design's end points passes
 * over them. InsertTrim adds and removes automatic trims in the child list itself, whereas the
 * output methods also write colour changes and trims that merely follow from two neighbours.
 * Counts and indexes are summed from the children at each call, not stored.
 */
#include "objects/core/design/Design.h"

#include "fillengine/parallel/ParallelObjects.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StatusInfo.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace corvantia {

namespace {

bool IsColorChangeOrTrim(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim;
}

// A trim for which this is false is treated by InsertTrim like any other child and is never
// removed there.
bool IsAutomaticTrim(const COutlines& object)
{
    const auto* trim = dynamic_cast<const CTrim*>(&object);
    return trim && trim->IsAutomatic();
}

/// An automatic trim sews in the last colour of the object before it: a trim in a colour of its own would sew as
/// two colour changes around it.
void SewInColourOf(COutlines& trim, const COutlines& previous)
{
    const CColorInfo colour = previous.GetLastColorInfo();
    trim.SetColorInfo(&colour, 0);
}

/// A new automatic trim that takes its parameters from the object before it, and its last colour.
std::unique_ptr<CTrim> MakeAutomaticTrim(const COutlines& previous)
{
    auto trim = std::make_unique<CTrim>(true, nullptr);
    trim->CopyParamsFrom(previous);
    // Type and colour are set after the parameters are copied, so that nothing taken over from the
    // object before can replace them.
    trim->m_stitchParam.m_nObjectType = ObjectTypeCode::kTrim;
    SewInColourOf(*trim, previous);
    return trim;
}

/// Generates the objects together on the shared worker pool, each with prompts of its own, and then gives what
/// they said to the prompts in force, in object order; false, generating none, for fewer than two objects or when
/// the process may run on one processor only.
bool GenerateTogether(const std::vector<COutlines*>& objects, int mode)
{
    const int workers = objects.size() > 1 ? AvailableProcessors() : 1;
    if (workers <= 1)
        return false;
    // One recorder per object, all made before the work starts: each task writes to its own
    // element, and the vector does not grow while tasks hold references into it.
    std::vector<RecordingPrompts> said(objects.size());
    WorkerPool::Run(static_cast<int>(objects.size()), workers, [&](int index) {
        const ThreadPromptsScope prompts(said[static_cast<std::size_t>(index)]);
        objects[static_cast<std::size_t>(index)]->GenerateStitches(mode);
    });
    // Replayed after the run, on the calling thread, so the order of the messages does not depend
    // on which worker finished first.
    for (const RecordingPrompts& prompts : said)
        for (const PromptMessage& message : prompts.Messages())
            CurrentPrompts().Ask(message);
    return true;
}

} // namespace

void CDesign::GenerateStitches(int mode)
{
    // Stitches edited one by one are the object's own until its outline is edited again.
    constexpr int kStitchesEditedByHand = 1;
    // An object edited by hand is still due when it has no stitches, as there is then nothing of
    // the user's to overwrite.
    const auto due = [](const COutlines& object) {
        return object.GetEditingStitches() != kStitchesEditedByHand || object.Stitches().empty();
    };
    std::vector<COutlines*> alone;
    std::vector<COutlines*> rest;
    for (auto& child : m_children)
        if (due(*child))
            (child->GeneratesAlone() ? alone : rest).push_back(child.get());
    // Objects that generate alone do so together; the rest follow one by one, in order, as they may read others.
    if (GenerateTogether(alone, mode)) {
        for (COutlines* object : rest)
            object->GenerateStitches(mode);
    } else {
        // Nothing has been generated at this point, so both kinds are handled here, in child
        // order.
        for (auto& child : m_children)
            if (due(*child))
                child->GenerateStitches(mode);
    }
    // The copies come after the children, whose stitches they repeat.
    for (auto& copy : m_repeatList) {
        copy->SetBaseDesign(this);
        copy->GenerateStitches(mode);
    }
}

// Repeat copies are not counted. GetStitch numbers stitches in the same way, so its valid indexes
// run from 0 to this total less one.
int CDesign::GetStitchCount() const
{
    int total = 0;
    for (const auto& child : m_children)
        total += child->GetStitchCount();
    return total;
}

// The cursor is thrown away, so each call searches from the first child; a loop over many stitches
// is better off keeping a cursor of its own.
CExpandedPoint* CDesign::GetStitch(int index)
{
    StitchCursor cursor;
    return GetStitch(index, cursor);
}

// The cursor remembers the child that held the last stitch and the index at which that child
// begins. With children of 100 and 50 stitches, index 120 is found as stitch 20 of the second with
// base 100, and 121 is then asked of that child directly. The cursor holds a plain pointer, so it
// must not be used after children are removed or their stitch counts change.
CExpandedPoint* CDesign::GetStitch(int index, StitchCursor& cursor)
{
    if (cursor.object) {
        // Relies on the child answering null for an index outside its own range, a negative one
        // included; the search then starts over from the first child.
        if (CExpandedPoint* hit = cursor.object->GetStitch(index - cursor.base))
            return hit;
        cursor = StitchCursor();
    }
    int base = 0;
    for (auto& child : m_children) {
        const int count = child->GetStitchCount();
        if (index >= base && index < base + count) {
            CExpandedPoint* stitch = child->GetStitch(index - base);
            if (!cursor.object) {
                cursor.object = child.get();
                cursor.base = base;
            }
            return stitch;
        }
        base += count;
    }
    return nullptr;
}

int CDesign::ClampStitchIndex(const CExpandedPoint* stitch) const
{
    int before = 0;
    for (const auto& child : m_children) {
        const int count = child->GetStitchCount();
        const int answer = child->ClampStitchIndex(stitch);
        // An answer below the child's own count means that the stitch was placed in this child.
        // Position 6 in the second child, after a first one of 100 stitches, gives 106; if no
        // child claims the stitch, the result is the total count.
        if (answer < count)
            return before + answer;
        before += count;
    }
    return before;
}

COutlines* CDesign::GetLastChild() const
{
    return m_children.empty() ? nullptr : m_children.back().get();
}

// Returns the answer of the first child alone, because the connection into this design lies
// outside its list: an enclosing design that gets a nonzero answer puts the trim in front of this
// one.
int CDesign::InsertTrim(COutlines* previous)
{
    // Automatic trims are bookkeeping of this design: the ones still needed stay (in the colour of the object
    // before them, which may have changed), the others go, and every connection that needs one and has none gets
    // a new one.
    std::vector<COutlines*> unneeded;
    COutlines* p = previous;
    COutlines* trimBefore = nullptr;
    for (auto& child : m_children) {
        if (IsAutomaticTrim(*child)) {
            // A trim counts as unneeded until the object after it asks for one, and pop_back then
            // takes back exactly the trim pushed last. Of two automatic trims in a row only the
            // second can stay, and one at the end of the list goes.
            unneeded.push_back(child.get());
            trimBefore = child.get();
            continue;
        }
        if (trimBefore && child->InsertTrim(p)) {
            unneeded.pop_back();
            if (p)
                SewInColourOf(*trimBefore, *p);
        }
        trimBefore = nullptr;
        p = child.get();
    }

    std::vector<std::unique_ptr<COutlines>> unlinked;
    // Done after the walk, since taking children out during it would upset the loop. The trims are
    // destroyed when unlinked goes out of scope.
    for (COutlines* trim : unneeded)
        unlinked.push_back(TakeChild(trim));

    int result = 0;
    p = previous;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        COutlines* child = m_children[i].get();
        if (i == 0) {
            result = child->InsertTrim(p);
        } else if (!IsAutomaticTrim(*child) && p && child->InsertTrim(p)) {
            m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(i), MakeAutomaticTrim(*p));
            // The new trim took position i and moved the child to i + 1; without this step the
            // loop would visit the same child again. The child pointer stays good, as the list
            // moves only the owning pointers.
            ++i;
        }
        p = child;
    }
    m_bBoundsValid = 0;
    return result;
}

int CDesign::UpdateTies(COutlines* previous, int force)
{
    int result = 0;
    COutlines* p = previous;
    for (auto& child : m_children) {
        // Every child is called even after one has reported a change, and the results are merged
        // bit by bit.
        result |= child->UpdateTies(p, force);
        p = child.get();
    }
    return result;
}

void CDesign::UpdateTieOff(int force)
{
    if (COutlines* last = GetLastChild())
        last->UpdateTieOff(force);
}

// Null when no child other than a colour change or trim has stitches. The end points are then both
// the default point, so RepeatAlongPath measures a distance of 0 and turns to the bounds.
const COutlines* CDesign::FirstSewingChild() const
{
    for (const auto& child : m_children)
        if (!IsColorChangeOrTrim(*child) && child->GetStitchCount() > 0)
            return child.get();
    return nullptr;
}

const COutlines* CDesign::LastSewingChild() const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (!IsColorChangeOrTrim(**it) && (*it)->GetStitchCount() > 0)
            return it->get();
    return nullptr;
}

IntPoint CDesign::GetFirstStitchPoint() const
{
    const COutlines* child = FirstSewingChild();
    return child ? child->GetFirstStitchPoint() : IntPoint{};
}

IntPoint CDesign::GetLastStitchPoint() const
{
    const COutlines* child = LastSewingChild();
    return child ? child->GetLastStitchPoint() : IntPoint{};
}

IntPoint CDesign::GetFirstOutputPoint() const
{
    return GetFirstStitchPoint();
}

IntPoint CDesign::GetLastOutputPoint() const
{
    return GetLastStitchPoint();
}

int CDesign::EmitCondensedOutput(CondensedList& list)
{
    const std::size_t before = list.size();
    const COutlines* p = nullptr;
    for (auto& child : m_children) {
        COutlines& q = *child;
        const int qType = q.ObjectType();
        if (p) {
            const int pType = p->ObjectType();
            const bool colourChanges = CColorInfo::IsDifferent(p->GetLastColorInfo(), q.GetColorInfoCopy());
            if (colourChanges && pType != ObjectTypeCode::kColorChange && qType != ObjectTypeCode::kColorChange) {
                // Written to the output only; no child is added. At most one function is inserted
                // per connection, and a colour change takes precedence over a trim.
                CColorChange().EmitCondensedFunction(list);
            } else if (q.InsertTrim(const_cast<COutlines*>(p)) && !IsColorChangeOrTrim(*p) && !IsColorChangeOrTrim(q)) {
                CTrim(false, nullptr).EmitCondensedFunction(list);
            }
        }
        if (IsColorChangeOrTrim(q))
            q.EmitCondensedFunction(list);
        else
            q.EmitCondensedOutput(list);
        p = &q;
    }
    return list.size() > before ? 1 : 0;
}

// Unlike EmitCondensedOutput, this adds no trims between neighbours; trims appear only where they
// are children.
int CDesign::GetColumnOutline(CondensedList& list)
{
    const std::size_t before = list.size();
    const COutlines* p = nullptr;
    for (auto& child : m_children) {
        COutlines& q = *child;
        if (p && !IsColorChangeOrTrim(*p) && !IsColorChangeOrTrim(q)
            && CColorInfo::IsDifferent(p->GetLastColorInfo(), q.GetColorInfoCopy()))
            CColorChange().EmitCondensedFunction(list);
        if (IsColorChangeOrTrim(q))
            q.EmitCondensedFunction(list);
        else
            q.AppendCondensedRecords(list);
        p = &q;
    }
    return list.size() > before ? 1 : 0;
}

int CDesign::EmitCondensedFunction(CondensedList& list)
{
    const std::size_t before = list.size();
    const COutlines* p = nullptr;
    for (auto& child : m_children) {
        if (p && CColorInfo::IsDifferent(p->GetLastColorInfo(), child->GetColorInfoCopy()))
            CColorChange().EmitCondensedFunction(list);
        child->EmitCondensedFunction(list);
        p = child.get();
    }
    return list.size() > before ? 1 : 0;
}

// Goes through the children alone, so the stitches of the repeat copies are not appended here.
void CDesign::AppendStitches(StitchArray& out)
{
    for (auto& child : m_children)
        child->AppendStitches(out);
}

void CDesign::AddStitchCounts(const StitchCounters& counters)
{
    for (auto& child : m_children)
        child->AddStitchCounts(counters);
}

void CDesign::AddToColorSequence(CStatusInfo& statistics)
{
    for (auto& child : m_children)
        child->AddToColorSequence(statistics);
}

void CDesign::AddChildrenToColorSequence(CStatusInfo& statistics, const OutlineList* list)
{
    // Cleared first, so that repeated calls do not add up. With a list, only its objects are
    // counted, in list order; a null list means the whole design.
    statistics.ClearAccumulated();
    if (list) {
        for (COutlines* object : *list)
            object->AddToColorSequence(statistics);
        return;
    }
    AddToColorSequence(statistics);
}

void CDesign::WriteExpanded(CExpandedSave& saver, int withTies)
{
    for (auto& child : m_children)
        child->WriteExpanded(saver, withTies);
}

} // namespace corvantia
