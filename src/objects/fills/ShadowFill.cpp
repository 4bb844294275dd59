/*
 * Builds a shadow fill by cutting the top outlines out of the object outlines and sewing what
 * remains. BuildShadow fills both lists, RebuildShadow cuts them into m_fills, OrderFills sorts
 * those and adds connecting runs, and GenerateStitches joins their stitches in that order. Two
 * flags steer this: m_bSequenced at 0 asks for a new order at the next stitch generation, and
 * m_bPending lets one rebuild request pass without effect. Wireframes have to be calculated before
 * outlines are combined, shrunk or stitched.
 */
#include "objects/fills/ShadowFill.h"

#include "generator/params/LetterParams.h"
#include "objects/core/ObjectSequencer.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillElementsBoolean.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/OutlineOffset.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
/// The shadow's entry lies this far inside the right edge of its outlines when no top outline gives one.
constexpr double kEntryInset = 50.0;
/// Where the shadow leaves off when no top outline gives a place.
constexpr CPoint2D kDefaultExit{100.0, 0.0};
/// Uniting outlines: no grown distance, a tolerance of one unit.
constexpr double kUniteDistance = 0.0;
constexpr double kUniteTolerance = 1.0;

// Fills keep their entry in the point stored as the exit and the other way round; these read what is meant.
CPoint2D EntryOf(COutlines& object)
{
    const DigitizePoint* point = object.GetExitPointPtr();
    return point ? point->GetPoint() : CPoint2D{};
}

CPoint2D ExitOf(COutlines& object)
{
    const DigitizePoint* point = object.GetEntryPointPtr();
    return point ? point->GetPoint() : CPoint2D{};
}

std::vector<COutlines*> Pointers(const CShadowFill2::ObjectList& list)
{
    std::vector<COutlines*> pointers;
    for (const auto& object : list)
        pointers.push_back(object.get());
    return pointers;
}

// Recognises the runs made by RunAlong by their m_generatedTravel mark, so that they can be
// dropped before a new ordering and keep their own settings in PrepareFill.
bool IsConnectingRun(const COutlines& object)
{
    const auto* walk = dynamic_cast<const CWalk*>(&object);
    return walk && walk->m_generatedTravel != 0;
}

/// A run in place of a travel line that the sequencer laid between two fills.
std::unique_ptr<COutlines> RunAlong(CVectorLine& line)
{
    const CPrjDefaults defaults;
    auto walk = std::make_unique<CWalk>(&defaults);
    walk->StitchParam().m_nStitchKind = WalkKind::kNormal;
    walk->ValidateStitchType();
    walk->m_generatedTravel = 1;
    DigitizePointList& points = line.MainPoints();
    // Takes the first point each time, which keeps the order of the line and leaves it empty once
    // the walk owns its points.
    while (points.size() > 0)
        walk->MainPoints().Append(points.Remove(points[0]));
    walk->CalcWireframeAt({}, kWireframeFinished);
    walk->GenerateStitches(1);
    return walk;
}

} // namespace

const CRuntimeClass CShadowFill2::classRecord{"CShadowFill2", VersionableSchema | CShadowFill2::CurrentSchema,
    &CreateInstance<CShadowFill2>, &COutlineGroup::classRecord, CShadowFill2::DownLevelSchemas};

CShadowFill2::CShadowFill2()
{
    InitShadow();
}

CShadowFill2::CShadowFill2(const CPrjDefaults* defaults) : COutlineGroup(defaults)
{
    InitShadow();
}

CShadowFill2::~CShadowFill2() = default;

void CShadowFill2::InitShadow()
{
    ValidateStitchType();
    m_bVectorOrigin = 0;
}

// Without a parameter record the overlap is 0, and ShrinkTopOutlines then leaves the top outlines
// at full size.
double CShadowFill2::Overlap() const
{
    return m_pShadowParams ? m_pShadowParams->m_dShadowOverlap : 0.0;
}

// Returns true once and clears the flag in doing so. SetTopOutlines and RebuildShadow share it, so
// whichever asks first uses it up and the other does its work.
bool CShadowFill2::SkipOnce()
{
    // A shadow read from a file comes with its fills: the first request to make them again is not needed.
    if (!m_pShadowParams || !m_pShadowParams->m_bPending)
        return false;
    m_pShadowParams->m_bPending = 0;
    return true;
}

// With `unite` the sources are merged into new outlines; without it they are cloned one by one, so
// the caller keeps its objects either way. The result is 0 only when uniting yields nothing, and
// even then the remaining steps run on the empty list.
int CShadowFill2::BuildShadow(
    const std::vector<COutlines*>& topObjects, const std::vector<COutlines*>& shadowObjects, bool unite, bool keep)
{
    int result = 1;
    if (unite) {
        std::vector<COutlines*> sources = shadowObjects;
        ObjectList united;
        CombineFillElements(sources, united, kUniteDistance, kUniteTolerance);
        if (united.empty())
            result = 0;
        for (auto& object : united)
            m_objectOutline.push_back(std::move(object));
        COutlineGroup::CalcWireframeAt({}, kWireframeFinished);
        SetTopOutlines(topObjects);
    } else {
        for (COutlines* object : shadowObjects)
            m_objectOutline.push_back(object->Clone());
        for (COutlines* object : topObjects)
            m_topOutlines.push_back(object->Clone());
        COutlineGroup::CalcWireframeAt({}, kWireframeFinished);
        ShrinkTopOutlines();
    }

    CRect2D rect;
    GetBoundingRect(rect, 1);
    // These are the fallback positions, replaced below when there is a top outline. For a box with
    // right 400, top 300 and bottom 101, the entry is x = 400 - 50 = 350 and y = 200.5 cut to 200.
    const double right = std::max(rect.left, rect.right);
    const double middle = std::trunc((rect.top + rect.bottom) / 2.0);
    SetEntryPoint(right - kEntryInset, middle);
    SetExitPoint(kDefaultExit.x, kDefaultExit.y);
    if (!m_topOutlines.empty()) {
        // The shadow is tied to the top outlines at both ends: its entry is taken from the exit of
        // the last one and its exit from the entry of the first.
        const CPoint2D entry = ExitOf(*m_topOutlines.back());
        const CPoint2D exit = EntryOf(*m_topOutlines.front());
        SetEntryPoint(entry.x, entry.y);
        SetExitPoint(exit.x, exit.y);
    }

    // RebuildShadow resets this flag too, but not when it returns early through SkipOnce; set
    // here, it makes the GenerateStitches call below order the fills in that case as well.
    m_bSequenced = 0;
    RebuildShadow();
    if (!keep)
        for (const auto& fill : m_fills)
            if (auto* group = dynamic_cast<COutlineGroup*>(fill.get())) {
                group->m_bVectorOrigin = 0;
                // The regions are evaluated after RebuildShadow has already made stitches, so the
                // GenerateStitches call below is needed to make them again; it keeps the order
                // already found.
                group->EvaluateRegions(1);
            }
    GenerateStitches(1);
    return result;
}

int CShadowFill2::RecastShadow(
    const std::vector<COutlines*>& topObjects, const std::vector<COutlines*>& shadowObjects, bool unite, bool keep)
{
    // Cleared first, because a pending flag would make SetTopOutlines or RebuildShadow return
    // early and leave the lists emptied below unfilled.
    if (m_pShadowParams)
        m_pShadowParams->m_bPending = 0;
    m_topOutlines.clear();
    m_fills.clear();
    m_objectOutline.clear();
    return BuildShadow(topObjects, shadowObjects, unite, keep);
}

void CShadowFill2::SetTopOutlines(const std::vector<COutlines*>& objects)
{
    if (SkipOnce())
        return;
    m_topOutlines.clear();
    // This calculates the wireframes on the caller's own objects, not on copies, so that they are
    // ready for uniting.
    for (COutlines* object : objects)
        object->CalcWireframeAt({}, kWireframeFinished);
    std::vector<COutlines*> sources = objects;
    CombineFillElements(sources, m_topOutlines, kUniteDistance, kUniteTolerance);
    ShrinkTopOutlines();
}

void CShadowFill2::ShrinkTopOutlines()
{
    // The top outlines are kept shrunk: they are shrunk once, when they are made, and stored so.
    const double overlap = Overlap();
    if (overlap == 0.0)
        return;
    for (const auto& outline : m_topOutlines) {
        // A negative distance moves the outline inwards: an overlap of 2 offsets by -2. The points
        // are changed in place, so a second call on the same list would shrink it again. Outlines
        // of other types keep their size.
        if (auto* vector = dynamic_cast<CVectorFill*>(outline.get()))
            corvantia::OffsetOutline(-overlap, vector->CurvePoints(), false);
        else if (auto* group = dynamic_cast<COutlineGroup*>(outline.get()))
            group->OffsetOutlines(-overlap);
    }
}

void CShadowFill2::RebuildShadow()
{
    if (SkipOnce())
        return;
    // The top outlines are shrunk by the overlap already; cut out as they are, the shadow reaches that far
    // under them.
    ObjectList made;
    const std::vector<COutlines*> tops = Pointers(m_topOutlines);
    for (const auto& outline : m_objectOutline) {
        // The object outline goes first and the top outlines follow, so each object is cut
        // separately by all of the tops, and the pieces gather in one list.
        std::vector<COutlines*> sources{outline.get()};
        sources.insert(sources.end(), tops.begin(), tops.end());
        SubtractFillElements(sources, made, 0.0);
    }
    // Replacing the list also discards the earlier connecting runs, which is why the order is
    // marked as outdated before stitches are made.
    m_fills = std::move(made);
    for (const auto& fill : m_fills)
        if (auto* group = dynamic_cast<COutlineGroup*>(fill.get()))
            group->m_bVectorOrigin = 0;
    m_bSequenced = 0;
    CalcWireframeAt({}, kWireframeFinished);
    GenerateStitches(1);
}

void CShadowFill2::DropConnectingRuns()
{
    std::erase_if(m_fills, [](const std::unique_ptr<COutlines>& fill) { return IsConnectingRun(*fill); });
}

void CShadowFill2::OrderFills()
{
    // Set before the early return, so that an empty list or an absent sequencer does not bring
    // every later stitch generation back here.
    m_bSequenced = 1;
    // Old runs belong to the previous order; if they stayed, they would be sorted as fills and new
    // ones added beside them.
    DropConnectingRuns();
    IObjectSequencer* sequencer = GetObjectSequencer();
    if (m_fills.empty() || !sequencer)
        return;
    const bool stitchTop = m_pShadowParams && m_pShadowParams->m_nStitchTop != 0;
    ObjectList order = std::move(m_fills);
    // Index of the last fill, taken before the marker is added. With three fills it is 2, the
    // colour change sits at 3 and any top outlines follow from 4.
    const std::size_t last = order.size() - 1;
    order.push_back(std::make_unique<CColorChange>());
    for (auto& top : m_topOutlines) {
        top->CalcWireframeAt({}, kWireframeFinished);
        if (stitchTop)
            order.push_back(std::move(top));
    }
    // The pointers were moved out above, so the list holds only nulls here; the loop below refills
    // it from the objects behind the marker.
    if (stitchTop)
        m_topOutlines.clear();
    // With the top sewn after it the shadow runs from its entry to its exit; else it ends where the top begins.
    const CPoint2D entry = EntryOf(*this);
    const CPoint2D exit = ExitOf(*this);
    if (stitchTop)
        sequencer->ResequenceRun(order, last, &entry, &exit);
    else
        sequencer->ResequenceRun(order, last, &exit, &entry);

    bool afterMarker = false;
    for (auto& object : order) {
        // The first colour change separates the two lists again and is itself kept in neither.
        // Ahead of it, a CVectorLine is a travel line and becomes a run, while other objects
        // return to m_fills in their new order.
        if (!afterMarker && object->ObjectType() == ObjectTypeCode::kColorChange) {
            afterMarker = true;
        } else if (afterMarker) {
            m_topOutlines.push_back(std::move(object));
        } else if (auto* line = dynamic_cast<CVectorLine*>(object.get())) {
            m_fills.push_back(RunAlong(*line));
        } else {
            m_fills.push_back(std::move(object));
        }
    }
}

// Called before each stitch generation, so a changed style or colour of the shadow reaches its
// fills. Groups take the style and fetch their parameters for it, and other fills copy the
// settings. Connecting runs keep theirs and take only the colour.
void CShadowFill2::PrepareFill(COutlines& fill)
{
    if (auto* group = dynamic_cast<COutlineGroup*>(&fill)) {
        group->Style() = Style();
        group->GetParamsRecord(group->Style(), group->ObjectType(), 0, 0);
    } else if (!IsConnectingRun(fill)) {
        fill.CopySettingsFrom(*this);
    }
    const CColorInfo colour = GetColorInfoCopy();
    fill.SetColorInfo(&colour, 0);
}

// The argument is not used. Only m_fills contributes stitches, since the top outlines serve for
// cutting and ordering.
void CShadowFill2::GenerateStitches(int)
{
    if (!m_bSequenced)
        OrderFills();
    m_stitches.clear();
    for (const auto& fill : m_fills) {
        PrepareFill(*fill);
        fill->GenerateStitches(1);
        fill->AppendStitches(m_stitches);
    }
}

// The offset and mode reach only the fills; the shadow's own wireframe is calculated with a zero
// offset and the fixed mode.
void CShadowFill2::CalcWireframeAt(const CPoint2D& offset, int mode)
{
    COutlineGroup::CalcWireframeAt({}, kWireframeFinished);
    for (const auto& fill : m_fills)
        fill->CalcWireframeAt(offset, mode);
}

int CShadowFill2::GetBoundingRect(CRect2D& rect, int flags)
{
    // Before the first cut there are no fills, so the object outlines give the box; BuildShadow
    // relies on this for its fallback entry.
    const ObjectList& shown = m_fills.empty() ? m_objectOutline : m_fills;
    bool any = false;
    for (const auto& object : shown) {
        CRect2D part;
        if (!object->GetBoundingRect(part, flags))
            continue;
        part = Normalized(part);
        // The first box is taken over whole, so the caller's old values cannot widen the result.
        // Parts spanning 10 to 50 and 30 to 90 then give 10 to 90.
        if (!any) {
            rect = part;
            any = true;
            continue;
        }
        rect.left = std::min(rect.left, part.left);
        rect.right = std::max(rect.right, part.right);
        rect.bottom = std::min(rect.bottom, part.bottom);
        rect.top = std::max(rect.top, part.top);
    }
    // With nothing to measure the rectangle is reset to zeros, yet the return value is still 1, so
    // callers cannot detect an empty shadow by it.
    if (!any)
        rect = {};
    return 1;
}

// Only the cut fills count, so a shadow without fills is never hit, even where its object outlines
// lie.
int CShadowFill2::HitTestPoint(const CPoint2D& position)
{
    return std::any_of(m_fills.begin(), m_fills.end(),
               [&position](const std::unique_ptr<COutlines>& fill) { return fill->HitTestPoint(position) != 0; })
        ? 1
        : 0;
}

void CShadowFill2::DrawEntryExitMarks(COutlineDrawParams& params, int value, int all)
{
    for (const auto& outline : m_objectOutline)
        outline->DrawEntryExitMarks(params, value, all);
}

int CShadowFill2::AddPointAt(DigitizePoint* point, double dx, double dy)
{
    // A moved entry or exit asks for a new sewing order.
    if (point && (point == GetEntryPointPtr() || point == GetExitPointPtr()))
        m_bSequenced = 0;
    return COutlineGroup::AddPointAt(point, dx, dy);
}

void CShadowFill2::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    COutlineGroup::Transform(transformation, pointsOnly);
    for (const auto& outline : m_objectOutline)
        outline->Transform(transformation, pointsOnly);
    // The fills a shadow was read with lie where it was: moved, it is cut again from where it is now.
    SkipOnce();
    RebuildShadow();
}

} // namespace corvantia
