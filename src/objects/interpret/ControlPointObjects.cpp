/*
 * Turns the interpreter's flat list of numbered records into design objects by playing it once, in
 * order, as a small state machine. A record that starts an object makes it current, and the
 * points, directions, ends and stitch values after it go to that object until another starts.
 * Boundary records cut the result into groups, stored in step with their raw bounds. Curve
 * treatment waits until the list has ended, because it depends on which kinds of point occurred
 * anywhere in it. The list is freed at the end, so the caller must not touch it afterwards.
 */
#include "objects/interpret/ControlPointObjects.h"

#include <cmath>
#include <numbers>

#include "colors/ColorInfo.h"
#include "interpreter/interface/OIOutput.h"
#include "objects/columns/Column.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/CurvePoints.h"
#include "objects/vectors/VectorFill.h"

namespace corvantia {

namespace {

using interpreter::OIOutputStruct;

constexpr int kRecalculate = 4;
constexpr int kRunType = 104;
constexpr int kBeanRunType = 105;
constexpr int kWalkType107 = 107;
constexpr double kReturnToOrigin = 19999.0;
constexpr double kShortestRunStitch = 10.0;
constexpr short kFirstPointType = 30;
constexpr short kCurveHandleType = 46;
/// Curve points alone are fitted with Bezier handles within this tolerance, and the object takes the Bezier mode.
constexpr int kBezierPointMode = 1;
constexpr double kCurveFitTolerance = 1.0;
constexpr short kEntryType = 31;
constexpr short kExitType = 32;
/// The stitch flag that switches an object's underlays off.
constexpr int kUnderlayOffFlag = 8;

bool IsBoundary(int kind)
{
    return kind == 3000 || kind == 3001 || kind == 4000 || kind == 5000;
}

// The gap between 1001 and 1011 holds fills, breaks, directions, ends, runs and manual stitches,
// so the two parts of the test must stay apart.
bool IsColumnKind(int kind)
{
    return kind == 1001 || (kind >= 1011 && kind <= 1014);
}

/// The decoder's state while one list is played.
class ControlPointPlayer {
public:
    ControlPointPlayer(std::vector<ControlPointGroup>& groups, const ControlPointOptions& options,
        std::vector<ControlPointBounds>& bounds, std::vector<std::uint32_t>* colours)
        : m_groups(groups), m_options(options), m_bounds(bounds), m_colours(colours)
    {
    }

    void Play(const OIOutputStruct& node)
    {
        // Any record other than a point ends the open fill outline, even a colour, so the next
        // fill point begins a new outline without needing a 1003 record.
        if (node.kind != 2 && node.kind != 3 && node.kind != 4)
            FinishPendingOutline();
        if (node.kind >= 2 && node.kind <= 4)
            AddPoint(node);
        else if (node.kind == 1000 || node.kind == 1008 || node.kind == 1009)
            StartRun(node);
        else if (node.kind == 1010)
            Adopt(std::make_unique<CManual>(m_options.defaults));
        else if (IsColumnKind(node.kind))
            StartColumn(node);
        else if (node.kind == 1002)
            StartFill();
        else if (node.kind == 1003)
            NextOutlineOrRail();
        else if (node.kind == 1004)
            m_directionStart = {node.x, node.y};
        else if (node.kind == 1005)
            SetFillDirection(node);
        else if (node.kind == 1006 || node.kind == 1007)
            PlaceEnd(node);
        else if (node.kind == 2000)
            SetColour(node);
        else if (IsBoundary(node.kind))
            CloseGroup(false);
        else if (node.kind == 6000)
            SetStitchLength(node);
        else if (node.kind == 500)
            AddDirectionRecord(node);
        else if (node.kind == 501)
            EndDirectionRecord(node);
        else if (node.kind >= 6001 && node.kind <= 6005)
            SetStitchValue(node);
    }

    // The last group is stored first, since the loop below walks the stored groups. The raw
    // pointers to the current object and outline survive that move, because only the owning
    // pointers move. Reused columns are in no group, so they get their wireframe here but no curve
    // treatment.
    void Finish()
    {
        CloseGroup(true);
        FinishPendingOutline();
        FinishObject();
        for (ControlPointGroup& group : m_groups)
            for (const std::unique_ptr<COutlines>& object : group) {
                // The curve flags cover the whole list, so one handle anywhere affects every
                // object in the groups. Handles mixed with curve points give state 1 and
                // classified nodes; handles alone, or straight points alone, give state 1 and a
                // fresh wireframe; curve points alone are set to state 0 and then fitted.
                object->m_nDigitizingState = m_curveSeen ? 1 : 0;
                // Handles arrived as points of their own: their nodes are typed by how the curve turns there.
                if (m_curveSeen)
                    ClassifyObjectCurves(*object);
                if (m_curveSeen && m_curvePointSeen)
                    continue;
                // Handles alone are Bezier form already; curve points alone are fitted with handles.
                object->m_nDigitizingState = m_curvePointSeen ? 0 : 1;
                object->CalcWireframeAt({}, kRecalculate);
                if (m_curvePointSeen)
                    object->FitCurves(kBezierPointMode, kCurveFitTolerance);
            }
    }

private:
    static void ClassifyObjectCurves(COutlines& object)
    {
        if (object.IsColumnObject()) {
            ClassifyCurvePoints(object.Rail1Points(), &object);
            ClassifyCurvePoints(object.Rail2Points(), &object);
        } else if (auto* group = dynamic_cast<COutlineGroup*>(&object)) {
            for (const auto& child : group->Children())
                ClassifyCurvePoints(child->MainPoints(), child.get());
        } else {
            ClassifyCurvePoints(object.MainPoints(), &object);
        }
        object.CalcWireframeAt({}, kRecalculate);
    }

    void FinishObject()
    {
        if (m_object)
            m_object->CalcWireframeAt({}, kRecalculate);
    }

    // The previous object gets its wireframe first, as its points are complete only now. A typed
    // pointer is null when the new object is of another class, and AddPoint chooses the point's
    // destination by these pointers.
    void Adopt(std::unique_ptr<COutlines> object)
    {
        FinishObject();
        m_object = object.get();
        m_column = dynamic_cast<CColumn*>(m_object);
        m_fill = dynamic_cast<COutlineGroup*>(m_object);
        m_vectorFill = dynamic_cast<CVectorFill*>(m_object);
        m_outline = nullptr;
        // The colour carries over from object to object until the next 2000 record; an object made
        // before the first such record keeps the colour it was built with.
        if (m_colourSet)
            m_object->m_colorInfo.m_nColor = static_cast<std::int32_t>(m_colour);
        m_current.push_back(std::move(object));
    }

    void AddPoint(const OIOutputStruct& node)
    {
        if (!m_object)
            return;
        short type = static_cast<short>(node.kind);
        if (node.kind == 4)
            type = kCurveHandleType;
        // The first point after a fill start or an outline break takes the first-point type even
        // when it is a handle, yet the curve flags below still record its real kind.
        if (m_pendingFirst) {
            type = kFirstPointType;
            m_pendingFirst = false;
            m_outline = nullptr;
        }
        if (node.kind == 4)
            m_curveSeen = true;
        if (node.kind == 3)
            m_curvePointSeen = true;
        const CPoint2D at{node.x * m_options.xScale, node.y * m_options.yScale};
        if (m_column)
            AddRailPoint(at, type);
        else if (m_fill)
            AddFillPoint(at, type);
        else if (m_vectorFill)
            m_vectorFill->AddManualPoint(DigitizePoint(at, type));
        else
            m_object->MainPoints().Append(at, type);
        // The bounds take the unscaled node although the stored point was scaled: at an xScale of
        // 2, an x of 15 is stored as 30 but reaches the box as 15.
        Grow(node);
    }

    // Without explicit rails the points come in pairs across the column: of points 0, 1, 2 and 3,
    // rail 1 gets 0 and 2, and rail 2 gets 1 and 3. With explicit rails the counter changes only
    // at a 1003 record.
    void AddRailPoint(const CPoint2D& at, short type)
    {
        if (m_railCounter < 0)
            return;
        (m_railCounter == 0 ? m_column->Rail1Points() : m_column->Rail2Points()).Append(at, type);
        if (!m_explicitRails)
            m_railCounter = 1 - m_railCounter;
    }

    // The outline is made only when its first point arrives, so a start or break with no points
    // after it leaves no empty outline. The group owns it; m_outline merely refers to it until it
    // is closed.
    void AddFillPoint(const CPoint2D& at, short type)
    {
        if (!m_outline) {
            auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
            m_outline = outline.get();
            m_fill->AddChild(std::move(outline));
            type = kFirstPointType;
        }
        m_outline->MainPoints().Append(at, type);
    }

    void FinishPendingOutline()
    {
        if (!m_outline)
            return;
        // Set before the recalculation, so that the wireframe is worked out for a closed outline.
        m_outline->m_bClosed = 1;
        m_outline->CalcWireframeAt({}, kRecalculate);
        m_outline = nullptr;
    }

    // The casts drop the fraction toward zero, so 10.9 counts as 10 and -10.9 as -10.
    void Grow(const OIOutputStruct& node)
    {
        const int x = static_cast<int>(node.x);
        const int y = static_cast<int>(node.y);
        m_box.left = std::min(m_box.left, x);
        m_box.top = std::min(m_box.top, y);
        m_box.right = std::max(m_box.right, x);
        m_box.bottom = std::max(m_box.bottom, y);
    }

    void StartRun(const OIOutputStruct& node)
    {
        m_railCounter = -1;
        // Kind 1009 has two meanings: an x of exactly 19999 asks for a return to the origin, any
        // other x gives a run of type 107.
        if (node.kind == 1009 && node.x == kReturnToOrigin) {
            Adopt(std::make_unique<CReturnOrigin>(m_options.defaults));
            return;
        }
        auto run = std::make_unique<CWalk>(m_options.defaults);
        CWalk& walk = *run;
        Adopt(std::move(run));
        if (node.kind == 1000) {
            walk.SetWalkType(kRunType);
            // The record may shorten the default stitch but lengthens it only when y is -1, and
            // the value set is at least 10. With a default of 25, an x of 18 gives 18, an x of 4
            // gives 10, and an x of 40 is ignored unless y is -1. Zero or less changes nothing.
            if (node.x > 0.0 && (node.x < walk.GetStitchLength() || node.y == -1.0))
                walk.SetStitchLength(std::max(node.x, kShortestRunStitch));
        } else {
            walk.SetWalkType(node.kind == 1008 ? kBeanRunType : kWalkType107);
            walk.ValidateStitchType();
        }
    }

    void StartColumn(const OIOutputStruct& node)
    {
        m_railCounter = 0;
        m_explicitRails = node.kind == 1014;
        // With existing columns given, x is an index rounded to the nearest whole number, so 1.6
        // picks the third entry. Such a column does not pass through Adopt and so keeps its own
        // colour.
        if (m_options.existing) {
            const auto index = static_cast<std::size_t>(std::floor(node.x + 0.5));
            if (index >= m_options.existing->size())
                return;
            // A reused object stays its owner's; the group holds new objects alone.
            FinishObject();
            m_object = (*m_options.existing)[index];
            m_column = dynamic_cast<CColumn*>(m_object);
            m_fill = nullptr;
            m_vectorFill = nullptr;
            return;
        }
        if (node.kind == 1013) {
            Adopt(std::make_unique<CColumn2>(m_options.defaults));
            m_explicitRails = true;
        } else {
            Adopt(std::make_unique<CColumn1>(m_options.defaults));
        }
    }

    void StartFill()
    {
        m_pendingFirst = true;
        m_railCounter = -1;
        // The vector fill option wins over the vector origin mark, which only outline groups take.
        if (m_options.vectorFill) {
            Adopt(std::make_unique<CVectorFill>(m_options.defaults));
            return;
        }
        auto group = std::make_unique<COutlineGroup>(m_options.defaults);
        group->m_bVectorOrigin = m_options.vectorOrigin ? 1 : 0;
        Adopt(std::move(group));
    }

    // In a column with explicit rails a break switches between the two rails and leaves point
    // types alone. Elsewhere it marks the next point as a first point, which in a fill also opens
    // the next outline.
    void NextOutlineOrRail()
    {
        if (m_column && m_explicitRails) {
            if (m_railCounter >= 0)
                m_railCounter = 1 - m_railCounter;
            return;
        }
        if (!m_column)
            --m_railCounter;
        m_pendingFirst = true;
    }

    // The 1004 record must come before this one, as it holds the start of the line. The angle is
    // measured from the y axis: a line from (0, 0) to (10, 0) gives 90 degrees, to (0, 10) gives 0
    // and to (-10, 0) gives -90. A stitch angle in the options replaces whatever the list says.
    void SetFillDirection(const OIOutputStruct& node)
    {
        if (!m_fill)
            return;
        if (m_options.stitchAngle != std::numeric_limits<double>::max()) {
            m_fill->StoreStitchAngle(m_options.stitchAngle);
            return;
        }
        const double a = std::atan2(node.y - m_directionStart.y, node.x - m_directionStart.x);
        m_fill->StoreStitchAngle((std::numbers::pi / 2.0 - a) * 180.0 / std::numbers::pi);
    }

    /// Entry (1006) and exit (1007) move the object's own entry or exit point.
    void PlaceEnd(const OIOutputStruct& node)
    {
        if (!m_object)
            return;
        const bool entry = node.kind == 1006;
        DigitizePoint* end = entry ? m_object->GetEntryPointPtr() : m_object->GetExitPointPtr();
        if (!end)
            return;
        // Ends are scaled like points but do not widen the group's bounds.
        end->SetPoint({node.x * m_options.xScale, node.y * m_options.yScale});
        end->SetType(entry ? kEntryType : kExitType);
    }

    // Until the first boundary, y carries the background and goes in ahead of the drawing colour;
    // later records add x alone. The step through a 64-bit integer keeps negative values defined:
    // -1 becomes 0xFFFFFFFF, where a direct conversion to unsigned would be undefined.
    void SetColour(const OIOutputStruct& node)
    {
        if (m_colours) {
            if (m_firstGroup)
                m_colours->push_back(static_cast<std::uint32_t>(static_cast<std::int64_t>(node.y)));
            m_colours->push_back(static_cast<std::uint32_t>(static_cast<std::int64_t>(node.x)));
        }
        m_colour = static_cast<std::uint32_t>(static_cast<std::int64_t>(node.x));
        m_colourSet = true;
    }

    // Unlike the length in a run's own start record, this one is rounded and passed on without a
    // lower limit. With no current object, or one that is not a run, the cast gives null and the
    // record is skipped.
    void SetStitchLength(const OIOutputStruct& node)
    {
        if (auto* walk = dynamic_cast<CWalk*>(m_object))
            walk->SetStitchLength(std::floor(node.x + 0.5));
    }

    /// A column's direction line across its rails: a position along each rail.
    void AddDirectionRecord(const OIOutputStruct& node)
    {
        if (!m_object || !m_object->IsColumnObject())
            return;
        const int segment = static_cast<int>(std::floor(node.x + 0.5));
        m_object->m_bHasDirectionPoints = 1;
        // The second end starts as a copy of the first, so a 500 record alone gives a line at
        // equal positions on both rails. A 500 record of (2, 0.25) followed by a 501 of (3, 0.5)
        // runs from segment 2 at 0.25 on one rail to segment 3 at 0.5 on the other.
        m_object->m_directionPoints.push_back({{0, segment, node.y}, {1, segment, node.y}, 0});
    }

    void EndDirectionRecord(const OIOutputStruct& node)
    {
        // A line end without its line has nothing to end.
        if (!m_object || !m_object->IsColumnObject() || m_object->m_directionPoints.empty())
            return;
        DirectionPoints& record = m_object->m_directionPoints.back();
        record.second.segment = static_cast<int>(std::floor(node.x + 0.5));
        record.second.fraction = node.y;
    }

    /// The stitch values a list gives the object before it: its spacing, its underlay switch, the order of its
    /// row offsets and the angle of the lines they form, and a run's beans.
    void SetStitchValue(const OIOutputStruct& node)
    {
        if (!m_object)
            return;
        CStitchParam& params = m_object->StitchParam();
        switch (node.kind) {
        case 6001:
            // Rounds to one decimal place: 4.26 becomes 42.6, then 43, then 4.3.
            params.m_dDensity = std::floor(node.x * 10.0 + 0.5) / 10.0;
            break;
        case 6002:
            params.m_nFlags = node.x == 0.0 ? params.m_nFlags & ~kUnderlayOffFlag : params.m_nFlags | kUnderlayOffFlag;
            break;
        case 6003:
            SetRowSequence(params, node);
            break;
        case 6004:
            // The slant of the lines that the needle points of offset rows form, in whole degrees.
            params.m_dPartLineAngle = std::floor(node.x + 0.5);
            break;
        case 6005:
            if (auto* walk = dynamic_cast<CWalk*>(m_object)) {
                walk->SetWalkType(kBeanRunType);
                // A bean run keeps its bean count in the density field, so a 6001 record after
                // this one would overwrite it.
                params.m_dDensity = std::trunc(node.x + 0.5);
                walk->ValidateStitchType();
            }
            break;
        default:
            break;
        }
    }

    // A count that is not finite becomes 0, and the clamp comes before the cast because converting
    // an out-of-range double to int is undefined. Slots past the count hold 9, a value no offset
    // takes. A count of 4 gives 0, 1, 2, 3, or 3, 2, 1, 0 when y is -3; a count of 1 is stored as
    // two rows, both with offset 0.
    static void SetRowSequence(CStitchParam& params, const OIOutputStruct& node)
    {
        constexpr double kReversed = -3.0;
        constexpr std::uint8_t kUnused = 9;
        const double rounded = std::trunc(node.x + 0.5);
        int count = std::isfinite(rounded) ? static_cast<int>(std::clamp(rounded, 0.0, 8.0)) : 0;
        params.m_partitionSequence.fill(kUnused);
        if (count == 1) {
            count = 2;
            params.m_partitionSequence[0] = params.m_partitionSequence[1] = 0;
        } else {
            for (int i = 0; i < count; ++i)
                params.m_partitionSequence[static_cast<std::size_t>(i)]
                    = static_cast<std::uint8_t>(node.y == kReversed ? count - 1 - i : i);
        }
        params.m_nNumPartLines = count;
    }

    // The first boundary opens the first group instead of closing one: it only clears the box, and
    // objects already made stay in the current group. So boundary, A, boundary, B, end gives {A}
    // and {B}, while a list without boundaries gives one group. The end stores a group even if it
    // is empty; with no points its box keeps left greater than right.
    void CloseGroup(bool last)
    {
        if (!m_firstGroup || last) {
            m_groups.push_back(std::move(m_current));
            m_bounds.push_back(m_box);
            m_current = ControlPointGroup();
        }
        m_box = {};
        m_firstGroup = false;
    }

    std::vector<ControlPointGroup>& m_groups;
    // Held by reference, like the vectors around it, so the caller's options must outlive the
    // player.
    const ControlPointOptions& m_options;
    std::vector<ControlPointBounds>& m_bounds;
    std::vector<std::uint32_t>* m_colours;
    ControlPointGroup m_current;
    ControlPointBounds m_box;
    // This pointer and the typed ones below own nothing: the object belongs to a group or, when
    // reused, to its outside owner.
    COutlines* m_object = nullptr;
    CColumn* m_column = nullptr;
    COutlineGroup* m_fill = nullptr;
    CVectorFill* m_vectorFill = nullptr;
    CCmplxFillOutline* m_outline = nullptr;
    CPoint2D m_directionStart;
    std::uint32_t m_colour = 0;
    // The rail that takes the next point, 0 or 1. It has no effect outside columns, and
    // StartColumn resets it.
    int m_railCounter = 0;
    bool m_colourSet = false;
    bool m_firstGroup = true;
    bool m_pendingFirst = false;
    bool m_explicitRails = false;
    bool m_curveSeen = false;
    bool m_curvePointSeen = false;
};

} // namespace

// A null list still yields one empty group. The groups and bounds grow in step, so they must start
// at equal length for one index to fit both, and the groups should start empty because Finish
// works through all of them.
void BuildObjectsFromControlPoints(std::vector<ControlPointGroup>& groups, const ControlPointOptions& options,
    interpreter::OIOutputStruct* list, std::vector<ControlPointBounds>& bounds, std::vector<std::uint32_t>* colours)
{
    ControlPointPlayer player(groups, options, bounds, colours);
    for (const OIOutputStruct* node = list; node; node = node->next)
        player.Play(*node);
    player.Finish();
    interpreter::FreeOutputList(list);
}

} // namespace corvantia
