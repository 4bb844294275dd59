/*
 * Lists, reads, adds, changes and deletes orders and order items through record cursors, and hands
 * texts out in caller buffers of UTF-16 characters. Both classes keep one member cursor for the
 * listing in progress: a GetFirstData call opens it, and the GetNextData calls copy out one row
 * each and step on until they return false. Work on a single row opens a local cursor instead, so
 * a listing keeps its place meanwhile. When OpenSharedDatabase yields null, no cursor is made and
 * the methods return false or 0.
 */
#include "designdb/OrderLists.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DesignTables.h"
#include "designdb/WideText.h"

#include <array>
#include <ctime>
#include <string_view>

namespace corvantia {
namespace {

// Indexed by the value of CDOrderList::CDCSortType, so both must keep the same order: PriceDesc is
// 3 and picks "PRICE DESC".
constexpr std::array<std::string_view, 6> kOrderSortTexts = {
    "ORDERNAME ASC",
    "ORDERNAME DESC",
    "PRICE ASC",
    "PRICE DESC",
    "DATE ASC",
    "DATE DESC",
};
// Indexed by CDOrderItemList::CDCSortType in the same way; NotesAsc is 4 and picks "NOTES ASC".
constexpr std::array<std::string_view, 6> kOrderItemSortTexts = {
    "ITEM_NAME ASC",
    "ITEM_NAME DESC",
    "QUANTITY ASC",
    "QUANTITY DESC",
    "NOTES ASC",
    "NOTES DESC",
};

// Widens a long to the 64-bit integer that is bound or stored; ItemValues uses it for the quantity
// as well as for identifiers.
SqlValue Key(long id)
{
    return std::int64_t{id};
}

template <size_t Count>
void ApplySort(CDRecordCursor& cursor, const std::array<std::string_view, Count>& texts, int sort)
{
    // The unsigned cast turns a negative sort into a huge index, so the single comparison rejects
    // values on both sides of the range: -1 becomes 4294967295. A rejected value leaves the
    // cursor's sort as it was.
    const auto index = static_cast<std::uint32_t>(sort);
    if (index < texts.size())
        cursor.SetSort(std::string(texts[index]));
}

tagCY Price(const CDRecordCursor& cursor)
{
    // The column already holds the count of 1/10,000 units, so nothing is scaled: 125000 stands
    // for 12.5.
    return tagCY{cursor.Integer(kOrderPrice)};
}

std::string DateText(const CDRecordCursor& cursor)
{
    return OleDateText(cursor.Real(kOrderDate));
}

// The column values shared by adding and editing an item. The parameter order differs from that of
// AddOrderItem, and since the numbers are all long, a swapped pair would still compile.
std::vector<std::pair<int, SqlValue>> ItemValues(
    const char16_t* name, long designId, long orderId, long quantity, const char16_t* notes)
{
    return {{kOrderItemDesign, Key(designId)}, {kOrderItemName, FromWide(name)}, {kOrderItemOrder, Key(orderId)},
        {kOrderItemQuantity, Key(quantity)}, {kOrderItemNotes, FromWide(notes)}};
}

/// Whether the current item's name and notes both fit their buffers.
bool ItemTextsFit(const CDRecordCursor& cursor, int nameLength, int notesLength)
{
    return FitsWide(cursor.Text(kOrderItemNotes), notesLength) && FitsWide(cursor.Text(kOrderItemName), nameLength);
}

} // namespace

CDOrderList::CDOrderList() : m_database(OpenSharedDatabase())
{
    if (m_database)
        m_cursor = NewOrderCursor(*m_database);
}

// Defined here because the header only forward-declares CDRecordCursor, and unique_ptr needs the
// complete type to delete it.
CDOrderList::~CDOrderList() = default;

bool CDOrderList::IsReadable() const
{
    return m_cursor && !m_cursor->IsBOF() && !m_cursor->IsEOF();
}

// Starts a listing on the member cursor, replacing the one in progress. True means that the query
// was opened, not that it found rows; with no rows, the first GetNextData call returns false.
bool CDOrderList::Reopen(long contactId, bool byCustomer, CDCSortType sort, int message)
{
    if (!m_cursor)
        return false;
    return Guarded(message, false, [&] {
        // The cursor may still be open on an earlier listing, so it is closed first, and the sort
        // is set before OpenOn starts the new one.
        m_cursor->Close();
        ApplySort(*m_cursor, kOrderSortTexts, sort);
        // Listing every order drops the customer an earlier listing was limited to.
        if (byCustomer)
            OpenOn(*m_cursor, "CONTACT_ID=?", {Key(contactId)});
        else
            OpenOn(*m_cursor, {});
        return true;
    });
}

bool CDOrderList::GetFirstData(CDCSortType sort)
{
    // The 0 is only a filler: with byCustomer false, Reopen does not look at the contact.
    return Reopen(0, false, sort, kMessageListOrders);
}

bool CDOrderList::GetFirstDataByCustomer(long contactId, CDCSortType sort)
{
    return Reopen(contactId, true, sort, kMessageListCustomerOrders);
}

bool CDOrderList::GetNextData(long& id, char16_t* name, int nameLength)
{
    if (!IsReadable())
        return false;
    return Guarded(kMessageReadOrder, false, [&] {
        CopyWide(m_cursor->Text(kOrderName), name, nameLength);
        id = static_cast<long>(m_cursor->Id());
        // Moving comes last because Text and Id read the current row. It happens even when the
        // name did not fit, so one long name cannot hold up the listing.
        m_cursor->MoveNext();
        return true;
    });
}

bool CDOrderList::GetNextDataByCustomer(
    long& id, char16_t* name, int nameLength, tagCY& price, char16_t* date, int dateLength)
{
    if (!IsReadable())
        return false;
    return Guarded(kMessageReadCustomerOrder, false, [&] {
        // Both texts are fetched and measured before the first output is written. On a misfit the
        // cursor has not moved, so the caller can repeat the call with larger buffers and get the
        // same order.
        const std::string dateText = DateText(*m_cursor);
        const std::string nameText = m_cursor->Text(kOrderName);
        if (!FitsWide(dateText, dateLength) || !FitsWide(nameText, nameLength))
            return false;
        CopyWide(nameText, name, nameLength);
        CopyWide(dateText, date, dateLength);
        price = Price(*m_cursor);
        id = static_cast<long>(m_cursor->Id());
        m_cursor->MoveNext();
        return true;
    });
}

long CDOrderList::AddOrder(const char16_t* name, long contactId, tagCY price)
{
    // A non-null m_cursor also proves that m_database is set, since the constructor creates the
    // cursor only from a database. The local cursors below rely on this.
    if (!m_cursor)
        return 0;
    return Guarded(kMessageAddOrder, 0L, [&] {
        auto cursor = NewOrderCursor(*m_database);
        // The date is stored as an OLE date number, the form that DateText reads back through
        // Real.
        const double now = OleDateFromTime(static_cast<std::int64_t>(std::time(nullptr)));
        return static_cast<long>(AddMarkedRow(*cursor, kOrderFlag,
            {{kOrderName, FromWide(name)}, {kOrderContact, Key(contactId)}, {kOrderPrice, price.int64},
                {kOrderDate, now}}));
    });
}

// A result of 0 covers a missing cursor, an unknown order and a short buffer alike. The size
// checks for both texts stand before the first write, which keeps the outputs untouched in those
// cases.
long CDOrderList::GetOrderProperties(
    long id, char16_t* name, int nameLength, long& contactId, tagCY& price, char16_t* date, int dateLength)
{
    if (!m_cursor)
        return 0;
    return Guarded(kMessageOrderProperties, 0L, [&] {
        auto cursor = NewOrderCursor(*m_database);
        OpenOn(*cursor, "ORDER_ID=?", {Key(id)});
        if (cursor->IsEOF())
            return 0L;
        const std::string nameText = cursor->Text(kOrderName);
        if (!FitsWide(nameText, nameLength))
            return 0L;
        const std::string dateText = DateText(*cursor);
        if (!FitsWide(dateText, dateLength))
            return 0L;
        CopyWide(nameText, name, nameLength);
        contactId = static_cast<long>(cursor->Integer(kOrderContact));
        price = Price(*cursor);
        CopyWide(dateText, date, dateLength);
        return 1L;
    });
}

// Writes all three columns each time, so a caller that changes only one must pass the present
// values of the others, as GetOrderProperties returns them. kOrderDate is left out of the list,
// which is why the date stays.
bool CDOrderList::EditOrderProperties(long id, const char16_t* name, long contactId, tagCY price)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageEditOrder, false, [&] {
        auto cursor = NewOrderCursor(*m_database);
        OpenOn(*cursor, "ORDER_ID=?", {Key(id)});
        if (cursor->IsEOF())
            return false;
        Check(
            cursor->Update({{kOrderName, FromWide(name)}, {kOrderContact, Key(contactId)}, {kOrderPrice, price.int64}}),
            *cursor);
        return true;
    });
}

bool CDOrderList::DeleteOrder(long id)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDeleteOrder, false, [&] {
        auto cursor = NewOrderCursor(*m_database);
        OpenOn(*cursor, "ORDER_ID=?", {Key(id)});
        // An identifier that matches no row ends here with false, before Delete is asked to act on
        // a row that is not there.
        if (cursor->IsEOF())
            return false;
        Check(cursor->Delete(), *cursor);
        return true;
    });
}

CDOrderItemList::CDOrderItemList() : m_database(OpenSharedDatabase())
{
    if (m_database)
        m_cursor = NewOrderItemCursor(*m_database);
}

CDOrderItemList::~CDOrderItemList() = default;

// An order without items still gives true; the first GetNextData call then returns false.
bool CDOrderItemList::GetFirstData(long orderId, CDCSortType sort)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageListOrderItems, false, [&] {
        m_cursor->Close();
        ApplySort(*m_cursor, kOrderItemSortTexts, sort);
        OpenOn(*m_cursor, "ORDER_ID=?", {Key(orderId)});
        return true;
    });
}

bool CDOrderItemList::GetNextData(
    long& id, char16_t* name, int nameLength, long& designId, long& quantity, char16_t* notes, int notesLength)
{
    // False before the first GetFirstData row and after the last one, which is how a caller's loop
    // ends.
    if (!m_cursor || m_cursor->IsBOF() || m_cursor->IsEOF())
        return false;
    return Guarded(kMessageReadOrderItem, false, [&] {
        CopyWide(m_cursor->Text(kOrderItemNotes), notes, notesLength);
        CopyWide(m_cursor->Text(kOrderItemName), name, nameLength);
        designId = static_cast<long>(m_cursor->Integer(kOrderItemDesign));
        id = static_cast<long>(m_cursor->Id());
        quantity = static_cast<long>(m_cursor->Integer(kOrderItemQuantity));
        m_cursor->MoveNext();
        return true;
    });
}

bool CDOrderItemList::AddOrderItem(
    long designId, const char16_t* name, long orderId, long quantity, const char16_t* notes)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageAddOrderItem, false, [&] {
        auto cursor = NewOrderItemCursor(*m_database);
        // The cursor is opened without a condition, as no existing row is wanted; it only serves
        // to take the new one.
        OpenOn(*cursor, {});
        Check(cursor->AddRow(ItemValues(name, designId, orderId, quantity, notes)), *cursor);
        return true;
    });
}

long CDOrderItemList::GetOrderItemProperties(long id, char16_t* name, int nameLength, long& designId, long& orderId,
    long& quantity, char16_t* notes, int notesLength)
{
    if (!m_cursor)
        return 0;
    return Guarded(kMessageOrderItemProperties, 0L, [&] {
        auto cursor = NewOrderItemCursor(*m_database);
        OpenOn(*cursor, "ITEM_ID=?", {Key(id)});
        // The order of the tests matters: ItemTextsFit reads the current row, so the end-of-rows
        // test must come first.
        if (cursor->IsEOF() || !ItemTextsFit(*cursor, nameLength, notesLength))
            return 0L;
        CopyWide(cursor->Text(kOrderItemName), name, nameLength);
        designId = static_cast<long>(cursor->Integer(kOrderItemDesign));
        orderId = static_cast<long>(cursor->Integer(kOrderItemOrder));
        quantity = static_cast<long>(cursor->Integer(kOrderItemQuantity));
        CopyWide(cursor->Text(kOrderItemNotes), notes, notesLength);
        return 1L;
    });
}

// Replaces all five columns, including the order the item belongs to, so passing another orderId
// moves the item to that order.
bool CDOrderItemList::EditOrderItemProperties(
    long id, const char16_t* name, long designId, long orderId, long quantity, const char16_t* notes)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageEditOrderItem, false, [&] {
        auto cursor = NewOrderItemCursor(*m_database);
        OpenOn(*cursor, "ITEM_ID=?", {Key(id)});
        if (cursor->IsEOF())
            return false;
        Check(cursor->Update(ItemValues(name, designId, orderId, quantity, notes)), *cursor);
        return true;
    });
}

// No sort is set here, so when several items name the design, the result is whichever row the
// cursor opens on. Failures use the same message as GetOrderItemProperties.
bool CDOrderItemList::GetOrderItemByDesign(long designId, long& itemId, char16_t* name, int nameLength, long& orderId,
    long& quantity, char16_t* notes, int notesLength)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageOrderItemProperties, false, [&] {
        auto cursor = NewOrderItemCursor(*m_database);
        OpenOn(*cursor, "DESIGN_ID=?", {Key(designId)});
        if (cursor->IsEOF() || !ItemTextsFit(*cursor, nameLength, notesLength))
            return false;
        itemId = static_cast<long>(cursor->Id());
        CopyWide(cursor->Text(kOrderItemName), name, nameLength);
        orderId = static_cast<long>(cursor->Integer(kOrderItemOrder));
        quantity = static_cast<long>(cursor->Integer(kOrderItemQuantity));
        CopyWide(cursor->Text(kOrderItemNotes), notes, notesLength);
        return true;
    });
}

bool CDOrderItemList::DeleteOrderItem(long id)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDeleteOrderItem, false, [&] {
        auto cursor = NewOrderItemCursor(*m_database);
        OpenOn(*cursor, "ITEM_ID=?", {Key(id)});
        // The local cursor holds at most the row matched by ITEM_ID; the listing in m_cursor is
        // neither closed nor reopened by the deletion.
        if (cursor->IsEOF())
            return false;
        Check(cursor->Delete(), *cursor);
        return true;
    });
}

} // namespace corvantia
