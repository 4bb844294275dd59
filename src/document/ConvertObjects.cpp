#include "document/ConvertObjects.h"

#include "document/ConvertRoutes.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/VectorMath.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace corvantia {
namespace {

/// Parts of a source become objects of their own, each closed as its kind closes.
constexpr int kCloseMode = 2;
constexpr int kSplitParts = 1;
constexpr int kEditMode = 1;
constexpr int kStitchGeneration = 1;
constexpr int kWireframeFinished = 4;

/// What the user is told when complex fills were to become columns without the route for that.
constexpr const char* kComplexFillToColumnsUnavailable
    = "Complex fills cannot be changed into columns in this version of the program; they stay as they are.";

/// The fill's satin companion cuts it into columns: copies of the companion's columns are the results, made two-rail
/// columns when those are asked for. A companion made only for this goes again.
class SatinComplexFillToColumns final : public IComplexFillToColumns {
public:
    bool Available() const override { return true; }
    std::vector<std::unique_ptr<COutlines>> Convert(
        COutlines& source, int target, const CPrjDefaults& defaults) override
    {
        std::vector<std::unique_ptr<COutlines>> results;
        auto* fill = dynamic_cast<CCmplxFill*>(&source);
        if (!fill)
            return results;
        const bool hadSatin = fill->GetComplexSatin() != nullptr;
        fill->UseComplexSatin(true, &defaults, hadSatin ? kKeepSatinKind : SatinKind::kColumns);
        fill->GenerateStitches(kStitchGeneration);
        if (const CCmplxSatin* satin = fill->GetComplexSatin())
            for (const std::unique_ptr<COutlines>& piece : satin->Pieces()) {
                const auto* column = dynamic_cast<const CColumn*>(piece.get());
                if (!column)
                    continue;
                std::unique_ptr<COutlines> copy = target == ElementTarget::kColumn2
                    ? std::unique_ptr<COutlines>(column->ConvertToColumn2(&defaults))
                    : piece->Clone();
                if (!copy)
                    continue;
                copy->CalcWireframeAt({}, kWireframeFinished);
                copy->GenerateStitches(kStitchGeneration);
                results.push_back(std::move(copy));
            }
        if (!hadSatin) {
            fill->DropComplexSatin();
            fill->GenerateStitches(kStitchGeneration);
        }
        return results;
    }

private:
    static constexpr int kKeepSatinKind = -1;
};

SatinComplexFillToColumns g_satinComplexFillToColumns;
IComplexFillToColumns* g_complexFillToColumns = &g_satinComplexFillToColumns;

/// An outline group that has stitches; one kept as vector art has none to cut into columns.
COutlineGroup* StitchedGroup(COutlines& source)
{
    auto* group = dynamic_cast<COutlineGroup*>(&source);
    return group && group->m_InVectorList == 0 ? group : nullptr;
}

bool IsVectorTarget(int target)
{
    return target == ElementTarget::kVectorFill || target == ElementTarget::kVectorLine;
}

bool IsColumnTarget(int target)
{
    return target == ElementTarget::kColumn1 || target == ElementTarget::kColumn2;
}

/// Where the results go: a design of the kind that holds them, made when the document has none in place.
CDesign* ReceivingDesign(COru4Doc& document, int target, bool& inserted)
{
    const int wanted = IsVectorTarget(target) ? DesignType::Vector : DesignType::Stitch;
    CDesign* current = document.GetCurrentDesign();
    if (current && current->GetDesignType() == wanted)
        return current;
    CDesign* candidate
        = wanted == DesignType::Vector ? document.GetDesign(0) : document.GetDesign(document.GetDesignCount() - 1);
    if (candidate && candidate->GetDesignType() == wanted)
        return candidate;
    // Inserting a design empties the selection, so the caller keeps its own copy.
    inserted = true;
    auto design = std::make_unique<CDesign>(0);
    design->SetDesignType(wanted);
    return document.InsertDesign(false, std::move(design));
}

/// Whether a source is worth converting to the target at all.
bool WantsConversion(const COutlines& source, int target, const ConvertOptions& options, const CPrjDefaults& defaults)
{
    const int type = source.ObjectType();
    if (type == ObjectTypeCode::kCrossStitchWalk)
        return false;
    if (source.GetEditFlags() == 0 && type != ObjectTypeCode::kLettering)
        return false;
    // A colourless outline group (one kept as vector art) becomes a fill, a stitched one vector art.
    if (const auto* group = dynamic_cast<const COutlineGroup*>(&source)) {
        const bool colourless = group->m_InVectorList != 0;
        if ((target == ElementTarget::kComplexFill && !colourless)
            || (target == ElementTarget::kVectorFill && colourless))
            return false;
    }
    if (type != target || options.keepSources)
        return true;
    if (const auto* walk = dynamic_cast<const CWalk*>(&source))
        return walk->GetWalkType() != defaults.GetWalkType();
    if (const auto* line = dynamic_cast<const CSingleline*>(&source))
        return line->m_nPosition != static_cast<std::uint32_t>(options.singleLineSide);
    return false;
}

/// Rail ends closer than this need no direction line across them.
constexpr double kRailEndGap = 0.1;

/// A column as a fill of its rails: a closed column's rails are an outline each, an open column's rails run out
/// along the first and back along the second. A direction line runs across the rail ends.
std::unique_ptr<COutlines> ColumnToFill(const CColumn& column, const CPrjDefaults& defaults)
{
    const DigitizePointList& rail1 = column.m_rail1Points;
    const DigitizePointList& rail2 = column.m_rail2Points;
    if (rail1.empty() || rail2.empty())
        return nullptr;
    auto group = std::make_unique<COutlineGroup>(&defaults);
    DigitizePointList& points = group->MainPoints();
    auto append = [&](const DigitizePoint& point, bool start) {
        points.Append(point.GetPoint(), start ? static_cast<short>(PointKind::OutlineStart) : point.GetType());
    };
    const bool closed = column.IsClosed() != 0;
    for (std::size_t i = 0; i < rail1.size(); ++i)
        append(*rail1[i], i == 0);
    // The second rail of an open column runs back, so that the two rails make one ring.
    for (std::size_t i = 0; i < rail2.size(); ++i)
        append(*rail2[closed ? i : rail2.size() - 1 - i], closed && i == 0);
    group->TakeOverMainPoints();
    group->CopyParamsFrom(column);

    const CPoint2D firstStart = rail1.front()->GetPoint();
    const CPoint2D secondStart = rail2.front()->GetPoint();
    const CPoint2D firstEnd = rail1.back()->GetPoint();
    const CPoint2D secondEnd = rail2.back()->GetPoint();
    // A closed column takes one direction line; an open one a line across each end whose rails stand apart.
    if (closed || VectorLength(firstStart - secondStart) > kRailEndGap)
        group->AddDirectionLine(firstStart, secondStart);
    if (!closed && VectorLength(firstEnd - secondEnd) > kRailEndGap)
        group->AddDirectionLine(firstEnd, secondEnd);

    // The column's own direction lines keep their places across it: ends on the second rail lie on the outline
    // that now holds that rail.
    auto& source = const_cast<CColumn&>(column);
    if (source.HasDirectionPoints()) {
        const std::vector<std::unique_ptr<DigitizePoint>>& ends = source.DirectionHandles();
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
            group->AddDirectionLine(ends[i]->GetPoint(), ends[i + 1]->GetPoint());
    }

    // The fill starts and ends where the column did; without placed ends, at the ends of the first rail.
    const DigitizePoint* entry = source.GetEntryPointPtr();
    const DigitizePoint* exit = source.GetExitPointPtr();
    const CPoint2D entryAt = entry && CWalk::IsSet(*entry) ? entry->GetPoint() : firstStart;
    const CPoint2D exitAt = exit && CWalk::IsSet(*exit) ? exit->GetPoint() : (closed ? firstStart : secondStart);
    group->SetEntryPoint(entryAt.x, entryAt.y);
    group->SetExitPoint(exitAt.x, exitAt.y);
    for (int i = 0; i < source.GetColorCount(); ++i)
        group->SetColorInfo(source.GetColorInfo(i), i);
    group->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    return group;
}

/// The vector kind that a column kind's own vector art is made of; 0 for other kinds.
int VectorArtKind(int type)
{
    if (type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree)
        return ElementTarget::kVectorFill;
    return type == ObjectTypeCode::kSingleLineColumn ? ElementTarget::kVectorLine : 0;
}

/// A column becomes another kind through the shapes it draws: shapes of the target kind are taken as they are, the
/// others are converted to it.
std::vector<std::unique_ptr<COutlines>> ConvertDrawnShapes(COutlines& source, int target, const CPrjDefaults& defaults)
{
    std::vector<std::unique_ptr<COutlines>> shapes;
    std::vector<std::unique_ptr<COutlines>> results;
    source.ConvertToVectorObjects(shapes);
    for (std::unique_ptr<COutlines>& shape : shapes) {
        if (shape->ObjectType() == target)
            results.push_back(std::move(shape));
        else
            ConvertOutlineObject(*shape, &defaults, target, results, kCloseMode, kSplitParts);
    }
    return results;
}

std::vector<std::unique_ptr<COutlines>> Convert(
    COutlines& source, int target, const ConvertOptions& options, const CPrjDefaults& defaults, bool& unavailable);

/// A lettering becomes the objects its letters sew, every letter whether picked or not, in sewing order: those of
/// the target kind as they are, the others each converted as an object of its own. One that cannot become the
/// target, or would sew nothing as it, stays as it is, so that no part of the lettering is lost.
std::vector<std::unique_ptr<COutlines>> ConvertLetterObjects(const CLettering& lettering, int target,
    const ConvertOptions& options, const CPrjDefaults& defaults, bool& unavailable)
{
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters, false, true);
    std::vector<std::unique_ptr<COutlines>> objects;
    for (const CLetter* letter : letters)
        CopyObjectList(objects, letter->GetObjects(), true);
    std::vector<std::unique_ptr<COutlines>> results;
    for (std::unique_ptr<COutlines>& object : objects) {
        if (object->ObjectType() == target) {
            // A walk of the target kind takes the walk type asked for, as the walks that need no conversion do.
            if (auto* walk = dynamic_cast<CWalk*>(object.get()))
                walk->SetWalkType(defaults.GetWalkType());
            results.push_back(std::move(object));
            continue;
        }
        std::vector<std::unique_ptr<COutlines>> converted = Convert(*object, target, options, defaults, unavailable);
        // A short run between the parts of a letter makes a shape without area, which would sew nothing.
        std::erase_if(converted, [](const std::unique_ptr<COutlines>& result) { return result->Stitches().empty(); });
        if (converted.empty())
            results.push_back(std::move(object));
        for (auto& result : converted)
            results.push_back(std::move(result));
    }
    return results;
}

/// A single-line result lies on the side it was asked for.
void TakeSide(CSingleline& line, int side)
{
    line.m_nPosition = static_cast<std::uint32_t>(side);
    line.UpdateName();
    line.CalcWireframeAt({}, kWireframeFinished);
}

/// A column becomes another column kind keeping its rails; a point-pair result from rails that do not pair up
/// point for point has its rails fitted anew.
std::unique_ptr<COutlines> ColumnToColumn(const CColumn& rails, int target, const CPrjDefaults& defaults)
{
    if (target == ElementTarget::kColumn2)
        return rails.ConvertToColumn2(&defaults);
    if (rails.RailsPairUp())
        return rails.ConvertToColumn1(&defaults);
    return FitColumnRails(rails, true, defaults);
}

/// The objects the source becomes; empty when it cannot become the target here. `unavailable` is set when the
/// source needed a route that the program does not have.
std::vector<std::unique_ptr<COutlines>> Convert(
    COutlines& source, int target, const ConvertOptions& options, const CPrjDefaults& defaults, bool& unavailable)
{
    std::vector<std::unique_ptr<COutlines>> results;
    const int type = source.ObjectType();
    const bool column = type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree;
    auto* line = dynamic_cast<CSingleline*>(&source);
    auto keep = [&results](std::unique_ptr<COutlines> result) {
        if (result)
            results.push_back(std::move(result));
    };
    if (line && options.useEdges && !IsColumnTarget(target) && IsConversionTargetAvailable(target)) {
        results = ConvertSinglelineEdges(*line, target, defaults);
    } else if (line && IsColumnTarget(target)) {
        // A single line's edges become the rails: fitted together for point pairs, each on its own otherwise.
        keep(FitColumnRails(*line, target == ElementTarget::kColumn1, defaults));
    } else if (column && target == ElementTarget::kComplexFill) {
        if (const auto* rails = dynamic_cast<const CColumn*>(&source))
            keep(ColumnToFill(*rails, defaults));
    } else if (IsColumnTarget(target) && type == ObjectTypeCode::kComplexFill) {
        if (ComplexFillToColumns().Available())
            results = ComplexFillToColumns().Convert(source, target, defaults);
        else
            unavailable = true;
    } else if (COutlineGroup* group = IsColumnTarget(target) ? StitchedGroup(source) : nullptr) {
        // The fill is cut into free columns along its stitch directions, whichever column kind was asked for.
        group->ConvertToColumns(results);
    } else if (column && IsColumnTarget(target)) {
        if (const auto* rails = dynamic_cast<const CColumn*>(&source))
            keep(ColumnToColumn(*rails, target, defaults));
    } else if (VectorArtKind(type) == target) {
        // Columns and single lines give their own vector art.
        source.ConvertToVectorObjects(results);
    } else if (const auto* lettering = dynamic_cast<const CLettering*>(&source);
               lettering && !IsColumnTarget(target) && IsConversionTargetAvailable(target)) {
        results = ConvertLetterObjects(*lettering, target, options, defaults, unavailable);
    } else if ((column || type == ObjectTypeCode::kSingleLineColumn) && !IsColumnTarget(target)
        && IsConversionTargetAvailable(target)) {
        results = ConvertDrawnShapes(source, target, defaults);
    } else if (!column && type != ObjectTypeCode::kSingleLineColumn && !IsColumnTarget(target)
        && IsConversionTargetAvailable(target)) {
        // Other kinds do not become columns: those sources stay as they are.
        if (!ConvertOutlineObject(source, &defaults, target, results, kCloseMode, kSplitParts))
            results.clear();
    }
    const CColorInfo* colour = source.GetColorInfo(0);
    for (auto& result : results) {
        if (colour)
            result->SetColorInfo(colour, -1);
        if (auto* single = dynamic_cast<CSingleline*>(result.get()))
            TakeSide(*single, options.singleLineSide);
        result->GenerateStitches(kStitchGeneration);
    }
    return results;
}

/// The exit point that a single kept source hands to its result, and whether the source was closed.
struct RememberedExit {
    CPoint2D point;
    bool closed = false;
};

std::optional<RememberedExit> ExitToKeep(const std::vector<COutlines*>& objects, int target, bool keep)
{
    if (!keep || objects.size() != 1 || objects.front()->IsVectorObject()
        || (target != ElementTarget::kWalkNormal && target != ElementTarget::kSingleLineCentre))
        return std::nullopt;
    DigitizePoint* exit = objects.front()->GetExitPointPtr();
    if (!exit)
        return std::nullopt;
    return RememberedExit{exit->GetPoint(), objects.front()->IsClosed() != 0};
}

void StartAtExit(COutlines& result, const RememberedExit& exit)
{
    if (DigitizePoint* entry = result.GetEntryPointPtr())
        entry->SetPoint(exit.point);
    if (exit.closed)
        if (DigitizePoint* end = result.GetExitPointPtr())
            end->SetPoint(exit.point);
    result.GenerateStitches(kStitchGeneration);
}

/// The kinds of object that Change Element Type converts from, in the order the first object is matched with them:
/// a kind is a family with the kind bits that belong to it.
struct ConvertibleKind {
    int family;
    int bits;
};
constexpr ConvertibleKind kConvertibleKinds[] = {
    {ObjectTypeCode::kStitchFamily, ObjectTypeCode::kWalk & ~ObjectTypeCode::kStitchFamily},
    {ObjectTypeCode::kStitchFamily,
        (ObjectTypeCode::kColumnMatched | ObjectTypeCode::kColumnFree | ObjectTypeCode::kSingleLineColumn)
            & ~ObjectTypeCode::kStitchFamily},
    {ObjectTypeCode::kStitchFamily, ObjectTypeCode::kComplexFill & ~ObjectTypeCode::kStitchFamily},
    {ObjectTypeCode::kStitchFamily, ObjectTypeCode::kManual & ~ObjectTypeCode::kStitchFamily},
    {ObjectTypeCode::kStitchFamily, ObjectTypeCode::kLettering & ~ObjectTypeCode::kStitchFamily},
    {ObjectTypeCode::kStitchFamily, ObjectTypeCode::kApplique & ~ObjectTypeCode::kStitchFamily},
    {ObjectTypeCode::kVectorFamily,
        (ObjectTypeCode::kVectorFill | ObjectTypeCode::kVectorLine) & ~ObjectTypeCode::kVectorFamily},
};

bool IsOfKind(int type, const ConvertibleKind& kind)
{
    return ObjectFamily(type) == kind.family && (type & kind.bits) != 0;
}

/// The selected objects, or all objects of the current design when nothing is selected.
std::vector<COutlines*> ObjectsToConvert(COru4Doc& document)
{
    std::vector<COutlines*> objects = document.Selection();
    if (objects.empty() && document.GetCurrentDesign())
        for (const auto& child : document.GetCurrentDesign()->Children())
            objects.push_back(child.get());
    return objects;
}

} // namespace

int COru4Doc::GetConvertibleSelection(std::vector<COutlines*>* list)
{
    if (list)
        list->clear();
    const std::vector<COutlines*> objects = ObjectsToConvert(*this);
    if (objects.empty())
        return 0;
    const int firstType = objects.front()->ObjectType();
    const auto kind = std::find_if(std::begin(kConvertibleKinds), std::end(kConvertibleKinds),
        [firstType](const ConvertibleKind& k) { return IsOfKind(firstType, k); });
    if (kind == std::end(kConvertibleKinds))
        return 0;
    if (list)
        for (COutlines* object : objects)
            if (IsOfKind(object->ObjectType(), *kind))
                list->push_back(object);
    return kind->family | kind->bits;
}

int ConvertSelectedObjects(COru4Doc& document, int targetCode, const ConvertOptions& options)
{
    if (targetCode == ElementTarget::kCrossStitchWalk)
        return 0;
    std::vector<COutlines*> objects = ObjectsToConvert(document);
    if (objects.empty())
        return 0;

    std::unique_ptr<CActionOutlines> step;
    if (options.recordUndo)
        step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    CPrjDefaults& defaults = document.GetPrjDefaults();
    const std::optional<RememberedExit> exit = ExitToKeep(objects, targetCode, options.keepSources);
    bool inserted = false;
    // The design that takes the results is found, or made, at the first result: a conversion of nothing leaves no
    // empty design behind.
    CDesign* receiver = nullptr;

    std::vector<COutlines*> processed;
    int converted = 0;
    bool unavailable = false;
    for (COutlines* source : objects) {
        std::vector<std::unique_ptr<COutlines>> results;
        if (WantsConversion(*source, targetCode, options, defaults))
            results = Convert(*source, targetCode, options, defaults, unavailable);
        if (results.empty()) {
            if (auto* walk = dynamic_cast<CWalk*>(source); walk && walk->GetWalkType() != defaults.GetWalkType()) {
                walk->SetWalkType(defaults.GetWalkType());
                walk->GenerateStitches(kStitchGeneration);
            }
            processed.push_back(source);
            continue;
        }
        ++converted;
        if (!receiver)
            receiver = ReceivingDesign(document, targetCode, inserted);
        if (exit)
            StartAtExit(*results.front(), *exit);
        CDesign* owner = document.FindContainingDesign(source);
        CDesign* parent = owner && owner == receiver ? receiver : nullptr;
        int at = parent ? parent->IndexOfChild(source) : -1;
        const bool sameList = at >= 0;
        for (auto& result : results) {
            processed.push_back(result.get());
            if (sameList)
                receiver->InsertChild(++at, std::move(result));
            else
                receiver->AddChild(std::move(result));
        }
        if (!options.keepSources)
            if (CDesign* holder = document.FindContainingDesign(source)) {
                // A replaced source leaves its selection group before it goes.
                document.SelGroups().RemoveObjects({source});
                std::unique_ptr<COutlines> removed = holder->TakeChild(source);
            }
    }

    document.Selection() = processed;
    document.SetEditMode(kEditMode);
    if (receiver)
        document.SetCurrentDesign(receiver);
    if (step)
        document.Commit(std::move(step), inserted && options.keepSources ? HintNewDesign : HintReplacedElements, 0);
    else
        document.UpdateViews(nullptr, HintReplacedElements);
    if (unavailable)
        CurrentPrompts().Ask(
            PromptMessage{kComplexFillToColumnsUnavailable, PromptButtons::Ok, PromptIcon::Information});
    return converted;
}

IComplexFillToColumns& ComplexFillToColumns()
{
    return *g_complexFillToColumns;
}

void SetComplexFillToColumns(IComplexFillToColumns* route)
{
    g_complexFillToColumns = route ? route : &g_satinComplexFillToColumns;
}

} // namespace corvantia
