/*
 * Exchanges the lock, tie and corner settings of a style with a property manager, which either
 * collects values from the records or applies its keys to them. The lock and corner exchanges set
 * the section, pass the members by key name, and release the keys that the settings just exchanged
 * make irrelevant. A tie style travels as text, a preset name or a custom tie's name, so
 * ExchangeTieParams translates between that text and the number kept in CTieParams. The
 * enumeration lists are registered on first use and shared afterwards.
 */
#include "styles/LockKeys.h"

#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "styles/CustomLibrary.h"
#include "styles/ListRegistry.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleSubRecords.h"
#include "styles/TieParams.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace corvantia {
namespace {

constexpr int kLastPresetStyle = kPresetTieStyles - 1;
constexpr int kCustomTieStyle = 2000;
constexpr double kPresetTieWidth = 4.0;

CListDef* WhenToLockList()
{
    static CListDef* list = RegisterListDef("Always,0,OnlyWhenNecessary,1", 0);
    return list;
}

CListDef* NumStitchesList()
{
    static CListDef* list = RegisterListDef("Default,0,1,1,2,2,3,3,4,4,5,5", 0);
    return list;
}

CListDef* MiterTypeList()
{
    // The text holds pairs of shown name and stored value, so the type shown as 1 is stored as 0
    // and the one shown as 2 is stored as 1.
    static CListDef* list = RegisterListDef("1,0,2,1", 0);
    return list;
}

/// The extra item of a tie list: no tie chosen.
constexpr int kNoTieValue = -1;

/// The length of a custom tie: from its first stitch to its last, or to its second where that is further. A tie of
/// fewer than two stitches keeps the length it had.
double CustomTieWidth(const std::vector<CExpandedPoint>& stitches, double width)
{
    if (stitches.size() < 2)
        return width;
    const CPoint2D first = stitches.front().GetPoint2D();
    const auto from = [&](const CExpandedPoint& stitch) {
        const CPoint2D p = stitch.GetPoint2D();
        return std::hypot(p.x - first.x, p.y - first.y);
    };
    // A tie that ends where it began has a distance of 0 to its last stitch; with stitches at 0, 5
    // and 0 along one axis the second stitch gives the width, 5.
    const double toLast = from(stitches.back());
    const double toSecond = from(stitches[1]);
    return toLast >= toSecond ? toLast : toSecond;
}

CDynamicListDef* TieList(PatternListKind kind)
{
    // The kind travels inside the user-data pointer itself, so there is no object behind it to
    // keep alive, and the pointer must not be dereferenced.
    return RegisterDynamicListDef(
        &FillCustomListDef, reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)), kNoTieValue, std::string(), 0);
}

/// The tie list for a key prefix; both lists are emptied when the library changed since they were filled.
CDynamicListDef* TieListFor(const std::string& prefix)
{
    static CDynamicListDef* const tieIn = TieList(PatternListKind::TieIn);
    static CDynamicListDef* const tieOff = TieList(PatternListKind::TieOff);
    if (CustomListChanges::TakeBit(kTieListsChangeBit)) {
        tieIn->Reset();
        tieOff->Reset();
    }
    return prefix == "TieInParams." ? tieIn : tieOff;
}

/// The preset index that a style text names, or -1.
int PresetOf(const std::string& text)
{
    for (int i = 0; i < kPresetTieStyles; ++i)
        if (text == PresetTieStyleName(i))
            return i;
    return -1;
}

void Release(CPropManagerBase& manager, std::initializer_list<std::string> names)
{
    for (const std::string& name : names)
        manager.ReleaseKey(name, true);
}

void ReleaseTieKeys(CPropManagerBase& manager, const std::string& prefix, int on, const CTieParams& tie)
{
    // A tie switched off needs none of its keys. Otherwise the stitch count is released for styles
    // past the presets, which takes in both custom ties and the missing style, INT_MAX.
    if (on == 0)
        Release(manager, {prefix + "Style", prefix + "Width", prefix + "NumStitches"});
    else if (tie.Style > kLastPresetStyle)
        Release(manager, {prefix + "NumStitches"});
}

} // namespace

void ExchangeTieParams(CPropManagerBase& manager, const std::string& prefix, CTieParams& tie)
{
    CDynamicListDef* list = TieListFor(prefix);
    if (manager.IsDefining()) {
        std::string text;
        // A missing style is shown blank but never written, so that it reads back as missing.
        if (tie.Style == INT_MAX)
            text = manager.Archive() ? std::string(kMixedText) : std::string();
        else if (tie.Style > kLastPresetStyle && !tie.m_strCustomName.empty())
            text = tie.m_strCustomName;
        else
            text = PresetTieStyleName(tie.Style);
        // Offered afresh each time, so that ties added to the library since are listed.
        list->Reset();
        manager.ExchangeEnumText(prefix + "Style", &text, list);
    } else {
        // Starts as the mixed marker, so that text left as it is counts the same as a mixed value.
        // The style and custom name then change only under the filter that takes every key, where
        // the style becomes missing.
        std::string text(kMixedText);
        manager.ExchangeEnumText(prefix + "Style", &text, list);
        if (text == kMixedText) {
            if (manager.KeyFilterMode() == kKeyFilterAll) {
                tie.m_strCustomName.clear();
                tie.Style = INT_MAX;
            }
        } else if (const int preset = PresetOf(text); preset >= 0) {
            // A preset brings its fixed width of 4.0; the Width exchange comes later, so a width
            // the manager applies replaces it.
            tie.Style = preset;
            tie.m_strCustomName.clear();
            tie.Width = kPresetTieWidth;
        } else if (!text.empty()) {
            // Any other text that is not blank counts as a custom tie. When it cannot be loaded,
            // the name is still kept, with the width left alone here; blank text changes nothing
            // in this step.
            tie.Style = kCustomTieStyle;
            if (LoadCustomTie(prefix == "TieInParams." ? PatternListKind::TieIn : PatternListKind::TieOff, text, tie))
                tie.Width = CustomTieWidth(tie.m_customStitches, tie.Width);
            else
                tie.m_strCustomName = text;
        }
    }
    manager.ExchangeDouble(prefix + "Width", &tie.Width);
    manager.ExchangeEnum(prefix + "NumStitches", &tie.NumStitches, NumStitchesList());
}

void ExchangeLockParams(CPropManagerBase& manager, CStyleLockParams& lock, const std::string& section)
{
    manager.SetSection(section);
    manager.ExchangeEnum("WhenToLock", &lock.WhenToLock, WhenToLockList());
    manager.ExchangeInt("TieIn", &lock.TieIn);
    manager.ExchangeInt("TieOff", &lock.TieOff);
    manager.ExchangeInt("AutoTie", &lock.AutoTie);
    manager.ExchangeDouble("AutoTieLength", &lock.AutoTieLength);
    manager.ExchangeInt("AutoTrim", &lock.AutoTrim);
    manager.ExchangeDouble("AutoTrimLength", &lock.AutoTrimLength);
    ExchangeTieParams(manager, "TieInParams.", lock.TieInParams);
    ExchangeTieParams(manager, "TieOffParams.", lock.TieOffParams);
    // The tests come after the exchanges, because in the applying direction the switches have only
    // then taken their new values.
    if (lock.AutoTie == 0)
        Release(manager, {"AutoTieLength"});
    if (lock.AutoTrim == 0)
        Release(manager, {"AutoTrimLength"});
    ReleaseTieKeys(manager, "TieInParams.", lock.TieIn, lock.TieInParams);
    ReleaseTieKeys(manager, "TieOffParams.", lock.TieOff, lock.TieOffParams);
}

void ExchangeCornerParams(CPropManagerBase& manager, CCapMiterParams& corners, const std::string& section)
{
    manager.SetSection(section);
    manager.ExchangeInt("Cap", &corners.Cap);
    manager.ExchangeDouble("Cap.Angle", &corners.CapAngle);
    manager.ExchangeInt("Cap.Overlap", &corners.CapOverlap);
    manager.ExchangeDouble("Cap.MaxStLen", &corners.CapMaxStLen);
    if (corners.Cap == 0)
        Release(manager, {"Cap.Angle", "Cap.Overlap", "Cap.MaxStLen"});
    manager.ExchangeInt("Miter", &corners.Miter);
    manager.ExchangeEnum("Miter.Type", &corners.MiterType, MiterTypeList());
    manager.ExchangeDouble("Miter.Angle", &corners.MiterAngle);
    manager.ExchangeInt("Miter.Overlap", &corners.MiterOverlap);
    // With the miter off all its keys go; with the stored type 1, listed as 2, only the overlap
    // goes.
    if (corners.Miter == 0)
        Release(manager, {"Miter.Type", "Miter.Angle", "Miter.Overlap"});
    else if (corners.MiterType == 1)
        Release(manager, {"Miter.Overlap"});
    manager.ExchangeInt("Smooth", &corners.Smooth);
}

} // namespace corvantia
