/*
 * Reads one object's stitches for selection, extents, colour statistics and output. The stitches
 * lie in three arrays, and the code that walks them directly keeps the order tie-in, main,
 * tie-off. Selection and extent go by index through GetStitchCount and GetStitch instead. Lists
 * and statistics passed in belong to the caller and are added to, except that a new selection
 * first empties the document's two stitch lists.
 */
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/Outlines.h"
#include "objects/core/StatusInfo.h"
#include "stitches/condensed/DavFunc.h"

namespace corvantia {

namespace {

/// Function codes that the stitch extent reads.
constexpr int kExtentStitch = 4;
constexpr int kBoreFunction = 49;

/// The document's editing mode while stitches are edited one by one.
constexpr int kStitchEditingMode = 3;

/// Edit results reported to the view.
constexpr int kStitchesSelected = 45400;
constexpr int kStitchSelectionCleared = 45401;

bool RectContains(const CRect2D& rect, IntPoint p)
{
    // Normalizing first accepts corners given in either order. With x from 0 to 10, a point at 0
    // is inside and one at 10 is outside, so two rectangles sharing an edge never both take it.
    const CRect2D r = Normalized(rect);
    // Left and bottom edges belong to the rectangle, right and top do not.
    return p.x >= r.left && p.x < r.right && p.y >= r.bottom && p.y < r.top;
}

} // namespace

int COutlines::GetStitchFunction(int index)
{
    const CExpandedPoint* stitch = GetStitch(index);
    return stitch ? stitch->GetFunctionCode() : 0;
}

// Counts the position across the arrays: with 3 tie-in stitches shown, the second main stitch
// gives 3 + 1 = 4. A stitch found in none of them gives the total, one past the last index, so
// check the result before indexing with it.
int COutlines::ClampStitchIndex(const CExpandedPoint* stitch) const
{
    int base = 0;
    const auto arrays = m_bShowTieInOff
        ? std::vector<const StitchArray*>{&m_tieInStitches, &m_stitches, &m_tieOffStitches}
        : std::vector<const StitchArray*>{&m_stitches};
    for (const StitchArray* array : arrays) {
        const int index = IndexOfStitch(stitch, *array);
        if (index >= 0 && index < static_cast<int>(array->size()))
            return base + index;
        base += static_cast<int>(array->size());
    }
    return base;
}

int COutlines::SelectStitchesInRect(COru4DocInterface* document, const CRect2D& rect)
{
    if (!document || document->GetEditingMode() != kStitchEditingMode)
        return 0;
    auto& current = document->CurrentStitches();
    auto& selected = document->SelectedStitches();
    // Serves as the result and as the mark of the first hit: only the first stitch found becomes
    // current, while each one found is selected. It stays 0 when nothing was selected before or
    // now.
    int answer = 0;
    if (!current.empty() || !selected.empty()) {
        current.clear();
        selected.clear();
        answer = kStitchSelectionCleared;
    }
    const int count = GetStitchCount();
    for (int i = 0; i < count; ++i) {
        CExpandedPoint* stitch = GetStitch(i);
        if (!stitch || !RectContains(rect, stitch->GetPoint()))
            continue;
        if (answer != kStitchesSelected) {
            current.push_back(stitch);
            answer = kStitchesSelected;
        }
        selected.push_back(stitch);
    }
    return answer;
}

int COutlines::GetTransformedStitchRect(CRect2D& rect, const CGeneralTransformation* transformation)
{
    const int count = GetStitchCount();
    // With no stitches rect keeps its old value, so callers must look at the result before they
    // use it.
    if (count == 0)
        return 0;
    RectUnion extent;
    for (int i = count - 1; i >= 0; --i) {
        const CExpandedPoint* stitch = GetStitch(i);
        if (!stitch)
            continue;
        const int function = stitch->GetFunctionCode();
        if (function == ExpandedFunction::Stitch || function == kExtentStitch) {
            IntPoint p = stitch->GetPoint();
            if (transformation)
                transformation->TransformIntPoint(p);
            extent.Add({double(p.x), double(p.x), double(p.y), double(p.y)});
        } else if (function == kBoreFunction) {
            CPoint2D centre = stitch->GetPoint2D();
            if (transformation)
                transformation->TransformPoint(centre);
            // Halved in whole numbers: centre (100, 50) with attribute 7 gives half 3, so the
            // extent runs from 97 to 103 and from 47 to 53. The transformation has moved the
            // centre only, not this size.
            const int half = stitch->GetAttribute() / 2;
            extent.Add({centre.x - half, centre.x + half, centre.y + half, centre.y - half});
        }
    }
    rect = extent.Get();
    return 1;
}

void COutlines::AppendCondensedStitches(CondensedList& list, bool tieIn) const
{
    const StitchArray& ties = tieIn ? m_tieInStitches : m_tieOffStitches;
    // Without ties not even the opening and closing records are added.
    if (ties.empty())
        return;
    list.push_back(std::make_unique<CDavFunc06>());
    for (const CExpandedPoint& stitch : ties)
        list.push_back(std::make_unique<CCondensedPoint>(1, stitch.GetPoint()));
    list.push_back(std::make_unique<CDavFunc10>());
}

void COutlines::AddToColorSequence(CStatusInfo& statistics)
{
    if (IsVectorObject())
        return;
    const int type = ObjectType();
    CColorInfo colour = GetColorInfoCopy();
    if (type == ObjectTypeCode::kBorerObject) {
        colour.m_nColorIndex = -3;
        statistics.SetObjectColor(colour, false);
    } else if (type == ObjectTypeCode::kStop) {
        statistics.SetObjectColor(colour, true);
    } else if (IsStitchObject() && HasEditFlags()) {
        statistics.SetObjectColor(colour, false);
    }
    statistics.AddObject(this);
    if (!statistics.CollectsObjectLists() && statistics.CountsConnectors() && m_pConnector)
        statistics.AddStitches(m_pConnector->m_stitches);
    if (!m_tieInStitches.empty())
        statistics.AddStitches(m_tieInStitches);
    if (!m_stitches.empty()) {
        statistics.AddStitches(m_stitches);
        int step = 0;
        for (const CExpandedPoint& stitch : m_stitches) {
            if (stitch.GetFunctionCode() != ExpandedFunction::ColorChange)
                continue;
            // The number is raised before use, so the first colour change reads colour 1, not
            // colour 0. Where GetColorInfo finds none, m_colorInfo stands in.
            const CColorInfo* stepColour = GetColorInfo(++step);
            statistics.AddColorToList(stepColour ? *stepColour : m_colorInfo);
        }
    }
    if (!m_tieOffStitches.empty())
        statistics.AddStitches(m_tieOffStitches);
    statistics.EndObject(this);
    if (m_bLocked == 1)
        statistics.SetLockIndicator();
}

void COutlines::AppendStitches(StitchArray& out)
{
    out.insert(out.end(), m_tieInStitches.begin(), m_tieInStitches.end());
    out.insert(out.end(), m_stitches.begin(), m_stitches.end());
    out.insert(out.end(), m_tieOffStitches.begin(), m_tieOffStitches.end());
}

void COutlines::AddStitchCounts(const StitchCounters& /*counters*/)
{
}

} // namespace corvantia
