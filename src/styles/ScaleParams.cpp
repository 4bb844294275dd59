#include "styles/ScaleParams.h"

#include "generator/params/StitchParam.h"
#include "properties/store/PropManagerBase.h"

#include <cfloat>

namespace corvantia {
namespace {

constexpr double kUnchanged = 100.0;
constexpr int kFilterEditedKey = 0;
constexpr int kFilterDefinedKeys = 2;

bool Wanted(CPropManagerBase& manager, const char* name)
{
    return manager.IsKeyWanted(manager.FullKey(name));
}

} // namespace

void CStyleScaleParams::ExchangeProperties(CPropManagerBase& manager, const std::string& section)
{
    if (manager.IsDefining())
        SelectionSizeEdited = 0;
    const double oldWidth = SelectionWidth;
    const double oldHeight = SelectionHeight;
    manager.SetSection(section);
    for (auto [name, member] : {std::pair{"StitchCount", &StitchCount}, {"ColumnStitchCount", &ColumnStitchCount},
             {"ColumnFillStitchCount", &ColumnFillStitchCount}, {"FillStitchCount", &FillStitchCount},
             {"WalkStitchCount", &WalkStitchCount}, {"OtherStitchCount", &OtherStitchCount}, {"LockXY", &LockXY}})
        manager.ExchangeInt(name, member);
    for (auto [name, member] : {std::pair{"SelectionWidth", &SelectionWidth}, {"SelectionHeight", &SelectionHeight},
             {"WidthPercent", &WidthPercent}, {"HeightPercent", &HeightPercent}, {"XColWidthPct", &XColWidthPct},
             {"YColWidthPct", &YColWidthPct}, {"XColWidthOff", &XColWidthOff}, {"YColWidthOff", &YColWidthOff},
             {"MinColWidth", &MinColWidth}})
        manager.ExchangeDouble(name, member);
    manager.ExchangeInt("PullCompLock", &PullCompLock);
    for (auto [name, member] : {std::pair{"FillWidthPct", &FillWidthPct}, {"FillWidthOff", &FillWidthOff},
             {"ColumnDensity", &ColumnDensity}, {"ColumnFillDensity", &ColumnFillDensity},
             {"ColumnFillStitchLength", &ColumnFillStitchLength}, {"WalkStitchLength", &WalkStitchLength},
             {"FillDensity", &FillDensity}, {"FillStitchLength", &FillStitchLength}})
        manager.ExchangeDouble(name, member);
    if (manager.IsDefining())
        return;

    const int filter = manager.KeyFilterMode();
    if (manager.HasKey(manager.FullKey("StitchCount")))
        StitchCountWanted = 1;
    else if (filter == kFilterDefinedKeys || filter == kKeyFilterAll)
        StitchCountWanted = 0;
    if (filter == kFilterEditedKey && LockXY != 0)
        CarryLockedSizes(manager, oldWidth, oldHeight);
    if (filter == kFilterEditedKey && PullCompLock != 0)
        CarryLockedColumnWidths(manager);
    if (filter != kKeyFilterAll) {
        StitchCountWanted = 1;
        if (Wanted(manager, "SelectionWidth") || Wanted(manager, "SelectionHeight") || Wanted(manager, "WidthPercent")
            || Wanted(manager, "HeightPercent"))
            SelectionSizeEdited = 1;
    }
}

void CStyleScaleParams::CarryLockedSizes(CPropManagerBase& manager, double oldWidth, double oldHeight)
{
    if (Wanted(manager, "SelectionWidth")) {
        if (oldWidth != 0.0)
            SelectionHeight = SelectionWidth / oldWidth * SelectionHeight;
    } else if (Wanted(manager, "SelectionHeight")) {
        if (oldHeight != 0.0)
            SelectionWidth = SelectionHeight / oldHeight * SelectionWidth;
    } else if (Wanted(manager, "WidthPercent")) {
        HeightPercent = WidthPercent;
    } else if (Wanted(manager, "HeightPercent")) {
        WidthPercent = HeightPercent;
    }
}

void CStyleScaleParams::CarryLockedColumnWidths(CPropManagerBase& manager)
{
    if (Wanted(manager, "XColWidthPct"))
        YColWidthPct = XColWidthPct;
    else if (Wanted(manager, "YColWidthPct"))
        XColWidthPct = YColWidthPct;
    if (Wanted(manager, "XColWidthOff"))
        YColWidthOff = XColWidthOff;
    else if (Wanted(manager, "YColWidthOff"))
        XColWidthOff = YColWidthOff;
}

void CStyleScaleParams::ApplyToStitchParam(CStitchParam& param) const
{
    if (XColWidthPct != 0.0 && XColWidthPct != kUnchanged)
        param.m_dXPullComp *= XColWidthPct / kUnchanged;
    if (YColWidthPct != 0.0 && YColWidthPct != kUnchanged)
        param.m_dYPullComp *= YColWidthPct / kUnchanged;
    if (XColWidthOff != 0.0)
        param.m_dXPullOffset += XColWidthOff;
    if (YColWidthOff != 0.0)
        param.m_dYPullOffset += YColWidthOff;
    param.m_dMinColWidth = MinColWidth;
    if (FillWidthPct != DBL_MAX && FillWidthPct != kUnchanged)
        param.m_dLegacyPullComp = FillWidthPct;
    if (FillWidthOff != DBL_MAX && FillWidthOff != 0.0) {
        param.m_dXPullOffset = FillWidthOff;
        param.m_dYPullOffset = FillWidthOff;
    }
}

} // namespace corvantia
