/*
 * Turns requested columns and conditions into one SELECT over a fixed tree of tables rooted at
 * DCONTACT. MakeLookupGraph builds the tree, in which every node knows its parent, its join to
 * that parent and the key that identifies its record. BuildLookupStatement checks each name
 * against tree and catalogue, converts each condition's text to a value of the field's type, and
 * asks CollectJoinNodes for the smallest set of tables that connects those named. Names are
 * written into the text, while values are left as "?" and passed along in the same order. Input
 * that can't be understood gives an empty optional.
 */
#include "designdb/LookupQuery.h"

#include "designdb/DatabaseCatalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr double kCurrencyScale = 10000.0;
constexpr char kLikeEscape = '\\';

/// Days from 1 January 1970 to the civil date (proleptic Gregorian).
long long DaysFromCivil(long long year, unsigned month, unsigned day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    year -= month <= 2;
    // Division rounds toward zero, so negative years are shifted by 399 to land in the right
    // 400-year era.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // The fraction yields the days before a month counted from March. For 30 December 1899 the
    // month index is 9, giving 275 + 30 - 1 = 304, and the function returns -25569.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

bool IsLeap(long long year)
{
    // 1900 is no leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(long long year, unsigned month)
{
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; ParseLookupDate tests that first.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

/// Splits "a<sep>b<sep>c" into three whole numbers.
bool ThreeNumbers(const std::string& text, char separator, long long (&parts)[3])
{
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // from_chars takes a minus sign but no blanks or plus sign, so negative parts get through
        // here and are left to the caller's range check.
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        if (error != std::errc() || next == at)
            return false;
        at = next;
        if (i < 2) {
            if (at == end || *at != separator)
                return false;
            ++at;
        }
    }
    // Text after the third number makes the whole string invalid.
    return at == end;
}

std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" is refused. from_chars also reads "inf" and
    // "nan", which the last test rejects.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// The LIKE pattern of a value typed with "*" and "?" as wildcards; the engine's own wildcards and the escape
/// character stand for themselves.
std::string LikePattern(const std::string& value)
{
    std::string pattern;
    for (const char c : value) {
        if (c == '*')
            pattern += '%';
        else if (c == '?')
            pattern += '_';
        else {
            // Typed "50%*" becomes "50\%%": an escaped percent sign, then the wildcard.
            if (c == '%' || c == '_' || c == kLikeEscape)
                pattern += kLikeEscape;
            pattern += c;
        }
    }
    return pattern;
}

/// A price as the database stores it, in ten-thousandths; none when that does not fit the stored integer.
std::optional<SqlValue> CurrencyValue(std::int64_t whole)
{
    constexpr auto kScale = static_cast<std::int64_t>(kCurrencyScale);
    // Compares with the limit divided by the scale, because multiplying first could already
    // overflow. The largest price accepted is 922337203685477.
    if (whole > std::numeric_limits<std::int64_t>::max() / kScale
        || whole < std::numeric_limits<std::int64_t>::min() / kScale)
        return std::nullopt;
    return SqlValue(whole * kScale);
}

std::optional<SqlValue> CurrencyValue(double number)
{
    // The bound is a power of two, so it is exact as a double; every scaled value below it converts.
    constexpr double kLimit = 9223372036854775808.0;
    // Rounds to the nearest ten-thousandth, halves upward; 12.5 becomes 125000.
    const double scaled = std::floor(number * kCurrencyScale + 0.5);
    // Written as a negated range so that NaN fails too. The upper bound is excluded because 2^63
    // itself doesn't fit the integer.
    if (!(scaled >= -kLimit && scaled < kLimit))
        return std::nullopt;
    return SqlValue(static_cast<std::int64_t>(scaled));
}

bool IsText(std::int16_t type)
{
    return type == kDaoText || type == kDaoMemo;
}

/// The value bound for a condition on a field of that type; none when the text does not fit the type.
std::optional<SqlValue> ConditionValue(const DDatabaseField& field, const std::string& value)
{
    if (IsText(field.type)) {
        const std::string pattern = LikePattern(value);
        // Notes match anywhere in the text, so "blue" becomes "%blue%"; other text fields must
        // match the pattern as a whole.
        return field.name == "NOTES" ? SqlValue("%" + pattern + "%") : SqlValue(pattern);
    }
    if (field.type == kDaoDate) {
        // Dates are bound as a day count, the form ParseLookupDate returns.
        if (const auto date = ParseLookupDate(value))
            return SqlValue(*date);
        return std::nullopt;
    }
    std::int64_t whole = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), whole);
    // A whole number is tried first to keep all its digits. One too large for 64 bits fails here
    // and goes on to be read as a double.
    const bool isWhole = !value.empty() && error == std::errc() && end == value.data() + value.size();
    if (isWhole && field.type != kDaoCurrency)
        return SqlValue(whole);
    const auto number = ParseNumber(value);
    if (!number)
        return std::nullopt;
    // "12" is scaled in integers and stays exact as 120000; only prices with a fraction go through
    // floating point.
    if (field.type == kDaoCurrency)
        return isWhole ? CurrencyValue(whole) : CurrencyValue(*number);
    return SqlValue(*number);
}

const DDatabaseField* FieldOf(const DTableNode& root, const std::string& table, const std::string& field)
{
    // A node whose name the catalogue doesn't have carries no table, so its fields count as
    // unknown.
    const DTableNode* node = root.Find(table);
    return node && node->Table() ? node->Table()->FindField(field) : nullptr;
}

std::string JoinText(const std::vector<const DTableNode*>& nodes)
{
    // Needs at least one node, and each later node's parent must come before it, as
    // CollectJoinNodes arranges.
    std::string joins = nodes.front()->Name();
    for (size_t i = 1; i < nodes.size(); ++i) {
        const DTableNode& node = *nodes[i];
        joins += " LEFT JOIN " + node.Name() + " ON " + node.Join().Format(node.Parent()->Name(), node.Name()) + ")";
    }
    // One bracket is opened for every join and closed after its condition, so the joins nest to
    // the left: ((A LEFT JOIN B ON (...)) LEFT JOIN C ON (...)).
    return std::string(nodes.size() - 1, '(') + joins;
}

} // namespace

void DJoinCondition::AddPair(std::string parentColumn, std::string childColumn)
{
    // The two lists run in parallel; Format pairs them by index, so they must always grow and
    // shrink together.
    parentColumns.push_back(std::move(parentColumn));
    childColumns.push_back(std::move(childColumn));
}

void DJoinCondition::Clear()
{
    parentColumns.clear();
    childColumns.clear();
}

std::string DJoinCondition::Format(const std::string& parent, const std::string& child) const
{
    std::string text = "(";
    for (size_t i = 0; i < parentColumns.size(); ++i) {
        if (i > 0)
            text += " AND ";
        text += parent + "." + parentColumns[i] + " = " + child + "." + childColumns[i];
    }
    return text + ")";
}

// The table is looked up by m_name because name has been moved from by then. Members are
// initialised in the order they are declared, so m_name has to be declared before m_table and
// m_join is independent of both.
DTableNode::DTableNode(DTableNode* parent, std::string name, const DDatabaseCatalog& catalog, DJoinCondition join)
    : m_parent(parent), m_name(std::move(name)), m_table(catalog.FindTable(m_name)), m_catalog(catalog),
      m_join(std::move(join))
{
}

const DTableNode* DTableNode::Find(const std::string& name) const
{
    if (m_name == name)
        return this;
    for (const auto& child : m_children)
        if (const DTableNode* found = child->Find(name))
            return found;
    return nullptr;
}

DTableNode& DTableNode::AddChild(const std::string& name, const DJoinCondition& join)
{
    // A name occurs once at or below a node: adding it again returns the existing node and ignores
    // the new join.
    if (const DTableNode* found = Find(name))
        return const_cast<DTableNode&>(*found);
    m_children.push_back(std::make_unique<DTableNode>(this, name, m_catalog, join));
    // The reference stays valid when more children are added, since the list holds pointers to
    // nodes; MakeLookupGraph relies on this for its key owners.
    return *m_children.back();
}

bool DTableNode::PathTo(const std::string& name, std::vector<const DTableNode*>& path) const
{
    // On success the path runs from this node to the named one. On failure each step removes
    // itself, leaving the path as it was.
    path.push_back(this);
    if (m_name == name)
        return true;
    for (const auto& child : m_children)
        if (child->PathTo(name, path))
            return true;
    path.pop_back();
    return false;
}

std::vector<const DTableNode*> DTableNode::GetPath(const std::string& name) const
{
    std::vector<const DTableNode*> path;
    PathTo(name, path);
    return path;
}

const DTableNode* DTableNode::FindCommonAncestor(const std::string& a, const std::string& b) const
{
    const auto toA = GetPath(a);
    const auto toB = GetPath(b);
    const DTableNode* common = nullptr;
    // Both paths start at this node, and the last node they share is the answer: DCONTACT for
    // DADDRESS and DDESIGN, DORDER for DORDER and DORDER_ITEM.
    for (size_t i = 0; i < toA.size() && i < toB.size() && toA[i] == toB[i]; ++i)
        common = toA[i];
    return toA.empty() || toB.empty() ? nullptr : common;
}

std::vector<const DTableNode*> DTableNode::CollectJoinNodes(const std::set<std::string>& names) const
{
    const DTableNode* anchor = nullptr;
    // Folds the names into their nearest common ancestor, which becomes the first table of the
    // FROM clause. A single name is its own anchor and needs no join.
    for (const std::string& name : names)
        anchor = anchor ? FindCommonAncestor(anchor->Name(), name) : Find(name);
    std::vector<const DTableNode*> nodes;
    if (!anchor)
        return nodes;
    // Tables lying between are pulled in as well. DADDRESS and DDESIGN give DCONTACT, DADDRESS,
    // DORDER, DORDER_ITEM, DDESIGN, with each parent ahead of its children.
    for (const std::string& name : names)
        for (const DTableNode* node : anchor->GetPath(name))
            if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
                nodes.push_back(node);
    return nodes;
}

std::unique_ptr<DTableNode> MakeLookupGraph(const DDatabaseCatalog& catalog)
{
    const auto joinOn = [](const char* column) {
        DJoinCondition join;
        join.AddPair(column, column);
        return join;
    };
    auto root = std::make_unique<DTableNode>(nullptr, "DCONTACT", catalog, DJoinCondition{});
    root->SetKeys({{"CONTACT_ID"}, root.get()});
    DTableNode& order = root->AddChild("DORDER", joinOn("CONTACT_ID"));
    order.SetKeys({{"ORDER_ID"}, &order});
    DTableNode& item = order.AddChild("DORDER_ITEM", joinOn("ORDER_ID"));
    // An item is identified by its order, and an address below by its contact. The key column is
    // read from the node's own table, so it must exist there too.
    item.SetKeys({{"ORDER_ID"}, &order});
    DTableNode& design = item.AddChild("DDESIGN", joinOn("DESIGN_ID"));
    design.SetKeys({{"DESIGN_ID"}, &design});
    DTableNode& address = root->AddChild("DADDRESS", joinOn("CONTACT_ID"));
    address.SetKeys({{"CONTACT_ID"}, root.get()});
    return root;
}

std::optional<double> ParseLookupDate(const std::string& text)
{
    long long parts[3] = {};
    long long year = 0, month = 0, day = 0;
    // A failed attempt may leave some parts filled, which does no harm because a successful second
    // attempt sets all three.
    if (ThreeNumbers(text, '/', parts)) {
        month = parts[0];
        day = parts[1];
        year = parts[2];
    } else if (ThreeNumbers(text, '-', parts)) {
        year = parts[0];
        month = parts[1];
        day = parts[2];
    } else
        return std::nullopt;
    constexpr long long kLastYear = 9999;
    constexpr long long kFirstYear = 100;
    // Years below 100 are refused, so "5/6/24" isn't taken for a year of this century. The month
    // is tested before DaysInMonth uses it.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, static_cast<unsigned>(month)))
        return std::nullopt;
    // Day 0 is 30 December 1899, so 1/1/1900 gives 2.
    const long long oleEpoch = DaysFromCivil(1899, 12, 30);
    return static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - oleEpoch);
}

std::optional<DLookupStatement> BuildLookupStatement(const DTableNode& root, const std::vector<DColumnName>& columns,
    const std::vector<DLookupConditionText>& conditions)
{
    DLookupStatement statement;
    std::set<std::string> tables;
    for (const auto& [table, field] : columns) {
        // Names can't be bound as parameters, so only those found in the tree and catalogue reach
        // the text.
        if (!FieldOf(root, table, field))
            return std::nullopt;
        tables.insert(table);
    }
    std::string where;
    for (const DLookupConditionText& condition : conditions) {
        const DDatabaseField* field = FieldOf(root, condition.table, condition.field);
        if (!field)
            return std::nullopt;
        auto value = ConditionValue(*field, condition.value);
        if (!value)
            return std::nullopt;
        // A table used only in a condition must be joined too.
        tables.insert(condition.table);
        where += where.empty() ? " WHERE " : " AND ";
        where += "(" + condition.table + "." + condition.field + " LIKE ?";
        where += IsText(field->type) ? std::string(" ESCAPE '") + kLikeEscape + "')" : std::string(")");
        // Appended in step with the "?" just written, since binding goes by position.
        statement.values.push_back(std::move(*value));
    }
    const auto nodes = root.CollectJoinNodes(tables);
    // Happens when neither columns nor conditions are given. Conditions without columns do get
    // through and leave an empty select list.
    if (nodes.empty())
        return std::nullopt;

    std::string select = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) {
        select += (i > 0 ? "," : "") + columns[i].first + "." + columns[i].second;
        statement.selectList.push_back(columns[i]);
        statement.requested.push_back(columns[i]);
    }
    std::set<std::string> keyed;
    for (const auto& column : columns) {
        // The key columns follow the requested ones, once per table, so that GetNextRow can tell
        // which record a value belongs to.
        if (!keyed.insert(column.first).second)
            continue;
        for (const std::string& key : root.Find(column.first)->Key().columns) {
            select += "," + column.first + "." + key;
            statement.selectList.emplace_back(column.first, key);
        }
    }
    statement.text = select + " FROM " + JoinText(nodes) + where;
    return statement;
}

} // namespace corvantia
