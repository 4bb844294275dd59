#include "document/patterns/StitchSequence.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Walk.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvantia {

namespace {

/// The coordinate of an entry or exit point that was never set.
constexpr double kUnsetCoordinate = 32000.0;
/// A first or last stitch this close to the baseline is put on it; farther away it gets a point of its own there.
constexpr int kBaselineSnap = 5;
constexpr int kSequinFunction = 16;
/// The function codes of plain stitches, which may stand on the baseline without an extra point.
constexpr int kStitchFunction = 0;
constexpr int kPlainFunction = 4;
/// Runs of this stitch type stay out of the kind check of a mirrored copy.
constexpr int kExcludedRunType = 107;
constexpr int kPlainPointKind = 2;

bool IsSet(const DigitizePoint* point)
{
    return point && !(point->GetX() == kUnsetCoordinate && point->GetY() == kUnsetCoordinate);
}

int Type(const COutlines& object)
{
    return object.ObjectType();
}

bool IsRun(int type)
{
    return type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kManual;
}

bool IsColumn(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree
        || type == ObjectTypeCode::kSingleLineColumn;
}

bool IsFill(int type)
{
    return type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kOutlineGroup;
}

int Round16(double value)
{
    return static_cast<std::int16_t>(std::lround(value));
}

/// The point kind a stitch gives: its function, 2 for a plain stitch, a sequin's attribute above 16.
int PointKindOf(const CExpandedPoint& stitch)
{
    const int function = stitch.GetFunctionCode();
    if (function == kSequinFunction)
        return stitch.GetAttribute() + kSequinFunction;
    return function != 0 ? function : kPlainPointKind;
}

/// Turns a copy round so that it sews from its end to its start; `mirroring` also reverses runs' points.
void ReverseObject(COutlines& object, bool mirroring)
{
    DigitizePoint* entry = object.GetEntryPointPtr();
    DigitizePoint* exit = object.GetExitPointPtr();
    if (!IsSet(entry) || !IsSet(exit))
        object.SetDefaultEntryExit(0);
    const int type = Type(object);
    if (entry && exit) {
        // A run's curve handles are attached to their nodes again, each node's incoming handle now leading out
        // of it, so that the reversed run keeps its curve.
        if (mirroring && type == ObjectTypeCode::kWalk)
            object.ReversePointList(object.m_mainPoints);
        const CPoint2D from = entry->GetPoint();
        entry->SetPoint(exit->GetPoint());
        exit->SetPoint(from);
        object.GenerateStitches(1);
    }
    if (auto* connector = dynamic_cast<CConnector*>(&object))
        std::swap(connector->m_begin, connector->m_end);
    if (type == ObjectTypeCode::kManual) {
        std::reverse(object.Stitches().begin(), object.Stitches().end());
        if (mirroring)
            object.m_mainPoints.Reverse();
    }
}

StitchObjectList Clone(const StitchObjectList& objects)
{
    StitchObjectList copies;
    for (const auto& object : objects)
        copies.push_back(object->Clone());
    return copies;
}

void AddStitches(std::vector<CExpandedPoint>& out, const StitchArray& stitches)
{
    out.insert(out.end(), stitches.begin(), stitches.end());
}

/// A connector's stitches, or one plain stitch at the given end of it when it has none.
void AddConnector(std::vector<CExpandedPoint>& out, const COutlines& connector, bool atStart)
{
    if (!connector.Stitches().empty()) {
        AddStitches(out, connector.Stitches());
        return;
    }
    if (const auto* run = dynamic_cast<const CConnector*>(&connector)) {
        const IntPoint at = atStart ? run->m_begin : run->m_end;
        out.emplace_back(ExpandedFunction::Stitch, CPoint2D(at.x, at.y));
    }
}

/// Ties each object to the one before it as a design would sew them: the first takes its tie-in alone, each later
/// one decides its tie-in and its predecessor's tie-off from their connection, and the last keeps no tie-off.
void LinkInSewingOrder(const StitchObjectList& objects)
{
    COutlines* previous = nullptr;
    for (const auto& object : objects) {
        object->UpdateTies(previous, 0);
        previous = object.get();
    }
}

std::vector<CExpandedPoint> ForwardStitches(const StitchObjectList& objects)
{
    LinkInSewingOrder(objects);
    std::vector<CExpandedPoint> out;
    if (const COutlines* lead = objects.front()->GetConnector())
        AddConnector(out, *lead, true);
    for (const auto& object : objects) {
        AddStitches(out, object->TieInStitches());
        AddStitches(out, object->Stitches());
        AddStitches(out, object->TieOffStitches());
    }
    const COutlines& last = *objects.back();
    if (Type(last) == ObjectTypeCode::kConnector && last.Stitches().empty())
        AddConnector(out, last, false);
    return out;
}

std::vector<CExpandedPoint> ReversedStitches(const StitchObjectList& objects)
{
    std::vector<CExpandedPoint> out;
    if (objects.empty())
        return out;
    if (const COutlines* lead = objects.front()->GetConnector(); lead && lead->Stitches().empty())
        AddConnector(out, *lead, true);
    for (const auto& object : objects)
        AddStitches(out, object->Stitches());
    const COutlines& last = *objects.back();
    if (Type(last) == ObjectTypeCode::kConnector && last.Stitches().empty())
        AddConnector(out, last, false);
    return out;
}

bool OnBaselineAsPlain(const CExpandedPoint& stitch)
{
    const int function = stitch.GetFunctionCode();
    return Round16(stitch.GetY2D()) == 0 && (function == kStitchFunction || function == kPlainFunction);
}

/// One collection into an array: x from x0, the first and last stitches brought onto the baseline.
void FillSequence(std::vector<CExpandedPoint> stitches, int x0, SizedPoints::Points& points, SizedPoints& entry)
{
    std::size_t size = stitches.size();
    for (CExpandedPoint* end : {&stitches.back(), &stitches.front()}) {
        const int y = Round16(end->GetY2D());
        if (y == 0)
            continue;
        if (std::abs(y) > kBaselineSnap)
            ++size;
        else
            end->SetPoint2D(CPoint2D(end->GetX2D(), 0.0));
    }
    points.assign(size, DigitizePt());
    entry.highestY = entry.lowestY = 0;
    std::size_t slot = 0;
    std::size_t slots = size;
    const CExpandedPoint& first = stitches.front();
    const CExpandedPoint& last = stitches.back();
    if (!OnBaselineAsPlain(first))
        points[slot++] = DigitizePt(CPoint2D(Round16(first.GetX2D()) - x0, 0), PointKindOf(first));
    if (!OnBaselineAsPlain(last) && slots > slot)
        points[--slots] = DigitizePt(CPoint2D(Round16(last.GetX2D()) - x0, 0), PointKindOf(last));
    for (std::size_t i = 0; slot < slots && i < stitches.size(); ++i) {
        const int y = Round16(stitches[i].GetY2D());
        points[slot++] = DigitizePt(CPoint2D(Round16(stitches[i].GetX2D()) - x0, y), PointKindOf(stitches[i]));
        entry.highestY = std::max(entry.highestY, y);
        entry.lowestY = std::min(entry.lowestY, y);
    }
}

bool IsReversible(const StitchObjectList& objects)
{
    bool run = false;
    for (const auto& object : objects) {
        const int type = Type(*object);
        if (IsColumn(type) || IsFill(type))
            return false;
        run = run || IsRun(type) || type == ObjectTypeCode::kLettering;
    }
    return run;
}

} // namespace

void ExtractSequence(const StitchObjectList& objects, SizedPoints& entry)
{
    if (objects.empty())
        return;
    if (entry.forward)
        entry.forward->clear();
    const std::vector<CExpandedPoint> forward = ForwardStitches(objects);

    std::vector<CExpandedPoint> reversed;
    const bool reversible = IsReversible(objects);
    if (!reversible) {
        entry.reversed.reset();
    } else {
        StitchObjectList copies = Clone(objects);
        StitchObjectList backwards;
        for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
            ReverseObject(**it, false);
            backwards.push_back(std::move(*it));
        }
        reversed = ReversedStitches(backwards);
    }
    if (forward.empty())
        return;
    const int x0 = Round16(forward.front().GetX2D());
    if (!entry.forward)
        entry.forward = std::make_unique<SizedPoints::Points>();
    FillSequence(forward, x0, *entry.forward, entry);
    if (reversible && !reversed.empty()) {
        if (!entry.reversed)
            entry.reversed = std::make_unique<SizedPoints::Points>();
        FillSequence(reversed, x0, *entry.reversed, entry);
    }
}

bool MakeMirroredSequence(const StitchObjectList& source, StitchObjectList& target)
{
    if (!target.empty())
        return true;
    if (source.empty())
        return false;
    double w = 0.0;
    bool runs = false, columns = false, fills = false;
    for (const auto& object : source) {
        for (const CExpandedPoint& stitch : object->Stitches())
            if (stitch.GetFunctionCode() == kStitchFunction || stitch.GetFunctionCode() == kPlainFunction)
                w = stitch.GetX2D();
        const int type = Type(*object);
        const auto* walk = dynamic_cast<const CWalk*>(object.get());
        if (IsRun(type) && !(walk && walk->GetWalkType() == kExcludedRunType))
            runs = true;
        columns = columns || IsColumn(type);
        fills = fills || IsFill(type);
    }
    // One group of kinds only (no lettering kind exists here).
    if (static_cast<int>(runs) + static_cast<int>(columns) + static_cast<int>(fills) != 1)
        return false;
    CAffineTransformation mirror;
    mirror.Scale(-1.0, 1.0);
    mirror.Translate(w, 0.0);
    StitchObjectList copies = Clone(source);
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        ReverseObject(**it, true);
        (*it)->Transform(mirror, 0);
        (*it)->GenerateStitches(1);
        target.push_back(std::move(*it));
    }
    return true;
}

} // namespace corvantia
