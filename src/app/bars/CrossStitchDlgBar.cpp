/*
 * Builds a bar of two combo boxes and four tool buttons and keeps the choices made there in plain
 * members. A cross-stitch object reads them through the ICrossStitchTool overrides, so a choice
 * takes effect without the bar calling the object. The view is fetched through a callback at each
 * use and may be null; it gets the focus or a repaint. ExchangeColor goes the other way, writing
 * the current colour as text into a property manager.
 */
#include "app/bars/CrossStitchDlgBar.h"

#include "app/frame/CommandActions.h"
#include "properties/store/PropManagerBase.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

namespace corvantia {

namespace {

// The position in this list is the number that Shape() hands out, so reordering the names changes
// which cross is placed.
constexpr const char* kKindNames[] = {"Cross", "Star1", "Star2", "Vertical Cross", "½x½ Cross", "1x½ Cross",
    "½x1 Cross", "2x1 Cross", "1x2 Cross", "2x2 Cross"};
/// Kinds from this one on change how the grid lines are drawn, or draw cells the view must show again.
constexpr int kFirstPartCellKind = 4;

struct ToolButton {
    const char* icon;
    const char* tip;
};

// Indexed by the tool constants kPointTool to kSegmentTool; the order must match theirs.
constexpr ToolButton kToolButtons[] = {{"corvantia:cross-point", "Point tool"}, {"corvantia:cross-line", "Line tool"},
    {"corvantia:cross-fill", "Fill tool"}, {"corvantia:cross-segment", "Segment tool"}};

// The lowest byte is red: 0x0000FF gives "#ff0000". Seven characters and the terminator fill the
// buffer exactly.
std::string ColourText(int colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

} // namespace

CCrossStitchDlgBar::CCrossStitchDlgBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("CrossStitchBar");
    m_color.m_nColor = kNoColour;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    m_colours = new QComboBox(this);
    m_colours->addItem(tr("No Color/Erase"));
    for (int number = 1; number <= CCrossStitchWalk::kMostToolColours; ++number)
        m_colours->addItem(tr("Color #%1").arg(number));
    m_colours->setCurrentIndex(m_nColorIndex);
    layout->addWidget(m_colours);
    for (int tool = 0; tool < static_cast<int>(m_buttons.size()); ++tool) {
        auto* button = new QToolButton(this);
        button->setIcon(CommandIcon(kToolButtons[tool].icon));
        button->setToolTip(tr(kToolButtons[tool].tip));
        button->setCheckable(true);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, tool] { OnToolButton(tool); });
        m_buttons[tool] = button;
        layout->addWidget(button);
    }
    m_kinds = new QComboBox(this);
    for (const char* name : kKindNames)
        m_kinds->addItem(QString::fromUtf8(name));
    m_kinds->setCurrentIndex(m_nCrossKind);
    layout->addWidget(m_kinds);
    // Qt emits activated only for a choice by the user, so SetColorIndex moves the box without
    // dropping the bar's own colour.
    connect(m_colours, &QComboBox::activated, this, [this](int index) {
        m_color.m_nColor = kNoColour;
        m_nColorIndex = index;
        GiveFocusToView();
    });
    connect(m_kinds, &QComboBox::activated, this, &CCrossStitchDlgBar::OnCrossKindChange);
    ShowToolState();
}

void CCrossStitchDlgBar::SetColorIndex(int index)
{
    m_nColorIndex = std::clamp(index, 0, CCrossStitchWalk::kMostToolColours);
    m_colours->setCurrentIndex(m_nColorIndex);
}

int CCrossStitchDlgBar::Mode() const
{
    switch (m_nTool) {
    case kPointTool:
        return CrossTool::kPaint;
    case kLineTool:
        return CrossTool::kLine;
    case kFillTool:
        return CrossTool::kOutline;
    case kSegmentTool:
        return CrossTool::kSingleLeg;
    default:
        return CrossTool::kNone;
    }
}

bool CCrossStitchDlgBar::AltHeld() const
{
    return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
}

void CCrossStitchDlgBar::OnToolButton(int tool)
{
    // A second click on the active tool switches it off and leaves the focus where it is.
    if (m_nTool == tool) {
        m_nTool = kNoTool;
    } else {
        m_nTool = tool;
        GiveFocusToView();
    }
    // A checkable button has already toggled itself by now; setting all four from m_nTool also
    // releases the previous one.
    ShowToolState();
}

void CCrossStitchDlgBar::OnCrossKindChange(int kind)
{
    const int previous = std::exchange(m_nCrossKind, kind);
    QWidget* view = m_view ? m_view() : nullptr;
    // Going from kind 2 to 3 needs no repaint, but 3 to 4 or 4 to 0 does.
    if (view && previous != kind && (previous >= kFirstPartCellKind || kind >= kFirstPartCellKind))
        view->update();
}

void CCrossStitchDlgBar::ShowToolState()
{
    for (int tool = 0; tool < static_cast<int>(m_buttons.size()); ++tool)
        m_buttons[tool]->setChecked(m_nTool == tool);
}

void CCrossStitchDlgBar::GiveFocusToView()
{
    if (QWidget* view = m_view ? m_view() : nullptr)
        view->setFocus();
}

void CCrossStitchDlgBar::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        GiveFocusToView();
}

void CCrossStitchDlgBar::ExchangeColor(CPropManagerBase& manager, COutlines& object)
{
    manager.BeginGroup("Color", true);
    manager.SetSection("color.");
    std::string text;
    if (m_nColorIndex == 0) {
        text = "*UNKNOWN*";
    } else if (m_nColorIndex - 1 < object.GetColorCount() || m_color.m_nColor == kNoColour) {
        const CColorInfo* colour = object.GetColorInfo(std::min(m_nColorIndex - 1, object.GetColorCount() - 1));
        text = ColourText(colour ? colour->m_nColor : 0);
        m_color.m_nColor = kNoColour;
    } else {
        text = ColourText(m_color.m_nColor);
    }
    manager.SetStringByName("RGB", text);
}

} // namespace corvantia
