#include "app/view/DesignDrawPass.h"

#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorFill.h"
#include "platform/host/Surface.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <optional>

namespace corvantia {

std::vector<ColorRef> PaletteColors(COru4Doc& document)
{
    COru4Palette* palette = document.GetProjectPalette();
    std::vector<ColorRef> colors;
    const int count = palette->GetNumColors();
    colors.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        colors.push_back(static_cast<ColorRef>(palette->GetColorRGB(i)));
    if (colors.empty())
        colors.push_back(kBlack);
    return colors;
}

namespace {

/// A function element that the next object's stitches join with a line: one function bit from speed up.
constexpr unsigned kFirstJoinedFunction = 0x20u;
constexpr unsigned kLastJoinedFunction = 0x04000000u;

bool IsJoinedFunction(int type)
{
    const unsigned function = static_cast<unsigned>(type) & ~static_cast<unsigned>(ObjectTypeCode::kMachineFunction);
    return IsMachineFunctionType(type) && function >= kFirstJoinedFunction && function <= kLastJoinedFunction;
}

} // namespace

namespace {

int PaletteSizeOf(COru4Doc& document)
{
    return std::max(1, document.GetProjectPalette()->GetNumColors());
}

} // namespace

CDesignDrawPass::CDesignDrawPass(
    COru4Doc& document, Surface& surface, int zoom, COru4ViewInterface* view, int passColor)
    : m_document(document),
      m_params(std::make_unique<COutlineDrawParams>(view, surface, &document, passColor, zoom, 0, nullptr, 1, 1)),
      m_passColor(passColor), m_walk(PaletteSizeOf(document)),
      m_blocksInDesigns(passColor >= 0 ? document.CountColorChanges() + 1 : 0)
{
}

CDesignDrawPass::~CDesignDrawPass() = default;

bool CDesignDrawPass::Step(int budget)
{
    if (m_finished)
        return false;
    Surface& surface = *m_params->m_pSurface;
    // Stitches are drawn so that a second drawing of the same line takes it away again.
    const RasterMode oldMode = surface.SetRasterMode(RasterMode::NotXor);
    while (m_design < m_document.GetDesignCount()) {
        if (!DrawObjectsOfDesign(budget)) {
            surface.SetRasterMode(oldMode);
            return !m_finished;
        }
        ++m_design;
        m_object = 0;
    }
    surface.SetRasterMode(oldMode);
    m_finished = true;
    return false;
}

namespace {

/// How many of an object's stitches were drawn when the budget stopped it: the place of the stitch the drawing goes
/// on at, counted in the object, also when the budget stopped one of the objects it is made of. 0 when the
/// drawing stopped elsewhere.
int ResumeIndexIn(const COutlines& object, const DrawProgress& progress)
{
    const COutlines* resume = progress.resumeObject;
    if (resume == &object)
        return progress.resumeIndex;
    if (!resume || !object.IsSameOrOwner(resume))
        return 0;
    const StitchArray& stitches = resume->Stitches();
    if (progress.resumeIndex < 0 || progress.resumeIndex >= static_cast<int>(stitches.size()))
        return 0;
    return object.ClampStitchIndex(&stitches[static_cast<std::size_t>(progress.resumeIndex)]);
}

} // namespace

long long CDesignDrawPass::DrawnStitches() const
{
    const DrawProgress& progress = m_params->m_progress;
    if (!progress.resumeObject)
        return m_finishedStitches;
    const CDesign* design = m_design < m_document.GetDesignCount() ? m_document.GetDesign(m_design) : nullptr;
    const COutlines* object = design && m_object < design->GetChildCount() ? design->GetChild(m_object) : nullptr;
    return m_finishedStitches + (object ? ResumeIndexIn(*object, progress) : progress.resumeIndex);
}

long long CDesignDrawPass::StitchesLeftFor(const COutlines* object, int resumeAt) const
{
    long long left = kUnbounded;
    if (m_limit >= 0 && Counts(object))
        left = std::max<long long>(0, m_limit - m_countedStitches - resumeAt);
    if (object == m_stopObject)
        left = std::min<long long>(left, m_stopIndex <= 0 ? 0 : std::max(0, m_stopIndex + 1 - resumeAt));
    return left;
}

bool CDesignDrawPass::Counts(const COutlines* object) const
{
    return m_counted.empty() || std::find(m_counted.begin(), m_counted.end(), object) != m_counted.end();
}

bool DrawsWholeObject(COutlines* object)
{
    if (!dynamic_cast<CDesign*>(object))
        return false;
    return !dynamic_cast<COutlineGroup*>(object) || object->Stitches().empty();
}

namespace {

/// Draws what the picture holds of an object; 0 when the budget stopped it. A fill draws its body in its own
/// pass; its outlines and lines are drawn over the picture. An applique draws its fabric and its parts, joining
/// the parts as it shows connectors. A colour layer of a garment is outlined only, so that the recoloured
/// garment under it stays in view.
int DrawBody(COutlines& object, COutlineDrawParams& params, bool garmentLayer)
{
    if (auto* layerShape = dynamic_cast<CVectorFill*>(&object); layerShape && garmentLayer)
        return layerShape->DrawOutline(params);
    if (auto* applique = dynamic_cast<CApplique*>(&object))
        return applique->DrawDesign(params);
    auto* group = dynamic_cast<COutlineGroup*>(&object);
    if (!group)
        return object.Draw(params);
    params.m_bBodyPass = 1;
    group->DrawDecorations(params);
    params.m_bBodyPass = 0;
    return params.m_progress.resumeObject == &object ? 0 : 1;
}

/// The budget that lets an object draw `left` more stitches: it draws the stitch it resumes at and `budget` more.
int BudgetFor(long long left, int budget)
{
    const int bound = static_cast<int>(std::max<long long>(1, left - 1));
    return budget > 0 ? std::min(budget, bound) : bound;
}

} // namespace

bool CDesignDrawPass::SewsPassColor(COutlines& object, CColorBlockWalk& blocks)
{
    const CColorBlockWalk::Blocks sewn = blocks.Next(object);
    if (object.m_bHidden || !blocks.Sews(sewn, m_passColor))
        return false;
    // The object's stitches step the colour at each of its colour changes and draw only in the pass's entry.
    m_params->m_nColorIndex = blocks.EntryOf(sewn.first);
    return true;
}

bool CDesignDrawPass::PassColorIsBehind() const
{
    // Only a design that uses more blocks than the palette has entries comes back to an entry it has passed.
    return m_walk.Block() > m_passColor && m_blocksInDesigns < PaletteSizeOf(m_document);
}

void CDesignDrawPass::JoinNextObject(const COutlines& drawn)
{
    // A colour change or a trim breaks the thread; a function element, or any object while the document shows
    // its connectors, leads on to the next object's first stitch.
    const int type = drawn.ObjectType();
    if (type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim)
        m_params->SetConnectionMode(COutlineDrawParams::ConnectMove);
    else if (IsJoinedFunction(type) || (!IsMachineFunctionType(type) && m_document.IsShowingConnectors()))
        m_params->SetConnectionMode(COutlineDrawParams::ConnectLine);
}

bool CDesignDrawPass::DrawObjectsOfDesign(int& budget)
{
    CDesign* design = m_document.GetDesign(m_design);
    COutlineDrawParams& params = *m_params;
    const bool continuing = params.m_progress.resumeObject != nullptr;
    if (continuing && m_objectBlock >= 0 && params.m_nColorIndex != m_objectBlock)
        params.AdvanceIndex(m_objectBlock - params.m_nColorIndex);

    // A design shown in several copies draws as one element; without its repeat preview it shows itself alone.
    if (design->ShowsRepeatCopies()) {
        params.m_nStitchBudget = 0;
        design->DrawDesign(params);
        if (Counts(design))
            m_countedStitches += design->GetStitchCount();
        m_finishedStitches += design->GetStitchCount();
        return true;
    }

    // Vector art that the user hid is not drawn; the designs of a garment document are its colour layers.
    const bool vectorArt = design->GetDesignType() == DesignType::Vector;
    const bool garmentLayers = m_document.HoldsProductData();
    params.m_drawing.push_back(design);
    const int count = design->GetChildCount();
    for (; m_object < count; ++m_object) {
        COutlines* object = design->GetChild(m_object);
        // A pass of one colour walks the colour blocks alongside, and takes the walk past an object once it is done.
        std::optional<CColorBlockWalk> walk;
        if (m_passColor >= 0) {
            if (PassColorIsBehind()) {
                params.m_drawing.pop_back();
                m_finished = true;
                return false;
            }
            walk = m_walk;
            if (!SewsPassColor(*object, *walk)) {
                m_walk = *walk;
                continue;
            }
        }
        if (object->m_bHidden || (vectorArt && !object->m_bShowStitches))
            continue;
        m_objectBlock = params.m_nColorIndex;
        const int stitches = object->GetStitchCount();
        const int resumeAt = ResumeIndexIn(*object, params.m_progress);
        const long long left = StitchesLeftFor(object, resumeAt);
        if (left == 0) {
            // The limit is reached: nothing more is drawn.
            params.m_drawing.pop_back();
            m_finished = true;
            return false;
        }
        const bool whole = DrawsWholeObject(object);
        params.m_nStitchBudget = whole ? 0 : budget;
        if (!whole && left < stitches - resumeAt)
            params.m_nStitchBudget = BudgetFor(left, budget);
        if (!DrawBody(*object, params, garmentLayers) && params.m_progress.resumeObject) {
            params.m_drawing.pop_back();
            return false;
        }
        if (Counts(object))
            m_countedStitches += stitches;
        if (object == m_stopObject) {
            // The object that holds the stop stitch was drawn to its end: nothing after it is drawn.
            m_finishedStitches += stitches;
            params.m_drawing.pop_back();
            m_finished = true;
            return false;
        }
        m_finishedStitches += stitches;
        if (walk) {
            // The next object goes on from the block this one ended in.
            m_walk = *walk;
            params.m_nColorIndex = m_walk.EntryOf(m_walk.Block());
        }
        JoinNextObject(*object);
        // The budget is shared by the objects of one step, so a step of many small objects stays short.
        if (budget > 0)
            budget = std::max(1, budget - stitches);
    }
    params.m_drawing.pop_back();
    return true;
}

} // namespace corvantia
