#include "styles/StyleDefaults.h"

#include "properties/store/PropManagerBase.h"
#include "styles/StyleGroupNames.h"

#include <string_view>

namespace corvantia {
namespace {

constexpr const char* kGeneralGroup = "General";
constexpr const char* kFillGroup = "Fill";
constexpr const char* kEveryGroup = "ApplyPrjDefaults";
/// Option flags of the store as the group operations set them.
constexpr int kGroupManagerMode = 0x01;
constexpr int kRecordMode = kDefineArchiveValues;
/// Key filters of the store: only the edited key, only defined keys, every key.
constexpr int kFilterEditedKey = 0;
constexpr int kFilterDefinedKeys = 2;
/// Filter mode that a cached group store takes, and the one it returns to after an edit reached it.
constexpr int kFilterAnyDefinedKey = 1;

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

/// Every key of `group` defined with the value of `from`, then applied to `into`: members of `into` outside
/// the group keep their values.
void CopyGroup(const CStyleDefaults& from, CStyleDefaults& into, const std::string& group)
{
    CPropManager values;
    values.SetGroupMode(1);
    // Defining from a record reads its values; it only creates the sub-records it lacks, with their defaults.
    const_cast<CStyleDefaults&>(from).ExchangeProperties(values, CStyleDefaults::kKeepDirection, group, 0, nullptr);
    values.SetDefining(false);
    values.SetKeyFilterMode(kFilterDefinedKeys);
    into.ExchangeProperties(values, CStyleDefaults::kKeepDirection, group, 0, nullptr);
}

CStyleDefaults* FindGroup(const CStyleDefaults& style, const std::string& name)
{
    auto found = style.SubStyles.find(name);
    return found == style.SubStyles.end() ? nullptr : found->second.get();
}

/// The group names a call visits: the dotted prefixes of `name` from the shortest, or the name alone.
std::vector<std::string> VisitedPrefixes(const std::string& name, bool walkPrefixes)
{
    if (!walkPrefixes)
        return {name};
    std::vector<std::string> prefixes;
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
        prefixes.push_back(name.substr(0, dot));
    prefixes.push_back(name);
    return prefixes;
}

/// Groups whose type group is a fill group; the others take the walk group of the type.
bool TakesFillTypeGroup(const std::string& name)
{
    return StartsWith(name, kFillGroup) || name == "Singleline" || name == "Lettering";
}

std::string ManagerKey(const std::string& name, int type)
{
    return type >= 0 ? name + std::to_string(type) : name;
}

} // namespace

void CStyleDefaults::ApplyGroup(
    const CStyleDefaults& source, const std::string& name, bool noParents, bool walkPrefixes)
{
    if (name.empty())
        return;
    if (name == kEveryGroup) {
        for (const auto& [groupName, group] : source.SubStyles) {
            CStyleDefaults* target = FindGroup(*this, groupName);
            if (!target)
                target = CreateGroupStyle(groupName);
            CopyGroup(*group, *target, groupName);
        }
        return;
    }
    if (!noParents) {
        if (name != kGeneralGroup)
            if (CStyleDefaults* general = FindGroup(source, kGeneralGroup))
                CopyGroup(*general, *this, kGeneralGroup);
        if ((name == "Lettering" || name == "Letter") && FindGroup(source, kFillGroup))
            ApplyGroup(source, GetFillTypeGroupName(), false, true);
        bool found = false;
        for (const std::string& prefix : VisitedPrefixes(name, walkPrefixes)) {
            if (CStyleDefaults* group = FindGroup(source, prefix)) {
                CopyGroup(*group, *this, prefix);
                found = true;
            }
            FillTypeOfGroup(prefix, Params.MainFill.StitchType);
            WalkTypeOfGroup(prefix, Params.StitchLine.Type);
        }
        if (found && walkPrefixes)
            return;
    }
    if (&source != this)
        CopyGroup(source, *this, name);
    // The source's own values carry its own stitch types; the group named still decides the type.
    if (!noParents) {
        FillTypeOfGroup(name, Params.MainFill.StitchType);
        WalkTypeOfGroup(name, Params.StitchLine.Type);
    }
}

CPropManagerBase* CStyleDefaults::GetGroupManager(const std::string& name, int type)
{
    const std::string key = ManagerKey(name, type);
    if (CPropManagerBase* cached = FindGroupManager(key))
        return cached;

    auto* manager = new CPropManager;
    manager->SetGroupMode(1);
    manager->SetOptionFlags(manager->OptionFlags() | kGroupManagerMode);
    CStyleDefaults defaults;
    defaults.ApplyGroup(*this, name, false, true);
    if (type != -1) {
        const std::string typeGroup = TakesFillTypeGroup(name) ? FillTypeGroupName(type) : WalkTypeGroupName(type);
        defaults.ApplyGroup(*this, typeGroup, false, true);
    }
    defaults.ExchangeProperties(*manager, kKeepDirection, name, 0, nullptr);
    manager->SetDefining(false);
    manager->SetKeyFilterMode(kKeyFilterAll);
    CacheGroupManager(key, manager);
    manager->Release();
    return manager;
}

CPropManagerBase* CStyleDefaults::GetGroupManagerFor(const std::string& name, int type)
{
    if (name.empty())
        return nullptr;
    CPropManagerBase* manager = GetGroupManager(name, type);
    manager->SetGroupTitle(name);
    return manager;
}

int CStyleDefaults::SetFillStitchType(int type)
{
    if (type == Params.MainFill.StitchType)
        return 0;
    CPropManager edit;
    edit.BeginGroup("Top Stitching", false);
    edit.SetSection("fill.");
    int newType = type;
    edit.ExchangeInt("StitchType", &newType);
    edit.SetDefining(false);
    edit.SetEditedKey("fill.StitchType", "Top Stitching");
    ExchangeProperties(edit, kKeepDirection, kFillGroup, 0, nullptr);
    return 1;
}

void CStyleDefaults::ApplyEditedKey(
    CPropManagerBase& manager, const std::string& key, void* context, CStyleDefaults* source, bool fabricKeys)
{
    ReleaseGroupManagers();
    manager.SetDefining(false);
    manager.SetEditedKey(key, manager.CurrentGroupName());
    manager.SetEditContext(context);
    CPropManagerBase* reference = context ? manager.LinkedManager() : nullptr;
    if (reference) {
        reference->SetEditedKey(key, reference->CurrentGroupName());
        reference->SetKeyFilterMode(kFilterEditedKey);
    }
    if (fabricKeys)
        ExchangeTopStitchingGroups(manager, 0);
    else
        ExchangeProperties(manager, kApply, "", 1, source);
    if (reference) {
        reference->SetEditedKey("", "");
        reference->SetKeyFilterMode(kFilterAnyDefinedKey);
    }
    manager.SetDefining(true);
    manager.SetEditContext(nullptr);
    manager.SetEditedKey("", "");
}

void CStyleDefaults::ExchangeGroupWithArchive(CXArchive& archive, const std::string& filter, const std::string& group)
{
    CPropManager writer;
    writer.SetArchive(&archive);
    writer.SetArchiveGroupFilter(filter);
    ExchangeProperties(writer, kDefine, group, 0, nullptr);
    writer.SetSection("");
    writer.SetArchive(nullptr);
}

void CStyleDefaults::ReadGroupFromArchive(
    CXArchive& archive, const std::string& group, std::unique_ptr<CPropManagerBase>* kept)
{
    auto reader = std::make_unique<CPropManager>();
    reader->SetArchive(&archive);
    reader->SetDefining(false);
    if (kept)
        reader->SetOptionFlags(reader->OptionFlags() | kRecordMode);
    ExchangeProperties(*reader, kKeepDirection, group, 0, nullptr);
    reader->SetArchive(nullptr);
    reader->SetKeyFilterMode(kFilterDefinedKeys);
    if (kept)
        *kept = std::move(reader);
}

void CStyleDefaults::DeriveFillSubStyles(CStyleDefaults& fabric)
{
    auto prepareFabric = [&fabric] {
        fabric.Params.AutoStitchType = 0;
        fabric.Params.AutoUnderlay = 1;
    };
    // Writes the fill parameters in force into one group alone, then into a type group with its parents and
    // "General", each value going to the most specific group that exists.
    auto writeFill = [this](const char* alone, const char* withParents) {
        CPropManager values;
        ExchangeProperties(values, kKeepDirection, kFillGroup, 0, nullptr);
        values.SetDefining(false);
        values.SetKeyFilterMode(kFilterDefinedKeys);
        ApplySubStyles(values, alone, false);
        ApplySubStyles(values, withParents, true);
    };

    prepareFabric();
    const int type = Params.MainFill.StitchType;
    fabric.Params.ApplyAdvancedParams(nullptr);
    ApplyGroup(fabric, kFillGroup, true, false);
    Params.MainFill = fabric.Params.AutoFill1;
    writeFill("Fill.Column", "Fill.Satin");
    Params.MainFill = fabric.Params.AutoFill2;
    writeFill("Fill.ComplexFill", "Fill.Fill");

    ApplyGroup(fabric, kFillGroup, true, false);
    Params.ApplyAdvancedParams(nullptr);
    if (type == CSGFillParams::kSatin)
        Params.MainFill = Params.AutoFill1;
    else if (type == CSGFillParams::kFill)
        Params.MainFill = Params.AutoFill2;
    Params.MainFill.StitchType = type;
    prepareFabric();
}

} // namespace corvantia
