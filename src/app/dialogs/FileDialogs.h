#pragma once

#include "app/dialogs/FileNameChecks.h"

#include <QFileDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

/// The program's file dialog: the common dialog with the program's own name checks and messages, a default
/// extension for every filter entry, and the last accepted folder kept in the profile.
class CFileBaseDlg : public QFileDialog {
    Q_OBJECT
public:
    /// filter is in the program's form ("description|patterns|...|"); initialPath, when it names a folder
    /// part, is where the dialog starts, otherwise "File"/"LastOpenDir".
    CFileBaseDlg(bool open, const std::string& filter, unsigned flags, int filterIndex, QWidget* parent,
        const std::string& initialFileName, const std::string& initialPath, bool stripExtension);
    ~CFileBaseDlg() override;

    /// Runs the dialog modally; true when the user confirmed names that passed the checks.
    bool Run();

    /// The accepted paths, completed with the default extension where they had none.
    const std::vector<std::string>& SelectedPaths() const { return m_accepted; }

    void SetInitialFolder(const std::string& folder);

    /// Preselects a filter entry (from 1) and the extension added to names without one.
    void SelectFilter(int index, const std::string& defaultExtension);

    /// The filter entry in force, counted from 1.
    int FilterIndex() const;

    FileNameChecks& Checks() { return m_checks; }

    /// Converts the program's filter text into the entries the dialog shows.
    static QStringList QtFilters(const std::string& filter);

    /// Checks the chosen names; the dialog ends only when they pass.
    void accept() override;

protected:
    /// A further check after the base checks accepted the names.
    virtual void OnNamesAccepted() { }

private:
    /// Lets the file list select several files at once, each a name the checks see in turn.
    void AllowSeveralFiles();

    std::string m_filter;
    QStringList m_qtFilters;
    FileNameChecks m_checks;
    std::vector<std::string> m_accepted;
};

class CFilePreviewPanel;
class CPreviewWorker;

/// The open dialog: the base dialog with a preview pane and the facts of the chosen design, the insert option
/// and the stored-resolution option. The filter index that a dialog ends on is where the next starts, for the
/// rest of the program run.
class CFileOpenDlg final : public CFileBaseDlg {
    Q_OBJECT
public:
    CFileOpenDlg(const std::string& filter, bool showResolutionOption, QWidget* parent, unsigned extraFlags);
    ~CFileOpenDlg() override;

    void SetAllowInsert(bool allow);
    bool GetInsertAsNewDesign() const { return m_bInsertAsNewDesign; }
    bool GetUseStoredResolution() const { return m_bStoredResolution; }

    /// Shows the preview of the file, or clears the pane while several files are chosen.
    void ShowPreview(const QString& path);
    void ClearPreview();

    /// The pane's picture, the fact texts (date, version, stitch count, width, height) and the worker.
    QLabel* Pane() const;
    QString FactText(int fact) const;
    CPreviewWorker* Worker() const;
    QCheckBox* PreviewBox() const;

    void done(int result) override;

private:
    void OnNamesAccepted() override;
    void BuildPreviewPanel();
    /// The one chosen file; empty for none or several.
    QString ChosenFile() const;

    QCheckBox* m_pInsert = nullptr;
    QCheckBox* m_pResolution = nullptr;
    CFilePreviewPanel* m_preview = nullptr;
    bool m_bInsertAsNewDesign = true;
    bool m_bStoredResolution = true;
};

/// The save dialog: the base dialog with the "Save graphic in file" option.
class CFileSaveAsDlg final : public CFileBaseDlg {
    Q_OBJECT
public:
    CFileSaveAsDlg(const std::string& filter, const std::string& initialFileName, const std::string& initialPath,
        QWidget* parent, unsigned extraFlags);

    /// How "Save graphic in file" shows when the dialog opens.
    void SetSaveGraphic(bool save);
    bool GetSaveGraphic() const { return m_bSaveGraphic; }

private:
    void OnNamesAccepted() override;

    QCheckBox* m_pSaveGraphic = nullptr;
    bool m_bSaveGraphic = false;
};

} // namespace corvantia
