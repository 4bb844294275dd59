/*
 * Gathers the stitches of design objects into one flat list of records and delivers it as a ".exp"
 * file or in a caller's array. Objects call back into AddColor and AddStitches while WriteObjects
 * runs; their records pass through the filter if there is one, otherwise straight to
 * Destination(). Flush moves filtered records on, so it has to run before the file or the target
 * changes. FlushFile encodes the file's list as a whole. A failed write sets m_ok to false, and
 * nothing here sets it back.
 */
#include "formats/save/ExpandedFileSave.h"

#include "formats/exp/ExpFile.h"
#include "formats/io/StitchFileIO.h"
#include "formats/save/StitchFileReach.h"
#include "formats/save/StitchFileSource.h"
#include "objects/core/ExpandedFilter.h"
#include "objects/core/Outlines.h"
#include "platform/files/ReplacementFile.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/LetteringParams.h"

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

constexpr char kExpExtension[] = ".exp";
constexpr int kNoColor = -2;

// The sizes are compared first because std::equal takes no end for b. The characters are taken as
// unsigned because std::tolower is undefined for negative values other than EOF.
bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

void ShowStitchFileWriteFailure(const std::filesystem::path& path)
{
    PromptMessage message;
    message.text = "Failed to write " + path.string() + "\nIs file read-only or disk full?";
    message.icon = PromptIcon::Error;
    CurrentPrompts().Ask(message);
}

// The extension is appended, not swapped in: "a.b" becomes "a.b.exp", while "a.EXP" stays as it
// is.
std::filesystem::path WithStitchExtension(const std::filesystem::path& path, const std::string& extension)
{
    if (SameTextIgnoringCase(path.extension().string(), extension))
        return path;
    std::filesystem::path result = path;
    result += extension;
    return result;
}

CExpandedFileSave::CExpandedFileSave() = default;
CExpandedFileSave::~CExpandedFileSave() = default;

void CExpandedFileSave::EmitColorChange()
{
    AddStitches({CExpandedCC()});
}

// An index of -1 in m_current means that a colour change has just been written. The next object's
// colour may then open a palette entry, but it emits no second change.
void CExpandedFileSave::AddColor(const CColorInfo& colour, int mode)
{
    if (mode == AddColorMode::ColorChange) {
        m_current.m_nColorIndex = -1;
        EmitColorChange();
        return;
    }
    // A colour with this index leaves the palette and m_current untouched and emits nothing, even
    // for a stop.
    const bool skipped = colour.m_nColorIndex == kNoColor;
    const bool differs = CColorInfo::IsDifferent(colour, m_current);
    if ((differs || mode != 0) && !skipped) {
        ++m_colorIndex;
        // m_colorIndex starts at -1, so the first colour moves it to 0 and grows the palette from
        // 0 entries to 1.
        if (static_cast<int>(m_palette.size()) < m_colorIndex + 1)
            m_palette.resize(static_cast<std::size_t>(m_colorIndex) + 1);
        m_palette[static_cast<std::size_t>(m_colorIndex)] = colour;
    }
    if (skipped)
        return;
    // A stop emits its change even when the colour stays the same.
    if ((m_current.m_nColorIndex != -1 && differs) || mode != 0)
        EmitColorChange();
    m_current.Copy(colour);
    if (mode != 0)
        m_current.m_nColorIndex = -1;
}

// The caller's array wins over an open file. With neither, the result is null and the stitches are
// dropped.
std::vector<CExpandedPoint>* CExpandedFileSave::Destination()
{
    if (m_target)
        return m_target;
    return m_fileOpen ? &m_fileStitches : nullptr;
}

// Off leaves m_filter as it is; it is Finish that removes the filter of a job.
void CExpandedFileSave::StartFilter(StitchFilter filter)
{
    if (filter == StitchFilter::On)
        m_filter = std::make_unique<CExpandedFilter>();
}

void CExpandedFileSave::AddStitches(const std::vector<CExpandedPoint>& stitches)
{
    // Designs carry no origin of their own, so the stitches keep their positions on the way through.
    if (m_filter) {
        // Colour changes come this way too, so they keep their place among the stitches.
        m_filter->AddStitches(stitches, 0, 0);
        return;
    }
    if (std::vector<CExpandedPoint>* destination = Destination())
        destination->insert(destination->end(), stitches.begin(), stitches.end());
}

void CExpandedFileSave::Flush()
{
    if (!m_filter)
        return;
    if (std::vector<CExpandedPoint>* destination = Destination()) {
        m_filter->Apply();
        m_filter->AppendOutput(*destination);
    }
    // The filter is emptied even when there was no destination, so old records cannot turn up in a
    // later list.
    m_filter->Clear();
}

void CExpandedFileSave::Finish()
{
    Flush();
    m_filter.reset();
}

bool CExpandedFileSave::WriteObjects(const std::vector<COutlines*>& objects)
{
    if (!m_target && !m_fileOpen)
        return false;
    for (COutlines* object : objects) {
        if (!m_ok)
            break;
        object->WriteExpanded(*this, m_objectFlag);
    }
    Flush();
    return m_ok;
}

// Without a source nothing is created on disk here, so a path that cannot be written shows up only
// in FlushFile.
bool CExpandedFileSave::OpenFile(const std::filesystem::path& path)
{
    m_path = WithStitchExtension(path, kExpExtension);
    if (m_source) {
        m_file = OpenOutputFile(*m_source, m_path, kExpExtension);
        if (!m_file) {
            m_fileOpen = false;
            return false;
        }
    }
    m_fileOpen = true;
    return true;
}

bool CExpandedFileSave::FlushFile(bool abort)
{
    if (!m_fileOpen)
        return true;
    m_fileOpen = false;
    // A design that reaches farther than a machine file can hold is not written at all: its records would put
    // the needle where no reader follows.
    const double extent = abort ? 0.0 : StitchFileExtent(m_fileStitches);
    // An aborted file has extent 0 here, so it is not refused for its reach.
    if (extent > kStitchFileReach) {
        m_beyondReach = extent;
        m_ok = false;
    }
    // A file from a source has to be given back even after a failure, so that the source can drop
    // it. Without a source nothing has been written yet, and skipping the write leaves an older
    // file alone.
    if (m_source) {
        const bool drop = abort || !m_ok;
        // WriteAndRelease also answers false for a dropped file, which must not count as a
        // failure.
        if (!WriteAndRelease(*m_source, std::move(m_file), WriteExpBytes(m_fileStitches), drop) && !drop)
            m_ok = false;
    } else if (m_ok && !abort && !WriteFileBytes(m_path, WriteExpBytes(m_fileStitches))) {
        m_ok = false;
    }
    m_fileStitches.clear();
    return m_ok;
}

bool CExpandedFileSave::OpenNextFile(const std::string& name)
{
    // What the filter still holds belongs to the current file, so it moves on before that file is
    // written.
    Flush();
    // The file that failed is the one the message names; one from the document that stayed empty is dropped.
    if (!FlushFile(m_source && m_fileStitches.empty()))
        return false;
    return OpenFile(m_path.parent_path() / name);
}

bool CExpandedFileSave::Save(
    const std::filesystem::path& path, const std::vector<CDesign*>& designs, const CSaveParams* params)
{
    StartFilter(StitchFilter::On);
    if (!OpenFile(path)) {
        ShowStitchFileWriteFailure(m_path);
        return false;
    }
    // Taken after OpenFile, which adds the extension, and before the names writer can move m_path
    // to other files.
    const std::filesystem::path given = m_path;
    const bool result = WriteDesignObjects(*this, designs, params);
    Finish();
    // Only a later file is dropped for being empty; an empty design still writes the file that was
    // asked for.
    FlushFile(m_source && m_fileStitches.empty() && m_path != given);
    // Every name went to a file of its own, so the file of the given name holds nothing.
    if (params && params->namesList.lettering && !params->namesList.names.empty() && !params->singleOutput
        && params->namesList.outputType == CGroupNamesParams::kSeparateFiles) {
        // With an error code, remove does not throw, and a failure to delete leaves the result
        // unchanged.
        std::error_code error;
        std::filesystem::remove(given, error);
    }
    if (!m_ok) {
        // Above 0 only after a refusal for reach, so it picks the message.
        if (m_beyondReach > 0.0)
            TellBeyondStitchFileReach(m_path.string(), m_beyondReach);
        else
            ShowStitchFileWriteFailure(m_path);
        return false;
    }
    return result;
}

bool CExpandedFileSave::CollectDesign(std::vector<CExpandedPoint>& target, const std::vector<CDesign*>& designs,
    const CSaveParams* params, StitchFilter filter)
{
    StartFilter(filter);
    m_target = &target;
    const bool result = WriteDesignObjects(*this, designs, params);
    // Finish comes before m_target is cleared, or the last filtered records would have nowhere to
    // go. New records are added behind those already in target.
    Finish();
    m_target = nullptr;
    return result;
}

bool CExpandedFileSave::CollectObjects(
    const std::vector<COutlines*>& objects, std::vector<CExpandedPoint>& target, int objectFlag, StitchFilter filter)
{
    // The flag stays set for later jobs of this saver.
    m_objectFlag = objectFlag;
    StartFilter(filter);
    m_target = &target;
    const bool result = WriteObjects(objects);
    Finish();
    m_target = nullptr;
    return result;
}

} // namespace corvantia
