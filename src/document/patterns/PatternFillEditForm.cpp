#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomEditForms.h"
#include "document/patterns/CustomFactory.h"
#include "generator/params/StitchParam.h"
#include "objects/fills/CmplxFill.h"
#include "platform/units/Measurements.h"
#include "stitches/points/PointKinds.h"

namespace corvantia {

namespace {

constexpr const char* kNameRequired = "A name must be provided.";
constexpr const char* kNothingDigitized = "Need to digitize a pattern! ";
/// Pattern fills made here are filed where fills look for their patterns.
constexpr const char* kPatternCategory = "Patterns";
/// The preview square keeps a twentieth of the preview's width free on every side.
constexpr double kPreviewInsetShare = 1.0 / 20.0;
constexpr int kRecalculate = 4;
constexpr int kRegenerate = 1;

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
    if (m_newFill->SetOutlines(DesignObjects(document), 1.0) == 0)
        return;
    m_profiles.clear();
    m_profileList.clear();
    for (const DigitizePointList* boundary : m_newFill->Boundaries()) {
        std::vector<DigitizePt>& profile = m_profiles.emplace_back();
        for (std::size_t i = 0; i < boundary->size(); ++i)
            profile.emplace_back(*(*boundary)[i]);
    }
    for (const auto& profile : m_profiles)
        m_profileList.push_back(&profile);
    testHeight = m_units.FromPoints(PV_PATTERN_FILL_SIZE, m_newFill->GetHeight(), &createdHeightText, true);
    testWidth = m_units.FromPoints(PV_PATTERN_FILL_SIZE, m_newFill->GetWidth(), &createdWidthText, true);
    ApplyPreviewSettings();
}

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
    const double inset = (area.right - area.left) * kPreviewInsetShare;
    const double left = area.left + inset;
    const double right = area.right - inset;
    const double top = area.top - inset;
    const double bottom = area.bottom + inset;
    auto fill = std::make_unique<CCmplxFill>();
    fill->AddManualPoint(DigitizePoint(CPoint2D(left, top), PointKind::OutlineStart));
    for (const CPoint2D& corner :
        {CPoint2D(right, top), CPoint2D(right, bottom), CPoint2D(left, bottom), CPoint2D(left, top)})
        fill->AddManualPoint(DigitizePoint(corner, PointKind::Corner));
    fill->SetSpecialPoint(CPoint2D(left, top), CCmplxFill::kStageExit);
    fill->SetSpecialPoint(CPoint2D(right, bottom), CCmplxFill::kStageEntry);
    fill->SetSpecialPoint(CPoint2D(left, bottom), CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint(CPoint2D(right, bottom), CCmplxFill::kStageDirectionEnd);
    fill->CalcWireframeAt({}, kRecalculate);
    fill->StitchParam().m_nStitchKind = CCmplxFill::kPatternFill;
    fill->SetPattern(m_newFill.get(), false);
    m_previewFill = fill.get();
    m_previewObjects.push_back(std::move(fill));
    return true;
}

void CPatternFillEditForm::ApplyPreviewSettings()
{
    if (!m_previewFill)
        return;
    CStitchParam& record = m_previewFill->StitchParam();
    record.m_dDensity = m_units.ToPoints(PV_DENSITY, density);
    m_previewFill->PatternHeight() = m_units.ToPoints(PV_PATTERN_FILL_SIZE, testHeight);
    m_previewFill->PatternWidth() = m_units.ToPoints(PV_PATTERN_FILL_SIZE, testWidth);
    // The pattern's outlines are the rows of the fill's tile; the fill keeps no copy of its own.
    record.m_pPatternOutlines = m_profileList.empty() ? nullptr : &m_profileList;
    if (!m_profileList.empty())
        m_previewFill->GenerateStitches(kRegenerate);
}

void CPatternFillEditForm::CommitEdits(const COru4Doc& document)
{
    if (!dirty)
        return;
    dirty = false;
    if (BuildPreview(document))
        ApplyPreviewSettings();
}

std::optional<EditFormRefusal> CPatternFillEditForm::Accept(
    CCustomFactory& library, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts)
{
    if (name.empty())
        return EditFormRefusal{kNameRequired, EditFormField::Name};
    if (!m_newFill || !m_previewFill || m_previewObjects.empty())
        return EditFormRefusal{kNothingDigitized, EditFormField::Name};
    m_newFill->SetNameAndDensity(name, m_previewFill->StitchParam().m_dDensity);
    // A pattern drawn again keeps the edited one's categories, and with them its file.
    if (m_request.custom && !m_request.custom->m_categories.empty())
        m_newFill->m_categories = m_request.custom->m_categories;
    else
        m_newFill->m_categories = {kPatternCategory};
    CPatternFill& stored = *m_newFill;
    library.AddPatternFill(std::move(m_newFill), nullptr);
    SettleOldVersion(library, stored, openDocuments, prompts);
    return std::nullopt;
}

} // namespace corvantia
