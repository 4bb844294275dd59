/*
 * Stores and loads a vector shape in the keyed archive, one function serving both directions. An
 * archive option picks between two forms: a list of point elements holding every contour, or path
 * text plus one nested element per sub-outline. For the list form, the companion's contours are
 * copied into the empty main list, written, and taken out again. Pen, brush and curve settings
 * follow in both forms. Loading ends by bringing the points into Bezier mode where needed and then
 * evaluating the curve points, which are not exchanged here.
 */
#include "archive/XArchive.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorObject.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kBezierMode = 1;
constexpr char kOutlinesElement[] = "Outlines";
constexpr char kSubOutlineElement[] = "Outline";

// Passes the value through unsigned, so -1 travels as 4294967295 and casts back to -1. The
// variable stays as it was when the archive reports no value.
void ExchangeColor(CXArchive& ar, const char* key, std::int32_t& color)
{
    auto value = static_cast<std::uint32_t>(color);
    if (ar.Value(key, value))
        color = static_cast<std::int32_t>(value);
}

} // namespace

// True means the main list now holds only copies, and the caller must then call
// `DropMergedContours`. False leaves the list untouched.
bool CVectorObject::MergeContoursIntoMainList(bool withClosingPoints)
{
    if (!m_pCompanion || !m_mainPoints.empty())
        return false;
    m_droppedMergePoints.clear();
    m_droppedMergeHandles.clear();
    for (Contour contour : ObjectContours(*this)) {
        if (contour.empty())
            continue;
        contour.front().kind = PointKind::OutlineStart;
        // With closing points, a contour of four points becomes five: the start, three others, and
        // the start's position again as a corner.
        if (withClosingPoints) {
            // The repeated first point closes the contour and takes the handle that leads into it.
            ContourPoint closing = contour.front();
            closing.kind = PointKind::Corner;
            closing.out.reset();
            contour.front().in.reset();
            contour.push_back(closing);
        }
        for (const ContourPoint& point : contour)
            AppendContourPoint(*this, m_mainPoints, point);
    }
    return true;
}

// Empties the whole main list, so it may run only after a merge that answered true; otherwise it
// would take the object's own points. Working from the back, it keeps the points in reverse order.
void CVectorObject::DropMergedContours()
{
    while (!m_mainPoints.empty()) {
        std::unique_ptr<DigitizePoint> point = m_mainPoints.RemoveBack();
        const auto id = static_cast<std::uint16_t>(point->GetId());
        // Id 0 means the point has no handle record. A found record is moved out before its map
        // entry is erased, which keeps it alive at its address.
        if (const auto found = m_pointObjects.find(id); id != 0 && found != m_pointObjects.end()) {
            m_droppedMergeHandles.push_back(std::move(found->second));
            m_pointObjects.erase(found);
            m_pointOwners.erase(id);
        }
        m_droppedMergePoints.Append(std::move(point));
    }
}

bool CVectorObject::Serialize(CXArchive& ar)
{
    const bool fill = ObjectType() == ObjectTypeCode::kVectorFill;
    if (ar.HasOption(kPointListForm)) {
        const bool merged = ar.IsStoring() && MergeContoursIntoMainList();
        if (ar.IsLoading()) {
            DeletePointObjects();
            m_mainPoints.clear();
            m_originalPoints.clear();
        }
        ExchangePointList(ar, "PointList", this, m_mainPoints);
        ExchangePointList(ar, "OriginalPointList", this, m_originalPoints);
        if (merged)
            DropMergedContours();
    } else {
        std::string text;
        if (ar.IsStoring()) {
            PathText(true, m_mainPoints, text, false);
            if (!text.empty())
                ar.Value("MainPointList", text);
        } else if (ar.Value("MainPointList", text) && !text.empty()) {
            // Old points go only once non-empty text was read, so an absent or empty entry leaves
            // them standing.
            DeletePointObjects();
            m_mainPoints.clear();
            PathText(false, m_mainPoints, text, false);
            if (fill && !m_mainPoints.empty())
                m_mainPoints.front()->SetType(PointKind::OutlineStart);
        }
        if (ar.IsStoring() && m_pCompanion && ar.ObjectBegin(kOutlinesElement)) {
            for (CCmplxFillOutline* sub : SubOutlines()) {
                ar.ObjectBegin(kSubOutlineElement);
                sub->Serialize(ar);
                ar.ObjectEnd();
            }
            ar.ObjectEnd();
        } else if (ar.IsLoading() && ar.ObjectBegin(kOutlinesElement)) {
            CCmplxFillOutline& companion = EnsureCompanion();
            while (ar.ObjectBegin(kSubOutlineElement)) {
                auto sub = std::make_unique<CCmplxFillOutline>();
                sub->Serialize(ar);
                ar.ObjectEnd();
                companion.AddChildOutline(std::move(sub));
            }
            ar.ObjectEnd();
        }
        if (ar.IsLoading() || m_bClosed)
            ar.Value("Closed", m_bClosed);
    }
    ar.Value("PenWidth", m_dPenWidth);
    // The brush colour stands for the fill: the colour value of "none" (-1) marks a shape without one.
    std::int32_t fillColor = GetFillColor();
    ExchangeColor(ar, "BrushColor", fillColor);
    // Going through the setter lets -1 remove the fill instead of becoming a brush colour.
    if (ar.IsLoading())
        SetFillColor(fillColor);
    ExchangeColor(ar, "PenColor", m_pen.color);
    ExchangeColor(ar, "PenStyle", m_pen.style);
    ar.Value("CurveSmoothing", m_nCurveSmoothing);
    ar.Value("BezierDigitizingMode", m_nDigitizingState);
    if (ar.IsLoading()) {
        const bool olderCurves = std::any_of(m_mainPoints.begin(), m_mainPoints.end(),
            [](const DigitizePoint* point) { return point->GetType() == PointKind::Curve; });
        // Curve points override the mode just read: even a stored 1 becomes 0, so that the switch
        // to Bezier mode below runs.
        if (olderCurves)
            m_nDigitizingState = 0;
        if (m_nDigitizingState == 0)
            SetDigitizingMode(kBezierMode, 0.0, 0);
        // Must come after the mode switch, so that the curves are evaluated from the final points.
        RebuildCurves();
    }
    return true;
}

} // namespace corvantia
