#include "designdb/DesignList.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DDatabase.h"
#include "designdb/DesignFiles.h"
#include "designdb/DesignInfo.h"
#include "designdb/DesignSync.h"
#include "designdb/DesignTables.h"
#include "designdb/WideText.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 16> kSortTexts = {
    "DESIGNIDNAME ASC",
    "DESIGNIDNAME DESC",
    "NAME ASC",
    "NAME DESC",
    "FILE_PATH ASC",
    "FILE_PATH ASC",
    "NOTES ASC",
    "NOTES DESC",
    "WIDTH ASC, HEIGHT ASC",
    "WIDTH DESC, HEIGHT DESC",
    "LAST_UPDATE ASC",
    "LAST_UPDATE DESC",
    "STITCH_COUNT ASC",
    "STITCH_COUNT DESC",
    "COLOR_COUNT ASC",
    "COLOR_COUNT DESC",
};

constexpr std::array<std::string_view, 10> kGraphicTypes
    = {"bmp", "pcx", "jpg", "tif", "wmf", "emf", "dxf", "eps", "cdr", "ai"};

/// The facts of a file as the catalogue keeps them.
struct DesignFacts {
    std::string name;
    std::string notes;
    long stitchCount = 0;
    long colorCount = 0;
    long height = 0;
    long width = 0;
    double lastUpdate = 0.0;
    SqlBlob picture;
};

DesignFacts GraphicFacts(const fs::path& file, const std::string& title)
{
    DesignFacts facts;
    facts.name = title;
    CGear gear;
    if (gear.LoadImageW(file) == 0)
        gear.GetImageDimensions(facts.width, facts.height);
    facts.lastUpdate = FileDate(file);
    return facts;
}

/// The design's picture, fetched so that the stored bytes have exactly the length the reader reports.
std::optional<SqlBlob> DesignPicture(CDDesignInfo& info)
{
    const long reserved = info.GetBitmapSize(CDDesignList::kPictureWidth, CDDesignList::kPictureHeight);
    if (reserved <= 0)
        return std::nullopt;
    SqlBlob probe(static_cast<size_t>(reserved), 0);
    const long size = info.GetBitmap(CDDesignList::kPictureWidth, CDDesignList::kPictureHeight, probe.data(), reserved);
    if (size <= 0 || size > reserved)
        return std::nullopt;
    SqlBlob picture(static_cast<size_t>(size), 0);
    if (info.GetBitmap(CDDesignList::kPictureWidth, CDDesignList::kPictureHeight, picture.data(), size) != size)
        return std::nullopt;
    return picture;
}

/// The facts of an embroidery design file; nothing when the file lacks one of them (no message), and message
/// 61 when it cannot be read at all.
std::optional<DesignFacts> EmbroideryFacts(const fs::path& file)
{
    CDDesignInfo info;
    if (!info.Open(file)) {
        ReportDaoError(kMessageDesignUnreadable);
        return std::nullopt;
    }
    DesignFacts facts;
    info.GetDesignName(facts.name);
    facts.notes = FirstCharacters(info.GetDesignNote(), CDDesignList::kNoteLength);
    facts.height = info.GetDesignHeight();
    facts.width = info.GetDesignWidth();
    facts.stitchCount = info.GetStitchCount();
    facts.colorCount = info.GetColorCount();
    const long changed = info.GetLastModifyDate();
    if (facts.name.empty() || facts.height == 0 || facts.width == 0 || facts.stitchCount == -1 || facts.colorCount == 0
        || changed == -1)
        return std::nullopt;
    facts.lastUpdate = OleDateFromTime(changed);
    std::optional<SqlBlob> picture = DesignPicture(info);
    if (!picture)
        return std::nullopt;
    facts.picture = std::move(*picture);
    return facts;
}

std::string Condition(const char* column)
{
    return std::string(column) + "=?";
}

} // namespace

struct CDDesignList::Row {
    long id = 0;
    std::string name, path, notes, idName;
    long stitchCount = 0, colorCount = 0, width = 0, height = 0;
    double lastUpdate = 0.0;
    SqlBlob picture;

    bool Fits(long nameLength, long pathLength, long notesLength, int idNameLength) const
    {
        return FitsWide(name, static_cast<int>(nameLength)) && FitsWide(path, static_cast<int>(pathLength))
            && FitsWide(notes, static_cast<int>(notesLength)) && FitsWide(idName, idNameLength);
    }

    void Write(long& idOut, char16_t* nameOut, long nameLength, char16_t* pathOut, long pathLength, char16_t* notesOut,
        long notesLength, long& stitchesOut, long& colorsOut, double& updateOut, long& widthOut, long& heightOut,
        char16_t* idNameOut, int idNameLength) const
    {
        idOut = id;
        CopyWide(name, nameOut, static_cast<int>(nameLength));
        CopyWide(path, pathOut, static_cast<int>(pathLength));
        CopyWide(notes, notesOut, static_cast<int>(notesLength));
        stitchesOut = stitchCount;
        colorsOut = colorCount;
        updateOut = lastUpdate;
        widthOut = width;
        heightOut = height;
        CopyWide(idName, idNameOut, idNameLength);
    }
};

CDDesignList::CDDesignList()
{
    CDDatabase* shared = CDDatabase::Shared();
    if (!shared || !shared->EnsureOpen())
        return;
    m_database = &shared->Sql();
    m_cursor = NewDesignCursor(*m_database);
}

CDDesignList::~CDDesignList() = default;

CDDesignList::Row CDDesignList::ReadRow(CDRecordCursor& cursor)
{
    Row row;
    row.id = static_cast<long>(cursor.Id());
    row.name = cursor.Text(kDesignName);
    row.path = cursor.Text(kDesignFilePath);
    row.notes = cursor.Text(kDesignNotes);
    row.stitchCount = static_cast<long>(cursor.Integer(kDesignStitchCount));
    row.colorCount = static_cast<long>(cursor.Integer(kDesignColorCount));
    row.lastUpdate = cursor.Real(kDesignLastUpdate);
    row.picture = cursor.TakeBlob(kDesignPicture);
    row.width = static_cast<long>(cursor.Integer(kDesignWidth));
    row.height = static_cast<long>(cursor.Integer(kDesignHeight));
    row.idName = cursor.Text(kDesignIdName);
    return row;
}

bool CDDesignList::GetFirstData(CDCSortType sort, long folder)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageListDesigns, false, [&] {
        m_cursor->Close();
        const auto index = static_cast<std::uint32_t>(sort);
        if (index < kSortTexts.size())
            m_cursor->SetSort(std::string(kSortTexts[index]));
        OpenOn(*m_cursor, Condition("ITEM_ID"), {std::int64_t{folder}});
        return true;
    });
}

bool CDDesignList::GetNextData(long& id, char16_t* name, long nameLength, char16_t* path, long pathLength,
    char16_t* notes, long notesLength, long& stitchCount, long& colorCount, double& lastUpdate,
    std::vector<std::uint8_t>& picture, long& width, long& height, char16_t* idName, int idNameLength)
{
    if (!m_cursor || !m_cursor->IsOpen() || m_cursor->IsBOF() || m_cursor->IsEOF())
        return false;
    return Guarded(kMessageReadDesign, false, [&] {
        Row row = ReadRow(*m_cursor);
        row.Write(id, name, nameLength, path, pathLength, notes, notesLength, stitchCount, colorCount, lastUpdate,
            width, height, idName, idNameLength);
        picture = std::move(row.picture);
        m_cursor->MoveNext();
        return true;
    });
}

bool CDDesignList::GetNextData(long& id, char16_t* name, long nameLength, char16_t* path, long pathLength,
    char16_t* notes, long notesLength, long& stitchCount, long& colorCount, double& lastUpdate, long& width,
    long& height, char16_t* idName, int idNameLength)
{
    std::vector<std::uint8_t> picture;
    return GetNextData(id, name, nameLength, path, pathLength, notes, notesLength, stitchCount, colorCount, lastUpdate,
        picture, width, height, idName, idNameLength);
}

bool CDDesignList::ReadDesign(long id, Row& row)
{
    auto cursor = NewDesignCursor(*m_database);
    OpenOn(*cursor, Condition("DESIGN_ID"), {std::int64_t{id}});
    if (cursor->IsEOF())
        return false;
    row = ReadRow(*cursor);
    return true;
}

bool CDDesignList::GetDesignProperties(long id, char16_t* name, long nameLength, char16_t* path, long pathLength,
    char16_t* notes, long notesLength, long& stitchCount, long& colorCount, double& lastUpdate,
    std::vector<std::uint8_t>& picture, long& width, long& height, char16_t* idName, int idNameLength)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDesignProperties, false, [&] {
        Row row;
        if (!ReadDesign(id, row) || !row.Fits(nameLength, pathLength, notesLength, idNameLength))
            return false;
        row.Write(id, name, nameLength, path, pathLength, notes, notesLength, stitchCount, colorCount, lastUpdate,
            width, height, idName, idNameLength);
        picture = std::move(row.picture);
        return true;
    });
}

bool CDDesignList::GetDesignProperties(long id, char16_t* name, long nameLength, char16_t* path, long pathLength,
    char16_t* notes, long notesLength, long& stitchCount, long& colorCount, double& lastUpdate, long& width,
    long& height, char16_t* idName, int idNameLength)
{
    std::vector<std::uint8_t> picture;
    return GetDesignProperties(id, name, nameLength, path, pathLength, notes, notesLength, stitchCount, colorCount,
        lastUpdate, picture, width, height, idName, idNameLength);
}

bool CDDesignList::AddDesign(long folder, const char16_t* path)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageAddDesign, false, [&] {
        const std::string text = FromWide(path);
        const PathParts parts = SplitPath(text);
        std::optional<DesignFacts> facts
            = IsGraphic(parts.extension) ? GraphicFacts(text, parts.title) : EmbroideryFacts(text);
        if (!facts)
            return false;
        auto cursor = NewDesignCursor(*m_database);
        OpenOn(*cursor, "FILE_PATH=? AND ITEM_ID=?", {text, std::int64_t{folder}});
        if (!cursor->IsEOF()) {
            ShowBrakkaMessage(kMessageDesignAlreadyFiled);
            return true;
        }
        Check(
            cursor->AddRow({{kDesignFolder, std::int64_t{folder}}, {kDesignName, facts->name}, {kDesignFilePath, text},
                {kDesignNotes, facts->notes}, {kDesignStitchCount, std::int64_t{facts->stitchCount}},
                {kDesignColorCount, std::int64_t{facts->colorCount}}, {kDesignHeight, std::int64_t{facts->height}},
                {kDesignWidth, std::int64_t{facts->width}}, {kDesignLastUpdate, facts->lastUpdate},
                {kDesignPicture, std::move(facts->picture)}}),
            *cursor);
        return true;
    });
}

bool CDDesignList::DeleteDesign(long id)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDeleteDesign, false, [&] {
        CDTransaction transaction(*m_database);
        CheckDatabase(transaction.Begun(), *m_database);
        auto design = NewDesignCursor(*m_database);
        OpenOn(*design, Condition("DESIGN_ID"), {std::int64_t{id}});
        if (design->IsEOF())
            return false;
        auto items = NewOrderItemCursor(*m_database);
        OpenOn(*items, Condition("DESIGN_ID"), {std::int64_t{id}});
        for (; !items->IsEOF(); items->MoveNext())
            Check(items->Delete(), *items);
        Check(design->Delete(), *design);
        CheckDatabase(transaction.Commit(), *m_database);
        return true;
    });
}

bool CDDesignList::IfChildrenOrderItemExists(long id)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDesignOrderItems, false, [&] {
        auto items = NewOrderItemCursor(*m_database);
        OpenOn(*items, Condition("DESIGN_ID"), {std::int64_t{id}});
        return items->IsEOF();
    });
}

bool CDDesignList::ChangeFolder(long id, long folder)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDesignOrderItems, false, [&] {
        auto design = NewDesignCursor(*m_database);
        OpenOn(*design, Condition("DESIGN_ID"), {std::int64_t{id}});
        if (design->IsEOF())
            return false;
        Check(design->Update({{kDesignFolder, std::int64_t{folder}}}), *design);
        return true;
    });
}

bool CDDesignList::EditDesignProperties(long id, const char16_t* idName)
{
    if (!m_cursor)
        return false;
    const CDDesignSync::Status refreshed = CDDesignSync::UpdateDesign(id);
    if (refreshed != CDDesignSync::Current && refreshed != CDDesignSync::Changed)
        return false;
    return Guarded(kMessageDesignProperties, false, [&] {
        auto design = NewDesignCursor(*m_database);
        OpenOn(*design, Condition("DESIGN_ID"), {std::int64_t{id}});
        if (design->IsEOF())
            return false;
        Check(design->Update({{kDesignIdName, FromWide(idName)}}), *design);
        return true;
    });
}

bool CDDesignList::EditDesignPath(long id, const char16_t* path)
{
    if (!m_cursor || !path || !*path)
        return false;
    return Guarded(kMessageCloseFailed, false, [&] {
        auto design = NewDesignCursor(*m_database);
        OpenOn(*design, Condition("DESIGN_ID"), {std::int64_t{id}});
        if (design->IsEOF())
            return false;
        Check(design->Update({{kDesignFilePath, FromWide(path)}}), *design);
        return true;
    });
}

int CDDesignList::IsGraphic(std::string extension)
{
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kGraphicTypes.begin(), kGraphicTypes.end(), extension) != kGraphicTypes.end() ? 1 : 0;
}

} // namespace corvantia
