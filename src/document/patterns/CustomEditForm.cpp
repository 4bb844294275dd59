/*
 * Holds what both editor forms share: the geometry of the preview, access to the objects drawn in
 * the document, and the handling of the old custom once a new one is stored. The preview objects
 * belong to the form, while the lists handed out carry plain pointers.
 */
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomEditForms.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

/// The hints after which the form takes the document's objects again.
constexpr std::array kFormUpdateHints{0, 45011, 45200, 45201, 45300, 45301, 45302, 45303, 45305, 45306, 45317};
/// The preview is laid out in design units, a tenth of a millimetre, shown at 96 pixels an inch.
constexpr double kUnitsPerPixel = 254.0 / 96.0;

constexpr const char* kReplaceInOpenDocuments
    = "Do you want all open documents \nusing this decorative stitch to be \nupdated with the new version?";
constexpr const char* kDeleteOldVersion = "Delete the old version?";

bool AskYes(Prompts& prompts, const char* question)
{
    // Any answer other than Yes counts as a refusal.
    return prompts.Ask(PromptMessage{question, PromptButtons::YesNo, PromptIcon::Question, 0, {}}) == PromptAnswer::Yes;
}

} // namespace

CCustomEditForm::CCustomEditForm(const CCustomEdit& request, const CMeasurements& units)
    : m_request(request), m_units(units)
{
}

CCustomEditForm::~CCustomEditForm() = default;

bool CCustomEditForm::IsFormUpdateHint(int hint)
{
    return std::find(kFormUpdateHints.begin(), kFormUpdateHints.end(), hint) != kFormUpdateHints.end();
}

void CCustomEditForm::SetPreviewPixels(int width, int height)
{
    m_previewWidth = width;
    m_previewHeight = height;
}

CRect2D CCustomEditForm::PreviewArea() const
{
    // Half the extent lies on each side of the origin: 192 by 96 pixels give x from -254 to 254
    // and y from 127 down to -127.
    const double halfWidth = m_previewWidth * kUnitsPerPixel / 2.0;
    const double halfHeight = m_previewHeight * kUnitsPerPixel / 2.0;
    return CRect2D(-halfWidth, halfWidth, halfHeight, -halfHeight);
}

std::vector<COutlines*> CCustomEditForm::PreviewObjects() const
{
    std::vector<COutlines*> objects;
    for (const auto& object : m_previewObjects)
        objects.push_back(object.get());
    return objects;
}

void CCustomEditForm::ClearPreview()
{
    // Destroys the objects, so pointers obtained earlier from PreviewObjects must not be used
    // afterwards.
    m_previewObjects.clear();
}

std::vector<const COutlines*> CCustomEditForm::DesignObjects(const COru4Doc& document)
{
    // Only direct children are listed; an object nested inside another comes along with its
    // parent.
    std::vector<const COutlines*> objects;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            objects.push_back(child.get());
    return objects;
}

void CCustomEditForm::SettleOldVersion(
    CCustomFactory& library, CCustom& stored, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts) const
{
    CCustom* old = m_request.custom;
    // Nothing to settle for a newly drawn custom, or when the stored one is the edited object
    // itself.
    if (!old || old == &stored)
        return;
    // Refusing the update ends here, so the question about deleting is never put while designs
    // still sew the old version.
    if (old->IsInUse()) {
        if (!AskYes(prompts, kReplaceInOpenDocuments))
            return;
        for (COru4Doc* document : openDocuments) {
            // Tested before each document, so the rest stay untouched once the last use is gone.
            if (!old->IsInUse())
                break;
            ReplaceCustomInDocument(*document, *old, stored);
        }
        // Uses can remain after all the open documents were handled, and the old version must then
        // stay for them.
        if (old->IsInUse())
            return;
    }
    if (!AskYes(prompts, kDeleteOldVersion))
        return;
    // A stitch stored under the old one's name, kind and category took over its file, which stays.
    if (old->GetFileName() == stored.GetFileName())
        library.RemoveFromList(old);
    else
        library.DeleteCustom(old);
}

} // namespace corvantia
