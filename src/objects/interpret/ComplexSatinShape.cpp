/*
 * Turns a fill into stitchable pieces by sending its outlines to the object interpreter and
 * decoding the control points that come back. GenerateComplexSatinShape drives this: it either
 * sends everything to a new interpreter or reuses the one kept in the fill's complex satin
 * companion with a moved entry and exit. Both paths end in ApplyComplexSatinOutput, which replaces
 * the companion's pieces and derives its kind from the object types found. The companion holds the
 * state between calls: interpreter, pieces, kind and transformation.
 */
#include "objects/interpret/ComplexSatinShape.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/PointKinds.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/interpret/ControlPointObjects.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorContours.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

using interpreter::COIInterface;
using interpreter::OIEvalOptions;

constexpr int kRecalculate = 4;
/// A fill is interpreted at up to this many times its size, so that its larger side reaches this many units.
constexpr double kLargestScale = 3.0;
constexpr double kInterpretedSide = 254.0;
// Point type that MergeRuns rewrites to 2 in appended runs, so that their points carry on the
// first run.
constexpr short kStartType = 30;
constexpr double kDegrees = std::numbers::pi / 180.0;

// The kinds sent to the interpreter with code 1; other kinds go as 0.
bool IsCurveType(int type)
{
    return type == 3 || type == 5 || type == 6;
}

// The result stays between 1 and 3, so a fill is never shrunk. A larger side of 100 gives 254 /
// 100 = 2.54, a side of 50 gives 5.08 capped to 3, and a side of 400 gives 0.635 raised to 1.
double InterpretationScale(const CRect2D& bounds)
{
    const double larger = std::max(std::abs(bounds.Width()), std::abs(bounds.Height()));
    // The negated test also catches a NaN side, and it keeps a zero side from reaching the
    // division below.
    if (!(larger > 0.0))
        return 1.0;
    const double scale = std::min(kLargestScale, kInterpretedSide / larger);
    return std::max(1.0, scale);
}

/// Sends the fill's outlines point by point: curve points, starts, the starts of holes, and the curve handles of
/// the segments a point closes and opens. Each outline ends on its first point again, so that the interpreter
/// lays points along its closing side as along every other.
void SendOutlines(CCmplxFill& fill, COIInterface& interpreter, double scale)
{
    // Handles are multiplied by the scale here, while positions are passed on as they are; the
    // caller has already given the same factor to the interpreter through SetScale.
    const auto scaled = [scale](const std::optional<CPoint2D>& handle, CPoint2D& out) {
        if (handle)
            out = CPoint2D(handle->x * scale, handle->y * scale);
        return handle.has_value();
    };
    // Spans all outlines of the fill, so one contour at most is the outer one and later contours
    // start as holes. Empty contours are skipped before the flag changes and so do not use it up.
    bool firstOutline = true;
    for (CCmplxFillOutline* outline : fill.GetOutlines())
        for (const Contour& contour : ReadContours(*outline, outline->MainPoints())) {
            if (contour.empty())
                continue;
            const auto send = [&](const ContourPoint& p, bool start, const std::optional<CPoint2D>& in,
                                  const std::optional<CPoint2D>& out) {
                CPoint2D incoming;
                CPoint2D outgoing;
                const bool hasIn = scaled(in, incoming);
                const bool hasOut = scaled(out, outgoing);
                interpreter.AddComplexSatinPoint(p.position.x, p.position.y, IsCurveType(p.kind) ? 1 : 0, start ? 1 : 0,
                    start && !firstOutline ? 1 : 0, 0, 0, 0, fill.m_nMultiOutline, 0, hasIn ? &incoming : nullptr,
                    hasOut ? &outgoing : nullptr);
            };
            // The first point goes without its incoming handle, because that handle belongs to the
            // closing side, which is not drawn yet.
            for (std::size_t i = 0; i < contour.size(); ++i)
                send(contour[i], i == 0, i == 0 ? std::nullopt : contour[i].in, contour[i].out);
            // Repeats the first point with the incoming handle held back above and without its
            // outgoing one, which was sent at the start.
            send(contour.front(), false, contour.front().in, std::nullopt);
            firstOutline = false;
        }
}

CPoint2D PositionOf(DigitizePoint* point)
{
    return point ? point->GetPoint() : CPoint2D();
}

// Corner angles turn from degrees into radians, so 90 becomes about 1.571. Values whose corner
// flag is not set go as 0.
OIEvalOptions OptionsFor(CCmplxFill& fill, const CCmplxSatin& satin)
{
    CRect2D full;
    fill.GetFullBoundingRect(full);
    const bool miter = (satin.m_nCornerFlags & CornerFlag::kMiterType1) != 0;
    const bool cap = (satin.m_nCornerFlags & CornerFlag::kCap) != 0;
    const CPoint2D entry = PositionOf(fill.GetEntryPointPtr());
    const CPoint2D exit = PositionOf(fill.GetExitPointPtr());
    OIEvalOptions options;
    return MakeEvalOptions(options, fill.m_nMultiOutline, entry.x, entry.y, exit.x, exit.y, RoundToInt(full.left),
        RoundToInt(full.top), RoundToInt(full.right), RoundToInt(full.bottom), BorderKindOf(satin.GetKind()), 0,
        miter ? satin.m_fCornerAngleA * kDegrees : 0.0, cap ? satin.m_fCornerAngleB * kDegrees : 0.0,
        miter ? satin.m_nCornerCutLength : 0.0, cap ? satin.m_nCornerOffset : 0.0, cap ? satin.m_nCornerMaxSpan : 0.0);
}

/// The fill's entry and exit carried into interpreter space: back through the fill's placement and the
/// companion's transformation.
void MoveEntryExit(CCmplxFill& fill, const CCmplxSatin& satin, COIInterface& interpreter)
{
    CPoint2D entry = PositionOf(fill.GetEntryPointPtr());
    CPoint2D exit = PositionOf(fill.GetExitPointPtr());
    // The placement is undone before the companion's transformation; the two steps cannot be
    // swapped in general. The points are local copies, so the fill keeps its own entry and exit.
    for (CPoint2D* point : {&entry, &exit}) {
        if (const CAffineTransformation* placement = fill.GetTransformation())
            placement->InverseTransform(*point);
        satin.GetSatinTransformation().InverseTransform(*point);
    }
    interpreter.ChangeEntryExit(entry.x, entry.y, exit.x, exit.y);
}

bool IsColumnType(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree
        || type == ObjectTypeCode::kSingleLineColumn;
}

/// Runs after the first are appended to it; the first run, made unlimited, is the only piece left.
void MergeRuns(std::vector<std::unique_ptr<COutlines>>& pieces)
{
    auto first = std::find_if(pieces.begin(), pieces.end(),
        [](const std::unique_ptr<COutlines>& p) { return p->ObjectType() == ObjectTypeCode::kWalk; });
    if (first == pieces.end())
        return;
    // Moving the run out leaves a null entry in the vector, which the loop below has to skip, and
    // lets the run outlive the clear.
    std::unique_ptr<COutlines> run = std::move(*first);
    for (std::unique_ptr<COutlines>& other : pieces) {
        if (!other || other->ObjectType() != ObjectTypeCode::kWalk)
            continue;
        for (const DigitizePoint* point : other->MainPoints())
            run->MainPoints().Append(point->GetPoint(), point->GetType() == kStartType ? 2 : point->GetType());
    }
    // Destroys everything still in the vector, pieces of other types included.
    pieces.clear();
    run->CalcWireframeAt({}, kRecalculate);
    run->GenerateStitches(1);
    pieces.push_back(std::move(run));
}

} // namespace

// Fills the caller's object and returns that same object. The reserved argument is in use:
// CombineOutlines passes 1 there when it sends point codes.
OIEvalOptions& MakeEvalOptions(OIEvalOptions& options, int satinOption, double entryX, double entryY, double exitX,
    double exitY, int left, int top, int right, int bottom, int kind, int reserved, double angleA, double angleB,
    double valueA, double valueB, double valueC)
{
    options.Set(satinOption, entryX, entryY, exitX, exitY, interpreter::IntRect{left, top, right, bottom}, kind,
        reserved, angleA, angleB, valueA, valueB, valueC);
    return options;
}

// Kinds not listed share 0 with columns, while an unset kind is told apart as -1.
int BorderKindOf(int satinKind)
{
    switch (satinKind) {
    case SatinKind::kColumns:
        return 0;
    case SatinKind::kComplexFill:
        return 1;
    case SatinKind::kBeanRun:
        return 2;
    case SatinKind::kRun:
        return 3;
    case SatinKind::kUnset:
        return -1;
    default:
        return 0;
    }
}

int GenerateComplexSatinShape(CCmplxFill& fill, const CPrjDefaults& defaults, int mode)
{
    CCmplxSatin* satin = fill.GetComplexSatin();
    if (!satin) {
        fill.UseComplexSatin(true, &defaults, SatinKind::kComplexFill);
        satin = fill.GetComplexSatin();
    }
    CRect2D bounds;
    fill.GetBoundingRect(bounds, 0);
    double scale = InterpretationScale(bounds);
    // Reuse needs an interpreter kept from an earlier call; without one, both reuse modes take the
    // full path.
    const bool reuse = (mode == CCmplxSatin::kReuse || mode == CCmplxSatin::kReuseWithCurves) && satin->Interpreter();
    const int bezierMode = mode == CCmplxSatin::kReuseWithCurves ? 0 : -1;
    if (reuse) {
        // A scale of 1 also skips the rescaling at the end, which belongs to freshly sent
        // outlines.
        scale = 1.0;
        COIInterface& interpreter = *satin->Interpreter();
        interpreter.SetScale(1.0);
        MoveEntryExit(fill, *satin, interpreter);
        ApplyComplexSatinOutput(interpreter, fill, defaults, bezierMode);
    } else {
        auto interpreter = std::make_unique<COIInterface>();
        interpreter->SetScale(scale);
        SendOutlines(fill, *interpreter, scale);
        satin->FreeInterpreter();
        // The reference stays valid after the move, since only ownership passes to the companion.
        COIInterface& kept = *interpreter;
        satin->SetInterpreter(std::move(interpreter));
        kept.InitComplexSatin(OptionsFor(fill, *satin));
        ApplyComplexSatinOutput(kept, fill, defaults, bezierMode);
    }
    // The pieces stay in interpreter space; the companion's transformation brings them back to the fill's size.
    if (scale != 1.0 && fill.GetComplexSatin()) {
        // Fetched again because applying the output calls back into the fill, which owns the
        // access to its companion.
        satin = fill.GetComplexSatin();
        const double back = 1.0 / scale;
        // The two scalings cancel out: at 2.54 the companion's transformation shrinks by about
        // 0.394 and each piece grows by 2.54.
        satin->SatinTransformation().Scale(back, back);
        CAffineTransformation enlarge;
        enlarge.Scale(scale, scale);
        for (const std::unique_ptr<COutlines>& piece : satin->Pieces())
            piece->Transform(enlarge, 0);
    }
    return 1;
}

void ApplyComplexSatinOutput(COIInterface& interpreter, CCmplxFill& fill, const CPrjDefaults& defaults, int bezierMode)
{
    CCmplxSatin* satin = fill.GetComplexSatin();
    if (!satin)
        return;
    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    ControlPointOptions options;
    options.defaults = &defaults;
    // A negative bezierMode takes the fill's own digitizing state as the control point mode;
    // kReuseWithCurves passes 0 instead.
    BuildObjectsFromControlPoints(groups, options,
        interpreter.GetControlPoints(nullptr, bezierMode < 0 ? fill.m_nDigitizingState : bezierMode), bounds, nullptr);

    satin->DeletePieces();
    std::vector<std::unique_ptr<COutlines>>& pieces = satin->Pieces();
    for (ControlPointGroup& group : groups)
        for (std::unique_ptr<COutlines>& object : group)
            pieces.push_back(std::move(object));

    const auto any = [&](auto test) {
        return std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) { return test(p->ObjectType()); });
    };
    const bool column = any(IsColumnType);
    // The decoder makes its fills as outline groups, which stand for the complex fills of the older model.
    const bool fillPiece
        = any([](int type) { return type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kOutlineGroup; });
    const bool run = any([](int type) { return type == ObjectTypeCode::kWalk; });
    satin->SetBuilt(true);
    // Columns take precedence over fills, and fills over runs. A fill piece together with a run
    // also counts as kColumns, and its runs stay separate; runs are merged when neither columns
    // nor fills are present. With none of these types the kind stays as it was.
    if (column) {
        satin->SetKind(SatinKind::kColumns);
    } else if (fillPiece) {
        satin->SetKind(run ? SatinKind::kColumns : SatinKind::kComplexFill);
        if (!run)
            fill.InvalidateComplexSatin();
    } else if (run) {
        MergeRuns(pieces);
        // Read after merging, when the front piece is the merged run, so the first run's stitch
        // kind decides for all.
        const bool bean = !pieces.empty() && pieces.front()->StitchParam().m_nStitchKind == WalkKind::kBean;
        satin->SetKind(bean ? SatinKind::kBeanRun : SatinKind::kRun);
    }
    fill.ValidateStitchType();
}

} // namespace corvantia
