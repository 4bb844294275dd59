/*
 * Carries the project page's values between the display units the user types and the whole points
 * kept in the project defaults, the application defaults and the settings profile. Load fills the
 * values and Store writes them back. Apply and SaveAsDefault first try the largest stitch, because
 * a change there must also reach the objects, and that path stores all the other values with it.
 * What is left goes into an undo step for the defaults alone. Comparisons with the old defaults
 * must therefore come before anything is stored.
 */
#include "document/pages/ProjectValues.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/Grid.h"
#include "styles/PrjDefaults.h"

#include <cmath>
#include <memory>

namespace corvantia {

namespace {

// SaveAsDefault writes under these keys and LoadNewDocumentSettings reads them, so a renamed key
// makes the values users already saved fall back to the factory ones.
constexpr const char* kMaxStitchKey = "MaxStLength";
constexpr const char* kConnectorKey = "ConnectorStLength";
constexpr const char* kReturnKey = "ReturnToOrigin";
/// The undo text of a new largest stitch.
constexpr int kProjectSettingsText = 45003;

double Points(int kind, double shown)
{
    return CurrentHost().Units().ToPoints(kind, shown);
}

// Cuts towards zero and does not round: 126.9 points become 126.
int WholePoints(int kind, double shown)
{
    return static_cast<int>(std::trunc(Points(kind, shown)));
}

double Shown(int kind, int points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

} // namespace

void CProjectValues::Load(const CPrjDefaults& defaults)
{
    width = Shown(PV_DESIGN_SIZE, defaults.ProjectWidth);
    height = Shown(PV_DESIGN_SIZE, defaults.ProjectHeight);
    // m_nValue7 is the largest stitch in points, the same field that ApplyMaxStitchLength sets in
    // the objects' own parameters.
    maxStitch = Shown(PV_STITCH_LEN, defaults.StitchParams.m_nValue7);
    connector = Shown(PV_STITCH_LEN, defaults.ConnectorStLength);
    returnToOrigin = defaults.ReturnToOrigin != 0;
}

void CProjectValues::Store(CPrjDefaults& defaults) const
{
    defaults.ProjectWidth = WholePoints(PV_DESIGN_SIZE, width);
    defaults.ProjectHeight = WholePoints(PV_DESIGN_SIZE, height);
    defaults.StitchParams.m_nValue7 = WholePoints(PV_STITCH_LEN, maxStitch);
    defaults.ConnectorStLength = WholePoints(PV_STITCH_LEN, connector);
    defaults.ReturnToOrigin = returnToOrigin ? 1 : 0;
}

bool CProjectValues::SizeDiffers(const CPrjDefaults& defaults) const
{
    // Compared before cutting to whole points: a fraction of a point is a change.
    return Points(PV_DESIGN_SIZE, width) != defaults.ProjectWidth
        || Points(PV_DESIGN_SIZE, height) != defaults.ProjectHeight;
}

bool CProjectValues::ApplyMaxStitchLength(COru4Doc& document, CPrjDefaults& defaults) const
{
    if (Points(PV_STITCH_LEN, maxStitch) == defaults.StitchParams.m_nValue7)
        return false;
    // The undo step is built while the defaults and objects still have their old values, and
    // committed once all of them are changed.
    auto action = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    Store(defaults);
    // Read back after Store, so the objects get the same whole number of points as the defaults
    // and not the uncut page value.
    const int longest = defaults.StitchParams.m_nValue7;
    for (const auto& design : document.Designs())
        for (const auto& object : design->Children())
            if (object->HasEditableOutline(false)) {
                object->StitchParam().m_nValue7 = longest;
                object->GenerateStitches(1);
            }
    document.Commit(std::move(action), HintStitchesChanged, kProjectSettingsText);
    return true;
}

void CProjectValues::Apply(COru4Doc& document, CPrjDefaults& defaults) const
{
    // Has to be decided first: ApplyMaxStitchLength stores the new size too, and a comparison
    // after it would be made against the new values.
    const bool resized = SizeDiffers(defaults);
    // A true result means every value is already stored and its undo step committed, so a step for
    // the defaults would be redundant. Only a changed size still needs its own view update.
    if (ApplyMaxStitchLength(document, defaults)) {
        if (resized)
            document.UpdateViews(nullptr, HintSelectionChanged);
        return;
    }
    const bool changed = resized || Points(PV_STITCH_LEN, connector) != defaults.ConnectorStLength
        || (defaults.ReturnToOrigin != 0) != returnToOrigin;
    if (!changed)
        return;
    auto action = std::make_unique<CActionPrjDefaults>(document);
    Store(defaults);
    action->Commit();
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintSelectionChanged);
}

void CProjectValues::SaveAsDefault(COru4Doc& document, CPrjDefaults& defaults, CPrjDefaults* application) const
{
    // Stores into the context's defaults only when the largest stitch changed; the result tells
    // the code below whether that store is still to be done. In that case two undo steps arise,
    // one for the objects and one for the defaults.
    const bool objectsChanged = ApplyMaxStitchLength(document, defaults);
    auto action = std::make_unique<CActionPrjDefaults>(document, application);
    // The application's defaults are optional; without them the context's defaults and the profile
    // are still written.
    if (application)
        Store(*application);
    if (!objectsChanged)
        Store(defaults);
    action->Commit();
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintSelectionChanged);

    const std::int32_t size[2] = {WholePoints(PV_DESIGN_SIZE, width), WholePoints(PV_DESIGN_SIZE, height)};
    COru4Grid::SaveDefaults(defaults.Grid, COru4Grid::DefaultsPath(), size);
    SettingsProfile& profile = CurrentHost().Profile();
    // The lengths are saved in whole points, not display units, so they stay valid when the user
    // switches units and can be read back without conversion.
    profile.WriteInt(ProfileSection::kSettings, kConnectorKey, WholePoints(PV_STITCH_LEN, connector));
    profile.WriteInt(ProfileSection::kSettings, kMaxStitchKey, WholePoints(PV_STITCH_LEN, maxStitch));
    profile.WriteInt(ProfileSection::kSettings, kReturnKey, returnToOrigin ? 1 : 0);
}

// Takes the saved numbers as points, just as the factory values are. The workspace size is not
// among them and keeps what the defaults already hold.
void CProjectValues::LoadNewDocumentSettings(const SettingsProfile& profile, CPrjDefaults& defaults)
{
    defaults.StitchParams.m_nValue7 = profile.GetInt(ProfileSection::kSettings, kMaxStitchKey, kFactoryMaxStitch);
    defaults.ConnectorStLength = profile.GetInt(ProfileSection::kSettings, kConnectorKey, kFactoryConnector);
    defaults.ReturnToOrigin = profile.GetInt(ProfileSection::kSettings, kReturnKey, kFactoryReturnToOrigin);
}

} // namespace corvantia
