/*
 * Lets the user pick an alphabet, pick or add a letter in it, and edit that letter's outlines in a
 * document of its own. The chosen alphabet, its section and the letter index are kept in the
 * settings profile, and Initialise rebuilds the panel from there. A letter goes from the alphabet
 * into the document through LoadLetter and back through CommitLetter, which must run before the
 * alphabet is closed or another letter is fetched. OnDocumentChange ties this to the frame: it
 * adopts the letter document, suspends editing when another design comes forward and resumes it
 * later. Old alphabets and TrueType fonts are converted to a new file before a letter is opened,
 * added or deleted.
 */
#include "app/bars/AlphEditView.h"

#include "app/dialogs/AlphabetEditorDlgs.h"
#include "app/panels/CustComboBox.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "lettering/alphabets/AlphabetConvert.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/letters/LetterSave.h"
#include "objects/special/NextOrigin.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr std::string_view kAlphabetKey = "AlpEdit";
constexpr std::string_view kSectionKey = "AlpEditType";
constexpr std::string_view kLetterIndexKey = "AlpIdx";
constexpr const char* kOfaExtension = ".ofa";
constexpr const char* kMappedExtension = ".ttm";
/// The pixel size of the letters on the buttons while a font is edited.
constexpr int kButtonFontPixels = 18;
/// The code of a list place that holds no letter.
constexpr int kNoCode = 0xFFFF;
constexpr const char* kNotMadeText = "The alphabet %s could not be made.";

/// The hints after which the editor paints itself afresh; the others change nothing it shows.
constexpr std::pair<int, int> kRepaintHints[] = {{45001, 45001}, {45003, 45007}, {45009, 45017}, {45100, 45104},
    {45200, 45204}, {45300, 45315}, {45317, 45318}, {45400, 45401}, {45408, 45409}};

// Both ends of a range count, so 45003 and 45007 repaint while 45002 and 45008, which lie between
// ranges, do not.
bool RepaintsFor(int hint)
{
    return std::any_of(std::begin(kRepaintHints), std::end(kRepaintHints),
        [hint](const std::pair<int, int>& range) { return hint >= range.first && hint <= range.second; });
}

SettingsProfile& Profile()
{
    return CurrentHost().Profile();
}

/// A letter as its button shows it: an ampersand doubled, so that it is not taken for a mnemonic.
QString ButtonText(std::uint16_t code)
{
    const QString letter(QChar(static_cast<char16_t>(code)));
    return letter == "&" ? QStringLiteral("&&") : letter;
}

// The two sections whose letters come from a font: their buttons are drawn in that font and their
// letters cannot be deleted.
bool IsFontSection(int section)
{
    return section == CCustComboBox::trueTypeSection || section == CCustComboBox::mappedSection;
}

} // namespace

// The map is built from m_folder, not from the moved-from parameter, so m_folder has to be
// declared before m_map in the class.
CAlphEditView::CAlphEditView(AlphabetEditorFrame& frame, std::filesystem::path folder, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_folder(std::move(folder)), m_map(std::make_unique<CAlphabetMap>(m_folder))
{
    setObjectName("AlphabetEditor");
    BuildControls();
    for (QPushButton* button : m_letters)
        button->hide();
}

// Writes the header of an alphabet still being edited and unhooks from the document. It stores no
// letter: changed outlines have to go through Detach or EndEditing beforehand.
CAlphEditView::~CAlphEditView()
{
    if (m_editing && m_alphabet)
        CloseAlphabet();
    ForgetDocument();
}

void CAlphEditView::BuildControls()
{
    auto* alphabetGroup = new QGroupBox("Alphabet", this);
    m_alphabets = new CCustComboBox(alphabetGroup);
    m_newAlphabet = new QPushButton("New...", alphabetGroup);
    m_deleteAlphabet = new QPushButton("Delete...", alphabetGroup);
    auto* alphabetButtons = new QHBoxLayout;
    alphabetButtons->addWidget(m_newAlphabet);
    alphabetButtons->addWidget(m_deleteAlphabet);
    auto* alphabetLayout = new QVBoxLayout(alphabetGroup);
    alphabetLayout->addWidget(m_alphabets);
    alphabetLayout->addLayout(alphabetButtons);

    auto* letterGroup = new QGroupBox("Letter", this);
    auto* grid = new QGridLayout;
    for (int k = 0; k < kButtons; ++k) {
        auto* button = new QPushButton(letterGroup);
        button->setObjectName(QStringLiteral("Letter%1").arg(k));
        button->setFixedSize(28, 28);
        grid->addWidget(button, k / kColumns, k % kColumns);
        // The button number is captured by value; OnSelectLetter adds m_firstVisible to it to find
        // the letter.
        connect(button, &QPushButton::clicked, this, [this, k] { OnSelectLetter(k); });
        m_letters[static_cast<std::size_t>(k)] = button;
    }
    m_scroll = new QScrollBar(Qt::Vertical, letterGroup);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    m_scroll->setRange(0, 0);
    auto* lettersRow = new QHBoxLayout;
    lettersRow->addLayout(grid);
    lettersRow->addWidget(m_scroll);
    m_newLetter = new QPushButton("New...", letterGroup);
    m_deleteLetter = new QPushButton("Delete...", letterGroup);
    auto* letterButtons = new QHBoxLayout;
    letterButtons->addWidget(m_newLetter);
    letterButtons->addWidget(m_deleteLetter);
    m_current = new QLabel(letterGroup);
    m_unicode = new QLabel(letterGroup);
    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel("Current:", letterGroup), 0, 0);
    facts->addWidget(m_current, 0, 1);
    facts->addWidget(new QLabel("UNICODE:", letterGroup), 1, 0);
    facts->addWidget(m_unicode, 1, 1);
    auto* letterLayout = new QVBoxLayout(letterGroup);
    letterLayout->addLayout(lettersRow);
    letterLayout->addLayout(letterButtons);
    letterLayout->addLayout(facts);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(alphabetGroup);
    layout->addWidget(letterGroup);
    layout->addStretch(1);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // selects an entry must load the alphabet itself.
    connect(m_alphabets, &QComboBox::activated, this, [this] { OnAlphabetChosen(); });
    connect(m_newAlphabet, &QPushButton::clicked, this, [this] { OnNewAlphabet(); });
    connect(m_deleteAlphabet, &QPushButton::clicked, this, [this] { OnDeleteAlphabet(); });
    connect(m_newLetter, &QPushButton::clicked, this, [this] { OnNewLetter(); });
    connect(m_deleteLetter, &QPushButton::clicked, this, [this] { OnDeleteLetter(); });
    // This signal also fires when code moves the bar, which is why UpdateScrollRange and
    // ShowLetter block it.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int row) { ScrollToRow(row); });
}

int CAlphEditView::LetterCount() const
{
    return m_alphabet ? m_alphabet->GetLetterCount() : 0;
}

void CAlphEditView::UpdateLetterButtons()
{
    for (int k = 0; k < kButtons; ++k) {
        QPushButton* button = m_letters[static_cast<std::size_t>(k)];
        const int index = m_firstVisible + k;
        // Places past the end get kNoCode, and the mask turns a code of -1 into the same value, so
        // both hide their button.
        const int code = index < LetterCount() ? m_alphabet->GetCodeAt(index) & 0xFFFF : kNoCode;
        if (code == kNoCode) {
            button->hide();
            continue;
        }
        button->setText(ButtonText(static_cast<std::uint16_t>(code)));
        button->show();
    }
}

// Leaves three rows in view at the end of the list. Five full rows give a maximum of 2; five full
// rows and a started sixth give 3; three rows or fewer give 0.
void CAlphEditView::UpdateScrollRange()
{
    const int count = LetterCount();
    const int rows = count / kColumns;
    m_scrollMax = std::max(0, count % kColumns == 0 ? rows - 3 : rows - 2);
    // A shrinking range can move the bar's value and so call ScrollToRow. That is blocked here,
    // and m_firstVisible stays as it was until the caller repositions the list.
    const QSignalBlocker quiet(m_scroll);
    m_scroll->setRange(0, m_scrollMax);
}

void CAlphEditView::ScrollToRow(int row)
{
    // The clamp needs a maximum of at least 0, which UpdateScrollRange guarantees. Multiplying by
    // kColumns keeps the first visible letter at the start of a row.
    m_firstVisible = std::clamp(row, 0, m_scrollMax) * kColumns;
    UpdateLetterButtons();
}

// Brings the letter's row to the top and focuses its button, without loading its outlines. Returns
// the button's number, or -1 when there is no alphabet or no such letter.
int CAlphEditView::ShowLetter(std::uint16_t code)
{
    const int index = m_alphabet ? m_alphabet->IndexOfLetter(code) : -1;
    if (index < 0)
        return -1;
    const int row = index / kColumns;
    m_firstVisible = row * kColumns;
    {
        // The bar stops at m_scrollMax but m_firstVisible may lie beyond it for a letter in the
        // last rows. Unblocked, the signal would let ScrollToRow clamp the row again and the
        // letter would no longer be in the top row.
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setValue(row);
    }
    UpdateLetterButtons();
    const int button = index - m_firstVisible;
    m_letters[static_cast<std::size_t>(button)]->setFocus();
    return button;
}

void CAlphEditView::UpdateLetterFont()
{
    const bool fontSection = IsFontSection(m_section);
    m_deleteLetter->setEnabled(!fontSection);
    // A mapped alphabet has a file name of its own in the box, so the font's name is asked of the
    // alphabet; for a TrueType entry the box text is the font.
    const QString name = m_section == CCustComboBox::mappedSection && m_alphabet
        ? QString::fromStdString(m_alphabet->GetName())
        : m_alphabets->currentText();
    // Without a font section the optional stays empty and the buttons go back to the widget's own
    // font.
    m_buttonFont.reset();
    if (fontSection && !name.isEmpty()) {
        QFont letters(name);
        letters.setPixelSize(kButtonFontPixels);
        m_buttonFont = letters;
    }
    for (QPushButton* button : m_letters)
        button->setFont(m_buttonFont ? *m_buttonFont : font());
}

// Deletion is offered just for an alphabet that is both listed in the OFA section and of the OFA
// kind, so old alphabets and fonts cannot be deleted here.
void CAlphEditView::UpdateDeleteAlphabet()
{
    m_deleteAlphabet->setEnabled(
        m_alphabet && m_section == CCustComboBox::ofaSection && m_alphabet->GetKind() == CAlphabetOFA::ofaKind);
}

// Shows the letter and its code in decimal: A appears with 65.
void CAlphEditView::ShowCurrent(std::uint16_t code)
{
    m_current->setText(QString(QChar(static_cast<char16_t>(code))));
    m_unicode->setText(QString::number(code));
}

void CAlphEditView::FillAlphabetBox()
{
    m_alphabets->FillList(m_folder);
    m_boxFilled = true;
}

void CAlphEditView::SelectAlphabet(const std::string& name, int section)
{
    const int index = m_alphabets->FindInSection(QString::fromStdString(name), section);
    // An entry that is not in the box changes neither the selection nor the settings, so the box
    // must be filled first.
    if (index < 0)
        return;
    const QSignalBlocker quiet(m_alphabets);
    m_alphabets->setCurrentIndex(index);
    Profile().WriteString(ProfileSection::kSettings, kAlphabetKey, name);
    Profile().WriteInt(ProfileSection::kSettings, kSectionKey, section);
}

// Replaces the alphabet without writing the old one's header, so CloseAlphabet comes first where
// that header matters. On failure m_alphabet is still set, as are the name, section and path;
// callers must go by the result, not by the pointer.
bool CAlphEditView::LoadAlphabet(const std::string& name, int section)
{
    m_alphabet = std::make_unique<CAlphabetOFA>(m_map.get());
    m_section = section;
    m_alphabetName = name;
    m_alphabetPath = m_map->GetAlphabetPath(
        name, section == CCustComboBox::mappedSection ? CAlphabetMap::mappedType : CAlphabetMap::ofaType);
    m_alphabet->SetHeaderName(Utf8ToUtf16(name));
    try {
        return m_alphabet->Load(name, section, false);
    } catch (const std::invalid_argument&) {
        // A font that offers no characters.
        return false;
    }
}

// Restores the panel from the settings: alphabet, section and last letter. Callers that change the
// choice must therefore write the settings first. With resetDocument the letter document is let go
// without storing its letter.
void CAlphEditView::Initialise(bool resetDocument)
{
    if (resetDocument)
        ForgetDocument();
    {
        const WaitCursor wait;
        if (!m_boxFilled)
            FillAlphabetBox();
        const std::string name = Profile().GetString(ProfileSection::kSettings, kAlphabetKey, "");
        const int section = Profile().GetInt(ProfileSection::kSettings, kSectionKey, CCustComboBox::oldestSection);
        const int index = name.empty() ? -1 : m_alphabets->FindInSection(QString::fromStdString(name), section);
        if (index < 0) {
            for (QPushButton* button : m_letters)
                button->hide();
        } else {
            const QSignalBlocker quiet(m_alphabets);
            m_alphabets->setCurrentIndex(index);
            if (LoadAlphabet(name, section)) {
                UpdateScrollRange();
                m_scroll->setValue(0);
                // Set by hand because setValue sends no signal when the bar already stands at 0.
                m_firstVisible = 0;
                UpdateLetterFont();
                UpdateLetterButtons();
            }
            UpdateDeleteAlphabet();
            StartEditing();
        }
    }
    m_initialised = true;
    if (!m_alphabet)
        return;
    UpdateScrollRange();
    const int last = Profile().GetInt(ProfileSection::kSettings, kLetterIndexKey, 0);
    // The stored index can be one past the end after the last letter was deleted: with 9 letters
    // left and 9 stored, 8 is shown instead.
    for (const int index : {last, last - 1})
        if (index >= 0 && index < LetterCount()) {
            ShowLetter(static_cast<std::uint16_t>(m_alphabet->GetCodeAt(index)));
            break;
        }
}

// The order matters: the letter is stored while its alphabet is open, the settings are written
// before Initialise reads them, and the old alphabet is closed before the new one replaces it.
void CAlphEditView::OnAlphabetChosen()
{
    const WaitCursor wait;
    CommitLetter();
    if (m_alphabets->currentIndex() >= 0) {
        Profile().WriteString(ProfileSection::kSettings, kAlphabetKey, m_alphabets->currentText().toStdString());
        Profile().WriteInt(ProfileSection::kSettings, kSectionKey, m_alphabets->GetSelType());
        // The old index belonged to another alphabet.
        Profile().WriteInt(ProfileSection::kSettings, kLetterIndexKey, 0);
    }
    CloseAlphabet();
    m_current->clear();
    m_unicode->clear();
    Initialise(false);
}

void CAlphEditView::CloseAlphabet()
{
    if (!m_alphabet)
        return;
    // Dropping the object alone would skip this step, so m_alphabet is reset directly just where
    // the header is not to be written.
    m_alphabet->WriteHeader();
    m_alphabet.reset();
}

// OnDocumentChange closes the alphabet's file when another design comes forward but keeps the
// object. This loads it again by the remembered name and section; an open alphabet is left alone.
void CAlphEditView::ReopenAlphabet()
{
    if (!m_alphabet || m_alphabet->IsOpen() || m_alphabetName.empty())
        return;
    try {
        m_alphabet->Load(m_alphabetName, m_section, false);
    } catch (const std::invalid_argument&) {
    }
}

// True when there is a letter to store into; code 0 counts as no letter.
bool CAlphEditView::HasCurrentLetter() const
{
    return m_letterLoaded && m_alphabet && m_alphabet->GetCurrentLetter() && m_alphabet->GetCurrentCode() != 0;
}

CLetterSave* CAlphEditView::GetCurrentLetter() const
{
    return m_alphabet ? m_alphabet->GetCurrentLetter() : nullptr;
}

// Stores the document's outlines in the alphabet's current letter. Returns false without a
// document or a loaded letter, and when the alphabet has no current letter after saving; the
// document then stays marked as modified.
bool CAlphEditView::StoreDocumentLetter()
{
    if (!m_document || !HasCurrentLetter())
        return false;
    ReopenAlphabet();
    CLetterSave* letter = m_alphabet->GetCurrentLetter();
    // The document gets the letter before the alphabet saves it; the other way round the save
    // would miss the new outlines.
    m_document->StoreLetter(letter);
    m_alphabet->SaveLetter();
    const bool stored = m_alphabet->GetCurrentLetter() != nullptr;
    if (stored)
        m_document->SetModifiedFlag(false);
    // Letterings read the alphabet afresh.
    m_frame.RefreshAlphabetLists();
    return stored;
}

bool CAlphEditView::StoreLetter()
{
    return StoreDocumentLetter();
}

// Stores the letter if it was changed and empties the document. Without a loaded letter it does
// nothing, so calling it twice is harmless.
void CAlphEditView::CommitLetter()
{
    if (!m_letterLoaded || !m_document)
        return;
    m_document->EnterEditMode();
    m_document->ClearSelection();
    if (m_document->IsModified())
        StoreDocumentLetter();
    m_document->RemoveAllObjects();
    m_document->SetModifiedFlag(false);
    m_document->UpdateViews(nullptr, HintReplacedElements);
    // Cleared last, because StoreDocumentLetter refuses to store once this is false.
    m_letterLoaded = false;
}

void CAlphEditView::LoadLetter(CLetterSave* letter)
{
    if (!letter || !m_document)
        return;
    m_document->LoadLetter(*letter);
    // Comes after the outlines are loaded, since the frame is placed from their bounds.
    PlaceLetterFrame();
    m_document->UpdateColorTable();
    m_document->UpdateViews(nullptr, HintReplacedElements);
    // Set after the views are updated, so that OnUpdate does not move the next letter's mark while
    // the letter is still being loaded.
    m_letterLoaded = true;
}

void CAlphEditView::PlaceLetterFrame()
{
    // The next letter starts where this one ends; a letter without outlines starts the next at its origin.
    CRect2D bounds;
    // The larger side is taken so that a rectangle with left and right swapped still gives the
    // right edge.
    const double nextOrigin = m_document->GetDesignBounds(bounds, false) ? std::max(bounds.left, bounds.right) : 0.0;
    m_document->SetNextOriginFrame(
        std::make_unique<CNextOrigin>(nextOrigin, CAffineTransformation(), COru4Doc::LetterEditHeight()));
}

void CAlphEditView::StartEditing()
{
    if (m_editing)
        return;
    // Set before a document is asked for, because OnDocumentChange adopts a new document only
    // while editing is on.
    m_editing = true;
    if (m_document) {
        // The letter's own document is still open: it takes the letters again.
        m_frame.ActivateDocument(*m_document);
        return;
    }
    // If the frame has already announced the document itself, this second notice finds it adopted
    // and returns at once. Without a document editing stays on, so m_document must still be tested
    // elsewhere.
    if (COru4Doc* document = m_frame.NewLetterDocument())
        OnDocumentChange(false, document);
}

void CAlphEditView::EndEditing()
{
    // A letter's window left for another design is closed too: its letter was stored as it was left.
    if (!m_editing && !m_document)
        return;
    CommitLetter();
    // Cleared before the document is closed, so that a closing notice from the frame does not hide
    // the editor bar as well.
    m_editing = false;
    // A local pointer is used because a closing notice may reset m_document in the middle of this
    // block.
    if (COru4Doc* document = m_document) {
        document->ClearSelection();
        document->RemoveAllObjects();
        document->SetModifiedFlag(false);
        m_frame.CloseDocument(*document);
    }
    ForgetDocument();
}

// Lets go of alphabet and document for good, storing a changed letter first while both are still
// there.
void CAlphEditView::Detach()
{
    CommitLetter();
    CloseAlphabet();
    ForgetDocument();
}

// The flag keeps the editor registered once however often the document is activated.
void CAlphEditView::Join(COru4Doc& document)
{
    if (m_joined)
        return;
    document.AddObserver(this);
    m_joined = true;
}

void CAlphEditView::Leave()
{
    if (m_joined && m_document)
        m_document->RemoveObserver(this);
    m_joined = false;
}

// Stores nothing: a changed letter must be committed first or its outlines are lost to the
// alphabet. Leave has to run while m_document is still set, or the editor would stay registered as
// an observer.
void CAlphEditView::ForgetDocument()
{
    Leave();
    if (m_document)
        m_document->SetLetterKeeper(nullptr);
    m_document = nullptr;
    m_letterLoaded = false;
}

// Takes the frame's notices. Closing the letter document stores the letter and ends editing;
// activating it again resumes; a new document is adopted if editing waits for one; any other
// activation, null included, suspends editing.
void CAlphEditView::OnDocumentChange(bool closing, COru4Doc* document)
{
    if (closing) {
        if (!document || document != m_document)
            return;
        // Stored while the document still exists and before the alphabet's file is closed.
        CommitLetter();
        if (m_alphabet)
            m_alphabet->Close();
        document->ClearSelection();
        document->RemoveAllObjects();
        Leave();
        if (m_editing) {
            m_editing = false;
            m_frame.ShowAlphabetEditorBar(false);
        }
        ForgetDocument();
        update();
        return;
    }
    if (document && document == m_document) {
        if (m_editing)
            return;
        m_editing = true;
        // The file was closed when editing was suspended, so it is loaded again before the bar
        // returns.
        ReopenAlphabet();
        m_frame.ShowAlphabetEditorBar(true);
        Join(*document);
    } else if (document && !m_document && m_editing) {
        m_document = document;
        Join(*document);
        // From here the document can have its letter stored through this editor; ForgetDocument
        // takes the keeper back.
        document->SetLetterKeeper(this);
        document->SetTitle(LookupText(kAlphabetEditorTitle));
        document->UpdateViews(nullptr, HintDesignChanged);
    } else {
        if (m_editing && m_document) {
            // Suspends editing but keeps m_document and the outlines in it, which is what lets the
            // same document resume later.
            m_editing = false;
            m_frame.ShowAlphabetEditorBar(false);
            Leave();
            if (m_document->IsModified() && HasCurrentLetter()) {
                m_document->GetPrjDefaults().DefaultStyle.SetFillStitchType(0);
                StoreDocumentLetter();
            }
        }
        // Only the file is closed; the object stays, and ReopenAlphabet loads it again at the next
        // use.
        if (m_alphabet)
            m_alphabet->Close();
    }
    update();
}

void CAlphEditView::OnUpdate(COru4Doc& document, const CDocumentObserver*, int hint, COutlines*)
{
    if (&document == m_document && m_letterLoaded)
        FollowLetterWithFrame();
    if (RepaintsFor(hint))
        update();
}

void CAlphEditView::FollowLetterWithFrame()
{
    // A letter begun from nothing has the mark of the next letter's start at its origin: once the letter has
    // outlines to its right the mark goes to its right edge, and from then on stays where the user puts it.
    CNextOrigin* frame = m_document->GetNextOriginFrame();
    CRect2D bounds;
    if (!frame || frame->NextOriginPoint().GetX() != 0.0 || !m_document->GetDesignBounds(bounds, false))
        return;
    // Outlines from 2 to 30 move the mark to 30. Outlines wholly left of the origin leave it at 0,
    // and the next update tries again.
    const double right = std::max(bounds.left, bounds.right);
    if (right > 0.0)
        frame->NextOriginPoint().SetPoint(CPoint2D(right, frame->NextOriginPoint().GetY()));
}

// Returns whether the caller may go on; ran tells whether a conversion was attempted. A cancelled
// one gives false with ran true, so the result has to be tested before ShowConverted is called.
bool CAlphEditView::ConvertBeforeChange(bool& ran)
{
    ran = false;
    if (m_alphabet && m_alphabet->GetKind() == CAlphabetOFA::oldestKind) {
        ran = true;
        return ConvertOldAlphabet();
    }
    if (m_section == CCustComboBox::trueTypeSection) {
        ran = true;
        return MakeMappedAlphabet();
    }
    return true;
}

bool CAlphEditView::ConvertOldAlphabet()
{
    CConvertAlphaDlg dialog(this, m_folder, kOfaExtension);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const WaitCursor wait;
    const std::string name = dialog.Name();
    const std::filesystem::path path = m_folder / (name + kOfaExtension);
    m_alphabet->SetHeaderName(Utf8ToUtf16(name));
    m_alphabet->SaveAs(path, true);
    // Reset without CloseAlphabet, so no header is written once the copy is saved.
    m_alphabet.reset();
    // The map is refreshed before LoadAlphabet asks it for the new file's path.
    m_map->Invalidate();
    std::error_code error;
    // SaveAs gives no result that is looked at here, so the file's existence is what shows that it
    // worked.
    if (!std::filesystem::exists(path, error) || !LoadAlphabet(name, CCustComboBox::ofaSection)) {
        CurrentPrompts().Tell(FilledText(kNotMadeText, name), PromptIcon::Error);
        return false;
    }
    m_converted = true;
    UpdateDeleteAlphabet();
    return true;
}

// Makes a mapped alphabet from the TrueType font chosen in the box and switches to it. Cancelling,
// or failing to make the file, leaves the present alphabet open.
bool CAlphEditView::MakeMappedAlphabet()
{
    CConvertAlphaDlg dialog(this, m_folder, kMappedExtension);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const WaitCursor wait;
    const std::string name = dialog.Name();
    const std::string font = m_alphabets->currentText().toStdString();
    // The qualified name reaches the free function; unqualified, the call would find this member
    // instead.
    if (!corvantia::MakeMappedAlphabet(font, name, *m_map)) {
        CurrentPrompts().Tell(FilledText(kNotMadeText, name), PromptIcon::Error);
        return false;
    }
    CloseAlphabet();
    m_map->Invalidate();
    m_newName = name;
    m_newPath = m_folder / (name + kMappedExtension);
    if (!LoadAlphabet(name, CCustComboBox::mappedSection)) {
        CurrentPrompts().Tell(FilledText(kNotMadeText, name), PromptIcon::Error);
        return false;
    }
    m_converted = true;
    UpdateDeleteAlphabet();
    return true;
}

// Brings the box and the frame's lists up to date after a conversion. The box is filled before the
// selection, which searches it for the new name.
void CAlphEditView::ShowConverted()
{
    if (!m_converted)
        return;
    m_converted = false;
    FillAlphabetBox();
    m_frame.RefreshAlphabetLists();
    SelectAlphabet(m_alphabetName, m_section);
    UpdateLetterFont();
}

void CAlphEditView::OnSelectLetter(int button)
{
    if (!m_alphabet || !m_document)
        return;
    ReopenAlphabet();
    bool ran = false;
    if (!ConvertBeforeChange(ran))
        return;
    if (ran)
        ShowConverted();
    // Worked out after a possible conversion and checked against the alphabet now in use, which
    // may hold fewer letters.
    const int index = m_firstVisible + button;
    if (index >= LetterCount())
        return;
    Profile().WriteInt(ProfileSection::kSettings, kLetterIndexKey, index);
    if (m_editing) {
        m_document->EnterEditMode();
        // StoreDocumentLetter writes to the alphabet's current letter, so the old letter is stored
        // before another one is fetched.
        CommitLetter();
    }
    m_currentIndex = index;
    CLetterSave* letter = m_alphabet->GetLetterAt(index);
    StartEditing();
    LoadLetter(letter);
    ShowCurrent(static_cast<std::uint16_t>(m_alphabet->GetCodeAt(index)));
    m_letters[static_cast<std::size_t>(button)]->setFocus();
}

void CAlphEditView::OnNewLetter()
{
    if (!m_alphabet) {
        // Without an alphabet, the file last named by OnNewAlphabet or a font conversion is
        // created again; with no such name there is nothing to add to.
        if (m_newPath.empty())
            return;
        m_alphabet = std::make_unique<CAlphabetOFA>(m_map.get());
        m_alphabet->SetHeaderName(Utf8ToUtf16(m_newName));
        if (m_alphabet->CreateFile(m_newPath) != 0) {
            m_alphabet.reset();
            return;
        }
        m_alphabet->InitHeader();
        m_alphabet->WriteHeader();
    }
    ReopenAlphabet();
    bool ran = false;
    if (!ConvertBeforeChange(ran))
        return;
    if (ran)
        ShowConverted();
    CAlphNewLetterDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The first UTF-16 unit of the key is the letter's code, so the key must not be empty.
    const auto code = static_cast<std::uint16_t>(dialog.Key().at(0).unicode());
    CommitLetter();
    // An existing letter is not added twice: the user is told and that letter is opened instead.
    if (m_alphabet->HasLetter(code)) {
        CurrentPrompts().Tell(LookupText(LetterExistsTextId), PromptIcon::None);
        m_currentIndex = m_alphabet->IndexOfLetter(code);
    } else {
        m_currentIndex = m_alphabet->AddLetter(code);
        m_frame.RefreshAlphabetLists();
    }
    UpdateLetterButtons();
    UpdateScrollRange();
    UpdateDeleteAlphabet();
    // Follows UpdateScrollRange, because the bar cannot be set to a row outside its range.
    ShowLetter(code);
    // Covers a letter that could not be added.
    if (m_currentIndex < 0)
        return;
    Profile().WriteInt(ProfileSection::kSettings, kLetterIndexKey, m_currentIndex);
    CLetterSave* letter = m_alphabet->GetLetterAt(m_currentIndex);
    // Comes before LoadLetter, which does nothing without a document; for a new alphabet this is
    // where the document is made.
    StartEditing();
    LoadLetter(letter);
    ShowCurrent(code);
}

void CAlphEditView::OnDeleteLetter()
{
    if (!m_alphabet)
        return;
    ReopenAlphabet();
    bool ran = false;
    if (!ConvertBeforeChange(ran))
        return;
    if (ran)
        ShowConverted();
    // Deletes the alphabet's current letter, not the focused button's, and reads it after a
    // conversion may have replaced the alphabet.
    const std::uint16_t code = m_alphabet->GetCurrentCode();
    if (code == 0 || !m_alphabet->HasLetter(code))
        return;
    CDelLetterConfirm confirm(this);
    if (confirm.exec() != QDialog::Accepted)
        return;
    // Taken before the deletion, after which the code can no longer be found.
    const int index = m_alphabet->IndexOfLetter(code);
    if (!m_alphabet->DeleteLetter(code))
        return;
    m_frame.RefreshAlphabetLists();
    UpdateScrollRange();
    UpdateLetterButtons();
    if (m_document) {
        // The document is emptied directly: CommitLetter would store the changed outlines of the
        // deleted letter.
        m_document->EnterEditMode();
        m_document->ClearSelection();
        m_document->RemoveAllObjects();
        m_document->SetModifiedFlag(false);
        m_document->UpdateViews(nullptr, HintReplacedElements);
    }
    // The deleted letter's outlines are no letter of the alphabet any more: nothing is stored from here.
    m_letterLoaded = false;
    m_current->clear();
    m_unicode->clear();
    if (LetterCount() > 0) {
        // Moves to the letter before the deleted one: deleting index 4 shows 3, deleting index 0
        // shows the new first letter. It is focused but not opened.
        const int shown = std::max(0, index - 1);
        ShowLetter(static_cast<std::uint16_t>(m_alphabet->GetCodeAt(shown)));
    } else {
        EndEditing();
    }
}

void CAlphEditView::OnNewAlphabet()
{
    CNewAlphaDlg dialog(this, m_folder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    {
        const WaitCursor wait;
        const std::string name = dialog.Name();
        m_newName = name;
        m_newPath = m_folder / (name + kOfaExtension);
        m_alphabetPath = m_newPath;
        CommitLetter();
        CloseAlphabet();
        {
            // The inner block destroys this object before LoadAlphabet opens the same file.
            CAlphabetOFA made(m_map.get());
            made.SetHeaderName(Utf8ToUtf16(name));
            if (made.CreateFile(m_newPath) != 0) {
                CurrentPrompts().Tell(FilledText(kNotMadeText, name), PromptIcon::Error);
                return;
            }
            made.InitHeader();
            made.WriteHeader();
        }
        m_map->Invalidate();
        LoadAlphabet(name, CCustComboBox::ofaSection);
        UpdateScrollRange();
        m_scroll->setValue(0);
        m_firstVisible = 0;
        FillAlphabetBox();
        m_frame.RefreshAlphabetLists();
        SelectAlphabet(name, CCustComboBox::ofaSection);
        UpdateLetterFont();
        UpdateLetterButtons();
        UpdateDeleteAlphabet();
    }
    // Runs outside the wait cursor's block because it opens a dialog.
    OnNewLetter();
    // If the user cancelled the first letter, the alphabet is empty and there is nothing to edit.
    if (LetterCount() > 0)
        StartEditing();
    else
        EndEditing();
}

void CAlphEditView::OnDeleteAlphabet()
{
    const WaitCursor wait;
    CommitLetter();
    // The file is closed before the question, so that it can be removed on a yes; on a no,
    // Initialise opens it again from the settings.
    CloseAlphabet();
    CConfirmDelete confirm(this, LookupText(kAlphabetKindText), m_alphabetPath.string());
    if (confirm.exec() != QDialog::Accepted) {
        // The alphabet stays: it is opened again as it was.
        Initialise(false);
        return;
    }
    std::error_code error;
    // The error_code form does not throw, and the panel is reset whether or not a file was
    // removed.
    std::filesystem::remove(m_alphabetPath, error);
    // An alphabet without letters lets the update calls below clear the buttons and the scroll
    // bar.
    m_alphabet = std::make_unique<CAlphabetOFA>(m_map.get());
    m_map->Invalidate();
    m_section = -1;
    m_alphabetName.clear();
    UpdateScrollRange();
    m_scroll->setValue(0);
    m_firstVisible = 0;
    UpdateLetterFont();
    UpdateLetterButtons();
    FillAlphabetBox();
    m_frame.RefreshAlphabetLists();
    m_current->clear();
    m_unicode->clear();
    if (m_alphabets->count() > 0) {
        m_alphabets->setCurrentIndex(0);
        // Called directly because setCurrentIndex does not send activated.
        OnAlphabetChosen();
    }
}

bool CAlphEditView::event(QEvent* event)
{
    // F1 over the editor opens its own page of the help rather than the help's first page.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // Accepting the ShortcutOverride makes Qt deliver F1 here as a key press instead of
            // triggering a shortcut. The help opens on that press alone, so it opens once.
            if (event->type() == QEvent::KeyPress)
                m_frame.ShowHelpTopic(kHelpTopic);
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Tells the frame the editor is out of sight. No letter is stored and editing does not end here.
void CAlphEditView::hideEvent(QHideEvent* event)
{
    m_frame.SetAlphabetEditorFlag(false);
    QWidget::hideEvent(event);
}

} // namespace corvantia
