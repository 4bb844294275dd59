/*
 * Edits one fabric style and hands it to the document. The first activation copies the document's
 * style, finds the sheet's other pages and fills the style box and the alphabet list; later
 * activations keep what is there. m_pStyle is the style being edited, either one the page made or
 * one read for the box, and null for no style. Choosing an entry sends its values out to the other
 * pages, and saving collects their values into the style before its file is written. Apply offers
 * that save, stores how styles are applied and passes the style on.
 */
#include "app/panels/classic/FabricStylesProp.h"

#include "app/frame/MainFrame.h"
#include "app/panels/CustComboBox.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/FillProp.h"
#include "app/panels/classic/LetteringProp.h"
#include "app/panels/classic/LockStitchProp.h"
#include "app/panels/classic/StitchProp.h"
#include "app/panels/classic/TavorSettingsProp.h"
#include "app/shell/Application.h"
#include "document/Oru4Doc.h"
#include "document/pages/LetteringValues.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

constexpr const char* kApplyTypeEntry = "FabricStyleApplyType";
// The index of a text is the id of its radio button, the value of m_nApplyType and the number kept
// in the profile, so a new order would change what a stored choice means.
constexpr const char* kApplyTypeTexts[] = {"Apply fabric styles to entire project", "Apply fabric styles to selection",
    "Apply fabric styles to all newly created elements"};
constexpr int kKindRole = Qt::UserRole;
/// The box entry of "No Fabric Style".
constexpr int kNoStyleEntry = 0;

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // cast to unsigned char is needed since tolower is undefined for most negative values, which
    // bytes of UTF-8 names can give. "fleece" equals "Fleece", while "Denim" and "Denims" already
    // differ in size.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string TrimmedRight(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

QPushButton* AddButton(QWidget* owner, QLayout* layout, const char* text, const char* name)
{
    auto* button = new QPushButton(QString::fromUtf8(text), owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

} // namespace

CFabricStylesProp::CFabricStylesProp() : COru4PropertyPage(kPageId, kCaption)
{
    auto* layout = new QVBoxLayout(this);

    auto* styleGroup = new QGroupBox(QStringLiteral(" Style "), this);
    auto* styleLayout = new QHBoxLayout(styleGroup);
    m_styles = new QComboBox(styleGroup);
    m_styles->setObjectName("combo4064");
    m_styles->setEditable(true);
    // A new style's name is typed into the box. NoInsert keeps that text from becoming an entry,
    // which would carry no slot number for EntryStyle to read.
    m_styles->setInsertPolicy(QComboBox::NoInsert);
    m_styles->setMinimumContentsLength(24);
    styleLayout->addWidget(m_styles, 1);
    m_useAll = new QCheckBox(QStringLiteral("Use all property features"), styleGroup);
    m_useAll->setObjectName("check4164");
    styleLayout->addWidget(m_useAll);
    m_save = AddButton(styleGroup, styleLayout, "Save", "button4063");
    m_delete = AddButton(styleGroup, styleLayout, "Delete", "button4092");
    layout->addWidget(styleGroup);

    auto* alphabetGroup = new QGroupBox(QStringLiteral(" Alphabets/Fonts "), this);
    auto* alphabetLayout = new QHBoxLayout(alphabetGroup);
    m_alphabets = new QListWidget(alphabetGroup);
    m_alphabets->setObjectName("list1015");
    m_alphabets->setSelectionMode(QAbstractItemView::SingleSelection);
    alphabetLayout->addWidget(m_alphabets, 1);
    auto* alphabetButtons = new QVBoxLayout;
    QPushButton* selectAll = AddButton(alphabetGroup, alphabetButtons, "Select All", "button1012");
    QPushButton* clearAll = AddButton(alphabetGroup, alphabetButtons, "Clear All", "button3647");
    QPushButton* codeSheet = AddButton(alphabetGroup, alphabetButtons, "Code Sheet...", "button4103");
    alphabetButtons->addStretch(1);
    alphabetLayout->addLayout(alphabetButtons);
    layout->addWidget(alphabetGroup, 1);

    auto* optionsGroup = new QGroupBox(QStringLiteral(" Options "), this);
    auto* optionsLayout = new QVBoxLayout(optionsGroup);
    m_applyType = new QButtonGroup(this);
    for (int type = 0; type < static_cast<int>(std::size(kApplyTypeTexts)); ++type) {
        auto* radio = new QRadioButton(QString::fromUtf8(kApplyTypeTexts[type]), optionsGroup);
        // Ids count from 0 and object names from 4108, so the third choice has id 2 and the name
        // radio4110.
        radio->setObjectName(QStringLiteral("radio%1").arg(4108 + type));
        m_applyType->addButton(radio, type);
        optionsLayout->addWidget(radio);
    }
    layout->addWidget(optionsGroup);

    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(codeSheet, &QPushButton::clicked, this, [this] { OnCodeSheet(); });
    // Refilling the box moves its current index, and acting on that would load a style into the
    // other pages though the user chose nothing. m_filling guards against it beside the signal
    // blockers.
    connect(m_styles, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            OnStyleChanged();
    });
    // Only the first choice marks the page modified; the others are taken on Apply.
    connect(m_applyType->button(FabricStyleApply::kProject), &QRadioButton::clicked, this, [this] { SetModified(); });
    // clicked comes only from the user, so setChecked in UpdateData(false) does not lead here. The
    // box is read first because PassUseAll hands out m_bUseAll, not the state of the box.
    connect(m_useAll, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        PassUseAll();
    });
}

CFabricStylesProp::~CFabricStylesProp() = default;

std::string CFabricStylesProp::EntryName(const std::string& text)
{
    // The first hyphen is the separator because the kind prefixes hold none, so a name keeps its
    // own hyphens. In "TT - Semi-Bold" the hyphen is at 3 and the name starts at 5, giving
    // "Semi-Bold". A text without a hyphen, or one that ends at it, gives an empty name.
    const std::size_t hyphen = text.find('-');
    return hyphen == std::string::npos || hyphen + 2 > text.size() ? std::string() : text.substr(hyphen + 2);
}

bool CFabricStylesProp::IsReservedName(const std::string& name)
{
    return std::any_of(kReservedNames.begin(), kReservedNames.end(),
        [&name](const char* reserved) { return SameIgnoringCase(name, reserved); });
}

bool CFabricStylesProp::UpdateData(bool save)
{
    if (save) {
        m_strStyleName = m_styles->currentText().toStdString();
        // checkedId is -1 while no radio button is checked, which counts as the first choice.
        m_nApplyType = std::max(0, m_applyType->checkedId());
        m_bUseAll = m_useAll->isChecked();
        return true;
    }
    const QSignalBlocker quiet(m_styles);
    m_styles->setEditText(QString::fromStdString(m_strStyleName));
    // A stored number that no radio button has gives null here and leaves the buttons as they are.
    if (QAbstractButton* radio = m_applyType->button(m_nApplyType))
        radio->setChecked(true);
    m_useAll->setChecked(m_bUseAll);
    return true;
}

bool CFabricStylesProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // The rest runs once in the life of the page. A second run would append the alphabets to the
    // list again and replace the style being edited.
    if (m_bActivated)
        return true;
    m_bActivated = true;
    COru4Doc* document = PageContext().document;
    const CFabricStyle* held = document ? document->GetFabricStyle() : nullptr;
    if (held) {
        // The page works on its own CFabricStyle, filled from the document's, and hands it over in
        // OnApply. m_ownStyle owns it, and m_pStyle only points to it.
        m_ownStyle = std::make_unique<CFabricStyle>(&document->GetPrjDefaults());
        m_ownStyle->CopyFrom(*held);
        m_pStyle = m_ownStyle.get();
        m_bUseAll = m_pStyle->GetApplyAll() != 0;
    }
    m_nApplyType
        = CurrentHost().Profile().GetInt(ProfileSection::kDefaults, kApplyTypeEntry, FabricStyleApply::kProject);
    UpdateData(false);
    // A page that the sheet lacks, or that has another type, becomes null through the
    // dynamic_cast, which is why these pointers are tested before use.
    const auto sibling = [this](std::uint64_t id) {
        return dynamic_cast<COru4VisualObjPropPage*>(FindSiblingPage(static_cast<std::uint32_t>(id), 0, false));
    };
    m_pLockPage = sibling(CLockStitchProp::kPageId);
    m_pStitchPage = sibling(CStitchProp::kPageId);
    m_pColumnPage = sibling(CColumnProp::kPageId);
    m_pFillPage = sibling(CFillProp::kPageId);
    m_pLetteringPage = sibling(CLetteringProp::kPageId);
    m_pMachinePage = dynamic_cast<CTavorSettingsProp*>(
        FindSiblingPage(static_cast<std::uint32_t>(CTavorSettingsProp::kPageId), 0, false));
    FillStyleBox();
    FillAlphabetList();
    ShowChecks();
    if (held) {
        // The selection is made with signals blocked, so OnStyleChanged does not run and m_pStyle
        // stays the copy of the document's style, even when the box has an entry of that name read
        // from a file.
        SelectEntriesNamed(held->GetName(), false);
    } else {
        const QSignalBlocker quiet(m_styles);
        m_styles->setCurrentIndex(kNoStyleEntry);
    }
    LoadPageSet();
    PassUseAll();
    return true;
}

void CFabricStylesProp::EmptyStyleBox()
{
    const QSignalBlocker quiet(m_styles);
    m_styles->clear();
    m_entryStyles.clear();
}

void CFabricStylesProp::FillStyleBox()
{
    m_filling = true;
    {
        const QSignalBlocker quiet(m_styles);
        // The entry for no style carries -1, which EntryStyle turns into null. Each other entry
        // carries the slot of its style, taken before push_back: the first style stands at
        // position 1 with data 0. Nothing is cleared here, so a refill needs EmptyStyleBox first.
        m_styles->addItem(QString::fromUtf8(kNoStyleText), -1);
        for (FabricStyleEntry& entry : LoadFabricStyles()) {
            m_styles->addItem(QString::fromStdString(entry.style->GetName()), static_cast<int>(m_entryStyles.size()));
            m_entryStyles.push_back(std::move(entry.style));
        }
    }
    m_filling = false;
}

// m_entryStyles keeps owning the style returned. The slot comes from the entry's data, not from
// its position: position 2 carries 1 and gives m_entryStyles[1]. A position outside the box, such
// as -1 when nothing is current, gives null.
CFabricStyle* CFabricStylesProp::EntryStyle(int index) const
{
    if (index < 0 || index >= m_styles->count())
        return nullptr;
    const int entry = m_styles->itemData(index).toInt();
    return entry >= 0 && entry < static_cast<int>(m_entryStyles.size()) ? m_entryStyles[entry].get() : nullptr;
}

void CFabricStylesProp::SelectEntriesNamed(const std::string& name, bool ignoreCase)
{
    const QSignalBlocker quiet(m_styles);
    for (int index = 0; index < m_styles->count(); ++index) {
        const std::string text = m_styles->itemText(index).toStdString();
        if (ignoreCase ? SameIgnoringCase(text, name) : text == name)
            m_styles->setCurrentIndex(index);
    }
}

void CFabricStylesProp::FillAlphabetList()
{
    // ListAlphabets is walked once for each of the two types, so that all of the first type stand
    // before those of the second, whatever order it returns.
    for (const AlphabetChoice& choice : ListAlphabets())
        if (choice.type == static_cast<int>(CAlphabetMap::ofaType))
            m_fontList.push_back({kOfaAlphabet, choice.name, {}, 0});
    for (const AlphabetChoice& choice : ListAlphabets())
        if (choice.type == static_cast<int>(CAlphabetMap::mappedType))
            m_fontList.push_back({kMappedAlphabet, choice.name, {}, 0});
    for (const QString& name : OldestAlphabets(CurrentHost().ShippedFolder(DataKind::Alphabets)))
        m_fontList.push_back({kOldestAlphabet, name.toStdString(), {}, 0});
    // A family listed twice in a row, as in several styles, is listed once.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && (m_fontList.empty() || m_fontList.back().name != family.toStdString()))
            m_fontList.push_back({kTrueTypeFont, family.toStdString(), {}, 0});
    for (const FontListStruct& font : m_fontList) {
        // The kind is the index of the prefix, so its values must stay within the four prefixes.
        // It also goes into the item's data, where ShowChecks and OnSave read it back. The prefix
        // "TT" and the name "Sans" give "TT - Sans", the form that EntryName takes apart.
        auto* item = new QListWidgetItem(
            QString::fromStdString(std::string(kKindPrefixes[font.kind]) + " - " + font.name), m_alphabets);
        item->setData(kKindRole, font.kind);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so each item gets one at
        // once.
        item->setCheckState(Qt::Unchecked);
    }
}

void CFabricStylesProp::ShowChecks()
{
    if (!m_pStyle) {
        OnSelectAll();
        return;
    }
    for (int row = 0; row < m_alphabets->count(); ++row) {
        QListWidgetItem* item = m_alphabets->item(row);
        const std::string name = EntryName(item->text().toStdString());
        // Name and kind are looked up together because a stitched alphabet and a font may share a
        // name. A result of 0 leaves the entry unchecked.
        item->setCheckState(
            m_pStyle->FindAlphabet(name, item->data(kKindRole).toInt()) != 0 ? Qt::Checked : Qt::Unchecked);
    }
}

void CFabricStylesProp::LoadPageSet()
{
    ShowChecks();
    // Without a style the other pages keep the values they show, and only the checks change.
    if (!m_pStyle || !m_pStyle->Defaults)
        return;
    CPrjDefaults& defaults = *m_pStyle->Defaults;
    if (m_pLockPage)
        m_pLockPage->LoadFromStyle(defaults);
    // The column page takes the defaults through its own LoadFromRecord, and the machine page
    // below takes the style itself.
    if (auto* column = dynamic_cast<CColumnProp*>(m_pColumnPage))
        column->LoadFromRecord(defaults);
    for (COru4VisualObjPropPage* page : {m_pStitchPage, m_pFillPage, m_pLetteringPage})
        if (page)
            page->LoadFromStyle(defaults);
    if (m_pMachinePage)
        m_pMachinePage->LoadFromFabricStyle(*m_pStyle);
}

std::vector<COru4VisualObjPropPage*> CFabricStylesProp::ParameterPages() const
{
    std::vector<COru4VisualObjPropPage*> pages;
    // The machine page is left out, as it exchanges the style and not the defaults; OnSave,
    // SiblingsModified and ClearSiblingsModified treat it separately. The pages store into one
    // CPrjDefaults in this order, so where two set the same field the later one wins.
    for (COru4VisualObjPropPage* page : {m_pLetteringPage, m_pStitchPage, m_pColumnPage, m_pLockPage, m_pFillPage})
        if (page)
            pages.push_back(page);
    return pages;
}

void CFabricStylesProp::PassUseAll()
{
    for (COru4VisualObjPropPage* page : ParameterPages())
        page->SetEditable(m_bUseAll);
}

void CFabricStylesProp::OnStyleChanged()
{
    // For the first entry this is null, and the use-all choice stays as it was. For a style, its
    // own flag is shown before PassUseAll hands it to the pages. The closing UpdateData(true)
    // takes the box's text as the style name in both cases.
    m_pStyle = EntryStyle(m_styles->currentIndex());
    if (m_pStyle) {
        m_bUseAll = m_pStyle->GetApplyAll() != 0;
        m_strStyleName = m_styles->currentText().toStdString();
        UpdateData(false);
    }
    LoadPageSet();
    PassUseAll();
    UpdateData(true);
    SetModified();
}

void CFabricStylesProp::SetAllChecks(bool checked)
{
    for (int row = 0; row < m_alphabets->count(); ++row)
        m_alphabets->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    SetModified();
    m_bAlphabetsChanged = true;
}

void CFabricStylesProp::OnSelectAll()
{
    SetAllChecks(true);
}

void CFabricStylesProp::OnClearAll()
{
    SetAllChecks(false);
}

void CFabricStylesProp::OnSave()
{
    UpdateData(true);
    if (m_strStyleName.empty()) {
        CurrentPrompts().Tell(kEmptyNameText, PromptIcon::Error);
        return;
    }
    COru4Doc* document = PageContext().document;
    // Saving while no style is chosen makes a new one, which the pages fill below.
    if (!m_pStyle) {
        m_ownStyle = std::make_unique<CFabricStyle>(document ? &document->GetPrjDefaults() : nullptr);
        m_pStyle = m_ownStyle.get();
    }
    std::error_code error;
    // The overload with an error code keeps a failure from throwing. The code goes on to
    // SaveStyleFile, whose result decides whether the pages' marks are cleared.
    std::filesystem::create_directories(m_pStyle->Folder.empty() ? FabricStyleFolder() : m_pStyle->Folder, error);
    if (m_pStyle->Defaults)
        for (COru4VisualObjPropPage* page : ParameterPages()) {
            // This moves the text of the fields into the page's values; without it StoreToDefaults
            // would store what was there before the last typing.
            page->UpdateData(true);
            page->StoreToDefaults(*m_pStyle->Defaults);
        }
    if (m_pMachinePage) {
        m_pMachinePage->UpdateData(true);
        m_pMachinePage->SaveToFabricStyle(*m_pStyle);
    }
    // The list is built anew from the rows, unchecked ones included, so repeated saves add no
    // duplicates. Names go through EntryName as in ShowChecks, so that a stored alphabet is found
    // again.
    m_pStyle->Alphabets.clear();
    for (int row = 0; row < m_alphabets->count(); ++row) {
        const QListWidgetItem* item = m_alphabets->item(row);
        const std::string text = item->text().toStdString();
        if (text.find('-') == std::string::npos)
            continue;
        CFabricStyleAlphabet alphabet;
        alphabet.SetEnabled(item->checkState() == Qt::Checked ? 1 : 0);
        alphabet.Number = item->data(kKindRole).toInt();
        alphabet.SetName(EntryName(text));
        m_pStyle->Alphabets.push_back(std::move(alphabet));
    }
    if (IsReservedName(m_strStyleName)) {
        CurrentPrompts().Tell(FilledText(kReservedNameText, m_strStyleName), PromptIcon::Error);
        SelectEntriesNamed(m_pStyle->GetName(), true);
        return;
    }
    // The pages' values are in the style once it is written: Apply asks no more about them.
    if (m_pStyle->SaveStyleFile(m_strStyleName))
        ClearSiblingsModified();
    // The style saved stays the one edited; the box's new entry holds a copy read from its file.
    EmptyStyleBox();
    FillStyleBox();
    SelectEntriesNamed(m_strStyleName, true);
    m_bAlphabetsChanged = false;
}

void CFabricStylesProp::ClearSiblingsModified()
{
    for (COru4VisualObjPropPage* page : ParameterPages())
        page->SetModified(kUnmodified);
    if (m_pMachinePage)
        m_pMachinePage->SetModified(kUnmodified);
}

void CFabricStylesProp::OnDelete()
{
    const int position = m_styles->currentIndex();
    const CFabricStyle* chosen = EntryStyle(position);
    if (!chosen)
        return;
    // The main window's box loses the style with its file; without the window only the file goes.
    COru4App* app = COru4App::Instance();
    if (CMainFrame* frame = app ? app->MainFrame() : nullptr)
        frame->DeleteFabricStyleFile(*chosen);
    else
        DeleteFabricStyleFile(chosen->GetName());
    // m_pStyle may point to one of the styles that EmptyStyleBox destroys, so it is cleared first
    // and taken anew from the refilled box.
    m_pStyle = nullptr;
    EmptyStyleBox();
    FillStyleBox();
    const QSignalBlocker quiet(m_styles);
    // With positions 0 to 3, deleting 3 leaves a count of 3, so the old position is past the end
    // and the first entry is selected. Deleting 2 keeps position 2, now held by the entry that
    // followed.
    if (position >= m_styles->count()) {
        m_styles->setCurrentIndex(kNoStyleEntry);
        return;
    }
    m_styles->setCurrentIndex(position);
    // The blocker keeps OnStyleChanged from running, so the style is fetched and its values are
    // loaded here.
    m_pStyle = EntryStyle(position);
    LoadPageSet();
}

void CFabricStylesProp::OnCodeSheet()
{
    std::string name;
    // Single selection allows at most one pass. In "OA - Block " the mark is at 3, and the text
    // from 5 on, less the blank at its end, is "Block". With nothing selected the empty name still
    // goes to CodeSheetAddress.
    for (const QListWidgetItem* item : m_alphabets->selectedItems()) {
        const std::string text = item->text().toStdString();
        const std::size_t mark = text.find("- ");
        if (mark != std::string::npos)
            name = TrimmedRight(text.substr(mark + 2));
    }
    const std::string folder = CurrentHost().ShippedFolder(DataKind::Program).string();
    const std::string address = CodeSheetAddress(folder, name);
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode)))
        CurrentPrompts().Ask(PromptMessage{LookupText(LetteringText::kNoPdfViewer), PromptButtons::Ok, PromptIcon::None,
            0, LookupText(LetteringText::kCodeSheetCaption)});
}

bool CFabricStylesProp::SiblingsModified() const
{
    const std::vector<COru4VisualObjPropPage*> pages = ParameterPages();
    return std::any_of(pages.begin(), pages.end(), [](const COru4PropertyPage* page) { return page->IsModified(); })
        || (m_pMachinePage && m_pMachinePage->IsModified());
}

bool CFabricStylesProp::OnApply()
{
    UpdateData(true);
    const bool changed = SiblingsModified() || m_bAlphabetsChanged;
    // Without a style there is nothing to save, so no question is asked. Any answer but yes skips
    // OnSave, and the style then goes to the document without the pages' latest values.
    if (changed && m_pStyle) {
        const PromptMessage question{kSaveChangesText, PromptButtons::YesNo, PromptIcon::Question, 0, {}};
        if (CurrentPrompts().Ask(question) == PromptAnswer::Yes)
            OnSave();
    }
    CurrentHost().Profile().WriteInt(ProfileSection::kDefaults, kApplyTypeEntry, m_nApplyType);
    if (COru4Doc* document = PageContext().document)
        document->SetFabricStyle(m_pStyle);
    // The marks go whatever the answer was, so the next Apply does not take the same page edits
    // for new changes.
    ClearSiblingsModified();
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
