#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CCustData;
class CListDef;

/// The kind code of a value definition.
enum ValueKind : int {
    kFindOnlyValue = -1, ///< look a definition up, create nothing
    kDoubleValue = 0,
    kUnitsValue = 1,
    kIntValue = 2,
    kStringValue = 3,
    kColorValue = 4,
    kEnumValue = 5,
    kEllipsisValue = 6,
    kComplexValue = 7,
    kBoolValue = 8,
    kCustValue = 9,
    kCollectionValue = 10,
};

/// The flags word of a definition whose value differs from the reference value it is compared with.
inline constexpr int kDiffersFromReference = 2;

/// The texts of a definition: its key, and two further texts that the store leaves empty.
struct ValueDefNames {
    std::string key;
    std::string display;
    std::string extra;
};

/// The store's record of one property key: its kind, its merged value, its flags and how many objects of a
/// selection declared it. The page builders read the fields directly.
class CValueDef {
public:
    virtual ~CValueDef();
    CValueDef(const CValueDef&) = delete;
    CValueDef& operator=(const CValueDef&) = delete;

    /// The key text, or an empty text before the names are set.
    const std::string& Key() const;
    void SetKey(std::string key);

    int flags = 0;
    std::unique_ptr<ValueDefNames> names;
    /// The items of a collection, or the definitions made or found while this one was open. Not owned.
    std::vector<CValueDef*> items;
    const int kind;
    int objectCount = 0;
    int mark = 0;
    int changed = 0;

protected:
    explicit CValueDef(int kindCode) : kind(kindCode) { }
};

class CDoubleValueDef : public CValueDef {
public:
    CDoubleValueDef() : CValueDef(kDoubleValue) { }
    double value = 0.0;

protected:
    explicit CDoubleValueDef(int kindCode) : CValueDef(kindCode) { }
};

/// A length, shown in the user's measurement units.
class CUnitsValueDef final : public CDoubleValueDef {
public:
    CUnitsValueDef() : CDoubleValueDef(kUnitsValue) { }
    /// The caller's limits record for the page builders; not owned and not read by the store.
    const void* limits = nullptr;
};

class CIntValueDef : public CValueDef {
public:
    CIntValueDef() : CValueDef(kIntValue) { }
    int value = 0;

protected:
    explicit CIntValueDef(int kindCode) : CValueDef(kindCode) { }
};

class CStringValueDef final : public CValueDef {
public:
    CStringValueDef() : CValueDef(kStringValue) { }
    std::string value;
    /// Set when the user edited the text, so that an equal text still counts as a change.
    int modified = 0;
};

class CColorValueDef final : public CIntValueDef {
public:
    CColorValueDef() : CIntValueDef(kColorValue) { }
};

/// An enumeration: a number, and a text that, when not empty, is what the pages show instead of the list's name
/// for the number.
class CEnumValueDef final : public CIntValueDef {
public:
    CEnumValueDef() : CIntValueDef(kEnumValue) { }
    /// Whether the text is the mark of an empty text chosen, which the pages show as no text.
    bool IsChosenEmpty() const;
    std::string text;
    /// Not owned.
    CListDef* list = nullptr;
};

class CEllipsisValueDef final : public CValueDef {
public:
    CEllipsisValueDef() : CValueDef(kEllipsisValue) { }
    int value = 0;
    int second = 0;
    std::string text;
};

class CComplexValueDef final : public CValueDef {
public:
    CComplexValueDef() : CValueDef(kComplexValue) { }
    std::array<int, 5> values{};
};

/// A two-state value, held like an integer.
class CBoolValueDef final : public CIntValueDef {
public:
    CBoolValueDef() : CIntValueDef(kBoolValue) { }
    int extra = 0;
};

/// A value of a class of its own, through the CCustData interface. Owns its payload.
class CCustValueDef final : public CValueDef {
public:
    CCustValueDef();
    ~CCustValueDef() override;
    std::unique_ptr<CCustData> payload;
};

/// A repeated property: its items are the values, taken in order.
class CCollectionValueDef final : public CValueDef {
public:
    static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

    CCollectionValueDef() : CValueDef(kCollectionValue) { }
    /// The index of the item to take next, or kNoItem.
    std::size_t position = kNoItem;
    /// The index at which iteration stops, or kNoItem for the end of the items.
    std::size_t endMarker = kNoItem;

    /// Moves the position to the first item.
    void Rewind() { position = items.empty() ? kNoItem : 0; }

    /// Moves the position past the item at it.
    void Advance() { position = position + 1 < items.size() ? position + 1 : kNoItem; }

    /// The number of items before the end marker.
    std::size_t CountBeforeEnd() const { return endMarker == kNoItem ? items.size() : endMarker; }
};

/// A new definition of a kind; nothing for a code outside 0 to 10.
std::unique_ptr<CValueDef> MakeValueDef(int kind);

} // namespace corvantia
