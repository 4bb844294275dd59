#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvantia {

/// The table of an enumerated property: item names and their numbers, in the order they were added.
class CListDef {
public:
    /// An empty list.
    explicit CListDef(int styleFlag);

    /// A list built from a text of comma-separated name and number pairs, such as "No,0,Yes,1".
    CListDef(std::string_view text, int styleFlag);

    virtual ~CListDef() = default;
    CListDef(const CListDef&) = delete;
    CListDef& operator=(const CListDef&) = delete;

    virtual void EnsureFilled() { }

    /// Enters the pair; a repeated name or number replaces the earlier entry of the map it repeats in.
    virtual void AddItem(const std::string& name, int value);

    /// The name of a number, or an empty text.
    virtual std::string GetItemName(int value);

    /// The number of a name, or kNoListValue.
    virtual int GetItemValue(const std::string& name);

    virtual bool IsDynamic() const { return false; }

    /// The names in the order they were added.
    const std::vector<std::string>& ItemNames() const { return m_itemNames; }

    int StyleFlag() const { return m_styleFlag; }
    bool IsBuiltFromText() const { return m_builtFromText; }

protected:
    void ClearItems();

private:
    void BuildFromText(std::string_view text);

    int m_styleFlag;
    std::vector<std::string> m_itemNames;
    std::unordered_map<std::string, int> m_valueByName;
    std::map<int, std::string> m_nameByValue;
    bool m_builtFromText = false;
};

/// A list whose items are filled on first use through a callback, with one extra item besides them: the
/// object's current choice.
class CDynamicListDef final : public CListDef {
public:
    using FillCallback = void (*)(CDynamicListDef* list, void* userData);

    CDynamicListDef(
        FillCallback fill, int extraValue, std::string extraText, void* userData, int currentValue, int styleFlag);

    void EnsureFilled() override;
    std::string GetItemName(int value) override;
    int GetItemValue(const std::string& name) override;
    bool IsDynamic() const override { return true; }

    /// Adds an item; a data word other than -1 is kept in the item data.
    void AddItemWithData(const std::string& name, int value, int data);

    /// Returns the list to unfilled, so that the next lookup fills it again; the extra item stays.
    void Reset();

    /// Makes the list own a bit of the custom-list change mask: a lookup that finds the bit set clears it and
    /// fills the list again. -1 (the start) owns none.
    void SetChangeBit(int bit) { m_changeBit = bit; }

    /// Set by the creator and not read by the list.
    std::string callerText;
    /// The text of the object's current choice; kMixedText once a selection's choices differ.
    std::string extraItemText;
    int extraItemValue;
    /// The object's current value; kMixedInt once a selection's values differ.
    int currentValue;

    const std::vector<int>& ItemData() const { return m_itemData; }
    bool IsFilled() const { return m_filled; }

private:
    bool m_filled = false;
    int m_changeBit = -1;
    FillCallback m_fill;
    void* m_userData;
    std::vector<int> m_itemData;
};

/// The program-wide word by which the pattern library tells the lists filled from its patterns that they changed.
/// Each such list owns one bit of it.
namespace CustomListChanges {
/// Every bit; the library sets them all after it takes in a pattern.
inline constexpr std::uint32_t kAllBits = 0xFFFF;
/// Sets every bit, then tells the listener.
void MarkAll();
/// Who hears of every change besides the lists, on the thread that made it: one listener, or none with null.
using Listener = void (*)(void* context);
void SetListener(Listener listener, void* context);
/// Takes the listener away when it is still the one of that context.
void ClearListener(void* context);
/// Whether the bit is set; it is clear afterwards.
bool TakeBit(int bit);
std::uint32_t Mask();
} // namespace CustomListChanges

/// A fixed list built from a text, kept in the program-wide shared lists until DeleteSharedListDefs.
CListDef* CreateSharedListDef(std::string_view text, int styleFlag);

/// Deletes every shared list; when the program ends.
void DeleteSharedListDefs();

/// The shared list "No,0,Yes,1", made on the first call.
CListDef* YesNoList();

/// The shared list "Off,0,On,1", made on the first call.
CListDef* OnOffList();

} // namespace corvantia
