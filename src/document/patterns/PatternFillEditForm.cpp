/*
 * Runs the form in which a digitized pattern fill gets its name and density and is tried out on a
 * sample. Update copies the drawing into a new pattern, measures it and sews the preview;
 * CommitEdits sews it again after a field has changed. Accept moves the new pattern into the
 * library, after which Update returns at once because m_newFill is empty.
 */
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomEditForms.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/PatternPreview.h"
#include "objects/fills/CmplxFill.h"
#include "platform/units/Measurements.h"

namespace corvantia {

namespace {

constexpr const char* kNameRequired = "A name must be provided.";
constexpr const char* kNothingDigitized = "Need to digitize a pattern! ";
/// Pattern fills made here are filed where fills look for their patterns.
constexpr const char* kPatternCategory = "Patterns";
/// The preview square keeps a twentieth of the preview's width free on every side.
constexpr double kPreviewInsetShare = 1.0 / 20.0;

} // namespace

CPatternFillEditForm::CPatternFillEditForm(const CCustomEdit& request, const CMeasurements& units)
    : CCustomEditForm(request, units), m_newFill(std::make_unique<CPatternFill>())
{
    density = m_units.FromPoints(PV_DENSITY, kDefaultDensity, nullptr, false);
}

CPatternFillEditForm::~CPatternFillEditForm()
{
    // The preview fill looks at the new pattern: it goes first.
    ClearPreview();
}

// With the general flag set, name and density are first taken from the pattern being edited. The
// preview is then refreshed from the current drawing.
void CPatternFillEditForm::Update(COru4Doc& document, bool general)
{
    if (!m_newFill)
        return;
    if (general && m_request.isSpecialStitch == 0)
        if (auto* edited = dynamic_cast<CPatternFill*>(m_request.custom)) {
            if (!edited->IsLoaded())
                edited->LoadPattern();
            name = edited->m_strName;
            density = m_units.FromPoints(PV_DENSITY, edited->m_dDensity, nullptr, false);
        }
    if (!BuildPreview(document))
        return;
    // Without a usable boundary the profiles and the test sizes keep their former values.
    if (m_newFill->SetOutlines(DesignObjects(document), 1.0) == 0)
        return;
    // The profiles copy the new pattern's boundaries, so they are made again after each
    // SetOutlines and before anything is sewn.
    m_profiles = std::make_unique<PatternFillProfiles>(*m_newFill);
    testHeight = m_units.FromPoints(PV_PATTERN_FILL_SIZE, m_newFill->GetHeight(), &createdHeightText, true);
    testWidth = m_units.FromPoints(PV_PATTERN_FILL_SIZE, m_newFill->GetWidth(), &createdWidthText, true);
    ApplyPreviewSettings();
}

// Makes the sample fill once and keeps it for later calls. An empty drawing removes it and gives
// false.
bool CPatternFillEditForm::BuildPreview(const COru4Doc& document)
{
    if (DesignObjects(document).empty()) {
        ClearPreview();
        m_previewFill = nullptr;
        return false;
    }
    if (!m_previewObjects.empty())
        return true;
    const CRect2D area = PreviewArea();
    // An area 200 wide gives an inset of 10, so edges at 0 and 200 move to 10 and 190. The top is
    // lowered and the bottom raised, as y grows upwards.
    const double inset = (area.right - area.left) * kPreviewInsetShare;
    const double left = area.left + inset;
    const double right = area.right - inset;
    const double top = area.top - inset;
    const double bottom = area.bottom + inset;
    std::unique_ptr<CCmplxFill> fill = MakePatternSampleFill(CRect2D(left, right, top, bottom));
    fill->SetPattern(m_newFill.get(), false);
    // This pointer does not own the fill; m_previewObjects does, so the two have to be cleared
    // together.
    m_previewFill = fill.get();
    m_previewObjects.push_back(std::move(fill));
    return true;
}

// Does nothing until the fill, the profiles and the new pattern all exist, so it can be called at
// any stage.
void CPatternFillEditForm::ApplyPreviewSettings()
{
    if (!m_previewFill || !m_profiles || !m_newFill)
        return;
    SewPatternSample(*m_previewFill, *m_newFill, *m_profiles, m_units.ToPoints(PV_DENSITY, density),
        m_units.ToPoints(PV_PATTERN_FILL_SIZE, testHeight), m_units.ToPoints(PV_PATTERN_FILL_SIZE, testWidth));
}

// Sews the preview again only if a field has changed since the last commit.
void CPatternFillEditForm::CommitEdits(const COru4Doc& document)
{
    if (!dirty)
        return;
    dirty = false;
    if (BuildPreview(document))
        ApplyPreviewSettings();
}

// Returns a refusal with the field concerned, or no value once the pattern is stored. Both checks
// come before any change, so a refused form can be corrected and submitted again.
std::optional<EditFormRefusal> CPatternFillEditForm::Accept(
    CCustomFactory& library, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts)
{
    if (name.empty())
        return EditFormRefusal{kNameRequired, EditFormField::Name};
    if (!m_newFill || !m_previewFill || m_previewObjects.empty())
        return EditFormRefusal{kNothingDigitized, EditFormField::Name};
    // The density is the one last applied to the preview, already converted from the user's units.
    m_newFill->SetNameAndDensity(name, m_previewFill->StitchParam().m_dDensity);
    // A pattern drawn again keeps the edited one's categories, and with them its file.
    if (m_request.custom && !m_request.custom->m_categories.empty())
        m_newFill->m_categories = m_request.custom->m_categories;
    else
        m_newFill->m_categories = {kPatternCategory};
    // The reference is taken before the move below empties m_newFill, because SettleOldVersion
    // still needs the pattern.
    CPatternFill& stored = *m_newFill;
    library.AddPatternFill(std::move(m_newFill), nullptr);
    SettleOldVersion(library, stored, openDocuments, prompts);
    return std::nullopt;
}

} // namespace corvantia
