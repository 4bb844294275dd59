/*
 * Opens the view's drawing-settings dialogs and carries accepted changes into the renderer, the
 * slow-draw bar or the profile. The modal dialogs change nothing here when cancelled, and the 3D
 * and sequin ones restart the draw pass and repaint once accepted. The redraw-speed panel instead
 * stays open beside the view and reaches it through RedrawSpeedView.
 */
#include "app/bars/SlowDrawDialogBar.h"
#include "app/dialogs/DrawingSettingsDlgs.h"
#include "app/dialogs/SequinDefaultDlg.h"
#include "app/frame/MainFrameInterface.h"
#include "app/shell/Application.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewGlWindow.h"
#include "app/view/ViewRenderer.h"
#include "platform/host/Host.h"
#include "render/DrawThread3dGL.h"

namespace corvantia {

namespace {

/// The view as the redraw-speed panel sees it.
class RedrawSpeedView final : public IRedrawSpeedView {
public:
    // The panel is held as a reference to the view's own pointer, not a copy, so that closing can
    // clear it. The view must therefore outlive this adapter.
    RedrawSpeedView(COru4View& view, CRedrawSpeed*& panel) : m_view(view), m_panel(panel) { }

    int GetRedrawDelay() const override { return m_view.GetRedrawDelay(); }
    void SetRedrawDelay(int delay) override { m_view.SetRedrawDelay(delay); }
    void ReplayRedraw(bool) override
    {
        // The view draws its whole picture again from the background up, at its redraw delay: the replay always
        // starts from the first stitch.
        m_view.Redraw();
    }
    // Clearing the view's pointer lets the next ShowRedrawSpeed make a new panel instead of
    // raising the closed one.
    void RedrawSpeedClosed() override { m_panel = nullptr; }

private:
    COru4View& m_view;
    CRedrawSpeed*& m_panel;
};

} // namespace

void COru4View::ShowRedrawSpeed()
{
    // At most one panel exists per view; a repeated call only brings the open one to the front.
    if (!m_pRedrawSpeedDlg) {
        m_pRedrawSpeedDlg = new CRedrawSpeed(std::make_unique<RedrawSpeedView>(*this, m_pRedrawSpeedDlg), this);
        m_pRedrawSpeedDlg->show();
    }
    m_pRedrawSpeedDlg->raise();
    m_pRedrawSpeedDlg->activateWindow();
}

void COru4View::Edit3dSettings()
{
    // Without a renderer of its own the view edits the stored settings, which its renderer reads when made.
    CDrawThread3dGL stored;
    stored.LoadOptions(CurrentHost().Profile());
    CDrawThread3dGL& renderer = m_pRenderer ? m_pRenderer->Renderer() : stored;
    C3dSettingsDlg dialog(window());
    dialog.LoadFrom(renderer);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.ApplyTo(renderer, CurrentHost().Profile());
    if (m_pRenderer) {
        // The lists were built with the old settings, so they are dropped even when the renderer
        // itself is kept.
        m_pRenderer->Renderer().InvalidateObjectLists();
        // RecreateRenderer destroys the object that the local reference is bound to, so the
        // reference must not be used after this point.
        if (dialog.AccelerationChanged())
            RecreateRenderer();
    }
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

void COru4View::EditSlowRedrawSteps()
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    CSlowDrawDialogBar* bar = frame ? frame->GetSlowDrawBar() : nullptr;
    if (!bar)
        return;
    // The dialog works on a copy of the bar's four values; they are written back and saved only on
    // acceptance.
    SlowRedrawSteps steps;
    steps.smallStep = bar->m_nSmallStepMode;
    steps.largeStep = bar->m_nLargeStepMode;
    steps.stitches = bar->m_nSmallStepStitches;
    steps.percent = bar->m_nSmallStepPercent;
    CSlowRedrawStepDlg dialog(steps, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    bar->m_nSmallStepMode = dialog.Steps().smallStep;
    bar->m_nLargeStepMode = dialog.Steps().largeStep;
    bar->m_nSmallStepStitches = dialog.Steps().stitches;
    bar->m_nSmallStepPercent = dialog.Steps().percent;
    bar->SaveSettings(CurrentHost().Profile());
}

void COru4View::EditSequinDefaults()
{
    COru4App* app = COru4App::Instance();
    CCustomFactory* library = app ? app->PatternLibrary() : nullptr;
    if (!library)
        return;
    CSequinDefaultDlg dialog(*library, CurrentHost().Profile(), window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

void COru4View::RecreateRenderer()
{
    // Must be read before the reset, which destroys the renderer that knows the answer. A renderer
    // on the window is set up again at once through OnGlWindowReady; otherwise clearing
    // m_bRendererChosen leaves the choice open again.
    const bool onWindow = m_pRenderer && m_pRenderer->OnWindow();
    m_pRenderer.reset();
    m_bFrameOnWindow = false;
    if (onWindow && m_glWindow)
        OnGlWindowReady();
    else
        m_bRendererChosen = false;
}

} // namespace corvantia
