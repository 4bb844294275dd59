/*
 * Copies user hoops from another hoop database into an open one, inside one transaction on the
 * target. MergeHoopDatabase opens the source, begins the transaction and hands both databases to
 * HoopMerge, which first upgrades the source's tables and then walks its hoops. Each hoop row is
 * stored first and then edited again to take the references to its copied outline, rings and
 * multi-ring. Failures travel up as exceptions to MergeHoopDatabase, the one place that rolls
 * back.
 */
#include "hoops/merge/HoopMerge.h"

#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace corvantia {
namespace {

constexpr const char* kByUniqueId = "[Unique ID] = ?";
constexpr const char* kByHoopId = "[Hoop ID] = ?";

SqlValue Key(std::int32_t value)
{
    return std::int64_t{value};
}

/// A column that older hoop databases lack, and the definition that brings it in.
struct LateColumn {
    const char* name;
    const char* definition;
};

constexpr LateColumn kSelectable{"Selectable", "[Selectable] INTEGER NOT NULL DEFAULT 1"};
constexpr LateColumn kMetricName{"Metric Name", "[Metric Name] TEXT NOT NULL DEFAULT ''"};
constexpr LateColumn kDefaultMargin{"DefaultMargin", "[DefaultMargin] INTEGER NOT NULL DEFAULT 146"};

constexpr const char* kCreatePartNumbers
    = "CREATE TABLE [PartNumbers] ([Hoop ID] INTEGER NOT NULL DEFAULT 0, [Part Number] TEXT NOT NULL DEFAULT '')";

/// Failure carries the message of the database or recordset that refused.
class MergeFailure {
public:
    explicit MergeFailure(std::string message) : m_message(std::move(message)) { }
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// An empty message is replaced, so that a MergeFailure always has text to show.
void Require(bool ok, const std::string& message)
{
    if (!ok)
        throw MergeFailure(message.empty() ? "The hoop database could not be read or written." : message);
}

void Require(bool ok, const CDaoRecordset& recordset)
{
    Require(ok, recordset.LastError());
}

/// Copies the hoops of one open source database into the target; every step either succeeds or throws.
class HoopMerge {
public:
    HoopMerge(SqlDatabase& target, SqlDatabase& source) : m_target(target), m_source(source) { }

    int Run(const HoopMergeProgress& progress);

private:
    void BringSourceUpToDate();
    bool SourceHasTable(const char* table);
    void CopyHoop(const CHoopTable& sourceHoop, CHoopTable& targetHoop);
    void CopyMultiRing(std::int32_t multiRingId, CHoopTable& targetHoop);
    void CopyMachineLinks(std::int32_t sourceHoopId, std::int32_t targetHoopId);
    void CopyPartNumbers(std::int32_t sourceHoopId, std::int32_t targetHoopId);

    SqlDatabase& m_target;
    SqlDatabase& m_source;
    bool m_lackedSelectable = false;
    bool m_lackedMetricName = false;
};

int HoopMerge::Run(const HoopMergeProgress& progress)
{
    // Must come before the source's hoop table is opened, because CHoopTable has fields for
    // columns that an older file lacks.
    BringSourceUpToDate();
    CHoopTable sourceHoops(m_source);
    Require(sourceHoops.Open("[Hoop ID] > ?", {Key(kLastShippedHoopId)}), sourceHoops);
    // Counted once before the loop, so the progress range stays the same throughout the merge.
    const int range = static_cast<int>(sourceHoops.GetRecordCount());
    if (progress)
        progress(0, range);
    CHoopTable targetHoops(m_target);
    Require(targetHoops.Open(), targetHoops);
    int position = 0;
    for (; !sourceHoops.IsEOF(); sourceHoops.MoveNext()) {
        CopyHoop(sourceHoops, targetHoops);
        ++position;
        if (progress)
            progress(position, range);
    }
    return position;
}

/// Adds to the source's hoop table the columns that came after it was made, and remembers which were missing.
void HoopMerge::BringSourceUpToDate()
{
    std::vector<SqlRow> rows;
    Require(m_source.Query("SELECT 0, name FROM pragma_table_info('Hoop')", {}, rows), m_source.LastError());
    Require(!rows.empty(), "The file holds no hoop table.");
    std::vector<std::string> names;
    for (const SqlRow& row : rows)
        if (const auto* name = std::get_if<std::string>(&row.values.front()))
            names.push_back(*name);
    const auto has = [&names](const LateColumn& column) {
        return std::find(names.begin(), names.end(), column.name) != names.end();
    };
    // CopyHoop needs these flags, because once the columns are added a default can no longer be
    // told from a value that the file held.
    m_lackedSelectable = !has(kSelectable);
    m_lackedMetricName = !has(kMetricName);
    // These changes go through the source's own connection, so rolling back the target does not
    // undo them. SQLite gives the rows already there the DEFAULT of each added column, such as 146
    // for the margin.
    for (const LateColumn& column : {kSelectable, kMetricName, kDefaultMargin})
        if (!has(column))
            Require(m_source.Execute(std::string("ALTER TABLE [Hoop] ADD COLUMN ") + column.definition),
                m_source.LastError());
    // A table created here is empty, so CopyPartNumbers can open it and simply finds nothing to
    // copy.
    if (!SourceHasTable("PartNumbers"))
        Require(m_source.Execute(kCreatePartNumbers), m_source.LastError());
}

bool HoopMerge::SourceHasTable(const char* table)
{
    std::vector<SqlRow> rows;
    Require(m_source.Query("SELECT 0 FROM sqlite_master WHERE type = 'table' AND name = ?", {std::string(table)}, rows),
        m_source.LastError());
    return !rows.empty();
}

void HoopMerge::CopyHoop(const CHoopTable& sourceHoop, CHoopTable& targetHoop)
{
    targetHoop.CopyFrom(sourceHoop, false);
    if (m_lackedSelectable)
        targetHoop.m_selectable = true;
    // The added column holds only its empty default, and a hoop without a metric name would show a
    // blank name to users whose hoop unit is not inches.
    if (m_lackedMetricName) {
        targetHoop.m_metricName = targetHoop.m_hoopName;
        targetHoop.m_defaultMargin = CHoopTable::kDefaultMargin;
    }
    // The new row has to be stored and reopened for editing before the steps below can set its
    // references. The chain stops at the first call that is refused.
    Require(targetHoop.Update() && targetHoop.MoveToLastModified() && targetHoop.Edit(), targetHoop);

    if (sourceHoop.m_hoopShape != 0)
        targetHoop.CopyShapePointsFrom(sourceHoop.m_hoopShape, m_source);
    if (sourceHoop.m_outerHoopDef != 0)
        targetHoop.CopyRingFrom(HoopRingRole::OuterHoop, sourceHoop.m_outerHoopDef, m_source);
    if (sourceHoop.m_sewFieldDef != 0)
        targetHoop.CopyRingFrom(HoopRingRole::SewField, sourceHoop.m_sewFieldDef, m_source);
    if (sourceHoop.m_multiRingIndex != 0)
        CopyMultiRing(sourceHoop.m_multiRingIndex, targetHoop);
    // Links and part numbers hang on the hoop number rather than the row number, so they are
    // looked up by the source's number and stored under the target's.
    CopyMachineLinks(sourceHoop.m_hoopId, targetHoop.m_hoopId);
    CopyPartNumbers(sourceHoop.m_hoopId, targetHoop.m_hoopId);

    // Stores the references set above; a hoop without any needs no second write.
    if (targetHoop.HasChangedFields())
        Require(targetHoop.Update(), targetHoop);
}

// Stores the multi-ring row before its rings, then puts the row number of each copied ring into
// the slot that its source ring held.
void HoopMerge::CopyMultiRing(std::int32_t multiRingId, CHoopTable& targetHoop)
{
    CMultiRingTable source(m_source);
    Require(source.Open(kByUniqueId, {Key(multiRingId)}), source);
    if (source.IsEOF())
        return;
    CMultiRingTable target(m_target);
    Require(target.Open(), target);
    target.CopyFrom(source);
    Require(target.Update() && target.MoveToLastModified() && target.Edit(), target);
    targetHoop.m_multiRingIndex = target.m_uniqueId;

    CRingTable rings(m_target);
    Require(rings.Open(), rings);
    // The count comes from the file, so it is capped to keep i within the ring slots; a count of
    // zero or less copies no rings.
    const int count = std::min<int>(source.m_numberOfRings, CMultiRingTable::kMaxRings);
    for (int i = 0; i < count; ++i) {
        CRingTable sourceRing(m_source);
        // Source and target share the index i, so passing over one ring does not shift the later
        // ones.
        if (!rings.CopyWithPointsFrom(kByUniqueId, {Key(source.m_ringIndex[i])}, sourceRing, m_source))
            continue;
        Require(rings.Update(), rings);
        target.m_ringIndex[i] = rings.m_uniqueId;
    }
    if (target.HasChangedFields())
        Require(target.Update(), target);
}

void HoopMerge::CopyMachineLinks(std::int32_t sourceHoopId, std::int32_t targetHoopId)
{
    CMachineToHoopTable source(m_source);
    Require(source.Open(kByHoopId, {Key(sourceHoopId)}), source);
    CMachineToHoopTable target(m_target);
    Require(target.Open(), target);
    for (; !source.IsEOF(); source.MoveNext()) {
        target.CopyFrom(source);
        // CopyFrom brings the source's fields along, so the hoop number has to be set after it and
        // before Update.
        target.m_hoopId = targetHoopId;
        Require(target.Update(), target);
    }
}

void HoopMerge::CopyPartNumbers(std::int32_t sourceHoopId, std::int32_t targetHoopId)
{
    CHoopPartNumberTable source(m_source);
    Require(source.Open(kByHoopId, {Key(sourceHoopId)}), source);
    CHoopPartNumberTable target(m_target);
    Require(target.Open(), target);
    // A hoop may have several part numbers, and each becomes a row of its own.
    for (; !source.IsEOF(); source.MoveNext()) {
        target.CopyFrom(source);
        target.m_hoopId = targetHoopId;
        Require(target.Update(), target);
    }
}

} // namespace

HoopMergeResult MergeHoopDatabase(
    SqlDatabase& target, const std::filesystem::path& newDatabase, const HoopMergeProgress& progress)
{
    HoopMergeResult result;
    SqlDatabase source;
    // Opened before the transaction begins, so a file that cannot be opened returns with nothing
    // to roll back.
    if (!source.Open(newDatabase)) {
        result.error = source.LastError();
        return result;
    }
    // IMMEDIATE takes SQLite's write lock at once, so a target that another connection is writing
    // to refuses here rather than partway through the copy.
    if (!target.Execute("BEGIN IMMEDIATE")) {
        result.error = target.LastError();
        return result;
    }
    try {
        // The HoopMerge object and the recordsets that it opened are destroyed by the end of this
        // statement, so none of them is still open at COMMIT.
        result.hoops = HoopMerge(target, source).Run(progress);
        // A refused COMMIT throws as well, so it takes the same way out through ROLLBACK and
        // merged stays false.
        Require(target.Execute("COMMIT"), target.LastError());
        result.merged = true;
    } catch (const MergeFailure& failure) {
        target.Execute("ROLLBACK");
        // The count is already set when COMMIT is the step that failed, so it is cleared again.
        result.hoops = 0;
        result.error = failure.Message();
    } catch (const std::exception& failure) {
        // Reached by standard exceptions, for example a failed allocation or one thrown by the
        // progress callback; without this the transaction would stay open on the target.
        target.Execute("ROLLBACK");
        result.hoops = 0;
        result.error = failure.what();
    }
    source.Close();
    return result;
}

} // namespace corvantia
