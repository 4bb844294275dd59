/*
 * Keeps numbered groups of objects and stores them in an archive. Membership is recorded twice, in
 * the group's member list and as the name index of the object, where a negative index means no
 * group. GroupObjects, UngroupObjects and AddToGroup change both sides, while DeleteGroup and the
 * RemoveObjects overloads change the lists alone. AttachObjects fills the lists from the objects'
 * numbers. The collection owns its groups, but the groups hold plain pointers to their members, so
 * DropMissingMembers has to run before pointers to deleted objects are used.
 */
#include "objects/editing/SelGroups.h"

#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <unordered_set>

namespace corvantia {

namespace {

/// Older program versions: the oldest knows no groups, the later ones the layout whose members are not read.
constexpr std::uint16_t kGroupDownLevel[] = {UnsavableSchema, 1, 1, 1, 1, 1, 1};

CObject* CreateGroup()
{
    return new CGroup();
}

// Zero is a group number like any other.
bool IsNumbered(const COutlines* object)
{
    return object->GetNameIndex() >= 0;
}

} // namespace

std::uint32_t CSelGroups::StoreSchema(const CArchive& ar)
{
    const int index = ar.GetDownRevIndex();
    if (index < 0)
        return CurrentSchema;
    // An index beyond the table uses its last row: with seven rows, index 9 reads row 6.
    const std::size_t row = std::min<std::size_t>(static_cast<std::size_t>(index), std::size(kGroupDownLevel) - 1);
    return kGroupDownLevel[row];
}

const CRuntimeClass CGroup::classRecord{
    "CGroup", VersionableSchema | CGroup::CurrentSchema, &CreateGroup, &CObject::classRecord, kGroupDownLevel};

bool CGroup::Holds(const COutlines* object) const
{
    return std::find(m_members.begin(), m_members.end(), object) != m_members.end();
}

// Takes out the first entry with this pointer. The object is not touched, so its number is left to
// the caller.
bool CGroup::Remove(const COutlines* object)
{
    const auto found = std::find(m_members.begin(), m_members.end(), object);
    if (found == m_members.end())
        return false;
    m_members.erase(found);
    return true;
}

// The layout is the schema word, the member count, the members and then the group number. Storing
// and loading must keep this order, and an unknown schema throws before anything is read or
// written.
void CGroup::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsLoading() ? ar.GetObjectSchema() : ar.StoreSchemaOf(classRecord);
    if (schema == NoSchema)
        return;
    if (schema != MembersNotKeptSchema && schema != CurrentSchema)
        throw CArchiveException(
            ar.IsLoading() ? CArchiveException::badSchema : CArchiveException::badIndex, "group: unknown layout");
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(schema);
        // An older version's file holds its designs in another form, so the members are not referred to there.
        const OutlineList none;
        // For the older layout the count becomes 0, and the number still follows in its usual
        // place.
        const OutlineList& members = schema == CurrentSchema ? m_members : none;
        ar.WriteCount(members.size());
        for (const COutlines* member : members)
            ar.WriteObject(member);
        ar << static_cast<std::int32_t>(m_nNumber);
        return;
    }
    ar.ReadValue<std::int32_t>(); // the stored schema word; the class tag's schema decides
    // A member is a back reference of at least two bytes.
    const std::size_t count = ar.ReadCount(2);
    // Members are collected aside, so a read that throws leaves the group's present list as it
    // was.
    OutlineList members;
    for (std::size_t i = 0; i < count; ++i) {
        // A member that the designs did not store before is no object of the document: it is read and dropped.
        std::unique_ptr<CObject> stray;
        CObject* member = ar.ReadReferencedObject(&COutlines::classRecord, stray);
        if (member && !stray)
            members.push_back(static_cast<COutlines*>(member));
    }
    m_nNumber = ar.ReadValue<std::int32_t>();
    // The members had to be read even if they are not kept, because the group number comes after
    // them.
    if (schema == MembersNotKeptSchema)
        members.clear();
    m_members = std::move(members);
}

CSelGroups::CSelGroups() = default;
CSelGroups::~CSelGroups() = default;
CSelGroups::CSelGroups(CSelGroups&&) noexcept = default;
CSelGroups& CSelGroups::operator=(CSelGroups&&) noexcept = default;

int CSelGroups::IndexOf(int number) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->Number() == number)
            return static_cast<int>(i);
    return -1;
}

// Destroys the group but not its members. Later groups move down by one, so positions found
// earlier must be looked up again.
void CSelGroups::Erase(std::size_t index)
{
    m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(index));
}

// The groups are allocated one by one, so the returned reference stays valid when more are
// appended and ends when this group is erased.
CGroup& CSelGroups::FindOrAppend(int number)
{
    if (CGroup* group = FindGroup(number))
        return *group;
    return *m_groups.emplace_back(std::make_unique<CGroup>(number));
}

OutlineList* CSelGroups::FindList(int number)
{
    CGroup* group = FindGroup(number);
    return group ? &group->Members() : nullptr;
}

CGroup* CSelGroups::FindGroup(int number)
{
    const int index = IndexOf(number);
    return index < 0 ? nullptr : m_groups[static_cast<std::size_t>(index)].get();
}

// Returns 0 whether or not the group existed. The objects keep their numbers, so AttachObjects
// would create the group again.
int CSelGroups::DeleteGroup(int number)
{
    if (const int index = IndexOf(number); index >= 0)
        Erase(static_cast<std::size_t>(index));
    return 0;
}

// Returns the number of the group that was made or extended, or NoGroup if nothing changed. If
// group 3 is A and B, then A, B and C put C into group 3, while A and C take A out of it and form
// a new group. The list must not name an object twice, since members are counted.
int CSelGroups::GroupObjects(const OutlineList& objects)
{
    if (objects.empty())
        return NoGroup;
    int loose = 0;
    int number = NoGroup;
    int memberCount = 0;
    bool mixed = false;
    for (const COutlines* object : objects) {
        const int own = object->GetNameIndex();
        if (own < 0)
            ++loose;
        else if (number < 0) {
            number = own;
            memberCount = 1;
        } else if (own == number)
            ++memberCount;
        else {
            // The counts are incomplete from here on, but a mixed selection does not use them.
            mixed = true;
            break;
        }
    }
    CGroup* whole = !mixed && number >= 0 ? FindGroup(number) : nullptr;
    if (whole && memberCount == static_cast<int>(whole->Members().size())) {
        // The selection is exactly one existing group, so there is nothing to do.
        if (loose == 0)
            return NoGroup;
        for (COutlines* object : objects)
            if (!IsNumbered(object)) {
                whole->Members().push_back(object);
                object->SetNameIndex(number);
            }
        return number;
    }
    // Has to come before the new numbers are set, since the old number is what leads to the group
    // an object must leave.
    UngroupObjects(objects);
    const int made = m_nNextNumber++;
    CGroup& group = *m_groups.emplace_back(std::make_unique<CGroup>(made));
    for (COutlines* object : objects) {
        group.Members().push_back(object);
        object->SetNameIndex(made);
    }
    return made;
}

// Returns how many objects had a number, including those whose group no longer exists.
int CSelGroups::UngroupObjects(const OutlineList& objects)
{
    int count = 0;
    for (COutlines* object : objects) {
        const int number = object->GetNameIndex();
        if (number < 0)
            continue;
        ++count;
        object->SetNameIndex(NoGroup);
        const int index = IndexOf(number);
        if (index < 0)
            continue;
        CGroup& group = *m_groups[static_cast<std::size_t>(index)];
        group.Remove(object);
        // The position is looked up anew for the next object because this shifts the groups behind
        // it.
        if (group.Members().empty())
            Erase(static_cast<std::size_t>(index));
    }
    return count;
}

int CSelGroups::RemoveObjects(const OutlineList& objects)
{
    std::vector<int> numbers;
    numbers.reserve(objects.size());
    for (const COutlines* object : objects)
        numbers.push_back(object->GetNameIndex());
    return RemoveObjects(objects, numbers);
}

// Finds the groups by the numbers passed in and compares the objects by pointer without reading
// them. The lists are matched by position and the surplus of the longer one is ignored. Only
// entries really removed are counted.
int CSelGroups::RemoveObjects(const OutlineList& objects, const std::vector<int>& numbers)
{
    int count = 0;
    for (std::size_t i = 0; i < objects.size() && i < numbers.size(); ++i) {
        const int index = numbers[i] < 0 ? -1 : IndexOf(numbers[i]);
        if (index < 0)
            continue;
        CGroup& group = *m_groups[static_cast<std::size_t>(index)];
        if (!group.Remove(objects[i]))
            continue;
        ++count;
        if (group.Members().empty())
            Erase(static_cast<std::size_t>(index));
    }
    return count;
}

int CSelGroups::RemoveObject(COutlines* object)
{
    if (!object || !IsNumbered(object))
        return 0;
    const int index = IndexOf(object->GetNameIndex());
    if (index >= 0) {
        CGroup& group = *m_groups[static_cast<std::size_t>(index)];
        if (group.Holds(object) && group.Members().size() == 1) {
            Erase(static_cast<std::size_t>(index));
            return 0;
        }
        group.Remove(object);
    }
    // This is also reached when no group has the number, so a leftover number is cleared too.
    object->SetNameIndex(NoGroup);
    return 1;
}

// Creates groups that do not exist yet. Objects already listed are skipped, so a second call with
// the same list adds nothing and returns 0.
int CSelGroups::AttachObjects(const OutlineList& objects)
{
    int count = 0;
    for (COutlines* object : objects) {
        if (!IsNumbered(object))
            continue;
        CGroup& group = FindOrAppend(object->GetNameIndex());
        if (group.Holds(object))
            continue;
        group.Members().push_back(object);
        ++count;
    }
    return count;
}

// The objects must not belong to a group yet: they are appended without a check for duplicates and
// are not taken out of another group. An empty list still creates the group and returns 1.
int CSelGroups::AddToGroup(int number, const OutlineList& objects)
{
    if (number < 0)
        return 0;
    CGroup& group = FindOrAppend(number);
    for (COutlines* object : objects) {
        group.Members().push_back(object);
        object->SetNameIndex(number);
    }
    return 1;
}

// Leaves one group for each distinct number. With groups 1 and 2 and the numbers 2 and 5, group 1
// goes, group 2 keeps its members and group 5 starts empty.
void CSelGroups::SetGroupNumbers(std::span<const int> numbers)
{
    std::erase_if(m_groups, [numbers](const std::unique_ptr<CGroup>& group) {
        return std::find(numbers.begin(), numbers.end(), group->Number()) == numbers.end();
    });
    for (int number : numbers)
        FindOrAppend(number);
}

void CSelGroups::DropMissingMembers(const OutlineList& live)
{
    const std::unordered_set<const COutlines*> alive(live.begin(), live.end());
    // Membership is decided by the live set first: a pointer that the document no longer holds is never read.
    std::erase_if(m_groups, [&alive](const std::unique_ptr<CGroup>& group) {
        OutlineList& members = group->Members();
        const std::size_t before = members.size();
        std::erase_if(members, [&alive, number = group->Number()](const COutlines* member) {
            return !alive.contains(member) || member->GetNameIndex() != number;
        });
        // A group that was empty beforehand stays, such as one that SetGroupNumbers has just made
        // and that still waits for its members.
        return members.empty() && before > 0;
    });
}

void CSelGroups::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = StoreSchema(ar);
        if (schema == NoSchema)
            return;
        // Storing removes empty groups from the collection itself, and this must happen before the
        // count is written.
        std::erase_if(m_groups, [](const std::unique_ptr<CGroup>& group) { return group->Members().empty(); });
        ar << static_cast<std::int32_t>(schema);
        ar.WriteCount(m_groups.size());
        for (const auto& group : m_groups)
            ar.WriteObject(group.get());
        ar << static_cast<std::int32_t>(m_nNextNumber);
        return;
    }
    const auto schema = ar.ReadValue<std::int32_t>();
    if (schema != CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "selection groups: unknown layout");
    const std::size_t count = ar.ReadCount(2);
    // The present groups are replaced only after everything has been read, so a damaged archive
    // that throws leaves them in place.
    std::vector<std::unique_ptr<CGroup>> groups;
    for (std::size_t i = 0; i < count; ++i)
        if (CGroup* group = ar.ReadOwnedObjectOf<CGroup>())
            groups.emplace_back(group);
    m_nNextNumber = ar.ReadValue<std::int32_t>();
    m_groups = std::move(groups);
}

void RegisterSelGroupClasses()
{
    RegisterRuntimeClass(CGroup::classRecord);
}

} // namespace corvantia
