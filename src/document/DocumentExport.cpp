#include "document/Oru4Doc.h"

#include "document/ReadOnlyFiles.h"
#include "formats/dav/CondensedFile.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"

namespace corvantia {

namespace {

/// The question before a condensed file leaves out what it cannot hold.
constexpr const char* kExpandedElementsQuestion
    = "This project contains Expanded Elements that cannot be saved in a condensed (*.dav) file.\nDo you want to "
      "save the remaining elements to the condensed (*.dav) file?\n";

std::vector<CDesign*> DesignPointers(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    std::vector<CDesign*> pointers;
    for (const auto& design : designs)
        pointers.push_back(design.get());
    return pointers;
}

/// Writes the designs through a machine disk class in file mode; the disk class reports a failed write, and a file
/// that may not be replaced is reported as the disk classes report theirs: the path, then the system's reason.
bool WriteThroughDisk(CFDisk& disk, const std::vector<std::unique_ptr<CDesign>>& designs, const CSaveParams& settings,
    const std::filesystem::path& path, Prompts& prompts)
{
    if (IsReadOnlyFile(path)) {
        prompts.Tell(ReadOnlyFileText(path), PromptIcon::Error);
        return false;
    }
    disk.SetTargetDesigns(DesignPointers(designs));
    disk.SetTargetSettings(settings);
    return disk.WriteDesign(0, 0, path.string(), true) == 1;
}

} // namespace

void COru4Doc::PrepareStitchExport()
{
    for (const auto& design : m_project.designs)
        for (const auto& object : design->Children())
            if (object->GetStitchCount() == 0)
                object->GenerateStitches(1);
}

bool COru4Doc::ConvertExpandedToWireframe()
{
    return false;
}

bool COru4Doc::WriteDavFile(const std::filesystem::path& path)
{
    if (HasExpStitch()) {
        Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
        if (prompts.Ask({kExpandedElementsQuestion, PromptButtons::OkCancel, PromptIcon::None, 0, {}})
            == PromptAnswer::Cancel)
            return false;
    }
    // The condensed writer tells only a design beyond its reach; a file it could not write, or a read-only one
    // that it would replace, is told here.
    const std::filesystem::path written = WithStitchExtension(path, ".dav");
    if (IsReadOnlyFile(written)) {
        ShowStitchFileWriteFailure(written);
        return false;
    }
    CCondensedSave saver;
    if (saver.Save(path, DesignPointers(m_project.designs), nullptr))
        return true;
    if (saver.BeyondReach() <= 0.0)
        ShowStitchFileWriteFailure(written);
    return false;
}

bool COru4Doc::WriteFdrFile(const std::filesystem::path& path)
{
    CBarFDR disk;
    NumberColorSequence();
    return WriteThroughDisk(
        disk, m_project.designs, OutputSettings(), path, m_pPrompts ? *m_pPrompts : CurrentPrompts());
}

bool COru4Doc::WriteFmcFile(const std::filesystem::path& path)
{
    CBarFMC disk;
    NumberColorSequence();
    return WriteThroughDisk(
        disk, m_project.designs, OutputSettings(), path, m_pPrompts ? *m_pPrompts : CurrentPrompts());
}

bool COru4Doc::WriteZskFile(const std::filesystem::path& path)
{
    CZSK disk;
    NumberColorSequence();
    return WriteThroughDisk(
        disk, m_project.designs, OutputSettings(), path, m_pPrompts ? *m_pPrompts : CurrentPrompts());
}

bool COru4Doc::WriteGnFile(const std::filesystem::path&, const std::string&)
{
    return false;
}

} // namespace corvantia
