#pragma once

#include "platform/serial/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace corvantia {

class COutlines;
using OutlineList = std::vector<COutlines*>;

/// One named selection group: a number that the user sees as "#n" and the objects that carry it, in the order in
/// which they joined. The group only looks at its members; the designs own them.
class CGroup : public CObject {
public:
    static constexpr int CurrentSchema = 2;
    /// Files of older program versions store groups whose members are not read back.
    static constexpr int MembersNotKeptSchema = 1;

    CGroup() = default;
    explicit CGroup(int number) : m_nNumber(number) { }

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    int Number() const { return m_nNumber; }
    OutlineList& Members() { return m_members; }
    const OutlineList& Members() const { return m_members; }
    bool Holds(const COutlines* object) const;
    /// Takes the object out of the member list; false when it was not there.
    bool Remove(const COutlines* object);

private:
    int m_nNumber = -1;
    OutlineList m_members;
};

/// The selection groups of one document. A group is no container: each member carries the group's number
/// (`COutlines::GetNameIndex`, negative for none), and the set lists the members of each number. An object may
/// carry a number that names no group; it counts as ungrouped.
class CSelGroups {
public:
    static constexpr int CurrentSchema = 1;
    static constexpr int NoGroup = -1;

    CSelGroups();
    ~CSelGroups();
    CSelGroups(CSelGroups&&) noexcept;
    CSelGroups& operator=(CSelGroups&&) noexcept;

    const std::vector<std::unique_ptr<CGroup>>& Groups() const { return m_groups; }
    int NextNumber() const { return m_nNextNumber; }

    /// The members of the group with that number, or null.
    OutlineList* FindList(int number);
    CGroup* FindGroup(int number);
    /// Removes and deletes the first group with that number; its members keep their numbers.
    int DeleteGroup(int number);
    /// Makes the objects one group and answers its number, or -1 when nothing changed: a whole group with loose
    /// objects takes them in; any other mixture leaves its old groups and forms a new group.
    int GroupObjects(const OutlineList& objects);
    /// Clears the number of every grouped object and takes it out of its group; groups left empty go. Answers
    /// how many objects had a number.
    int UngroupObjects(const OutlineList& objects);
    /// Takes the objects out of their groups; they keep their numbers. Groups left empty go. Answers the count.
    int RemoveObjects(const OutlineList& objects);
    /// The same for objects that may no longer exist: each is looked for in the group of the number beside it,
    /// and only its address is compared.
    int RemoveObjects(const OutlineList& objects, const std::vector<int>& numbers);
    /// Takes one object out of its group and clears its number; the only member of a group keeps its number and
    /// the group goes (answer 0). An ungrouped object answers 0.
    int RemoveObject(COutlines* object);
    /// Puts every numbered object back into the group of its number, making the group when it is missing.
    /// Answers how many objects were appended.
    int AttachObjects(const OutlineList& objects);
    /// Adds the objects to the group of that number, made when missing, and gives them the number.
    int AddToGroup(int number, const OutlineList& objects);
    /// Keeps the groups of the listed numbers, deletes the others and makes an empty group for each listed
    /// number that has none.
    void SetGroupNumbers(std::span<const int> numbers);

    /// Takes out of their groups the members that the document no longer holds (`live` lists what it holds) or
    /// that carry another number now; a group left empty by that goes. No other member pointer is read.
    void DropMissingMembers(const OutlineList& live);

    /// The schema that the set stores in the archive: none for a version that knows no groups.
    static std::uint32_t StoreSchema(const CArchive& ar);
    /// The class archive form: schema, the groups as object references, the next number. Groups without
    /// members are dropped before storing.
    void Serialize(CArchive& ar);

private:
    /// Deletes the group at the position.
    void Erase(std::size_t index);
    /// The group's position, or -1.
    int IndexOf(int number) const;
    CGroup& FindOrAppend(int number);

    int m_nNextNumber = 1;
    std::vector<std::unique_ptr<CGroup>> m_groups;
};

/// Makes the group classes known by name to the class archive.
void RegisterSelGroupClasses();

} // namespace corvantia
