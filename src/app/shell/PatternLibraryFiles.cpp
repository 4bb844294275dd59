/*
 * Opens the pattern library at program start and imports library files that the user picks into
 * it. OpenPatternLibrary creates the library, which the application object owns and hands to the
 * rest of the program as a raw pointer. The insert command asks for a file and passes it to
 * ImportCustomFactoryFile, which reads it into a second, temporary library and merges its shapes
 * into the open one.
 */
#include "app/dialogs/FileDialogs.h"
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/shell/ShellTexts.h"
#include "app/ui/WindowPrompts.h"
#include "document/patterns/CustomFactory.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QString>

namespace corvantia {

namespace {

/// The single-file library of older versions, in the program's folder.
constexpr const char* kProgramLibraryFile = "CustomFactory.cff";
constexpr const char* kLibraryFilter = "Custom Factory Files (*.cff)|*.cff||";

void TellWithPath(int textId, const std::filesystem::path& path)
{
    CurrentPrompts().Tell(FilledText(LookupText(textId), path.string()), PromptIcon::None);
}

bool SamePathIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return QString::fromStdString(a.lexically_normal().string())
               .compare(QString::fromStdString(b.lexically_normal().string()), Qt::CaseInsensitive)
        == 0;
}

} // namespace

void COru4App::OpenPatternLibrary()
{
    // The library must exist before the settings import, which writes into it, and before
    // SetPatternLibrary, which gets a non-owning pointer.
    m_patternLibrary = OpenCustomLibrary(m_host->Profile(), m_strProgramFolder / kProgramLibraryFile,
        CCustomFactory::DefaultRoot(), m_startPrompts.get());
    ImportSettingsPatternLibrary(m_host->Profile(), *m_patternLibrary);
    SetPatternLibrary(m_patternLibrary.get());
}

void COru4App::OnInsertCustomFile()
{
    CFileOpenDlg dialog(kLibraryFilter, false, m_mainFrame.get(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return;
    ImportCustomFactoryFile(dialog.SelectedPaths().front());
}

bool COru4App::ImportCustomFactoryFile(const std::filesystem::path& file)
{
    // The program's own file is refused as a source; normalising makes "lib/../CustomFactory.cff"
    // match "CustomFactory.cff", and case is ignored.
    if (SamePathIgnoringCase(file, m_strProgramFolder / kProgramLibraryFile)) {
        TellWithPath(IDS_LIBRARY_IN_USE, file);
        return false;
    }
    std::unique_ptr<CCustomFactory> other;
    try {
        // Reading reports failure by exception, so the open library is still untouched when the
        // message appears.
        other = ReadLibraryFile(file);
    } catch (const std::exception&) {
        TellWithPath(IDS_LIBRARY_UNREADABLE, file);
        return false;
    }
    if (m_patternLibrary)
        m_patternLibrary->ImportShapes(*other);
    return true;
}

} // namespace corvantia
