#include "designdb/DesignSync.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DesignFiles.h"
#include "designdb/DesignInfo.h"
#include "designdb/DesignList.h"
#include "designdb/DesignTables.h"
#include "designdb/WideText.h"
#include "platform/serial/TextCodec.h"

#include <optional>
#include <variant>
#include <vector>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// What one compared column should hold according to the file; no value when the file cannot tell, which ends
/// the comparison.
struct Fact {
    int column;
    std::optional<SqlValue> value;
};
using Facts = std::vector<Fact>;

/// Reads the facts in their order of comparison, stopping at the first the file cannot give.
class FactReader {
public:
    template <typename Value> FactReader& Add(int column, Value value, bool given)
    {
        if (m_complete)
            m_facts.push_back({column, given ? std::optional<SqlValue>(SqlValue(value)) : std::nullopt});
        m_complete = m_complete && given;
        return *this;
    }
    Facts Take() { return std::move(m_facts); }

private:
    Facts m_facts;
    bool m_complete = true;
};

constexpr long kNoCount = -1;

std::optional<double> ChangeDate(std::int64_t seconds)
{
    return seconds < 0 ? std::nullopt : std::optional<double>(OleDateFromTime(seconds));
}

/// The facts of an open embroidery design, as the catalogue keeps them.
Facts EmbroideryFacts(const CDDesignInfo& info)
{
    std::string name;
    info.GetDesignName(name);
    const std::optional<double> changed = ChangeDate(info.GetLastModifyDate());
    FactReader reader;
    reader.Add(kDesignNotes, FirstCharacters(info.GetDesignNote(), CDDesignList::kNoteLength), true)
        .Add(kDesignName, name, !name.empty())
        .Add(kDesignWidth, std::int64_t{info.GetDesignWidth()}, info.GetDesignWidth() != 0)
        .Add(kDesignHeight, std::int64_t{info.GetDesignHeight()}, info.GetDesignHeight() != 0)
        .Add(kDesignStitchCount, std::int64_t{info.GetStitchCount()}, info.GetStitchCount() != kNoCount)
        .Add(kDesignColorCount, std::int64_t{info.GetColorCount()}, info.GetColorCount() != kNoCount)
        .Add(kDesignLastUpdate, changed.value_or(0.0), changed.has_value());
    return reader.Take();
}

/// The facts of a picture file: its title and pixel size, no note and no stitches. Nothing when the picture
/// cannot be loaded.
Facts GraphicFacts(const fs::path& file, const std::string& title)
{
    CGear gear;
    long width = 0, height = 0;
    if (gear.LoadImageW(file) != 0)
        return {{kDesignNotes, std::nullopt}};
    gear.GetImageDimensions(width, height);
    const std::optional<double> changed = ChangeDate(FileChangeSeconds(file));
    FactReader reader;
    reader.Add(kDesignNotes, std::string(), true)
        .Add(kDesignName, title, !title.empty())
        .Add(kDesignWidth, std::int64_t{width}, width != 0)
        .Add(kDesignHeight, std::int64_t{height}, height != 0)
        .Add(kDesignStitchCount, std::int64_t{0}, true)
        .Add(kDesignColorCount, std::int64_t{0}, true)
        .Add(kDesignLastUpdate, changed.value_or(0.0), changed.has_value());
    return reader.Take();
}

bool Holds(const CDRecordCursor& cursor, int column, const SqlValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return cursor.Text(column) == *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return cursor.Integer(column) == *integer;
    if (const auto* real = std::get_if<double>(&value))
        return cursor.Real(column) == *real;
    return false;
}

bool StandsOnRow(const CDRecordCursor* cursor)
{
    return cursor && cursor->IsOpen() && !cursor->IsBOF() && !cursor->IsEOF() && !cursor->IsDeleted();
}

/// The facts of the current row's file; a status instead when there are none to compare.
struct FileFacts {
    Facts facts;
    std::optional<CDDesignSync::Status> status;
};

/// Reads the facts of the row's file; a missing design file is reported only when asked to.
FileFacts ReadFileFacts(const CDRecordCursor& cursor, bool reportMissing)
{
    const std::string path = cursor.Text(kDesignFilePath);
    const PathParts parts = SplitPath(path);
    const fs::path file(path);
    if (CDDesignSync::IsGraphic(parts.extension)) {
        if (!fs::exists(file))
            return {{}, reportMissing ? CDDesignSync::Failed : CDDesignSync::FileNotFound};
        return {GraphicFacts(file, parts.title), std::nullopt};
    }
    const std::u16string wide = Utf8ToUtf16(path);
    if (!CDDesignInfo::Find(wide.c_str())) {
        if (reportMissing)
            ReportDaoError(kMessageDesignUnreadable);
        return {{}, CDDesignSync::FileNotFound};
    }
    CDDesignInfo info;
    if (!info.Open(file)) {
        ReportDaoError(kMessageDesignUnreadable);
        return {{}, CDDesignSync::Failed};
    }
    Facts facts = EmbroideryFacts(info);
    info.Close();
    return {std::move(facts), std::nullopt};
}

} // namespace

CDDesignSync::CDDesignSync()
{
    if (SqlDatabase* database = OpenSharedDatabase())
        m_cursor = NewDesignCursor(*database);
}

CDDesignSync::~CDDesignSync() = default;

int CDDesignSync::IsGraphic(std::string extension)
{
    return CDDesignList::IsGraphic(std::move(extension));
}

CDDesignSync::Status CDDesignSync::GetUpdateStatus(CDRecordCursor* cursor)
{
    return Guarded(kMessageJudgeDesign, Failed, [&] {
        if (!StandsOnRow(cursor))
            return Failed;
        const FileFacts file = ReadFileFacts(*cursor, false);
        if (file.status)
            return *file.status;
        for (const Fact& fact : file.facts) {
            if (!fact.value)
                return Failed;
            if (!Holds(*cursor, fact.column, *fact.value))
                return Changed;
        }
        return Current;
    });
}

CDDesignSync::Status CDDesignSync::UpdateDesign(CDRecordCursor* cursor)
{
    return Guarded(kMessageUpdateDesign, Failed, [&] {
        if (!StandsOnRow(cursor))
            return Failed;
        const FileFacts file = ReadFileFacts(*cursor, true);
        if (file.status)
            return *file.status;
        Status status = Current;
        std::vector<std::pair<int, SqlValue>> rewrites;
        for (const Fact& fact : file.facts) {
            if (!fact.value) {
                status = Failed;
                break;
            }
            if (!Holds(*cursor, fact.column, *fact.value))
                rewrites.emplace_back(fact.column, *fact.value);
        }
        // What was rewritten before a fact failed stays written.
        if (rewrites.empty())
            return status;
        Check(cursor->Update(rewrites), *cursor);
        return Changed;
    });
}

CDDesignSync::Status CDDesignSync::UpdateDesign(long id)
{
    return Guarded(kMessageUpdateDesign, Failed, [&] {
        SqlDatabase* database = OpenSharedDatabase();
        if (!database)
            throw CDaoException{"The design database is not open."};
        auto cursor = NewDesignCursor(*database);
        OpenOn(*cursor, "DESIGN_ID=?", {std::int64_t{id}});
        return StandsOnRow(cursor.get()) ? UpdateDesign(cursor.get()) : Failed;
    });
}

bool CDDesignSync::Run(long& count, StatusMap& statuses, const bool* cancel)
{
    count = 0;
    statuses.clear();
    if (!m_cursor)
        return false;
    return Guarded(kMessageSyncDesigns, false, [&] {
        if (!m_cursor->IsOpen()) {
            OpenOn(*m_cursor, {});
            if (m_cursor->IsEOF())
                return true;
        }
        for (;;) {
            const bool last = cancel && *cancel;
            const long id = m_cursor->IsEOF() || m_cursor->IsBOF() ? 0 : static_cast<long>(m_cursor->Id());
            const Status status = GetUpdateStatus(m_cursor.get());
            if (status != Current && status != Changed && status != FileNotFound)
                return false;
            ++count;
            if (status != Current)
                statuses[id] = status;
            if (last)
                return true;
            m_cursor->MoveNext();
            if (m_cursor->IsEOF() || m_cursor->IsBOF())
                return true;
        }
    });
}

} // namespace corvantia
