// Finding where a shape branches: triangles of points that see each other across the shape, sharp corners, and
// the cut arrangement each junction takes.
#include "interpreter/interface/OIParams.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace corvantia::interpreter {

namespace {

/// Points lie across each other when the way round the outline is this many times the straight way.
constexpr double kAcrossRatio = 2.0;
/// The two far points of a junction triangle need less.
constexpr double kTriangleRatio = 1.8;
/// A corner junction needs a point this sharp with more links than this.
constexpr double kSharpCorner = std::numbers::pi / 4.0;
constexpr std::size_t kCornerLinks = 4;
/// A link longer than this (in unscaled units) makes its group a complex fill.
constexpr double kFillWidth = 50.0;
/// A group with more junctions than this and a widest link over `kCrowdedWidth` is a complex fill.
constexpr int kCrowdedJunctions = 15;
constexpr double kCrowdedWidth = 20.0;
/// The margin by which a neighbour's inside angle must exceed the end's to take the junction end.
constexpr double kSnapMargin = std::numbers::pi / 6.0;
/// A deflection beyond this makes a point sharp when choosing the arrangement.
constexpr double kSharpDeflection = std::numbers::pi / 3.0;
constexpr double kDeflectionTolerance = 0.12;
/// A cut id carries the junction's number below this.
constexpr int kCutIdBase = 1000000;
/// The most arrangements a junction tries before the search gives up on coming round.
constexpr int kMostArrangements = 8;

double Length(double x, double y)
{
    return std::hypot(x, y);
}

double AngleOf(double ux, double uy, double vx, double vy)
{
    const double c = (ux * vx + uy * vy) / (Length(ux, uy) * Length(vx, vy));
    return std::acos(std::clamp(c, -1.0, 1.0));
}

/// How far the outline turns at p: 0 for a straight run, pi for a reversal.
double Deflection(const CDPoint& p)
{
    const double ax = p.x - p.m_pPrev->x;
    const double ay = p.y - p.m_pPrev->y;
    const double bx = p.m_pNext->x - p.x;
    const double by = p.m_pNext->y - p.y;
    const double norm = Length(ax, ay) * Length(bx, by);
    const double c = (ax * bx + ay * by) / norm;
    const double s = std::clamp((ax * by - ay * bx) / norm, -1.0, 1.0);
    double m = std::asin(s);
    if (c < 0.0)
        m += std::numbers::pi;
    if (m < 0.0)
        m += 2.0 * std::numbers::pi;
    if (m > std::numbers::pi)
        m -= 2.0 * std::numbers::pi;
    return std::abs(m);
}

bool HasCutId(const CDPoint* p)
{
    return p->m_nState >= kCutIdBase;
}

} // namespace

bool COutlineProcessor::IsSameJunction(const CDPoint* a, const CDPoint* b)
{
    return a->m_nState > kCutIdBase - 1 && b->m_nState > kCutIdBase - 1
        && a->m_nState % kCutIdBase == b->m_nState % kCutIdBase;
}

bool COutlineProcessor::IsCrowdedGroup(int junctions, double widest, double scale)
{
    return junctions > kCrowdedJunctions && widest > kCrowdedWidth / scale;
}

bool COutlineProcessor::IsSearched(int group) const
{
    if (!IsGroupUsable(group))
        return false;
    const OIGroupState& state = m_GroupStates[static_cast<std::size_t>(group)];
    return state.nStitchType != OIGroupState::kComplexFill && !state.bAnalysed;
}

void COutlineProcessor::RemoveJunction(std::size_t index)
{
    m_Junctions.erase(m_Junctions.begin() + static_cast<std::ptrdiff_t>(index));
}

bool COutlineProcessor::SetUpGroups(int mode, bool& triangulated)
{
    m_bJunctionsOnly = 0;
    triangulated = m_Outline.Triangulate(0, mode == 1 ? 1 : 0) != 0;
    if (!triangulated) {
        m_Outline.LabelGroups();
        m_Outline.ComputeGroupBounds();
    }
    const int groups = m_Outline.GetGroupCount();
    if (groups <= 0)
        return false;
    m_Outline.ComputeArcLengths(COutlinePoints::kAll);
    m_GroupStates.assign(static_cast<std::size_t>(groups), OIGroupState{});
    if (!triangulated)
        for (OIGroupState& state : m_GroupStates) {
            state.nStitchType = OIGroupState::kComplexFill;
            state.bTypeLocked = 1;
        }
    return true;
}

void COutlineProcessor::ChooseStitchTypes(int mode, bool firstAnalysis, std::vector<double>& widths)
{
    if (mode >= 0) {
        for (OIGroupState& state : m_GroupStates)
            state.nStitchType = mode;
        return;
    }
    if (mode != kChooseTypes || !firstAnalysis)
        return;
    for (OIGroupState& state : m_GroupStates)
        state.nStitchType = OIGroupState::kSatin;
    widths.assign(m_GroupStates.size(), 0.0);
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        if (!IsGroupUsable(m_Outline.GetOutlineGroup(i)))
            continue;
        m_Outline.ForEachPoint(i, [&](CDPoint* p) {
            if (!IsGroupUsable(p->m_nGroup))
                return;
            const auto g = static_cast<std::size_t>(p->m_nGroup);
            for (const CDPoint* link : p->m_Links) {
                const double w = PointDistance(*p, *link);
                if (w > widths[g]) {
                    widths[g] = w;
                    m_GroupEnds[g].dMaxWidth = w;
                    m_GroupEnds[g].ptLabel.x = (p->x + link->x) / 2.0;
                    m_GroupEnds[g].ptLabel.y = (p->y + link->y) / 2.0;
                }
                if (w / m_dScale > kFillWidth)
                    m_GroupStates[g].nStitchType = OIGroupState::kComplexFill;
            }
        });
    }
}

bool COutlineProcessor::FindThreeWayJunctions()
{
    const auto across = [this](const CDPoint* a, const CDPoint* b, double ratio) {
        return m_Outline.ArcDistance(a, b) / PointDistance(*a, *b) > ratio;
    };
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        const int group = m_Outline.GetOutlineGroup(i);
        if (group < 0)
            return false;
        if (!IsSearched(group))
            continue;
        for (CDPoint* p = m_Outline.GetHead(i); p; p = m_Outline.GetNext(p, false)) {
            // The list may grow as junctions are added; the links do not change here.
            const std::vector<CDPoint*> links = p->m_Links;
            for (std::size_t j = 0; j < links.size(); ++j) {
                CDPoint* a = links[j];
                if (!across(p, a, kAcrossRatio))
                    continue;
                for (std::size_t k = j + 1; k < links.size(); ++k) {
                    CDPoint* b = links[k];
                    if (!across(p, b, kAcrossRatio) || !across(a, b, kTriangleRatio))
                        continue;
                    if (std::find(a->m_Links.begin(), a->m_Links.end(), b) == a->m_Links.end() || a == b || p == a
                        || p == b)
                        continue;
                    CCriticalPoint candidate;
                    const double cx = (p->x + a->x + b->x) / 3.0;
                    const double cy = (p->y + a->y + b->y) / 3.0;
                    candidate.Set(cx, cy, std::hypot(p->x - cx, p->y - cy), p, a, b);
                    const bool covered = std::any_of(m_Junctions.begin(), m_Junctions.end(),
                        [&](const CCriticalPoint& other) { return other.IsCoveredBy(candidate); });
                    if (covered)
                        continue;
                    m_Junctions.emplace_back();
                    m_Junctions.back() = candidate;
                    ChooseArrangement(static_cast<int>(m_Junctions.size()) - 1);
                }
            }
        }
    }
    return true;
}

bool COutlineProcessor::FindCornerJunctions()
{
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        const int group = m_Outline.GetOutlineGroup(i);
        if (group < 0)
            return false;
        if (!IsSearched(group))
            continue;
        for (CDPoint* p = m_Outline.GetHead(i); p; p = m_Outline.GetNext(p, false)) {
            const double ux = p->m_pPrev->x - p->x;
            const double uy = p->m_pPrev->y - p->y;
            const double vx = p->m_pNext->x - p->x;
            const double vy = p->m_pNext->y - p->y;
            if (p->m_Links.size() <= kCornerLinks || AngleOf(ux, uy, vx, vy) > kSharpCorner)
                continue;
            CDPoint* winner = nullptr;
            double widest = -1.0;
            for (CDPoint* link : p->m_Links) {
                if (m_Outline.ArcDistance(p, link) / PointDistance(*p, *link) <= kAcrossRatio)
                    continue;
                const double wx = link->x - p->x;
                const double wy = link->y - p->y;
                for (const double angle : {AngleOf(ux, uy, wx, wy), AngleOf(wx, wy, vx, vy)})
                    if (angle > widest) {
                        widest = angle;
                        winner = link;
                    }
            }
            if (!winner)
                continue;
            m_Junctions.emplace_back();
            CCriticalPoint& corner = m_Junctions.back();
            corner.Set((p->x + winner->x) / 2.0, (p->y + winner->y) / 2.0, 0.0, p, winner, nullptr);
            corner.m_bCorner = 1;
            if (!corner.FindValidArrangement(m_Junctions, 1, nullptr, -1, nullptr))
                m_Junctions.pop_back();
        }
    }
    return true;
}

void COutlineProcessor::MergeJunctions()
{
    const auto shares = [](const CCriticalPoint& a, const CCriticalPoint& b) {
        return std::any_of(a.m_Points.begin(), a.m_Points.end(),
            [&](const CDPoint* p) { return std::find(b.m_Points.begin(), b.m_Points.end(), p) != b.m_Points.end(); });
    };
    for (std::size_t n = 0; n < m_Junctions.size(); ++n) {
        for (std::size_t m = n + 1; m < m_Junctions.size();) {
            CCriticalPoint& first = m_Junctions[n];
            CCriticalPoint& second = m_Junctions[m];
            if (!IsSearched(first.GetRegionIndex()) || !IsSearched(second.GetRegionIndex())) {
                ++m;
                continue;
            }
            CDPoint* mine = nullptr;
            CDPoint* theirs = nullptr;
            if (first.CanMergeWith(second, mine, theirs) && mine && theirs && first.m_Points.size() <= 3) {
                RemoveJunction(m);
                CCriticalPoint& merged = m_Junctions[n];
                merged.m_Points.push_back(theirs);
                merged.m_nArrangement = 0;
                merged.FindValidArrangement(m_Junctions, 1, nullptr, -1, nullptr);
                continue;
            }
            if (shares(first, second) && (first.m_Points.size() <= 2 || second.m_Points.size() <= 2)) {
                bool dropFirst = first.m_Points.size() < second.m_Points.size();
                if ((first.m_bCorner != 0) != (second.m_bCorner != 0))
                    dropFirst = first.m_bCorner != 0;
                if (dropFirst) {
                    RemoveJunction(n);
                    m = n + 1;
                    if (n >= m_Junctions.size())
                        return;
                    continue;
                }
                RemoveJunction(m);
                continue;
            }
            ++m;
        }
    }
}

void COutlineProcessor::SnapEndsToCorners(const OITrueTypeParams* params)
{
    const bool noMargin = params && params->nJunctionOption == 1;
    for (std::size_t j = m_Junctions.size(); j-- > 0;) {
        if (!IsGroupUsable(m_Junctions[j].GetRegionIndex())
            || m_GroupStates[static_cast<std::size_t>(m_Junctions[j].GetRegionIndex())].bAnalysed)
            continue;
        const int number = static_cast<int>(j) + 1;
        bool moved = false;
        for (std::size_t k = 0; k < m_Junctions[j].m_Points.size(); ++k) {
            CDPoint* end = m_Junctions[j].m_Points[k];
            CDPoint* before = end->m_pPrev;
            CDPoint* after = end->m_pNext;
            if (!before || !after)
                continue;
            const bool outward
                = m_Outline.IsPositive(before->m_nOutline) != (m_Outline.IsEnclosedOutline(before->m_nOutline) != 0);
            const auto inside = [outward](const CDPoint& at, const CDPoint& a, const CDPoint& b) {
                const double angle = TurnAngle(at, a, b);
                return outward ? angle : 2.0 * std::numbers::pi - angle;
            };
            const double atEnd = inside(*end, *before, *after);
            const double atBefore = inside(*before, *before->m_pPrev, *end);
            const double atAfter = inside(*after, *end, *after->m_pNext);
            double threshold = noMargin ? atEnd : atEnd + kSnapMargin;
            CDPoint* candidate = nullptr;
            if (atBefore > threshold && !HasCutId(before) && CanMoveJunctionEnd(static_cast<int>(j), end, before, 1)) {
                candidate = before;
                threshold = atBefore;
            }
            if (atAfter > threshold && !HasCutId(after) && CanMoveJunctionEnd(static_cast<int>(j), end, after, 1))
                candidate = after;
            if (!candidate)
                continue;
            CCriticalPoint& junction = m_Junctions[j];
            for (CDPoint* p : junction.m_Points)
                p->m_nState = -1;
            junction.m_Points[k] = candidate;
            junction.ApplyCuts(number, &m_Junctions);
            moved = true;
        }
        if (moved)
            ChooseArrangement(static_cast<int>(j));
    }
}

void COutlineProcessor::ClearWorkMarks()
{
    m_Outline.ForEachPoint([](CDPoint* p) {
        p->m_nState = -1;
        p->m_Twins.clear();
    });
}

void COutlineProcessor::MakeCrowdedGroupsFills(const std::vector<double>& widths)
{
    std::vector<int> counts(m_GroupStates.size(), 0);
    for (const CCriticalPoint& junction : m_Junctions) {
        const int g = junction.GetRegionIndex();
        if (g >= 0 && g < GroupCount())
            ++counts[static_cast<std::size_t>(g)];
    }
    for (std::size_t g = 0; g < counts.size() && g < widths.size(); ++g)
        if (IsCrowdedGroup(counts[g], widths[g], m_dScale))
            m_GroupStates[g].nStitchType = OIGroupState::kComplexFill;
}

int COutlineProcessor::FindJunctions(int mode, int analysedBefore, const OITrueTypeParams* params)
{
    const bool first = analysedBefore == 0;
    if (first) {
        bool triangulated = false;
        if (!SetUpGroups(mode, triangulated) || !triangulated)
            return 0;
    } else if (GroupCount() == 0) {
        return 0;
    }
    m_GroupEnds.resize(m_GroupStates.size());

    std::vector<double> widths;
    ChooseStitchTypes(mode, first, widths);
    if (!FindThreeWayJunctions() || !FindCornerJunctions())
        return 0;
    MergeJunctions();
    for (std::size_t j = 0; j < m_Junctions.size(); ++j)
        m_Junctions[j].ApplyCuts(static_cast<int>(j) + 1, &m_Junctions);
    SnapEndsToCorners(params);
    ClearWorkMarks();
    for (OIGroupState& state : m_GroupStates)
        if (state.nStitchType != OIGroupState::kComplexFill)
            state.bAnalysed = 1;
    if (mode == kChooseTypes && first)
        MakeCrowdedGroupsFills(widths);
    return 1;
}

void COutlineProcessor::ChooseArrangement(int index)
{
    CCriticalPoint& junction = m_Junctions[static_cast<std::size_t>(index)];
    if (junction.m_Points.size() == 4) {
        junction.m_nArrangement = 0;
        return;
    }
    if (junction.m_Points.size() < 3)
        return;
    const std::array<CDPoint*, 3> p{junction.m_Points[0], junction.m_Points[1], junction.m_Points[2]};
    std::array<double, 3> d{};
    int k0 = 0;
    for (int k = 0; k < 3; ++k) {
        d[k] = p[k]->m_pPrev && p[k]->m_pNext ? Deflection(*p[k]) : 0.0;
        if (d[k] < d[k0])
            k0 = k;
    }
    const double d01 = PointDistance(*p[0], *p[1]);
    const double d02 = PointDistance(*p[0], *p[2]);
    const double d12 = PointDistance(*p[1], *p[2]);
    const auto sharp = [&](int k) { return d[static_cast<std::size_t>(k)] > kSharpDeflection; };
    const double tol = kDeflectionTolerance;
    int arrangement = k0;
    if (sharp(0) && sharp(1) && sharp(2))
        arrangement = d12 < d02 && d12 < d01 ? 0 : (d01 <= d02 ? 2 : 1);
    else if (d[k0] >= kSharpDeflection || sharp((k0 + 1) % 3) == sharp((k0 + 2) % 3))
        arrangement = k0;
    else if (sharp(0))
        arrangement = (d01 <= d02 || d[1] - d[2] >= tol) && !(d[2] - d[1] > tol) ? 2 : 1;
    else if (sharp(1))
        arrangement = (d01 <= d12 || d[0] - d[2] >= tol) && !(d[2] - d[0] > tol) ? 2 : 0;
    else if (sharp(2))
        arrangement = (d12 >= d02 || d[0] - d[1] >= tol) && !(d[1] - d[0] > tol) ? 1 : 0;
    junction.m_nArrangement = arrangement;
    if (!junction.FindValidArrangement(m_Junctions, 1, nullptr, -1, nullptr))
        RemoveJunction(static_cast<std::size_t>(index));
}

bool COutlineProcessor::CutMeetsOutline(const CDPoint& a, const CDPoint& b, const CDPoint* moved, int group) const
{
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        if (m_Outline.GetOutlineGroup(i) != group)
            continue;
        for (CDPoint* q = m_Outline.GetHead(i); q; q = m_Outline.GetNext(q, false)) {
            const CDPoint* before = q->m_pPrev;
            if (moved
                && (q == moved->m_pPrev || q == moved->m_pNext || before == moved->m_pPrev || before == moved->m_pNext))
                continue;
            if (CCriticalPoint::SegmentsCross(a, b, *before, *q))
                return true;
        }
    }
    return false;
}

bool COutlineProcessor::CutMeetsOtherJunction(
    const CDPoint& a, const CDPoint& b, int index, const CDPoint* from, CDPoint* to, int group)
{
    const auto swapped = [&](CDPoint* p) { return p == from ? to : p; };
    for (std::size_t j = 0; j < m_Junctions.size(); ++j) {
        if (static_cast<int>(j) == index || m_Junctions[j].GetRegionIndex() != group)
            continue;
        CDPoint *a1, *a2, *b1, *b2;
        m_Junctions[j].GetCutEnds(a1, a2, b1, b2);
        for (const auto& [c, d] : {std::pair{a1, a2}, std::pair{b1, b2}})
            if (c && d && CCriticalPoint::SegmentsCross(a, b, *swapped(c), *swapped(d)))
                return true;
    }
    return false;
}

int COutlineProcessor::CanMoveJunctionEnd(int index, CDPoint* from, CDPoint* to, int cycle)
{
    CCriticalPoint& junction = m_Junctions[static_cast<std::size_t>(index)];
    const auto own = std::find(junction.m_Points.begin(), junction.m_Points.end(), from);
    if (junction.m_Points.size() == 3 && own != junction.m_Points.end()) {
        const auto anchor = static_cast<int>(own - junction.m_Points.begin());
        *own = to;
        const bool valid = junction.FindValidArrangement(m_Junctions, 0, &m_Outline, anchor, nullptr);
        junction.m_Points[static_cast<std::size_t>(anchor)] = from;
        return valid ? 1 : 0;
    }

    const int group = from->m_nGroup;
    const int remembered = junction.m_nArrangement;
    const auto evaluate = [&]() {
        CDPoint *a1, *a2, *b1, *b2;
        junction.GetCutEnds(a1, a2, b1, b2);
        const auto swapped = [&](CDPoint* p) { return p == from ? to : p; };
        std::vector<std::pair<CDPoint*, CDPoint*>> cuts{{swapped(a1), swapped(a2)}, {swapped(b1), swapped(b2)}};
        if (junction.m_Points.size() == 4 && junction.Arrangement() == 0) {
            cuts.emplace_back(swapped(a2), swapped(b1));
            cuts.emplace_back(swapped(b2), swapped(a1));
        }
        for (const auto& [c, d] : cuts) {
            if (!c || !d)
                continue;
            int failed = 0;
            if (m_Outline.ForceEdge(c, d, 0, &failed, 1, 1, 1) == 0 || failed)
                return false;
            if (CutMeetsOutline(*c, *d, to, group) || CutMeetsOtherJunction(*c, *d, index, from, to, group))
                return false;
        }
        return true;
    };
    bool valid = evaluate();
    if (cycle) {
        const int start = junction.Arrangement();
        for (int tries = 0; valid && tries < kMostArrangements; ++tries) {
            junction.NextArrangement();
            if (junction.Arrangement() == start)
                break;
            valid = evaluate();
        }
    }
    junction.m_nArrangement = remembered;
    return valid ? 1 : 0;
}

} // namespace corvantia::interpreter
