#pragma once

#include "designdb/BrakkaMessages.h"
#include "designdb/RecordCursor.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

namespace corvantia {

/// The columns of the design table, in table order.
enum DesignColumn : int {
    kDesignId,
    kDesignName,
    kDesignFilePath,
    kDesignNotes,
    kDesignStitchCount,
    kDesignColorCount,
    kDesignHeight,
    kDesignWidth,
    kDesignLastUpdate,
    kDesignPicture,
    kDesignFolder,
    kDesignIdName,
};

/// The columns of the folder table, in table order.
enum FolderColumn : int {
    kFolderId,
    kFolderParent,
    kFolderName,
    kFolderNotes,
    kFolderFlag,
    kFolderPicture,
    kFolderImagePath,
};

/// The columns of the contact, address and country tables, in table order.
enum ContactColumn : int {
    kContactId,
    kContactFirstName,
    kContactLastName,
    kContactCompanyName,
    kContactEmail,
    kContactPhone,
    kContactFax,
    kContactNotes,
    kContactFlag,
};
enum AddressColumn : int {
    kAddressId,
    kAddressStreet,
    kAddressCity,
    kAddressState,
    kAddressZip,
    kAddressCountry,
    kAddressType,
    kAddressContact,
};
enum CountryColumn : int { kCountryId, kCountryName };

/// The columns of the order and order item tables, in table order.
enum OrderColumn : int { kOrderId, kOrderName, kOrderContact, kOrderPrice, kOrderDate, kOrderFlag };
enum OrderItemColumn : int {
    kOrderItemId,
    kOrderItemDesign,
    kOrderItemOrder,
    kOrderItemQuantity,
    kOrderItemNotes,
    kOrderItemName,
};

std::unique_ptr<CDRecordCursor> NewDesignCursor(SqlDatabase& database);
std::unique_ptr<CDRecordCursor> NewFolderCursor(SqlDatabase& database);
std::unique_ptr<CDRecordCursor> NewOrderItemCursor(SqlDatabase& database);
std::unique_ptr<CDRecordCursor> NewOrderCursor(SqlDatabase& database);
std::unique_ptr<CDRecordCursor> NewContactCursor(SqlDatabase& database);
std::unique_ptr<CDRecordCursor> NewAddressCursor(SqlDatabase& database);
std::unique_ptr<CDRecordCursor> NewCountryCursor(SqlDatabase& database);

/// The shared database when it is open (opening it first), else null.
SqlDatabase* OpenSharedDatabase();

/// Throws the cursor's error when the step failed.
inline void Check(bool succeeded, const CDRecordCursor& cursor)
{
    if (!succeeded)
        throw CDaoException{cursor.LastError()};
}

/// Throws the database's error when the statement failed.
inline void CheckDatabase(bool succeeded, const SqlDatabase& database)
{
    if (!succeeded)
        throw CDaoException{database.LastError()};
}

/// Opens a cursor on the condition's rows; throws when the engine refuses.
void OpenOn(CDRecordCursor& cursor, std::string condition, std::vector<SqlValue> values = {});

/// Adds a row and learns its identifier by the marker column: marks left by an add that did not finish are
/// cleared, the row goes in marked, and the one marked row is then found and unmarked. Throws on a failure.
std::int64_t AddMarkedRow(CDRecordCursor& cursor, int flagColumn, std::vector<std::pair<int, SqlValue>> values);

/// Runs an operation's body under its handler: a database failure reports the operation's message, exhausted
/// memory the shared one, and either gives the failure value.
template <typename Result, typename Body> Result Guarded(int message, Result failure, Body&& body)
{
    try {
        return body();
    } catch (const CDaoException& fault) {
        ReportDaoError(message, fault.text);
    } catch (const std::bad_alloc&) {
        ReportDaoError(kMessageOutOfMemory);
    }
    return failure;
}

} // namespace corvantia
