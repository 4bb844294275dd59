/*
 * Runs the conversion of vector shapes into stitch objects and the commands that follow an
 * interactive one. Convert gathers its choices in a Run, sends each shape through ConvertShape and
 * ConvertPiece, which append to the run's output, and lets PlaceResults colour, join, stitch and
 * insert that output in one go. Between calls the tool keeps just the document pointer and the
 * flatten overlap; the rest of its memory is the state-flag word of the objects, where one value
 * marks the source shape and another the results. Convert has to come first, since the later
 * operations find the document and the marks it left.
 */
#include "document/SingleVectorTool.h"

#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "document/ConvertObjects.h"
#include "document/Oru4Doc.h"
#include "document/SingleVectorShapes.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "lettering/object/Lettering.h"
#include "lettering/vector/VectorLettering.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {
namespace {

constexpr std::string_view kFlattenOverlapKey = "FlattenOverlap";
/// The edit mode in which the next click on a vector shape starts a new conversion.
constexpr int kNextShapeMode = 6;
/// Parts of a shape become objects of their own, each closed as its kind closes.
constexpr int kCloseMode = 2;
constexpr int kSplitParts = 1;
constexpr int kGenerateAll = 1;
constexpr int kPlainFillStitchType = 1;
/// The hint, and so the undo text, of new objects.
constexpr int kHintNewElement = 45300;

// All three kinds become outline groups in the converter. What sets them apart is the tie index,
// which PrepareFillGroup reads later.
bool IsComplexFillType(int type)
{
    return type == CSingleVectorTool::kComplexFill || type == CSingleVectorTool::kAutomaticSplitFill
        || type == CSingleVectorTool::kSingleDirectionFill;
}

/// The converter's target for a requested type.
int ConverterTarget(int type)
{
    // The converter knows one kind of run. Normal and bean are told apart by the walk type that
    // ConvertPiece sets in the defaults before it calls the converter.
    if (type == CSingleVectorTool::kRun || type == CSingleVectorTool::kBeanRun)
        return ConversionTarget::kWalk;
    if (IsComplexFillType(type))
        return ConversionTarget::kOutlineGroup;
    return type;
}

bool IsEmbroideryDesign(const CDesign* design)
{
    return design && design->GetDesignType() != DesignType::Vector;
}

/// Text in vector art becomes a lettering in the art's fill colour, laid out again; any other kind is made of its
/// letters' objects one by one.
void ConvertVectorLettering(
    const CVectorLettering& text, const CPrjDefaults& defaults, int type, std::vector<std::unique_ptr<COutlines>>& made)
{
    const CLettering* lettering = text.Lettering();
    if (!lettering)
        return;
    if (type == ObjectTypeCode::kLettering) {
        std::unique_ptr<CLettering> copy = lettering->CloneLettering(false);
        CColorInfo colour = copy->GetColorInfoCopy();
        colour.m_nColor = static_cast<ColorRef>(text.GetFillColor());
        copy->SetColorInfo(&colour, 0);
        copy->LockLayout(true);
        copy->LockLayout(false);
        made.push_back(std::move(copy));
        return;
    }
    OutlineList letters;
    // Collecting the letters needs a non-const lettering, hence the cast. The letters are cloned
    // before conversion, so the converter works on copies and not on the objects of the artwork.
    const_cast<CLettering*>(lettering)->CollectObjects(letters);
    for (COutlines* object : letters) {
        std::unique_ptr<COutlines> clone = object->Clone();
        if (clone)
            ConvertOutlineObject(*clone, &defaults, ConverterTarget(type), made, kCloseMode, kSplitParts);
    }
}

} // namespace

/// One conversion: its choices, the scratch style of the conversion fabric style, and what it made so far.
struct CSingleVectorTool::Run {
    // The defaults are held by reference, so what a conversion sets in them is written to the
    // document's object and not to a private copy.
    explicit Run(COru4Doc& document) : document(document), defaults(document.GetNewObjectDefaults()) { }

    COru4Doc& document;
    CPrjDefaults& defaults;
    bool keepOwnColours = false;
    int requested = kAutomatic;
    // Fills shapes of no chosen type as complex fills; Convert switches it off when there are
    // several shapes.
    bool complexFill = false;
    bool flatten = false;
    // Decides whether source and results are marked, and whether the caller is told to keep the
    // tool.
    bool interactive = false;
    // True only when the named style was really loaded into the scratch style.
    bool fabricStyle = false;
    CStyleDefaults scratch;
    double minSingleLineWidth = 0.0;
    /// The type chosen for the first piece of the shape being converted.
    int shapeType = kAutomatic;
    // Owns the new objects until PlaceResults moves them into a design.
    std::vector<std::unique_ptr<COutlines>> output;
};

CSingleVectorTool::CSingleVectorTool()
{
    // A negative value in the profile would shrink every covering shape out of existence: it counts as none.
    const int overlap
        = CurrentHost().Profile().GetInt(ProfileSection::kOptions, kFlattenOverlapKey, kDefaultFlattenOverlap);
    m_dFlattenOverlap = std::max(overlap, 0);
}

CSingleVectorTool::Outcome CSingleVectorTool::Convert(COru4Doc& document, COutlines* shape, bool keepOwnColours,
    int requestedType, bool complexFill, bool flatten, double overlap)
{
    Run run(document);
    run.defaults.DefaultStyle.SetFillStitchType(kPlainFillStitchType);
    const std::string fabric = document.GetConversionFabricStyle();
    if (IsFabricStyleName(fabric)) {
        // When the style cannot be loaded, its name is removed from the document and the
        // conversion goes on with the plain defaults.
        run.fabricStyle = run.scratch.LoadFabricStyle(fabric);
        if (!run.fabricStyle)
            document.SetConversionFabricStyle({});
    }
    // A given overlap outlasts this call: a later flatten command uses it too.
    if (overlap != kKeepOverlap)
        m_dFlattenOverlap = overlap;
    // Must be set before the shapes are converted, because Flatten returns at once without a
    // document.
    m_pDocument = &document;

    // The list is settled before anything is converted, and PlaceResults later replaces the
    // selection it may come from.
    const std::vector<COutlines*> work = shape ? std::vector<COutlines*>{shape} : WorkList(document.Selection());
    // Old marks go before ConvertShape sets a new one. Otherwise CollectCovering, which takes the
    // first marked object, could find the source of an earlier conversion.
    for (const auto& design : document.Designs())
        ClearMarks(*design);

    if (requestedType == kAutomatic || requestedType == kComplexFill) {
        const bool lettering = work.size() == 1 && work.front()->ObjectType() == ObjectTypeCode::kVectorLettering;
        // One fill shape requested as complex fill is interactive, and so is one of automatic type
        // with complexFill set. The same shape of automatic type without complexFill is one-shot,
        // as are two shapes or a vector lettering. Other requested types never get here and stay
        // one-shot.
        const bool oneShot = work.size() > 1 || lettering || (requestedType == kAutomatic && !complexFill);
        run.interactive = !oneShot;
    }
    run.keepOwnColours = keepOwnColours;
    run.requested = requestedType;
    run.complexFill = complexFill && work.size() <= 1;
    run.flatten = flatten;
    run.minSingleLineWidth = run.defaults.VectorOptions.MinSingleLineWidth;

    for (COutlines* item : work)
        ConvertShape(run, *item);
    // Without results, the design, the selection and the undo history are left as they are.
    if (!run.output.empty())
        PlaceResults(run);
    return run.interactive ? Outcome::Keep : Outcome::End;
}

void CSingleVectorTool::ConvertShape(Run& run, COutlines& shape)
{
    // The mark lets a later flatten command, which passes no source, find this shape again.
    if (run.interactive)
        shape.m_nVectWizardState = kSourceMark;
    // Set back for each shape, or the type chosen for one shape would be forced on the next.
    run.shapeType = run.requested;
    auto* group = dynamic_cast<COutlineGroup*>(&shape);
    std::vector<std::unique_ptr<COutlines>> pieces;
    // Only outline groups with more than a stroke are cut; strokes and other kinds are converted
    // whole.
    if (run.flatten && group && !IsPureStroke(*group))
        Flatten(&shape, false, &pieces);
    // An empty list, whether flattening was not asked for or gave no pieces, means the shape
    // itself is converted.
    if (pieces.empty()) {
        ConvertPiece(run, shape, true);
        return;
    }
    // The first piece settles the type for its shape, so all pieces of one shape become the same
    // kind of object even where a later piece would suggest another.
    bool first = true;
    for (const auto& piece : pieces) {
        ConvertPiece(run, *piece, first);
        first = false;
    }
}

// Works in three steps: choose type and width from the kind of piece, write them into the shared
// defaults, then convert and finish the results. The defaults must be ready before the converter
// is called, as it receives them as its settings.
void CSingleVectorTool::ConvertPiece(Run& run, COutlines& piece, bool firstPiece)
{
    CStyleDefaults& style = run.defaults.DefaultStyle;
    double width = style.GetCapMiterParams()->Width;
    int type = run.shapeType;
    auto* group = dynamic_cast<COutlineGroup*>(&piece);
    const auto* line
        = piece.ObjectType() == ObjectTypeCode::kVectorLine ? dynamic_cast<CVectorObject*>(&piece) : nullptr;
    if (line || (group && IsPureStroke(*group))) {
        const double lineWidth = line ? line->GetLineWidth() : group->m_dVectorLineWidth;
        width = std::max(lineWidth, run.minSingleLineWidth);
        // With a smallest single line of 10, artwork 4 wide becomes a bean run and artwork 15 wide
        // a single line of 15. If a single line was requested, the 4 is raised to 10 instead.
        if (type == kAutomatic)
            type = lineWidth < run.minSingleLineWidth ? kBeanRun : kSingleLine;
    } else if (piece.ObjectType() == ObjectTypeCode::kVectorLettering) {
        if (type == kAutomatic)
            type = ObjectTypeCode::kLettering;
    } else if (group) {
        // A filled shape with an outline colour that is requested as a single line takes the width
        // of its artwork outline; without that colour the width of the default style stays.
        if (type == kSingleLine && HasLineColour(*group))
            width = std::max(group->m_dVectorLineWidth, run.minSingleLineWidth);
        else if (type == kAutomatic)
            type = run.complexFill ? kComplexFill : group->GetTieIndex(false);
        // A shape that suggests no fill kind of its own is filled as the user would digitize it.
        if (type < 0)
            type = kComplexFill;
    }
    // The resolved type replaces kAutomatic here, so later pieces skip the choice above.
    if (firstPiece)
        run.shapeType = type;

    if (type == kRun || type == kBeanRun) {
        run.defaults.SetWalkType(type == kRun ? WalkTypeCode::kNormal : WalkTypeCode::kBean, nullptr, nullptr);
    } else if (type == kSingleLine) {
        CStyleCapMiterParams* capMiter = style.GetCapMiterParams();
        capMiter->Type = CStyleCapMiterParams::kCenter;
        capMiter->Width = width;
        run.defaults.SinglelineMode = 0;
        // The cast drops the fraction, 12.7 becoming 12. Satin lines among the results are given
        // the uncut width below.
        run.defaults.SinglelineWidth = static_cast<std::int32_t>(width);
    }

    std::vector<std::unique_ptr<COutlines>> made;
    if (auto* text = dynamic_cast<CVectorLettering*>(&piece))
        ConvertVectorLettering(*text, run.defaults, type, made);
    else
        ConvertOutlineObject(piece, &run.defaults, ConverterTarget(type), made, kCloseMode, kSplitParts);
    // Comes before the results join the output, while they can still be matched to the piece they
    // were made from.
    if (group)
        HandOnSpliceLines(*group, made);
    for (auto& result : made) {
        // The converter widens a line made from artwork to its own smallest satin; the tool's width, raised only
        // to the user's smallest single line, is the one asked for.
        if (type == kSingleLine)
            if (auto* satin = dynamic_cast<CSingleline*>(result.get()))
                satin->SetWidth(width);
        if (run.fabricStyle)
            result->ApplyAdvancedParams(run.scratch);
        // Records the resolved type and not just the object kind, so that PrepareFillGroup can
        // tell the split and single-direction fills from a plain complex fill.
        result->m_nTieIndex = run.shapeType;
        run.output.push_back(std::move(result));
    }
}

// The steps build on each other: record the undo state, split, join and set parameters, generate
// stitches, and only then hand the objects over to a design.
void CSingleVectorTool::PlaceResults(Run& run)
{
    COru4Doc& document = run.document;
    // Only the last design can receive the results. If it is a vector layer, or there is no
    // design, target and previous stay null and a new design is made below.
    CDesign* last = document.Designs().empty() ? nullptr : document.Designs().back().get();
    CDesign* target = IsEmbroideryDesign(last) ? last : nullptr;
    COutlines* previous
        = target && target->GetChildCount() > 0 ? target->GetChild(target->GetChildCount() - 1) : nullptr;
    // The step records the design before the previous object's exit moves.
    auto step = target ? std::make_unique<CActionOutlines>(document, ActionMode::Project) : nullptr;

    // Must come before the joining, because each separated area needs an entry and exit of its
    // own.
    SplitDisjointGroups(run.output);
    const COru4Palette* palette = document.GetProjectPalette();
    COutlines* before = previous;
    for (const auto& result : run.output) {
        // Forms a chain: the first result is joined to the last object already in the design, each
        // further one to the result before it.
        ConnectToPrevious(*result, before);
        before = result.get();
        CColorInfo colour;
        // The colour is the result's own if asked for, else that of the object before the new
        // ones, else the palette's current colour. The palette also decides when the user has gone
        // on to a next shape, even if the design already has objects.
        if (run.keepOwnColours) {
            colour = result->GetLastColorInfo();
            colour.m_nColorIndex = CColorInfo::CurrentColor;
        } else if (previous && document.GetEditMode() != kNextShapeMode) {
            colour = previous->GetLastColorInfo();
        } else {
            colour = palette->GetCurrentColorInfo();
            colour.m_nColorIndex = CColorInfo::CurrentColor;
        }
        result->SetColorInfo(&colour, 0);
        if (run.interactive)
            result->m_nVectWizardState = kResultMark;
        // Follows the joining and precedes the stitches, which are generated from the splits and
        // directions settled here.
        if (auto* group = dynamic_cast<COutlineGroup*>(result.get()))
            PrepareFillGroup(*group, run.requested == kAutomatic);
        TakeFillParameters(*result, run.defaults, run.fabricStyle);
    }
    // Its exit may have been moved by the joining, so its stitches are made again as well.
    if (previous)
        previous->GenerateStitches(kGenerateAll);
    // A loop of its own, because joining a result moves the exit of the one before it; stitches
    // generated within the first loop would miss that move.
    for (const auto& result : run.output)
        result->GenerateStitches(kGenerateAll);

    // The plain pointers are collected now, since the moves below leave the entries of the output
    // null.
    std::vector<COutlines*> selection;
    for (const auto& result : run.output)
        selection.push_back(result.get());
    if (target) {
        for (auto& result : run.output)
            target->AddChild(std::move(result));
        document.SetCurrentDesign(target);
        document.Commit(std::move(step), kHintNewElement, 0);
    } else {
        // Without a design to extend, the results go into a new stitch design. No undo step was
        // prepared for this case; the design is passed to InsertDesign.
        auto design = std::make_unique<CDesign>(0);
        design->SetDesignType(DesignType::Stitch);
        for (auto& result : run.output)
            design->AddChild(std::move(result));
        document.InsertDesign(true, std::move(design));
    }
    run.output.clear();
    // Set last, when the objects already belong to a design.
    document.Selection() = selection;
}

void CSingleVectorTool::SetEmbroideryType(int requestedType)
{
    if (!m_pDocument || m_pDocument->Selection().empty())
        return;
    COru4Doc& document = *m_pDocument;
    const COutlines* first = document.Selection().front();
    // A fill group counts as the complex fill it was made as, the way the context bar names it.
    int current = first->ObjectType() == ObjectTypeCode::kOutlineGroup ? kComplexFill : first->ObjectType();
    // Normal and bean runs share one object type, so the walk type is needed to see whether a
    // change is asked for at all.
    if (const auto* walk = dynamic_cast<const CWalk*>(first); walk && walk->GetWalkType() == WalkTypeCode::kBean)
        current = kBeanRun;
    if (current == requestedType)
        return;
    int type = requestedType;
    if (type == kRun) {
        // The walk type goes into the project defaults before the conversion. A bean request is
        // then passed on as kRun, with the defaults carrying the difference.
        document.GetPrjDefaults().SetWalkType(WalkTypeCode::kNormal, nullptr, nullptr);
    } else if (type == WalkTypeCode::kBean || type == kBeanRun) {
        document.GetPrjDefaults().SetWalkType(WalkTypeCode::kBean, nullptr, nullptr);
        type = kRun;
    }
    ConvertSelectedObjects(document, type, ConvertOptions{});
    // The objects selected after the conversion are marked again, so that OnSelectionChanged keeps
    // the tool and FindCurrentObject still finds a result.
    for (COutlines* object : document.Selection())
        object->m_nVectWizardState = kResultMark;
}

COutlines* CSingleVectorTool::FindCurrentObject() const
{
    if (!m_pDocument)
        return nullptr;
    for (const auto& design : m_pDocument->Designs())
        if (IsEmbroideryDesign(design.get()))
            if (COutlines* found = FindMarked(*design, kResultMark))
                return found;
    return nullptr;
}

void CSingleVectorTool::ClearMarks(CDesign& design)
{
    for (const auto& child : design.Children()) {
        // Overwrites the whole word, so source and result marks go alike, on nested designs as
        // well as on what they hold.
        child->m_nVectWizardState = kNotInvolved;
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            if (auto* nested = dynamic_cast<CDesign*>(child.get()))
                ClearMarks(*nested);
    }
}

CSingleVectorTool::Outcome CSingleVectorTool::OnCommand(COru4Doc& document, const std::string& command)
{
    if (command == "SingleVector.Flatten") {
        // Passing no source makes Flatten use the marked shape, and its pieces replace the
        // selected result as one undo step. The tool stays.
        if (!document.Selection().empty())
            Flatten(nullptr, true, nullptr);
        return Outcome::Keep;
    }
    if (command == "SingleVector.Next") {
        document.ClearSelection();
        // In this mode the next conversion takes its colour from the palette instead of the
        // preceding object. Next then ends the tool just as Finish does.
        document.SetEditMode(kNextShapeMode);
    } else if (command != "SingleVector.Finish") {
        // Commands not handled here, "SingleVector.Options" among them, change nothing and keep
        // the tool.
        return Outcome::Keep;
    }
    End();
    return Outcome::End;
}

CSingleVectorTool::Outcome CSingleVectorTool::OnSelectionChanged(COru4Doc& document)
{
    const std::vector<COutlines*>& selection = document.Selection();
    // Any mark on the first selected object will do, so selecting the source shape keeps the tool
    // as well as selecting the result.
    if (!selection.empty() && selection.front()->m_nVectWizardState != kNotInvolved)
        return Outcome::Keep;
    End();
    return Outcome::End;
}

void CSingleVectorTool::End()
{
    // The source shape keeps its mark in the vector layer until the next Convert clears all marks.
    // With no marked result nothing happens, so a second call does no harm.
    if (COutlines* current = FindCurrentObject())
        current->m_nVectWizardState = kNotInvolved;
}

} // namespace corvantia
