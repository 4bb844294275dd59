#pragma once

#include "platform/db/SqlDatabase.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {

class DDatabaseCatalog;
class DDatabaseTable;

using DStringList = std::vector<std::string>;

/// How a table joins its parent: pair i joins parent column i to child column i.
struct DJoinCondition {
    DStringList parentColumns;
    DStringList childColumns;

    void AddPair(std::string parentColumn, std::string childColumn);
    void Clear();
    /// "(parent.a = child.a AND ...)".
    std::string Format(const std::string& parent, const std::string& child) const;
};

class DTableNode;

/// The columns that identify the record a value belongs to, and the table of that record.
struct DRowKey {
    DStringList columns;
    const DTableNode* owner = nullptr;
};

/// One table of the lookup graph, which joins contacts, their orders and addresses, order items and designs.
class DTableNode {
public:
    DTableNode(DTableNode* parent, std::string name, const DDatabaseCatalog& catalog, DJoinCondition join);

    /// This node or the first of its subtree, depth first in child order, whose name is exactly the one given.
    const DTableNode* Find(const std::string& name) const;
    /// The node of that name, added below this one with the join when no node of this subtree has it.
    DTableNode& AddChild(const std::string& name, const DJoinCondition& join);
    void SetKeys(const DRowKey& key) { m_key = key; }

    /// The lowest node on the paths from this node to both; null when either is missing.
    const DTableNode* FindCommonAncestor(const std::string& a, const std::string& b) const;
    /// The nodes from this one down to the named one; empty when it is not in this subtree.
    std::vector<const DTableNode*> GetPath(const std::string& name) const;
    /// The nodes that one statement over these tables joins, each after its parent.
    std::vector<const DTableNode*> CollectJoinNodes(const std::set<std::string>& names) const;

    const std::string& Name() const { return m_name; }
    const DTableNode* Parent() const { return m_parent; }
    const DDatabaseTable* Table() const { return m_table; }
    const DJoinCondition& Join() const { return m_join; }
    const DRowKey& Key() const { return m_key; }

private:
    bool PathTo(const std::string& name, std::vector<const DTableNode*>& path) const;

    DTableNode* m_parent;
    std::string m_name;
    const DDatabaseTable* m_table;
    const DDatabaseCatalog& m_catalog;
    std::vector<std::unique_ptr<DTableNode>> m_children;
    DJoinCondition m_join;
    DRowKey m_key;
};

/// The fixed graph: contacts at the root with their orders, the orders' items and their designs, and addresses.
std::unique_ptr<DTableNode> MakeLookupGraph(const DDatabaseCatalog& catalog);

using DColumnName = std::pair<std::string, std::string>;

struct DLookupConditionText {
    std::string table;
    std::string field;
    std::string value;
};

/// One statement of a lookup: its text, the values bound to its placeholders in order, and the columns it selects.
struct DLookupStatement {
    std::string text;
    std::vector<SqlValue> values;
    /// Every column in select order, key columns included.
    std::vector<DColumnName> selectList;
    /// The columns asked for, in the order asked.
    std::vector<DColumnName> requested;
};

/// The statement that selects the columns over the rows where every condition holds; none when a table is not in
/// the graph, a field is not in the catalogue, or a date or number value is malformed. Conditions compare with
/// LIKE: in a text, "*" stands for any run of characters and "?" for one; a condition on NOTES matches anywhere.
std::optional<DLookupStatement> BuildLookupStatement(const DTableNode& root, const std::vector<DColumnName>& columns,
    const std::vector<DLookupConditionText>& conditions);

/// Days since 30 December 1899 of a date written month/day/year or year-month-day; none when it is no date.
std::optional<double> ParseLookupDate(const std::string& text);

} // namespace corvantia
