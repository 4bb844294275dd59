/*
 * Brings stitch files, vector artwork, pictures and other projects into the document, and writes
 * its designs out again. ImportFile and ExportDesignFile choose a route by lower-cased extension.
 * Stitch formats are decoded to a list of points that ImportStitches turns into one design,
 * condensed data is read straight into a design, and artwork runs through ImportArtwork with a
 * reader supplied by the caller. Exports to stitch files first number the colour sequence and
 * gather OutputSettings before the saver collects the stitches. Undo steps built here are created
 * before the project changes and committed afterwards.
 */
#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "artwork/vector/CmxReader.h"
#include "artwork/vector/EmbroideryRestore.h"
#include "artwork/vector/IllustratorExport.h"
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/SvgExport.h"
#include "artwork/vector/VectorConversion.h"

#include "document/DesignImage.h"
#include "document/ReadOnlyFiles.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "formats/dav/CondensedFile.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "formats/exp/JumpTrims.h"
#include "formats/home/HomeFormats.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/save/StitchFileReach.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ExpandedFilter.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/startup/FileSettings.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

// Includes the dot, so "A.DST" gives ".dst"; a name without an extension gives an empty string.
// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The question lives in a function-local static, so one setting serves all documents in the
// process and exists from its first use.
COru4Doc::OutlineMergeQuestion& OutlineMergeQuestionSlot()
{
    static COru4Doc::OutlineMergeQuestion question;
    return question;
}

/// The objects of the document's designs that an export may have written, each with the top-level design
/// that holds it. Designs inside designs are walked; the outlines of a fill and the letters of a lettering
/// belong to their object.
struct ExportCandidates {
    explicit ExportCandidates(const std::vector<std::unique_ptr<CDesign>>& designs)
    {
        for (const auto& design : designs)
            Collect(*design, *design);
    }

    // The top-level design is handed down unchanged through the recursion, so an object three
    // designs deep is still filed under the outermost one.
    void Collect(CDesign& design, CDesign& topLevel)
    {
        for (const auto& child : design.Children()) {
            if (child->ObjectType() == ObjectTypeCode::kDesign) {
                Collect(static_cast<CDesign&>(*child), topLevel);
                continue;
            }
            objects.push_back(child.get());
            holders.push_back(&topLevel);
        }
    }

    /// The one top-level design that holds all the objects; null when they lie in several.
    CDesign* SoleDesignOf(const std::vector<COutlines*>& held) const
    {
        // Objects that are not candidates are skipped, so the result is also null when the list is
        // empty or holds none of them.
        CDesign* sole = nullptr;
        for (const COutlines* object : held) {
            const auto at = std::find(objects.begin(), objects.end(), object);
            if (at == objects.end())
                continue;
            CDesign* holder = holders[static_cast<std::size_t>(at - objects.begin())];
            if (sole && sole != holder)
                return nullptr;
            sole = holder;
        }
        return sole;
    }

    // Parallel lists: holders[i] is the top-level design of objects[i], so both must grow
    // together. The pointers are borrowed from the document and hold only while its objects stay
    // in place.
    std::vector<COutlines*> objects;
    std::vector<CDesign*> holders;
};

/// The label of a Tajima file: the file's name without its extension.
std::string DstLabel(const std::filesystem::path& path)
{
    return path.stem().string();
}

/// Objects read from a machine or condensed file sew one colour block per colour-change object; each block takes
/// the palette entry of its place.
void GiveBlockColours(CDesign& design, const COru4Palette& palette)
{
    // An empty palette leaves the objects' colours alone and keeps the modulo below from dividing
    // by zero.
    const int entries = palette.GetArraySize();
    if (entries == 0)
        return;
    int block = 0;
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kColorChange) {
            // The change object itself gets no colour. Two changes in a row advance the block
            // twice, so one palette entry is passed over.
            ++block;
            continue;
        }
        // The palette repeats when there are more blocks than entries: with 4 entries, block 5
        // takes entry 1.
        const CPaletteColor& entry = palette.Entry(block % entries);
        CColorInfo colour;
        colour.m_nColor = entry.m_nColor;
        colour.m_strName = entry.m_strName;
        colour.m_strType = entry.m_strChart;
        colour.m_nCode = entry.m_nCode;
        // Keeps the unwrapped block number, so blocks that share a palette entry after wrapping
        // still have different indexes.
        colour.m_nColorIndex = block;
        child->SetColorInfo(&colour, 0);
    }
}

/// The stitches of a machine stitch file, read through the disk class of its kind in file mode; none when the
/// file cannot be read or its data is no stitch data.
std::vector<CExpandedPoint> ReadThroughDisk(CFDisk& disk, const std::filesystem::path& path)
{
    std::vector<std::uint8_t> expanded;
    std::vector<std::uint8_t> condensed;
    const CIXDirEntry file(path.string(), 0, 0, 0);
    std::vector<CExpandedPoint> stitches;
    if (disk.ReadDesign(0, expanded, condensed, file, true) == DiskStatus::Ok)
        if (ReadExpStitches(expanded, stitches) != ExpReadFault::None)
            stitches.clear();
    return stitches;
}

} // namespace

// The common end of the stitch imports. An empty list is refused before anything is touched, which
// is how the readers that return only a list report failure.
bool COru4Doc::ImportStitches(std::vector<CExpandedPoint> stitches, bool record)
{
    if (stitches.empty())
        return false;
    // Each run of stitches becomes an expanded-stitch object between the colour changes and trims of the file.
    auto design = std::make_unique<CDesign>(0);
    CExpToWf().Convert(stitches, *design, false);
    // Colours are set while the design is still owned here; the move into InsertDesign leaves this
    // pointer null.
    GiveBlockColours(*design, m_project.palette);
    InsertDesign(record, std::move(design));
    UpdateViews(nullptr, HintFileImported);
    return true;
}

bool COru4Doc::ImportStitchList(std::vector<CExpandedPoint> stitches, bool record)
{
    return ImportStitches(std::move(stitches), record);
}

bool COru4Doc::ImportDiskDesign(
    const CFDisk& disk, std::span<const std::uint8_t> expanded, std::span<const std::uint8_t> condensed, bool record)
{
    // Must be read before the import, because afterwards the new design is already in the list.
    const bool empty = m_project.designs.empty();
    bool imported = false;
    // Expanded data has precedence. Condensed data is used only when there is no expanded data at
    // all, not as a second try after expanded data fails to decode.
    if (!expanded.empty()) {
        std::vector<CExpandedPoint> stitches;
        if (ReadExpStitches(expanded, stitches) == ExpReadFault::None)
            imported = ImportStitches(std::move(stitches), record);
    } else if (!condensed.empty()) {
        imported = ImportCondensedBytes(condensed, record);
    }
    // Only a ZSK disk carries a needle sequence, and it is taken over only after a successful
    // import into a document that had no designs.
    if (const auto* zsk = dynamic_cast<const CZSK*>(&disk); imported && empty && zsk)
        m_needleSequence = zsk->GetNeedleSequence();
    return imported;
}

bool COru4Doc::ImportExpandedFile(const std::filesystem::path& path, bool record)
{
    std::vector<CExpandedPoint> stitches;
    // The reader is given the profile's jumps-for-trim setting, so the same file can import with
    // different trims under different settings.
    if (!ReadExpFile(path, stitches, JumpsForTrim(CurrentHost().Profile())))
        return false;
    return ImportStitches(std::move(stitches), record);
}

bool COru4Doc::ImportDstFile(const std::filesystem::path& path, bool record)
{
    return ImportStitches(ReadDstFile(path), record);
}

bool COru4Doc::ImportFdrFile(const std::filesystem::path& path, bool record)
{
    CBarFDR disk;
    return ImportStitches(ReadThroughDisk(disk, path), record);
}

bool COru4Doc::ImportFmcFile(const std::filesystem::path& path, bool record)
{
    CBarFMC disk;
    return ImportStitches(ReadThroughDisk(disk, path), record);
}

bool COru4Doc::ImportZskFile(const std::filesystem::path& path, bool record)
{
    // The disk object has to outlive the read, since the needle sequence is fetched from it after
    // the stitches are in.
    CZSK disk;
    const bool empty = m_project.designs.empty();
    if (!ImportStitches(ReadThroughDisk(disk, path), record))
        return false;
    // The file's needles belong to the colour steps only while its design is the document's first.
    if (empty)
        m_needleSequence = disk.GetNeedleSequence();
    return true;
}

std::vector<std::uint8_t> COru4Doc::GetNeedleSequence() const
{
    // One entry per colour step, which is one more than the number of changes. Steps without a
    // stored needle stay 0 and surplus needles are cut off: 3 changes with stored needles 5, 2
    // give 5, 2, 0, 0.
    std::vector<std::uint8_t> needles(static_cast<std::size_t>(CountColorChanges()) + 1, 0);
    std::copy_n(m_needleSequence.begin(), std::min(needles.size(), m_needleSequence.size()), needles.begin());
    return needles;
}

bool COru4Doc::ImportHomeFormatFile(const std::filesystem::path&, bool)
{
    return false;
}

bool COru4Doc::ImportCondensedDesign(std::unique_ptr<CDesign> design, bool record)
{
    // Unlike ImportStitches, this takes a design that is already built, so only its colours are
    // set before it goes in.
    GiveBlockColours(*design, m_project.palette);
    InsertDesign(record, std::move(design));
    UpdateViews(nullptr, HintFileImported);
    return true;
}

bool COru4Doc::ImportCondensedFile(const std::filesystem::path& path, bool record)
{
    auto design = std::make_unique<CDesign>(0);
    // The left side fills the design before the right side moves it away; when reading fails, the
    // move never happens and the partly filled design is discarded.
    return ReadDavFile(path, *design) && ImportCondensedDesign(std::move(design), record);
}

bool COru4Doc::ImportCondensedBytes(std::span<const std::uint8_t> bytes, bool record)
{
    auto design = std::make_unique<CDesign>(0);
    return ReadDavBytes(bytes, *design) && ImportCondensedDesign(std::move(design), record);
}

bool COru4Doc::ImportFile(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    // The comparisons below rely on lower case and on the leading dot. An extension that matches
    // none of them returns false without changing the document.
    const std::string extension = LowerExtension(path);
    if (extension == ".exp")
        return ImportExpandedFile(path);
    if (extension == ".dst")
        return ImportDstFile(path);
    if (extension == ".dav")
        return ImportCondensedFile(path);
    if (extension == ".fdr")
        return ImportFdrFile(path);
    if (extension == ".fmc")
        return ImportFmcFile(path);
    if (extension == ".zsk")
        return ImportZskFile(path);
    if (extension == ".pat")
        return ImportSchiffliFile(path);
    // The format check wants the extension without its dot. The size test comes first because
    // substr(1) throws on an empty view.
    if (extension.size() > 1 && IsHomeFormatOrPec(std::string_view(extension).substr(1)))
        return ImportHomeFormatFile(path);
    if (extension == ".svg" || extension == ".svgz")
        return ImportVectorFile(path);
    if (extension != ".ziv")
        return false;
    // The project is loaded into a temporary document, so a file that fails to load or holds no
    // design leaves this one untouched.
    COru4Doc other(m_pPrompts);
    if (!other.LoadDesignFile(path) || other.GetDesignCount() == 0)
        return false;
    // Built before the designs are appended, so that it is set up from the project as it was
    // before the import.
    auto action = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    // Only the designs are carried over; the rest of the loaded project, its palette included,
    // goes away with this local.
    NativeProject read = std::move(other.m_project);
    for (auto& design : read.designs)
        m_project.designs.push_back(std::move(design));
    // The last design appended becomes the current one.
    m_pCurrentDesign = GetDesign(GetDesignCount() - 1);
    Commit(std::move(action), HintFileImported, 0);
    return true;
}

std::vector<CDesign*> COru4Doc::DesignList() const
{
    // Bare pointers in project order; the document keeps ownership, so the list must not be kept
    // across a change to its designs.
    std::vector<CDesign*> designs;
    for (const auto& design : m_project.designs)
        designs.push_back(design.get());
    return designs;
}

namespace {

/// The first lettering in sewing order whose names list is switched on, looked for in the groups of the design
/// as well as among its own objects.
CLettering* FirstNamesLettering(const CDesign& design)
{
    for (const auto& child : design.Children()) {
        // A lettering whose names list is off is passed over, and the search goes on with the next
        // child. The walk is depth first, so a match inside an earlier group comes before a later
        // lettering beside that group.
        if (auto* lettering = dynamic_cast<CLettering*>(child.get())) {
            if (lettering->GetGroupNames().Enable)
                return lettering;
        } else if (const auto* group = dynamic_cast<const CDesign*>(child.get());
                   group && group->ObjectType() == ObjectTypeCode::kDesign) {
            if (CLettering* found = FirstNamesLettering(*group))
                return found;
        }
    }
    return nullptr;
}

} // namespace

CLettering* COru4Doc::FindActiveLettering() const
{
    for (const auto& design : m_project.designs)
        if (CLettering* lettering = FirstNamesLettering(*design))
            return lettering;
    return nullptr;
}

// Gathers what the saver needs from the defaults and from the active lettering. Without a
// lettering whose names list is on, namesList keeps its default state.
CSaveParams COru4Doc::OutputSettings(bool singleOutput)
{
    CSaveParams params;
    params.returnToOrigin = m_pDefaults->ReturnToOrigin != 0;
    params.connectorStitchLength = m_pDefaults->ConnectorStLength;
    params.singleOutput = singleOutput;
    CLettering* lettering = FindActiveLettering();
    if (!lettering)
        return params;
    const CGroupNamesParams& names = lettering->GetGroupNames();
    CSaveParams::NamesList& list = params.namesList;
    list.lettering = lettering;
    list.outputType = names.OutputType;
    for (const std::string& entry : names.SelectedNames)
        list.names.push_back(CGroupNamesParams::GetName(entry, names.NameOutputMode));
    // Puts one name into the document's own lettering: the text first, then the letters built from
    // it, then their stitches. The callback keeps this document and the lettering as bare
    // pointers, so the settings must not outlive either.
    list.showName = [this, lettering](const std::string& name) {
        lettering->SetText(Utf8ToUtf16Replacing(name));
        lettering->RebuildLetters();
        lettering->GenerateStitches(1);
        UpdateDesign();
    };
    return params;
}

std::vector<CExpandedPoint> COru4Doc::CollectStitches()
{
    // Numbering comes before the settings and the collection, so the saver works on a current
    // colour sequence.
    NumberColorSequence();
    // The saver puts a colour change wherever the next object is sewn in another colour, as every machine
    // format needs; the filter cleans up short stitches and splits moves longer than the machine allows.
    const CSaveParams params = OutputSettings();
    StitchArray stitches;
    CExpandedFileSave saver;
    saver.CollectDesign(stitches, DesignList(), &params, StitchFilter::On);
    return stitches;
}

bool COru4Doc::SaveExpFile(const std::filesystem::path& path)
{
    // The writer would put its file in place of a read-only one; it is refused as the writer refuses a file.
    if (const std::filesystem::path written = WithStitchExtension(path, ".exp"); IsReadOnlyFile(written)) {
        // Reports the path with the extension applied, which is the file that would really be
        // written and can differ from the path passed in.
        ShowStitchFileWriteFailure(written);
        return false;
    }
    // Has to run before the stitches are gathered; a false result ends the save with no file
    // written.
    if (!SewCrossStitchesWhole(WithStitchExtension(path, ".exp")))
        return false;
    NumberColorSequence();
    const CSaveParams params = OutputSettings(false);
    CExpandedFileSave saver;
    // The saver collects and writes by itself here, so the document's file source is handed to it
    // before Save.
    saver.SetFileSource(m_pStitchFiles);
    return saver.Save(path, DesignList(), &params);
}

bool COru4Doc::WriteDstFile(const std::filesystem::path& path)
{
    // Each refusal is told once, here or by the reach check, as the Tajima disk class tells a file it cannot write.
    Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
    if (IsReadOnlyFile(path)) {
        prompts.Tell(ReadOnlyFileText(path), PromptIcon::Error);
        return false;
    }
    // A trim is written as the number of small jumps the user chose for Tajima files.
    const int jumpsPerTrim = std::clamp(CTajimaFD::JumpsPerTrimSetting(), kMinJumpsPerTrim, kMaxJumpsPerTrim);
    // Comes before CollectStitches, so that the stitches collected are those left after this step.
    if (!SewCrossStitchesWhole(path))
        return false;
    const std::vector<CExpandedPoint> stitches = CollectStitches();
    // Checked before the file is opened for writing, so stitches the format cannot hold do not
    // replace an existing file.
    if (!StitchFileCanHold(stitches, path.string()))
        return false;
    std::string error;
    if (SaveDstFile(path, stitches, DstLabel(path), jumpsPerTrim, &error))
        return true;
    // Only this last failure comes with a reason from the writer, which is shown beneath the path.
    prompts.Tell(path.string() + "\n" + error, PromptIcon::Error);
    return false;
}

bool COru4Doc::SaveDesignImage(const std::filesystem::path& path, int size) const
{
    const auto picture = RenderDesignPicture(m_project.designs, m_project.palette, size);
    // WritePng returns an error text, so an empty result means success; a null picture counts as
    // failure and nothing is written.
    return picture && WritePng(*picture, path).empty();
}

bool COru4Doc::ExportDesignFile(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    if (extension == ".ziv")
        return SaveToPath(path);
    if (extension == ".exp")
        return SaveExpFile(path);
    if (extension == ".dst")
        return WriteDstFile(path);
    if (extension == ".svg" || extension == ".svgz" || extension == ".eps" || extension == ".ai")
        return SaveVectorFile(path);
    if (extension == ".pat")
        return WriteSchiffliFile(path);
    // Condensed and disk-format files get their shadow file beside them for the file manager.
    bool written = false;
    // These four writers share the flag so that the shadow file is written in one place, and only
    // after the main file succeeded. Anything else falls to PNG or is refused.
    if (extension == ".dav")
        written = WriteDavFile(path);
    else if (extension == ".fdr")
        written = WriteFdrFile(path);
    else if (extension == ".fmc")
        written = WriteFmcFile(path);
    else if (extension == ".zsk")
        written = WriteZskFile(path);
    else
        return extension == ".png" && SaveDesignImage(path);
    if (written)
        WriteShadowFile(path);
    return written;
}

void COru4Doc::SetOutlineMergeQuestion(OutlineMergeQuestion question)
{
    // Replaces the question for all documents; imports started later copy the new one.
    OutlineMergeQuestionSlot() = std::move(question);
}

bool COru4Doc::ImportVectorFile(const std::filesystem::path& path, bool record)
{
    const CPrjDefaults& defaults = GetNewObjectDefaults();
    // The lambda captures by reference, which holds because ImportArtwork calls it before
    // returning. Illustrator files are recognised first, then .cmx by extension, and whatever is
    // left is read as SVG. Only the Illustrator reader is given the embroidery design and the
    // merge.
    return ImportArtwork(record, 0, [&](CDesign& artwork, CDesign& embroidery, OutlineMerge& merge) {
        if (IsIllustratorFile(path))
            return ImportIllustratorArtwork(path, artwork, defaults, &embroidery, &merge);
        if (LowerExtension(path) == ".cmx")
            return ImportCmx(path, artwork, defaults);
        return ImportSvgFile(path, artwork, defaults);
    });
}

bool COru4Doc::PasteIllustratorArtwork(std::span<const std::uint8_t> bytes, int commandId)
{
    const CPrjDefaults& defaults = GetNewObjectDefaults();
    // Always asks for an undo step, filed under the caller's command, unlike a file import, which
    // passes 0.
    return ImportArtwork(true, commandId, [&](CDesign& artwork, CDesign& embroidery, OutlineMerge& merge) {
        return ImportIllustratorClipboard(bytes, artwork, defaults, &embroidery, &merge);
    });
}

bool COru4Doc::ImportArtwork(bool record, int commandId, const ArtworkReader& read)
{
    auto design = std::make_unique<CVectorDesign>();
    // Artwork that a design was exported as brings its embroidery objects back in a design of their own.
    auto embroidery = std::make_unique<CDesign>();
    // The objects that a merge reshapes and the designs the import adds are one step.
    std::unique_ptr<CActionOutlines> step;
    // Created before the reader runs, because a merge can reshape existing objects while reading.
    // If the import then fails, the step is dropped without being committed.
    if (record && m_bKeepsUndo)
        step = std::make_unique<CActionOutlines>(*this, ActionMode::DesignSet);
    // Gathered before any new design is inserted, so only objects that were already in the
    // document can be offered for merging.
    ExportCandidates candidates(m_project.designs);
    OutlineMerge merge;
    merge.candidates = candidates.objects;
    merge.confirm = OutlineMergeQuestionSlot();
    if (!read(*design, *embroidery, merge))
        return false;
    // Either result is enough for success: outlines merged into existing objects or new objects. A
    // reader that succeeds but yields neither makes the import return false before the selection
    // is cleared.
    const bool merged = !merge.merged.empty();
    const bool added = design->GetChildCount() != 0 || embroidery->GetChildCount() != 0;
    if (!merged && !added)
        return false;
    ClearSelection();
    // InsertDesign is told not to record, since the one step above covers both designs and any
    // merge. An empty design is not inserted.
    if (design->GetChildCount() != 0)
        InsertDesign(false, std::move(design));
    if (embroidery->GetChildCount() != 0)
        InsertDesign(false, std::move(embroidery));
    // With nothing added, the design whose objects took the outlines becomes the current one.
    if (!added)
        if (CDesign* holder = candidates.SoleDesignOf(merge.merged))
            m_pCurrentDesign = holder;
    // Without a step there is no Commit, so the modified flag, the design and the views are
    // brought up to date by hand.
    if (step)
        Commit(std::move(step), HintFileImported, commandId);
    else {
        SetModifiedFlag(true);
        UpdateDesign();
        UpdateViews(nullptr, HintFileImported);
    }
    return true;
}

bool COru4Doc::ImportPictureFile(const std::filesystem::path& path)
{
    auto picture = std::make_unique<CImage>();
    // Loading may succeed without giving an image, so both are tested before the picture reaches
    // the document.
    if (!picture->LoadImageFile(&path) || !picture->HasImage())
        return false;
    AddNewPicture(std::move(picture));
    return true;
}

bool COru4Doc::ScanPicture()
{
    auto picture = std::make_unique<CImage>();
    if (!picture->ScanImage())
        return false;
    AddNewPicture(std::move(picture));
    return true;
}

void COru4Doc::AddNewPicture(std::unique_ptr<CImage> picture)
{
    // Applied before the picture is added, so it enters the project with its resolution already
    // settled.
    picture->ApplyResolution(picture->UsesHeaderResolution());
    // The picture comes in as a step of its own, so that undoing an earlier step never takes it away.
    auto step = std::make_unique<CActionImage>(*this, picture.get());
    // The step above had to take its pointer first, because this move empties the local owner.
    SelectPicture(AddPicture(std::move(picture)));
    Commit(std::move(step), HintFileImported, 0);
}

bool COru4Doc::ImportPictureArtwork(CImage* picture, bool replace)
{
    // A null argument means the first selected picture or, with none selected, the first in the
    // project.
    if (!picture)
        picture = !m_selectedPictures.empty() ? m_selectedPictures.front()
            : m_project.pictures.empty()      ? nullptr
                                              : m_project.pictures.front().get();
    // Confirms that the project owns this picture before it is used, and keeps the position for
    // the erase below. With no pictures at all the search ends at once and the import is refused.
    const auto held = std::find_if(m_project.pictures.begin(), m_project.pictures.end(),
        [picture](const std::unique_ptr<CImage>& p) { return p.get() == picture; });
    if (held == m_project.pictures.end())
        return false;
    const WaitCursor wait;
    ClearSelection();
    auto design = std::make_unique<CVectorDesign>();
    const PictureImport result = ImportMetafilePicture(*picture, *design, GetNewObjectDefaults());
    // A bitmap yields no objects, so the call still returns false, but the views are refreshed for
    // the picture.
    if (result == PictureImport::BitmapPicture)
        UpdateViews(nullptr, HintPictureChanged);
    if (result != PictureImport::Objects)
        return false;
    // Made while the picture is still in the project, since a replacement erases it further down.
    auto action = std::make_unique<CActionImage>(*this, picture);
    InsertDesign(false, std::move(design));
    if (replace) {
        // The selection holds a bare pointer, so it is dropped along with the picture, which the
        // next line destroys.
        std::erase(m_selectedPictures, picture);
        m_project.pictures.erase(held);
    }
    Commit(std::move(action), HintPicturesReplaced, 0);
    const SettingsProfile& profile = CurrentHost().Profile();
    // Resequencing comes after the commit because it works on the objects that were just inserted.
    if (ReadFileSetting(profile, FileSettings::kAutoSequence) != 0) {
        const bool minimiseJumps = ReadFileSetting(profile, FileSettings::kMinimizeJumps) != 0;
        // Minimising jumps takes precedence: with both settings on, minimiseJumps is true and
        // entryExit false.
        const bool entryExit = !minimiseJumps && ReadFileSetting(profile, FileSettings::kAutoEntryExit) != 0;
        ResequenceObjects(minimiseJumps, entryExit, ReadFileSetting(profile, FileSettings::kMinimizeColorChanges) != 0);
    }
    return true;
}

bool COru4Doc::SaveVectorFile(const std::filesystem::path& path)
{
    std::vector<CDesign*> designs;
    for (const auto& design : m_project.designs)
        designs.push_back(design.get());
    // Starts non-empty so that a read-only target, which skips both exporters, ends in the same
    // failure branch. The text is only tested for being empty; the message shown is built from the
    // path.
    std::string failure = "read-only";
    if (!IsReadOnlyFile(path)) {
        if (IsIllustratorFile(path)) {
            // Illustrator artwork: the user's options say whether thread colours are named and whether the
            // embroidery records go along.
            const SettingsProfile& profile = CurrentHost().Profile();
            IllustratorExportOptions options;
            options.swatches = ReadFileSetting(profile, FileSettings::kEpsColorSpace) != 0;
            options.embroidery = ReadFileSetting(profile, FileSettings::kEpsAddEmbroidery) != 0;
            failure = ExportIllustratorFile(designs, m_project.palette, path, options);
        } else {
            failure = ExportSvgFile(designs, path);
        }
    }
    if (!failure.empty()) {
        ShowStitchFileWriteFailure(path);
        return false;
    }
    return true;
}

} // namespace corvantia
