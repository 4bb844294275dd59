#pragma once

#include "app/shell/FileDispatch.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class COru4DocInterface;

/// Update hints that the shell sends to a document's views.
enum ShellHint : int {
    HINT_DOCUMENT_OPENED = 45010,
    HINT_FILE_IMPORTED = 45011,
};

/// A design document as the shell sees it: what opening, auto-save and recovery need of it. The document
/// subsystem implements it.
class CShellDocument {
public:
    virtual ~CShellDocument() = default;

    /// The document as the objects see it; null while it has none.
    virtual COru4DocInterface* DocumentInterface() = 0;

    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual void SetPathName(const std::filesystem::path& path) = 0;
    virtual void ClearPathName() = 0;

    /// Reading the file failed and the document was kept empty.
    virtual bool ReadFailed() const = 0;

    /// The mark that garment preview and product documents set.
    virtual bool HoldsProductData() const = 0;

    virtual void UpdateAllViews(int hint) = 0;

    /// Runs the reader of an action on the document; false when nothing was read.
    virtual bool Import(OpenAction action, const std::filesystem::path& path, const std::string& fileName) = 0;
    virtual void EnterEditMode() = 0;
    virtual void ClearSelection() = 0;

    /// Closes the document and its windows; the object goes with it.
    virtual void Close() = 0;

    /// The minutes left until the next auto-save; the shell counts them down.
    virtual int AutosaveCountdown() const = 0;
    virtual void SetAutosaveCountdown(int minutes) = 0;

    /// Writes the document to its auto-save file, choosing one in the folder first when it has none; keeps the
    /// modified state and ignores failures.
    virtual void Autosave(const std::filesystem::path& folder) = 0;
    virtual void SetAutosaveFileName(const std::filesystem::path& path) = 0;
};

/// The design documents of the program: the one document template. The document subsystem implements it; until
/// then UnavailableDocuments stands in and every call reports that designs cannot be opened.
class CShellDocuments {
public:
    virtual ~CShellDocuments() = default;

    /// Whether documents can be made at all.
    virtual bool Available() const = 0;

    /// Opens a native file (or returns the document that already shows it); null when it failed.
    virtual CShellDocument* OpenDocumentFile(const std::filesystem::path& path) = 0;

    /// A new empty design document; null when it could not be made.
    virtual CShellDocument* NewDocument() = 0;

    /// The document of the active design window, or null.
    virtual CShellDocument* ActiveDocument() = 0;

    virtual std::vector<CShellDocument*> Documents() = 0;

    /// One drawing step of every design view; true while any has more to draw.
    virtual bool RedrawViewsStep(bool direct, int count) = 0;

    /// Before the program ends: asks to save every modified design; false when the user chose to go on working.
    virtual bool SaveAllModified() = 0;
};

/// The stand-in while the program has no design document: there are no documents, and nothing can be opened.
class UnavailableDocuments final : public CShellDocuments {
public:
    bool Available() const override { return false; }
    CShellDocument* OpenDocumentFile(const std::filesystem::path&) override { return nullptr; }
    CShellDocument* NewDocument() override { return nullptr; }
    CShellDocument* ActiveDocument() override { return nullptr; }
    std::vector<CShellDocument*> Documents() override { return {}; }
    bool RedrawViewsStep(bool, int) override { return false; }
    bool SaveAllModified() override { return true; }
};

} // namespace corvantia
