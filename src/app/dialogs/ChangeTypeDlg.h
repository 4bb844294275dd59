#pragma once

#include <QDialog>

#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;

namespace corvantia {

class COru4Doc;
class COutlines;
class CShellDocuments;

/// Change Element Type on the active design: asks before locked elements are unlocked, then runs the dialog.
void RunChangeElementType(CShellDocuments& documents, QWidget* parent);

/// Whether Change Element Type can run on the active design: its objects share a kind that can change.
bool CanChangeElementType(CShellDocuments& documents);

/// Change Element Type: the user picks the kind that the selected objects become and whether they are kept
/// ("&Add") or replaced ("&Replace"). A single-line source also chooses between its edges and its input line.
class CChangeTypeDlg : public QDialog {
    Q_OBJECT
public:
    /// The dialog's answers beside Cancel.
    static constexpr int kAdded = 1496;
    static constexpr int kReplaced = 1497;
    /// The targets in the order of the list, by the codes they convert to.
    static const std::vector<int>& TargetCodes();

    CChangeTypeDlg(COru4Doc* document, QWidget* parent = nullptr);

    /// Shows the dialog, or answers Cancel at once when there is nothing to convert.
    int Run();
    QListWidget& Targets() const { return *m_list; }
    /// Converts with the chosen row as "&Add" (keep) or "&Replace" does and ends the dialog.
    void Finish(bool keep);

private:
    COru4Doc* m_document;
    std::vector<COutlines*> m_objects;
    QListWidget* m_list = nullptr;
    QLabel* m_from = nullptr;
    QGroupBox* m_singleLine = nullptr;
    QButtonGroup* m_option = nullptr;
};

} // namespace corvantia
