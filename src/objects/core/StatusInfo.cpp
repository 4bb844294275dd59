/*
 * Accumulates a design's statistics in one pass, as its objects report themselves one after
 * another. An object enters with AddObject, announces its colour, hands over its records with
 * AddStitches and leaves with EndObject. New colours and colour changes among the records open new
 * steps, and m_nCurrentStep picks the count, extents and stitch list that the next record goes to.
 * m_nMode has to be set before the first step exists, because AppendStep decides by it whether a
 * step gets lists.
 */
#include "objects/core/StatusInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr int kEndOfObject = 51;
constexpr int kAppliqueBegin = 112;
constexpr int kAppliqueStep = 113;
constexpr int kAppliqueEnd = 114;
/// Letter colours are made unique with this thread number and an index below this base.
constexpr int kLetterThreadNumber = INT_MAX;
constexpr int kLetterIndexBase = -1000;

// The sides are inverted so that the first point widened in sets all four: (5, 7) gives 5, 7, 5,
// 7.
constexpr CStatusInfo::Extent kEmptyStepExtent{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

void CheckIndex(int index)
{
    if (index < 0)
        throw std::invalid_argument("statistics index below zero");
}

} // namespace

void CStatusInfo::Extent::Widen(const IntPoint& p)
{
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
}

CStatusInfo::CStatusInfo() = default;

CStatusInfo::~CStatusInfo() = default;

// Counts and extents grow together, and in the list modes the stitch lists too, so one step index
// serves them all. In StatisticsOnly no list is made, and CurrentStitchList then answers null.
void CStatusInfo::AppendStep()
{
    m_stitchCounts.push_back(0);
    m_colorExtents.push_back(kEmptyStepExtent);
    if (m_nMode == StatisticsOnly)
        return;
    m_stitchLists.push_back(std::make_unique<std::vector<CExpandedPoint>>());
    m_objectLists.push_back(std::make_unique<std::vector<COutlines*>>());
}

std::vector<CExpandedPoint>* CStatusInfo::CurrentStitchList()
{
    if (m_nCurrentStep < 0 || m_nCurrentStep >= GetStitchListCount())
        return nullptr;
    return m_stitchLists[m_nCurrentStep].get();
}

void CStatusInfo::AppendMarker(int function, int attribute)
{
    if (m_nMode != MarkedStitchLists || m_stitchLists.empty())
        return;
    m_stitchLists.back()->emplace_back(function, CPoint2D{0.0, 0.0}, attribute);
}

// The stack holds the objects that are still open. Only the outermost one is listed for the
// current step; an object added while another is open just deepens the stack until its EndObject.
void CStatusInfo::AddObject(COutlines* object)
{
    if (m_nMode == StatisticsOnly)
        return;
    m_objectStack.push_back(object);
    if (m_objectStack.size() != 1)
        return;
    if (m_objectLists.empty())
        m_objectLists.push_back(std::make_unique<std::vector<COutlines*>>());
    if (m_nCurrentStep >= 0 && m_nCurrentStep < static_cast<int>(m_objectLists.size()))
        m_objectLists[m_nCurrentStep]->push_back(object);
}

void CStatusInfo::SetObjectColor(CColorInfo& colour, bool newStep)
{
    if (newStep) {
        m_colors.push_back(colour);
        NewColorStep(false);
        return;
    }
    if (m_bLetterColor) {
        colour.m_nCode = kLetterThreadNumber;
        colour.m_nColorIndex = kLetterIndexBase - m_nLetterColors;
    }
    if (m_colors.empty()) {
        m_colors.push_back(colour);
    } else {
        const CColorInfo& last = m_colors.back();
        // A letter colour differs from every other by its index, which the colour comparison
        // alone does not see.
        const bool same = last.IsEqual(colour) && (!m_bLetterColor || last.m_nColorIndex == colour.m_nColorIndex);
        // An equal colour continues the current step, with neither a new entry nor a trim. After a
        // placeholder it still has to go on, since it must overwrite the empty entry.
        if (same && !m_bPlaceholder)
            return;
        if (m_bPlaceholder) {
            m_colors.back() = colour;
        } else {
            m_colors.push_back(colour);
            NewColorStep(false);
        }
    }
    AddTrim();
    m_bPlaceholder = 0;
}

// The count rises before the colour is stored, so the first letter gets index -1001 and the second
// -1002. Two letters of the same thread therefore do not merge into one step.
void CStatusInfo::SetLetterColor(CColorInfo& colour)
{
    m_bLetterColor = 1;
    ++m_nLetterColors;
    SetObjectColor(colour, false);
}

void CStatusInfo::NewColorStep(bool placeholder)
{
    // The first colour of a design is stored without opening a step. If no stitches followed it,
    // step 0 is made here, so that the next colour still lands on step 1.
    if (m_stitchCounts.empty()) {
        m_nCurrentStep = 0;
        AppendStep();
    }
    if (placeholder) {
        CColorInfo empty;
        empty.m_nColor = 0;
        empty.m_strType.clear();
        empty.m_strName.clear();
        m_colors.push_back(empty);
        m_bPlaceholder = 1;
    } else {
        m_bPlaceholder = 0;
    }
    ++m_nCurrentStep;
    AppendStep();
}

void CStatusInfo::AddTrim()
{
    AppendMarker(ExpandedFunction::Trim);
    ++m_nTrimCount;
}

void CStatusInfo::AddAppliqueBegin(int attribute)
{
    AppendMarker(kAppliqueBegin, attribute);
}

void CStatusInfo::AddAppliqueStep()
{
    AppendMarker(kAppliqueStep);
}

void CStatusInfo::AddAppliqueEnd()
{
    AppendMarker(kAppliqueEnd);
}

// Lengths run from the last plain stitch, axis moves from the last measured point of either kind.
// From (0, 0) to (30, -40) the length is 50, the shortest move 30 and the longest 40; a purely
// horizontal move makes the shortest 0.
void CStatusInfo::Measure(const IntPoint& p, bool plainStitch)
{
    const int dx = std::abs(p.x - m_previous.x);
    const int dy = std::abs(p.y - m_previous.y);
    if (plainStitch) {
        m_bHasStitches = 1;
        if (m_lastNeedle.x != NoPosition || m_lastNeedle.y != NoPosition) {
            const double length
                = std::hypot(static_cast<double>(p.x) - m_lastNeedle.x, static_cast<double>(p.y) - m_lastNeedle.y);
            m_dShortestStitch = std::min(m_dShortestStitch, length);
            m_dLongestStitch = std::max(m_dLongestStitch, length);
        }
        m_lastNeedle = p;
    }
    m_nShortestMove = std::min(m_nShortestMove, std::min(dx, dy));
    m_nLongestMove = std::max(m_nLongestMove, std::max(dx, dy));
    m_previous = p;
}

void CStatusInfo::AddStitches(const std::vector<CExpandedPoint>& stitches)
{
    if (stitches.empty())
        return;
    const IntPoint first = stitches.front().GetPoint();
    if (m_start.x == StartUnset && m_start.y == StartUnset)
        m_start = first;
    std::size_t begin = 0;
    if (m_stitchCounts.empty()) {
        // The design's first record is its start point: it places the needle but is not counted.
        m_nCurrentStep = 0;
        AppendStep();
        m_previous = first;
        if (stitches.front().GetFunctionCode() == ExpandedFunction::Stitch)
            m_lastNeedle = first;
        begin = 1;
    }
    for (std::size_t i = begin; i < stitches.size(); ++i) {
        const CExpandedPoint& record = stitches[i];
        const IntPoint p = record.GetPoint();
        ++m_stitchCounts[m_nCurrentStep];
        if (std::vector<CExpandedPoint>* list = CurrentStitchList())
            list->push_back(record);
        // The step's count and extents take in even a colour change, which belongs to the step it
        // closes. The design extents below leave out colour changes, trims and sequins.
        m_colorExtents[m_nCurrentStep].Widen(p);
        switch (record.GetFunctionCode()) {
        case ExpandedFunction::ColorChange:
            NewColorStep(false);
            // The next plain stitch only sets the needle again, so no length is measured across
            // the change.
            m_lastNeedle = {NoPosition, NoPosition};
            continue;
        case ExpandedFunction::Trim:
            AddTrim();
            m_lastNeedle = {NoPosition, NoPosition};
            continue;
        case ExpandedFunction::Sequin:
            continue;
        default:
            break;
        }
        m_extents.Widen(p);
        // Index 0 is met only when a step already existed. The move from the previous array then
        // goes unmeasured, and axis moves resume from this point.
        if (m_bMeasureFirstMove == 0 && i == 0) {
            m_previous = p;
            continue;
        }
        Measure(p, record.GetFunctionCode() == ExpandedFunction::Stitch);
    }
}

void CStatusInfo::EndObject(COutlines* /*object*/)
{
    if (m_nMode == StatisticsOnly)
        return;
    std::vector<CExpandedPoint>* list = CurrentStitchList();
    if (list && !list->empty()) {
        const int last = list->back().GetFunctionCode();
        if (last != ExpandedFunction::Trim && last != ExpandedFunction::ColorChange) {
            // The closing record is added directly, not through AddTrim, so m_nTrimCount stays as
            // it is.
            const int closing = m_nMode == MarkedStitchLists ? kEndOfObject : ExpandedFunction::Trim;
            list->emplace_back(closing, CPoint2D{0.0, 0.0});
        }
    }
    if (!m_objectStack.empty())
        m_objectStack.pop_back();
}

// Shifts only the design rectangle; the extents per colour step and the listed records keep their
// coordinates.
void CStatusInfo::OffsetExtents(int dx, int dy)
{
    m_extents.left += dx;
    m_extents.right += dx;
    m_extents.top += dy;
    m_extents.bottom += dy;
}

int CStatusInfo::GetTotalStitches() const
{
    return std::accumulate(m_stitchCounts.begin(), m_stitchCounts.end(), 0);
}

// An index past the end gives a default colour, while a negative one throws.
CColorInfo CStatusInfo::GetColorInfo(int index) const
{
    CheckIndex(index);
    if (index >= static_cast<int>(m_colors.size()))
        return CColorInfo{};
    return m_colors[index];
}

const std::vector<CExpandedPoint>* CStatusInfo::GetStitchList(int index) const
{
    CheckIndex(index);
    return index < GetStitchListCount() ? m_stitchLists[index].get() : nullptr;
}

const std::vector<COutlines*>* CStatusInfo::GetObjectList(int index) const
{
    CheckIndex(index);
    return index < static_cast<int>(m_objectLists.size()) ? m_objectLists[index].get() : nullptr;
}

} // namespace corvantia
