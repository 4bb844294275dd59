#pragma once

#include <cstdint>
#include <memory>

namespace corvantia {

class CDRecordCursor;
class SqlDatabase;

/// A price: a count of 1/10,000 units.
struct tagCY {
    std::int64_t int64 = 0;
};

/// The orders that contacts place. Texts go out into caller buffers whose lengths count the terminator; dates go
/// out as the locale's date and time.
class CDOrderList {
public:
    enum CDCSortType : std::int32_t { OrderNameAsc, OrderNameDesc, PriceAsc, PriceDesc, DateAsc, DateDesc };

    CDOrderList();
    virtual ~CDOrderList();
    CDOrderList(const CDOrderList&) = delete;
    CDOrderList& operator=(const CDOrderList&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    /// Lists every order in the sort; a sort outside the enumeration keeps the previous one.
    bool GetFirstData(CDCSortType sort);
    /// Lists the orders of one customer in the sort.
    bool GetFirstDataByCustomer(long contactId, CDCSortType sort);
    /// Reads the current order's name and identifier and moves on; a name that does not fit leaves its buffer.
    bool GetNextData(long& id, char16_t* name, int nameLength);
    /// Reads the current order with its price and date and moves on; false, with nothing written and no move, when
    /// the name or the date does not fit its buffer.
    bool GetNextDataByCustomer(long& id, char16_t* name, int nameLength, tagCY& price, char16_t* date, int dateLength);
    /// Adds an order dated now; the new order's identifier, or 0.
    long AddOrder(const char16_t* name, long contactId, tagCY price);
    /// 1 with every output written; 0, with nothing written, for an unknown order or a text that does not fit.
    long GetOrderProperties(
        long id, char16_t* name, int nameLength, long& contactId, tagCY& price, char16_t* date, int dateLength);
    /// Changes the name, customer and price; the date stays.
    bool EditOrderProperties(long id, const char16_t* name, long contactId, tagCY price);
    /// Deletes the order; its items stay.
    bool DeleteOrder(long id);

private:
    bool Reopen(long contactId, bool byCustomer, CDCSortType sort, int message);
    bool IsReadable() const;

    SqlDatabase* m_database = nullptr;
    std::unique_ptr<CDRecordCursor> m_cursor;
};

/// The designs an order lists, each with a quantity.
class CDOrderItemList {
public:
    enum CDCSortType : std::int32_t { ItemNameAsc, ItemNameDesc, QuantityAsc, QuantityDesc, NotesAsc, NotesDesc };

    CDOrderItemList();
    virtual ~CDOrderItemList();
    CDOrderItemList(const CDOrderItemList&) = delete;
    CDOrderItemList& operator=(const CDOrderItemList&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    /// Lists the items of the order in the sort; a sort outside the enumeration keeps the previous one.
    bool GetFirstData(long orderId, CDCSortType sort);
    /// Reads the current item and moves on; a text that does not fit leaves its buffer.
    bool GetNextData(
        long& id, char16_t* name, int nameLength, long& designId, long& quantity, char16_t* notes, int notesLength);
    /// Adds an item; its identifier is not handed out.
    bool AddOrderItem(long designId, const char16_t* name, long orderId, long quantity, const char16_t* notes);
    /// 1 with every output written; 0, with nothing written, for an unknown item or a text that does not fit.
    long GetOrderItemProperties(long id, char16_t* name, int nameLength, long& designId, long& orderId, long& quantity,
        char16_t* notes, int notesLength);
    bool EditOrderItemProperties(
        long id, const char16_t* name, long designId, long orderId, long quantity, const char16_t* notes);
    /// The first item that names the design; false, with nothing written, when there is none or a text does not fit.
    bool GetOrderItemByDesign(long designId, long& itemId, char16_t* name, int nameLength, long& orderId,
        long& quantity, char16_t* notes, int notesLength);
    bool DeleteOrderItem(long id);

private:
    SqlDatabase* m_database = nullptr;
    std::unique_ptr<CDRecordCursor> m_cursor;
};

} // namespace corvantia
