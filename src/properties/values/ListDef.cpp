/*
 * Holds the name and number tables behind enumerations, filled from a text, item by item or on
 * demand by a callback. In a dynamic list, looking up an ordinary item calls EnsureFilled, which
 * runs the callback on first use and again after Reset or a change mark. MarkAll sets the marks in
 * one atomic word, and a list takes its own bit at its next such lookup. The shared lists live in
 * one mutex-guarded registry until DeleteSharedListDefs, which ends every pointer handed out from
 * it.
 */
#include "properties/values/ListDef.h"

#include "platform/numbers/NumberText.h"
#include "properties/values/Markers.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace corvantia {

namespace {

constexpr int kSharedListStyle = 1;
constexpr int kNoData = -1;

struct SharedLists {
    std::mutex mutex;
    std::vector<std::unique_ptr<CListDef>> lists;
    CListDef* yesNo = nullptr;
    CListDef* onOff = nullptr;
};

SharedLists& Shared()
{
    static SharedLists shared;
    return shared;
}

std::atomic<std::uint32_t> customListChangeMask{0};
CustomListChanges::Listener customListListener = nullptr;
void* customListListenerContext = nullptr;

// Callers hold shared.mutex; this function does not lock.
CListDef* AddShared(SharedLists& shared, std::string_view text, int styleFlag)
{
    shared.lists.push_back(std::make_unique<CListDef>(text, styleFlag));
    return shared.lists.back().get();
}

} // namespace

CListDef::CListDef(int styleFlag) : m_styleFlag(styleFlag)
{
}

CListDef::CListDef(std::string_view text, int styleFlag) : m_styleFlag(styleFlag), m_builtFromText(true)
{
    BuildFromText(text);
}

void CListDef::BuildFromText(std::string_view text)
{
    // Pairs of a name and the number that follows its comma; a trailing name without a number is ignored.
    for (;;) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            return;
        const std::string name(text.substr(0, comma));
        // For "No,0,Yes,1" the first round has the name No and the rest "0,Yes,1"; "Yes,1" is left
        // for the second round, which finds no further comma and ends.
        const std::string_view rest = text.substr(comma + 1);
        AddItem(name, LeadingInteger(rest));
        const std::size_t next = rest.find(',');
        if (next == std::string_view::npos)
            return;
        text = rest.substr(next + 1);
    }
}

void CListDef::AddItem(const std::string& name, int value)
{
    // Adding Yes with 1 and then with 2 makes the name give 2, while both numbers still give Yes
    // and the name list holds it twice.
    m_valueByName[name] = value;
    m_nameByValue[value] = name;
    m_itemNames.push_back(name);
}

std::string CListDef::GetItemName(int value)
{
    EnsureFilled();
    const auto found = m_nameByValue.find(value);
    return found == m_nameByValue.end() ? std::string() : found->second;
}

int CListDef::GetItemValue(const std::string& name)
{
    EnsureFilled();
    const auto found = m_valueByName.find(name);
    return found == m_valueByName.end() ? kNoListValue : found->second;
}

void CListDef::ClearItems()
{
    m_itemNames.clear();
    m_valueByName.clear();
    m_nameByValue.clear();
}

CDynamicListDef::CDynamicListDef(
    FillCallback fill, int extraValue, std::string extraText, void* userData, int current, int styleFlag)
    : CListDef(styleFlag), extraItemText(std::move(extraText)), extraItemValue(extraValue), currentValue(current),
      m_fill(fill), m_userData(userData)
{
}

void CDynamicListDef::EnsureFilled()
{
    // The bit is cleared before the fill, so a change marked during the callback sets it again and
    // the next lookup refills.
    if (m_changeBit >= 0 && CustomListChanges::TakeBit(m_changeBit))
        Reset();
    if (m_filled)
        return;
    m_itemData.clear();
    // Set first: a callback that looks items up while it fills must not start another fill.
    m_filled = true;
    if (m_fill)
        m_fill(this, m_userData);
}

std::string CDynamicListDef::GetItemName(int value)
{
    if (value == extraItemValue)
        return extraItemText;
    return CListDef::GetItemName(value);
}

int CDynamicListDef::GetItemValue(const std::string& name)
{
    if (name == extraItemText)
        return extraItemValue;
    return CListDef::GetItemValue(name);
}

void CDynamicListDef::AddItemWithData(const std::string& name, int value, int data)
{
    // Items without data leave no gap: data 7, -1 and 9 give three names but only 7 and 9 in the
    // item data, so the two are not parallel by index.
    if (data != kNoData)
        m_itemData.push_back(data);
    AddItem(name, value);
}

void CDynamicListDef::Reset()
{
    m_filled = false;
    ClearItems();
}

void CustomListChanges::MarkAll()
{
    // The bits come first so that a lookup made by the listener already finds them set.
    customListChangeMask.store(kAllBits);
    if (customListListener)
        customListListener(customListListenerContext);
}

void CustomListChanges::SetListener(Listener listener, void* context)
{
    customListListener = listener;
    customListListenerContext = context;
}

void CustomListChanges::ClearListener(void* context)
{
    // A listener set later under another context survives its predecessor's call.
    if (customListListenerContext == context)
        SetListener(nullptr, nullptr);
}

bool CustomListChanges::TakeBit(int bit)
{
    const std::uint32_t mask = std::uint32_t{1} << bit;
    // Clearing and testing are one atomic step, so of two threads only one sees the bit set. Bit 3
    // gives mask 8; MarkAll reaches bits 0 to 15 only.
    return (customListChangeMask.fetch_and(~mask) & mask) != 0;
}

std::uint32_t CustomListChanges::Mask()
{
    return customListChangeMask.load();
}

CListDef* CreateSharedListDef(std::string_view text, int styleFlag)
{
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return AddShared(shared, text, styleFlag);
}

void DeleteSharedListDefs()
{
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.lists.clear();
    // Cleared with the lists so that the next YesNoList or OnOffList call builds a new one instead
    // of returning a dead pointer.
    shared.yesNo = nullptr;
    shared.onOff = nullptr;
}

CListDef* YesNoList()
{
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    // AddShared is used because CreateSharedListDef would lock the mutex this thread already
    // holds.
    if (!shared.yesNo)
        shared.yesNo = AddShared(shared, "No,0,Yes,1", kSharedListStyle);
    return shared.yesNo;
}

CListDef* OnOffList()
{
    SharedLists& shared = Shared();
    std::lock_guard lock(shared.mutex);
    if (!shared.onOff)
        shared.onOff = AddShared(shared, "Off,0,On,1", kSharedListStyle);
    return shared.onOff;
}

} // namespace corvantia
