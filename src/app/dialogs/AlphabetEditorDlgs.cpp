/*
 * Holds the small dialogs around editing alphabets: asking for the key of a new letter, naming an
 * alphabet file and confirming a deletion. The naming dialogs share CAlphabetNameDlg, whose
 * constructor only stores the folder and the extension; a derived constructor has to call Build,
 * which creates the name field that Name and accept read. The shared accept keeps the dialog open
 * until the name is valid and the user agrees to replace an existing file. Several messages come
 * from the string table, which RegisterAlphabetEditorTexts fills.
 */
#include "app/dialogs/AlphabetEditorDlgs.h"

#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

/// Characters that no alphabet name may hold: they mean something else in file names and lists.
constexpr std::u16string_view kInvalidNameCharacters = u"?[]\\/=+,.;:*\"";

/// OK and Cancel under a dialog, wired to its accept and reject.
QDialogButtonBox* OkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

/// Yes (as OK) and No (as Cancel) under a dialog.
QDialogButtonBox* YesNo(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    // Being the default button, Yes is what the Enter key presses.
    buttons->addButton("Yes", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("No", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CAlphNewLetterDlg::CAlphNewLetterDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("New Letter");
    m_key = new QLineEdit(this);
    m_code = new QLineEdit(this);
    // The code is only shown, never typed: KeyChanged derives it from the key.
    m_code->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow("Key:", m_key);
    form->addRow("UNICODE:", m_code);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter key associated with this letter.", this));
    layout->addLayout(form);
    layout->addWidget(OkCancel(*this));
    connect(m_key, &QLineEdit::textChanged, this, [this] { KeyChanged(); });
    m_key->setFocus();
}

// Cutting the text back changes it, so this method runs again from inside setText. Typing "AB"
// first sets "A"; the inner call then shows 65, and the outer one must return without using its
// old text.
void CAlphNewLetterDlg::KeyChanged()
{
    const QString key = m_key->text();
    if (key.size() > 1) {
        // Only the first character is the key; the edit is cut back to it.
        m_key->setText(key.left(1));
        return;
    }
    // The number is decimal, and an emptied key clears it.
    m_code->setText(key.isEmpty() ? QString() : QString::number(key.at(0).unicode()));
}

// OK without a key ends the dialog as Cancel does. The key is stored before closing, so it is
// there once the dialog has returned.
void CAlphNewLetterDlg::accept()
{
    m_chosen = m_key->text();
    if (m_chosen.isEmpty())
        QDialog::reject();
    else
        QDialog::accept();
}

CAlphabetNameDlg::CAlphabetNameDlg(QWidget* parent, std::filesystem::path folder, std::string extension)
    : QDialog(parent), m_folder(std::move(folder)), m_extension(std::move(extension))
{
}

// Kept apart from the constructor so that each derived dialog can give its own title and text; an
// empty text adds no label.
void CAlphabetNameDlg::Build(const QString& title, const QString& text)
{
    setWindowTitle(title);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(kMaxNameLength);
    auto* form = new QFormLayout;
    form->addRow("Alphabet Name:", m_name);
    auto* layout = new QVBoxLayout(this);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addLayout(form);
    layout->addWidget(OkCancel(*this));
    m_name->setFocus();
}

std::string CAlphabetNameDlg::Name() const
{
    return m_name->text().toStdString();
}

// One character of the set is enough, so "A+B" is refused. The dot is in the set too, so
// "BLOCK.ofa" cannot be entered and the extension is added just once, by accept.
bool CAlphabetNameDlg::HasInvalidCharacter(const QString& name)
{
    const std::u16string text = name.toStdU16String();
    return text.find_first_of(kInvalidNameCharacters) != std::u16string::npos;
}

void CAlphabetNameDlg::accept()
{
    const QString name = m_name->text();
    // Each early return leaves the dialog open with the text as typed; an empty name does so
    // without a message.
    if (name.isEmpty())
        return;
    if (HasInvalidCharacter(name)) {
        CurrentPrompts().Tell(LookupText(kInvalidNameText), PromptIcon::Warning);
        return;
    }
    // The name "Script" with the extension ".ofa" is looked for as Script.ofa in the folder.
    const std::filesystem::path file = m_folder / (name.toStdString() + m_extension);
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        const std::string question = FilledText(LookupText(kReplaceFileText), file.string());
        // Any answer but Yes goes back to the name field, so the user can pick another name
        // instead.
        if (CurrentPrompts().Ask({question, PromptButtons::YesNo, PromptIcon::Question, 0, {}}) != PromptAnswer::Yes)
            return;
        // The old file is removed here, before the dialog closes, and not by the caller. Passing
        // the error code keeps a failure from throwing.
        std::filesystem::remove(file, error);
    }
    QDialog::accept();
}

CConvertAlphaDlg::CConvertAlphaDlg(QWidget* parent, std::filesystem::path folder, std::string extension)
    : CAlphabetNameDlg(parent, std::move(folder), std::move(extension))
{
    Build("Convert Alphabet",
        "Old style alphabet files must be converted to the new style before editing.  In order to edit this "
        "alphabet, please name the new alphabet.");
}

// The extension is fixed, whereas CConvertAlphaDlg takes it from its caller.
CNewAlphaDlg::CNewAlphaDlg(QWidget* parent, std::filesystem::path folder)
    : CAlphabetNameDlg(parent, std::move(folder), ".ofa")
{
    Build("New Alphabet", {});
}

// The dialog only asks: accepted means Yes, and the deletion itself is up to the caller.
CConfirmDelete::CConfirmDelete(QWidget* parent, const std::string& kind, const std::string& fileName) : QDialog(parent)
{
    setWindowTitle("Delete File");
    // The inner call fills the first %s with the kind and the outer one the second with the file
    // name, so their order matters: "Alphabet" and "BLOCK.ofa" give "Do you wish to delete
    // Alphabet file BLOCK.ofa?".
    m_text
        = new QLabel(QString::fromStdString(FilledText(FilledText(LookupText(kDeleteFileText), kind), fileName)), this);
    m_text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(YesNo(*this));
}

CDelLetterConfirm::CDelLetterConfirm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Delete letter");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Delete current letter?", this));
    layout->addWidget(YesNo(*this));
}

// The number and order of the %s marks must match the FilledText calls: one for the replace
// question, which CAlphabetConvert asks as well, and two for the delete question, kind before
// name.
void RegisterAlphabetEditorTexts()
{
    // Static storage keeps the table in existence after the function returns.
    static constexpr TextEntry kTexts[] = {
        {kAlphabetEditorTitle, "Alphabet Editor"},
        {kInvalidNameText, "Invalid character in name."},
        {kReplaceFileText, "%s already exists, Do you want to replace it?"},
        {kDeleteFileText, "Do you wish to delete %s file %s?"},
        {kAlphabetKindText, "Alphabet"},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
