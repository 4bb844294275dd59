/*
 * Owns the lifetime and copying of everything a style record holds. Optional sub-records live in
 * unique_ptr slots that stay empty until a getter or an effective setter fills them, so merely
 * asking for one through a getter changes what the matching Has test answers. Getters lend raw
 * pointers that the slot keeps owning. Setters and assignment write into the existing object
 * instead of replacing it, so such pointers survive them. Copying merges the sub-records: a slot
 * that is empty in the source leaves the target's slot alone. Cached property managers are
 * reference counted and do not travel with a copy.
 */
#include "styles/StyleDefaults.h"

#include "generator/params/CrossStitchParams.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/ScaleParams.h"
#include "styles/StyleGroupNames.h"

#include <array>
#include <utility>

namespace corvantia {
namespace {

// Creates the record on the first call only; later calls return the same pointer, which the slot
// goes on owning.
template <typename Record> Record* Ensure(std::unique_ptr<Record>& slot)
{
    if (!slot)
        slot = std::make_unique<Record>();
    return slot.get();
}

// Null leaves the slot untouched, and so does the slot's own pointer, as when a caller hands back
// what the getter returned. Otherwise the slot is filled if empty and assigned by value.
template <typename Record> void SetSlot(std::unique_ptr<Record>& slot, const Record* source)
{
    if (source && source != slot.get())
        *Ensure(slot) = *source;
}

// An empty source neither clears nor creates the target, which is what makes assignment a merge.
template <typename Record> void CopySlot(std::unique_ptr<Record>& target, const std::unique_ptr<Record>& source)
{
    if (source)
        *Ensure(target) = *source;
}

// The sequin mark is set once, right after creation, so both sequin slots must be filled through
// this function and not through Ensure.
CDecorativeParams* EnsureSequin(std::unique_ptr<CDecorativeParams>& slot)
{
    if (!slot) {
        slot = std::make_unique<CDecorativeParams>();
        slot->MarkSequin();
    }
    return slot.get();
}

} // namespace

// Lets unique_ptr hold a counted reference: dropping a cache entry gives back one reference and
// does not delete the manager.
void CStyleDefaults::ManagerRelease::operator()(CPropManagerBase* manager) const
{
    if (manager)
        manager->Release();
}

CStyleDefaults::CStyleDefaults() = default;

CStyleDefaults::CStyleDefaults(const CStyleDefaults& other)
{
    *this = other;
}

CStyleDefaults::~CStyleDefaults() = default;

// StyleGroups, ColorText, SubStyleText and the cached managers are not assigned: an existing
// target keeps its own, and a copy-constructed record starts with them empty.
CStyleDefaults& CStyleDefaults::operator=(const CStyleDefaults& other)
{
    if (this == &other)
        return *this;
    PartitionPattern = other.PartitionPattern;
    PatternFillName = other.PatternFillName;
    FabricStyleName = other.FabricStyleName;
    ApplyAll = other.ApplyAll;
    Params = other.Params;
    CopySubRecords(other);
    VectorParams = other.VectorParams;
    // The selection is emptied, not taken from the source, so the copy has to be given its group
    // titles anew.
    GroupSelection.clear();
    CopySubStyles(other);
    return *this;
}

void CStyleDefaults::CopySubRecords(const CStyleDefaults& other)
{
    CopySlot(m_lock, other.m_lock);
    CopySlot(m_view, other.m_view);
    Color = other.Color;
    CopySlot(m_textValues, other.m_textValues);
    CopySlot(m_lettering, other.m_lettering);
    CopySlot(m_workspace, other.m_workspace);
    CopySlot(m_capMiter, other.m_capMiter);
    CopySlot(m_walkDecorative, other.m_walkDecorative);
    CopySlot(m_walkSequin, other.m_walkSequin);
    CopySlot(m_stitchLines, other.m_stitchLines);
    CopySlot(m_crossStitch, other.m_crossStitch);
    CopySlot(m_effects, other.m_effects);
    CopySlot(m_applique, other.m_applique);
    CopySlot(m_fillDecorative, other.m_fillDecorative);
    CopySlot(m_fillSequin, other.m_fillSequin);
    CopySlot(m_expandedScale, other.m_expandedScale);
}

// Replaces the sub-styles as a whole, unlike the slot-by-slot merge above, but only when the
// source has some. Each one is cloned through the copy constructor, so nested sub-styles are
// cloned too.
void CStyleDefaults::CopySubStyles(const CStyleDefaults& other)
{
    if (other.SubStyles.empty())
        return;
    SubStyles.clear();
    for (const auto& [name, style] : other.SubStyles)
        SubStyles.emplace(name, std::make_unique<CStyleDefaults>(*style));
}

std::string CStyleDefaults::GetFillTypeGroupName() const
{
    return FillTypeGroupName(Params.MainFill.StitchType);
}

std::string CStyleDefaults::GetWalkTypeGroupName() const
{
    return WalkTypeGroupName(Params.StitchLine.Type);
}

void CStyleDefaults::CacheGroupManager(const std::string& key, CPropManagerBase* manager)
{
    if (!manager)
        return;
    // The new reference is taken before reset drops the old one. If the same manager is already
    // cached under this key, the opposite order could release its last reference.
    manager->AddRef();
    m_groupManagers[key].reset(manager);
}

// The pointer is lent without AddRef; it holds until the key is cached again or the managers are
// released.
CPropManagerBase* CStyleDefaults::FindGroupManager(const std::string& key) const
{
    auto found = m_groupManagers.find(key);
    return found == m_groupManagers.end() ? nullptr : found->second.get();
}

void CStyleDefaults::ReleaseGroupManagers()
{
    m_groupManagers.clear();
}

CStyleLockParams* CStyleDefaults::GetTieParams()
{
    return Ensure(m_lock);
}
void CStyleDefaults::SetTieParams(const CStyleLockParams* params)
{
    SetSlot(m_lock, params);
}
CStyleViewParams* CStyleDefaults::GetViewParams()
{
    return Ensure(m_view);
}
CStyleScaleParams* CStyleDefaults::GetScaleParams()
{
    return Ensure(m_scale);
}
CStyleLetteringParams* CStyleDefaults::GetLetteringParams()
{
    return Ensure(m_lettering);
}
void CStyleDefaults::SetLetteringParams(const CStyleLetteringParams* params)
{
    SetSlot(m_lettering, params);
}
CStyleTextValueParams* CStyleDefaults::GetTextValueParams()
{
    return Ensure(m_textValues);
}
CStyleWorkspaceParams* CStyleDefaults::GetWorkspaceParams()
{
    return Ensure(m_workspace);
}
void CStyleDefaults::SetWorkspaceParams(const CStyleWorkspaceParams* params)
{
    SetSlot(m_workspace, params);
}
CStyleCapMiterParams* CStyleDefaults::GetCapMiterParams()
{
    return Ensure(m_capMiter);
}
void CStyleDefaults::SetCapMiterParams(const CStyleCapMiterParams* params)
{
    SetSlot(m_capMiter, params);
}
CDecorativeParams* CStyleDefaults::GetWalkDecorativeParams()
{
    return Ensure(m_walkDecorative);
}
void CStyleDefaults::SetWalkDecorativeParams(const CDecorativeParams* params)
{
    SetSlot(m_walkDecorative, params);
}
CDecorativeParams* CStyleDefaults::GetWalkSequinParams()
{
    return EnsureSequin(m_walkSequin);
}
void CStyleDefaults::SetWalkSequinParams(const CDecorativeParams* params)
{
    // SetSlot is not used here because it would create the record through Ensure, without the
    // sequin mark. The null and self tests are therefore repeated.
    if (params && params != m_walkSequin.get())
        *EnsureSequin(m_walkSequin) = *params;
}
CDecorativeParams* CStyleDefaults::GetFillDecorativeParams()
{
    return Ensure(m_fillDecorative);
}
void CStyleDefaults::SetFillDecorativeParams(const CDecorativeParams* params)
{
    SetSlot(m_fillDecorative, params);
}
CDecorativeParams* CStyleDefaults::GetFillSequinParams()
{
    return EnsureSequin(m_fillSequin);
}
void CStyleDefaults::SetFillSequinParams(const CDecorativeParams* params)
{
    if (params && params != m_fillSequin.get())
        *EnsureSequin(m_fillSequin) = *params;
}
CStyleStitchLineParams* CStyleDefaults::GetStitchLineParams()
{
    return Ensure(m_stitchLines);
}
void CStyleDefaults::SetStitchLineParams(const CStyleStitchLineParams* params)
{
    SetSlot(m_stitchLines, params);
}
CCrossStitchParams* CStyleDefaults::GetCrossStitchParams()
{
    return Ensure(m_crossStitch);
}
void CStyleDefaults::SetCrossStitchParams(const CCrossStitchParams* params)
{
    SetSlot(m_crossStitch, params);
}
CStyleEffectsParams* CStyleDefaults::GetEffectsParams()
{
    return Ensure(m_effects);
}
void CStyleDefaults::SetEffectsParams(const CStyleEffectsParams* params)
{
    SetSlot(m_effects, params);
}
CStyleAppliqueParams* CStyleDefaults::GetAppliqueParams()
{
    return Ensure(m_applique);
}
void CStyleDefaults::SetAppliqueParams(const CStyleAppliqueParams* params)
{
    SetSlot(m_applique, params);
}
CStyleExpandedScaleParams* CStyleDefaults::GetExpandedScaleParams()
{
    return Ensure(m_expandedScale);
}

} // namespace corvantia
