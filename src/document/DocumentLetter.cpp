/*
 * Lets a document hold one letter for editing. LoadLetter puts clones of the letter's objects,
 * scaled to the edit height, into a new design, and StoreLetter writes clones back at the size
 * they came in. The two share m_letterScale, so a store relies on the factor kept by the load
 * before it, and RemoveAllObjects sets it back to 1.
 */
#include "document/Oru4Doc.h"

#include "lettering/letters/LetterSave.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/special/NextOrigin.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

namespace corvantia {

namespace {

constexpr std::string_view kEditHeightKey = "AlpEditHeight";
/// The height letters are edited at unless the user chose another, in design units (one inch).
constexpr int kDefaultEditHeight = 254;
/// Heights below this are taken for unset.
constexpr int kSmallestEditHeight = 10;

bool IsAutomaticTrim(const COutlines& object)
{
    const auto* trim = dynamic_cast<const CTrim*>(&object);
    return trim && trim->IsAutomatic();
}

} // namespace

double COru4Doc::LetterEditHeight()
{
    const int height = CurrentHost().Profile().GetInt(ProfileSection::kSettings, kEditHeightKey, kDefaultEditHeight);
    // A stored height of 9 gives 254, while 10 is kept as it is.
    return height < kSmallestEditHeight ? kDefaultEditHeight : height;
}

void COru4Doc::LoadLetter(const CLetterSave& letter)
{
    CLetterSave shown;
    for (const auto& object : letter.GetObjects())
        shown.GetObjects().push_back(object->Clone());
    m_letterScale = shown.ScaleToHeight(LetterEditHeight());
    auto design = std::make_unique<CDesign>(0);
    for (auto& object : shown.GetObjects())
        design->AddChild(std::move(object));
    InsertDesign(false, std::move(design));
    // The steps and the modified flag are cleared last, so the loading itself can be neither
    // undone nor counted as an edit.
    RegenerateAllStitches();
    UpdateDesign();
    ClearUndoSteps();
    SetModifiedFlag(false);
}

void COru4Doc::StoreLetter(CLetterSave* letter) const
{
    if (!letter)
        return;
    auto& objects = letter->GetObjects();
    objects.clear();
    for (const auto& design : m_project.designs)
        for (const auto& child : design->Children())
            if (!IsAutomaticTrim(*child))
                objects.push_back(child->Clone());
    // Takes back the scaling of the load: with a kept factor of 2.0 the clones are scaled by 0.5.
    letter->ScaleBy(1.0 / m_letterScale);
}

void COru4Doc::RemoveAllObjects()
{
    ClearSelection();
    ClearUndoSteps();
    m_project.designs.clear();
    m_pCurrentDesign = nullptr;
    m_pCurrentObject = nullptr;
    m_pLastCreated = nullptr;
    m_pNextOrigin.reset();
    m_letterScale = 1.0;
    UpdateColorTable();
}

} // namespace corvantia
