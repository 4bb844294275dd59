/*
 * Carries a column's decorative handles, its direction and effect lines and its sequin object to
 * and from a keyed archive. Each exchange function asks the archive for its direction, then runs a
 * storing branch that returns early or falls through to loading. Storing leaves out a section that
 * has nothing to hold, so loading takes every section as optional. Loaded lines and split lines
 * are added to what the column already has, while a loaded sequin object replaces the current one.
 */
#include "objects/columns/ColumnKeyedExtras.h"

#include "archive/XArchive.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorLine.h"

#include <string>

namespace corvantia {

namespace {

/// Lines shorter than this are dropped when a file is read.
constexpr std::size_t kLeastLinePoints = 2;
// Passed to CalcWireframeAt with an empty position to recompute the wireframe without adding a
// point.
constexpr int kRecalculate = 4;
// Both names are written by storing and compared on loading, so changing one makes effect lines in
// existing files drop out.
constexpr char kCurveLine[] = "CurveLine";
constexpr char kCircle[] = "Circle";

// Every kind but a hole counts as a split line, so a child belongs either under "DecHandles" or
// under "SplitLines", never both.
bool IsSplitLine(const CCmplxFillOutline& outline)
{
    return outline.GetOutlineKind() != OutlineType::kHole;
}

// With any other split kind only the split lines are stored, and the outline's holes are not
// written.
bool ShowsHandles(const CCmplxFillOutline& outline)
{
    const int split = outline.GetSplitKind();
    return split == SplitKind::kPatternFrame || split == SplitKind::kPatternFrameB;
}

/// Writes the outline with its holes only: the split lines are taken out for the time, and every child goes back
/// to its place afterwards.
void StoreWithoutSplitLines(CXArchive& ar, CCmplxFillOutline& handles)
{
    // The children are noted first because removing one changes the list being walked.
    std::vector<const CCmplxFillOutline*> order;
    for (const auto& child : handles.ChildOutlines())
        order.push_back(child.get());
    std::vector<std::unique_ptr<CCmplxFillOutline>> children;
    for (const CCmplxFillOutline* child : order)
        children.push_back(handles.RemoveChildOutline(child));
    // Moving a hole out leaves its slot null, which marks the place it must return to. With split
    // A, hole B, split C, hole D the slots become A, null, C, null, and the outline is serialized
    // holding B and D.
    for (auto& child : children)
        if (!IsSplitLine(*child))
            handles.AddChildOutline(std::move(child));
    handles.Serialize(ar);
    // The holes went back first in their order; each returns to the slot it left.
    for (auto& slot : children)
        if (!slot)
            slot = handles.RemoveChildOutline(handles.ChildOutlines().front().get());
    // The outline has no children left here, so adding the slots in order restores the original
    // sequence with the same objects.
    for (auto& child : children)
        handles.AddChildOutline(std::move(child));
}

// Returns the owning pointer itself; an outline that already exists is kept.
std::unique_ptr<CCmplxFillOutline>& EnsureHandles(std::unique_ptr<CCmplxFillOutline>& handles)
{
    if (!handles)
        handles = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    return handles;
}

// A null type leaves "Type" out, as for plain direction lines.
void WriteLine(CXArchive& ar, const char* element, COutlines& line, const char* type)
{
    std::string text;
    line.PathText(true, line.MainPoints(), text, false);
    ar.ObjectBegin(element);
    if (type) {
        std::string kind = type;
        ar.Value("Type", kind);
    }
    ar.Value("PointList", text);
    ar.ObjectEnd();
}

/// Reads the "PointList" of the current element into the line; false when it holds too few points.
bool ReadPoints(CXArchive& ar, COutlines& line)
{
    std::string text;
    if (!ar.Value("PointList", text) || text.empty())
        return false;
    line.PathText(false, line.MainPoints(), text, false);
    return line.MainPoints().size() >= kLeastLinePoints;
}

// Needs at least two points, which ReadPoints ensures: with one, the last type would overwrite the
// first. Types and point mode are set before the recalculation so that it works from the final
// values.
void MarkEnds(COutlines& line, int first, int last, int pointMode)
{
    line.MainPoints().front()->SetType(static_cast<short>(first));
    line.MainPoints().back()->SetType(static_cast<short>(last));
    line.m_nDigitizingState = pointMode;
    line.CalcWireframeAt({}, kRecalculate);
}

} // namespace

void ExchangeKeyedHandles(CXArchive& ar, std::unique_ptr<CCmplxFillOutline>& handles)
{
    if (ar.IsStoring()) {
        if (!handles)
            return;
        if (ShowsHandles(*handles) && ar.ObjectBegin("DecHandles")) {
            StoreWithoutSplitLines(ar, *handles);
            ar.ObjectEnd();
        }
        // Looking ahead keeps an empty "SplitLines" element out of the archive.
        bool anySplit = false;
        for (const auto& child : handles->ChildOutlines())
            anySplit = anySplit || IsSplitLine(*child);
        if (anySplit && ar.ObjectBegin("SplitLines")) {
            for (const auto& child : handles->ChildOutlines())
                if (IsSplitLine(*child) && ar.ObjectBegin("SplitLine")) {
                    child->Serialize(ar);
                    ar.ObjectEnd();
                }
            ar.ObjectEnd();
        }
        return;
    }
    // The outline reads its own data before the split lines are added to it. An archive with only
    // "SplitLines" still gets a parent outline to hold them.
    if (ar.ObjectBegin("DecHandles")) {
        EnsureHandles(handles)->Serialize(ar);
        ar.ObjectEnd();
    }
    if (ar.ObjectBegin("SplitLines")) {
        CCmplxFillOutline& parent = *EnsureHandles(handles);
        while (ar.ObjectBegin("SplitLine")) {
            auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
            split->Serialize(ar);
            ar.ObjectEnd();
            parent.AddChildOutline(std::move(split));
        }
        ar.ObjectEnd();
    }
}

void ExchangeKeyedLines(CXArchive& ar, std::vector<std::unique_ptr<CObject>>& lines, int pointMode)
{
    if (ar.IsStoring()) {
        // Effects are tested first because they are outlines too and would otherwise be taken as
        // plain lines. Objects of neither type are not stored. The two groups are written apart,
        // so a list of effect E1, line L1, effect E2 loads as L1, E1, E2.
        std::vector<CDirectionPoints*> effects;
        std::vector<COutlines*> plain;
        for (const auto& object : lines)
            if (auto* effect = dynamic_cast<CDirectionPoints*>(object.get()))
                effects.push_back(effect);
            else if (auto* line = dynamic_cast<COutlines*>(object.get()))
                plain.push_back(line);
        if (!plain.empty() && ar.ObjectBegin("DirectionLines")) {
            for (COutlines* line : plain)
                WriteLine(ar, "DirectionLine", *line, nullptr);
            ar.ObjectEnd();
        }
        if (!effects.empty() && ar.ObjectBegin("EffectsLines")) {
            for (CDirectionPoints* effect : effects)
                WriteLine(ar, "EffectLine", *effect, effect->IsRadial() ? kCircle : kCurveLine);
            ar.ObjectEnd();
        }
        return;
    }
    if (ar.ObjectBegin("DirectionLines")) {
        while (ar.ObjectBegin("DirectionLine")) {
            auto line = std::make_unique<CVectorLine>();
            const bool kept = ReadPoints(ar, *line);
            // The element is closed before a short line is skipped, so that the next ObjectBegin
            // looks for a sibling and not inside this one.
            ar.ObjectEnd();
            if (!kept)
                continue;
            MarkEnds(*line, PointKind::DirectionStart, PointKind::DirectionEnd, pointMode);
            lines.push_back(std::move(line));
        }
        ar.ObjectEnd();
    }
    if (ar.ObjectBegin("EffectsLines")) {
        while (ar.ObjectBegin("EffectLine")) {
            std::string type;
            ar.Value("Type", type);
            const bool circle = type == kCircle;
            auto effect = std::make_unique<CDirectionPoints>(circle ? 1 : 0);
            // A type that is neither known name drops the line without its points being read.
            const bool kept = (circle || type == kCurveLine) && ReadPoints(ar, *effect);
            ar.ObjectEnd();
            if (!kept)
                continue;
            if (circle)
                MarkEnds(*effect, PointKind::RadialCentre, PointKind::RadialRadius, pointMode);
            else
                MarkEnds(*effect, PointKind::DirectionStart, PointKind::DirectionEnd, pointMode);
            lines.push_back(std::move(effect));
        }
        ar.ObjectEnd();
    }
}

void ExchangeKeyedSequin(CXArchive& ar, std::unique_ptr<CSequinObject>& sequin)
{
    if (ar.IsStoring()) {
        if (sequin && ar.ObjectBegin("SequinObject")) {
            sequin->Serialize(ar);
            ar.ObjectEnd();
        }
        return;
    }
    // Without the element, the sequin object the column already has stays.
    if (ar.ObjectBegin("SequinObject")) {
        sequin = std::make_unique<CSequinObject>();
        sequin->Serialize(ar);
        ar.ObjectEnd();
    }
}

} // namespace corvantia
