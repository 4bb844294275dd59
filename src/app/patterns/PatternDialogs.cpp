/*
 * Implements the dialogs that list, save and rename the library's patterns. The list dialog fills
 * a combo with pointers to customs that the library owns, so it refills or drops entries whenever
 * the library changes. The save dialog keeps its answers in members: TakeValues reads the controls
 * into them, ShowValues writes them back, and accept() checks them before the dialog closes. It
 * clears the way for a same-named pattern but leaves the saving itself to its caller. The rename
 * dialog merely returns the typed name.
 */
#include "app/patterns/PatternDialogs.h"

#include "app/patterns/CustomCombos.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomSave.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "styles/TieParams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace corvantia {

namespace {

constexpr const char* kEnterName = "Please enter a name for the custom shape.";
constexpr const char* kReplaceExisting = "File already exists.  Replace it?";
constexpr const char* kSettingsSection = "Settings";
// While this setting is 0 or absent, the save dialog hides its two extra check boxes and both
// answers read as false.
constexpr const char* kCreateMakerShapesKey = "CreateVarnoShapes";
// Indexed by the CustomSaveKind values, which also serve as the radio buttons' ids; a caption
// moved here would label the wrong kind.
constexpr std::array kKindCaptions{"Custom Shape", "Custom Design", "Decorative", "Custom Tie"};
constexpr const char* kSequinShapeCaption = "Sequin Shape";
constexpr const char* kSequinStitchCaption = "Sequin Stitch";
/// The rename dialog stands this far right of the entry it renames.
constexpr int kRenameOffset = 16;

// The library keeps ownership; the pointers are good only until it deletes the custom they point
// to.
std::vector<CCustom*> ListedCustoms(const CCustomFactory& library, bool specialStitches)
{
    std::vector<CCustom*> customs;
    if (specialStitches)
        for (const auto& stitch : library.SpecialStitches())
            customs.push_back(stitch.get());
    else
        for (const auto& fill : library.PatternFills())
            customs.push_back(fill.get());
    return customs;
}

} // namespace

// One dialog serves both lists: specialStitches selects the library list, the picker and the
// editor call, while the derived classes supply only that flag and the texts.
CEditCustomsDlg::CEditCustomsDlg(COru4Doc* document, CCustomFactory& library, bool specialStitches,
    const QString& title, const QString& label, const QString& pickerText, QWidget* parent)
    : QDialog(parent), m_document(document), m_library(library), m_bSpecialStitches(specialStitches)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    m_combo = new QComboBox(this);
    m_combo->setMinimumContentsLength(30);
    row->addWidget(m_combo, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_picker = new QPushButton(pickerText, this);
    m_delete = new QPushButton(tr("&Delete"), this);
    m_edit = new QPushButton(tr("&Edit..."), this);
    auto* close = new QPushButton(tr("&Close"), this);
    for (QPushButton* button : {m_picker, m_delete, m_edit, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &CEditCustomsDlg::UpdateButtons);
    connect(m_picker, &QPushButton::clicked, this, &CEditCustomsDlg::PickByPicture);
    connect(m_delete, &QPushButton::clicked, this, &CEditCustomsDlg::DeleteSelected);
    connect(m_edit, &QPushButton::clicked, this, &CEditCustomsDlg::EditSelected);
    connect(close, &QPushButton::clicked, this, [this] { done(kClosed); });
    Refill();
}

void CEditCustomsDlg::Refill()
{
    m_combo->clear();
    FillCustomCombo(ListedCustoms(m_library, m_bSpecialStitches), *m_combo);
    // QComboBox selects the first entry by itself when an empty list is filled. Clearing that
    // keeps Delete and Edit disabled until the user has picked something.
    m_combo->setCurrentIndex(-1);
    // Called directly because the combo sends no index change when the index was -1 before and
    // still is, as with an empty library.
    UpdateButtons();
}

void CEditCustomsDlg::UpdateButtons()
{
    const bool selected = m_combo->currentIndex() >= 0;
    m_delete->setEnabled(selected);
    m_edit->setEnabled(selected);
}

void CEditCustomsDlg::EditSelected()
{
    CCustom* custom = ComboItemCustom(*m_combo, m_combo->currentIndex());
    if (!custom)
        return;
    // The pattern is loaded before its id is asked for below, so that the id is looked up on a
    // loaded custom.
    if (!custom->IsLoaded())
        custom->LoadPattern();
    CCustomID id;
    // The name alone is the fallback; a custom that has a pattern id replaces the whole value with
    // it.
    id.m_strName = custom->m_strName;
    if (custom->PatternId())
        id = *custom->PatternId();
    const CPrjDefaults* defaults = m_document ? &m_document->GetPrjDefaults() : nullptr;
    CCustomEdit edit;
    if (m_bSpecialStitches)
        edit.EditSpecialStitch(m_library, defaults, &id);
    else
        edit.EditPatternFill(m_library, defaults, &id);
    // The dialog ends as soon as the edit call returns, so its list needs no refill for whatever
    // the edit changed.
    done(kClosed);
}

void CEditCustomsDlg::DeleteSelected()
{
    const int index = m_combo->currentIndex();
    CCustom* custom = ComboItemCustom(*m_combo, index);
    // The entry goes only when the library reports the deletion done. It must go at once then,
    // because it still carries the pointer to the deleted custom.
    if (custom && m_library.DeleteCustom(custom))
        m_combo->removeItem(index);
    // Removing the last entry leaves nothing selected, and the buttons have to follow.
    UpdateButtons();
}

void CEditCustomsDlg::PickByPicture()
{
    // Starts as true, so a picker that leaves the flag untouched leads to a refill and not to a
    // list with outdated pointers.
    bool listChanged = true;
    // The two pickers return different classes, and the conditional needs one common type, hence
    // the casts to the base.
    CCustom* chosen = m_bSpecialStitches
        ? static_cast<CCustom*>(m_library.SelectSpecialStitch(m_document, listChanged))
        : static_cast<CCustom*>(m_library.SelectPatternFill(m_document, listChanged, -1));
    // The refill must come before the choice is selected, as Refill clears the selection. With a
    // changed list and no choice, the dialog is left with nothing selected.
    if (listChanged)
        Refill();
    if (chosen)
        SelectComboItemByData(*m_combo, chosen);
    UpdateButtons();
}

CEditPatternFillDlg::CEditPatternFillDlg(COru4Doc* document, CCustomFactory& library, QWidget* parent)
    : CEditCustomsDlg(
        document, library, false, tr("Edit Pattern Fill"), tr("Pattern:"), tr("Pattern View/Select..."), parent)
{
}

CEditSpecialStitchDlg::CEditSpecialStitchDlg(COru4Doc* document, CCustomFactory& library, QWidget* parent)
    : CEditCustomsDlg(
        document, library, true, tr("Edit Decorative Stitches"), tr("Stitch:"), tr("Stitch View/Select..."), parent)
{
}

// Builds all controls, then fills the categories, adapts the controls to the initial kind and
// shows the members' values. The library may be null: the category list then stays empty and
// accept() looks for no same-named custom. shapeSelection tells whether the objects to save are
// all closed and decides which kind ticking Sequin leads to.
CCustomSaveDlg::CCustomSaveDlg(CCustomFactory* library, bool shapeSelection, QWidget* parent)
    : QDialog(parent), m_library(library), m_bShapeSelection(shapeSelection)
{
    setWindowTitle(tr("Save Custom Shape"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    m_nameEdit = new QLineEdit(this);
    fields->addRow(tr("Name:"), m_nameEdit);
    m_categoryList = new QComboBox(this);
    fields->addRow(tr("Category:"), m_categoryList);
    layout->addLayout(fields);

    auto* kindBox = new QGroupBox(tr("Type"), this);
    auto* kindLayout = new QGridLayout(kindBox);
    m_kinds = new QButtonGroup(this);
    for (int kind = 0; kind < static_cast<int>(kKindCaptions.size()); ++kind) {
        auto* button = new QRadioButton(tr(kKindCaptions[static_cast<std::size_t>(kind)]), kindBox);
        m_kinds->addButton(button, kind);
        // Two buttons to a row: kind 2 lands in row 1, column 0, and kind 3 in row 1, column 1.
        // The four captions fill rows 0 and 1, which leaves row 2 for the sequin box.
        kindLayout->addWidget(button, kind / 2, kind % 2);
    }
    m_sequinBox = new QCheckBox(tr("Sequin"), kindBox);
    kindLayout->addWidget(m_sequinBox, 2, 0);
    layout->addWidget(kindBox);

    auto* tieFields = new QFormLayout;
    m_rotationLabel = new QLabel(tr("Rotation:"), this);
    m_rotationList = new QComboBox(this);
    m_rotationList->addItems({tr("Stitch Direction"), tr("As Digitized")});
    tieFields->addRow(m_rotationLabel, m_rotationList);
    m_tieLabel = new QLabel(tr("Tie:"), this);
    m_tieList = new QComboBox(this);
    m_tieList->addItems({tr("Both"), tr("Tie In"), tr("Tie Off")});
    tieFields->addRow(m_tieLabel, m_tieList);
    layout->addLayout(tieFields);

    m_makerBox = new QCheckBox(tr("Create Varno Shape"), this);
    m_originalBox = new QCheckBox(tr("Create Original Shape"), this);
    layout->addWidget(m_makerBox);
    layout->addWidget(m_originalBox);
    if (CurrentHost().Profile().GetInt(kSettingsSection, kCreateMakerShapesKey, 0) == 0) {
        m_makerBox->hide();
        m_originalBox->hide();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCustomSaveDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // clicked is sent for the user's clicks but not for setChecked, so ShowValues can set the box
    // without starting ToggleSequin again.
    connect(m_sequinBox, &QCheckBox::clicked, this, &CCustomSaveDlg::ToggleSequin);
    // The new kind has to be taken into m_kind first, because the two calls after it read the
    // member and not the buttons.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] {
        TakeValues();
        UpdateKindControls();
        FillCategories();
    });
    FillCategories();
    UpdateKindControls();
    ShowValues();
}

QRadioButton* CCustomSaveDlg::KindButton(int kind) const
{
    return qobject_cast<QRadioButton*>(m_kinds->button(kind));
}

void CCustomSaveDlg::SetName(const std::string& name)
{
    m_name = name;
    ShowValues();
}

void CCustomSaveDlg::SetCategory(const std::string& category)
{
    m_category = category;
    ShowValues();
}

// The categories depend on the kind, so the list is refilled before ShowValues looks for the
// stored category in it.
void CCustomSaveDlg::SetKind(int kind)
{
    m_kind = kind;
    UpdateKindControls();
    FillCategories();
    ShowValues();
}

void CCustomSaveDlg::FillCategories()
{
    // The shown text is remembered because clearing the list loses it. It is selected again if the
    // new kind has a category of that name; otherwise the first one is.
    const QString shown = m_categoryList->currentText();
    m_categoryList->clear();
    if (!m_library)
        return;
    for (const std::string& category : SaveCategories(*m_library, m_kind))
        m_categoryList->addItem(QString::fromStdString(category));
    const int kept = m_categoryList->findText(shown);
    m_categoryList->setCurrentIndex(kept >= 0 ? kept : 0);
}

void CCustomSaveDlg::UpdateKindControls()
{
    using namespace CustomSaveKind;
    // Only shapes and designs that are not sequins are filed under a category, so the list is
    // disabled for stitches, ties and sequin patterns.
    const bool categorised = !m_sequin && (m_kind == kShape || m_kind == kDesign);
    KindButton(kShape)->setText(m_sequin ? tr(kSequinShapeCaption) : tr(kKindCaptions[kShape]));
    KindButton(kDecorativeStitch)->setText(m_sequin ? tr(kSequinStitchCaption) : tr(kKindCaptions[kDecorativeStitch]));
    m_categoryList->setEnabled(categorised);
    // There is no sequin design. ToggleSequin moves the choice to a shape or a stitch, so this
    // button is not left both disabled and checked.
    KindButton(kDesign)->setEnabled(!m_sequin);
    const bool tie = m_kind == kTie;
    m_rotationLabel->setVisible(tie);
    m_rotationList->setVisible(tie);
    m_tieLabel->setVisible(tie);
    m_tieList->setVisible(tie);
}

// Reads every control into the members. Call it before ShowValues wherever the user may have
// typed, or the old values overwrite the input.
void CCustomSaveDlg::TakeValues()
{
    // Blanks around the name are dropped, so a name of spaces alone becomes empty and is refused
    // by accept().
    m_name = m_nameEdit->text().trimmed().toStdString();
    m_category = m_categoryList->currentText().toStdString();
    // checkedId() is -1 when no button is checked; the maximum turns that into kind 0.
    m_kind = std::max(0, m_kinds->checkedId());
    m_sequin = m_sequinBox->isChecked();
    // isVisible() is false for a hidden box and also while the dialog itself is not on screen, so
    // these two answers can be true only if read while it is open.
    m_makerShape = m_makerBox->isVisible() && m_makerBox->isChecked();
    m_original = m_originalBox->isVisible() && m_originalBox->isChecked();
    m_rotation = m_rotationList->currentIndex();
    m_tie = m_tieList->currentIndex();
}

void CCustomSaveDlg::ShowValues()
{
    m_nameEdit->setText(QString::fromStdString(m_name));
    // A category missing from the list leaves the list's present selection as it is.
    if (const int index = m_categoryList->findText(QString::fromStdString(m_category)); index >= 0)
        m_categoryList->setCurrentIndex(index);
    if (QAbstractButton* button = m_kinds->button(m_kind))
        button->setChecked(true);
    m_sequinBox->setChecked(m_sequin);
    m_rotationList->setCurrentIndex(m_rotation);
    m_tieList->setCurrentIndex(m_tie);
}

// Each click on the box chooses the kind anew, whatever was chosen before. Unticking gives a
// shape; ticking gives a shape when all objects are closed and a decorative stitch when they are
// not. A tie chosen earlier thus becomes one of these two.
void CCustomSaveDlg::ToggleSequin()
{
    TakeValues();
    m_kind = !m_sequin      ? CustomSaveKind::kShape
        : m_bShapeSelection ? CustomSaveKind::kShape
                            : CustomSaveKind::kDecorativeStitch;
    UpdateKindControls();
    ShowValues();
}

// Each early return keeps the dialog open with the input intact, so the user can correct the name.
void CCustomSaveDlg::accept()
{
    TakeValues();
    if (m_name.empty()) {
        CurrentPrompts().Tell(kEnterName, PromptIcon::Error);
        return;
    }
    // The callers build their target through the same function from the dialog's sequin, kind and
    // category, so the search covers the place the save will use.
    const CustomSaveTarget target = ChooseSaveTarget(m_sequin, m_kind, m_category);
    CCustom* same = m_library ? FindSameNamedCustom(*m_library, target, m_name) : nullptr;
    if (same) {
        const PromptMessage question{kReplaceExisting, PromptButtons::YesNo, PromptIcon::Error, 0, {}};
        // Any answer but Yes counts as a refusal and returns to the dialog.
        if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
            return;
        // Deleted before the dialog closes, so the caller's save starts after the old custom was
        // dealt with.
        m_library->DeleteCustom(same);
    }
    QDialog::accept();
}

CCustomRenameDlg::CCustomRenameDlg(const QRect& place, const std::string& currentName, QWidget* parent)
    : QDialog(parent), m_place(place)
{
    setWindowTitle(tr("Rename"));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(QString::fromStdString(currentName), this);
    // With the old name selected, typing replaces it outright.
    m_edit->selectAll();
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Can be empty, since OK is not blocked here; RenameChosenShape treats an empty name like a
// cancel.
std::string CCustomRenameDlg::Name() const
{
    return m_edit->text().trimmed().toStdString();
}

void CCustomRenameDlg::showEvent(QShowEvent* event)
{
    // The base handler may position the dialog itself, so the move has to follow it. A place with
    // left 500 and top 300 puts the dialog at 516, 300; a null place leaves the position alone.
    QDialog::showEvent(event);
    if (!m_place.isNull())
        move(m_place.left() + kRenameOffset, m_place.top());
}

} // namespace corvantia
