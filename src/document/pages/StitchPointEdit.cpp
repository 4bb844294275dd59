/*
 * Reads one stitch from the page context into plain numbers and writes the edited numbers back to
 * that same stitch. Loading keeps pointers to the object and the stitch, and applying goes through
 * them, so both must still be alive then. The change is wrapped in an undo step that is committed
 * to the document.
 */
#include "document/pages/StitchPointEdit.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "objects/core/Outlines.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <memory>

namespace corvantia {

namespace {

/// The function code of a jump stitch.
constexpr int kJumpFunction = 4;
constexpr int kEditedByHand = 1;

} // namespace

StitchPointEdit StitchPointEdit::FromPageContext()
{
    StitchPointEdit edit;
    const CPageContext& context = PageContext();
    if (context.mode != PageMode::kSelectionByPage || context.objects.size() != 1 || !context.document)
        return edit;
    std::vector<CExpandedPoint*>& current = context.document->CurrentStitches();
    if (current.empty() || !current.front())
        return edit;
    edit.object = context.objects.front();
    edit.stitch = current.front();
    const IntPoint at = edit.stitch->GetPoint();
    edit.x = at.x;
    edit.y = at.y;
    const int function = edit.stitch->GetFunctionCode();
    // A code that is neither stitch nor jump maps to a kind that matches no branch in Apply.
    edit.kind = function == ExpandedFunction::Stitch ? kNormal : function == kJumpFunction ? kJump : kOtherFunction;
    return edit;
}

bool StitchPointEdit::Apply() const
{
    CPageContext& context = PageContext();
    if (!stitch || !object || !context.document || context.objects.size() != 1)
        return false;
    // The range is tested before the undo step exists, so a refused position leaves the document
    // untouched.
    if (x < kLowest || x > kHighest || y < kLowest || y > kHighest)
        return false;
    COru4Doc& document = *context.document;
    // The step is created from the selected objects before the first change and committed after
    // the last one; the edit has to stay between the two.
    auto step
        = std::make_unique<CActionOutlines>(document, PageMode::kSelection, PageRootDesign(document), &context.objects);
    stitch->SetPoint(IntPoint{x, y});
    if (kind == kNormal)
        stitch->SetFunction(ExpandedFunction::Stitch);
    else if (kind == kJump)
        stitch->SetFunction(kJumpFunction);
    object->SetArchiveContext(kEditedByHand);
    document.Commit(std::move(step), HintObjectEdited, 0);
    return true;
}

} // namespace corvantia
