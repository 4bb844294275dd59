/*
 * Builds the record cursors for the catalogue's tables and supplies the small database steps
 * shared by the code that uses them. Each factory hands over a table name and a column list, and
 * callers then pick columns by the enums of DesignTables.h, whose values are positions in that
 * list. OpenOn and AddMarkedRow throw when a step fails, so callers such as CDDesignTree run them
 * inside Guarded.
 */
#include "designdb/DesignTables.h"

#include "designdb/DDatabase.h"

namespace corvantia {

std::unique_ptr<CDRecordCursor> NewDesignCursor(SqlDatabase& database)
{
    // The order must match DesignColumn: kDesignFolder is 10 and so reads ITEM_ID, the eleventh
    // name here. The other factories are tied to their enums in the same way.
    return std::make_unique<CDRecordCursor>(database, "DDESIGN",
        std::vector<std::string>{"DESIGN_ID", "NAME", "FILE_PATH", "NOTES", "STITCH_COUNT", "COLOR_COUNT", "HEIGHT",
            "WIDTH", "LAST_UPDATE", "BMP_VIEW", "ITEM_ID", "DESIGNIDNAME"});
}

std::unique_ptr<CDRecordCursor> NewFolderCursor(SqlDatabase& database)
{
    return std::make_unique<CDRecordCursor>(database, "DTREE",
        std::vector<std::string>{"ITEM_ID", "PARENT_ID", "NAME", "NOTES", "FLAG", "PREVIEW", "IMAGEPATH"});
}

std::unique_ptr<CDRecordCursor> NewOrderItemCursor(SqlDatabase& database)
{
    return std::make_unique<CDRecordCursor>(database, "DORDER_ITEM",
        std::vector<std::string>{"ITEM_ID", "DESIGN_ID", "ORDER_ID", "QUANTITY", "NOTES", "ITEM_NAME"});
}

std::unique_ptr<CDRecordCursor> NewOrderCursor(SqlDatabase& database)
{
    return std::make_unique<CDRecordCursor>(
        database, "DORDER", std::vector<std::string>{"ORDER_ID", "ORDERNAME", "CONTACT_ID", "PRICE", "DATE", "FLAG"});
}

std::unique_ptr<CDRecordCursor> NewContactCursor(SqlDatabase& database)
{
    return std::make_unique<CDRecordCursor>(database, "DCONTACT",
        std::vector<std::string>{
            "CONTACT_ID", "FIRSTNAME", "LASTNAME", "COMPANYNAME", "EMAIL", "PHONE", "FAX", "NOTES", "FLAG"});
}

std::unique_ptr<CDRecordCursor> NewAddressCursor(SqlDatabase& database)
{
    return std::make_unique<CDRecordCursor>(database, "DADDRESS",
        std::vector<std::string>{
            "ADDRESS_ID", "STREET", "CITY", "STATE", "ZIP", "COUNTRY", "ADDRESS_TYPE", "CONTACT_ID"});
}

std::unique_ptr<CDRecordCursor> NewCountryCursor(SqlDatabase& database)
{
    return std::make_unique<CDRecordCursor>(database, "DCOUNTRY", std::vector<std::string>{"COUNTRY_ID", "COUNTRY"});
}

SqlDatabase* OpenSharedDatabase()
{
    CDDatabase* shared = CDDatabase::Shared();
    return shared && shared->EnsureOpen() ? &shared->Sql() : nullptr;
}

void OpenOn(CDRecordCursor& cursor, std::string condition, std::vector<SqlValue> values)
{
    cursor.SetFilter(std::move(condition), std::move(values));
    Check(cursor.Open(), cursor);
}

std::int64_t AddMarkedRow(CDRecordCursor& cursor, int flagColumn, std::vector<std::pair<int, SqlValue>> values)
{
    constexpr std::int64_t kMarked = 1;
    constexpr std::int64_t kUnmarked = 0;
    OpenOn(cursor, "FLAG=?", {kMarked});
    for (; !cursor.IsEOF(); cursor.MoveNext())
        Check(cursor.Update({{flagColumn, kUnmarked}}), cursor);
    // The mark is appended to the caller's values, so they must not set the flag column
    // themselves.
    values.emplace_back(flagColumn, kMarked);
    Check(cursor.AddRow(values), cursor);
    // The filter is still FLAG=1, so opening the cursor again finds the row just added.
    Check(cursor.Open(), cursor);
    // 0 tells the caller that no identifier was learned; AddFolder passes it on as its failure
    // value.
    if (cursor.IsEOF())
        return 0;
    Check(cursor.Update({{flagColumn, kUnmarked}}), cursor);
    return cursor.Id();
}

} // namespace corvantia
