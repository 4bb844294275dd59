#include "properties/categories/PropCategories.h"

#include "properties/values/ValueDef.h"

#include <algorithm>
#include <string_view>

namespace corvantia {

namespace {

struct NamedOrder {
    std::string_view name;
    int order;
};

// Categories and groups are shown in descending order; unknown names take the default.
constexpr NamedOrder kCategoryOrders[] = {{"Stitch", 10}, {"Fill", 9}, {"Lettering", 8}};
constexpr int kDefaultCategoryOrder = 0;

constexpr NamedOrder kGroupOrders[]
    = {{"Type", 10}, {"Underlay", 9}, {"PullComp", 8}, {"CapAndMiter", 7}, {"Effects", 6}, {"TieParams", 5},
        {"Filter", 1}, {"Letter", 10}, {"Spacing", 9}, {"Stitching", 8}, {"Monogram", 7}, {"GroupNames", 6}};
constexpr int kDefaultGroupOrder = 10;

template <std::size_t N> int OrderOf(const NamedOrder (&table)[N], const std::string& name, int fallback)
{
    const auto found
        = std::find_if(std::begin(table), std::end(table), [&](const NamedOrder& e) { return e.name == name; });
    return found == std::end(table) ? fallback : found->order;
}

constexpr const char* kFillCategory = "Fill";
constexpr const char* kTypeGroup = "Type";

} // namespace

PropGroup::PropGroup(const std::string& groupName)
    : name(groupName), displayName(groupName), order(OrderOf(kGroupOrders, groupName, kDefaultGroupOrder))
{
}

PropGroup::~PropGroup() = default;

CValueDef* PropGroup::GetValueDef(const std::string& key, int kind, int flags)
{
    CValueDef* definition = nullptr;
    if (const auto found = byKey.find(key); found != byKey.end()) {
        if (kind == kFindOnlyValue)
            return found->second;
        definition = found->second;
    } else {
        if (kind == kFindOnlyValue || kind < 0 || kind > kBoolValue)
            return nullptr;
        m_owned.push_back(MakeValueDef(kind));
        definition = m_owned.back().get();
        definition->names = std::make_unique<ValueDefNames>(ValueDefNames{key, key, {}});
        byKey[key] = definition;
    }

    const auto counted = useCounts.find(definition);
    if (counted != useCounts.end()) {
        definition->flags &= ~kFirstDeclarationFlag;
        ++counted->second;
        return definition;
    }
    definition->flags = flags;
    useCounts[definition] = 1;
    if (defining) {
        if (!openStack.empty())
            openStack.back()->items.push_back(definition);
        else
            topLevel.push_back(definition);
    }
    return definition;
}

int PropGroup::DeclareUnits(const std::string& key, double value, int flags)
{
    if (CValueDef* definition = GetValueDef(key, kUnitsValue, flags); definition && definition->kind == kUnitsValue)
        static_cast<CUnitsValueDef*>(definition)->value = value;
    return 1;
}

int PropGroup::DeclareEnum(const std::string& key, int value, CListDef* list, int flags)
{
    if (CValueDef* definition = GetValueDef(key, kEnumValue, flags); definition && definition->kind == kEnumValue) {
        auto* enumeration = static_cast<CEnumValueDef*>(definition);
        enumeration->list = list;
        enumeration->value = value;
    }
    return 1;
}

int PropGroup::OpenExisting(const std::string& key)
{
    CValueDef* definition = GetValueDef(key, kFindOnlyValue, 0);
    if (!definition)
        return 0;
    openStack.push_back(definition);
    return 1;
}

int PropGroup::CloseLast()
{
    if (!openStack.empty())
        openStack.pop_back();
    return 1;
}

int PropGroup::UseCount(const CValueDef* definition) const
{
    const auto found = useCounts.find(definition);
    return found == useCounts.end() ? 0 : found->second;
}

PropCategory::PropCategory(const std::string& categoryName)
    : name(categoryName), displayName(categoryName),
      order(OrderOf(kCategoryOrders, categoryName, kDefaultCategoryOrder))
{
}

PropGroup& PropCategory::GetGroup(const std::string& groupName)
{
    std::unique_ptr<PropGroup>& group = groups[groupName];
    if (!group)
        group = std::make_unique<PropGroup>(groupName);
    group->mark = mark;
    return *group;
}

PropCategory& PropCategoryMap::GetCategory(const std::string& categoryName)
{
    std::unique_ptr<PropCategory>& category = categories[categoryName];
    if (!category)
        category = std::make_unique<PropCategory>(categoryName);
    category->mark = mark;
    return *category;
}

PropGroup& FillTypeGroup(PropCategoryMap& categories)
{
    return categories.GetCategory(kFillCategory).GetGroup(kTypeGroup);
}

} // namespace corvantia
