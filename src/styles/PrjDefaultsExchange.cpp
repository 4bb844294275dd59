#include "properties/store/PropManagerBase.h"
#include "properties/values/Markers.h"
#include "styles/PrjDefaults.h"

#include <climits>
#include <map>
#include <vector>

namespace corvantia {
namespace {

/// Object kind codes of the defaults pages.
namespace Kind {
constexpr int kWalk = 0x10000001;
constexpr int kColumn = 0x10000002;
constexpr int kColumn2 = 0x10000004;
constexpr int kSingleline = 0x10000008;
constexpr int kComplexFill = 0x10000010;
constexpr int kOutlineGroup = 0x12000002;
constexpr int kLettering = 0x10000100;
constexpr int kVectorFill = 0x11000001;
constexpr int kVectorLine = 0x11000002;
constexpr int kApplicationArea = 0x11000020;
constexpr int kManual = 0x10000020;
constexpr int kBorer = 0x10040000;
constexpr int kCrossStitch = 0x10008000;
constexpr int kApplique = 0x10002000;
constexpr int kSplitOutline = 1;
} // namespace Kind

/// Stands for the group name of the style's walk or fill type at the time the values are written.
constexpr const char* kWalkTypeGroup = "<walk type>";
constexpr const char* kFillTypeGroup = "<fill type>";

struct SubStylePath {
    const char* path;
    bool walkUp;
};

const std::map<int, std::vector<SubStylePath>>& SubStylesOfKinds()
{
    static const std::map<int, std::vector<SubStylePath>> table = {
        {Kind::kWalk, {{kWalkTypeGroup, true}}},
        {Kind::kColumn, {{"Fill.Column", false}, {kFillTypeGroup, true}}},
        {Kind::kColumn2, {{"Fill.Column", false}, {kFillTypeGroup, true}}},
        {Kind::kSingleline, {{"Fill.Column", false}, {"Singleline", false}, {kFillTypeGroup, true}}},
        {Kind::kComplexFill, {{"Fill.ComplexFill", false}, {kFillTypeGroup, true}}},
        {Kind::kOutlineGroup, {{"Fill.ComplexFill", false}, {kFillTypeGroup, true}}},
        {Kind::kLettering, {{kFillTypeGroup, true}, {"Lettering", true}}},
        {Kind::kVectorFill, {{"VectorFill", true}}},
        {Kind::kVectorLine, {{"VectorLine", true}}},
        {Kind::kApplicationArea, {{"ApplicationArea", true}}},
        {Kind::kManual, {{"Manual", true}}},
        {Kind::kBorer, {{"function.Borer", true}}},
        {Kind::kCrossStitch, {{"CrossStitch", true}}},
        {Kind::kApplique, {{"Applique", true}}},
        {Kind::kSplitOutline, {{"Outline", true}}},
    };
    return table;
}

std::map<int, KindDefaultsExchange>& KindExchanges()
{
    static std::map<int, KindDefaultsExchange> exchanges;
    return exchanges;
}

std::map<int, KindStyleView>& KindViews()
{
    static std::map<int, KindStyleView> views;
    return views;
}

CPrjDefaults* g_appDefaults = nullptr;

void ApplyToSubStyles(CPropManagerBase& manager, CStyleDefaults& style, int kind)
{
    const auto found = SubStylesOfKinds().find(kind);
    if (found == SubStylesOfKinds().end())
        return;
    for (const SubStylePath& entry : found->second) {
        std::string path = entry.path;
        if (path == kWalkTypeGroup)
            path = style.GetWalkTypeGroupName();
        else if (path == kFillTypeGroup)
            path = style.GetFillTypeGroupName();
        if (!path.empty())
            style.ApplySubStyles(manager, path, entry.walkUp);
    }
}

} // namespace

void RegisterKindDefaultsExchange(int objectKind, KindDefaultsExchange exchange)
{
    KindExchanges()[objectKind] = exchange;
}

void RegisterKindStyleView(int objectKind, KindStyleView view)
{
    KindViews()[objectKind] = view;
}

void SetAppPrjDefaults(CPrjDefaults* defaults)
{
    g_appDefaults = defaults;
}

void CPrjDefaults::ExchangeProperties(CPropManagerBase& manager, bool productFlag)
{
    const bool applying = !manager.IsDefining();
    SyncStyle(true);
    manager.BeginGroup("Style", true);
    manager.SetSection("");
    std::string shown = Name;
    if (StyleHasChanged != 0) {
        if (!applying) {
            manager.DefineInt(manager.FullKey("StyleHasChanged"), StyleHasChanged, 0);
        } else if (const int value = manager.GetInt("StyleHasChanged"); value != INT_MAX) {
            StyleHasChanged = value;
        }
        shown += '*';
    }
    std::string name = shown;
    if (!applying) {
        manager.DefineString(manager.FullKey("StyleName"), name, 0);
    } else if (std::string text = manager.GetString("StyleName"); text != kMixedText) {
        name = text;
    }

    const int kind = manager.ObjectTypeCode();
    if (kind < 0) {
        manager.BeginGroup("Colors", true);
        ExchangeColorInfo(manager, DefaultStyle.Color, "color.");
        if (applying)
            SyncStyle(false);
    } else {
        if (applying)
            StyleHasChanged = 1;
        const bool skipped = kind == 0x11000001 && productFlag;
        const auto view = KindViews().find(kind);
        // The kind's view stays in the style until its sub-styles have the values, so that a stitch type just
        // applied to the kind chooses the group.
        std::unique_ptr<CStyleDefaults> held = view != KindViews().end() ? view->second.lay(*this, kind) : nullptr;
        if (auto found = KindExchanges().find(kind); found != KindExchanges().end() && !skipped)
            found->second(manager, *this, g_appDefaults);
        if (applying)
            ApplyToSubStyles(manager, DefaultStyle, kind);
        if (held)
            view->second.takeBack(*this, kind, applying, *held);
    }

    const std::string& edited = manager.EditedKey();
    if ((applying && name != shown && shown != Name) || edited.find("StyleName") != std::string::npos) {
        StyleHasChanged = 0;
        LoadStyleFile(name);
    } else if (edited == "SaveStyle") {
        StyleHasChanged = 0;
    }

    manager.BeginGroup("Project", true);
    if (manager.KeyFilterMode() != 2 && manager.KeyFilterMode() != kKeyFilterAll)
        DefaultStyle.GetWorkspaceParams()->ExchangeProperties(manager, "project.");
    if (applying)
        SyncStyle(false);
}

} // namespace corvantia
