/*
 * Holds private copies of applique stitch records between loading and applying, so edits reach an
 * applique or the defaults only when a store method runs. Loading first brings the source records
 * up to their style section, then copies them into one entry per applique, or into a single entry
 * with a null object for the defaults. Sub-pages change the copies through the pointers that
 * Records hands out. Storing looks the entry up by object address, copies its three records back,
 * passes them on to the style section and, for an applique, rebuilds wireframe and stitches.
 */
#include "document/pages/AppliqueValues.h"

#include "generator/params/StitchParam.h"
#include "objects/fills/Applique.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Every wireframe is built again from the points.
constexpr int kRecalculate = 4;

std::unique_ptr<CStitchParam> CopyOf(const CStitchParam& record)
{
    auto copy = std::make_unique<CStitchParam>();
    copy->CopyParams(record);
    return copy;
}

/// The style section with which the defaults' new appliques sew.
CStyleAppliqueParams& DefaultsSection(const CPrjDefaults& defaults)
{
    return *const_cast<CStyleDefaults&>(defaults.DefaultStyle).GetAppliqueParams();
}

} // namespace

// The destructor and moves are defined here because the header only forward-declares CStitchParam,
// and the unique_ptr members need the complete type to delete it.
CAppliqueValues::CAppliqueValues() = default;
CAppliqueValues::~CAppliqueValues() = default;
CAppliqueValues::CAppliqueValues(CAppliqueValues&&) noexcept = default;
CAppliqueValues& CAppliqueValues::operator=(CAppliqueValues&&) noexcept = default;

bool CAppliqueValues::EditsObject(const COutlines& object)
{
    return dynamic_cast<const CApplique*>(&object) != nullptr;
}

void CAppliqueValues::Clear()
{
    m_entries.clear();
}

void CAppliqueValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    // The entry's object stays null, which marks it as the defaults: Find(nullptr) looks for
    // exactly that.
    Entry entry;
    entry.tackdownType = defaults.ApplTackdownType;
    entry.records = {CopyOf(defaults.ApplParams1), CopyOf(defaults.ApplParams2), CopyOf(defaults.ApplParams3)};
    // The records follow what new appliques sew with.
    TakePassRecordsFromSection(
        DefaultsSection(defaults), entry.tackdownType, *entry.records[0], *entry.records[1], *entry.records[2]);
    m_entries.clear();
    m_entries.push_back(std::move(entry));
}

bool CAppliqueValues::LoadFromObject(COutlines& object)
{
    // An applique that is already loaded is refused, so each has one entry and its edited copies
    // are not doubled.
    auto* applique = dynamic_cast<CApplique*>(&object);
    if (!applique || Find(&object))
        return false;
    // The pass records come up to the style the applique sews with before they are copied.
    applique->TakePassRecordsFromStyle();
    Entry entry;
    entry.object = &object;
    entry.tackdownType = applique->m_TackdownType;
    entry.records
        = {CopyOf(applique->m_PlacementParams), CopyOf(applique->m_TackdownParams), CopyOf(applique->m_CoverParams)};
    // An applique loaded after the defaults replaces them: the page edits objects then.
    if (m_entries.size() == 1 && !m_entries.front().object)
        m_entries.clear();
    m_entries.push_back(std::move(entry));
    return true;
}

const CAppliqueValues::Entry* CAppliqueValues::Find(const COutlines* object) const
{
    // The result points into m_entries, so it holds only until the next load or clear.
    const auto found = std::find_if(
        m_entries.begin(), m_entries.end(), [object](const Entry& entry) { return entry.object == object; });
    return found == m_entries.end() ? nullptr : &*found;
}

bool CAppliqueValues::StoreToObject(COutlines& object) const
{
    auto* applique = dynamic_cast<CApplique*>(&object);
    const Entry* entry = Find(&object);
    if (!applique || !entry || !applique->HasEditableOutline(false))
        return false;
    // The copies go in first, because the style update, the wireframe and the stitches that follow
    // work from the applique's own records.
    applique->m_PlacementParams.CopyParams(*entry->records[AppliqueRecord::kOutline]);
    applique->m_TackdownParams.CopyParams(*entry->records[AppliqueRecord::kFirstColumn]);
    applique->m_CoverParams.CopyParams(*entry->records[AppliqueRecord::kSecondColumn]);
    applique->GivePassRecordsToStyle();
    applique->CalcWireframeAt({}, kRecalculate);
    applique->GenerateStitches(1);
    return true;
}

void CAppliqueValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    if (m_entries.empty())
        return;
    // After appliques replaced the defaults' entry there is no null object left, and the first
    // applique loaded supplies the values.
    const Entry* fromDefaults = Find(nullptr);
    const Entry& entry = fromDefaults ? *fromDefaults : m_entries.front();
    defaults.ApplParams1.CopyParams(*entry.records[AppliqueRecord::kOutline]);
    defaults.ApplParams2.CopyParams(*entry.records[AppliqueRecord::kFirstColumn]);
    defaults.ApplParams3.CopyParams(*entry.records[AppliqueRecord::kSecondColumn]);
    GivePassRecordsToSection(DefaultsSection(defaults), defaults.ApplTackdownType, defaults.ApplParams1,
        defaults.ApplParams2, defaults.ApplParams3);
}

// The pointers stay owned by the entries and die with them on Clear or a replacing load. Writing
// through them changes the copies that the store methods use later.
AppliqueRecords CAppliqueValues::Records(int which) const
{
    AppliqueRecords records;
    for (const Entry& entry : m_entries)
        records.push_back(entry.records[static_cast<std::size_t>(which)].get());
    return records;
}

int CAppliqueValues::TackdownType() const
{
    if (m_entries.empty())
        return kMixedTackdown;
    // Kinds 1, 1 and 0 give kMixedTackdown, as does having nothing loaded.
    const int first = m_entries.front().tackdownType;
    const bool shared = std::all_of(
        m_entries.begin(), m_entries.end(), [first](const Entry& entry) { return entry.tackdownType == first; });
    return shared ? first : kMixedTackdown;
}

} // namespace corvantia
