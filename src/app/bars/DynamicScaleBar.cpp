/*
 * Shows either the selection's size fields or a one-line message, and writes edited fields back to
 * the selected objects. SetPropertyManager makes the choice from the manager, the document's edit
 * mode and the view's tool state, and keeps it in m_showsSize. The message label is handled
 * directly by its window id, outside the key-based control states, so its geometry and visibility
 * are set after the general layout and refresh. Clicks on width or height open a separate popup
 * that receives the same manager and document.
 */
#include "app/bars/DynamicScaleBar.h"

#include "app/bars/DynamicScalePctPopup.h"
#include "app/panels/PropertyBinding.h"
#include "app/panels/SelectionProperties.h"
#include "document/Oru4Doc.h"

#include <QLabel>

namespace corvantia {
namespace {

constexpr int kSpacerWidth = 10;
// Just a starting width: PlaceControls stretches the label to the width of the content.
constexpr int kMessageWidth = 5;
constexpr int kMessageHeight = 15;
constexpr const char* kMessageText = " \r\n ";
/// The measurement kinds of the fields.
constexpr int kDesignSize = 6;
constexpr int kCount = 14;

const NumberEditRange kSizeRange{100.0, 1.0, 1000000.0, 0, kDesignSize, 100.0, 1.0};
const NumberEditRange kCountRange{100.0, 0.0, 100000000.0, 0, kCount, 1.0, 1.0};

} // namespace

CDynamicScaleBar::CDynamicScaleBar(QWidget* parent) : CDynamicPropertyBar(parent)
{
    m_smallFont.setFamily(kSmallFontFace);
    m_smallFont.setPointSize(kSmallFontPoints);
    m_smallFont.setWeight(QFont::Normal);
}

// The answer depends on m_bSmallFont, which BuildControls raises around the message label alone.
QFont CDynamicScaleBar::GetControlFont() const
{
    return m_bSmallFont ? m_smallFont : m_normalFont;
}

void CDynamicScaleBar::BuildControls()
{
    BeginRow({}, {}, 0);
    AddPlaceholder(kSpacerKey, kSpacerWidth, 0);
    BeginRow({}, {}, 0);
    AddNumberEdit(kSelectionWidthKey, "W:", {}, kSizeRange);
    AddNumberEdit(kSelectionHeightKey, "H:", {}, kSizeRange);
    AddNumberEdit(kStitchCountKey, "Stitch Count:", {}, kCountRange, true);
    m_bSmallFont = true;
    // The id is kept so that the label's window can be found later; the flag must be lowered again
    // before other controls ask for their font.
    m_messageId = AddStatic(kMessageKey, kMessageText, kMessageWidth, kMessageHeight)->labelId;
    m_bSmallFont = false;
    EndGroup();
    EndGroup();
    MakeClickable(kSelectionWidthKey);
    MakeClickable(kSelectionHeightKey);
}

// The base class fits the bar first, then the label is widened. With content 420 wide, a label of
// 5 by 15 becomes 420 by 15 at the same position. It stays hidden until SetPropertyManager decides
// what to show.
void CDynamicScaleBar::PlaceControls()
{
    CDynamicPropertyBar::PlaceControls();
    if (QWidget* message = Window(m_messageId)) {
        const QRect place = message->geometry();
        message->setGeometry(place.left(), place.top(), ContentExtent().width(), place.height());
        message->hide();
    }
}

void CDynamicScaleBar::SetPropertyManager(CPropManagerBase* manager, COru4Doc* document)
{
    CDynamicPropertyBar::SetPropertyManager(manager, document);
    ResetControlState();
    const int mode = document ? document->GetEditMode() : kNoEditMode;
    // While the view's outline tools draw a line the bar shows the prompt instead of the selection's size.
    m_showsSize = manager && mode != kNoEditMode && mode != kDirectionLineMode && mode != kSpliceLineMode
        && CurrentToolState().kind != kOutlineToolState;
    m_disableModeOverride = kCollapseWhenDisabled;
    if (m_showsSize) {
        LoadGroups(*this, *manager, {kScaleGroup});
        // The fields are switched on after loading, whether or not the scale group defines a
        // property for each.
        for (const char* key : {kSelectionWidthKey, kSelectionHeightKey, kStitchCountKey, kSpacerKey})
            SetControlState(key, 1, false);
    } else {
        for (const char* key : {kSpacerKey, kMessageKey})
            SetControlState(key, 1, false);
    }
    RefreshControl();
    // Comes after the refresh so that this call has the final say on the label's visibility.
    if (QWidget* message = Window(m_messageId))
        message->setVisible(!m_showsSize);
}

void CDynamicScaleBar::SetMessageText(const std::string& text)
{
    auto* message = qobject_cast<QLabel*>(Window(m_messageId));
    const QString shown = QString::fromStdString(text);
    // Setting the same text again would make the label update for nothing, so equal text is
    // skipped.
    if (message && message->text() != shown)
        message->setText(shown);
}

void CDynamicScaleBar::OnValueChanged(const std::string& key)
{
    if (!m_manager || !m_document)
        return;
    // Searches the scale group by name, since this bar does not call ShowGroup, which fills the
    // list that the base class's lookup relies on.
    CValueDef* definition = FindDefinition(*m_manager, {kScaleGroup}, key);
    if (definition && ReadControl(*this, key, *definition))
        ApplySelectionProperties(*m_document, *m_manager, {key});
}

void CDynamicScaleBar::OnControlClicked(const std::string& key, QWidget* control)
{
    if (key != kSelectionWidthKey && key != kSelectionHeightKey)
        return;
    // The popup opens at the control's lower left corner in screen coordinates: a control 22 high
    // at (300, 40) gives (300, 62).
    const QPoint corner = control->mapToGlobal(QPoint(0, control->height()));
    auto* popup = new CDynamicScalePctPopup;
    // When Open refuses, the popup is still owned here and has to be deleted.
    if (!popup->Open(corner.x(), corner.y(), control, m_manager, m_document, nullptr))
        delete popup;
}

} // namespace corvantia
