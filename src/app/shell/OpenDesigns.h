#pragma once

#include "app/shell/DesignDocuments.h"
#include "document/DocumentObserver.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace corvantia {

class COru4Doc;
class CPrjDefaults;
class COru4View;
class COutlines;
class CommandActions;

/// One open design: the document, and its window with the design view in the frame's design area.
class CDesignDocument final : public CShellDocument, public CDocumentObserver {
public:
    CDesignDocument(std::unique_ptr<COru4Doc> document, QMdiSubWindow* window, COru4View* view);
    ~CDesignDocument() override;

    COru4Doc& Document() const { return *m_document; }
    COru4View* View() const;
    QMdiSubWindow* Window() const;

    /// Writes the design to its own file, or asks for a name first when it has none; false when nothing was
    /// written.
    bool Save();
    /// Asks for a name and writes the design there, making it the design's file when the name is a project's.
    /// Any other name chosen in the dialog gets a copy (ExportTo): the design stays with its own file, as the
    /// machine file or artwork cannot hold it.
    bool SaveAs();
    /// Writes the design to the path and makes it the design's file.
    bool SaveTo(const std::filesystem::path& path);
    /// Writes a copy of the design in the format of the path's extension: the stitches as a machine or schiffli
    /// file, or the outlines as artwork. False after telling the user why, for an extension the program does not
    /// write or a failed write.
    bool ExportTo(const std::filesystem::path& path);

    /// Asks whether to save a modified design; false when the user chose to go on working (or saving failed).
    bool ConfirmClose();

    /// The window title: the file name, or "Untitled", with a mark while the design has unsaved changes.
    void RefreshTitle();

    /// The design's find window while the document keeps one; it goes with the document.
    QPointer<QDialog>& FindWindow() { return m_findWindow; }

    // CShellDocument
    COru4DocInterface* DocumentInterface() override;
    bool IsModified() const override;
    void SetModified(bool modified) override;
    void SetPathName(const std::filesystem::path& path) override;
    void ClearPathName() override;
    bool ReadFailed() const override;
    bool HoldsProductData() const override;
    void UpdateAllViews(int hint) override;
    bool Import(OpenAction action, const std::filesystem::path& path, const std::string& fileName) override;
    void EnterEditMode() override;
    void ClearSelection() override;
    void Close() override;
    int AutosaveCountdown() const override;
    void SetAutosaveCountdown(int minutes) override;
    void Autosave(const std::filesystem::path& folder) override;
    void SetAutosaveFileName(const std::filesystem::path& path) override;

    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

private:
    std::unique_ptr<COru4Doc> m_document;
    QPointer<QMdiSubWindow> m_window;
    QPointer<COru4View> m_view;
    QPointer<QDialog> m_findWindow;
    std::function<void()> m_onClose;
    std::function<void()> m_onChange;
    friend class CDesignDocuments;
};

/// The design documents of the program: each design opens in a window of its own in the frame's design area,
/// and File/New, Close, Save and Save As work on the active one.
class CDesignDocuments final : public CShellDocuments {
public:
    explicit CDesignDocuments(QMdiArea& area);
    ~CDesignDocuments() override;

    /// Connects File/New, Close, Save and Save As to the documents and shows them.
    void ConnectCommands(CommandActions& actions);

    /// The document whose window is active, as a design document.
    CDesignDocument* ActiveDesign();

    /// Called after every change of any design and whenever another design window becomes active.
    void SetChangeListener(std::function<void()> listener);
    /// Called as a design goes, before its document is deleted.
    void SetCloseListener(std::function<void(COru4Doc&)> listener) { m_closeListener = std::move(listener); }
    /// New and opened documents start with a copy of the project defaults that the source answers (the
    /// application's); without a source, or when it answers null, they keep the factory defaults.
    void SetProjectDefaults(std::function<const CPrjDefaults*()> source) { m_defaults = std::move(source); }
    /// The application's last digitizing mode, which documents start in and write back to.
    void SetLastDigitizingMode(int* mode) { m_pLastDigitizingMode = mode; }

    // CShellDocuments
    bool Available() const override { return true; }
    CShellDocument* OpenDocumentFile(const std::filesystem::path& path) override;
    CShellDocument* NewDocument() override;
    /// Opens the placement lines of the source's appliques as a new untitled design to save; null without any.
    CShellDocument* OpenAppliqueOutlines(const COru4Doc& source);
    CShellDocument* ActiveDocument() override { return ActiveDesign(); }
    std::vector<CShellDocument*> Documents() override;
    bool RedrawViewsStep(bool direct, int count) override;
    bool SaveAllModified() override;

private:
    CDesignDocument* AddWindow(std::unique_ptr<COru4Doc> document);
    std::unique_ptr<COru4Doc> MakeDocument() const;
    CDesignDocument* FindByPath(const std::filesystem::path& path) const;
    void Forget(CDesignDocument* document);

    QPointer<QMdiArea> m_area;
    std::function<const CPrjDefaults*()> m_defaults;
    int* m_pLastDigitizingMode = nullptr;
    /// Brings the view commands' checks up to date with the active view.
    std::function<void()> m_updateViewCommands;
    std::function<void()> m_updateDocumentCommands;
    std::vector<std::unique_ptr<CDesignDocument>> m_documents;
    std::function<void()> m_changeListener;
    std::function<void(COru4Doc&)> m_closeListener;
    /// The receiver of the connections made to the design area, so that they end with this object.
    std::unique_ptr<QObject> m_connections;
};

} // namespace corvantia
