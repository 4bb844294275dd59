#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Region2D.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvantia {

class CEditView;
class COru4Doc;
class COutlines;
class DigitizePoint;
struct EditContext;

/// The freehand (lasso) selection of the design view: the user drags, or with one object selected also clicks,
/// a polygon and ends it with Enter or the middle button. The objects lying wholly inside are selected (Ctrl adds
/// them to the selection), or with one object selected its points or stitches inside. The loop runs on the view's
/// events while the polygon is drawn.
class CCustomSelection {
public:
    /// Point kinds that count as outline points of an object.
    static bool IsOutlinePointKind(int kind);
    /// Makes the edit context of the view for the one selected object, with the modifier keys given.
    using ContextMaker = std::function<EditContext(unsigned modifiers)>;

    CCustomSelection(COru4Doc& document, CEditView& view, ContextMaker makeContext);

    /// Runs the loop from the press that started it (device pixels); 0 when another window holds the capture,
    /// else 1 once the polygon was ended or given up.
    int Run(double pressX, double pressY);
    /// Selects with the polygon drawn so far, as Enter does; Ctrl adds objects to the selection.
    void Apply(bool ctrl);

    /// The polygon's corners in device pixels, in the order given.
    const std::vector<CPoint2D>& Points() const { return m_points; }
    void AddPoint(const CPoint2D& device);
    void RemoveLastPoint();
    /// The region of the polygon in design units; false, and no region, for fewer than three corners.
    bool MakeRegion();
    /// Whether every outline point of the object, rounded to whole units, lies in the region; never for a machine
    /// function or without a region.
    bool IsInside(COutlines& object) const;

private:
    void ShowPolygon();
    void ShowCursorStatus(const CPoint2D& device);
    /// A release in the client area adds a corner when it lies on the one selected object's rectangle.
    void ClickAt(const CPoint2D& device);
    void SelectObjectsInside();
    void SelectPartsInside(COutlines& object, bool ctrl);

    COru4Doc& m_document;
    CEditView& m_view;
    ContextMaker m_makeContext;
    std::vector<CPoint2D> m_points;
    std::optional<CPoint2D> m_press;
    std::optional<CPoint2D> m_cursor;
    std::optional<CRegion2D> m_region;
    bool m_bButtonDown = false;
    bool m_bDragging = false;
};

} // namespace corvantia
