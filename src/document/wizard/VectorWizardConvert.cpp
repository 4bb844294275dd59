/*
 * Converts one artwork colour of the wizard into stitch objects and commits them to a design. For
 * a vector layer, ConvertColor gathers the working-colour objects and what covers them, cuts them,
 * drops small areas and turns lines into stitched objects, and leaves the result in m_pConverted
 * as a preview. For a picture, ConfirmPicture traces the overlay's cells directly. Confirm picks
 * the path; both end in CommitObjects, which styles and stitches the objects and records the undo
 * step. Confirm then drops the preview and marks the layer's objects of that colour as converted.
 */
#include "document/wizard/VectorWizard.h"
#include "document/wizard/VectorWizardParts.h"

#include "artwork/picture/ColorRegionTracer.h"
#include "artwork/picture/Image.h"
#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "document/SingleVectorShapes.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillElementsBoolean.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/CurveSmoothing.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {
using wizard::EndOutline;
using wizard::kStyledMarker;

namespace {

/// The cells that a committed colour leaves in the reduced picture are shown faintly.
constexpr std::uint8_t kCommittedAlpha = 0x32;
constexpr std::uint32_t kOpaqueCell = 0xFF000000u;
/// How strongly traced outlines are smoothed into curves.
constexpr int kTracedSmoothing = 75;
/// Split every part into objects of their own; close the conversion's outlines as digitised.
constexpr int kConversionCloseMode = 2;
constexpr int kConversionSplit = 1;

double OutlineArea(COutlineGroup& group, int index)
{
    // The sign is dropped because callers compare the result with a least area.
    return std::abs(group.GetColumnWidthAt(index));
}

/// Drops the holes below the options' least hole area; false when the outer outline is below the least area.
bool KeepsItsArea(COutlineGroup& group, const CVectorOptions& options)
{
    // Child 0 is the outer outline and the holes follow from 1. An area equal to the limit is
    // kept, since the test is strict.
    if (group.GetChildCount() == 0 || OutlineArea(group, 0) < options.MinObjectArea)
        return false;
    // Runs from the last hole down, so that a removal does not shift the holes still to be tested.
    for (int hole = group.GetChildCount() - 1; hole >= 1; --hole)
        if (OutlineArea(group, hole) < options.MinHoleArea)
            group.RemoveChildAt(hole);
    return true;
}

bool IsFillOrColumn(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kOutlineGroup || object.IsColumnOrFill();
}

} // namespace

// Conversion of an artwork colour

void CVectorDigitizingWizard::BuildWorkList(CDesign& layer, std::vector<COutlines*>& work, std::vector<int>& marks,
    std::vector<std::unique_ptr<COutlines>>& pieces)
{
    // Fills work and marks in step, one mark for each entry, in the order of the layer's children.
    // For the children other A, working B, other C, working D, the list becomes B added, C
    // subtracted, D added; A is left out because no working-colour object lies before it.
    for (const auto& child : layer.Children()) {
        COutlines* object = child.get();
        const int state = object->m_nVectWizardState;
        if (state & WizardState::kExcluded)
            continue;
        if (state & WizardState::kWorkingColour) {
            work.push_back(object);
            marks.push_back(kAddedSource);
            continue;
        }
        if (work.empty())
            continue;
        // An object of another colour lies over the working-colour objects before it; a fill cuts them shrunk by
        // the overlap, so that a band of the overlap stays under it.
        auto* group = dynamic_cast<COutlineGroup*>(object);
        if (m_bFlatten && m_dFlattenOverlap > 0.0 && group) {
            COutlineGroup::GroupList shrunk;
            group->MakeOffsetGroups(-m_dFlattenOverlap, shrunk);
            // A fill so narrow that shrinking leaves nothing of it falls through and is subtracted
            // at its full size.
            if (!shrunk.empty()) {
                for (auto& piece : shrunk) {
                    work.push_back(piece.get());
                    marks.push_back(kSubtractedSource);
                    // work holds plain pointers, so pieces must keep the shrunk groups alive as
                    // long as the list is used. Moving the owner does not move the group, so the
                    // pointer stored above stays valid.
                    pieces.push_back(std::move(piece));
                }
                continue;
            }
        }
        work.push_back(object);
        marks.push_back(kSubtractedSource);
    }
}

void CVectorDigitizingWizard::ConvertColor(CDesign* layer)
{
    if (!layer)
        return;
    std::vector<COutlines*> work;
    std::vector<int> marks;
    std::vector<std::unique_ptr<COutlines>> pieces;
    BuildWorkList(*layer, work, marks, pieces);

    m_pConverted = std::make_unique<CDesign>();
    const CVectorOptions& options = m_doc.GetPrjDefaults().VectorOptions;
    std::vector<std::unique_ptr<COutlines>> results;
    if (!m_bFlatten) {
        // Without flattening the working-colour objects are cloned whole, and the subtracted
        // entries have no effect.
        for (std::size_t i = 0; i < work.size(); ++i)
            if (marks[i] == kAddedSource)
                results.push_back(work[i]->Clone());
    } else {
        // Each working-colour object loses what the objects of other colours after it cover.
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (marks[i] != kAddedSource)
                continue;
            std::vector<COutlines*> sources{work[i]};
            std::vector<int> flags{kAddedSource};
            // Starts after i, because only later objects lie over this one. With B added, C
            // subtracted, D added, B is cut by C while D, with nothing after it, stays whole.
            for (std::size_t k = i + 1; k < work.size(); ++k)
                if (marks[k] == kSubtractedSource) {
                    sources.push_back(work[k]);
                    flags.push_back(kSubtractedSource);
                }
            // Only outline groups can be cut. Lines, and objects with nothing over them, pass as
            // clones, so the layer's own objects are never changed or taken.
            if (sources.size() == 1 || dynamic_cast<COutlineGroup*>(work[i]) == nullptr) {
                results.push_back(work[i]->Clone());
                continue;
            }
            // The cut may give several pieces, and each becomes a result of its own. When the
            // operation reports false, nothing is added for this object.
            std::vector<std::unique_ptr<COutlines>> cut;
            if (FillElementsBoolean(sources, flags, cut, FillBoolean::Subtract, 0.0, 1.0))
                for (auto& made : cut)
                    results.push_back(std::move(made));
        }
    }
    for (auto& result : results) {
        if (auto* group = dynamic_cast<COutlineGroup*>(result.get())) {
            group->m_CurrInputting = 1;
            // The area test applies to groups alone; a line passes whatever its size. A group that
            // fails it is deleted with the results list.
            if (!KeepsItsArea(*group, options))
                continue;
        }
        m_pConverted->AddChild(std::move(result));
    }
    ConvertLines();
    // The bucket and hole-filling clicks are played again, so that a rebuilt preview keeps their
    // effect. The loop runs over a copy, so a change of m_Clicks inside OnClick cannot upset it.
    for (const HitStruct& click : std::vector<HitStruct>(m_Clicks))
        if (click.op == WizardTool::kPaintBucket || click.op == WizardTool::kFillHoles)
            OnClick(click.point, click.op, click.zoom, click.checksum, true);
    m_doc.UpdateViews(nullptr, HintDesignChanged);
}

void CVectorDigitizingWizard::ConvertLines()
{
    CPrjDefaults& defaults = m_doc.GetPrjDefaults();
    const CVectorOptions& options = defaults.VectorOptions;
    // The index is moved by hand, because a line is replaced by what it is converted into. A line
    // at 2 that gives two objects has them inserted at 2 and 3 and is itself pushed to 4; taking
    // it out brings the next object to 4, where the index already stands.
    for (int index = 0; index < m_pConverted->GetChildCount();) {
        COutlines* object = m_pConverted->GetChild(index);
        // Taken before the default style is applied and set again after it, so that the object
        // keeps the artwork's colour.
        const CColorInfo colour = object->GetColorInfoCopy();
        object->SetParamsFromStyle(&defaults.DefaultStyle, 0);
        object->SetColorInfo(&colour, 0);
        auto* line = object->ObjectType() == ObjectTypeCode::kVectorLine ? dynamic_cast<CVectorLine*>(object) : nullptr;
        if (auto* group = dynamic_cast<COutlineGroup*>(object)) {
            group->m_bVectorOrigin = 0;
            group->m_InVectorList = 0;
        }
        if (!line) {
            ++index;
            continue;
        }
        std::vector<std::unique_ptr<COutlines>> made;
        // A line below SingleLineWidth becomes a walk; one of that width or more becomes a
        // single-line column. The kind of walk or the position is set in the defaults first,
        // because the conversion is handed those defaults.
        if (line->GetLineWidth() < options.SingleLineWidth) {
            defaults.SetWalkType(WalkTypeCode::kBean, nullptr, nullptr);
            ConvertOutlineObject(*line, &defaults, ObjectTypeCode::kWalk, made, kConversionCloseMode, kConversionSplit);
        } else {
            defaults.SinglelineMode = static_cast<int>(SinglelinePosition::kCentre);
            ConvertOutlineObject(
                *line, &defaults, ObjectTypeCode::kSingleLineColumn, made, kConversionCloseMode, kConversionSplit);
            for (auto& result : made)
                if (auto* single = dynamic_cast<CSingleline*>(result.get());
                    single && single->GetWidth() < options.MinSingleLineWidth) {
                    // With a minimum of 1.5, a column made 1.2 wide is widened to 1.5, while one
                    // of 2.0 is left alone.
                    single->SetWidth(options.MinSingleLineWidth);
                }
        }
        for (auto& result : made) {
            // The converted objects are new, so each is given the line's colour, then its outline
            // is finished, and only then are stitches made from it.
            result->SetColorInfo(&colour, 0);
            EndOutline(*result);
            result->GenerateStitches(1);
            m_pConverted->InsertChild(index++, std::move(result));
        }
        // TakeChild gives up ownership and the result is not kept, so the line is deleted here and
        // must not be used afterwards. This holds even when the conversion made nothing.
        m_pConverted->TakeChild(line);
    }
}

// Commit

void CVectorDigitizingWizard::DefaultFillSetup(COutlines& object)
{
    TakeFillParameters(object, m_doc.GetPrjDefaults(), false);
}

void CVectorDigitizingWizard::StyleCommitted(COutlines& object, bool insertedDesign, bool layerMode)
{
    const bool fabric = IsFabricStyleName(m_strFabricStyle);
    const bool fillLike = IsFillOrColumn(object);
    if (auto* group = dynamic_cast<COutlineGroup*>(&object); group && (insertedDesign || !layerMode))
        group->m_CurrInputting = 1;
    if (fabric) {
        // A copy, so that loading the fabric style leaves the project's default style as it is.
        CStyleDefaults style = m_doc.GetPrjDefaults().DefaultStyle;
        if (style.LoadFabricStyle(m_strFabricStyle)) {
            object.Style().Params.AutoStitchType = kStyledMarker;
            object.ApplyAdvancedParams(style);
            return;
        }
        // The style could not be loaded: its name is dropped, and the object goes on to the
        // default fill setup below.
        m_strFabricStyle.clear();
    }
    // Objects traced from a picture always take the default fill setup. Those from a vector layer
    // take it only while their AutoStitchType is 0, so that a type already set is kept.
    if (fillLike && (layerMode ? object.Style().Params.AutoStitchType == 0 : true))
        DefaultFillSetup(object);
}

void CVectorDigitizingWizard::CommitObjects(std::vector<std::unique_ptr<COutlines>> objects, bool layerMode)
{
    CDesign* last = m_doc.Designs().empty() ? nullptr : m_doc.Designs().back().get();
    // A new design is started when there is none, or when the last one is the artwork itself.
    // Otherwise the objects join the last design, so that colours confirmed one after another
    // gather there.
    const bool inserted = !last || last->GetDesignType() == DesignType::Vector;
    // Made before the design is inserted or changed, since it has to hold what an undo goes back
    // to.
    auto step = std::make_unique<CActionDesign>(m_doc, inserted ? nullptr : last);
    CDesign* target = inserted ? m_doc.InsertDesign(false) : last;
    for (auto& object : objects) {
        // The style comes before the stitches, which depend on its parameters; after AddChild the
        // design owns the object.
        StyleCommitted(*object, inserted, layerMode);
        object->GenerateStitches(1);
        target->AddChild(std::move(object));
    }
    m_doc.Commit(std::move(step), inserted ? HintNewDesign : HintWireframesReplaced, 0);
    // Numbers the run only now, when the new objects are in the design and count towards it.
    CollectColorRun(target, nullptr);
}

void CVectorDigitizingWizard::ConfirmPicture()
{
    const WaitCursor wait;
    if (m_overlay.empty())
        return;
    // There is one label for each cell. When the counts differ, the old labels cannot be matched
    // to cells and all start again at 0.
    if (m_passLabels.size() != m_overlay.size())
        m_passLabels.assign(m_overlay.size(), 0);
    const std::uint32_t working = WorkingCell();
    for (int j = 0; j < CellHeight(); ++j)
        for (int i = 0; i < CellWidth(); ++i) {
            if (OverlayCell(i, j) != working)
                continue;
            // Cells are stored row by row: with 100 cells in a row, cell (5, 2) is entry 205. The
            // label tells which pass took the cell.
            m_passLabels[static_cast<std::size_t>(j) * CellWidth() + i] = static_cast<std::uint16_t>(m_nPass);
            IntPoint pixel;
            if (ReducedPixelAt(i, j, pixel)) {
                // Only the alpha byte is replaced, so 0xFF336699 becomes 0x32336699 and the colour
                // itself can still be read.
                const std::uint32_t argb = m_reduced.Pixel(pixel.x, pixel.y);
                m_reduced.SetPixel(pixel.x, pixel.y, (argb & 0x00FFFFFFu) | (std::uint32_t{kCommittedAlpha} << 24));
            }
        }

    // Cells to design units: the cell rectangle's middle lies at its centre divided by the cells a unit.
    CAffineTransformation toDesign;
    // The steps apply in the order written. With 200 cells, a left edge of 100, a right edge of
    // 300 and, say, 10 cells a unit, cell 0 goes to -100, then to -10, then by +20 to 10, which is
    // the left edge in units.
    toDesign.Translate(-CellWidth() / 2.0, -CellHeight() / 2.0);
    toDesign.Scale(1.0 / kCellsPerUnit, 1.0 / kCellsPerUnit);
    toDesign.Translate(
        (m_cellLeft + m_cellRight) / 2.0 / kCellsPerUnit, (m_cellTop + m_cellBottom) / 2.0 / kCellsPerUnit);
    CColorRegionTracer tracer;
    tracer.SetCells(m_overlay.data(), CellWidth(), CellHeight());
    tracer.SetColour(working);
    tracer.SetDefaults(&m_doc.GetPrjDefaults());
    tracer.SetTransformation(toDesign);
    tracer.TraceRegions();

    const CVectorOptions& options = m_doc.GetPrjDefaults().VectorOptions;
    std::vector<std::unique_ptr<COutlines>> traced;
    for (auto& group : tracer.TakeGroups()) {
        // Areas are judged on the outlines as traced, before smoothing moves them.
        if (group->GetChildCount() == 0 || OutlineArea(*group, 0) < options.MinObjectArea)
            continue;
        for (int index = group->GetChildCount() - 1; index >= 1; --index)
            if (OutlineArea(*group, index) < options.MinHoleArea)
                group->RemoveChildAt(index);
        for (const auto& child : group->Children())
            if (auto* outline = dynamic_cast<CCmplxFillOutline*>(child.get())) {
                // The outline is both source and target. Its wireframe is calculated again after
                // smoothing, and the group's own only after those of all its outlines.
                SmoothVectorOutline(*outline, *outline, kTracedSmoothing);
                outline->CalcWireframeAt({}, 4);
            }
        group->CalcWireframeAt({}, 4);
        traced.push_back(std::move(group));
    }
    // The overlay goes back to its dimmed look only now: the tracer was given a pointer to these
    // cells and finds the regions by the working colour in them.
    for (int j = 0; j < CellHeight(); ++j)
        for (int i = 0; i < CellWidth(); ++i)
            OverlayCell(i, j) = DimmedCell(i, j);
    CommitObjects(std::move(traced), false);
}

void CVectorDigitizingWizard::ConfirmLayer()
{
    if (!m_pConverted)
        return;
    bool removedRegion = false;
    for (const auto& child : m_pConverted->Children()) {
        if (auto* group = dynamic_cast<COutlineGroup*>(child.get()))
            for (int index = group->GetChildCount() - 1; index >= 0; --index)
                if (group->GetChild(index)->m_nVectWizardState & WizardState::kRegionRemoved) {
                    // Counts down to 0, so that a removal shifts no index still to come; unlike
                    // the area filter, this can take the outer outline as well.
                    group->RemoveChildAt(index);
                    removedRegion = true;
                }
        EndOutline(*child);
        child->m_nVectWizardState = 0;
        child->m_bLocked = 1;
        child->m_bHidden = 1;
    }
    std::vector<std::unique_ptr<COutlines>> objects;
    // Takes the first child until none is left, which hands over ownership and keeps the order.
    while (m_pConverted->GetChildCount() > 0)
        objects.push_back(m_pConverted->TakeChild(m_pConverted->GetChild(0)));
    if (removedRegion) {
        // What is left of the fills is built again; other objects pass as they are.
        std::vector<COutlines*> groups;
        for (auto& object : objects)
            if (object->ObjectType() == ObjectTypeCode::kOutlineGroup)
                groups.push_back(object.get());
        std::vector<std::unique_ptr<COutlines>> combined;
        // groups points at objects still owned by the list, so the old fills are erased only after
        // the combining has worked. If it fails, they are committed as they are.
        if (!groups.empty() && CombineFillElements(groups, combined, 0.0, 1.0)) {
            std::erase_if(objects, [&](const std::unique_ptr<COutlines>& object) {
                return object->ObjectType() == ObjectTypeCode::kOutlineGroup;
            });
            // The combined fills go in front of the objects that are not fills, wherever the old
            // fills stood between them.
            objects.insert(
                objects.begin(), std::make_move_iterator(combined.begin()), std::make_move_iterator(combined.end()));
        }
    }
    // The committed objects are shown: the steps after this one show the stitch designs.
    for (auto& object : objects) {
        object->m_bLocked = 0;
        object->m_bHidden = 0;
    }
    CommitObjects(std::move(objects), true);
}

void CVectorDigitizingWizard::FinishLayerMarks()
{
    std::vector<COutlines*> objects;
    CollectLayerObjects(objects);
    for (COutlines* object : objects) {
        int& state = object->m_nVectWizardState;
        const bool working = state & WizardState::kWorkingColour;
        state &= ~(WizardState::kOtherColour | WizardState::kHighlighted | WizardState::kDone);
        if (working) {
            // Assigned, not added: the working-colour bit and all others go. An object converted
            // in an earlier pass loses kDone above and gets it back below, so that afterwards
            // kDone stands on converted objects alone.
            state = WizardState::kConverted | WizardState::kDone;
            object->m_bLocked = 1;
        }
        if (state & WizardState::kConverted)
            state |= WizardState::kDone;
    }
}

void CVectorDigitizingWizard::Confirm()
{
    if (m_pImage)
        ConfirmPicture();
    else
        ConfirmLayer();
    // ConfirmLayer has moved the objects out by now, so dropping the preview deletes nothing that
    // was committed.
    m_pConverted.reset();
    FinishLayerMarks();
    m_doc.UpdateViews(nullptr, HintVisibilityChanged);
}

void CVectorDigitizingWizard::CollectColorRun(CDesign* design, std::vector<COutlines*>* list)
{
    if (!design)
        return;
    std::vector<COutlines*> run;
    bool colourKnown = false;
    std::int32_t colour = 0;
    // Numbers are cleared on the whole design first, or objects that have left the run would keep
    // an old one.
    for (int index = design->GetChildCount() - 1; index >= 0; --index) {
        COutlines* object = design->GetChild(index);
        object->m_nVectWizardNumber = 0;
    }
    // Goes back from the end to the last colour change or to a stitch object of another colour.
    // For red A, blue B, blue C the run is B and C. Objects that are not stitch objects join
    // without a colour test.
    for (int index = design->GetChildCount() - 1; index >= 0; --index) {
        COutlines* object = design->GetChild(index);
        if (object->ObjectType() == ObjectTypeCode::kColorChange)
            break;
        if (object->IsStitchObject()) {
            const std::int32_t own = object->GetColorInfoCopy().m_nColor;
            if (!colourKnown) {
                colour = own;
                colourKnown = true;
            } else if (own != colour) {
                break;
            }
        }
        run.push_back(object);
    }
    // Collected last to first, so it is turned round before numbering: B gets 1 and C gets 2.
    std::reverse(run.begin(), run.end());
    int number = 1;
    for (COutlines* object : run) {
        object->m_nVectWizardNumber = number++;
        object->m_vectWizardLabelPos = object->GetCenter();
    }
    // Added behind what the list already holds. The design goes on owning the objects; a caller
    // that wants the numbering alone passes null.
    if (list)
        list->insert(list->end(), run.begin(), run.end());
}

} // namespace corvantia
