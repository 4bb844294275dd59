#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QLabel;
class QLineEdit;

namespace corvantia {

/// "New Letter": asks for the key of a new letter. The key keeps only its first character, whose code shows
/// beside it.
class CAlphNewLetterDlg final : public QDialog {
public:
    explicit CAlphNewLetterDlg(QWidget* parent);

    QLineEdit& KeyEdit() const { return *m_key; }
    QLineEdit& CodeEdit() const { return *m_code; }
    /// The key chosen: one character, or empty.
    const QString& Key() const { return m_chosen; }
    /// Ends with OK when a key was given, else as cancelled.
    void accept() override;

private:
    void KeyChanged();

    QLineEdit* m_key = nullptr;
    QLineEdit* m_code = nullptr;
    QString m_chosen;
};

/// What the alphabet-name dialogs share: a name that becomes a file in the alphabet folder. A name with a
/// character that a file name cannot carry is refused, and one whose file exists is made only when the user
/// agrees to replace it (its file is deleted then).
class CAlphabetNameDlg : public QDialog {
public:
    /// The longest name the dialogs take.
    static constexpr int kMaxNameLength = 64;

    CAlphabetNameDlg(QWidget* parent, std::filesystem::path folder, std::string extension);

    QLineEdit& NameEdit() const { return *m_name; }
    /// The name given, once the dialog ended with OK.
    std::string Name() const;
    void accept() override;

    /// Whether the name holds a character that no alphabet name may hold.
    static bool HasInvalidCharacter(const QString& name);

protected:
    /// Lays the dialog out: the text above, the name edit after its label.
    void Build(const QString& title, const QString& text);

private:
    std::filesystem::path m_folder;
    std::string m_extension;
    QLineEdit* m_name = nullptr;
};

/// "Convert Alphabet": the name of the new alphabet that an alphabet of the oldest form, or a font, becomes
/// before its letters can be edited.
class CConvertAlphaDlg final : public CAlphabetNameDlg {
public:
    /// The new alphabet is a file of the given extension (".ofa" or ".ttm") in the folder.
    CConvertAlphaDlg(QWidget* parent, std::filesystem::path folder, std::string extension);
};

/// The name of a new, empty OFA alphabet.
class CNewAlphaDlg final : public CAlphabetNameDlg {
public:
    CNewAlphaDlg(QWidget* parent, std::filesystem::path folder);
};

/// "Delete File": Yes or No before a file of some kind is deleted.
class CConfirmDelete final : public QDialog {
public:
    CConfirmDelete(QWidget* parent, const std::string& kind, const std::string& fileName);
    QLabel& Text() const { return *m_text; }

private:
    QLabel* m_text = nullptr;
};

/// "Delete letter": Yes or No before the current letter of the alphabet editor goes.
class CDelLetterConfirm final : public QDialog {
public:
    explicit CDelLetterConfirm(QWidget* parent);
};

/// The texts of the alphabet editor and its dialogs. Called once at start-up.
void RegisterAlphabetEditorTexts();

/// Texts of the alphabet editor by number.
enum AlphabetEditorText : int {
    kAlphabetEditorTitle = 36511,
    kInvalidNameText = 36512,
    kReplaceFileText = 33403,
    kDeleteFileText = 37082,
    kAlphabetKindText = 37083,
};

} // namespace corvantia
