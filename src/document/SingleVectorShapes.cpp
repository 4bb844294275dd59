/*
 * Helper functions that the single-vector tool applies to its source shapes and to the objects
 * converted from them. Before a conversion they pick the shapes to work on and tell strokes from
 * fills; afterwards they carry splice lines over, split groups, join neighbours at their nearest
 * points and set fill parameters. They keep no state between calls and work on the objects and
 * lists the caller passes. The caller's order matters: groups are split before they are joined,
 * and the tie index has to be stored before PrepareFillGroup reads it.
 */
#include "document/SingleVectorShapes.h"

#include "colors/ColorInfo.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "objects/vectors/VectorObject.h"
#include "stitches/points/DigitizePoint.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <limits>

namespace corvantia {
namespace {

constexpr const char* kNoFabricStyle = "*";
constexpr int kSatinStitchType = 0;
constexpr int kPlainFillStitchType = 1;
/// The automatic stitch type that converted fills take: satin or fill by their width.
constexpr int kConvertedFillStitchType = 23;
/// Automatic splits longer than this are dropped when the fill type was chosen automatically.
constexpr double kLongestAutomaticSplit = 60.0;
constexpr int kWireframeFinished = 4;
// These two repeat the values of CSingleVectorTool::kAutomaticSplitFill and kSingleDirectionFill.
// ConvertPiece stores the tool's constants as tie index and PrepareFillGroup compares with these,
// so both places must change together.
constexpr int kAutomaticSplitFill = 0x10000011;
constexpr int kSingleDirectionFill = 0x10000012;

bool IsRunOrManual(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kManual;
}

std::vector<CPoint2D> OutlinePositions(const COutlines& object)
{
    std::vector<DigitizePoint*> points;
    object.GetOutlinePoints(points);
    std::vector<CPoint2D> positions;
    positions.reserve(points.size());
    for (const DigitizePoint* point : points)
        if (point)
            positions.push_back(point->GetPoint());
    return positions;
}

// A group takes the position through its own setter, other objects through their entry point; an
// object that has no entry point is left as it is.
void SetEntry(COutlines& object, const CPoint2D& at)
{
    if (auto* group = dynamic_cast<COutlineGroup*>(&object))
        group->SetEntryPoint(at.x, at.y);
    else if (DigitizePoint* entry = object.GetEntryPointPtr())
        entry->SetPoint(at);
}

void SetExit(COutlines& object, const CPoint2D& at)
{
    if (auto* group = dynamic_cast<COutlineGroup*>(&object))
        group->SetExitPoint(at.x, at.y);
    else if (DigitizePoint* exit = object.GetExitPointPtr())
        exit->SetPoint(at);
}

/// The result groups, taken out of the list for the group operations and put back in their places after.
struct TakenGroups {
    explicit TakenGroups(std::vector<std::unique_ptr<COutlines>>& results) : results(results)
    {
        // Each released group leaves a null slot in the list. Until the destructor runs, the list
        // must not be read as complete or change its length, because the places are plain indexes
        // into it.
        for (std::size_t i = 0; i < results.size(); ++i)
            if (dynamic_cast<COutlineGroup*>(results[i].get())) {
                groups.emplace_back(static_cast<COutlineGroup*>(results[i].release()));
                places.push_back(i);
            }
    }
    ~TakenGroups()
    {
        // Pairs group k with place k, so the operation in between must keep the number and the
        // order of the groups.
        for (std::size_t k = 0; k < places.size(); ++k)
            results[places[k]] = std::move(groups[k]);
    }
    // A copy would put the groups back a second time.
    TakenGroups(const TakenGroups&) = delete;
    TakenGroups& operator=(const TakenGroups&) = delete;

    std::vector<std::unique_ptr<COutlines>>& results;
    COutlineGroup::GroupList groups;
    std::vector<std::size_t> places;
};

} // namespace

bool IsFabricStyleName(const std::string& name)
{
    return !name.empty() && name != kNoFabricStyle;
}

std::vector<COutlines*> WorkList(const std::vector<COutlines*>& selection)
{
    if (selection.empty())
        return {};
    // Only the first selected object decides. If it is a vector layer, its direct children replace
    // the whole selection, in their order, and nested designs among them are not opened.
    auto* layer = dynamic_cast<CDesign*>(selection.front());
    if (layer && layer->ObjectType() == ObjectTypeCode::kDesign && layer->GetDesignType() == DesignType::Vector) {
        std::vector<COutlines*> children;
        for (const auto& child : layer->Children())
            children.push_back(child.get());
        return children;
    }
    return selection;
}

bool HasLineColour(const COutlineGroup& group)
{
    return group.m_vectorLineColor.m_nColor != CVectorObject::kNoColor;
}

bool IsPureStroke(const COutlineGroup& group)
{
    // The origin flag is part of the test, so a group stops counting as a stroke once
    // SubtractCovering or PrepareFillGroup has cleared it, whatever its colours are.
    return group.m_bVectorOrigin && group.m_vectorFillColor.m_nColor == CVectorObject::kNoColor && HasLineColour(group);
}

COutlines* FindMarked(CDesign& design, int mark)
{
    for (const auto& child : design.Children()) {
        // An object is tested before its own children, and a nested design is searched completely
        // before its next sibling.
        if (child->m_nVectWizardState == mark)
            return child.get();
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            if (auto* nested = dynamic_cast<CDesign*>(child.get()))
                if (COutlines* found = FindMarked(*nested, mark))
                    return found;
    }
    return nullptr;
}

void HandOnSpliceLines(const COutlineGroup& shape, std::vector<std::unique_ptr<COutlines>>& results)
{
    // Takes ownership of the groups for the length of this call; its destructor returns them to
    // their slots on every way out.
    TakenGroups taken(results);
    if (!taken.groups.empty())
        COutlineGroup::TransferSpliceLines(taken.groups, shape);
}

void SplitDisjointGroups(std::vector<std::unique_ptr<COutlines>>& results)
{
    std::vector<std::unique_ptr<COutlines>> split;
    for (auto& result : results) {
        auto* group = dynamic_cast<COutlineGroup*>(result.get());
        COutlineGroup::GroupList parts;
        // A list of A with two areas and B becomes A1, A2, B. A split that yields a single part is
        // ignored and the original group goes on.
        if (group && group->SplitIntoGroups(parts) && parts.size() > 1) {
            for (auto& part : parts)
                split.push_back(std::move(part));
            continue;
        }
        if (group)
            group->m_nFillRule = COutlineGroup::kOddEvenRule;
        split.push_back(std::move(result));
    }
    results = std::move(split);
}

void ConnectToPrevious(COutlines& object, COutlines* previous)
{
    if (!previous || IsRunOrManual(*previous) || IsRunOrManual(object))
        return;
    const std::vector<CPoint2D> theirs = OutlinePositions(*previous);
    const std::vector<CPoint2D> ours = OutlinePositions(object);
    // Stays infinite when either object has no outline points, and then neither end is moved.
    double nearest = std::numeric_limits<double>::infinity();
    CPoint2D exit;
    CPoint2D entry;
    // Tries each pair of points, so the cost is the product of both counts. Points at x = 0 and 10
    // against x = 13 and 30 on one line give an exit at 10 and an entry at 13, 3 apart. On a tie
    // the pair found first stays.
    for (const CPoint2D& a : theirs)
        for (const CPoint2D& b : ours)
            if (const double d = a.Distance(b); d < nearest) {
                nearest = d;
                exit = a;
                entry = b;
            }
    if (nearest == std::numeric_limits<double>::infinity())
        return;
    SetExit(*previous, exit);
    SetEntry(object, entry);
    // One end of each object has moved, so both wireframes are calculated again.
    previous->CalcWireframeAt({}, kWireframeFinished);
    object.CalcWireframeAt({}, kWireframeFinished);
}

void PrepareFillGroup(COutlineGroup& group, bool automaticType)
{
    group.m_bVectorOrigin = 0;
    group.m_vectorLineColor.m_nColorIndex = CColorInfo::NoColor;
    std::int32_t& automaticDirection = group.Style().Params.MainFill.AutoStitchDirection;
    automaticDirection = 1;
    const int type = group.GetTieIndex();
    if (type == kAutomaticSplitFill) {
        double longest = 0.0;
        group.GenerateAutoSplits(&longest);
        // Splits are dropped only for a type the tool chose itself: a longest split of 75 clears
        // the splice lines, one of exactly 60 keeps them. A type the user asked for keeps its
        // splits at any length.
        if (automaticType && longest > kLongestAutomaticSplit) {
            group.SpliceLines().clear();
            group.CalcWireframeAt({}, kWireframeFinished);
        } else {
            group.EvaluateRegions(0);
        }
        automaticDirection = 0;
    } else if (type == kSingleDirectionFill) {
        automaticDirection = 0;
    }
}

void TakeFillParameters(COutlines& result, CPrjDefaults& defaults, bool fabricStyle)
{
    CSGStitchParams& params = result.Style().Params;
    // A value other than zero means the result already has an automatic type, and its parameters
    // are left alone.
    if (params.AutoStitchType != 0)
        return;
    params.AutoStitchType = kConvertedFillStitchType;
    // With a fabric style, the threshold and both fill blocks stay as ApplyAdvancedParams left
    // them in ConvertPiece.
    if (fabricStyle)
        return;
    params.AutoStitchTypeThreshold = defaults.VectorOptions.SatinStitchTypeWidth;
    CStyleDefaults& style = defaults.DefaultStyle;
    // Both blocks are read from the one MainFill of the shared defaults, so each is copied right
    // after its type is set. The earlier type is put back at the end, or later users of the
    // defaults would get the plain fill.
    const int before = style.Params.MainFill.StitchType;
    style.SetFillStitchType(kSatinStitchType);
    params.AutoFill1 = style.Params.MainFill;
    style.SetFillStitchType(kPlainFillStitchType);
    params.AutoFill2 = style.Params.MainFill;
    style.SetFillStitchType(before);
}

} // namespace corvantia
