#pragma once

#include "document/DocumentObserver.h"
#include "document/LetterKeeper.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QScrollBar;

namespace corvantia {

class CAlphabetMap;
class CAlphabetOFA;
class CCustComboBox;
class COru4Doc;
class CLetterSave;

/// What the alphabet editor asks of the main window.
class AlphabetEditorFrame {
public:
    virtual ~AlphabetEditorFrame() = default;
    /// Makes a new design document and answers it; null when none could be made.
    virtual COru4Doc* NewLetterDocument() = 0;
    /// Makes the document's window the active one.
    virtual void ActivateDocument(COru4Doc& document) = 0;
    /// Closes the document's window; the document goes with it.
    virtual void CloseDocument(COru4Doc& document) = 0;
    /// Shows or hides the bar that holds the editor, and notes which.
    virtual void ShowAlphabetEditorBar(bool shown) = 0;
    /// Notes whether the editor's bar is shown.
    virtual void SetAlphabetEditorFlag(bool shown) = 0;
    /// The lists of alphabets elsewhere in the program read the alphabet folder again.
    virtual void RefreshAlphabetLists() = 0;
    /// Opens a page of the program's help.
    virtual void ShowHelpTopic(const std::string& topic) = 0;
};

/// The alphabet editor: an alphabet is chosen or made, its letters are picked from a grid of buttons, and the
/// letter picked is edited as the objects of a design document of its own. The document's objects go back into
/// the alphabet when another letter is picked, when the document is saved, deactivated or closed. Alphabets that
/// cannot be written (of the oldest form, or a font) are first converted under a name the user gives.
class CAlphEditView final : public QWidget, public CDocumentObserver, public ILetterKeeper {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 4;
    static constexpr int kButtons = kColumns * kRows;
    /// The help page of the editor.
    static constexpr const char* kHelpTopic = "User-defines_Alphabets.htm";

    /// Works on the alphabets of the folder.
    CAlphEditView(AlphabetEditorFrame& frame, std::filesystem::path folder, QWidget* parent = nullptr);
    ~CAlphEditView() override;

    /// Opens the alphabet last edited and starts editing; with resetDocument the document shown before is
    /// forgotten.
    void Initialise(bool resetDocument);
    /// Stores the document's objects as the current letter; false without a document or a current letter.
    bool StoreLetter() override;
    /// Stores the letter being edited, closes the alphabet and lets go of the document.
    void Detach();
    /// Stores the letter being edited and closes its document, also one left for another design.
    void EndEditing();
    /// The letter being edited, or null.
    CLetterSave* GetCurrentLetter() const;
    COru4Doc* GetDocument() const { return m_document; }
    CAlphabetOFA* GetAlphabet() const { return m_alphabet.get(); }
    bool IsEditing() const { return m_editing; }

    /// A document was activated, or is going away (closing).
    void OnDocumentChange(bool closing, COru4Doc* document);

    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    // The controls
    CCustComboBox& AlphabetBox() const { return *m_alphabets; }
    QPushButton& NewAlphabetButton() const { return *m_newAlphabet; }
    QPushButton& DeleteAlphabetButton() const { return *m_deleteAlphabet; }
    QPushButton& NewLetterButton() const { return *m_newLetter; }
    QPushButton& DeleteLetterButton() const { return *m_deleteLetter; }
    QPushButton& LetterButton(int k) const { return *m_letters[static_cast<std::size_t>(k)]; }
    QScrollBar& ScrollBar() const { return *m_scroll; }
    QLabel& CurrentText() const { return *m_current; }
    QLabel& UnicodeText() const { return *m_unicode; }
    int FirstVisible() const { return m_firstVisible; }

    // The commands
    void OnAlphabetChosen();
    void OnNewAlphabet();
    void OnDeleteAlphabet();
    void OnNewLetter();
    void OnDeleteLetter();
    void OnSelectLetter(int button);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void UpdateLetterButtons();
    void UpdateScrollRange();
    void ScrollToRow(int row);
    /// Brings the letter of the code into sight and gives its button the focus; the button's number, -1 when
    /// the alphabet has no such letter.
    int ShowLetter(std::uint16_t code);
    void UpdateLetterFont();
    void UpdateDeleteAlphabet();
    void ShowCurrent(std::uint16_t code);
    void FillAlphabetBox();
    /// Selects the alphabet in the box and remembers it as the one edited.
    void SelectAlphabet(const std::string& name, int section);
    int LetterCount() const;

    /// The letter being edited goes back into the alphabet when it changed, and the document is emptied.
    void CommitLetter();
    /// Stores the document's objects into the current letter of the alphabet; false when nothing was stored.
    bool StoreDocumentLetter();
    bool HasCurrentLetter() const;
    /// Shows the letter in the document as the one being edited.
    void LoadLetter(CLetterSave* letter);
    /// Gives the document the frame over the letter: where the next letter starts and the height handle.
    void PlaceLetterFrame();
    /// Brings the next letter's start to the right edge of a letter that began without outlines.
    void FollowLetterWithFrame();
    void StartEditing();
    void CloseAlphabet();
    /// Opens the alphabet again after its files were let go.
    void ReopenAlphabet();
    /// A new alphabet object over the map, named, loaded as the type; false when it could not be loaded.
    bool LoadAlphabet(const std::string& name, int section);

    /// Converts an alphabet that cannot be written; false when the user cancelled. `ran` tells whether a
    /// conversion was asked for.
    bool ConvertBeforeChange(bool& ran);
    bool ConvertOldAlphabet();
    bool MakeMappedAlphabet();
    /// After a conversion the box lists the new alphabet, selected.
    void ShowConverted();

    void Join(COru4Doc& document);
    void Leave();
    void ForgetDocument();

    AlphabetEditorFrame& m_frame;
    std::filesystem::path m_folder;
    std::unique_ptr<CAlphabetMap> m_map;
    std::unique_ptr<CAlphabetOFA> m_alphabet;
    /// The section of the box that the open alphabet belongs to.
    int m_section = -1;
    int m_currentIndex = -1;
    int m_firstVisible = 0;
    int m_scrollMax = 0;
    bool m_letterLoaded = false;
    bool m_editing = false;
    bool m_converted = false;
    bool m_initialised = false;
    bool m_boxFilled = false;
    COru4Doc* m_document = nullptr;
    bool m_joined = false;
    std::filesystem::path m_alphabetPath;
    std::string m_alphabetName;
    std::string m_newName;
    std::filesystem::path m_newPath;
    std::optional<QFont> m_buttonFont;

    CCustComboBox* m_alphabets = nullptr;
    QPushButton* m_newAlphabet = nullptr;
    QPushButton* m_deleteAlphabet = nullptr;
    QPushButton* m_newLetter = nullptr;
    QPushButton* m_deleteLetter = nullptr;
    std::array<QPushButton*, kButtons> m_letters{};
    QScrollBar* m_scroll = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_unicode = nullptr;
};

} // namespace corvantia
