#include "objects/core/DecorativeOutput.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Function codes with which generators mark the runs that decorations are laid along.
constexpr int kRunStart = 50;
constexpr int kRunMark = 51;
/// A stitch that only moves the needle on; it is no drawn position.
constexpr int kMoveOnly = 4;
constexpr int kPlainStitch = 0;
/// Column stitch kinds whose runs are marked with both codes at their ends.
constexpr int kColumnRunKindA = 2;
constexpr int kColumnRunKindB = 6;
/// Complex-fill stitch kinds of the two decorative modes.
constexpr int kDecorativeFillKind = 209;
constexpr int kSequinFillKind = 213;
/// The longest jump between two runs of a column before it is split by plain stitches.
constexpr double kLongestJoin = 40.0;
/// The size of a sequin, and the spacing of copies along a run, when nothing else says.
constexpr double kDefaultSequinSize = 50.0;
constexpr double kRunSpacing = 50.0;
constexpr int kRecalculate = 4;

int Code(const CExpandedPoint& stitch)
{
    return std::abs(stitch.GetFunctionCode());
}

bool IsRunCode(int code)
{
    return code == kRunStart || code == kRunMark;
}

/// Joins the end of one column run to the start of the next: trailing needle moves go, and a long jump is split
/// into plain stitches no longer than the longest join, measured `extra` beyond its end. Answers the stitches added.
std::vector<CPoint2D> JoinColumnRun(StitchArray& output, const CPoint2D& from, const CPoint2D& to, double extra)
{
    std::vector<CPoint2D> added;
    const double distance = from.Distance(to);
    if (distance <= 0.0)
        return added;
    while (!output.empty() && Code(output.back()) == kMoveOnly)
        output.pop_back();
    const double length = distance + extra;
    const int parts = static_cast<int>(std::floor(length / kLongestJoin + 0.99));
    const CPoint2D direction((to.x - from.x) / distance, (to.y - from.y) / distance);
    for (int k = 1; k < parts; ++k) {
        const double along = length * k / parts;
        added.emplace_back(from.x + direction.x * along, from.y + direction.y * along);
        output.emplace_back(kPlainStitch, added.back());
    }
    return added;
}

/// The layout a decorative or sequin record asks for, with the length of one copy.
DecorationLayout LayoutFrom(const CDecorativeParams& record, double patternWidth, bool sequins)
{
    constexpr int kFullSpacing = 100;
    DecorationLayout layout;
    layout.autoAdjust = record.m_nAutoAdjust;
    layout.spacingPercent = record.m_nScalePercent > 0 ? record.m_nScalePercent : kFullSpacing;
    layout.widthPercent = record.m_dTargetX;
    layout.patternWidth = patternWidth;
    layout.sequinMode = sequins;
    return layout;
}

std::vector<std::unique_ptr<CDecorativeObjects>>* DecorationStore(COutlines& object)
{
    auto* store = dynamic_cast<IDecorationStore*>(&object);
    return store ? &store->Decorations() : nullptr;
}

void LayDecorationsAlong(COutlines& object, const DigitizePtArray& run, bool sequins, double sequinSize);

/// The objects of the object's pattern, or none.
PatternView PatternObjectsOf(const COutlines& object)
{
    const CDecorativeParams* record = PatternRecordOf(object);
    return record ? OutlinesOf(record->m_pattern) : PatternView{};
}

} // namespace

CDecorativeObjects* CreateDecorativeObjects(COutlines& object)
{
    auto* store = DecorationStore(object);
    if (!store)
        return nullptr;
    // A holder of points: its path is stitched as it stands.
    auto& created = store->emplace_back(std::make_unique<CDecorativeObjects>());
    created->m_type = CDecorativeObjects::kNoDecorations;
    return created.get();
}

void BuildDecorativeObjects(
    COutlines& object, const DigitizePtArray& points, const CDecorativeParams& params, double spacing)
{
    auto decorations = std::make_unique<CDecorativeObjects>();
    decorations->m_pSequin = object.m_pSequin.get();
    if (!object.m_pDecorativePattern)
        object.m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    const PatternLists lists = HeldPatternLists(object);
    DecorationLayout layout = LayoutFrom(params, spacing, object.m_pSequin != nullptr);
    decorations->SetPath(points, lists, &layout, spacing);
    decorations->Generate(object.m_stitches, lists, nullptr, nullptr, object.m_pSequin.get());
    if (auto* store = DecorationStore(object))
        store->push_back(std::move(decorations));
}

const CDecorativeParams* PatternRecordOf(const COutlines& object)
{
    // An outline group's patterns are those its style's fill record names; the group keeps no record of its own.
    if (dynamic_cast<const COutlineGroup*>(&object)) {
        const std::unique_ptr<CStyleDefaults>& style = object.m_style;
        return style && style->HasFillDecorativeParams() ? style->GetFillDecorativeParams() : nullptr;
    }
    return object.m_pDecorativeParams.get();
}

PatternLists HeldPatternLists(const COutlines& object)
{
    if (object.m_pSequin)
        return {};
    // An object lends the pattern its record holds, or an empty one once it has laid one out.
    PatternView objects = PatternObjectsOf(object);
    if (objects.empty() && !object.m_pDecorativePattern)
        return {};
    return {std::move(objects)};
}

int GetDecorationList(COutlines& object, std::vector<CDecorativeObjects*>& list)
{
    auto* store = DecorationStore(object);
    if (!store)
        return 0;
    for (const auto& decorations : *store)
        list.push_back(decorations.get());
    return static_cast<int>(store->size());
}

void RecalcDecorations(COutlines& object)
{
    std::vector<CDecorativeObjects*> collections;
    GetDecorationList(object, collections);
    bool changed = false;
    for (CDecorativeObjects* decorations : collections)
        for (const auto& copy : decorations->m_copies) {
            const CPoint2D moved = copy->m_handle.GetPoint();
            if (moved == copy->m_originalHandle.GetPoint())
                continue;
            if (decorations->m_snapped) {
                // A constrained copy moves only along its own turned vertical axis.
                const double angle = copy->m_transform.GetRotation();
                const CPoint2D axis(-std::sin(angle), std::cos(angle));
                const CPoint2D anchor = copy->GetAnchorPoint();
                const double along = (moved.x - anchor.x) * axis.x + (moved.y - anchor.y) * axis.y;
                copy->m_yOffset += along;
                copy->m_transform.Translate(along * axis.x, along * axis.y);
            } else {
                decorations->PlaceAtPoint(moved, copy->m_transform, copy->m_yOffset);
            }
            changed = true;
        }
    if (!changed)
        return;
    object.SetEditingStitches(kDecorationsPlacedByHand);
    object.GenerateStitches(1);
}

void ApplyDecorativeParams(COutlines& object, std::vector<std::unique_ptr<COutlines>>& created)
{
    if (object.m_nStitchState == kBuildingDecorations)
        return;
    int& kind = object.m_stitchParam.m_nStitchKind;
    const int savedKind = kind;
    const bool sequinMode
        = object.m_pDecorativeParams && object.m_pDecorativeParams->m_nKind == CDecorativeParams::kSequinKind;
    if (object.m_pDecorativeParams && object.ObjectType() == ObjectTypeCode::kComplexFill)
        kind = sequinMode ? kSequinFillKind : kDecorativeFillKind;
    object.GenerateStitches(kBuildingDecorations);
    if (sequinMode)
        BuildDecorativeOutput(object);
    kind = savedKind;

    std::erase_if(created, [](const std::unique_ptr<COutlines>& part) {
        return part->ObjectType() == ObjectTypeCode::kManual && part->MainPoints().empty();
    });
    for (auto& part : created) {
        part->CalcWireframeAt(CPoint2D(), kRecalculate);
        part->GenerateStitches(1);
    }
}

void BuildDecorativeOutput(COutlines& object)
{
    const bool runs = std::any_of(
        object.m_stitches.begin(), object.m_stitches.end(), [](const CExpandedPoint& s) { return IsRunCode(Code(s)); });
    const bool sequins = object.m_pSequin != nullptr;
    if (!runs && !sequins)
        return;
    const int savedState = object.m_nStitchState;
    object.m_nStitchState = kBuildingDecorations;
    const StitchArray old = std::move(object.m_stitches);
    object.m_stitches.clear();
    const int kind = object.m_stitchParam.m_nStitchKind;
    const bool columnRuns = object.IsColumnOrFill() && (kind == kColumnRunKindA || kind == kColumnRunKindB);
    const double sequinSize = sequins ? object.m_pSequin->m_dSequinHeight : kDefaultSequinSize;
    CDecorativeObjects* holder = nullptr;
    auto hold = [&](const CPoint2D& p) {
        if (!holder)
            holder = CreateDecorativeObjects(object);
        if (holder)
            holder->m_path.emplace_back(p, PointKind::Corner);
    };

    CPoint2D last;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const CPoint2D p = old[i].GetPoint2D();
        const int code = Code(old[i]);
        if (!runs || !IsRunCode(code)) {
            if (sequins)
                hold(p);
            object.m_stitches.push_back(old[i]);
            if (code != kMoveOnly)
                last = p;
            continue;
        }
        if (columnRuns)
            for (const CPoint2D& join : JoinColumnRun(object.m_stitches, last, p, sequins ? sequinSize / 2.0 : 0.0))
                hold(join);

        // The run goes on up to a stitch that ends it: the next start, the last stitch, or a stitch of the other
        // kind (a mark in column runs, any stitch but a mark elsewhere).
        DigitizePtArray run;
        run.emplace_back(p, PointKind::Corner);
        std::size_t j = i + 1;
        for (; j < old.size(); ++j) {
            const int next = Code(old[j]);
            const bool ends
                = next == kRunStart || j + 1 == old.size() || (columnRuns ? next == kRunMark : next != kRunMark);
            run.emplace_back(old[j].GetPoint2D(), ends ? PointKind::Corner : PointKind::Curve);
            if (ends)
                break;
        }
        if (j < old.size())
            last = old[j].GetPoint2D();
        LayDecorationsAlong(object, run, sequins, sequinSize);
        i = j;
    }

    if (sequins) {
        CSequinObject& sequin = *object.m_pSequin;
        sequin.SetLinkedObject(nullptr);
        sequin.CalcWireframeAt(CPoint2D(), kRecalculate);
        sequin.GenerateStitches(1);
        object.UpdateSequinOutput();
    }
    object.m_nStitchState = savedState;
}

namespace {

void LayDecorationsAlong(COutlines& object, const DigitizePtArray& run, bool sequins, double sequinSize)
{
    CStyleDefaults& style = object.Style();
    if (sequins) {
        BuildDecorativeObjects(object, run, *style.GetFillSequinParams(), sequinSize);
        return;
    }
    // The pattern is the object's own: the style keeps only its name.
    const CDecorativeParams& record = *style.GetFillDecorativeParams();
    auto decorations = std::make_unique<CDecorativeObjects>();
    if (!object.m_pDecorativePattern)
        object.m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    const PatternLists lists{PatternObjectsOf(object)};
    DecorationLayout layout = LayoutFrom(record, object.m_pDecorativePattern->layout.patternWidth, false);
    decorations->SetPath(run, lists, &layout, kRunSpacing);
    decorations->Generate(object.m_stitches, lists, nullptr, nullptr, object.m_pSequin.get());
    if (auto* store = DecorationStore(object))
        store->push_back(std::move(decorations));
}

} // namespace

} // namespace corvantia
