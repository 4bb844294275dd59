/*
 * Shows a colour on a tool button and lets the user replace it from a drop-down menu. Both menu
 * entries end in Choose, which stores the colour through SetColor and then calls onChosen.
 * SetColor alone reports nothing, so code can load a value without it looking like a user's
 * choice. Painting tells apart three states: no colour, the default entry and a real colour.
 */
#include "app/panels/ColorPickerButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace corvantia {

namespace {

constexpr int kSwatchInset = 4;
/// Room for the drop-down arrow at the right of the button.
constexpr int kArrowRoom = 14;
constexpr double kSmallestPointSize = 5.0;

// Red sits in the lowest byte: 0x00112233 has red 0x33, green 0x22 and blue 0x11. The top byte is
// ignored.
QColor QtColor(std::uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The top byte stays zero, so a picked colour can never equal kDefaultColor or kEmpty.
std::uint32_t BgrOf(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8)
        | (static_cast<std::uint32_t>(colour.blue()) << 16);
}

} // namespace

CColorPickerButton::CColorPickerButton(int option, QWidget* parent) : QToolButton(parent), m_option(option)
{
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    menu->addAction(DefaultText(), this, [this] { Choose(kDefaultColor); });
    menu->addSeparator();
    menu->addAction("More Colors...", this, [this] { ChooseOther(); });
    setMenu(menu);
}

const char* CColorPickerButton::DefaultText() const
{
    return m_option == kNoColor ? "No Color" : "Automatic";
}

void CColorPickerButton::SetColor(std::uint32_t color)
{
    if (color == m_color)
        return;
    m_color = color;
    setToolTip(m_color == kDefaultColor ? DefaultText() : QString());
    update();
}

void CColorPickerButton::Choose(std::uint32_t color)
{
    // SetColor returns early for an unchanged colour, but onChosen is still called, so choosing
    // the same colour again is reported too.
    SetColor(color);
    if (onChosen)
        onChosen();
}

void CColorPickerButton::ChooseOther()
{
    // The two special values are not real colours, so the dialog starts at white for them.
    const QColor start = IsEmpty() || m_color == kDefaultColor ? QColor(Qt::white) : QtColor(m_color);
    const QColor chosen = QColorDialog::getColor(start, this);
    // A cancelled dialog returns an invalid colour, which changes and reports nothing.
    if (chosen.isValid())
        Choose(BgrOf(chosen));
}

void CColorPickerButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (IsEmpty())
        return;
    // The right side gives up 4 + 14 pixels, so a button of 65 by 24 has a swatch of 43 by 16.
    const QRect swatch = rect().adjusted(kSwatchInset, kSwatchInset, -kSwatchInset - kArrowRoom, -kSwatchInset);
    if (m_color == kDefaultColor) {
        // The default entry's name, in a font small enough to fit the swatch.
        QFont font = painter.font();
        // Shrinks by half a point until the text fits, but stops at 5 points even if it is still
        // too wide.
        while (font.pointSizeF() > kSmallestPointSize
            && QFontMetrics(font).horizontalAdvance(DefaultText()) > swatch.width())
            font.setPointSizeF(font.pointSizeF() - 0.5);
        painter.setFont(font);
        painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Mid));
        painter.drawText(swatch, Qt::AlignCenter, DefaultText());
        return;
    }
    painter.fillRect(swatch, isEnabled() ? QtColor(m_color) : palette().color(QPalette::Mid));
    painter.setPen(palette().color(QPalette::Shadow));
    // A one-pixel outline extends one pixel beyond its rectangle at the right and bottom, hence
    // the -1.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

} // namespace corvantia
