/*
 * Switches an object's digitised points between the classic form and the Bezier form, and keeps
 * the replaced form so that a later switch can bring it back. SetDigitizingMode picks the route:
 * refit curve runs in place, trade the point lists with the stash in m_curveLists, or let
 * ConvertLists build the new form. On the way to Bezier, ConvertLists fits the digitised points
 * themselves; on the way back to classic it reduces the wireframe arrays m_outlinePts0 to
 * m_outlinePts2, so these must be current by then. m_nDigitizingState steers the branches, which
 * makes the moment of its change part of the logic.
 */
#include "geometry/curves/BezierApprox.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"

#include <algorithm>

namespace corvantia {

void ClassifyCurvePoints(std::vector<TypedPoint>& chain);

namespace {

/// Where the last outline of a point list begins.
std::size_t LastOutlineStart(const std::vector<TypedPoint>& points)
{
    // The index is tested before it is stepped down, so index 0 is still examined and an empty
    // list skips the loop.
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i].type == PointKind::OutlineStart)
            return i;
    return 0;
}

/// Whether the last outline of the list ends away from its start on a point of the kind, so that closing it is a
/// curve: on a curve point, or on the handle that a Bezier curve back to the start leaves last.
bool CurvesBackToItsStart(const std::vector<TypedPoint>& points, int lastKind)
{
    const std::size_t start = LastOutlineStart(points);
    // For an empty list the length is 0 and the first test fails before back() is reached. With
    // the last start at index 4, a list of 7 points leaves 3 and can pass, while 6 points leave 2
    // and cannot.
    return points.size() - start > 2 && points.back().type == lastKind && points.back().point != points[start].point;
}

constexpr int kWireframeAfterEdit = 4;
// The one value of the recompute argument that has SetDigitizingMode recalculate the wireframe
// after a conversion. The refit and stash routes recalculate without looking at it.
constexpr int kRecomputeWireframe = 2;
constexpr int kClassicState = 0;
constexpr int kBezierState = 1;
constexpr int kFreehandState = 2;
constexpr int kColumnTransientState = 3;

bool HasAdjacentCurvePoints(const DigitizePointList& list)
{
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i - 1]->GetType() == PointKind::Curve && list[i]->GetType() == PointKind::Curve)
            return true;
    return false;
}

std::vector<TypedPoint> TypedPointsOf(const DigitizePointList& list)
{
    std::vector<TypedPoint> out;
    out.reserve(list.size());
    for (const DigitizePoint* p : list)
        out.push_back({p->GetPoint(), p->GetType()});
    return out;
}

std::vector<TypedPoint> Typed(const DigitizePtArray& polyline)
{
    std::vector<TypedPoint> out;
    out.reserve(polyline.size());
    for (const DigitizePt& p : polyline)
        out.push_back({p.GetPoint(), p.GetKind()});
    return out;
}

bool IsColumnKind(int type)
{
    return IsTwoRailColumnType(type);
}

} // namespace

// Leaves the object in the asked form by the cheapest route that fits its state. The tolerance
// matters only when polylines are reduced to classic points, and is passed on to the attached fill
// outline.
void COutlines::SetDigitizingMode(int mode, double tolerance, int recompute)
{
    if (mode == kBezierState && m_nDigitizingState != kClassicState) {
        bool refitted = false;
        // The refit stands before the || so that it runs for each list; the other way round, the
        // first refitted list would keep the later ones from being treated.
        for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points})
            refitted = RefitCurveRuns(*list) || refitted;
        if (m_nDigitizingState == kColumnTransientState) {
            if (ObjectType() == ObjectTypeCode::kColumnMatched) {
                CalcWireframeAt({}, kWireframeAfterEdit);
                ConvertRailCurves();
            }
            // The state may move on only after the refits above, because RefitCurveRuns reads it
            // to choose between smoothing and fitting.
            m_nDigitizingState = kBezierState;
        }
        if (refitted)
            CalcWireframeAt({}, kWireframeAfterEdit);
        return;
    }
    // A Bezier request in the freehand state has already been served above, so that state gets
    // here only with other modes, which leave it as it is.
    if ((mode == kClassicState && m_nDigitizingState == kClassicState) || m_nDigitizingState == kFreehandState)
        return;
    // While TakeCurveFormForArchive runs, its flag keeps the direction points of the line column
    // from being dropped.
    if (ObjectType() == ObjectTypeCode::kSingleLineColumn && !m_bArchiveFormSwitch)
        DiscardLineDirectionPoints();
    if (!m_curveLists.empty()) {
        // The stash may come back unless the way leads to classic and two neighbouring curve
        // points stand in one of the lists. In that case the stored classic points are discarded
        // and new ones are reduced from the polylines.
        const bool stale = mode == kClassicState
            && (HasAdjacentCurvePoints(m_mainPoints) || HasAdjacentCurvePoints(m_rail1Points)
                || HasAdjacentCurvePoints(m_rail2Points));
        if (!stale) {
            SwapWithStash(mode);
            CalcWireframeAt({}, kWireframeAfterEdit);
            return;
        }
        m_curveLists.clear();
    }
    m_nDigitizingState = mode;
    ConvertLists(mode, tolerance);
    // The attached fill outline takes its points in the same form; its wireframe follows with the object's.
    if (m_pRootFillOutline)
        m_pRootFillOutline->SetDigitizingMode(mode, tolerance, 0);
    if (recompute != kRecomputeWireframe)
        return;
    // For a matched column the rail curves are converted after a second calculation, so the order
    // of these calls matters.
    CalcWireframeAt({}, kWireframeAfterEdit);
    if (mode == kBezierState && ObjectType() == ObjectTypeCode::kColumnMatched) {
        CalcWireframeAt({}, kWireframeAfterEdit);
        ConvertRailCurves();
    }
}

// Sets the state even where SetDigitizingMode returned early: a freehand object asked for classic
// keeps its points but ends in the classic state.
void COutlines::FitCurves(int pointMode, double tolerance)
{
    SetDigitizingMode(pointMode, tolerance, kRecomputeWireframe);
    // An object whose points lie in its parts (an outline group) takes their point mode too.
    m_nDigitizingState = pointMode;
}

void COutlines::TakeCurveFormForArchive()
{
    // The destructor lowers the flag on each way out, an exception included, so a later ordinary
    // switch discards direction points again.
    struct Scope {
        bool& flag;
        explicit Scope(bool& f) : flag(f) { flag = true; }
        ~Scope() { flag = false; }
    } scope(m_bArchiveFormSwitch);
    SetDigitizingMode(kBezierState, 0.0, 0);
}

void COutlines::DiscardLineDirectionPoints()
{
    if (ObjectType() != ObjectTypeCode::kSingleLineColumn)
        return;
    if (auto* column = dynamic_cast<CColumn*>(this))
        column->ClearDirectionPoints(true);
}

// Takes points read from the wireframe arrays back through the object's transformation, in place.
// Only the reduction to classic needs it, since the fit to Bezier starts from the digitised
// points.
void COutlines::UnplacePoints(std::vector<TypedPoint>& points) const
{
    if (!m_pTransformation)
        return;
    for (TypedPoint& p : points)
        m_pTransformation->InverseTransform(p.point);
}

// Replaces each run of curve points by fitted Bezier nodes with handles, using the points on
// either side as fixed ends. Answers whether a run was replaced; a run that only had its point
// kinds changed does not count.
bool COutlines::RefitCurveRuns(DigitizePointList& list)
{
    // A closed outline that ends on a curve point curves back to its start: the refit sees that curve only with
    // the start again at the end, which then gives its incoming handle to the start and goes.
    const std::vector<TypedPoint> typed = TypedPointsOf(list);
    const bool closingCurve = m_bClosed && !IsColumnKind(ObjectType()) && CurvesBackToItsStart(typed, PointKind::Curve);
    if (closingCurve)
        list.Append(typed[LastOutlineStart(typed)].point, static_cast<short>(PointKind::Corner));
    bool refitted = false;
    std::size_t i = 1;
    // A run is looked for from index 1, so a point before it exists. The points around a run keep
    // their identity, and only the run itself is exchanged.
    while (i < list.size()) {
        if (list[i]->GetType() != PointKind::Curve) {
            ++i;
            continue;
        }
        DigitizePoint* before = list[i - 1];
        std::size_t end = i;
        while (end < list.size() && list[end]->GetType() == PointKind::Curve)
            ++end;
        DigitizePoint* after = end < list.size() ? list[end] : nullptr;
        std::vector<TypedPoint> run{{before->GetPoint(), PointKind::Corner}};
        for (std::size_t k = i; k < end; ++k)
            run.push_back({list[k]->GetPoint(), PointKind::Curve});
        if (after)
            run.push_back({after->GetPoint(), PointKind::Corner});

        // Two entries mean a single curve point at the end of the list with nothing after it. That
        // spans no curve, so it becomes a corner.
        if (run.size() == 2) {
            list[i]->SetType(PointKind::Corner);
            i = end;
            continue;
        }
        // In a matched column, one curve point between two neighbours stays a three-point arc and
        // is not fitted.
        if (m_nDigitizingState == kColumnTransientState && run.size() == 3
            && ObjectType() == ObjectTypeCode::kColumnMatched) {
            list[i]->SetType(PointKind::ArcPoint);
            if (after)
                after->SetType(PointKind::Corner);
            i = end;
            continue;
        }
        std::vector<TypedPoint> fitted;
        if (m_nDigitizingState == kColumnTransientState) {
            CBezierApprox().SmoothOutline(run, fitted, false);
        } else {
            CBezierApprox().FitCurves(run, fitted, false);
            ClassifyCurvePoints(fitted);
        }
        // The fit starts with the point before the run; the rest replaces the run.
        if (!fitted.empty())
            fitted.erase(fitted.begin());
        // The last fitted node stands for the point after the run, which is still in the list;
        // left in, it would appear twice.
        if (after && !fitted.empty() && fitted.back().type != PointKind::BezierHandle)
            fitted.pop_back();
        std::vector<std::unique_ptr<DigitizePoint>> oldRun;
        // Each removal moves the next point of the run up to index i, so the index stays fixed
        // while k only counts.
        for (std::size_t k = i; k < end; ++k)
            oldRun.push_back(list.Remove(list[i]));
        // Fitted points come as handle, handle, node. From h1, h2, n, h3, h4 the node before the
        // run takes h1 as its outgoing handle, h2 waits until n exists, n then takes h3, and h4
        // goes to the point after the run.
        DigitizePoint* node = before;
        std::unique_ptr<DigitizePoint> pendingIn;
        bool afterNode = true;
        for (const TypedPoint& p : fitted) {
            if (p.type == PointKind::BezierHandle) {
                auto handle = std::make_unique<DigitizePoint>(p.point, PointKind::BezierHandle);
                if (afterNode)
                    AttachHandles(node, nullptr, std::move(handle), false);
                else
                    pendingIn = std::move(handle);
                afterNode = false;
                continue;
            }
            node = list.InsertBefore(
                after, std::make_unique<DigitizePoint>(p.point, static_cast<short>(PointKind::SmoothBezier)));
            if (pendingIn)
                AttachHandles(node, std::move(pendingIn), nullptr, false);
            afterNode = true;
        }
        if (after) {
            if (pendingIn)
                AttachHandles(after, std::move(pendingIn), nullptr, false);
            after->SetType(PointKind::Corner);
        } else if (node != before) {
            node->SetType(PointKind::Corner);
        }
        refitted = true;
        // The replacement may differ in length from the run, so the index is looked up again. The
        // next run can then use this point as the one before it.
        i = after ? static_cast<std::size_t>(list.IndexOf(after)) + 1 : list.size();
    }
    if (closingCurve)
        CloseOutline(list, false);
    return refitted;
}

// Trades the current lists for the stored form without any fitting, so both forms keep their exact
// points. Needs an entry in m_curveLists, as its front is taken unchecked.
void COutlines::SwapWithStash(int mode)
{
    m_nDigitizingState = mode;
    const bool column = IsColumnKind(ObjectType());
    // Each rail of a column starts with an outline start in the stash, so that the way back finds the second
    // rail at the second start, however often the forms trade places.
    DigitizePointList stash;
    for (DigitizePointList* list : {&m_mainPoints, &m_rail1Points, &m_rail2Points}) {
        if (list->empty())
            continue;
        if (column && list != &m_mainPoints)
            list->front()->SetType(PointKind::OutlineStart);
        while (!list->empty())
            stash.Append(list->Remove(list->front()));
    }
    // The stored form is taken out before the new stash goes in, because both use the same place
    // and one entry is kept.
    DigitizePointList old = std::move(m_curveLists.front());
    m_curveLists.clear();
    m_curveLists.push_back(std::move(stash));

    if (column) {
        // Stored points S a b S c d, with S for an outline start, give three points to the first
        // rail and three to the second. The starts turn back into corners, since the marks serve
        // only to split the stash.
        DigitizePointList* into = &m_rail1Points;
        int starts = 0;
        while (!old.empty()) {
            auto point = old.Remove(old.front());
            if (point->GetType() == PointKind::OutlineStart) {
                if (++starts == 2)
                    into = &m_rail2Points;
                point->SetType(PointKind::Corner);
            }
            into->Append(std::move(point));
        }
        return;
    }
    DigitizePointList* into = &m_mainPoints;
    while (!old.empty())
        into->Append(old.Remove(old.front()));
}

// Builds the asked form list by list and collects the replaced points in one stash. Complex fills
// are left untouched.
void COutlines::ConvertLists(int mode, double tolerance)
{
    const int type = ObjectType();
    if (type == ObjectTypeCode::kComplexFill)
        return;
    const bool column = IsColumnKind(type);
    const bool lineColumn = type == ObjectTypeCode::kSingleLineColumn;
    struct Pair {
        DigitizePointList* list;
        DigitizePtArray* polyline;
    };
    // A vector shape keeps its outline's curve in the second array; a vector line keeps its side paths in the
    // first and third, which are no rails of its own.
    const bool vectorClassic = mode == kClassicState && IsVectorObject();
    // Pairs each list with the polyline it is reduced from. The main list prefers the first array
    // and falls back on the second when the first is empty; the polylines matter only on the way
    // to classic.
    std::vector<Pair> pairs{{&m_mainPoints, vectorClassic || m_outlinePts0.empty() ? &m_outlinePts1 : &m_outlinePts0}};
    if (!lineColumn && !vectorClassic) {
        pairs.push_back(
            {&m_rail1Points, m_rail1Points.empty() && !m_outlinePts1.empty() ? &m_outlinePts0 : &m_outlinePts1});
        pairs.push_back({&m_rail2Points, &m_outlinePts2});
    }
    if (lineColumn && mode == kClassicState)
        pairs.front().polyline = &m_outlinePts0;

    DigitizePointList stash;
    auto moveToStash = [&](DigitizePointList& list) {
        if (column && !list.empty())
            list.front()->SetType(PointKind::OutlineStart);
        while (!list.empty())
            stash.Append(list.Remove(list.front()));
    };
    const CBezierApprox fitter;
    for (const Pair& pair : pairs) {
        DigitizePointList& list = *pair.list;
        if (mode == kClassicState) {
            if (pair.polyline->empty())
                continue;
            // Both rails are reduced in one call so that their points stay paired. The work is
            // done once, when the second rail's turn comes.
            if (type == ObjectTypeCode::kColumnMatched) {
                if (pair.list != &m_rail2Points)
                    continue;
                std::vector<TypedPoint> first = Typed(m_outlinePts1);
                std::vector<TypedPoint> second = Typed(m_outlinePts2);
                std::vector<TypedPoint> reduced;
                fitter.FitSegment(first, reduced, tolerance, &second);
                UnplacePoints(reduced);
                moveToStash(m_rail1Points);
                moveToStash(m_rail2Points);
                // The result holds the first rail followed by the second in equal halves: of 10
                // points, 0 to 4 go to the first rail and 5 to 9 to the second.
                const std::size_t half = reduced.size() / 2;
                for (std::size_t k = 0; k < reduced.size(); ++k)
                    (k < half ? m_rail1Points : m_rail2Points)
                        .Append(reduced[k].point, static_cast<short>(reduced[k].type));
                continue;
            }
            std::vector<TypedPoint> rail = Typed(*pair.polyline);
            std::vector<TypedPoint> reduced;
            fitter.FitSegment(rail, reduced, tolerance, nullptr);
            UnplacePoints(reduced);
            moveToStash(list);
            for (const TypedPoint& p : reduced)
                list.Append(p.point, static_cast<short>(p.type));
            continue;
        }
        if (list.empty())
            continue;
        // A list with handles is already in Bezier form, so it stays in place and adds nothing to
        // the stash.
        const bool hasHandles
            = std::any_of(list.begin(), list.end(), [this](DigitizePoint* p) { return FindHandles(p) != nullptr; });
        if (hasHandles)
            continue;
        std::vector<TypedPoint> points = TypedPointsOf(list);
        // A closed outline that ends on a curve point, or on the handles of a curve, curves back to its start: the
        // fit sees that curve only with the start again at the end, which then gives its handle to the start and goes.
        const bool closingCurve = m_bClosed
            && (CurvesBackToItsStart(points, PointKind::Curve)
                || CurvesBackToItsStart(points, PointKind::BezierHandle));
        if (closingCurve)
            points.push_back({points[LastOutlineStart(points)].point, PointKind::Corner});
        // Read before moveToStash, which empties the list and, in a column, first overwrites this
        // very kind with an outline start.
        const int firstKind = list.front()->GetType();
        std::vector<TypedPoint> fitted;
        fitter.FitCurves(points, fitted, type != ObjectTypeCode::kColumnMatched);
        ClassifyCurvePoints(fitted);
        moveToStash(list);
        for (const TypedPoint& p : fitted)
            AddPointToList(list, std::make_unique<DigitizePoint>(p.point, static_cast<short>(p.type)), false);
        if (!list.empty())
            list.front()->SetType(static_cast<short>(firstKind));
        if (closingCurve)
            CloseOutline(list, false);
    }
    // When no list was replaced, the stash is empty and m_curveLists stays as it was, so no empty
    // form can be swapped in later.
    if (!stash.empty()) {
        m_curveLists.clear();
        m_curveLists.push_back(std::move(stash));
    }
}

} // namespace corvantia
