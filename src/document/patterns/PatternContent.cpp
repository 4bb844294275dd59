/*
 * Reads, writes and measures the content of a single pattern. LoadPattern reads the file once
 * through ReadPatternFile, which takes either the native list form or whatever a design document
 * can make of the file, and in both cases the objects land in m_outlines. A pattern fill then
 * derives its boundaries and size from them, and a special stitch its base variant. Storing runs
 * through SerializeContent and ExchangeDesigns, which lend the same objects to a temporary design.
 */
#include "archive/riff/RiffArchive.h"
#include "document/DesignImage.h"
#include "document/NativeDesignFile.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "nativefile/NativeTrailer.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr char kPatternListType[] = "ZIV9";
/// Trailer versions from this one on keep no pattern list that this reader understands.
constexpr int kNewestListMajor = 9;
// Together with the major number above, this accepts 9.0 and 9.1 and turns 9.2 away.
constexpr int kFirstUnreadableMinor = 2;
/// The extent that a pattern fill starts from before any object widens it (y grows upwards).
constexpr double kExtentStart = 32000.0;

// Gives false if the file cannot be opened or reading breaks off. An empty file counts as read and
// gives no bytes.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

CustomIdTime FileTime(const std::filesystem::path& path)
{
    // The file's last change stands for its creation, which not every file system records.
    CustomIdTime time;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // Without a readable time the fields keep the values they start with.
    if (error)
        return time;
    const auto system
        = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 are stored as 2024 and
    // 1. The weekday stands between month and day.
    const int values[8] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec, 0};
    for (int i = 0; i < 8; ++i)
        time.fields[i] = static_cast<std::uint16_t>(values[i]);
    return time;
}

// Compares the last three characters in lower case without asking for a dot, so "a.ZIV" and "aziv"
// both match.
bool EndsWithZiv(const std::filesystem::path& path)
{
    std::string text = path.string();
    if (text.size() < 3)
        return false;
    text = text.substr(text.size() - 3);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "ziv";
}

/// Takes every object out of the designs, in order.
void TakeObjects(const std::vector<std::unique_ptr<CDesign>>& designs, CustomOutlineList& outlines)
{
    // The first child is taken until none remains, which keeps the order and avoids walking a list
    // that shrinks during the loop.
    for (const auto& design : designs)
        while (design->GetChildCount() > 0)
            outlines.push_back(design->TakeChild(design->Children().front().get()));
}

} // namespace

// Adds the bytes up in 32 bits, wrapping on overflow: 1, 2 and 255 give 258. The order of the
// bytes has no influence.
std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return sum;
}

// Loading appends the objects it reads to m_outlines and uses none of the three flags. Storing
// writes the pattern as a single design, with thumbnail and stitch chunks on request.
void CCustom::ExchangeDesigns(CRiffListArchive& list, bool regenerate, bool withThumbnail, bool withStitchChunks)
{
    NativeProject project;
    if (list.IsLoading()) {
        // A pattern's own project defaults play no part in the library.
        std::unique_ptr<CPrjDefaults> ignored;
        ExchangeProjectAndDesigns(list, project, ignored);
        TakeObjects(project.designs, m_outlines);
        RegenerateFreshOutlines();
        return;
    }
    // The design borrows the pattern's objects while it is written and hands them back afterwards.
    auto design = std::make_unique<CDesign>();
    for (auto& outline : m_outlines)
        design->AddChild(std::move(outline));
    // The loop above left empty pointers behind. They must go before TakeObjects appends the
    // returned objects.
    m_outlines.clear();
    project.designs.push_back(std::move(design));
    try {
        // Patterns of the older object model are stored as the objects that stand for them now, with their
        // stitches; the pattern keeps those afterwards.
        if (regenerate)
            for (COutlines* replacement : ConvertOlderObjects(project.designs, CPrjDefaults()))
                replacement->GenerateStitches(1);
        ExchangeProjectAndDesigns(list, project, nullptr);
        if (withThumbnail)
            if (const auto thumbnail = RenderDesignThumbnail(project.designs, project.palette); !thumbnail.empty()) {
                // The chunk ends with this block, before the stitch and colour chunks begin.
                CRiffChunkArchive chunk(list, "thmb");
                chunk.Write(thumbnail.data(), thumbnail.size());
            }
        if (withStitchChunks)
            ExchangeStitchAndColorChunks(list, project);
    } catch (...) {
        // The objects go back to the pattern before the exception travels on; otherwise they would
        // be destroyed together with the temporary design.
        TakeObjects(project.designs, m_outlines);
        throw;
    }
    TakeObjects(project.designs, m_outlines);
}

void CPatternFill::SerializeContent(CRiffListArchive& list, bool regenerate)
{
    ExchangeDesigns(list, regenerate, true, false);
}

void CSpecialStitch::SerializeContent(CRiffListArchive& list, bool regenerate)
{
    // Special stitches also store their stitch and colour chunks, which pattern fills leave out.
    ExchangeDesigns(list, regenerate, list.IsStoring(), list.IsStoring());
}

// Gives false only if the file's bytes cannot be read. A true result does not promise any objects,
// because the outcome of the import at the end is not checked.
bool CCustom::ReadPatternFile()
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(m_strPath, bytes))
        return false;
    if (m_pID)
        SetCustomIdTime(*m_pID, FileTime(m_strPath));
    CMemFile file(bytes);
    int major = 0;
    int minor = 0;
    const bool readable = CheckNativeTrailer(file, &major, &minor)
        && (major < kNewestListMajor || (major == kNewestListMajor && minor < kFirstUnreadableMinor));
    if (readable) {
        // The trailer check leaves the position at the start of the list form. The byte sum covers
        // everything from there to the end of the file and nothing before it.
        const auto formStart = static_cast<std::size_t>(file.GetPosition());
        CArchive ar(&file, CArchive::load);
        CRiffListArchive list(&ar, kPatternListType);
        if (list.GetSignature() == kPatternListType) {
            m_nByteSum = ByteSum(bytes.data() + formStart, bytes.size() - formStart);
            SerializeContent(list, true);
            return true;
        }
    }
    // Any other file in the library's folders: whatever a design document reads of it.
    CZIVDesignDocument document;
    // A file is imported if its name does not end in "ziv", if it does not load as a design, or if
    // it loads without any design.
    if (!EndsWithZiv(m_strPath) || !document.LoadDesignFile(m_strPath) || document.GetDesignCount() == 0)
        document.ImportFile(m_strPath);
    // The objects move to the pattern before the document's contents are deleted.
    TakeObjects(document.Designs(), m_outlines);
    document.DeleteContents();
    return true;
}

// Reads the file on the first call only, while the objects are regenerated on each call.
void CPatternFill::LoadPattern()
{
    m_bPrepared = true;
    if (!m_bContentRead) {
        m_pID = MakeCustomId(m_strName);
        m_nByteSum = 0;
        ReadPatternFile();
        // Set whatever ReadPatternFile returned, so a file that could not be read is not tried
        // again.
        m_bContentRead = true;
        CollectBoundaries();
        // The file holds the objects alone: the size is theirs.
        if (!m_outlines.empty())
            MeasureSize();
    }
    RegenerateAll();
}

void CPatternFill::MeasureSize()
{
    // The edges start inverted, so the first box counted replaces all four. Boxes from -10 to 5
    // and from 0 to 20 give a width of 30.
    CRect2D extent(kExtentStart, -kExtentStart, -kExtentStart, kExtentStart);
    for (const auto& outline : m_outlines) {
        CRect2D bounds;
        // Objects without a box, or with no more than one main point, do not count towards the
        // size.
        if (!outline->GetBoundingRect(bounds, 0) || outline->MainPoints().size() <= 1)
            continue;
        extent.left = std::min(extent.left, bounds.left);
        extent.top = std::max(extent.top, bounds.top);
        extent.right = std::max(extent.right, bounds.right);
        extent.bottom = std::min(extent.bottom, bounds.bottom);
    }
    // If no object counted, the edges are still inverted, and swapping them gives a size of 64000
    // by 64000.
    if (extent.left > extent.right)
        std::swap(extent.left, extent.right);
    if (extent.bottom > extent.top)
        std::swap(extent.bottom, extent.top);
    m_dHeight = extent.top - extent.bottom;
    m_dWidth = extent.right - extent.left;
}

// Cuts the variants back to the base one and drops the mirrored ones, then rebuilds the base from
// the regenerated objects.
void CSpecialStitch::LoadPattern()
{
    m_variants.resize(1);
    m_mirrored.clear();
    m_bPrepared = true;
    if (!m_bContentRead) {
        m_pID = MakeCustomId(m_strName);
        ReadPatternFile();
        m_bContentRead = true;
    }
    RegenerateAll();
    RebuildBaseVariant();
}

// Replaces the drawing with scaled copies of the given objects and returns how many of them serve
// as boundaries. A scale of 2 turns a height of 30 into 60.
int CPatternFill::SetOutlines(const std::vector<const COutlines*>& source, double scale)
{
    // Loading first marks the content as read, so a later LoadPattern does not append the file's
    // objects to the copies.
    if (!m_bPrepared)
        LoadPattern();
    TakeCopiesOf(source);
    RegenerateFreshOutlines();

    CAffineTransformation scaling;
    const bool scaled = scale != 1.0;
    if (scaled)
        scaling.Scale(scale, scale);
    for (const auto& outline : m_outlines) {
        if (scaled)
            outline->Transform(scaling, 0);
        CRect2D bounds;
        if (outline->GetBoundingRect(bounds, 0) && outline->MainPoints().size() > 1)
            m_boundaries.push_back(&outline->MainPoints());
    }
    MeasureSize();
    return static_cast<int>(m_boundaries.size());
}

} // namespace corvantia
