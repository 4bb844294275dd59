/*
 * Flattens a column into one list of points: its rails or main line first, then the points of its
 * decorative handles, then its entry and exit points. The lists hold plain pointers into the
 * column, so they must not outlive it or a change to its points.
 */
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/FillOutline.h"

namespace corvantia {

namespace {

/// The markers that head each rail of a two-rail column in its point list.
const DigitizePoint kFirstRailMarker({0.0, 0.0}, ColumnRail::kFirst);
// The markers are static, so the pointers to them in a returned list stay valid after the call.
const DigitizePoint kSecondRailMarker({0.0, 0.0}, ColumnRail::kSecond);

void Append(std::vector<const DigitizePoint*>& list, const DigitizePointList& points)
{
    list.insert(list.end(), points.begin(), points.end());
}

} // namespace

std::vector<const DigitizePoint*> CColumn::ConvertToOutline()
{
    return {};
}

void CColumn::AppendHandlePoints(std::vector<const DigitizePoint*>& list) const
{
    if (!m_pRootFillOutline)
        return;
    // CollectHandlePoints fills a vector of non-const pointers, so they are gathered apart and
    // then copied over.
    std::vector<DigitizePoint*> handles;
    m_pRootFillOutline->CollectHandlePoints(handles, true);
    list.insert(list.end(), handles.begin(), handles.end());
}

std::vector<const DigitizePoint*> CColumn1::ConvertToOutline()
{
    const std::vector<DigitizePoint*> pairs = PairOrder();
    std::vector<const DigitizePoint*> list(pairs.begin(), pairs.end());
    AppendHandlePoints(list);
    // The ends go in as a pair or not at all: an entry point without an exit point adds nothing.
    if (IsSet(m_EntryPoint) && IsSet(m_ExitPoint)) {
        list.push_back(&m_EntryPoint);
        list.push_back(&m_ExitPoint);
    }
    return list;
}

std::vector<const DigitizePoint*> CColumn2::ConvertToOutline()
{
    // Both markers are listed even when a rail is empty, so the second one still shows where the
    // first rail ends.
    std::vector<const DigitizePoint*> list{&kFirstRailMarker};
    Append(list, m_rail1Points);
    list.push_back(&kSecondRailMarker);
    Append(list, m_rail2Points);
    AppendHandlePoints(list);
    // Unlike the other columns, each end is listed on its own, so an exit point alone is still
    // added.
    for (const DigitizePoint* end : {&m_EntryPoint, &m_ExitPoint})
        if (IsSet(*end))
            list.push_back(end);
    return list;
}

std::vector<const DigitizePoint*> CSingleline::ConvertToOutline()
{
    std::vector<const DigitizePoint*> list;
    Append(list, m_mainPoints);
    AppendHandlePoints(list);
    if (IsSet(m_EntryPoint) && IsSet(m_ExitPoint)) {
        list.push_back(&m_EntryPoint);
        list.push_back(&m_ExitPoint);
    }
    for (const DigitizePoint* width : {m_pWidthPoint1.get(), m_pWidthPoint2.get()})
        if (width)
            list.push_back(width);
    return list;
}

} // namespace corvantia
