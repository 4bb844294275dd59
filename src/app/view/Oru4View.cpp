#include "app/view/Oru4View.h"

#include "app/dialogs/DrawingSettingsDlgs.h"
#include "app/frame/MainFrameInterface.h"
#include "app/view/CrosshairCursor.h"
#include "app/view/DesignDrawPass.h"
#include "app/view/InputKinds.h"
#include "app/view/OnScreenRuler.h"
#include "app/view/Oru4Nav.h"
#include "app/view/QtInputSource.h"
#include "app/view/QtSurface.h"
#include "app/view/ViewRenderer.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/analysis/ExpandedAnalyzer.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/runs/DecorativeObjects.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace corvantia {

namespace {

/// Fit Window leaves this share of the design's width and height free on each side, in per cent.
constexpr int kFitMarginPercent = 5;
/// "Options"/"OpenFileAt": 0 opens designs at the actual size, 1 fits them into the window.
constexpr const char* kOpenFileAtKey = "OpenFileAt";
constexpr int kOpenAtActualSize = 0;
constexpr int kOpenFitted = 1;
constexpr int kOpenFittedPercent = 95;
constexpr int kFitSelectionMarginPercent = 10;
/// Design rectangles are redrawn this many pixels wider on each side, for markers and pens.
constexpr int kDesignRectMargin = 18;

/// Hints whose numbers the view reacts to beyond redrawing everything.
/// The rulers redraw for any kind but the marker's.
constexpr int kRulerRedraw = 0;

enum ViewHint : int {
    HintProjectSize = 45003,
    HintNothing1 = 45005,
    HintNothing2 = 45018,
    HintNothing3 = 45308,
    HintNothing4 = 45315,
    HintNothing5 = 45513,
    HintObjectAdded = 45100,
    HintObjectRemoved = 45101,
    HintObjectMoved = 45102,
    HintElementInserted = 45300,
    HintElementRectChanged = 45301,
    HintElementMoved = 45302,
    HintElementEdited = 45304,
    HintElementSelection = 45306,
    HintElementStitches = 45318,
    HintElementRepaintAll = 45307,
};

/// Where the choice of showing the grid rulers is remembered.
constexpr std::string_view kChildFrameSection = "ChildFrame";
constexpr std::string_view kShowGridRulerKey = "ShowGridRuler";

/// A line of the scroll bars is this fraction of a page.
constexpr int kLinesPerPage = 25;

ColorRef BackgroundColor(COru4Doc& document)
{
    return static_cast<ColorRef>(document.GetProjectPalette()->GetColorRGB(COru4Palette::BackgroundIndex));
}

/// The skip count of a redraw delay: how many idle calls pass between two small steps.
int SkipCountOfDelay(int delay)
{
    if (delay < 50)
        return 15 * delay - 15;
    if (delay < 90)
        return 30 * delay - 30;
    return 100 * delay - 100;
}

} // namespace

COru4View::COru4View(COru4Doc& document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(document), m_surface(std::make_unique<QtSurface>())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    ConfigureViewport();
    m_mapping.SetDpi(viewport()->logicalDpiX(), viewport()->logicalDpiY());
    m_mapping.SetZoom(m_mapping.ClampZoom(m_nActualSizeZoom));
    m_nPrevZoom = m_mapping.Zoom();
    UpdateScrollSizes();

    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        // With nothing left to draw, a playing redraw-speed panel starts the replay again.
        if (!OnDrawStep(false) && !(m_pRedrawSpeedDlg && m_pRedrawSpeedDlg->Step()))
            m_idleTimer.stop();
    });
    m_objectFactory = [this](int kind) { return CreateInputObject(kind, m_document.GetNewObjectDefaults()); };
    m_document.AddObserver(this);
    m_bShowGridRuler = CurrentHost().Profile().GetInt(kChildFrameSection, kShowGridRulerKey, 0) != 0;
    LoadCursorStyle();
}

COru4View::~COru4View()
{
    if (m_pRedrawSpeedDlg)
        delete m_pRedrawSpeedDlg;
    CurrentHost().Profile().WriteInt(kChildFrameSection, kShowGridRulerKey, m_bShowGridRuler ? 1 : 0);
    m_document.RemoveObserver(this);
}

void COru4View::ShowSizeStatus(const std::string& text, int mode)
{
    if (m_statusSink)
        m_statusSink(text, mode);
}

COru4DocInterface* COru4View::GetDocument() const
{
    return &m_document;
}

void COru4View::OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines* object)
{
    // A selection changed from elsewhere (the object tree, a search, undo) lets go of letters it no longer holds.
    if (hint == HintAll || hint == HintSelectionChanged || hint == HintDesignChanged || hint == HintSelectionCleared
        || hint == HintObjectFocused || hint == HintObjectDeselected || hint == HintUndoRedo)
        SyncLetterEditing();
    ApplyHint(hint, object);
    // Whatever the hint, the rulers and the prompt show the state it left, and the commands follow the selection
    // and the edit mode that the document may have changed, from the object tree for one.
    ShowPositionStatus(kRulerRedraw);
    ShowDigitizePrompt();
    ScheduleInputStateUpdate();
}

void COru4View::ScheduleInputStateUpdate()
{
    if (std::exchange(m_bInputStateUpdatePending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_bInputStateUpdatePending = false;
        InputStateChanged();
    });
}

void COru4View::ApplyHint(int hint, COutlines* object)
{
    if (RunHintCommand(hint))
        return;
    StopSlowRedrawFor(hint);
    switch (hint) {
    case HintNothing1:
    case HintNothing2:
    case HintObjectSelected:
    case HintNothing3:
    case HintNothing4:
    case HintNothing5:
        return;
    case HintProjectSize:
        OnProjectSizeChanged();
        return;
    case HintCurrentColorBlock:
        RedrawCurrentColorBlock();
        return;
    case HintColorChanged:
        RedrawChangedColor();
        return;
    case HintInputMode:
        LoadCursorStyle();
        InputStateChanged();
        break;
    case HintStartPointMoved:
        OnStartPointMoved();
        return;
    case HintStitchesDeleted:
        // The change itself comes with the hint that records it.
        m_bRefreshHandles = true;
        return;
    case HintStitchesSelected:
        OnCurrentStitchMoved(object);
        return;
    case HintPointsDeselected:
        OnCurrentStitchCleared();
        return;
    case HintObjectFound:
        ShowFoundObject(object);
        return;
    case HintDocumentOpened:
    case HintFileImported:
        OnDesignOpened();
        return;
    case HintObjectAdded:
    case HintObjectRemoved:
    case HintObjectMoved:
        if (object) {
            const ObjectChange change = hint == HintObjectAdded ? ObjectChange::Added
                : hint == HintObjectRemoved                     ? ObjectChange::Removed
                                                                : ObjectChange::Changed;
            InvalidateObject(object, change, hint == HintObjectAdded);
            return;
        }
        break;
    case HintElementInserted:
    case HintElementRectChanged:
    case HintElementMoved:
    case HintObjectsChanged:
    case HintElementEdited:
    case HintElementSelection:
    case HintElementRepaintAll:
    case HintObjectInserted:
    case HintStitchesChanged:
    case HintElementStitches:
        if (object) {
            InvalidateObject(object, ObjectChange::Changed, hint == HintElementInserted);
            if (hint == HintElementRepaintAll)
                InvalidateDevice(nullptr);
            return;
        }
        break;
    default:
        break;
    }
    // Any other change, and any change without its object, redraws the whole view so that nothing is lost. Objects
    // may have been replaced (undo), so the points selected in them are forgotten.
    if (hint != HintObjectsChanged)
        m_selectedPoints.clear();
    if (!m_tracker.IsTracking())
        UpdateTracker();
    m_objectPlaces.clear();
    ResetDrawPass();
    InvalidateDevice(nullptr);
    m_bRefreshHandles = true;
}

void COru4View::OnProjectSizeChanged()
{
    UpdateScrollSizes();
    if (m_mapping.Zoom() > m_mapping.MaxZoom()) {
        m_mapping.SetZoom(m_mapping.MaxZoom());
        m_nPrevZoom = m_mapping.MaxZoom();
    }
    SyncScrollBars();
    ResetDrawPass();
    InvalidateDevice(nullptr);
    ViewChanged();
}

void COru4View::OnDesignOpened()
{
    RectUnion bounds;
    for (const auto& design : m_document.Designs()) {
        CRect2D rect;
        if (design->GetBoundingRect(rect, 0) && !IsAllZero(rect))
            bounds.Add(Normalized(rect));
    }
    CPoint2D centre;
    if (bounds.Any()) {
        // The project grows so that each half extent reaches the design's farthest side from the centre.
        const CRect2D rect = Normalized(bounds.Get());
        int width = 0;
        int height = 0;
        m_document.GetProjectSize(width, height);
        const double halfWidth = std::max(std::abs(rect.left), std::abs(rect.right));
        const double halfHeight = std::max(std::abs(rect.top), std::abs(rect.bottom));
        const int neededWidth = static_cast<int>(std::ceil(2 * halfWidth));
        const int neededHeight = static_cast<int>(std::ceil(2 * halfHeight));
        if (neededWidth > width || neededHeight > height)
            m_document.SetProjectSize(std::max(width, neededWidth), std::max(height, neededHeight));
        centre = rect.Centre();
    }
    m_objectPlaces.clear();
    UpdateScrollSizes();
    int zoom = m_nActualSizeZoom;
    if (bounds.Any()
        && CurrentHost().Profile().GetInt(ProfileSection::kOptions, kOpenFileAtKey, kOpenAtActualSize) == kOpenFitted)
        zoom = FittedOpeningZoom(Normalized(bounds.Get()));
    SetZoom(zoom, &centre);
    m_nPrevZoom = m_mapping.Zoom();
}

int COru4View::FittedOpeningZoom(const CRect2D& bounds) const
{
    // 95 % of the zoom at which the design's bounds fill the window.
    const double width = std::abs(bounds.Width()) * m_mapping.ScaleX();
    const double height = std::abs(bounds.Height()) * m_mapping.ScaleY();
    const double ratioX = width > 0 ? m_mapping.ClientWidth() * 100.0 / width : 100.0;
    const double ratioY = height > 0 ? m_mapping.ClientHeight() * 100.0 / height : 100.0;
    return static_cast<int>(std::floor(std::min(ratioX, ratioY) * kOpenFittedPercent / 100.0 + 0.5));
}

void COru4View::InvalidateObject(COutlines* object, ObjectChange change, bool bringIntoSight)
{
    const auto known = m_objectPlaces.find(object);
    if (known != m_objectPlaces.end())
        InvalidateDesignRect(known->second);
    else if (change != ObjectChange::Added)
        InvalidateDevice(nullptr); // where it was drawn before is not known
    // A removed object may be gone already: only its remembered place is used.
    if (change == ObjectChange::Removed) {
        m_objectPlaces.erase(object);
        return;
    }
    CRect2D now;
    if (!object->GetBoundingRect(now, 0) || IsAllZero(now)) {
        m_objectPlaces.erase(object);
        return;
    }
    now = Normalized(now);
    m_objectPlaces[object] = now;
    InvalidateDesignRect(now);
    if (const QRect screen = ObjectScreenRect(object); !screen.isEmpty())
        InvalidateDevice(&screen);
    if (bringIntoSight)
        EnsureVisible(now);
}

QRect COru4View::ObjectScreenRect(COutlines* object)
{
    const int zoom = m_mapping.Zoom();
    ApplyDesignTransform(*m_surface);
    if (!object->GetInvalidateRect(*m_surface, zoom, 0))
        return {};
    if (!m_selectedPoints.empty() && m_selectedPoints.front()->GetType() == CDecorativeObj::kHandleType)
        object->GetDrawRect(*m_surface, zoom, m_selectedPoints, 0);
    const SurfaceRect& stored = object->GetDeviceRect();
    QRect rect(QPoint(std::min(stored.left, stored.right), std::min(stored.top, stored.bottom)),
        QPoint(std::max(stored.left, stored.right), std::max(stored.top, stored.bottom)));
    const int widen = static_cast<int>(std::ceil(1000.0 / zoom));
    if (rect.width() <= 1 || rect.height() <= 1)
        rect.adjust(-widen, -widen, widen, widen);
    return rect;
}

// Zoom and scrolling

void COru4View::UpdateScrollSizes()
{
    int width = 0;
    int height = 0;
    m_document.GetProjectSize(width, height);
    m_mapping.SetDesignSize(width, height);
    SyncScrollBars();
}

void COru4View::SyncScrollBars()
{
    m_bSyncingScrollBars = true;
    const auto sync = [](QScrollBar* bar, int limit, int page, int value) {
        bar->setRange(0, limit);
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, page / kLinesPerPage));
        bar->setValue(value);
        bar->setEnabled(limit > 0);
    };
    sync(horizontalScrollBar(), m_mapping.ScrollLimitX(), m_mapping.ClientWidth(), m_mapping.ScrollX());
    sync(verticalScrollBar(), m_mapping.ScrollLimitY(), m_mapping.ClientHeight(), m_mapping.ScrollY());
    m_bSyncingScrollBars = false;
}

void COru4View::SetZoom(int percent, const CPoint2D* centre)
{
    const DevicePoint middle{m_mapping.ClientWidth() / 2.0, m_mapping.ClientHeight() / 2.0};
    const CPoint2D windowCentre = m_mapping.DesignFromDevice(middle);
    m_ptPrevZoomCentre = windowCentre;
    m_nPrevZoom = m_mapping.Zoom();
    m_mapping.SetZoom(m_mapping.ClampZoom(percent));
    m_bZoomChanged = true;
    UpdateScrollSizes();
    m_mapping.PlaceDesignPoint(centre ? *centre : windowCentre, middle);
    SyncScrollBars();
    ResetDrawPass();
    InvalidateDevice(nullptr);
    ViewChanged();
}

int COru4View::ZoomIn()
{
    if (CanZoomIn())
        SetZoom(CViewMapping::ZoomInStep(m_mapping.Zoom()));
    return m_mapping.Zoom();
}

int COru4View::ZoomOut()
{
    if (CanZoomOut())
        SetZoom(CViewMapping::ZoomOutStep(m_mapping.Zoom()));
    return m_mapping.Zoom();
}

void COru4View::ActualSize()
{
    const CPoint2D origin;
    SetZoom(m_nActualSizeZoom, &origin);
}

void COru4View::PreviousView()
{
    const CPoint2D centre = m_ptPrevZoomCentre;
    SetZoom(m_nPrevZoom, &centre);
}

void COru4View::ToggleGraphicalZoom()
{
    m_bOnScreenRuler = false;
    m_bGraphicalZoom = !m_bGraphicalZoom;
    InputStateChanged();
}

void COru4View::GraphicalZoom(QPoint from)
{
    const QRect band = TrackRubberBand(from);
    if (!band.isEmpty())
        ZoomToDeviceRect(band);
    else
        ZoomIn();
}

void COru4View::ZoomToDeviceRect(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    const QPointF middle = QRectF(rect).center();
    const CPoint2D centre = m_mapping.DesignFromDevice({middle.x(), middle.y()});
    const int ratioX = m_mapping.ClientWidth() * 100 / rect.width();
    const int ratioY = m_mapping.ClientHeight() * 100 / rect.height();
    SetZoom(std::min(ratioX, ratioY) * m_mapping.Zoom() / 100, &centre);
}

void COru4View::FitWindow()
{
    CRect2D fit;
    if (!GetFitRect(fit)) {
        ActualSize();
        return;
    }
    // The project first grows to hold what is shown, so that the scroll range reaches all of it.
    if (m_document.GrowProjectToFitDesign())
        m_document.UpdateViews(nullptr, HintProjectSize);
    ZoomToDesignRect(fit, kFitMarginPercent);
}

bool COru4View::SelectionExtent(CRect2D& extent) const
{
    RectUnion bounds;
    for (COutlines* object : TrackedObjects()) {
        CRect2D rect;
        if (object->GetBoundingRect(rect, 0) && !IsAllZero(rect))
            bounds.Add(Normalized(rect));
    }
    if (!bounds.Any())
        return false;
    extent = Normalized(bounds.Get());
    return true;
}

void COru4View::FitSelection()
{
    CRect2D extent;
    if (SelectionExtent(extent))
        ZoomToDesignRect(extent, kFitSelectionMarginPercent);
}

void COru4View::CenterSelection()
{
    CRect2D extent;
    if (!SelectionExtent(extent))
        return;
    const CPoint2D centre = extent.Centre();
    SetZoom(m_mapping.Zoom(), &centre);
}

void COru4View::Redraw()
{
    m_objectPlaces.clear();
    UpdateTracker();
    InvalidateDevice(nullptr);
}

void COru4View::ZoomToDesignRect(const CRect2D& rect, int marginPercent)
{
    // The design rectangle in pixels at 100 %, widened by the margin; its top lies above its bottom (y upward).
    const double width = std::abs(rect.Width()) * m_mapping.ScaleX() * (100 + 2 * marginPercent) / 100.0;
    const double height = std::abs(rect.Height()) * m_mapping.ScaleY() * (100 + 2 * marginPercent) / 100.0;
    const int ratioX = width > 0 ? static_cast<int>(m_mapping.ClientWidth() * 100 / width) : 100;
    const int ratioY = height > 0 ? static_cast<int>(m_mapping.ClientHeight() * 100 / height) : 100;
    const CPoint2D centre = rect.Centre();
    SetZoom(std::min(ratioX, ratioY), &centre);
}

void COru4View::ZoomAbout(QPoint device, int steps)
{
    const int zoom = m_mapping.Zoom();
    const int target = steps > 0 ? CViewMapping::ZoomInStep(zoom) : CViewMapping::ZoomOutStep(zoom);
    if (m_mapping.ClampZoom(target) == zoom)
        return;
    const DevicePoint at{static_cast<double>(device.x()), static_cast<double>(device.y())};
    const CPoint2D under = m_mapping.DesignFromDevice(at);
    const DevicePoint middle{m_mapping.ClientWidth() / 2.0, m_mapping.ClientHeight() / 2.0};
    m_ptPrevZoomCentre = m_mapping.DesignFromDevice(middle);
    m_nPrevZoom = zoom;
    m_mapping.SetZoom(m_mapping.ClampZoom(target));
    m_bZoomChanged = true;
    UpdateScrollSizes();
    m_mapping.PlaceDesignPoint(under, at);
    SyncScrollBars();
    ResetDrawPass();
    InvalidateDevice(nullptr);
    ViewChanged();
}

void COru4View::MoveScrollPosition(int x, int y)
{
    const int oldX = m_mapping.ScrollX();
    const int oldY = m_mapping.ScrollY();
    m_mapping.ScrollTo(x, y);
    const int dx = oldX - m_mapping.ScrollX();
    const int dy = oldY - m_mapping.ScrollY();
    if (dx == 0 && dy == 0)
        return;
    // The picture moves with the design; only the strips it uncovers need drawing.
    if (!m_picture.isNull()) {
        QImage moved(m_picture.size(), m_picture.format());
        moved.fill(Qt::white);
        QPainter painter(&moved);
        painter.drawImage(QPoint(dx, dy), m_picture);
        painter.end();
        m_picture = std::move(moved);
    }
    m_rcDirty.translate(dx, dy);
    m_rcPass.translate(dx, dy);
    m_rcRedrawColor.translate(dx, dy);
    const int width = m_picture.width();
    const int height = m_picture.height();
    const QRect columns = dx > 0 ? QRect(0, 0, dx, height) : QRect(width + dx, 0, -dx, height);
    const QRect rows = dy > 0 ? QRect(0, 0, width, dy) : QRect(0, height + dy, width, -dy);
    if (dx != 0)
        InvalidateDevice(&columns);
    if (dy != 0)
        InvalidateDevice(&rows);
    viewport()->update();
    ViewChanged();
}

void COru4View::scrollContentsBy(int, int)
{
    if (m_bSyncingScrollBars)
        return;
    MoveScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void COru4View::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ShiftModifier) {
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        // As with Alt, the wheel turned towards the user zooms in.
        if (delta != 0)
            ZoomAbout(event->position().toPoint(), delta < 0 ? 1 : -1);
        event->accept();
        return;
    }
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if ((event->modifiers() & Qt::AltModifier) && delta != 0) {
        // The wheel turned towards the user zooms in one step.
        if (delta < 0)
            ZoomIn();
        else
            ZoomOut();
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) && delta != 0) {
        // The wheel scrolls sideways, three lines a notch and never more than a page.
        QScrollBar* bar = horizontalScrollBar()->isEnabled() || !verticalScrollBar()->isEnabled()
            ? horizontalScrollBar()
            : verticalScrollBar();
        if (!bar->isEnabled()) {
            event->accept();
            return;
        }
        constexpr int kLinesPerNotch = 3;
        constexpr int kDeltaPerNotch = 120;
        const int lines = -delta * kLinesPerNotch / kDeltaPerNotch;
        const int distance = lines == -1 ? (delta > 0 ? -bar->pageStep() : bar->pageStep())
                                         : std::min(lines * bar->singleStep(), bar->pageStep());
        bar->setValue(bar->value() + distance);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void COru4View::resizeEvent(QResizeEvent* event)
{
    const DevicePoint oldMiddle{m_mapping.ClientWidth() / 2.0, m_mapping.ClientHeight() / 2.0};
    const bool first = m_picture.isNull();
    const CPoint2D centre = first ? CPoint2D() : m_mapping.DesignFromDevice(oldMiddle);
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    m_mapping.SetClientSize(size.width(), size.height());
    m_mapping.PlaceDesignPoint(centre, {size.width() / 2.0, size.height() / 2.0});
    SyncScrollBars();
    m_picture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    ResetDrawPass();
    m_rcDirty = QRect();
    InvalidateDevice(nullptr);
    ViewChanged();
}

bool COru4View::InProductMode() const
{
    const CMainFrameInterface* frame = GetMainFrameInterface();
    return frame && frame->IsProductMode();
}

void COru4View::ViewChanged()
{
    if (m_mapping.Zoom() != m_nReportedZoom)
        if (CMainFrameInterface* frame = GetMainFrameInterface(); frame && frame->GetActiveDesignView() == this) {
            m_nReportedZoom = m_mapping.Zoom();
            frame->ShowZoomPercent(m_nReportedZoom);
        }
    ShowPositionStatus(kRulerRedraw);
    if (CMainFrameInterface* frame = GetMainFrameInterface(); frame && frame->GetActiveDesignView() == this)
        if (COru4Nav* navigator = frame->GetNavigator())
            navigator->SetViewRect(VisibleDesignRect());
    if (m_viewChanged)
        m_viewChanged();
    if (m_mapping.Zoom() != m_nCommandsZoom) {
        m_nCommandsZoom = m_mapping.Zoom();
        InputStateChanged();
    }
}

// Drawing

void COru4View::InvalidateDevice(const QRect* rect)
{
    const QRect client(QPoint(0, 0), m_picture.size());
    const QRect area = rect ? rect->intersected(client) : client;
    if (area.isEmpty())
        return;
    m_rcDirty = m_rcDirty.united(area);
    // A colour waiting to be drawn alone would leave the new area out: its blocks are drawn in full with it.
    TakePendingColorIntoDirtyArea();
    ScheduleIdleDrawing();
}

QRect COru4View::DeviceRectOf(const CRect2D& rect) const
{
    const DevicePoint a = m_mapping.DeviceFromDesign(CPoint2D(rect.left, rect.top));
    const DevicePoint b = m_mapping.DeviceFromDesign(CPoint2D(rect.right, rect.bottom));
    return QRect(
        QPoint(static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y)))),
        QPoint(static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y)))));
}

void COru4View::InvalidateDesignRect(const CRect2D& rect)
{
    const QRect area
        = DeviceRectOf(rect).adjusted(-kDesignRectMargin, -kDesignRectMargin, kDesignRectMargin, kDesignRectMargin);
    InvalidateDevice(&area);
}

void COru4View::EnsureVisible(const CRect2D& rect)
{
    const CRect2D normal = Normalized(rect);
    if (normal.Width() == 0 && normal.Height() == 0)
        return;
    const QRect client(0, 0, m_mapping.ClientWidth(), m_mapping.ClientHeight());
    if (DeviceRectOf(normal).intersects(client))
        return;
    const CPoint2D centre = normal.Centre();
    m_mapping.PlaceDesignPoint(centre, {client.width() / 2.0, client.height() / 2.0});
    SyncScrollBars();
    ResetDrawPass();
    InvalidateDevice(nullptr);
    ViewChanged();
}

void COru4View::ScheduleIdleDrawing()
{
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}

bool COru4View::HasDrawingWork() const
{
    return m_pPassParams != nullptr || !m_rcDirty.isEmpty() || m_nRedrawColor >= 0;
}

int COru4View::PassColor() const
{
    return m_pPassParams ? m_pPassParams->PassColor() : CDesignDrawPass::kEveryColor;
}

void COru4View::SetRedrawDelay(int delay)
{
    m_nRedrawDelay = std::clamp(delay, 0, 99);
    m_nSkipCount = 0;
}

int COru4View::StepBudget(bool forced)
{
    if (m_bInputBusy)
        return 0;
    if (forced)
        return kForcedBudget;
    if (m_nRedrawDelay == 0)
        return kIdleBudget;
    if (m_nSkipCount-- >= 1)
        return -1;
    m_nSkipCount = SkipCountOfDelay(m_nRedrawDelay);
    return kDelayedBudget;
}

bool COru4View::OnDrawStep(bool forced)
{
    if (!HasDrawingWork() || m_picture.isNull())
        return false;
    if (m_pRedrawSpeedDlg && m_pRedrawSpeedDlg->Dragging())
        return true;
    const auto start = std::chrono::steady_clock::now();
    const int budget = StepBudget(forced);
    if (budget < 0)
        return true;
    // A new area that covers the running pass makes the pass start over on it; a pass of one colour draws to its
    // end, and the area waits for the next pass.
    if (m_pPassParams && PassColor() < 0 && !m_bInputBusy && !m_rcDirty.isEmpty()
        && m_rcDirty.united(m_rcPass) == m_rcDirty)
        ResetDrawPass();
    if (!m_pPassParams)
        StartPass();
    int drawBudget = budget;
    const bool due = PlayerStepBudget(drawBudget);
    if (!due && !m_bPassBackground)
        return true;
    // The picture changes under the crosshair: it goes until the pass is over and the mouse moves again.
    if (m_pCrosshair && CrosshairWanted()) {
        m_pCrosshair->Erase();
        m_pCrosshair->SetSuspended(true);
    }
    // Whatever a step draws over may hide the marks over the stitches: they are shown afresh at the end.
    m_bRefreshHandles = true;
    if (!PlayerLimitsDrawing() && DrawThreadsStep()) {
        RefreshHandles();
        return false;
    }
    if (m_bFrameOnWindow) {
        // The surface draws into the picture, which must first hold what the window shows.
        RetainedPicture();
        m_bFrameOnWindow = false;
    }

    QPainter painter(&m_picture);
    painter.setClipRect(m_rcPass);
    const bool drawGridBelow = m_bPassBackground;
    if (m_bPassBackground) {
        DrawBackground(painter, m_rcPass);
        m_bPassBackground = false;
    }
    m_surface->Begin(painter, m_picture);
    ApplyDesignTransform(*m_surface);
    const bool gridAbove = m_document.GetPrjDefaults().Grid.m_bGridAboveObjects != 0;
    if (drawGridBelow)
        DrawPictures(*m_surface);
    if (drawGridBelow && !gridAbove)
        DrawGridAndOrigin();
    if (drawGridBelow)
        DrawHoop(*m_surface);
    const bool more = !due || m_pPassParams->Step(drawBudget);
    if (!more)
        DrawProximityPlot();
    if (!more && gridAbove)
        DrawGridAndOrigin();
    m_surface->End();
    painter.end();
    viewport()->update(m_rcPass);
    if (!more)
        FinishPass();

    if (m_stepObserver)
        m_stepObserver(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    // Between the steps of a drawing the properties catch up with the changes that asked for it.
    CMainFrameInterface* frame = GetMainFrameInterface();
    if (!m_bInputBusy && !forced && frame && frame->GetActiveDocument() == &m_document)
        m_document.RefreshPendingProperties();
    return true;
}

void COru4View::DrawProximityPlot()
{
    const CExpandedAnalyzer* analyzer = m_document.GetExpandedAnalyzer();
    if (!analyzer || !analyzer->HasPlot())
        return;
    // The part of the design that the pass draws, in whole design units.
    const CPoint2D a = m_mapping.DesignFromDevice({m_rcPass.left(), m_rcPass.top()});
    const CPoint2D b = m_mapping.DesignFromDevice({m_rcPass.right() + 1, m_rcPass.bottom() + 1});
    analyzer->Draw(*m_surface, static_cast<int>(std::floor(std::min(a.x, b.x))),
        static_cast<int>(std::floor(std::min(a.y, b.y))), static_cast<int>(std::ceil(std::max(a.x, b.x))),
        static_cast<int>(std::ceil(std::max(a.y, b.y))), m_mapping.Zoom());
}

int COru4View::DrawAll()
{
    int steps = 0;
    while (OnDrawStep(false))
        ++steps;
    return steps;
}

void COru4View::StartPass()
{
    if (m_nRedrawColor >= 0 && (!m_rcDirty.isEmpty() || !CanDrawOneColor()))
        TakePendingColorIntoDirtyArea();
    const int passColor = std::exchange(m_nRedrawColor, CDesignDrawPass::kEveryColor);
    if (passColor >= 0) {
        // The colour's blocks are drawn over the picture as it stands: no background, pictures, grid or hoop.
        m_rcPass = std::exchange(m_rcRedrawColor, QRect());
        m_bPassBackground = false;
    } else {
        m_rcPass = std::exchange(m_rcDirty, QRect());
        m_bPassBackground = true;
    }
    m_pPassParams = std::make_unique<CDesignDrawPass>(m_document, *m_surface, m_mapping.Zoom(), this, passColor);
    PreparePlayerPass();
}

void COru4View::ResetDrawPass()
{
    // A pass of one colour drew over the picture: when it is given up, its area is drawn again in full.
    if (m_pPassParams && m_pPassParams->PassColor() >= 0 && !m_pPassParams->Finished()) {
        m_rcDirty = m_rcDirty.united(m_rcPass);
        ScheduleIdleDrawing();
    }
    m_pPassParams.reset();
    if (m_pCrosshair)
        m_pCrosshair->SetSuspended(false);
    m_rcPass = QRect();
    m_bPassBackground = false;
}

void COru4View::FinishPass()
{
    PlayerPassFinished();
    ResetDrawPass();
    RefreshHandles();
}

void COru4View::RefreshHandles()
{
    // The marks over the stitches are shown afresh once, over the whole window, with the current stitch's marker
    // where the current stitch is now.
    if (!std::exchange(m_bRefreshHandles, false))
        return;
    SyncStitchMarker();
    viewport()->update();
}

void COru4View::DrawBackground(QPainter& painter, const QRect& area)
{
    const ColorRef background = BackgroundColor(m_document);
    painter.fillRect(area, QColor(RedOf(background), GreenOf(background), BlueOf(background)));
}

void COru4View::DrawGridAndOrigin()
{
    const COru4Grid& grid = m_document.GetPrjDefaults().Grid;
    if (!grid.m_bShowGrid && !grid.m_bShowOrigin)
        return;
    GridDrawContext context;
    m_document.GetProjectSize(context.width, context.height);
    context.zoom = m_mapping.Zoom();
    context.originX = m_document.Project().originX;
    context.originY = m_document.Project().originY;
    context.background = BackgroundColor(m_document);
    // The pass's area in logical units, y upward: only what lies in it is drawn.
    const DevicePoint origin = m_mapping.DeviceOrigin();
    const auto logicalX = [&](int x) { return static_cast<int>(std::floor((x - origin.x) / m_mapping.ScaleX())); };
    const auto logicalY = [&](int y) { return static_cast<int>(std::floor((origin.y - y) / m_mapping.ScaleY())); };
    context.clip = SurfaceRect{logicalX(m_rcPass.left()) - 1, logicalY(m_rcPass.bottom() + 1) - 1,
        logicalX(m_rcPass.right() + 1) + 1, logicalY(m_rcPass.top()) + 1};
    grid.DrawGrid(*m_surface, context);
    grid.DrawOrigin(*m_surface, context);
}

EditGrid COru4View::GetGrid() const
{
    EditGrid grid;
    double originX = 0;
    double originY = 0;
    m_document.GetOriginInfo(originX, originY, grid.grid.spacingX, grid.grid.spacingY, grid.snap);
    m_document.GetGridOrigin(grid.grid.originX, grid.grid.originY);
    return grid;
}

void COru4View::ApplyDesignTransform(Surface& surface)
{
    // Logical units (design units times zoom / 100, y upward) to pixels of the client area.
    const DevicePoint origin = m_mapping.DeviceOrigin();
    surface.SetTransform(SurfaceMatrix{m_mapping.ScaleX(), 0, 0, -m_mapping.ScaleY(), origin.x, origin.y});
}

void COru4View::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (m_glWindow) {
        PaintGlWindow(painter, event->rect());
        return;
    }
    painter.drawImage(event->rect(), m_picture, event->rect());
    DrawEditFeedback(painter);
    DrawStartMarker(painter);
    DrawStitchMarker(painter);
    DrawDigitizeFeedback(painter);
    DrawOutlineFeedback(painter);
    DrawWizardNumbers(painter);
    if (m_pActiveRuler)
        m_pActiveRuler->Paint(painter);
    if (m_pCrosshair)
        m_pCrosshair->Paint(painter);
}

} // namespace corvantia
