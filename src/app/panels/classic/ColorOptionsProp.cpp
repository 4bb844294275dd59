/*
 * Edits the palette bar's settings, kept in the profile, together with the colour count of the
 * palette in the page context's defaults. The first activation loads both into one set of values
 * and shows them. Apply reads the controls back, writes the profile, tells the document's views
 * and, if the count differs, changes the palette as an undo step. Save As Default carries just the
 * count, to the context's and the application's defaults. Both ways of changing the count build
 * the undo action first, set the count next and commit last.
 */
#include "app/panels/classic/ColorOptionsProp.h"

#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace corvantia {

namespace {

/// The settings as a new profile has them.
constexpr int kDefaultAutoIncrement = 0;
constexpr int kDefaultLeftClick = CColorOptionsProp::kToggleShown;
constexpr int kDefaultButtonShown = 1;

SettingsProfile& Profile()
{
    return CurrentHost().Profile();
}

/// Records the change of the palettes' count as one undo step of the document, telling every view to redraw in
/// full (the hint names no single colour).
void CommitCount(COru4Doc& document, std::unique_ptr<CActionPrjDefaults> action)
{
    // Must run after the new count is set and before the document takes the action over on the
    // next line.
    action->Commit();
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintColorChanged);
}

} // namespace

CColorOptionsProp::CColorOptionsProp() : COru4PropertyPage(kPageId, kCaption)
{
    // It takes no arguments, so the same handler fits the buttons, the radio group and the spin
    // box, whose signals carry different ones.
    const auto changed = [this] { SetModified(); };

    auto* window = new QGroupBox("Window Settings", this);
    auto* windowLayout = new QVBoxLayout(window);
    m_backgroundButton = new QCheckBox("Show &background color button", window);
    m_walkButton = new QCheckBox("Show &walk color button", window);
    windowLayout->addWidget(m_backgroundButton);
    windowLayout->addWidget(m_walkButton);

    auto* click = new QGroupBox("Left Button Click", this);
    auto* clickLayout = new QVBoxLayout(click);
    m_leftClick = new QButtonGroup(this);
    // The ids run 0, 1, 2 in the order of the texts and are stored in the profile as they are, so
    // that order must stay in step with LeftClick.
    int value = kToggleShown;
    for (const char* text : {"&Toggles color show state", "&Displays color selection", "Does &nothing"}) {
        auto* radio = new QRadioButton(text, click);
        m_leftClick->addButton(radio, value++);
        clickLayout->addWidget(radio);
    }

    auto* select = new QGroupBox("Select Settings", this);
    auto* selectLayout = new QVBoxLayout(select);
    m_autoIncrement = new QCheckBox("Automatically &increment color index after apply", select);
    selectLayout->addWidget(m_autoIncrement);

    auto* wrap = new QGroupBox("Color Wrap", this);
    auto* wrapLayout = new QHBoxLayout(wrap);
    m_count = new QSpinBox(wrap);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setRange(kFewestColours, kMostColours);
    auto* wrapped = new QLabel("Colors wrapped", wrap);
    wrapped->setBuddy(m_count);
    wrapLayout->addWidget(m_count);
    wrapLayout->addWidget(wrapped);
    wrapLayout->addStretch();

    m_saveAsDefault = new QPushButton(COru4VisualObjPropPage::kSaveAsDefaultText, this);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* group : {static_cast<QWidget*>(window), static_cast<QWidget*>(click), static_cast<QWidget*>(select),
             static_cast<QWidget*>(wrap)})
        layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveAsDefault);
    layout->addLayout(buttons);
    layout->addStretch();

    for (QAbstractButton* box : {m_backgroundButton, m_walkButton, m_autoIncrement})
        connect(box, &QAbstractButton::clicked, this, changed);
    connect(m_leftClick, &QButtonGroup::idClicked, this, changed);
    // Unlike clicked and idClicked, which setChecked does not emit, valueChanged also follows
    // changes made by code.
    connect(m_count, &QSpinBox::valueChanged, this, changed);
    connect(m_saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
}

int CColorOptionsProp::PaletteCount(const CPrjDefaults& defaults)
{
    return defaults.LogicalPalette.GetNumColors();
}

bool CColorOptionsProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // Later activations end here, so edits not yet applied survive a change of tab.
    if (m_bActivated)
        return true;
    Load();
    UpdateData(false);
    m_nModified = kUnmodified;
    NotifySheet();
    m_bActivated = true;
    return true;
}

void CColorOptionsProp::Load()
{
    const SettingsProfile& profile = Profile();
    m_values.autoIncrement = profile.GetInt(kSection, kAutoIncrementKey, kDefaultAutoIncrement);
    m_values.leftClick = profile.GetInt(kSection, kLeftClickKey, kDefaultLeftClick);
    m_values.backgroundButton = profile.GetInt(kSection, kBackgroundButtonKey, kDefaultButtonShown);
    m_values.walkButton = profile.GetInt(kSection, kWalkButtonKey, kDefaultButtonShown);
    const CPrjDefaults* defaults = PageContext().defaults;
    // Without defaults the count is 0, which UpdateData shows as 1.
    m_values.colours = defaults ? PaletteCount(*defaults) : 0;
}

bool CColorOptionsProp::UpdateData(bool save)
{
    Values& v = m_values;
    if (!save) {
        // Stays in force to the end of this branch: setMaximum and setValue can both emit
        // valueChanged, which would mark the page modified.
        const QSignalBlocker quiet(m_count);
        m_autoIncrement->setChecked(v.autoIncrement != 0);
        m_backgroundButton->setChecked(v.backgroundButton != 0);
        m_walkButton->setChecked(v.walkButton != 0);
        // A stored value other than 0, 1 or 2 has no radio, and the selection then stays as it is.
        if (QAbstractButton* radio = m_leftClick->button(v.leftClick))
            radio->setChecked(true);
        // A palette that already holds more colours than the arrows reach keeps its count.
        m_count->setMaximum(std::max(kMostColours, v.colours));
        // The maximum is set first because a spin box clamps its value to the range: for a palette
        // of 200 colours the limit rises to 200 and 200 is shown, while a palette of 12 puts the
        // limit back to 150.
        m_count->setValue(std::max(kFewestColours, v.colours));
        return true;
    }
    v.autoIncrement = m_autoIncrement->isChecked() ? 1 : 0;
    v.backgroundButton = m_backgroundButton->isChecked() ? 1 : 0;
    v.walkButton = m_walkButton->isChecked() ? 1 : 0;
    // The radio's id is the stored value itself; checkedId answers -1 while no radio is selected.
    v.leftClick = m_leftClick->checkedId();
    // A palette never wraps after no colour at all.
    v.colours = std::max(kFewestColours, m_count->value());
    return true;
}

void CColorOptionsProp::WriteSettings() const
{
    SettingsProfile& profile = Profile();
    profile.WriteInt(kSection, kAutoIncrementKey, m_values.autoIncrement);
    profile.WriteInt(kSection, kLeftClickKey, m_values.leftClick);
    profile.WriteInt(kSection, kBackgroundButtonKey, m_values.backgroundButton);
    profile.WriteInt(kSection, kWalkButtonKey, m_values.walkButton);
}

bool CColorOptionsProp::OnApply()
{
    CPageContext& context = PageContext();
    if (IsModified()) {
        if (!UpdateData(true))
            return false;
        // The profile is written before the hint goes out, so a view that reads it in response
        // finds the new settings.
        WriteSettings();
        if (context.document) {
            COru4Doc& document = *context.document;
            document.UpdateViews(nullptr, HintColorSettingsChanged);
            // Changing a check box alone leaves the counts equal and adds no undo step; going from
            // 12 to 15 adds one.
            if (context.defaults && m_values.colours != PaletteCount(*context.defaults)) {
                auto action = std::make_unique<CActionPrjDefaults>(document);
                context.defaults->LogicalPalette.SetNumColors(m_values.colours);
                CommitCount(document, std::move(action));
            }
        }
    }
    // Clears the modified state, also when there was no document and just the profile was written.
    return COru4PropertyPage::OnApply();
}

void CColorOptionsProp::OnSaveAsDefault()
{
    CPageContext& context = PageContext();
    if (!UpdateData(true) || !context.document || !context.defaults)
        return;
    CPrjDefaults* application = ApplicationPageDefaults();
    const int count = m_values.colours;
    // Both records must already hold the count to end here: with 20 on the page and in the context
    // but 12 in the application's record, the call goes on. Without an application record the
    // context's count alone decides.
    if (count == PaletteCount(*context.defaults) && (!application || count == PaletteCount(*application)))
        return;
    COru4Doc& document = *context.document;
    // The action is given the application's record as well, so a single undo step covers both
    // palettes.
    auto action = std::make_unique<CActionPrjDefaults>(document, application);
    if (application)
        application->LogicalPalette.SetNumColors(count);
    context.defaults->LogicalPalette.SetNumColors(count);
    // The page's modified state is left alone, so the other settings can still reach the profile
    // through Apply.
    CommitCount(document, std::move(action));
}

} // namespace corvantia
