#include "designdb/DesignTables.h"

namespace corvantia {

std::unique_ptr<CDRecordCursor> NewDesignCursor(SqlDatabase& database)
{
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

void OpenOn(CDRecordCursor& cursor, std::string condition, std::vector<SqlValue> values)
{
    cursor.SetFilter(std::move(condition), std::move(values));
    Check(cursor.Open(), cursor);
}

} // namespace corvantia
