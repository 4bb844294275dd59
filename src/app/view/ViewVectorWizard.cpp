/*
 * Connects the view to the document's vector wizard: presses go in, and the wizard's cells,
 * reduced picture, temporary lines and sequence numbers are drawn back out. A press is routed by
 * the wizard's step, then by the current tool and edit mode; in the line step it may edit a line,
 * open a menu or draw a new line. The wizard belongs to the document and is looked up anew at each
 * entry, so without one these paths do nothing. The menu commands change the same document state,
 * and the function returned on connecting them brings their enabled and checked states up to date.
 */
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewCommands.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizard.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Surface.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvantia {
namespace {

/// The tools of the wizard's tool strips, by their commands.
struct WizardToolCommand {
    CommandId id;
    // Compared with the document's current tool, where 0 stands for no tool.
    int tool;
};
// The same table connects the commands, makes their actions visible and keeps them up to date, so
// a new row is covered in all three places.
constexpr WizardToolCommand kWizardTools[] = {
    {CommandId::WizardColorPicker, WizardTool::kEyedropper},
    {CommandId::WizardFillRegion, WizardTool::kPaintBucket},
    {CommandId::WizardAddToLayer, WizardTool::kInclude},
    {CommandId::WizardRemoveFromLayer, WizardTool::kExclude},
    {CommandId::WizardDeleteAllHoles, WizardTool::kFillHoles},
    {CommandId::ManualSequencing, WizardTool::kManualSequence},
};

struct SequenceCommand {
    CommandId id;
    // Handed to AutoSequence as it is: 1 runs left to right, -1 right to left and 0 from the
    // centre out.
    int direction;
};
constexpr SequenceCommand kSequenceCommands[]
    = {{CommandId::SequenceLeftToRight, 1}, {CommandId::SequenceRightToLeft, -1}, {CommandId::SequenceCenterOut, 0}};

// Values of the document's edit mode. In the line step they decide whether a left press may work
// on lines, and which kind of line a new one becomes.
constexpr int kDirectionEditMode = 7;
constexpr int kSpliceEditMode = 12;
/// The kinds of press that objects' editing takes for the two buttons.
constexpr int kLeftButtonKind = 2;
constexpr int kRightButtonKind = 3;
/// Edit answers after which the press may go on to draw a line.
constexpr int kHintSubSelection = 45313;
constexpr int kHintDeselected = 45401;
/// A drag in the sequencing step shorter than this many pixels is a click.
constexpr double kSequenceLinePixels = 10.0;

/// An overlay cell (a colour reference with its alpha above) as a picture pixel.
std::uint32_t PixelOfCell(std::uint32_t cell)
{
    // The alpha byte is carried over by itself and the one ArgbOf returns is masked off, so a cell
    // with 0x80 on top gives a pixel with 0x80 on top whatever its colour.
    const std::uint32_t alpha = cell >> 24;
    return (alpha << 24) | (ArgbOf(static_cast<ColorRef>(cell & 0x00FFFFFFu)) & 0x00FFFFFFu);
}

} // namespace

// The manual sequencing tool overrides the view's own input mode, but just while a wizard exists;
// a tool value left in the document without one has no effect here.
int COru4View::GetInputMode() const
{
    return m_document.GetWizardTool() == WizardTool::kManualSequence && Wizard() ? WizardTool::kManualSequence
                                                                                 : m_nInputMode;
}

CVectorDigitizingWizard* COru4View::Wizard() const
{
    return m_document.GetVectorWizard();
}

// Returns true when the press is used up and false when it is left to the view's other handling.
// The step decides which tools count and whether tool 0 may click.
bool COru4View::WizardPress(QMouseEvent* event)
{
    CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard)
        return false;
    // This comes before the left-button test because line editing also takes the right button,
    // which opens the way to its menu.
    if (wizard->GetStep() == WizardStep::kLines && !wizard->IsNotEditingLines()
        && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        return WizardLinePress(event);
    if (event->button() != Qt::LeftButton)
        return false;
    const QPointF at = event->position();
    const CPoint2D point = DesignFromDevice(at.x(), at.y());
    const int zoom = m_mapping.Zoom();
    const int tool = m_document.GetWizardTool();
    bool used = false;
    switch (wizard->GetStep()) {
    case WizardStep::kReduceColours:
        used = tool != 0 && wizard->OnClick(point, tool, zoom, 0, true, this);
        break;
    case WizardStep::kPickColour:
        if (wizard->Picture()) {
            used = wizard->OnClick(point, tool, zoom, 0, true, this);
        } else if (CDesign* layer = wizard->GetArtworkLayer()) {
            // Goes from the last child to the first and stops at the first object the wizard
            // accepts. An object that is hit but refused does not end the search, so one earlier
            // in the list can still be picked.
            for (int index = layer->GetChildCount() - 1; index >= 0 && !used; --index)
                if (layer->GetChild(index)->HitTestPoint(point))
                    used = wizard->PickObject(layer, layer->GetChild(index), tool);
        }
        break;
    case WizardStep::kTweakColour:
        used = tool != 0 && wizard->OnClick(point, tool, zoom, 0, true, this);
        break;
    case WizardStep::kSequence:
        if (tool != WizardTool::kManualSequence)
            return false;
        // The wizard gets the click first. A drag is tracked just when it refuses, so a press it
        // takes never starts a sequencing line.
        used = wizard->OnClick(point, tool, zoom, 0, true, this) || WizardSequenceLine(point);
        break;
    // Reached just while the wizard reports that it is not editing lines, since otherwise the
    // press went to WizardLinePress above. Without an automatic tool or one of the two line modes
    // the press is handed back.
    case WizardStep::kLines: {
        const int mode = m_document.GetEditMode();
        if (tool != WizardTool::kAutoSplices && tool != WizardTool::kAutoDirections && mode != kDirectionEditMode
            && mode != kSpliceEditMode)
            return false;
        used = wizard->OnClick(point, tool, zoom, 0, true, this);
        break;
    }
    default:
        return false;
    }
    if (used)
        InvalidateDevice(nullptr);
    // Until the colour is committed the wizard's clicks are all the design view takes.
    return used || wizard->GetStep() <= WizardStep::kTweakColour;
}

namespace {

/// The view as the line step's menu sees it.
class ViewWizardMenu final : public IWizardMenuHost {
public:
    // Keeps a reference, so it must not outlive the view. One is made on the stack for a single
    // EditTrack call.
    explicit ViewWizardMenu(COru4View& view) : m_view(view) { }
    int ChooseFromMenu(const std::vector<WizardMenuEntry>& entries, const CPoint2D& at) override
    {
        return m_view.ChooseWizardMenuEntry(entries, at);
    }
    void RunCommand(int command) override { m_view.RunWizardCommand(command); }

private:
    COru4View& m_view;
};

// Tells whether an edit answer leaves room for a new line: 0 and the two hints do, while any other
// answer means that the press has done its work.
bool AsksOn(int result)
{
    return result == 0 || result == kHintSubSelection || result == kHintDeselected;
}

} // namespace

// Needs a running wizard, which it dereferences without a test; WizardPress has made sure of it.
// The automatic tools come first, then editing of the lines under the press, and last the drawing
// of a new line.
bool COru4View::WizardLinePress(QMouseEvent* event)
{
    CVectorDigitizingWizard& wizard = *Wizard();
    const bool left = event->button() == Qt::LeftButton;
    const QPointF at = event->position();
    const CPoint2D point = DesignFromDevice(at.x(), at.y());
    const int zoom = m_mapping.Zoom();
    const int tool = m_document.GetWizardTool();
    const int mode = m_document.GetEditMode();
    const bool lineMode = mode == kDirectionEditMode || mode == kSpliceEditMode;
    bool used = false;
    if (left && (tool == WizardTool::kAutoSplices || tool == WizardTool::kAutoDirections)) {
        used = wizard.OnClick(point, tool, zoom, 0, true, this);
    } else if (left && !lineMode) {
        // Outside the two line modes a left press is not meant for lines. A right press goes on to
        // the editing below in any mode.
        return false;
    } else {
        EditContext context = MakeEditContext(event->modifiers());
        bool changed = false;
        ViewWizardMenu menu(*this);
        // The answer comes back in two parts: the result code and the changed flag. Both are
        // needed, since an edit may report a change or a hint without the other.
        const int result = wizard.EditTrack(context, point, left ? kLeftButtonKind : kRightButtonKind, changed, &menu);
        m_nEditFlags = context.flags;
        used = changed || result != 0;
        // A press that no line took draws a new one: a direction line for every fill of the colour, or a
        // splice line for the fills it crosses.
        if (left && !changed && AsksOn(result)) {
            const int lineTool = mode == kDirectionEditMode ? WizardTool::kDirectionLine : WizardTool::kSpliceLine;
            // The click stands before the old value of used, so it is made even when the edit
            // already counted as used. For example, a kHintDeselected answer sets used, the new
            // line is still tried, and a refusal does not turn used back to false.
            used = wizard.OnClick(point, lineTool, zoom, 0, true, this) || used;
        }
    }
    if (used) {
        SelectionChanged();
        InvalidateDevice(nullptr);
    }
    // A left press that got this far is consumed even if nothing came of it. A right press that
    // did nothing is handed back.
    return used || left;
}

// Follows a drag from the pressed point and sequences along it. False means that no line was
// tracked or that it was too short, and the wizard is then left as it was.
bool COru4View::WizardSequenceLine(const CPoint2D& from)
{
    CVectorDigitizingWizard* wizard = Wizard();
    CPoint2D start = from;
    CPoint2D end;
    if (!wizard || !TrackLine(*this, start, kLeftButtonKind, end, true))
        return false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DeviceFromDesign(start, x0, y0);
    DeviceFromDesign(end, x1, y1);
    // Measured in device pixels, so the limit feels the same at any zoom. A drag of 6 across and 7
    // down is about 9.2 long and counts as a click; 6 across and 8 down is exactly 10 and
    // sequences.
    if (std::hypot(x1 - x0, y1 - y0) < kSequenceLinePixels)
        return false;
    wizard->SequenceBetween(start, end);
    return true;
}

void COru4View::DrawWizardTempLines(COutlineDrawParams& params)
{
    CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard || wizard->IsNotEditingLines())
        return;
    // These settings stay in the caller's params after the call. The selection is passed as a
    // pointer to the view's own list, so the params must not be used after the view is gone.
    params.m_nSelected = 1;
    params.m_nHighlight = 1;
    params.m_pSelection = &m_selectedPoints;
    wizard->TempGroup()->DrawDecorations(params);
}

// Shows the entries at a point given in design units and waits for the choice. The result is the
// chosen entry's command, or 0 when the menu is dismissed; 0 cannot clash with a command because
// such entries become separators.
int COru4View::ChooseWizardMenuEntry(const std::vector<WizardMenuEntry>& entries, const CPoint2D& at)
{
    QMenu menu(this);
    for (const WizardMenuEntry& entry : entries) {
        if (entry.command == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(entry.text))->setData(entry.command);
    }
    double x = 0, y = 0;
    DeviceFromDesign(at, x, y);
    // The menu lives on this stack frame. The member points to it while exec runs and must be
    // cleared before returning, or it would be left pointing to a destroyed menu.
    m_contextMenu = &menu;
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
    m_contextMenu = nullptr;
    return chosen ? chosen->data().toInt() : 0;
}

void COru4View::RunWizardCommand(int command)
{
    // The commands read the selection, and are enabled for it, as they would be from the program's menus.
    SelectionChanged();
    // Does nothing when no lookup is set, the command has no action or the action is disabled. The
    // enabled state is tested after SelectionChanged above, so that order matters.
    if (QAction* action = m_commandLookup ? m_commandLookup(command) : nullptr; action && action->isEnabled())
        action->trigger();
}

// Paints the wizard's cells as a picture with one pixel a cell, and leaves it to DrawPicture to
// stretch that over the area the cells cover.
void COru4View::DrawWizardOverlay(Surface& surface)
{
    const CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard || !wizard->HasOverlay())
        return;
    Picture cells(wizard->CellWidth(), wizard->CellHeight(), 0);
    const std::vector<std::uint32_t>& overlay = wizard->Overlay();
    // The overlay is stored row after row and must hold width times height cells. With a width of
    // 10, column 3 of row 2 is entry 23.
    for (int j = 0; j < cells.Height(); ++j)
        for (int i = 0; i < cells.Width(); ++i)
            cells.SetPixel(i, j, PixelOfCell(overlay[static_cast<std::size_t>(j) * cells.Width() + i]));
    // The cells lie in design units, two a unit, the first row lowest.
    const double scale = m_mapping.Zoom() / 100.0 / CVectorWizardInterface::kCellsPerUnit;
    // Each edge is rounded from its own cell position, not from a rounded width, so the error does
    // not add up. At a scale of 0.5, a left of 3 and a width of 5 give edges 2 and 4, where a
    // rounded width of 3 would have put the right edge at 5.
    const SurfaceRect target{static_cast<int>(std::lround(wizard->CellLeft() * scale)),
        static_cast<int>(std::lround(wizard->CellTop() * scale)),
        static_cast<int>(std::lround((wizard->CellLeft() + wizard->CellWidth()) * scale)),
        static_cast<int>(std::lround((wizard->CellTop() + wizard->CellHeight()) * scale))};
    surface.DrawPicture(cells, target);
}

// True means that the wizard has dealt with this picture, even when nothing was drawn because the
// cells take its place. False means that it is not the wizard's own picture, compared by address,
// or that no reduced picture exists yet.
bool COru4View::DrawWizardPicture(Surface& surface, const CImage& picture)
{
    const CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard || wizard->Picture() != &picture || wizard->ReducedPicture().IsEmpty())
        return false;
    // Over the cells the picture gives way to them: the working colour shows whole and the rest faintly.
    if (!wizard->HasOverlay())
        picture.DrawAs(surface, m_mapping.Zoom(), wizard->ReducedPicture());
    return true;
}

void COru4View::DrawWizardNumbers(QPainter& painter) const
{
    const CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard || (wizard->GetStep() != WizardStep::kSequence && wizard->GetStep() != WizardStep::kLines))
        return;
    const CDesign* design = wizard->GetStitchDesign();
    if (!design)
        return;
    // The box is 60 by 40 pixels at any zoom, its centre 19 and 11 pixels off the anchor, as the clicks find it.
    constexpr int kHalfWidth = 30;
    constexpr int kHalfHeight = 20;
    constexpr int kOffsetX = 19;
    constexpr int kOffsetY = 11;
    painter.save();
    // The label positions are worked out in device pixels, so any design transform left on the
    // painter must go first. The restore at the end brings it back along with the old font, pen
    // and brush.
    painter.resetTransform();
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (const auto& child : design->Children()) {
        // Numbers start at 1; an object with a lower one gets no label.
        if (child->m_nVectWizardNumber < 1 || child->m_bHidden)
            continue;
        double x = 0, y = 0;
        DeviceFromDesign(child->m_vectWizardLabelPos, x, y);
        // For an anchor at (100, 100) the box starts at 100 + 19 - 30 = 89 across and 100 - 11 -
        // 20 = 69 down, which puts its centre at (119, 89), right of and above the anchor.
        const QRect box(static_cast<int>(std::lround(x)) + kOffsetX - kHalfWidth,
            static_cast<int>(std::lround(y)) - kOffsetY - kHalfHeight, 2 * kHalfWidth, 2 * kHalfHeight);
        painter.setPen(QPen(Qt::black, 1));
        // Locked objects show grey and the others pale yellow.
        painter.setBrush(child->m_bLocked ? QColor(220, 220, 220) : QColor(255, 255, 200));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, QString::number(child->m_nVectWizardNumber));
    }
    painter.restore();
}

// The returned function must be called again whenever the active view, the wizard, its step or its
// tool changes. It holds the actions by reference, so they must outlive it. The handlers ask for
// the active view when triggered and do nothing without one.
std::function<void()> ConnectVectorWizardCommands(CommandActions& actions, std::function<COru4View*()> activeView)
{
    actions.OnTriggered(CommandId::GraphicToEmbroidery, [activeView] {
        COru4View* view = activeView();
        if (!view)
            return;
        COru4Doc& document = view->Document();
        // Works as a switch: true starts a wizard when there is none, and false is passed when one
        // is running.
        document.RunVectorWizard(document.GetVectorWizard() == nullptr);
        view->InvalidateDevice(nullptr);
    });
    for (const WizardToolCommand& command : kWizardTools)
        actions.OnTriggered(command.id, [activeView, command] {
            COru4View* view = activeView();
            if (!view)
                return;
            COru4Doc& document = view->Document();
            // Choosing the current tool again puts it away by setting 0.
            document.SetWizardTool(document.GetWizardTool() == command.tool ? 0 : command.tool);
            document.UpdateViews(nullptr, HintInputMode);
            view->InvalidateDevice(nullptr);
        });
    for (const SequenceCommand& command : kSequenceCommands)
        actions.OnTriggered(command.id, [activeView, command] {
            COru4View* view = activeView();
            if (CVectorDigitizingWizard* wizard = view ? view->Document().GetVectorWizard() : nullptr) {
                wizard->AutoSequence(command.direction);
                view->InvalidateDevice(nullptr);
            }
        });
    for (CommandId id : {CommandId::GraphicToEmbroidery, CommandId::SequenceLeftToRight, CommandId::SequenceRightToLeft,
             CommandId::SequenceCenterOut})
        if (QAction* action = actions.Action(id))
            action->setVisible(true);
    for (const WizardToolCommand& command : kWizardTools)
        if (QAction* action = actions.Action(command.id))
            action->setVisible(true);

    const auto update = [&actions, activeView] {
        COru4View* view = activeView();
        COru4Doc* document = view ? &view->Document() : nullptr;
        const bool running = document && document->GetVectorWizard();
        if (QAction* action = actions.Action(CommandId::GraphicToEmbroidery)) {
            // A picture in the document or at least one vector design counts as artwork.
            bool artwork = document && !document->Pictures().empty();
            if (document)
                for (const auto& design : document->Designs())
                    artwork = artwork || design->GetDesignType() == DesignType::Vector;
            // A running wizard keeps the command enabled even without artwork, so that it can
            // still be switched off.
            action->setEnabled(artwork || running);
            action->setChecked(running);
        }
        for (const WizardToolCommand& command : kWizardTools)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(running);
                // The running test comes first because it also proves that the document is not
                // null.
                action->setChecked(running && document->GetWizardTool() == command.tool);
            }
        // The automatic orders are offered in the sequencing step alone.
        const bool sequencing = running && document->GetVectorWizardState() == WizardStep::kSequence;
        for (const SequenceCommand& command : kSequenceCommands)
            if (QAction* action = actions.Action(command.id))
                action->setEnabled(sequencing);
    };
    // Run once here so that the actions start in the right state, before the caller's first
    // update.
    update();
    return update;
}

} // namespace corvantia
