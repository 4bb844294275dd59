/*
 * Prepares a request for the pattern editor, hands it to the one opener function the program has
 * installed, and fills the editor's document from it. Prepare has to succeed before the opener
 * sees the request, because it sets the fields the opener and BeginCustomEditing read.
 * ReplaceCustomInDocument works separately, on a document whose objects sew a custom that is being
 * superseded.
 */
#include "document/patterns/CustomEdit.h"

#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/TieParams.h"

namespace corvantia {

namespace {

constexpr const char* kDecorativeStitchTitle = "Decorative Stitch";
constexpr const char* kPatternFillTitle = "Pattern Fill";
constexpr const char* kCannotFind = "Cannot find %s";

CustomEditorOpener& Opener()
{
    // Built on the first call, so an opener can be installed even while other static objects are
    // still being initialised.
    static CustomEditorOpener opener;
    return opener;
}

/// Every object of the document's designs, nested ones included.
OutlineList AllObjects(COru4Doc& document)
{
    // The pointers are borrowed from the designs and hold only while the document keeps its
    // objects.
    OutlineList objects;
    for (const auto& design : document.Designs())
        design->CollectObjects(objects);
    return objects;
}

} // namespace

bool CCustomEdit::Prepare(CCustomFactory& library, const CCustomID* id, bool specialStitch)
{
    // Cleared first, so that a request used before doesn't keep its former custom when the lookup
    // fails or no id is given.
    custom = nullptr;
    if (id) {
        custom = library.FindCustomInList(specialStitch, id);
        if (!custom) {
            CurrentPrompts().Tell(FilledText(kCannotFind, id->m_strName), PromptIcon::Warning);
            return false;
        }
    }
    title = specialStitch ? kDecorativeStitchTitle : kPatternFillTitle;
    isSpecialStitch = specialStitch ? 1 : 0;
    resourceId = specialStitch ? CustomEditKind::kDecorativeStitch : CustomEditKind::kPatternFill;
    return true;
}

bool CCustomEdit::EditSpecialStitch(CCustomFactory& library, const CPrjDefaults* source, const CCustomID* id)
{
    // The lookup comes first, so a missing stitch is reported even when no editor is installed.
    // The middle test matters because calling an empty std::function throws.
    return Prepare(library, id, true) && Opener() && Opener()(*this, source);
}

bool CCustomEdit::EditPatternFill(CCustomFactory& library, const CPrjDefaults* source, const CCustomID* id)
{
    return Prepare(library, id, false) && Opener() && Opener()(*this, source);
}

void SetCustomEditorOpener(CustomEditorOpener opener)
{
    Opener() = std::move(opener);
}

bool IsCustomEditorAvailable()
{
    return static_cast<bool>(Opener());
}

void BeginCustomEditing(COru4Doc& document, const CCustomEdit& request, const CPrjDefaults* source)
{
    // Must come before the grid flags are set below, as this copy overwrites the grid along with
    // the other defaults.
    if (source)
        document.GetPrjDefaults() = *source;
    if (request.custom) {
        CCustom& custom = *request.custom;
        if (!custom.IsLoaded())
            custom.LoadPattern();
        CDesign* design = document.GetCurrentDesign();
        if (!design)
            design = document.InsertDesign(false);
        CustomOutlineList copies;
        custom.GetOutlineCopies(copies);
        // The design receives copies, so drawing in the editor leaves the library's custom as it
        // was. Stitches are generated before the move, after which the pointer is empty.
        for (auto& copy : copies) {
            copy->GenerateStitches(1);
            design->AddChild(std::move(copy));
        }
    }
    if (request.isSpecialStitch == 0) {
        COru4Grid& grid = document.GetPrjDefaults().Grid;
        grid.m_bShowGrid = 1;
        grid.m_bShowOrigin = 1;
    }
    document.UpdateViews(nullptr, HintAll);
}

int ReplaceCustomInDocument(COru4Doc& document, CCustom& oldCustom, CCustom& newCustom)
{
    int replaced = 0;
    // The list is complete before the first replacement, so changing an object's pattern doesn't
    // disturb the walk through it.
    for (COutlines* object : AllObjects(document)) {
        if (auto* walk = dynamic_cast<CWalk*>(object)) {
            if (walk->m_pPattern == &oldCustom && walk->SetPattern(&newCustom, true))
                ++replaced;
        } else if (auto* fill = dynamic_cast<CCmplxFill*>(object)) {
            std::vector<ILibraryPattern*> sewn;
            fill->AddCustomPattern(sewn);
            // Only the first pattern the fill reports is compared; a fill that reports none is
            // passed over.
            if (sewn.empty() || sewn.front() != &oldCustom)
                continue;
            // A fill sews a pattern fill as it is, and a decorative stitch at a size made for it.
            if (fill->StitchParam().m_nStitchKind == CCmplxFill::kPatternFill)
                fill->SetPattern(&newCustom, true);
            else if (!fill->SetCustomPattern(&newCustom, true))
                continue;
            ++replaced;
        }
    }
    // A document without a match is neither marked as modified nor redrawn.
    if (replaced > 0) {
        document.SetModifiedFlag(true);
        document.UpdateViews(nullptr, HintObjectsChanged);
    }
    return replaced;
}

} // namespace corvantia
