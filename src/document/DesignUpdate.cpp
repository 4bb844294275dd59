/*
 * Runs over the designs as one sewing sequence to rebuild trims, refresh connections, test sequin
 * drops and find the first sewn point. The trim rebuild and the linking carry the previously sewn
 * object from one design into the next, so the order of the list matters. The trims are listed and
 * noted before the rebuild deletes them and listed again afterwards; the difference becomes the
 * result, which callers use to drop stale pointers.
 */
#include "document/DesignUpdate.h"

#include "geometry/points/Point2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"

#include <algorithm>

namespace corvantia {

namespace {

// Former addresses are kept and compared as integers, so looking one up never goes through a
// pointer to a deleted object.
std::uintptr_t AddressOf(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

bool IsAutomaticTrim(const COutlines& object)
{
    const auto* trim = dynamic_cast<const CTrim*>(&object);
    return trim && trim->IsAutomatic();
}

/// Calls the visitor with every object of the design, groups and their members alike, in sewing order.
template <typename Visitor> void VisitObjects(const CDesign& design, Visitor&& visit)
{
    for (const auto& child : design.Children()) {
        // A group is visited before its members, so a visitor that wants only single objects has
        // to sort groups out itself.
        visit(*child);
        if (const auto* group = dynamic_cast<const CDesign*>(child.get()))
            VisitObjects(*group, visit);
    }
}

bool IsFunctionBetweenObjects(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim;
}

template <typename Visitor> void VisitObjects(const std::vector<std::unique_ptr<CDesign>>& designs, Visitor&& visit)
{
    for (const auto& design : designs)
        VisitObjects(*design, visit);
}

/// An automatic trim known by its address and its object identity: a trim made while the rebuild runs may take
/// the address of one deleted a moment before, but not its identity.
struct TrimIdentity {
    COutlines* address;
    int objectId;
    bool operator==(const TrimIdentity&) const = default;
};

std::vector<TrimIdentity> AutomaticTrimsOf(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    std::vector<TrimIdentity> trims;
    VisitObjects(designs, [&](COutlines& object) {
        if (IsAutomaticTrim(object))
            trims.push_back({&object, object.GetObjectId()});
    });
    return trims;
}

} // namespace

void RemovedTrims::Add(COutlines& trim)
{
    m_objects.push_back(AddressOf(&trim));
    // The trim must still be alive here, since its three stitch lists are read. Empty lists are
    // left out because they cover no address.
    for (const auto* stitches : {&trim.Stitches(), &trim.TieInStitches(), &trim.TieOffStitches()})
        if (!stitches->empty())
            m_stitchSpans.emplace_back(AddressOf(stitches->data()), AddressOf(stitches->data() + stitches->size()));
}

void RemovedTrims::Take(RemovedTrims&& other)
{
    m_objects.insert(m_objects.end(), other.m_objects.begin(), other.m_objects.end());
    m_stitchSpans.insert(m_stitchSpans.end(), other.m_stitchSpans.begin(), other.m_stitchSpans.end());
}

bool RemovedTrims::HoldsObject(const void* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), AddressOf(object)) != m_objects.end();
}

bool RemovedTrims::HoldsStitch(const void* stitch) const
{
    const std::uintptr_t at = AddressOf(stitch);
    // The spans are half open: one from 100 to 140 holds 100 and 139 but not 140, which lies just
    // past the last stitch.
    return std::any_of(m_stitchSpans.begin(), m_stitchSpans.end(),
        [at](const auto& span) { return at >= span.first && at < span.second; });
}

TrimRebuild RebuildAutomaticTrims(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    const std::vector<TrimIdentity> before = AutomaticTrimsOf(designs);
    // Every trim is noted now, while it can still be read: the ones that go are deleted by the rebuild.
    std::vector<RemovedTrims> notes(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        notes[i].Add(*before[i].address);

    COutlines* previous = nullptr;
    for (const auto& design : designs) {
        design->InsertTrim(previous);
        // Read after the insertion, so that it names the last child as the design now stands. A
        // design without children leaves the object of an earlier design in place.
        if (COutlines* last = design->GetLastChild())
            previous = last;
    }

    TrimRebuild result;
    const std::vector<TrimIdentity> after = AutomaticTrimsOf(designs);
    // Compares order and identity, not just the count: one trim gone and another put in elsewhere
    // also counts as moved.
    result.indicesMoved = before != after;
    // Entry i of the notes belongs to entry i of the earlier list, so only the notes of trims that
    // no longer exist are moved into the result.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (std::find(after.begin(), after.end(), before[i]) == after.end())
            result.removed.Take(std::move(notes[i]));
    return result;
}

void LinkConnections(const std::vector<std::unique_ptr<CDesign>>& designs, int connectorStitchLength)
{
    COutlines* previous = nullptr;
    for (const auto& design : designs) {
        design->LinkFromObject(connectorStitchLength, previous, nullptr);
        // The next design connects to the last direct child here that has edit flags set or is a
        // return to origin. If there is none, the object from an earlier design stays.
        for (const auto& child : design->Children())
            if (child->GetEditFlags() != 0 || child->ObjectType() == ObjectTypeCode::kReturnOrigin)
                previous = child.get();
    }
}

void TestSequinOverlaps(
    const std::vector<std::unique_ptr<CDesign>>& designs, const std::function<CSequinObject*()>& findShape)
{
    std::vector<CSequin*> drops;
    std::vector<COutlines*> others;
    VisitObjects(designs, [&](COutlines& object) {
        // Drops go into their own list and are therefore not tested against each other. Groups are
        // passed over because their members are visited singly, and objects without stitches have
        // nothing to overlap with.
        if (auto* drop = dynamic_cast<CSequin*>(&object))
            drops.push_back(drop);
        else if (!dynamic_cast<const CDesign*>(&object) && object.GetStitchCount() > 0)
            others.push_back(&object);
    });
    if (drops.empty())
        return;
    CSequinObject* shape = findShape();
    if (!shape)
        return;
    // Each drop meets each other object, so 100 drops and 50 objects make 5000 tests.
    for (CSequin* drop : drops)
        for (COutlines* other : others)
            drop->TestObjectOverlap(*other, shape);
}

std::optional<IntPoint> FirstSewnPoint(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    for (const auto& design : designs)
        for (const auto& child : design->Children())
            if (!IsFunctionBetweenObjects(*child) && child->GetStitchCount() > 0)
                return child->GetFirstStitchPoint();
    return std::nullopt;
}

} // namespace corvantia
