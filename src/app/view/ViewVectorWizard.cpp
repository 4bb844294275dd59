#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewCommands.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizard.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Surface.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvantia {
namespace {

/// The tools of the wizard's tool strips, by their commands.
struct WizardToolCommand {
    CommandId id;
    int tool;
};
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
    int direction;
};
constexpr SequenceCommand kSequenceCommands[]
    = {{CommandId::SequenceLeftToRight, 1}, {CommandId::SequenceRightToLeft, -1}, {CommandId::SequenceCenterOut, 0}};

constexpr int kDirectionEditMode = 7;
constexpr int kSpliceEditMode = 12;

/// An overlay cell (a colour reference with its alpha above) as a picture pixel.
std::uint32_t PixelOfCell(std::uint32_t cell)
{
    const std::uint32_t alpha = cell >> 24;
    return (alpha << 24) | (ArgbOf(static_cast<ColorRef>(cell & 0x00FFFFFFu)) & 0x00FFFFFFu);
}

} // namespace

int COru4View::GetInputMode() const
{
    return m_document.GetWizardTool() == WizardTool::kManualSequence && Wizard() ? WizardTool::kManualSequence
                                                                                 : m_nInputMode;
}

CVectorDigitizingWizard* COru4View::Wizard() const
{
    return m_document.GetVectorWizard();
}

bool COru4View::WizardPress(QMouseEvent* event)
{
    CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard || event->button() != Qt::LeftButton)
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
        used = wizard->OnClick(point, tool, zoom, 0, true, this);
        break;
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

void COru4View::DrawWizardOverlay(Surface& surface)
{
    const CVectorDigitizingWizard* wizard = Wizard();
    if (!wizard || !wizard->HasOverlay())
        return;
    Picture cells(wizard->CellWidth(), wizard->CellHeight(), 0);
    const std::vector<std::uint32_t>& overlay = wizard->Overlay();
    for (int j = 0; j < cells.Height(); ++j)
        for (int i = 0; i < cells.Width(); ++i)
            cells.SetPixel(i, j, PixelOfCell(overlay[static_cast<std::size_t>(j) * cells.Width() + i]));
    // The cells lie in design units, two a unit, the first row lowest.
    const double scale = m_mapping.Zoom() / 100.0 / CVectorWizardInterface::kCellsPerUnit;
    const SurfaceRect target{static_cast<int>(std::lround(wizard->CellLeft() * scale)),
        static_cast<int>(std::lround(wizard->CellTop() * scale)),
        static_cast<int>(std::lround((wizard->CellLeft() + wizard->CellWidth()) * scale)),
        static_cast<int>(std::lround((wizard->CellTop() + wizard->CellHeight()) * scale))};
    surface.DrawPicture(cells, target);
}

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
    painter.resetTransform();
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (const auto& child : design->Children()) {
        if (child->m_nVectWizardNumber < 1 || child->m_bHidden)
            continue;
        double x = 0, y = 0;
        DeviceFromDesign(child->m_vectWizardLabelPos, x, y);
        const QRect box(static_cast<int>(std::lround(x)) + kOffsetX - kHalfWidth,
            static_cast<int>(std::lround(y)) - kOffsetY - kHalfHeight, 2 * kHalfWidth, 2 * kHalfHeight);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(child->m_bLocked ? QColor(220, 220, 220) : QColor(255, 255, 200));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, QString::number(child->m_nVectWizardNumber));
    }
    painter.restore();
}

std::function<void()> ConnectVectorWizardCommands(CommandActions& actions, std::function<COru4View*()> activeView)
{
    actions.OnTriggered(CommandId::GraphicToEmbroidery, [activeView] {
        COru4View* view = activeView();
        if (!view)
            return;
        COru4Doc& document = view->Document();
        document.RunVectorWizard(document.GetVectorWizard() == nullptr);
        view->InvalidateDevice(nullptr);
    });
    for (const WizardToolCommand& command : kWizardTools)
        actions.OnTriggered(command.id, [activeView, command] {
            COru4View* view = activeView();
            if (!view)
                return;
            COru4Doc& document = view->Document();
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
            bool artwork = document && !document->Pictures().empty();
            if (document)
                for (const auto& design : document->Designs())
                    artwork = artwork || design->GetDesignType() == DesignType::Vector;
            action->setEnabled(artwork || running);
            action->setChecked(running);
        }
        for (const WizardToolCommand& command : kWizardTools)
            if (QAction* action = actions.Action(command.id)) {
                action->setEnabled(running);
                action->setChecked(running && document->GetWizardTool() == command.tool);
            }
        const bool sequencing = running && document->GetVectorWizardState() == WizardStep::kSequence;
        for (const SequenceCommand& command : kSequenceCommands)
            if (QAction* action = actions.Action(command.id))
                action->setEnabled(sequencing);
    };
    update();
    return update;
}

} // namespace corvantia
