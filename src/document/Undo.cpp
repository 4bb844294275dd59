/*
 * Keeps undo steps as serialized states, stored one after another in a temporary file, or in
 * memory when the file cannot take them. COru4Undo owns that storage and identifies a state by its
 * offset and size. CActionOutlines records designs or the whole project, CActionPrjDefaults
 * records project defaults, and CActionSteps runs several actions as one. The two recording
 * actions take the state before a change when they are built and the state after it in Commit, so
 * they must be made before the change and committed after it.
 */
#include "document/Undo.h"

#include "artwork/picture/Image.h"
#include "document/NativeDesignFile.h"
#include "document/Oru4Doc.h"
#include "document/ShadowCommand.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/special/NextOrigin.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/Object.h"
#include "platform/serial/RuntimeClass.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace corvantia {

COru4Undo::COru4Undo()
{
    std::error_code ignored;
    // mkstemp fills in the X characters in place, so the string must be writable and holds the
    // real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "corvantia-undo-XXXXXX").string();
    // Without a file every step is kept in memory.
    m_fd = ::mkstemp(pattern.data());
    if (m_fd >= 0)
        m_path = pattern;
}

COru4Undo::~COru4Undo()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

bool COru4Undo::WriteToFile(const std::vector<std::uint8_t>& bytes, std::uint64_t offset) const
{
    if (m_fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A call may write fewer bytes than asked, so the loop goes on from where it stopped: 100
        // bytes may go out as 60 and then 40. The offset is passed explicitly, so the descriptor's
        // own position plays no part.
        const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

UndoRecord COru4Undo::Write(const std::vector<std::uint8_t>& bytes)
{
    UndoRecord record{m_writePosition, bytes.size()};
    // A failed write may leave part of the bytes in the file; the full copy in memory is the one
    // Read then uses.
    if (!WriteToFile(bytes, record.offset))
        m_heldInMemory[record.offset] = bytes;
    // Advances even when the bytes went to memory, so later records do not share their range and
    // the offsets in m_records stay in rising order. Starting from 0, records of 100 and 40 bytes
    // lie at 0 and 100.
    m_writePosition += bytes.size();
    m_records.push_back(record);
    return record;
}

UndoRecord COru4Undo::RecordAt(std::uint64_t offset) const
{
    // The binary search depends on Write appending the records in order of offset.
    const auto found = std::lower_bound(m_records.begin(), m_records.end(), offset,
        [](const UndoRecord& record, std::uint64_t at) { return record.offset < at; });
    // lower_bound gives the first record not below the offset. With records at 0 and 100, asking
    // for 50 finds the one at 100 and is refused, so an offset inside a record does not pass.
    if (found == m_records.end() || found->offset != offset)
        throw CArchiveException(CArchiveException::badIndex, "no undo record starts there");
    return *found;
}

// Stores the object's contents through its own Serialize, without a class, so ReadStateAt must be
// given an object of the same class to fill.
std::uint64_t COru4Undo::AppendState(CObject& object)
{
    CMemFile file;
    {
        // The inner scope ends the archive before Detach takes the buffer it writes to.
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Flush();
    }
    return Write(file.Detach()).offset;
}

// Goes through WriteObject, so ReadObjectAt can create the object itself and hand it to the
// caller.
std::uint64_t COru4Undo::AppendObject(const CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&object);
        ar.Flush();
    }
    return Write(file.Detach()).offset;
}

void COru4Undo::ReadStateAt(CObject& object, std::uint64_t offset)
{
    CMemFile file(Read(RecordAt(offset)));
    CArchive ar(&file, CArchive::load);
    // A bare state carries no class record to take a schema from. The current schema fits, because
    // the undo file is created by the running program and holds what that program wrote.
    ar.SetObjectSchema(object.GetRuntimeClass()->CurrentSchema());
    object.Serialize(ar);
}

std::unique_ptr<CObject> COru4Undo::ReadObjectAt(const CRuntimeClass& expected, std::uint64_t offset)
{
    CMemFile file(Read(RecordAt(offset)));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CObject>(ar.ReadOwnedObject(&expected));
}

std::vector<std::uint8_t> COru4Undo::Read(const UndoRecord& record) const
{
    // Memory is looked at first, since the file's range for such a record is incomplete. Without a
    // file, every record is found here and pread is not reached.
    if (const auto held = m_heldInMemory.find(record.offset); held != m_heldInMemory.end())
        return held->second;
    std::vector<std::uint8_t> bytes(record.size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(record.offset + done));
        // Reaching the end of the file counts as failure too, so a caller gets the whole record or
        // an exception.
        if (n <= 0)
            throw std::runtime_error("the undo file cannot be read");
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

namespace {

// Gives the indices of the designs concerned, sorted and without repeats: objects in designs 4, 1
// and 4 give {1, 4}. Objects that belong to no design are left out.
std::vector<int> DesignsOf(const COru4Doc& document, const CDesign* group, const std::vector<COutlines*>* objects)
{
    std::vector<int> indices;
    const auto add = [&](const COutlines* object) {
        const int index = document.IndexOfDesign(document.FindContainingDesign(object));
        if (index >= 0 && std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
    };
    if (group)
        add(group);
    if (objects)
        for (const COutlines* object : *objects)
            add(object);
    std::sort(indices.begin(), indices.end());
    return indices;
}

} // namespace

CActionOutlines::CActionOutlines(
    COru4Doc& document, int mode, const CDesign* group, const std::vector<COutlines*>* objects)
    : m_document(document), m_mode(mode)
{
    if (mode == ActionMode::Group || mode == ActionMode::Objects) {
        // Indices are kept instead of pointers because Restore replaces the design objects
        // themselves.
        m_designIndices = DesignsOf(document, group, objects);
        // Objects outside every design (or none at all) leave nothing smaller than the project to record.
        if (m_designIndices.empty())
            m_mode = ActionMode::Project;
    }
    // Taken while the objects are still unchanged, for Commit to follow the casters from.
    m_shadowCasters = TakeShadowCasterPrints(document);
    // The mode must be settled by now, because Record and Restore choose the record's layout by
    // it.
    m_before = Record();
}

CActionOutlines::~CActionOutlines() = default;

// Writes the fields in the order in which Restore reads them, so a change to one needs the same
// change in the other, for both kinds of record.
CActionOutlines::State CActionOutlines::Record() const
{
    State state;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const NativeProject& project = m_document.Project();
        std::vector<CDesign*> recorded;
        if (m_mode == ActionMode::Group || m_mode == ActionMode::Objects) {
            state.designs = m_designIndices;
            for (int index : m_designIndices) {
                ar.WriteObject(m_document.GetDesign(index));
                recorded.push_back(m_document.GetDesign(index));
            }
        } else {
            // The sizes are cast to 32 bits to match the variables that Restore reads them into.
            ar << static_cast<std::int32_t>(project.width) << static_cast<std::int32_t>(project.height)
               << project.originX << project.originY << project.note;
            ar.WriteObject(&project.palette);
            ar.WriteCount(project.designs.size());
            for (const auto& design : project.designs) {
                ar.WriteObject(design.get());
                recorded.push_back(design.get());
            }
            ar.WriteCount(project.pictures.size());
            for (const auto& picture : project.pictures)
                WritePictureRecord(ar, *picture);
            SerializeColorTable(ar, m_document.ColorTable());
            // The letter frame goes with the designs: a height change scales both.
            ar.WriteObject(m_document.GetNextOriginFrame());
        }
        ar.Flush();
        // Covers the designs written to this record, so the state carries the names of the
        // patterns they use.
        AppendPatternsNamedBy(recorded, state.patterns);
    }
    state.record = m_document.UndoFile().Write(file.Detach());
    return state;
}

void CActionOutlines::Restore(const State& state)
{
    CMemFile file(m_document.UndoFile().Read(state.record));
    CArchive ar(&file, CArchive::load);
    if (m_mode == ActionMode::Group || m_mode == ActionMode::Objects) {
        // The indices hold as long as the document has its designs in the same places as when the
        // state was recorded, which undoing steps in reverse order provides.
        for (int index : state.designs) {
            m_document.ReplaceDesign(index, std::unique_ptr<CDesign>(ar.ReadOwnedObjectOf<CDesign>()));
            // The stitches are generated anew from the restored design.
            if (CDesign* design = m_document.GetDesign(index))
                design->GenerateStitches(1);
        }
        return;
    }
    NativeProject project;
    std::int32_t width = 0, height = 0;
    ar >> width >> height >> project.originX >> project.originY >> project.note;
    project.width = width;
    project.height = height;
    std::unique_ptr<COru4Palette> palette(ar.ReadOwnedObjectOf<COru4Palette>());
    // When no palette comes back, the new project keeps its default one.
    if (palette)
        project.palette = *palette;
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i)
        project.designs.emplace_back(ar.ReadOwnedObjectOf<CDesign>());
    const std::size_t pictures = ar.ReadCount(4);
    for (std::size_t i = 0; i < pictures; ++i) {
        project.pictures.push_back(ReadPictureRecord(ar));
        project.pictures.back()->LoadReadPicture();
    }
    std::vector<CActiveColors> colorTable;
    SerializeColorTable(ar, colorTable);
    std::unique_ptr<CNextOrigin> frame(ar.ReadOwnedObjectOf<CNextOrigin>());
    // The groups, with their next number, and the project's settings outside the record stay the document's.
    m_document.RestoreRecordedProject(std::move(project));
    m_document.ColorTable() = std::move(colorTable);
    // Nothing is set when neither the record nor the document has a frame; a record without one
    // removes the document's.
    if (frame || m_document.GetNextOriginFrame())
        m_document.SetNextOriginFrame(std::move(frame));
    // Comes last, when the designs, the color table and the frame are all in place.
    m_document.RegenerateAllStitches();
}

void CActionOutlines::Commit(int hint, int commandId, int textId)
{
    // A second call changes nothing, so the state recorded by the first one stands.
    if (m_committed)
        return;
    m_committed = true;
    m_nCommandId = commandId;
    m_nTextId = textId;
    m_nHint = hint;
    // A shadow fill follows the objects that cast it: moved, reshaped or partly deleted, they cast it anew
    // within this step.
    FollowShadowCasters(m_document, m_shadowCasters);
    // Recorded after the shadows have followed, so that Redo brings them back as well.
    m_after = Record();
}

void CActionOutlines::Undo(COru4Doc& /*document*/)
{
    Restore(m_before);
}

void CActionOutlines::Redo(COru4Doc& /*document*/)
{
    Restore(m_after);
}

void CActionOutlines::AppendRecordedPatterns(std::vector<PatternName>& names) const
{
    // Both states count: Undo can bring back a pattern named before the change, and Redo one named
    // after it. A name found in both is added twice.
    for (const State* state : {&m_before, &m_after})
        names.insert(names.end(), state->patterns.begin(), state->patterns.end());
}

// Take reads m_document and m_pApplication while the members are being initialized, so both have
// to be declared ahead of m_before.
CActionPrjDefaults::CActionPrjDefaults(COru4Doc& document, CPrjDefaults* applicationDefaults)
    : m_document(document), m_pApplication(applicationDefaults), m_before(Take())
{
}

CActionPrjDefaults::~CActionPrjDefaults() = default;

std::vector<CPrjDefaults*> CActionPrjDefaults::Covered() const
{
    // The document's defaults come first and the application's second. Restore pairs snapshots
    // with targets by this order. When both are the same object it is listed once.
    std::vector<CPrjDefaults*> covered{&m_document.GetPrjDefaults()};
    if (m_pApplication && m_pApplication != covered.front())
        covered.push_back(m_pApplication);
    return covered;
}

CActionPrjDefaults::State CActionPrjDefaults::Take() const
{
    State state;
    for (const CPrjDefaults* defaults : Covered())
        state.push_back({Record(*defaults), CopyGroups(*defaults)});
    return state;
}

// Copies the groups themselves, so later edits to the defaults do not reach into a snapshot.
CActionPrjDefaults::ParameterGroups CActionPrjDefaults::CopyGroups(const CPrjDefaults& defaults)
{
    ParameterGroups copies;
    for (const auto& [name, group] : defaults.DefaultStyle.SubStyles)
        copies.emplace(name, std::make_unique<CStyleDefaults>(*group));
    return copies;
}

UndoRecord CActionPrjDefaults::Record(const CPrjDefaults& defaults) const
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteProjectDefaults(ar, &defaults);
        // The record's archive leaves out the style file it came from and whether it was changed since.
        ar << defaults.Name << defaults.StyleHasChanged;
        ar.Flush();
    }
    return m_document.UndoFile().Write(file.Detach());
}

void CActionPrjDefaults::Restore(const Snapshot& snapshot, CPrjDefaults& target)
{
    CMemFile file(m_document.UndoFile().Read(snapshot.record));
    CArchive ar(&file, CArchive::load);
    auto defaults = ReadProjectDefaults(ar);
    // A record that gives no defaults leaves the target as it is.
    if (!defaults)
        return;
    std::string name;
    std::int32_t changed = 0;
    ar >> name >> changed;
    // Nor does it hold the lettering defaults, which no step here changes; a copy of the record keeps its own
    // style name and changed mark, so they are set afterwards.
    defaults->LetteringDefaults = target.LetteringDefaults;
    target = *defaults;
    target.Name = std::move(name);
    target.StyleHasChanged = changed;
    CStyleDefaults& style = target.DefaultStyle;
    style.SubStyles.clear();
    // Copied again instead of moved out, because the same snapshot may be restored many times as
    // the user goes back and forth.
    for (const auto& [groupName, group] : snapshot.groups)
        style.SubStyles.emplace(groupName, std::make_unique<CStyleDefaults>(*group));
    // Stores made from the groups as they were before show values they no longer hold.
    style.ReleaseGroupManagers();
}

void CActionPrjDefaults::Restore(const State& state)
{
    const std::vector<CPrjDefaults*> covered = Covered();
    // Stops at the shorter list, so a state that holds nothing restores nothing.
    for (std::size_t i = 0; i < state.size() && i < covered.size(); ++i)
        Restore(state[i], *covered[i]);
}

void CActionPrjDefaults::Commit(int commandId, int textId)
{
    const int own = m_pApplication ? kApplicationDefaultsChanged : kDefaultsChanged;
    // A command id of 0 stands for the action's own id, which depends on whether application
    // defaults were given.
    m_nCommandId = commandId != 0 ? commandId : own;
    m_nTextId = textId;
    m_after = Take();
}

void CActionPrjDefaults::Undo(COru4Doc& /*document*/)
{
    Restore(m_before);
}

void CActionPrjDefaults::Redo(COru4Doc& /*document*/)
{
    Restore(m_after);
}

CActionSteps::CActionSteps(int commandId, int textId, std::string text)
{
    m_nCommandId = commandId;
    m_nTextId = textId;
    m_text = std::move(text);
}

void CActionSteps::Add(std::unique_ptr<CAction> step)
{
    // Null steps are dropped here, which lets the loops below call through the pointers without a
    // check.
    if (step)
        m_steps.push_back(std::move(step));
}

void CActionSteps::Undo(COru4Doc& document)
{
    // Goes backwards, because a later step recorded its state on top of the earlier ones: after A
    // and B, B is undone first and then A. Redo runs forwards for the same reason.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
        (*step)->Undo(document);
}

void CActionSteps::Redo(COru4Doc& document)
{
    for (const auto& step : m_steps)
        step->Redo(document);
}

void CActionSteps::AppendRecordedPatterns(std::vector<PatternName>& names) const
{
    for (const auto& step : m_steps)
        step->AppendRecordedPatterns(names);
}

// Pictures are written in the project record alone, so a change to one takes the whole project.
CActionImage::CActionImage(COru4Doc& document, const CImage* /*picture*/)
    : CActionOutlines(document, ActionMode::Project)
{
}

// A record of single designs puts them back at fixed indices and cannot add or remove one; the
// project record restores the full list.
CActionDesign::CActionDesign(COru4Doc& document, const CDesign* /*design*/)
    : CActionOutlines(document, ActionMode::Project)
{
}

} // namespace corvantia
