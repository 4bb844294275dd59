/*
 * Builds a bar with two read-only text fields and an editable zoom box, and keeps them in step
 * with the active design view. Positions come in through ShowPosition, which converts points to
 * the cursor unit and writes two-line texts. Zoom runs both ways: SetZoomText puts the view's
 * percentage into the box, and OnValueChanged reads the box and drives the view. The record
 * pointers are null until BuildControls has run, so both display methods return early before that.
 */
#include "app/bars/DynamicStatusBar.h"

#include "app/frame/MainFrameInterface.h"
#include "app/view/Oru4View.h"
#include "platform/units/Measurements.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace corvantia {

namespace {

constexpr int kFieldStyleWidth = 15;
constexpr int kFieldStyleHeight = 15;
constexpr int kLeadingGap = 10;
constexpr int kZoomBoxWidth = 53;
constexpr int kZoomBoxHeight = 160;
constexpr int kZoomListWidth = 100;

// BuildControls creates the labels with these samples so that they are sized for a sign and five
// digits per line; real texts replace them later.
constexpr const char* kCursorSizingText = "X: -12345\r\nY: -67890";
constexpr const char* kSegmentSizingText = "L:z12345\r\nA: 123°";
constexpr const char* kNoSegmentText = "L: \r\nA:";

struct ZoomItem {
    const char* name;
    int value;
};
// The names are also what ChosenItemValue compares the box's text with. The fit items carry
// negative values, which no percentage within the typed range can equal.
constexpr std::array kZoomItems{ZoomItem{"4000", 4000}, ZoomItem{"2000", 2000}, ZoomItem{"1000", 1000},
    ZoomItem{"800", 800}, ZoomItem{"600", 600}, ZoomItem{"400", 400}, ZoomItem{"200", 200}, ZoomItem{"100", 100},
    ZoomItem{"FitDesign", CDynamicStatusBar::kFitDesign}, ZoomItem{"FitSelection", CDynamicStatusBar::kFitSelection}};

// Output beyond 127 characters is cut off, not overrun. The arguments go through C varargs, so
// each must match its conversion exactly: an int for %d, a double for %g.
template <typename... Args> std::string Format(const char* format, Args... args)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

/// The fields keep Windows line breaks in their texts; a label breaks at the line feed alone.
QString Shown(const std::string& text)
{
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

/// The text read as a decimal integer, as far as it goes.
int LeadingInteger(const std::string& text)
{
    // Parsing stops at the first character that is not part of the number: "150%" gives 150, while
    // "abc" and an empty text give 0, which is below kMinTypedZoom.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Null when there is no frame, no active design view or a view of another type, so callers test
// the result.
COru4View* ActiveDesignView()
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    return frame ? dynamic_cast<COru4View*>(frame->GetActiveDesignView()) : nullptr;
}

} // namespace

// The measurements are held by reference and must outlive the bar.
CDynamicStatusBar::CDynamicStatusBar(const CMeasurements& units, QWidget* parent)
    : CDynamicPropertyBar(parent), m_units(units)
{
    m_smallFont.setFamily(kSmallFontFace);
    m_smallFont.setPointSize(kSmallFontPoints);
    m_smallFont.setWeight(QFont::Normal);
    m_smallFont.setStyleHint(QFont::SansSerif);
    setObjectName("StatusZoomBar");
}

// The answer changes during building: the small font applies only while m_bSmallFont is set, which
// BuildControls does around the two position fields.
QFont CDynamicStatusBar::GetControlFont() const
{
    return m_bSmallFont ? m_smallFont : CDynamicPropertyBar::GetControlFont();
}

void CDynamicStatusBar::BuildControls()
{
    m_disableModeOverride = kGrey;
    BeginRow({}, {}, 0);
    AddPlaceholder({}, kLeadingGap, 0);
    m_bSmallFont = true;
    m_pCursor = AddStatic(kCursorKey, kCursorSizingText, kFieldStyleWidth, kFieldStyleHeight);
    m_pSegment = AddStatic(kSegmentKey, kSegmentSizingText, kFieldStyleWidth, kFieldStyleHeight);
    m_bSmallFont = false;
    for (Record* field : {m_pCursor, m_pSegment})
        if (auto* label = qobject_cast<QLabel*>(Window(field->labelId))) {
            // Two sunken lines that never wrap; the sizing text gave the label its size.
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setWordWrap(false);
            // The frame takes its width from inside the label, so the label grows by it on both
            // sides, plus 2 pixels across. With a frame width of 1, 100 x 30 becomes 104 x 32. The
            // frame style must be set first, because frameWidth() depends on it.
            label->resize(label->width() + 2 * label->frameWidth() + 2, label->height() + 2 * label->frameWidth());
            label->setText(Shown(label->text().toStdString()));
        }
    AddStatic({}, " Zoom:", kFieldStyleWidth, kFieldStyleHeight);
    m_pZoom = AddComboBox(kZoomKey, {}, kZoomBoxWidth, kZoomBoxHeight, false, false);
    if (auto* combo = qobject_cast<QComboBox*>(Window(m_pZoom->controlId))) {
        // Without this, Qt would add each typed percentage to the list when Enter is pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (QLineEdit* edit = combo->lineEdit())
            edit->setAlignment(Qt::AlignRight);
        // The open list is wider than the box (100 against 53) to leave room for the names of the
        // fit items.
        combo->view()->setMinimumWidth(kZoomListWidth);
    }
    AddStatic({}, "%", kFieldStyleWidth, kFieldStyleHeight);
    EndGroup();
}

// Appends names and values in pairs, so equal positions belong together. Any other key leaves both
// lists as they were.
int CDynamicStatusBar::GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    if (key == kZoomKey)
        for (const ZoomItem& item : kZoomItems) {
            names.emplace_back(item.name);
            values.push_back(item.value);
        }
    return 1;
}

void CDynamicStatusBar::SetFieldText(Record* field, const std::string& text)
{
    if (!field)
        return;
    SetControlState(field->key, 1, false);
    if (auto* label = qobject_cast<QLabel*>(Window(field->labelId))) {
        label->setText(Shown(text));
        label->setEnabled(true);
    }
}

void CDynamicStatusBar::ShowPosition(int x, int y, double length, int angle)
{
    if (!IsBuilt())
        return;
    const double shownX = m_units.FromPoints(PV_CURSOR, x, nullptr, false);
    const double shownY = m_units.FromPoints(PV_CURSOR, y, nullptr, false);
    // %g prints six significant digits and drops trailing zeros: 12.50 shows as 12.5, and 1234567
    // as 1.23457e+06.
    SetFieldText(m_pCursor, Format("X: %g\r\nY: %g", shownX, shownY));
    // A negative length is what callers pass for "no segment" too.
    if (length == DBL_MAX || length < 0 || angle == INT_MAX) {
        SetFieldText(m_pSegment, kNoSegmentText);
        return;
    }
    const double shownLength = m_units.FromPoints(PV_CURSOR, length, nullptr, false);
    // The angle is padded to three places, so 45 appears as " 45°".
    SetFieldText(m_pSegment, Format("L: %g\r\nA: %3d", shownLength, angle) + "°");
}

void CDynamicStatusBar::SetZoomText(int percent)
{
    if (!IsBuilt() || !m_pZoom)
        return;
    const std::string text = Format("%d", percent);
    // The stored value and the visible text are both set, since OnValueChanged reads the stored
    // one. The edit text can hold a percentage that is not in the list, such as 137.
    SetStringValue(kZoomKey, text, percent, true, 0);
    if (auto* combo = qobject_cast<QComboBox*>(Window(m_pZoom->controlId))) {
        combo->setEnabled(true);
        combo->setEditText(QString::fromStdString(text));
    }
}

std::string CDynamicStatusBar::FieldText(const std::string& key) const
{
    const Record* field = FindControl(key);
    const auto* label = field ? qobject_cast<QLabel*>(Window(field->labelId)) : nullptr;
    // Reverses Shown. text() returns a copy, so the replacement leaves the label itself unchanged.
    return label ? label->text().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString() : std::string();
}

// Only an exact name matches: "FitDesign" gives -3, "200" gives 200, and a typed "150" gives
// INT_MAX.
int CDynamicStatusBar::ChosenItemValue() const
{
    const std::string text = GetStringValue(kZoomKey);
    for (const ZoomItem& item : kZoomItems)
        if (text == item.name)
            return item.value;
    return INT_MAX;
}

// Takes a fit item by its value and everything else by its leading number. "FitDesign" parses as 0
// but skips the range check because fit is true; "2000" passes it and goes to SetZoom; "7" lies
// below the minimum of 8 and is replaced by the view's own zoom.
void CDynamicStatusBar::OnValueChanged(const std::string& key)
{
    if (key != kZoomKey)
        return;
    const int value = ChosenItemValue();
    const int number = LeadingInteger(GetStringValue(kZoomKey));
    const bool fit = value == kFitDesign || value == kFitSelection;
    COru4View* view = ActiveDesignView();
    if (!view)
        return;
    if (!fit && (number < kMinTypedZoom || number > kMaxTypedZoom)) {
        // The view keeps its zoom, and the box shows it again in place of what was typed.
        SetZoomText(view->GetZoomPercent());
        return;
    }
    if (value == kFitDesign) {
        view->FitWindow();
        // Only the view knows what percentage the fit produced, so it is read back and takes the
        // place of the item's name in the box.
        SetZoomText(view->GetZoomPercent());
    } else if (value == kFitSelection) {
        view->FitSelection();
        SetZoomText(view->GetZoomPercent());
    } else {
        view->SetZoom(number);
    }
}

void CDynamicStatusBar::SetPropertyManager(CPropManagerBase* manager, COru4Doc* document)
{
    CDynamicPropertyBar::SetPropertyManager(manager, document);
    ResetControlState();
    if (document) {
        // The zoom comes from the active design view; the document passed in only decides whether
        // there is anything to show. The position restarts at the origin with no segment, even
        // when no design view is active.
        if (COru4View* view = ActiveDesignView())
            SetZoomText(view->GetZoomPercent());
        ShowPosition(0, 0, DBL_MAX, INT_MAX);
    }
    RefreshControl();
}

} // namespace corvantia
