/*
 * Turns a table of control descriptions into child widgets of a window. CreateDialogControls makes
 * the widget for each entry, then gives it the font, the place converted from dialog units with
 * that same font, and the id. The parent owns the widgets, so nothing is handed back.
 */
#include "app/panels/DialogTemplate.h"

#include "app/panels/DynamicControls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvantia {

namespace {

/// The text whose mean advance is a font's average character width.
constexpr const char* kAverageSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kHalfSampleLength = 26;
constexpr int kHorizontalUnitsPerCharacter = 4;
constexpr int kVerticalUnitsPerLine = 8;

QWidget* CreateControl(QWidget& parent, const DialogControl& control)
{
    const QString text = QString::fromUtf8(control.text ? control.text : "");
    switch (control.kind) {
    case DialogControlKind::GroupBox:
        return new QGroupBox(text, &parent);
    case DialogControlKind::CheckBox:
        return new QCheckBox(text, &parent);
    case DialogControlKind::CheckBoxTextLeft: {
        auto* box = new QCheckBox(text, &parent);
        box->setLayoutDirection(Qt::RightToLeft);
        return box;
    }
    case DialogControlKind::Text:
    case DialogControlKind::TextRight: {
        auto* label = new QLabel(text, &parent);
        if (control.kind == DialogControlKind::TextRight)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    }
    case DialogControlKind::Edit:
    case DialogControlKind::EditRight: {
        auto* edit = new QLineEdit(text, &parent);
        if (control.kind == DialogControlKind::EditRight)
            edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    case DialogControlKind::PushButton:
        return new QPushButton(text, &parent);
    }
    // Each listed kind returns above. The caller uses the result without a null check, so a new
    // kind needs its own case.
    return nullptr;
}

} // namespace

// A sample advance of 364 pixels gives 364 / 26 = 14, then (14 + 1) / 2 = 7 as the average width.
// Sizes come from converted edges, so that neighbours meet: at width 7, a control at x = 1 with
// width 1 runs from 1 to 3, where one at x = 2 begins. Converting the width alone would leave a
// gap.
QRect DialogUnitsToPixels(const QRect& units, const QFont& font)
{
    const QFontMetrics metrics(font);
    // The mean advance of the sample, rounded to the nearest pixel.
    const int average = (metrics.horizontalAdvance(kAverageSample) / kHalfSampleLength + 1) / 2;
    const int height = metrics.height();
    const auto across = [average](int value) { return value * average / kHorizontalUnitsPerCharacter; };
    const auto down = [height](int value) { return value * height / kVerticalUnitsPerLine; };
    const int left = across(units.x());
    const int top = down(units.y());
    return QRect(left, top, across(units.x() + units.width()) - left, down(units.y() + units.height()) - top);
}

void CreateDialogControls(QWidget& parent, std::span<const DialogControl> controls, const QFont& font)
{
    for (const DialogControl& control : controls) {
        QWidget* window = CreateControl(parent, control);
        window->setFont(font);
        window->setGeometry(DialogUnitsToPixels(control.place, font));
        window->setProperty(CDynamicControls::kControlIdProperty, control.id);
        // The controls inside a frame are its siblings, not its children, so the frame goes
        // beneath them.
        if (control.kind == DialogControlKind::GroupBox)
            window->lower();
        // A child added to a window that is already visible stays hidden until it is shown.
        window->show();
    }
}

} // namespace corvantia
