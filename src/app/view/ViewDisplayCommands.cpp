/*
 * Flips the document's display switches for 3D, connectors and the hoop, and measures and draws
 * pictures and the hoop. Each toggle that goes through changes the document or its project
 * defaults first, then notifies the views with UpdateViews, and calls InputStateChanged last.
 * GetFitRect joins the bounds of designs, shown pictures and the shown hoop, while DrawPictures
 * and DrawHoop paint at the zoom of m_mapping.
 */
#include "app/frame/MainFrameInterface.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewRenderer.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "hoops/HoopDatabase.h"
#include "hoops/draw/SurfaceHoopCanvas.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// The plain refresh: every view of the document redraws all it shows.
constexpr int kHintRefresh = 0;
constexpr const char* kNoValidHoopText = "No valid hoop selected!";

} // namespace

bool COru4View::ShowsIn3D() const
{
    return CViewRenderer::ShowsThreads(m_document);
}

void COru4View::ToggleShowIn3D()
{
    CPrjDefaults& defaults = m_document.GetPrjDefaults();
    // Any nonzero value counts as on, so 2 becomes 0 and the next call makes it 1.
    defaults.ShowIn3D = defaults.ShowIn3D != 0 ? 0 : 1;
    // The design file keeps the switch with the project.
    m_document.SetModifiedFlag(true);
    m_document.UpdateViews(nullptr, kHintRefresh);
    InputStateChanged();
}

void COru4View::ToggleConnectors()
{
    // Unlike the 3D switch, this one does not mark the document as modified.
    m_document.SetShowingConnectors(!m_document.IsShowingConnectors());
    m_document.UpdateViews(nullptr, kHintRefresh);
    InputStateChanged();
}

void COru4View::ToggleDisplayHoop()
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    CHoopDatabase* database = frame ? frame->GetHoopDatabase() : nullptr;
    if (!database)
        return;
    CPrjDefaults& defaults = m_document.GetPrjDefaults();
    const int storedHoop = defaults.HoopID;
    auto hoop = database->OpenHoop(defaults.HoopID);
    // If the stored hoop does not open, the frame's default id takes its place. When that fails
    // too, the stored id is put back, and the shown flag and project size stay as they were.
    if (!hoop) {
        defaults.HoopID = frame->GetDefaultHoopId();
        hoop = database->OpenHoop(defaults.HoopID);
    }
    if (!hoop) {
        defaults.HoopID = storedHoop;
        CurrentPrompts().Tell(kNoValidHoopText, PromptIcon::Warning);
        return;
    }
    m_document.SetHoopShown(!m_document.IsHoopShown());
    // The cast drops any fraction before doubling: an m_xDimension of 65 gives 2 * 65 + 2 = 132.
    // The size is set whether the hoop is being shown or hidden.
    const int width = 2 * static_cast<int>(hoop->m_xDimension) + 2;
    const int height = 2 * static_cast<int>(hoop->m_yDimension) + 2;
    int oldWidth = 0, oldHeight = 0;
    // Read before SetProjectSize replaces it, so that the test below can tell a real change of
    // size.
    m_document.GetProjectSize(oldWidth, oldHeight);
    m_document.SetProjectSize(width, height);
    // The hoop and the project size are saved with the design; the shown flag alone is not.
    if (defaults.HoopID != storedHoop || width != oldWidth || height != oldHeight)
        m_document.SetModifiedFlag(true);
    m_document.UpdateViews(nullptr, HintSelectionChanged);
    FitWindow();
    m_document.UpdateViews(nullptr, HintProjectFitted);
    InputStateChanged();
}

bool COru4View::GetFitRect(CRect2D& fit) const
{
    RectUnion bounds;
    for (const auto& design : m_document.Designs()) {
        CRect2D rect;
        // An all-zero rectangle would stretch the union to the origin, so it is left out.
        if (design->GetBoundingRect(rect, 0) && !IsAllZero(rect))
            bounds.Add(Normalized(rect));
    }
    for (const auto& picture : m_document.Pictures()) {
        CRect2D rect;
        if (picture->IsShown() && picture->GetBoundRect(rect))
            bounds.Add(Normalized(rect));
    }
    CMainFrameInterface* frame = GetMainFrameInterface();
    // The hoop counts only while it is shown and its id opens; there is no fallback to the default
    // hoop here.
    if (CHoopDatabase* database = frame && m_document.IsHoopShown() ? frame->GetHoopDatabase() : nullptr)
        if (auto row = database->OpenHoop(m_document.GetPrjDefaults().HoopID)) {
            CHoop hoop(*row, database);
            hoop.CalcHoopRects();
            HoopRect inner;
            HoopRect outer;
            hoop.ScaleHoopRects(1.0f, inner, outer);
            // A hoop without a frame, such as a cap, shows its sew field alone.
            const HoopRect shown = outer == HoopRect{} ? hoop.GetSewOrInnerRect() : outer;
            bounds.Add(Normalized(CRect2D(shown.left, shown.right, shown.top, shown.bottom)));
        }
    if (!bounds.Any())
        return false;
    // The result is written only on success; a false return leaves the caller's rectangle
    // untouched.
    fit = Normalized(bounds.Get());
    return true;
}

void COru4View::DrawPictures(Surface& surface)
{
    // DrawWizardPicture gets the first chance: where it returns true, the picture does not draw
    // itself. The overlay follows the loop, so it lands on top of the pictures.
    for (const auto& picture : m_document.Pictures())
        if (picture->IsShown() && !DrawWizardPicture(surface, *picture))
            picture->Draw(surface, m_mapping.Zoom());
    DrawWizardOverlay(surface);
}

void COru4View::DrawHoop(Surface& surface)
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    CHoopDatabase* database = frame && m_document.IsHoopShown() ? frame->GetHoopDatabase() : nullptr;
    if (!database)
        return;
    auto row = database->OpenHoop(m_document.GetPrjDefaults().HoopID);
    if (!row)
        return;
    CHoop hoop(*row, database);
    SurfaceHoopCanvas canvas(surface, m_mapping.Zoom());
    hoop.Draw(canvas, false, 0, 1, true);
}

} // namespace corvantia
