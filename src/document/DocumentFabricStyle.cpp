/*
 * Gives the project a fabric style and, depending on the apply type, stores the style's values
 * into existing objects, into the project defaults or into both. Every change made on the way is
 * gathered in one step, so a single undo takes back the style together with its effects.
 * Afterwards the design and the views are updated, and the user is warned of alphabets the style
 * does not recommend.
 */
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/FabricStyleValues.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kApplyTypeEntry = "FabricStyleApplyType";
constexpr const char* kStepText = "Fabric Style";
/// The command that gives a project its fabric style.
constexpr int kFabricStyleCommand = 46051;

// Null gives null, so a project without a style can be recorded and restored like any other state.
std::unique_ptr<CFabricStyle> CopyOf(const CFabricStyle* style)
{
    if (!style)
        return nullptr;
    auto copy = std::make_unique<CFabricStyle>(nullptr);
    copy->CopyFrom(*style);
    return copy;
}

constexpr const char* kNotRecommendedText
    = "The following alphabets have been detected and are not recommended for the selected fabric style:\n\n";

/// The kind under which the fabric styles page lists an alphabet of that type (its low 16 bits); -1 for none.
int FabricAlphabetKindOf(int alphabetType)
{
    switch (alphabetType) {
    case CAlphabetMap::ofaType:
        return FabricAlphabetKind::kStitched;
    case CAlphabetMap::mappedType:
        return FabricAlphabetKind::kMapped;
    case CAlphabetMap::oldestType:
        return FabricAlphabetKind::kOldest;
    case CAlphabetMap::trueTypeType:
        return FabricAlphabetKind::kTrueType;
    default:
        return -1;
    }
}

/// Adds the names of the alphabets of the letterings in `object` that the style does not recommend, once each.
void CollectNotRecommended(const COutlines& object, const CFabricStyle& style, std::vector<std::string>& names)
{
    // Groups are searched to any depth and return here, since only their members can be
    // letterings.
    if (const auto* design = dynamic_cast<const CDesign*>(&object)) {
        for (const auto& child : design->Children())
            CollectNotRecommended(*child, style, names);
        return;
    }
    const auto* lettering = dynamic_cast<const CLettering*>(&object);
    if (!lettering)
        return;
    const CAlphabetIdentifier& alphabet = lettering->Params().LetterParams.Alphabet;
    const std::string name = TrimAlphabetName(alphabet.AlphabetName);
    // A result of 0 counts as not recommended. Names keep the order in which they are first met:
    // letterings in A, B and A give A, B.
    if (style.FindAlphabet(name, FabricAlphabetKindOf(alphabet.Kind())) == 0
        && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

} // namespace

/// The project's fabric style as it was before a change and after it.
class CActionFabricStyle final : public CAction {
public:
    // Both states are copied because the step outlives them: the project's style is replaced right
    // after the step is made.
    CActionFabricStyle(const CFabricStyle* before, const CFabricStyle* after)
        : m_before(CopyOf(before)), m_after(CopyOf(after))
    {
    }

    // Hands out a fresh copy each time, so the step keeps its own and can be undone and redone
    // repeatedly.
    void Undo(COru4Doc& document) override { document.m_project.fabricStyle = CopyOf(m_before.get()); }
    void Redo(COru4Doc& document) override { document.m_project.fabricStyle = CopyOf(m_after.get()); }

private:
    std::unique_ptr<CFabricStyle> m_before;
    std::unique_ptr<CFabricStyle> m_after;
};

void COru4Doc::SetFabricStyle(const CFabricStyle* style)
{
    // Without a stored choice the style applies to the whole project.
    SetFabricStyle(
        style, CurrentHost().Profile().GetInt(ProfileSection::kDefaults, kApplyTypeEntry, FabricStyleApply::kProject));
}

void COru4Doc::SetFabricStyle(const CFabricStyle* style, int applyType)
{
    auto step = std::make_unique<CActionSteps>(kFabricStyleCommand, 0, kStepText);
    std::unique_ptr<CFabricStyle> own = CopyOf(style);
    // The values below are read through this pointer, so a style without defaults gets a copy of
    // the project's. The copy is taken before those defaults are changed further down.
    if (own && !own->Defaults)
        own->Defaults = std::make_unique<CPrjDefaults>(*m_pDefaults);
    // Has to come before the move in the next line, while the project still holds the old style
    // and the new one is still reachable here.
    step->Add(std::make_unique<CActionFabricStyle>(GetFabricStyle(), own.get()));
    m_project.fabricStyle = std::move(own);
    // With no style nothing more is stored: objects and defaults keep the values an earlier style
    // gave them.
    if (const CFabricStyle* held = GetFabricStyle()) {
        const CFabricStyleValues values(*held->Defaults);
        // The project type runs both this block and the next one, the selection type only this
        // one, and the type for new objects only the next. Any other value sets the style alone.
        if (applyType == FabricStyleApply::kProject || applyType == FabricStyleApply::kSelection) {
            const bool project = applyType == FabricStyleApply::kProject;
            // Made before the values are stored, so that it records the objects as they were; the
            // commit follows the change.
            auto objects = project
                ? std::make_unique<CActionOutlines>(*this, ActionMode::Project)
                : std::make_unique<CActionOutlines>(*this, ActionMode::Objects, nullptr, &m_selection);
            if (project)
                for (const auto& design : m_project.designs)
                    for (const auto& child : design->Children())
                        values.StoreToObject(*child);
            else
                values.StoreToObjects(m_selection);
            objects->Commit(HintObjectsChanged, kFabricStyleCommand);
            step->Add(std::move(objects));
        }
        if (applyType == FabricStyleApply::kProject || applyType == FabricStyleApply::kNewObjects) {
            // Follows the same order as for the objects: record, change, commit, then add to the
            // common step.
            auto defaults = std::make_unique<CActionPrjDefaults>(*this);
            values.StoreToDefaults(*m_pDefaults);
            defaults->Commit(kFabricStyleCommand);
            step->Add(std::move(defaults));
        }
    }
    AddUndoAction(std::move(step));
    SetModifiedFlag(true);
    // The update reports whether objects changed their places in the lists; if so, the views get
    // the stronger hint that elements were replaced.
    const bool indicesMoved = UpdateDesign();
    UpdateViews(nullptr, indicesMoved ? HintReplacedElements : HintObjectsChanged);
    WarnOfNotRecommendedAlphabets();
}

void COru4Doc::WarnOfNotRecommendedAlphabets() const
{
    // A style that judges no alphabet at all recommends none and rejects none.
    const CFabricStyle* style = GetFabricStyle();
    if (!style || style->Alphabets.empty())
        return;
    std::vector<std::string> names;
    // One list serves all designs, so an alphabet used in several of them is named once.
    for (const auto& design : m_project.designs)
        CollectNotRecommended(*design, *style, names);
    if (names.empty())
        return;
    std::string text = kNotRecommendedText;
    for (const std::string& name : names)
        text += name + "\n";
    CurrentPrompts().Tell(text, PromptIcon::Warning);
}

} // namespace corvantia
