#include "fillengine/request/FillInformation.h"

#include "fillengine/regions/islands/IslandOutline.h"

#include <limits>
#include <stdexcept>

namespace corvantia {

CSGFillInformation::State::State() = default;
CSGFillInformation::State::State(const State&) = default;
CSGFillInformation::State::~State() = default;

CSGFillInformation::CSGFillInformation() : m_state(std::make_shared<State>())
{
}

CSGFillInformation::~CSGFillInformation() = default;

CSGFillInformation CSGFillInformation::Isolated() const
{
    CSGFillInformation copy;
    copy.m_state = std::make_shared<State>(*m_state);
    return copy;
}

void CSGFillInformation::InitializeFillParams(const CSGStitchParams* params)
{
    m_state->params = *params;
}

void CSGFillInformation::SetEntryPoint(double x, double y)
{
    m_state->entryPoint = CPoint2D(x, y);
}

void CSGFillInformation::SetExitPoint(double x, double y)
{
    m_state->exitPoint = CPoint2D(x, y);
}

void CSGFillInformation::GetEntryPoint(double& x, double& y) const
{
    x = m_state->entryPoint.x;
    y = m_state->entryPoint.y;
}

void CSGFillInformation::GetExitPoint(double& x, double& y) const
{
    x = m_state->exitPoint.x;
    y = m_state->exitPoint.y;
}

CSGUnderlayParams* CSGFillInformation::GetUnderlay(int which) const
{
    CSGStitchParams& p = m_state->params;
    CSGUnderlayParams* active[2] = {nullptr, nullptr};
    int count = 0;
    for (CSGUnderlayParams* u : {&p.PrimaryUnderlay, &p.SecondaryUnderlay})
        if (u->IsActive())
            active[count++] = u;
    return which >= 0 && which < count ? active[which] : nullptr;
}

int CSGFillInformation::HasUnderlay() const
{
    const int type = m_state->params.MainFill.StitchType;
    if (type == CSGFillParams::kDecorative || type == CSGFillParams::kSequin)
        return 0;
    return (GetUnderlay(0) ? 1 : 0) + (GetUnderlay(1) ? 1 : 0);
}

bool CSGFillInformation::ChoosesByWidth() const
{
    return m_state->params.AutoStitchType != 0 || m_state->params.AutoUnderlay != 0;
}

int CSGFillInformation::CalcAutoStitchType(double width)
{
    CSGStitchParams& p = m_state->params;
    if (p.AutoStitchType)
        p.MainFill = width < p.AutoStitchTypeThreshold ? p.AutoFill1 : p.AutoFill2;
    if (!p.AutoUnderlay)
        return 0;
    if (width < p.WidthVal[0]) {
        p.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
        p.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
        return 0;
    }
    // A width equal to a limit belongs to the band above it.
    int band = CSGStitchParams::kWidthBands - 1;
    for (int k = 1; k < CSGStitchParams::kWidthBands; ++k) {
        if (width < p.WidthVal[k]) {
            band = k - 1;
            break;
        }
    }
    p.PrimaryUnderlay = p.AutoPrimaryUnderlays[band];
    p.SecondaryUnderlay = p.AutoSecondaryUnderlays[band];
    return 0;
}

void CSGFillInformation::BeginAddDecorative(double angle)
{
    m_state->decAngle = angle;
    m_state->decStitches.emplace_back();
    m_state->decFlags.emplace_back();
}

void CSGFillInformation::AddStitch(double x, double y, int flag)
{
    if (m_state->decStitches.empty())
        throw std::invalid_argument("no decorative pattern begun");
    m_state->decStitches.back().emplace_back(x, y);
    m_state->decFlags.back().push_back(flag);
}

int CSGFillInformation::GetNumDecStitches(int pattern) const
{
    if (pattern < 0)
        throw std::invalid_argument("negative pattern index");
    if (pattern >= GetNumDecPatterns())
        return 0;
    return static_cast<int>(m_state->decStitches[pattern].size());
}

void CSGFillInformation::GetDecStitch(int pattern, int stitch, double& x, double& y, int& flag) const
{
    if (pattern < 0 || pattern >= GetNumDecPatterns())
        throw std::invalid_argument("pattern index out of range");
    const auto& points = m_state->decStitches[pattern];
    if (stitch < 0 || stitch >= static_cast<int>(points.size()))
        return;
    x = points[stitch].x;
    y = points[stitch].y;
    flag = m_state->decFlags[pattern][stitch];
}

int CSGFillInformation::GetDecRect(int pattern, double& minX, double& maxY, double& maxX, double& minY) const
{
    if (m_state->decStitches.empty())
        return 0;
    if (pattern < 0 || pattern >= GetNumDecPatterns())
        throw std::invalid_argument("pattern index out of range");
    minX = minY = std::numeric_limits<double>::max();
    maxX = maxY = -std::numeric_limits<double>::max();
    for (const CPoint2D& p : m_state->decStitches[pattern]) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return 1;
}

CIslandOutline& CSGFillInformation::CurrentSplit() const
{
    if (!m_state->currentSplit)
        throw std::invalid_argument("no split begun");
    return *m_state->currentSplit;
}

void CSGFillInformation::BeginSplit(int kind, int)
{
    State& s = *m_state;
    if (!s.splitRoot) {
        s.splitRoot = std::make_shared<CIslandOutline>(CIslandOutline::kRootType);
        s.currentSplit = s.splitRoot.get();
    }
    s.currentSplit = CurrentSplit().AddChild(kind);
}

void CSGFillInformation::SetSplitFillParams(const CSGStitchLineParams* params)
{
    CurrentSplit().params = *params;
}

void CSGFillInformation::SetSplitTiled(int tiled, double ax, double ay, double bx, double by)
{
    CIslandOutline& split = CurrentSplit();
    split.tiled = tiled;
    split.tileStepA = CPoint2D(ax, ay);
    split.tileStepB = CPoint2D(bx, by);
}

void CSGFillInformation::BeginSplitOutline()
{
    CurrentSplit().pendingPoints.clear();
}

void CSGFillInformation::AddSplitPoint(double x, double y)
{
    CurrentSplit().pendingPoints.emplace_back(x, y);
}

void CSGFillInformation::EndSplitOutline()
{
    CurrentSplit().CloseOutline();
}

void CSGFillInformation::EndSplit()
{
    m_state->currentSplit = CurrentSplit().parent;
}

} // namespace corvantia
