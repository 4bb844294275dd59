#include "document/NativeDesignFile.h"

#include "archive/riff/RiffArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "artwork/picture/Image.h"
#include "document/DesignCounters.h"
#include "document/DesignImage.h"
#include "document/PatternUse.h"
#include "document/patterns/CustomFactory.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "lettering/object/Lettering.h"
#include "nativefile/CompoundFile.h"
#include "nativefile/NativeTrailer.h"
#include "objects/columns/Column.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/DecorativeParams.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace corvantia {

CSelGroupsSlot::CSelGroupsSlot() : m_groups(std::make_unique<CSelGroups>())
{
}
CSelGroupsSlot::~CSelGroupsSlot() = default;
CSelGroupsSlot::CSelGroupsSlot(CSelGroupsSlot&& other) noexcept : m_groups(std::make_unique<CSelGroups>())
{
    m_groups.swap(other.m_groups);
}
CSelGroupsSlot& CSelGroupsSlot::operator=(CSelGroupsSlot&& other) noexcept
{
    *m_groups = std::move(*other.m_groups);
    *other.m_groups = CSelGroups();
    return *this;
}

NativeProject::NativeProject() = default;
NativeProject::~NativeProject() = default;
NativeProject::NativeProject(NativeProject&&) noexcept = default;
NativeProject& NativeProject::operator=(NativeProject&&) noexcept = default;

namespace {

/// Layout of the project chunk and of the older object stream; the second adds the selection groups, the third
/// marks whether the groups follow and adds the project defaults, the fourth the decorative stitches the objects use,
/// the fifth holds decorative parameter records in their class schema's layout, the sixth letterings with their group
/// names, the seventh letterings with the envelopes of their distortion baselines, the eighth decorative
/// records with the copies of their patterns, the ninth decorative and sequin runs with their pattern's measures, the
/// tenth letterings with their hand-edited stitches.
constexpr std::uint32_t ProjectSchema = 10;
/// The multi-head machine values, in a chunk of their own that older readers pass over.
constexpr const char* MachineChunk = "mach";
/// The project's fabric style, in a chunk of its own; a project without one has none.
constexpr const char* FabricStyleChunk = "fabs";
/// The project's palette in a file for an older version, whose colour chunk holds the palette of its blocks.
constexpr const char* ProjectPaletteChunk = "clrp";
constexpr std::uint32_t GroupsSinceProjectSchema = 2;
constexpr std::uint32_t DefaultsSinceProjectSchema = 3;
constexpr std::uint32_t PatternsSinceProjectSchema = 4;
constexpr std::uint32_t DecorativeRecordsSinceProjectSchema = 5;
constexpr std::uint32_t GroupNamesSinceProjectSchema = 6;
constexpr std::uint32_t EnvelopesSinceProjectSchema = 7;
constexpr std::uint32_t PatternListsSinceProjectSchema = 8;
constexpr std::uint32_t RunMeasuresSinceProjectSchema = 9;
constexpr std::uint32_t EditedLetteringsSinceProjectSchema = 10;
/// The keyed archive that holds the parameter groups of the defaults' style, and the element they go under.
constexpr const char* DesignElement = "Design";
constexpr const char* DefaultStyleElement = "DefaultStyle";
/// Version number at the head of the older object stream; its text follows at offset 12.
constexpr std::uint32_t ObjectStreamVersion = 25;
constexpr std::uint8_t CurrentVersionBytes[4] = {ObjectStreamVersion, 0, 0, 0};
constexpr std::size_t ObjectStreamTextOffset = 12;
/// The older object streams read: versions 4 to 9 and from 16 on keep the version text at offset 12.
constexpr std::uint32_t OldestObjectStreamVersion = 1;
constexpr std::uint32_t FirstTextVersion = 4;
constexpr std::uint32_t LastEarlyTextVersion = 9;
constexpr std::uint32_t FirstLateTextVersion = 16;
/// The oldest program version, which reads designs as one flat list of stitch runs.
constexpr int OldestVersionIndex = 0;
/// The mark that opens the compound file's status and picture streams.
constexpr std::uint8_t StreamMark[4] = {4, 0, 0, 0};
/// Bytes of one stitch of the "exp " chunk: x and y as doubles, the function and the attribute.
constexpr std::size_t StitchBytes = 24;

template <class T> void PutAt(std::vector<std::uint8_t>& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

void WriteDesigns(CArchive& ar, const std::vector<std::unique_ptr<CDesign>>& designs)
{
    ar.WriteCount(designs.size());
    for (const auto& design : designs)
        ar.WriteObject(design.get());
}

void ReadDesigns(CArchive& ar, std::vector<std::unique_ptr<CDesign>>& designs)
{
    // A stored design takes at least its two-byte class tag.
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CDesign> design(ar.ReadOwnedObjectOf<CDesign>());
        if (!design)
            throw CArchiveException(CArchiveException::badIndex, "native file: a design is missing");
        designs.push_back(std::move(design));
    }
}

/// The parameter groups of a style, as the keyed archive of a design keeps them, in a counted block of bytes.
void WriteStyleGroups(CArchive& ar, CStyleDefaults& style)
{
    CMemFile memory;
    {
        CArchive target(&memory, CArchive::store);
        CXmlStoreArchive xml(&target, false);
        xml.ObjectBegin(DesignElement);
        style.SerializeSubStyles(DefaultStyleElement, xml);
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    const auto bytes = memory.Detach();
    ar.WriteCount(bytes.size());
    ar.Write(bytes.data(), bytes.size());
}

void ReadStyleGroups(CArchive& ar, CStyleDefaults& style)
{
    std::vector<std::uint8_t> bytes(ar.ReadCount(1));
    if (bytes.empty())
        return;
    ar.ReadExact(bytes.data(), bytes.size());
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    if (!xml.ObjectBegin(DesignElement) || !style.SerializeSubStyles(DefaultStyleElement, xml))
        throw CArchiveException(CArchiveException::badSchema, "native file: the style groups cannot be read");
}

/// The layout revision of the records in a project chunk of that schema.
int LayoutRevisionOf(std::uint32_t schema)
{
    if (schema < DecorativeRecordsSinceProjectSchema)
        return CArchive::kFirstLayoutRevision;
    if (schema < GroupNamesSinceProjectSchema)
        return CArchive::kDecorativeRecordRevision;
    if (schema < EnvelopesSinceProjectSchema)
        return CArchive::kLetteringGroupNamesRevision;
    if (schema < PatternListsSinceProjectSchema)
        return CArchive::kLetteringEnvelopeRevision;
    if (schema < RunMeasuresSinceProjectSchema)
        return CArchive::kDecorativePatternListsRevision;
    if (schema < EditedLetteringsSinceProjectSchema)
        return CArchive::kRunPatternMeasuresRevision;
    return CArchive::kCurrentLayoutRevision;
}

/// The project chunk's fields after its schema word, its records read in the chunk's layout revision.
void ReadProjectFields(
    CArchive& chunk, std::uint32_t schema, NativeProject& project, std::unique_ptr<CPrjDefaults>& defaults)
{
    std::int32_t width = 0, height = 0;
    chunk >> width >> height >> project.originX >> project.originY;
    project.width = width;
    project.height = height;
    ReadDesigns(chunk, project.designs);
    bool withGroups = schema >= GroupsSinceProjectSchema;
    if (schema >= DefaultsSinceProjectSchema)
        withGroups = chunk.ReadValue<std::uint8_t>() != 0;
    if (withGroups) {
        CSelGroups groups;
        groups.Serialize(chunk);
        *project.selGroups = std::move(groups);
    }
    if (schema >= DefaultsSinceProjectSchema)
        defaults = ReadProjectDefaults(chunk);
    if (schema >= PatternsSinceProjectSchema)
        project.carriedPatterns.reset(chunk.ReadOwnedObjectOf<CCustomFactory>());
}

/// Reads the project chunk from a copy of its stored bytes, its records in the layout revision that its schema
/// names or, when given, in that one.
void ReadProjectBytes(const CMemFile& stored, std::optional<int> revision, NativeProject& project,
    std::unique_ptr<CPrjDefaults>& defaults)
{
    CMemFile bytes(stored.Data(), static_cast<std::size_t>(stored.GetLength()));
    CArchive outer(&bytes, CArchive::load);
    CRiffChunkArchive chunk(outer, "proj");
    const auto schema = chunk.ReadValue<std::uint32_t>();
    if (schema < 1 || schema > ProjectSchema)
        throw CArchiveException(CArchiveException::badSchema, "native file: unknown project layout");
    chunk.SetLayoutRevision(revision.value_or(LayoutRevisionOf(schema)));
    ReadProjectFields(chunk, schema, project, defaults);
}

std::uint32_t StoredProjectSchema(const CMemFile& stored)
{
    constexpr std::size_t kChunkHeaderBytes = 8;
    std::uint32_t schema = 0;
    if (stored.GetLength() >= kChunkHeaderBytes + sizeof schema)
        std::memcpy(&schema, stored.Data() + kChunkHeaderBytes, sizeof schema);
    return schema;
}

void ReadProjectChunk(CRiffListArchive& form, NativeProject& project, std::unique_ptr<CPrjDefaults>& defaults)
{
    const std::unique_ptr<CMemFile> stored = form.GetChunkData("proj", CRiffListArchive::ChunkKind);
    if (!stored)
        throw CArchiveException(CArchiveException::endOfFile, "native file: the project is missing");
    const std::size_t designsBefore = project.designs.size();
    try {
        ReadProjectBytes(*stored, std::nullopt, project, defaults);
    } catch (const CArchiveException&) {
        // The builds that first kept group names in letterings wrote them under the schema before, so a chunk of
        // that schema whose records do not read in its own layout is read once more with group names.
        if (StoredProjectSchema(*stored) != GroupNamesSinceProjectSchema - 1)
            throw;
        project.designs.resize(designsBefore);
        defaults.reset();
        ReadProjectBytes(*stored, CArchive::kLetteringGroupNamesRevision, project, defaults);
    }
}

/// The patterns of the library that the designs' objects sew, copied so that the file carries them.
std::unique_ptr<CCustomFactory> CollectCarriedPatterns(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    auto carried = std::make_unique<CCustomFactory>(std::filesystem::path());
    for (const auto& design : designs) {
        OutlineList objects;
        design->CollectObjects(objects);
        for (COutlines* object : objects)
            for (ILibraryPattern* pattern : PatternsSewnBy(*object))
                if (auto* custom = dynamic_cast<CCustom*>(pattern))
                    carried->CarryCustom(*custom);
    }
    return carried;
}

void WriteVersionChunk(CRiffListArchive& form)
{
    // Four UTF-16 characters, the eight bytes that previews show.
    CRiffChunkArchive chunk(form, "vrsn");
    for (const char* c = NativeFile::VersionText; *c; ++c)
        chunk << static_cast<std::uint16_t>(*c);
}

/// The palette that a file for an older version holds: those versions keep no thread on an object and sew colour
/// block n in palette entry n, so the entries from the first on are the designs' blocks in order, each design
/// starting a block of its own. The entries after them stay the project's.
COru4Palette OlderBlockPalette(const NativeProject& project)
{
    COru4Palette palette = project.palette;
    int entry = 0;
    for (const auto& design : project.designs) {
        const std::vector<CColorInfo>& blocks = design->OlderColourBlocks();
        for (const CColorInfo& thread : blocks) {
            palette.SetColor(
                entry, thread.m_nColor, thread.m_strType.c_str(), thread.m_strName.c_str(), thread.m_nCode);
            ++entry;
        }
        if (blocks.empty())
            ++entry;
    }
    if (palette.GetNumColors() < entry)
        palette.SetNumColors(entry);
    return palette;
}

void WriteColorChunk(CRiffListArchive& form, const NativeProject& project)
{
    const bool older = form.GetDownRevIndex() >= 0;
    {
        CRiffChunkArchive chunk(form, "clri");
        chunk << project.palette.GetBackgroundColor();
        if (older) {
            const COru4Palette blocks = OlderBlockPalette(project);
            chunk.WriteObject(&blocks);
        } else {
            chunk.WriteObject(&project.palette);
        }
    }
    if (older) {
        // The project's palette as the user keeps it, in a chunk that the older versions pass over.
        CRiffChunkArchive chunk(form, ProjectPaletteChunk);
        chunk.WriteObject(&project.palette);
    }
}

/// Designs read from a layout that keeps no threads on objects take their colours from the palette, one entry
/// for each colour block, a design starting on the entry after the last block of the one before.
void TakeColoursFromPalette(NativeProject& project)
{
    CColorDrawParams cursor(project.palette);
    bool first = true;
    for (const auto& design : project.designs) {
        if (!design->ColoursFromPalette())
            continue;
        if (!first)
            cursor.StepColor(1);
        first = false;
        design->AssignColorsFromCursor(cursor);
    }
}

/// The project's own palette of a file for an older version, once its block palette has coloured the objects.
void ReadProjectPaletteChunk(CRiffListArchive& form, NativeProject& project)
{
    if (!form.HasChunk(ProjectPaletteChunk))
        return;
    CRiffChunkArchive chunk(form, ProjectPaletteChunk);
    if (chunk.GetLength() == 0)
        return;
    std::unique_ptr<COru4Palette> palette(chunk.ReadOwnedObjectOf<COru4Palette>());
    if (palette)
        project.palette = *palette;
}

void ReadColorChunk(CRiffListArchive& form, NativeProject& project)
{
    CRiffChunkArchive chunk(form, "clri");
    if (chunk.GetLength() == 0)
        return;
    chunk.ReadValue<std::int32_t>();
    std::unique_ptr<COru4Palette> palette(chunk.ReadOwnedObjectOf<COru4Palette>());
    if (palette)
        project.palette = *palette;
}

/// The design's stitches for readers that want them without the objects.
void WriteStitchChunk(CRiffListArchive& form, const NativeProject& project)
{
    CRiffChunkArchive chunk(form, "exp ");
    // Artwork layers are not sewn, whatever stitches their shapes show.
    std::uint32_t total = 0;
    for (const auto& design : project.designs)
        if (design->IsStitchDesign())
            total += static_cast<std::uint32_t>(std::max(design->GetStitchCount(), 0));
    chunk << total;
    for (const auto& design : project.designs) {
        if (!design->IsStitchDesign())
            continue;
        StitchCursor cursor;
        const int count = design->GetStitchCount();
        for (int i = 0; i < count; ++i) {
            const CExpandedPoint* stitch = design->GetStitch(i, cursor);
            if (!stitch) {
                chunk << 0.0 << 0.0 << std::int32_t{0} << std::int32_t{0};
                continue;
            }
            chunk << stitch->GetX2D() << stitch->GetY2D() << static_cast<std::int32_t>(stitch->GetFunctionCode())
                  << stitch->GetAttribute();
        }
    }
}

std::vector<std::uint8_t> OlderObjectStream(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << ObjectStreamVersion;
        const std::uint8_t reserved[ObjectStreamTextOffset - sizeof ObjectStreamVersion] = {};
        ar.Write(reserved, sizeof reserved);
        ar << static_cast<std::uint8_t>(std::strlen(NativeFile::VersionText));
        ar.Write(NativeFile::VersionText, std::strlen(NativeFile::VersionText));
        ar.SetDownRevIndex(OldestVersionIndex);
        WriteDesigns(ar, designs);
        ar.Flush();
    }
    return file.Detach();
}

/// Whether the older object stream of that version holds the writing program's version text at its offset 12.
bool HoldsVersionText(std::uint32_t version)
{
    return (version >= FirstTextVersion && version <= LastEarlyTextVersion)
        || (version >= FirstLateTextVersion && version <= ObjectStreamVersion);
}

bool ReadOlderObjectStream(const std::vector<std::uint8_t>& stream, NativeProject& project)
{
    CMemFile file(stream);
    CArchive ar(&file, CArchive::load);
    const auto version = ar.ReadValue<std::uint32_t>();
    if (version < OldestObjectStreamVersion || version > ObjectStreamVersion)
        return false;
    std::uint8_t skip[ObjectStreamTextOffset - 4];
    ar.ReadExact(skip, sizeof skip);
    // The designs follow the header; the versions between keep no text there.
    if (HoldsVersionText(version)) {
        std::string text;
        ar >> text;
    }
    ReadDesigns(ar, project.designs);
    return true;
}

/// The project's fabric style, unless there is none or the version written for knows no fabric styles.
void WriteFabricStyleChunk(CRiffListArchive& form, const NativeProject& project)
{
    if (!project.fabricStyle || CFabricStyle::classRecord.StoreSchema(form.GetDownRevIndex()) == NoSchema)
        return;
    CRiffChunkArchive chunk(form, FabricStyleChunk);
    chunk.SetDownRevIndex(form.GetDownRevIndex());
    chunk.WriteObject(project.fabricStyle.get());
}

/// A damaged fabric style costs the project its style, never the design.
void ReadFabricStyleChunk(CRiffListArchive& form, NativeProject& project)
{
    if (!form.HasChunk(FabricStyleChunk))
        return;
    CRiffChunkArchive chunk(form, FabricStyleChunk);
    if (chunk.GetLength() == 0)
        return;
    try {
        std::unique_ptr<CFabricStyle> style(chunk.ReadOwnedObjectOf<CFabricStyle>());
        if (style && style->Defaults)
            project.fabricStyle = std::move(style);
    } catch (const CArchiveException&) {
        project.fabricStyle.reset();
    }
}

void WriteForm(CFile& file, const NativeProject& project, int downRevIndex, const std::vector<std::uint8_t>& status,
    const std::vector<std::uint8_t>& thumbnail, const CPrjDefaults* defaults)
{
    CArchive ar(&file, CArchive::store);
    ar.SetDownRevIndex(downRevIndex);
    {
        CRiffListArchive form(&ar, NativeFile::FormType, true);
        form.SetDownRevIndex(downRevIndex);
        WriteVersionChunk(form);
        if (!thumbnail.empty()) {
            CRiffChunkArchive chunk(form, "thmb");
            chunk.Write(thumbnail.data(), thumbnail.size());
        }
        ExchangeProjectAndDesigns(form, const_cast<NativeProject&>(project), defaults);
        {
            CRiffChunkArchive note(form, "note");
            note << project.note;
        }
        ExchangePictures(form, const_cast<NativeProject&>(project));
        ExchangeStitchAndColorChunks(form, const_cast<NativeProject&>(project));
        {
            CRiffChunkArchive statistics(form, "st32");
            statistics.Write(status.data(), status.size());
        }
        {
            CRiffChunkArchive machine(form, MachineChunk);
            const_cast<NativeProject&>(project).machine.Serialize(machine);
        }
        WriteFabricStyleChunk(form, project);
        form.Finish();
    }
    ar.Flush();
}

void ReadForm(CFile& file, NativeProject& project, std::unique_ptr<CPrjDefaults>& defaults)
{
    CArchive ar(&file, CArchive::load);
    CRiffListArchive form(&ar, NativeFile::FormType);
    if (form.GetSignature() != NativeFile::FormType)
        throw CArchiveException(CArchiveException::badClass, "native file: not a design form");
    if (!form.HasChunk("proj"))
        throw CArchiveException(CArchiveException::endOfFile, "native file: the project is missing");
    ExchangeProjectAndDesigns(form, project, defaults);
    {
        CRiffChunkArchive note(form, "note");
        if (note.GetLength() > 0)
            note >> project.note;
    }
    ExchangePictures(form, project);
    ExchangeStitchAndColorChunks(form, project);
    TakeColoursFromPalette(project);
    ReadProjectPaletteChunk(form, project);
    // Files of older versions keep no machine values: the project takes the machine's own.
    if (form.HasChunk(MachineChunk)) {
        CRiffChunkArchive machine(form, MachineChunk);
        project.machine.Serialize(machine);
    }
    ReadFabricStyleChunk(form, project);
}

} // namespace

void WriteProjectDefaults(CArchive& ar, const CPrjDefaults* defaults)
{
    // Archiving leaves the record as it was; its style lends its groups to the keyed writer.
    auto* record = const_cast<CPrjDefaults*>(defaults);
    ar.WriteObject(record);
    if (!record)
        return;
    record->DefaultStyle.Serialize(ar, -1);
    WriteStyleGroups(ar, record->DefaultStyle);
}

std::unique_ptr<CPrjDefaults> ReadProjectDefaults(CArchive& ar)
{
    std::unique_ptr<CPrjDefaults> defaults(ar.ReadOwnedObjectOf<CPrjDefaults>());
    if (!defaults)
        return nullptr;
    defaults->DefaultStyle.Serialize(ar, -1);
    ReadStyleGroups(ar, defaults->DefaultStyle);
    return defaults;
}

/// Whether the object is, or holds, a lettering of which the test holds.
bool HoldsLettering(const COutlines& object, bool (*test)(const CLettering&))
{
    if (const auto* lettering = dynamic_cast<const CLettering*>(&object))
        return test(*lettering);
    const auto* design = dynamic_cast<const CDesign*>(&object);
    return design && std::any_of(design->Children().begin(), design->Children().end(), [test](const auto& child) {
        return HoldsLettering(*child, test);
    });
}

bool HoldsLetteringEnvelope(const COutlines& object)
{
    return HoldsLettering(object, [](const CLettering& lettering) { return lettering.KeepsEnvelope(); });
}

bool HoldsEditedLettering(const COutlines& object)
{
    return HoldsLettering(object, [](const CLettering& lettering) { return lettering.HasArchiveContext() != 0; });
}

bool KeepsPatternCopies(const CDecorativeParams* record)
{
    return record && (!record->m_pattern.empty() || !record->m_sequinPattern.empty() || !record->m_objects.empty());
}

/// Whether a decorative record of the object, of its style or of an object it holds keeps copies of a pattern.
bool HoldsPatternCopies(CDesign& design)
{
    OutlineList objects;
    design.CollectObjects(objects);
    return std::any_of(objects.begin(), objects.end(), [](COutlines* object) {
        if (KeepsPatternCopies(object->GetDecorativeParams()))
            return true;
        const std::unique_ptr<CStyleDefaults>& style = object->m_style;
        return style
            && ((style->HasWalkDecorativeParams() && KeepsPatternCopies(style->GetWalkDecorativeParams()))
                || (style->HasWalkSequinParams() && KeepsPatternCopies(style->GetWalkSequinParams()))
                || (style->HasFillDecorativeParams() && KeepsPatternCopies(style->GetFillDecorativeParams()))
                || (style->HasFillSequinParams() && KeepsPatternCopies(style->GetFillSequinParams())));
    });
}

/// The project layout a save writes: the oldest that holds what the designs keep, so that other files stay readable
/// by the builds that knew only that one. Envelopes of letterings need the layout that brought them in, and
/// decorative records that keep copies of their patterns the newest.
std::uint32_t ProjectSchemaFor(const NativeProject& project)
{
    const auto any = [&project](bool (*holds)(CDesign&)) {
        return std::any_of(
            project.designs.begin(), project.designs.end(), [holds](const auto& design) { return holds(*design); });
    };
    if (any([](CDesign& design) { return HoldsEditedLettering(design); }))
        return ProjectSchema;
    if (any(HoldsPatternCopies))
        return EditedLetteringsSinceProjectSchema - 1;
    const bool envelopes = any([](CDesign& design) { return HoldsLetteringEnvelope(design); });
    return envelopes ? PatternListsSinceProjectSchema - 1 : EnvelopesSinceProjectSchema - 1;
}

void ExchangeProjectAndDesigns(CRiffListArchive& form, NativeProject& project, const CPrjDefaults* defaults)
{
    if (form.IsLoading()) {
        std::unique_ptr<CPrjDefaults> read;
        ReadProjectChunk(form, project, read);
        return;
    }
    CRiffChunkArchive chunk(form, "proj");
    // A version that knows no selection groups reads the layout without them.
    const bool withGroups = CSelGroups::StoreSchema(chunk) != NoSchema;
    const std::uint32_t schema = ProjectSchemaFor(project);
    chunk.SetLayoutRevision(LayoutRevisionOf(schema));
    chunk << schema << static_cast<std::int32_t>(project.width) << static_cast<std::int32_t>(project.height)
          << project.originX << project.originY;
    WriteDesigns(chunk, project.designs);
    chunk << static_cast<std::uint8_t>(withGroups ? 1 : 0);
    if (withGroups)
        project.selGroups->Serialize(chunk);
    WriteProjectDefaults(chunk, defaults);
    const auto carried = CollectCarriedPatterns(project.designs);
    chunk.WriteObject(carried->IsEmpty() ? nullptr : carried.get());
}

void ExchangeProjectAndDesigns(CRiffListArchive& form, NativeProject& project, std::unique_ptr<CPrjDefaults>& defaults)
{
    if (form.IsStoring()) {
        ExchangeProjectAndDesigns(form, project, defaults.get());
        return;
    }
    defaults.reset();
    ReadProjectChunk(form, project, defaults);
}

void ExchangePictures(CRiffListArchive& form, NativeProject& project)
{
    if (form.IsStoring()) {
        if (project.pictures.empty())
            return;
        CRiffListArchive list(&form, "imgs");
        for (const auto& picture : project.pictures) {
            CRiffChunkArchive chunk(list, "img ");
            WritePictureRecord(chunk, *picture);
        }
        return;
    }
    if (!form.HasChunk("imgs"))
        return;
    CRiffListArchive list(&form, "imgs");
    for (int kind = 0; list.GetNextChunkSig(&kind) == "img ";) {
        CRiffChunkArchive chunk(list, "img ");
        project.pictures.push_back(ReadPictureRecord(chunk));
    }
}

void ExchangeStitchAndColorChunks(CRiffListArchive& form, NativeProject& project)
{
    if (form.IsLoading()) {
        ReadColorChunk(form, project);
        return;
    }
    WriteStitchChunk(form, project);
    WriteColorChunk(form, project);
}

std::vector<std::uint8_t> MarkedStream(const std::vector<std::uint8_t>& content)
{
    std::vector<std::uint8_t> stream(std::begin(StreamMark), std::end(StreamMark));
    stream.insert(stream.end(), content.begin(), content.end());
    return stream;
}

void WriteOldLayoutDesign(
    CFile& file, const std::vector<std::unique_ptr<CDesign>>& designs, const std::vector<std::uint8_t>& picture)
{
    CompoundStreams streams{{NativeFile::ObjectStream, OlderObjectStream(designs)},
        {NativeFile::StatusStream, MarkedStream(DesignStatusRecord(designs))}};
    if (!picture.empty())
        streams[NativeFile::IconStream] = MarkedStream(picture);
    const auto bytes = WriteCompoundFile(streams);
    if (bytes.empty())
        throw CArchiveException(CArchiveException::genericException, "the older design layout cannot be written");
    file.Write(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> ReplaceDesignIcon(
    const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& picture)
{
    std::uint32_t formOffset = 0;
    try {
        CMemFile file(bytes);
        if (!CheckNativeTrailer(file))
            return {};
        formOffset = static_cast<std::uint32_t>(file.GetPosition());
    } catch (const std::exception&) {
        return {};
    }
    const auto form = bytes.begin() + formOffset;
    std::optional<CompoundStreams> streams = ReadCompoundFile(std::vector<std::uint8_t>(bytes.begin(), form));
    const auto object = streams ? streams->find(NativeFile::ObjectStream) : CompoundStreams::iterator();
    if (!streams || object == streams->end() || object->second.size() < sizeof ObjectStreamVersion
        || !std::equal(std::begin(CurrentVersionBytes), std::end(CurrentVersionBytes), object->second.begin()))
        return {};
    (*streams)[NativeFile::IconStream] = MarkedStream(picture);
    const std::vector<std::uint8_t> compound = WriteCompoundFile(*streams);
    if (compound.empty())
        return {};
    CMemFile out;
    out.Write(compound.data(), compound.size());
    const auto newOffset = static_cast<std::uint32_t>(out.GetLength());
    // The form runs up to the trailer chunk, which is written again for the form's new place.
    const std::size_t trailerBytes = 8 + NativeTrailer::DataBytes;
    out.Write(&*form, bytes.size() - formOffset - trailerBytes);
    WriteDesignTrailer(out, newOffset);
    return out.Detach();
}

std::vector<std::uint8_t> DesignStatusRecord(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    return DesignCounterRecord(designs, CounterLayout::Native);
}

std::vector<std::uint8_t> WriteNativeDesignFile(
    const NativeProject& project, int downRevIndex, const CPrjDefaults* defaults)
{
    const auto status = DesignStatusRecord(project.designs);
    const auto thumbnail = RenderDesignThumbnail(project.designs, project.palette);
    CMemFile file;
    WriteOldLayoutDesign(file, project.designs, thumbnail);
    const auto formOffset = static_cast<std::uint32_t>(file.GetLength());
    file.Seek(formOffset);
    WriteForm(file, project, downRevIndex, status, thumbnail, defaults);
    file.Seek(file.GetLength());
    WriteDesignTrailer(file, formOffset);
    return file.Detach();
}

bool ReadNativeDesignFile(
    const std::vector<std::uint8_t>& bytes, NativeProject& project, std::string* error, CPrjDefaults* defaults)
{
    NativeProject read;
    std::unique_ptr<CPrjDefaults> readDefaults;
    try {
        CMemFile file(bytes);
        if (CheckNativeTrailer(file)) {
            ReadForm(file, read, readDefaults);
        } else {
            const auto streams = ReadCompoundFile(bytes);
            const auto object = streams ? streams->find(NativeFile::ObjectStream) : CompoundStreams::const_iterator();
            if (!streams || object == streams->end() || !ReadOlderObjectStream(object->second, read)) {
                if (error)
                    *error = "not a native design file";
                return false;
            }
            TakeColoursFromPalette(read);
        }
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.what();
        return false;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
    if (read.carriedPatterns) {
        if (auto* library = dynamic_cast<CCustomFactory*>(GetPatternLibrary())) {
            library->ImportShapes(*read.carriedPatterns);
            library->ImportPatternFills(*read.carriedPatterns);
        }
        read.carriedPatterns.reset();
    }
    project = std::move(read);
    if (defaults && readDefaults) {
        // The lettering defaults are the program's, never the file's.
        CStyleLetteringParams lettering = defaults->LetteringDefaults;
        *defaults = *readDefaults;
        defaults->LetteringDefaults = std::move(lettering);
        // The colour table is the design's own, with its order, locks and colours that nothing sews yet; copying
        // the defaults leaves it out.
        defaults->ActiveColors = std::move(readDefaults->ActiveColors);
    } else if (defaults) {
        defaults->ActiveColors.clear();
    }
    return true;
}

} // namespace corvantia
