/*
 * Writes the project to machine, condensed and Schiffli files and keeps the preview picture in a
 * native file or its shadow file. The machine writers first sew unfinished cross stitches, then
 * number the colour sequence, and only then hand the designs to a format class. Failures reach the
 * user through the document's own prompts, or the current ones when it has none. Expanded stitches
 * can also be turned into ordinary objects here, as one undoable change.
 */
#include "document/Oru4Doc.h"

#include "document/DesignCounters.h"
#include "document/DesignImage.h"
#include "document/NativeDesignFile.h"
#include "document/ReadOnlyFiles.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "formats/dav/CondensedFile.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/schiffli/SchiffliFile.h"
#include "nativefile/NativeTrailer.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

/// The question before a condensed file leaves out what it cannot hold.
constexpr const char* kExpandedElementsQuestion
    = "This project contains Expanded Elements that cannot be saved in a condensed (*.dav) file.\nDo you want to "
      "save the remaining elements to the condensed (*.dav) file?\n";

/// Told when a machine file is refused because the user stopped the sewing of a cross stitch it needs.
constexpr const char* kCrossStitchNotSewnText
    = "%s was not written: the sewing of a cross stitch was stopped, and a machine would sew it with crosses "
      "missing.";

constexpr const char* kOptionsSection = "Options";
constexpr const char* kWriteShadowFilesKey = "WriteShadowFiles";

/// A native file whose form, and so its picture, is that of this version.
bool IsPresentNativeLayout(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".ziv")
        return false;
    CDiskFile file;
    if (!file.Open(path, CDiskFile::Mode::read))
        return false;
    // A trailer that cannot be read counts as another layout, so the caller falls back to the
    // shadow file instead of failing.
    try {
        return CheckNativeTrailer(file);
    } catch (const std::exception&) {
        return false;
    }
}

// The pointers are borrowed: they hold only as long as the list keeps its designs.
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
    // Tested before the disk class gets anything, so a refused file is reported once, here.
    if (IsReadOnlyFile(path)) {
        prompts.Tell(ReadOnlyFileText(path), PromptIcon::Error);
        return false;
    }
    disk.SetTargetDesigns(DesignPointers(designs));
    disk.SetTargetSettings(settings);
    // Only a result of 1 counts as written; any other value becomes false.
    return disk.WriteDesign(0, 0, path.string(), true) == 1;
}

} // namespace

// Missing stitches are generated and the colours numbered before the settings are taken. The disk
// receives pointers to the project's designs, which the project still owns.
void COru4Doc::TargetDisk(CFDisk& disk)
{
    PrepareStitchExport();
    NumberColorSequence();
    disk.SetTargetDesigns(DesignPointers(m_project.designs));
    disk.SetTargetSettings(OutputSettings());
}

void COru4Doc::PrepareStitchExport()
{
    for (const auto& design : m_project.designs)
        for (const auto& object : design->Children())
            if (object->GetStitchCount() == 0)
                object->GenerateStitches(1);
}

// Goes through the collected objects of each design and sews the cross stitches that are not
// valid. It stops at the first one still invalid afterwards; those sewn before it stay sewn.
bool COru4Doc::SewCrossStitchesWhole(const std::filesystem::path& path)
{
    for (const auto& design : m_project.designs) {
        OutlineList all;
        design->CollectObjects(all);
        for (COutlines* object : all) {
            auto* crossStitch = dynamic_cast<CCrossStitchWalk*>(object);
            if (!crossStitch || crossStitch->StitchesValid())
                continue;
            crossStitch->GenerateCrossStitches();
            // Validity is asked again because a stopped sewing leaves the object invalid.
            if (crossStitch->StitchesValid())
                continue;
            Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
            prompts.Tell(FilledText(kCrossStitchNotSewnText, path.string()), PromptIcon::Error);
            return false;
        }
    }
    return true;
}

namespace {

/// Replaces each expanded-stitch object among the design's children, and its nested designs' children, in its
/// place by the objects its stitches read as; one that reads as nothing keeps its stitches. The replaced objects,
/// deleted, are listed.
void ReplaceExpandedStitches(CDesign& design, const CPrjDefaults& defaults, std::vector<const COutlines*>& replaced)
{
    // The count is read anew on each round, since replacing a child changes it.
    for (int i = 0; i < design.GetChildCount(); ++i) {
        COutlines* child = design.GetChild(i);
        if (auto* nested = dynamic_cast<CDesign*>(child)) {
            ReplaceExpandedStitches(*nested, defaults, replaced);
            continue;
        }
        const auto* stitches = dynamic_cast<const CExpStitch*>(child);
        if (!stitches)
            continue;
        std::vector<std::unique_ptr<COutlines>> objects = stitches->ConvertToWireframe(&defaults);
        if (objects.empty())
            continue;
        // The pointer is noted before the child is taken out and deleted, and serves from then on
        // only for comparing addresses. The conversion has to come earlier because it reads the
        // child.
        replaced.push_back(child);
        design.TakeChild(child);
        for (std::unique_ptr<COutlines>& object : objects)
            design.InsertChild(i++, std::move(object));
        // Steps back to the last object put in, so the loop goes on with the child that followed.
        // A child at 2 that becomes three objects fills 2, 3 and 4; i ends at 5, goes back to 4,
        // and the loop moves on to 5.
        --i;
    }
}

} // namespace

bool COru4Doc::ConvertExpandedToWireframe()
{
    if (!HasExpStitch())
        return false;
    // Made before the first replacement, so that the undo step starts from the unchanged project.
    // If nothing is replaced it is dropped without a commit.
    auto action = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    std::vector<const COutlines*> replaced;
    for (const auto& design : m_project.designs)
        ReplaceExpandedStitches(*design, GetPrjDefaults(), replaced);
    if (replaced.empty())
        return false;
    const auto gone = [&](const COutlines* object) {
        return std::find(replaced.begin(), replaced.end(), object) != replaced.end();
    };
    // The selection and the current object may still point at deleted objects. They are cleared by
    // address before the commit, without reading through the pointers.
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), gone), m_selection.end());
    if (gone(m_pCurrentObject))
        m_pCurrentObject = nullptr;
    Commit(std::move(action), HintWireframesReplaced, 0);
    return true;
}

bool COru4Doc::WriteDavFile(const std::filesystem::path& path)
{
    // Asked before anything else, so Cancel leaves the target file untouched.
    if (HasExpStitch()) {
        Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
        if (prompts.Ask({kExpandedElementsQuestion, PromptButtons::OkCancel, PromptIcon::None, 0, {}})
            == PromptAnswer::Cancel)
            return false;
    }
    // The condensed writer tells only a design beyond its reach; a file it could not write, or a read-only one
    // that it would replace, is told here.
    const std::filesystem::path written = WithStitchExtension(path, ".dav");
    // The test uses the path with its final extension, because that is the file that would be
    // replaced.
    if (IsReadOnlyFile(written)) {
        ShowStitchFileWriteFailure(written);
        return false;
    }
    CCondensedSave saver;
    saver.SetFileSource(m_pStitchFiles);
    if (saver.Save(path, DesignPointers(m_project.designs), nullptr))
        return true;
    if (saver.BeyondReach() <= 0.0)
        ShowStitchFileWriteFailure(written);
    return false;
}

bool COru4Doc::WriteFdrFile(const std::filesystem::path& path)
{
    // Comes before the disk is set up, so a stopped sewing returns before the target file is
    // touched.
    if (!SewCrossStitchesWhole(path))
        return false;
    CBarFDR disk;
    // The colours are numbered before the output settings are gathered in the call below.
    NumberColorSequence();
    return WriteThroughDisk(
        disk, m_project.designs, OutputSettings(), path, m_pPrompts ? *m_pPrompts : CurrentPrompts());
}

bool COru4Doc::WriteFmcFile(const std::filesystem::path& path)
{
    // The steps and their order are those of WriteFdrFile; only the disk class differs.
    if (!SewCrossStitchesWhole(path))
        return false;
    CBarFMC disk;
    NumberColorSequence();
    return WriteThroughDisk(
        disk, m_project.designs, OutputSettings(), path, m_pPrompts ? *m_pPrompts : CurrentPrompts());
}

bool COru4Doc::WriteZskFile(const std::filesystem::path& path)
{
    if (!SewCrossStitchesWhole(path))
        return false;
    CZSK disk;
    NumberColorSequence();
    return WriteThroughDisk(
        disk, m_project.designs, OutputSettings(), path, m_pPrompts ? *m_pPrompts : CurrentPrompts());
}

bool COru4Doc::WriteSchiffliFile(const std::filesystem::path& path)
{
    Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
    // Tested first, so a read-only target is refused before any cross stitch is sewn.
    if (IsReadOnlyFile(path)) {
        prompts.Tell(ReadOnlyFileText(path), PromptIcon::Error);
        return false;
    }
    if (!SewCrossStitchesWhole(path))
        return false;
    NumberColorSequence();
    // The table is refreshed after the numbering and before the palette is copied from it, so the
    // file gets the present colours.
    UpdateColorTable();
    const std::vector<CColorInfo> palette(ColorTable().begin(), ColorTable().end());
    // Has to be a named object: it lasts until the function returns and so covers the whole write.
    const ThreadPromptsScope scope(prompts);
    return CBelrodSHCFile(palette).WriteDesign(DesignList(), path);
}

bool COru4Doc::WriteShadowFile(const std::filesystem::path& designFile, bool force)
{
    // A missing setting counts as 1, so shadow files are written unless it is set to 0. False
    // therefore means either switched off or not written; a forced call ignores the setting.
    if (!force && CurrentHost().Profile().GetInt(kOptionsSection, kWriteShadowFilesKey, 1) == 0)
        return false;
    const std::vector<std::uint8_t> bytes = ShadowFileBytes(m_project.designs, m_project.palette);
    // The write hands back an error text, and an empty one means success.
    return WriteFileAtomically(
        ShadowFilePath(designFile), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

bool COru4Doc::WriteIconData(const std::filesystem::path& designFile)
{
    // A native file of the present layout gets the new picture inside it. If the replacement
    // yields no bytes, or the file is of another kind, the picture goes into the shadow file,
    // whatever the setting says. A failed write of the native file is returned as such, without
    // that fallback.
    if (IsPresentNativeLayout(designFile)) {
        std::ifstream in(designFile, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::vector<std::uint8_t> updated
            = ReplaceDesignIcon(bytes, RenderDesignThumbnail(m_project.designs, m_project.palette));
        if (!updated.empty())
            return WriteFileAtomically(
                designFile, std::string_view(reinterpret_cast<const char*>(updated.data()), updated.size()))
                .empty();
    }
    return WriteShadowFile(designFile, true);
}

bool COru4Doc::WriteGnFile(const std::filesystem::path&, const std::string&)
{
    return false;
}

} // namespace corvantia
