/*
 * Collects digitised outlines or letter rails in a COutlineProcessor, has it cut them into columns
 * and fills, and has it write the result as control points. AddPoint feeds the outlines and
 * AddLetterColumnPoint the columns; a flag set by the latter sends Init and WriteControlPoints
 * down a separate path. Points come first, then Init, then WriteControlPoints, because Init works
 * on what has been gathered and sets the entry and exit that the writer uses. Coordinates arrive
 * in design units and are stored multiplied by kDesignToPoints.
 */
#include "interpreter/satin/AutoComplexSatin.h"

#include "geometry/points/Point2D.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIParams.h"
#include "platform/serial/Archive.h"

#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// Points of an outline or a column ring lie no farther apart than 1 over this.
constexpr double kSpacing = 0.2;
/// Digitised outlines are thinned like this before analysis.
constexpr double kSimplifyTolerance = 0.5;
constexpr double kSimplifyLongest = 5.0;
/// A letter column is joined to another when one of its ends lies this near inside it.
constexpr double kJoinReach = 10.0;
// FindEndInside returns this for "no end found"; as the largest double it is never below
// kJoinReach.
constexpr double kNowhere = std::numeric_limits<double>::max();

// Type 0 becomes a corner, while 3, 4, 6 and 8 keep their own number and so stay distinguishable
// in m_nCorner. Any other type, such as 1 or 5, counts as smooth.
int CornerCode(int pointType)
{
    switch (pointType) {
    case 0:
        return CDPoint::kCorner;
    case 3:
    case 4:
    case 6:
    case 8:
        return pointType;
    default:
        return CDPoint::kSmooth;
    }
}

CDPoint Between(const CDPoint& a, const CDPoint& b, double t)
{
    // Only the position is interpolated; whatever else the copy takes over comes from b, not from
    // a.
    CDPoint p(b);
    p.x = a.x + (b.x - a.x) * t;
    p.y = a.y + (b.y - a.y) * t;
    return p;
}

} // namespace

const CRuntimeClass CAutoComplexSatin::classRecord{
    "CAutoComplexSatin", 1, &CreateInstance<CAutoComplexSatin>, &ComplexSatinSlot::classRecord};

CAutoComplexSatin::CAutoComplexSatin() = default;
CAutoComplexSatin::~CAutoComplexSatin() = default;

void CAutoComplexSatin::AddPoint(double x, double y, int pointType, int newOutline, int outlineKind, double scale,
    int noFillA, int mode, int level, int rule, int noFillB, const CPoint2D* control1, const CPoint2D* control2)
{
    // Each call overwrites the mode, so the last point added decides which path WriteControlPoints
    // takes.
    m_nSatinMode = mode;
    COutlinePoints& outline = m_Processor.m_Outline;
    const int count = outline.GetOutlineCount();
    // A new outline gets the index one past the last, any other point goes to the last outline.
    // The clamp turns -1 into 0 when the very first point comes without the flag.
    const int target = std::max(0, newOutline ? count : count - 1);
    if (mode != 0 && newOutline) {
        outline.m_nMode = mode;
        outline.m_Levels.push_back({level, rule});
    }
    CDPoint point(x * scale * kDesignToPoints, y * scale * kDesignToPoints);
    point.m_nCorner = CornerCode(pointType);
    if (!newOutline && !noFillA && !noFillB && target < count)
        if (const CDPoint* head = outline.GetHead(target)) {
            // The outline is a ring, so the point before its head is the last one added. At scale
            // 1 a gap of 12 gives floor(2.4) + 1 = 3 parts, hence two extra points 4 apart; the
            // loop stops short of the last part because the point itself is added below.
            const CDPoint from(head->m_pPrev->x, head->m_pPrev->y);
            const int parts = static_cast<int>(std::floor(scale * PointDistance(from, point) * kSpacing)) + 1;
            for (int k = 1; k < parts; ++k)
                outline.AddPoint(target, Between(from, point, static_cast<double>(k) / parts), outlineKind);
        }
    outline.AddPoint(target, point, outlineKind);
    // The first point of an outline has no segment behind it to close, so its control1 is ignored.
    const CPoint2D* closing = newOutline ? nullptr : control1;
    if (closing || control2)
        outline.AddBezierSegment(closing, control2);
}

void CAutoComplexSatin::AddLetterColumnPoint(int column, int side, double x, double y, int corner)
{
    if (column < 0)
        return;
    m_bLetterColumns = 1;
    std::vector<CColumnInterpreter>& columns = m_Processor.m_Columns;
    // Columns may arrive in any order; skipped indices become empty columns, which BuildLetterRing
    // passes over. The rail is looked up only after this, since resizing can move the columns.
    if (columns.size() <= static_cast<std::size_t>(column))
        columns.resize(static_cast<std::size_t>(column) + 1);
    CDPoint point(x * kDesignToPoints, y * kDesignToPoints);
    point.m_nOutline = column;
    point.m_nGroup = 0;
    point.m_nCorner = corner ? CDPoint::kCorner : CDPoint::kSmooth;
    std::vector<CDPoint>& rail = side == 0 ? columns[static_cast<std::size_t>(column)].m_aRailA
                                           : columns[static_cast<std::size_t>(column)].m_aRailB;
    // The arc is the running length along the rail: points at (0,0), (3,4) and (3,10) get 0, 5 and
    // 11.
    point.m_dArc = rail.empty() ? 0.0 : rail.back().m_dArc + PointDistance(rail.back(), point);
    rail.push_back(point);
}

// Turns the two rails into one closed ring: along rail A forwards, then back along rail B, with
// long steps divided as in AddPoint.
void CAutoComplexSatin::BuildLetterRing(CColumnInterpreter& column)
{
    column.m_bGivenRails = 1;
    if (column.m_aRailB.empty() && column.m_aRailA.empty())
        return;
    std::vector<const CDPoint*> order;
    for (const CDPoint& p : column.m_aRailA)
        order.push_back(&p);
    for (auto it = column.m_aRailB.rbegin(); it != column.m_aRailB.rend(); ++it)
        order.push_back(&*it);
    // Starting at the first point of rail B, where the walk also ends, makes the first step the
    // edge that closes the ring. Without a rail B the start is A's own first point, and that step
    // of length 0 still adds one point.
    const CDPoint* p = column.m_aRailB.empty() ? &column.m_aRailA.front() : &column.m_aRailB.front();
    for (const CDPoint* q : order) {
        const int parts = static_cast<int>(std::floor(PointDistance(*p, *q) * kSpacing)) + 1;
        for (int j = 1; j <= parts; ++j)
            column.m_aPoints.push_back(new CDPoint(Between(*p, *q, static_cast<double>(j) / parts)));
        p = q;
    }
}

int CAutoComplexSatin::Init(const OIEvalOptions& options, double scale)
{
    return Init(options.m_nMultiOutline, options.m_dEntryX, options.m_dEntryY, options.m_dExitX, options.m_dExitY,
        options.m_nBorderKind, scale, options.m_nOption);
}

int CAutoComplexSatin::Init(
    int evenOdd, double entryX, double entryY, double exitX, double exitY, int stitchMode, double scale, int markMode)
{
    m_Processor.m_dScale = scale;
    m_Processor.m_nSourceKind = COutlineProcessor::kComplexSatinSource;
    COutlinePoints& outline = m_Processor.m_Outline;
    // -1 leaves the choice to the outline count, so all outlines must have been added by now.
    outline.m_bEvenOdd = evenOdd == -1 ? (outline.GetOutlineCount() > 1 ? 1 : 0) : evenOdd;
    m_Processor.m_GroupEnds.resize(1);
    const double k = scale * kDesignToPoints;
    m_Processor.m_GroupEnds[0].ptEntry = CDPoint(entryX * k, entryY * k);
    m_Processor.m_GroupEnds[0].ptExit = CDPoint(exitX * k, exitY * k);
    if (!m_bLetterColumns) {
        // Thinning has to come before FindJunctions, which works on the points that remain.
        if (stitchMode != 1)
            outline.Simplify(1, kSimplifyTolerance, kSimplifyLongest, 0);
        const int found = m_Processor.FindJunctions(stitchMode, 0, nullptr);
        if (found)
            m_Processor.BuildColumns(1, nullptr, markMode, nullptr);
        return found;
    }
    for (CColumnInterpreter& column : m_Processor.m_Columns) {
        BuildLetterRing(column);
        column.MatchSides();
    }
    // All letter columns share a single group, matching the group 0 that AddLetterColumnPoint
    // gives their points, so one state is enough.
    OIGroupState state{};
    state.nStitchType = OIGroupState::kSatin;
    state.bBuilt = 1;
    state.bSelected = 0;
    m_Processor.m_GroupStates.assign(1, state);
    return 1;
}

void CAutoComplexSatin::ChangeEntryExit(double entryX, double entryY, double exitX, double exitY)
{
    // Before Init there is no group to change, and the call does nothing.
    if (m_Processor.m_GroupEnds.empty())
        return;
    OIGroupEnds& ends = m_Processor.m_GroupEnds.front();
    ends.ptEntry.x = entryX * kDesignToPoints;
    ends.ptEntry.y = entryY * kDesignToPoints;
    ends.ptExit.x = exitX * kDesignToPoints;
    ends.ptExit.y = exitY * kDesignToPoints;
}

// Tests the four rail ends of a in a fixed order, first points before last ones, and stops at the
// first that lies in b. If a lacks a rail, the end is left untouched.
double CAutoComplexSatin::FindEndInside(const CColumnInterpreter& a, const CColumnInterpreter& b, CDPoint& end)
{
    if (a.m_aRailA.empty() || a.m_aRailB.empty())
        return kNowhere;
    for (const CDPoint* p : {&a.m_aRailA.front(), &a.m_aRailB.front(), &a.m_aRailA.back(), &a.m_aRailB.back()})
        if (b.IsInside(p->x, p->y)) {
            end = CDPoint(p->x, p->y);
            return 0.0;
        }
    end = CDPoint(a.m_aRailA.front().x, a.m_aRailA.front().y);
    return kNowhere;
}

void CAutoComplexSatin::JoinLetterColumns()
{
    std::vector<CColumnInterpreter>& columns = m_Processor.m_Columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < columns.size(); ++j) {
            if (i == j)
                continue;
            CDPoint end;
            // The distance is either 0 or kNowhere, so this comes down to whether an end was found
            // inside.
            if (FindEndInside(columns[i], columns[j], end) >= kJoinReach)
                continue;
            // Both columns get the link, with the other's index. The test is one-way, so the loops
            // visit (i, j) and (j, i); two columns that each have an end in the other get two
            // links apiece.
            columns[i].m_aLinks.push_back({static_cast<int>(j), end, end, 0, 0});
            columns[j].m_aLinks.push_back({static_cast<int>(i), end, end, 0, 0});
        }
}

OIOutputStruct* CAutoComplexSatin::WriteControlPoints(OIOutputStruct* tail, double scale, int bezierMode)
{
    const CDPoint origin;
    // A digitised satin starts and ends where its caller asked, whether it is analysed here or not.
    const bool ends = !m_Processor.m_GroupEnds.empty();
    const CDPoint entry = ends ? m_Processor.m_GroupEnds.front().ptEntry : origin;
    const CDPoint exit = ends ? m_Processor.m_GroupEnds.front().ptExit : origin;
    // With a satin mode set, the outlines are written without a new analysis.
    if (m_nSatinMode != 0)
        return m_Processor.BuildControlPoints(tail, 0, 0, entry, exit, scale, bezierMode);
    if (m_bLetterColumns) {
        JoinLetterColumns();
        tail = m_Processor.BuildControlPoints(tail, 0, 0, origin, origin, scale, bezierMode);
        // The columns are used up by writing, so a further call finds none left to join.
        m_Processor.m_Columns.clear();
        return tail;
    }
    // The junction search is repeated here with the types kept, and fills are built only after the
    // columns.
    m_Processor.ResetUnbuiltGroups(0);
    if (m_Processor.FindJunctions(COutlineProcessor::kKeepTypes, 1, nullptr))
        m_Processor.BuildColumns(1, nullptr, 0, nullptr);
    m_Processor.BuildComplexFills(-1, 0);
    return m_Processor.BuildControlPoints(tail, 0, 0, entry, exit, scale, bezierMode);
}

void CAutoComplexSatin::Serialize(CArchive& ar)
{
    m_Processor.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_rcArea.left << m_rcArea.top << m_rcArea.right << m_rcArea.bottom;
    } else {
        ar >> m_rcArea.left >> m_rcArea.top >> m_rcArea.right >> m_rcArea.bottom;
        // Neither flag is stored, so a loaded satin takes the analysing path of
        // WriteControlPoints.
        m_bLetterColumns = 0;
        m_nSatinMode = 0;
    }
    // Worked out from the outline count, so it must follow the processor's own Serialize. It also
    // replaces a setting passed to Init, even when storing.
    m_Processor.m_Outline.m_bEvenOdd = m_Processor.m_Outline.GetOutlineCount() > 1 ? 1 : 0;
}

} // namespace corvantia::interpreter
