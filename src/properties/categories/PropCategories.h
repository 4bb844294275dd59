#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvantia {

class CListDef;
class CValueDef;

/// The flag bit of a definition that is cleared when a group declares the same key again.
inline constexpr int kFirstDeclarationFlag = 0x1;

/// A named group of typed value definitions within a category, such as "Underlay" in "Fill". The group owns its
/// definitions.
class PropGroup {
public:
    explicit PropGroup(const std::string& groupName);
    ~PropGroup();
    PropGroup(const PropGroup&) = delete;
    PropGroup& operator=(const PropGroup&) = delete;

    /// Finds the definition of a key or, unless the kind is kFindOnlyValue, creates one of that kind, and counts
    /// its use; null for a key that is absent and not to be made, or for a kind outside the value classes.
    CValueDef* GetValueDef(const std::string& key, int kind, int flags);

    /// A length definition with the given value; returns 1.
    int DeclareUnits(const std::string& key, double value, int flags);

    /// An enumeration definition with the given value and list; returns 1.
    int DeclareEnum(const std::string& key, int value, CListDef* list, int flags);

    /// Opens an existing definition, so that new keys become its members; 1 when found, 0 when not.
    int OpenExisting(const std::string& key);

    /// Closes the innermost open definition; returns 1.
    int CloseLast();

    int UseCount(const CValueDef* definition) const;

    /// The definitions open for members, innermost last.
    std::vector<CValueDef*> openStack;
    std::string name;
    std::string displayName;
    /// While set, new definitions are added to the open definition's members or to the top-level list.
    int defining = 0;
    int order;
    std::unordered_map<std::string, CValueDef*> byKey;
    std::unordered_map<const CValueDef*, int> useCounts;
    /// The top-level definitions in declaration order.
    std::vector<CValueDef*> topLevel;
    std::uint32_t mark = 1;

private:
    std::vector<std::unique_ptr<CValueDef>> m_owned;
};

/// One category of the property tree ("Stitch", "Fill", "Lettering") with its groups.
class PropCategory {
public:
    explicit PropCategory(const std::string& categoryName);

    /// Finds or creates a group; the group takes over the category's mark.
    PropGroup& GetGroup(const std::string& groupName);

    std::uint32_t word = 0;
    std::string name;
    std::string displayName;
    std::map<std::string, std::unique_ptr<PropGroup>> groups;
    std::uint32_t mark = 1;
    int order;
};

/// The categories by name. Every category fetched takes over the map's mark.
class PropCategoryMap {
public:
    PropCategory& GetCategory(const std::string& categoryName);

    std::map<std::string, std::unique_ptr<PropCategory>> categories;
    std::uint32_t mark = 0;
};

/// The group in which a design object declares its stitch type: "Type" of the category "Fill".
PropGroup& FillTypeGroup(PropCategoryMap& categories);

} // namespace corvantia
