#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

class COru4Doc;
class CDesignDocuments;

/// "&Find..." on the active design: brings its find window forward, or opens a new one when it has none.
void ShowFindWindow(CDesignDocuments& documents, QWidget* mainWindow);

/// The modeless "Find" window of a design: the user picks a stitch, a jump stitch or a kind of object, and goes to
/// the one numbered from the top of the design or steps to the next or previous one. The document searches.
class CGotoDlg : public QDialog {
    Q_OBJECT
public:
    /// Item values of the list beside the object type codes.
    static constexpr int kStitches = 1;
    static constexpr int kJumpStitches = 2;

    CGotoDlg(COru4Doc* document, QWidget* parent);

    /// Fills the window and shows it without blocking; false without a document.
    bool CreateModeless();

    QListWidget& ListBox() const { return *m_listBox; }
    QLineEdit& NumberEdit() const { return *m_number; }
    QPushButton& GoToButton() const { return *m_goTo; }
    QPushButton& NextButton() const { return *m_next; }
    QPushButton& PreviousButton() const { return *m_previous; }
    QLabel& Prompt() const { return *m_prompt; }
    QLabel& Explanation() const { return *m_explanation; }

    void OnSelChange();
    void OnGoTo();
    void OnNext() { Step(true); }
    void OnPrevious() { Step(false); }

private:
    void FillList();
    /// The item value of the selected entry, or 0 with none.
    int SelectedValue() const;
    void Search(int value, int number, bool fromTop, bool forward);
    void Step(bool forward);

    COru4Doc* m_pDoc;
    QListWidget* m_listBox = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_explanation = nullptr;
    QPushButton* m_goTo = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
};

} // namespace corvantia
