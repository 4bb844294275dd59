/*
 * Checks the lists of orders and order items: adding, sorting, reading, editing and deleting, and
 * what happens when the database refuses or is closed. The helpers open a list with a GetFirst
 * call and read it with the matching GetNext until that returns false, then hand back the names in
 * the order they came. Reads are all or nothing, as a text that does not fit its buffer leaves the
 * outputs untouched. SQL sent directly to the same database sets up states the lists cannot make
 * and checks what was stored.
 */
#include "DesignDatabaseFixture.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/OrderLists.h"
#include "designdb/WideText.h"
#include "platform/db/SqlDatabase.h"

#include <array>
#include <cmath>
#include <ctime>

namespace corvantia::testing {
namespace {

constexpr int kBuffer = 128;
// Two customers, so that a list for one of them can be told from a list of all orders.
constexpr long kCustomer = 7;
constexpr long kOtherCustomer = 8;

SqlDatabase& Sql()
{
    return CDDatabase::Shared()->Sql();
}

// The first selected column is taken as the row's id and is not among its values, so
// values.front() is DATE and not ORDER_ID. An order that is not there gives 0.0.
double StoredDate(long order)
{
    std::vector<SqlRow> rows;
    EXPECT_TRUE(Sql().Query("SELECT ORDER_ID, DATE FROM DORDER WHERE ORDER_ID=?", {std::int64_t{order}}, rows));
    return rows.empty() ? 0.0 : std::get<double>(rows.front().values.front());
}

// A false from GetNextDataByCustomer ends the loop, and it can mean either the end or a text that
// does not fit. The buffers of 128 characters are far larger than the texts used here, so in these
// tests it means the end.
std::vector<std::u16string> CustomerOrders(CDOrderList& orders, long customer, CDOrderList::CDCSortType sort)
{
    EXPECT_TRUE(orders.GetFirstDataByCustomer(customer, sort));
    std::vector<std::u16string> names;
    long id = 0;
    tagCY price;
    std::array<char16_t, kBuffer> name{}, date{};
    while (orders.GetNextDataByCustomer(id, name.data(), kBuffer, price, date.data(), kBuffer))
        names.emplace_back(name.data());
    return names;
}

// Uses the other pair of calls on the same list object, which must drop the customer chosen by an
// earlier GetFirstDataByCustomer.
std::vector<std::u16string> AllOrders(CDOrderList& orders, CDOrderList::CDCSortType sort)
{
    EXPECT_TRUE(orders.GetFirstData(sort));
    std::vector<std::u16string> names;
    long id = 0;
    std::array<char16_t, kBuffer> name{};
    while (orders.GetNextData(id, name.data(), kBuffer))
        names.emplace_back(name.data());
    return names;
}

// Reads the items of one order. The quantities and notes are fetched as well, since a row is
// handed over whole, but the order of the names is enough to check a sort.
std::vector<std::u16string> Items(CDOrderItemList& items, long order, CDOrderItemList::CDCSortType sort)
{
    EXPECT_TRUE(items.GetFirstData(order, sort));
    std::vector<std::u16string> names;
    long id = 0, design = 0, quantity = 0;
    std::array<char16_t, kBuffer> name{}, notes{};
    while (items.GetNextData(id, name.data(), kBuffer, design, quantity, notes.data(), kBuffer))
        names.emplace_back(name.data());
    return names;
}

using Names = std::vector<std::u16string>;

TEST_F(DesignDatabaseTest, OrdersAreDatedWhenAddedAndListedPerCustomer)
{
    CDOrderList orders;
    ASSERT_TRUE(orders.HasCursor());
    // tagCY counts ten-thousandths, so 125'000 is a price of 12.50.
    const long caps = orders.AddOrder(u"Caps", kCustomer, tagCY{125'000});
    // An add that stopped with its row still marked: the next add clears the mark first.
    ASSERT_TRUE(Sql().Execute("UPDATE DORDER SET FLAG=1"));
    const long shirts = orders.AddOrder(u"Shirts", kCustomer, tagCY{990'000});
    const long bags = orders.AddOrder(u"Bags", kOtherCustomer, tagCY{50'000});
    EXPECT_GT(caps, 0);
    EXPECT_GT(shirts, caps);
    EXPECT_GT(bags, shirts);
    std::vector<SqlRow> marked;
    ASSERT_TRUE(Sql().Query("SELECT ORDER_ID FROM DORDER WHERE FLAG<>0", {}, marked));
    EXPECT_TRUE(marked.empty());

    const double now = OleDateFromTime(static_cast<std::int64_t>(std::time(nullptr)));
    // Dates count in days, so a minute is 1/1440. The comparison needs some slack because the
    // clock moves on between the add and the check.
    constexpr double kMinute = 1.0 / (24 * 60);
    EXPECT_NEAR(StoredDate(caps), now, kMinute);

    // Shirts cost 99.00 and Caps 12.50, so the descending list starts with Shirts.
    EXPECT_EQ(CustomerOrders(orders, kCustomer, CDOrderList::PriceDesc), (Names{u"Shirts", u"Caps"}));
    EXPECT_EQ(CustomerOrders(orders, kCustomer, CDOrderList::PriceAsc), (Names{u"Caps", u"Shirts"}));
    // A sort value outside the enumeration must still give a list rather than an error or an empty
    // result.
    EXPECT_EQ(
        CustomerOrders(orders, kCustomer, static_cast<CDOrderList::CDCSortType>(17)), (Names{u"Caps", u"Shirts"}));
    // Listing all orders after one customer's shows every customer's.
    EXPECT_EQ(AllOrders(orders, CDOrderList::OrderNameAsc), (Names{u"Bags", u"Caps", u"Shirts"}));
    // Orders added within one second share their date; later ones are dated later here.
    ASSERT_TRUE(Sql().Execute("UPDATE DORDER SET DATE=DATE+ORDER_ID"));
    // Each date was moved on by its order's id in days, so dates now rise in the order of adding
    // and the newest, Bags, comes first.
    EXPECT_EQ(AllOrders(orders, CDOrderList::DateDesc), (Names{u"Bags", u"Shirts", u"Caps"}));

    // Changing an order keeps its date.
    const double dated = StoredDate(caps);
    EXPECT_TRUE(orders.EditOrderProperties(caps, u"Caps, red", kOtherCustomer, tagCY{130'000}));
    // Compared exactly and not with NEAR: the edit must leave the stored number alone, not write a
    // similar one.
    EXPECT_EQ(StoredDate(caps), dated);
    // The edit also moved the order to the other customer, so it now appears in that customer's
    // list under its new name.
    EXPECT_EQ(CustomerOrders(orders, kOtherCustomer, CDOrderList::OrderNameAsc), (Names{u"Bags", u"Caps, red"}));
    // No order has this id. The edit returns false, and as the next line shows, without a message.
    EXPECT_FALSE(orders.EditOrderProperties(bags + 10, u"", kCustomer, tagCY{}));
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(DesignDatabaseTest, AnOrderWhoseTextsDoNotFitIsNotReadAtAll)
{
    CDOrderList orders;
    const long id = orders.AddOrder(u"Caps", kCustomer, tagCY{125'000});
    std::vector<SqlRow> rows;
    ASSERT_TRUE(Sql().Query("SELECT ORDER_ID, DATE FROM DORDER", {}, rows));
    // The length of a date text can change with the day the test runs, so the buffer size that
    // just fits is worked out from the stored date, plus one for the terminator.
    const std::u16string dateText = Utf8ToUtf16(OleDateText(std::get<double>(rows.front().values.front())));
    const int dateFits = static_cast<int>(dateText.size()) + 1;

    std::array<char16_t, kBuffer> name{}, date{};
    name.fill(u'#');
    date.fill(u'#');
    long readId = 0;
    tagCY price{-1};
    ASSERT_TRUE(orders.GetFirstDataByCustomer(kCustomer, CDOrderList::OrderNameAsc));
    // Two tries show that a failed read does not use up the row: the second meets the same order,
    // and a larger buffer below still gets it. The name buffer was big enough, yet nothing is
    // written, so the sizes must be checked before the first copy.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(orders.GetNextDataByCustomer(readId, name.data(), kBuffer, price, date.data(), dateFits - 1));
        EXPECT_EQ(name[0], u'#');
        EXPECT_EQ(price.int64, -1);
        EXPECT_EQ(readId, 0);
    }
    // "Caps" needs 5 places with its terminator: 4 fails and 5 on the next line succeeds.
    EXPECT_FALSE(orders.GetNextDataByCustomer(readId, name.data(), 4, price, date.data(), kBuffer));
    ASSERT_TRUE(orders.GetNextDataByCustomer(readId, name.data(), 5, price, date.data(), dateFits));
    EXPECT_EQ(std::u16string(name.data()), u"Caps");
    EXPECT_EQ(std::u16string(date.data()), dateText);
    EXPECT_EQ(price.int64, 125'000);
    EXPECT_EQ(readId, id);
    // The customer has one order, so false now means the end of the list, even with ample buffers.
    EXPECT_FALSE(orders.GetNextDataByCustomer(readId, name.data(), kBuffer, price, date.data(), kBuffer));

    name.fill(u'#');
    long contact = 0;
    price = tagCY{-1};
    // Returns 1 when the order was read and 0 otherwise, whether the texts do not fit or, as for
    // id + 1 below, there is no such order.
    EXPECT_EQ(orders.GetOrderProperties(id, name.data(), kBuffer, contact, price, date.data(), dateFits - 1), 0);
    EXPECT_EQ(orders.GetOrderProperties(id, name.data(), 4, contact, price, date.data(), kBuffer), 0);
    EXPECT_EQ(name[0], u'#');
    EXPECT_EQ(contact, 0);
    EXPECT_EQ(orders.GetOrderProperties(id + 1, name.data(), kBuffer, contact, price, date.data(), kBuffer), 0);
    EXPECT_EQ(orders.GetOrderProperties(id, name.data(), kBuffer, contact, price, date.data(), dateFits), 1);
    EXPECT_EQ(std::u16string(name.data()), u"Caps");
    EXPECT_EQ(contact, kCustomer);
    EXPECT_EQ(price.int64, 125'000);
    EXPECT_EQ(std::u16string(date.data()), dateText);
}

TEST_F(DesignDatabaseTest, OrderItemsListSortedAndAreFoundByTheirDesign)
{
    constexpr long kOrder = 3;
    constexpr long kDesign = 40;
    CDOrderItemList items;
    EXPECT_TRUE(items.AddOrderItem(kDesign, u"Logo", kOrder, 12, u"left chest"));
    // The notes hold SQL. The lists further down still show the items, so the text was stored as a
    // value and did not run.
    EXPECT_TRUE(items.AddOrderItem(kDesign + 1, u"Badge", kOrder, 3, u"'; DELETE FROM DORDER_ITEM; --"));
    EXPECT_TRUE(items.AddOrderItem(kDesign, u"Logo again", kOrder + 1, 5, u"back"));
    EXPECT_EQ(Items(items, kOrder, CDOrderItemList::ItemNameAsc), (Names{u"Badge", u"Logo"}));
    // Quantities are compared as numbers: 12 comes before 3, where a sort as text would put 3
    // first.
    EXPECT_EQ(Items(items, kOrder, CDOrderItemList::QuantityDesc), (Names{u"Logo", u"Badge"}));
    // The notes of Badge begin with an apostrophe, which sorts before the l of "left chest".
    EXPECT_EQ(Items(items, kOrder, CDOrderItemList::NotesAsc), (Names{u"Badge", u"Logo"}));
    // A negative sort value has to be handled like one that is too large and still list the item.
    EXPECT_EQ(Items(items, kOrder + 1, static_cast<CDOrderItemList::CDCSortType>(-1)), (Names{u"Logo again"}));

    // Two items name the design: the first found is the first added.
    long itemId = 0, order = 0, quantity = 0;
    std::array<char16_t, kBuffer> name{}, notes{};
    ASSERT_TRUE(
        items.GetOrderItemByDesign(kDesign, itemId, name.data(), kBuffer, order, quantity, notes.data(), kBuffer));
    EXPECT_EQ(std::u16string(name.data()), u"Logo");
    EXPECT_EQ(order, kOrder);
    EXPECT_EQ(quantity, 12);
    EXPECT_FALSE(
        items.GetOrderItemByDesign(kDesign + 5, itemId, name.data(), kBuffer, order, quantity, notes.data(), kBuffer));

    // Notes one character too long for their buffer: nothing at all is written.
    name.fill(u'#');
    long design = 0;
    order = quantity = 0;
    // "left chest" has 10 characters and needs 11 places. This call and the search by design must
    // both refuse 10, and 11 is accepted below.
    EXPECT_EQ(items.GetOrderItemProperties(itemId, name.data(), kBuffer, design, order, quantity, notes.data(), 10), 0);
    EXPECT_FALSE(items.GetOrderItemByDesign(kDesign, itemId, name.data(), kBuffer, order, quantity, notes.data(), 10));
    EXPECT_EQ(name[0], u'#');
    // The three numbers were set to 0 above, so a sum of 0 shows that none of them was written.
    EXPECT_EQ(design + order + quantity, 0);
    EXPECT_EQ(items.GetOrderItemProperties(itemId, name.data(), kBuffer, design, order, quantity, notes.data(), 11), 1);
    EXPECT_EQ(std::u16string(notes.data()), u"left chest");
    EXPECT_EQ(design, kDesign);

    // Moves the item to the next order with quantity 20. Sorted by rising quantity, it comes after
    // "Logo again", which has 5.
    EXPECT_TRUE(items.EditOrderItemProperties(itemId, u"Logo, gold", kDesign + 2, kOrder + 1, 20, u""));
    EXPECT_EQ(Items(items, kOrder + 1, CDOrderItemList::QuantityAsc), (Names{u"Logo again", u"Logo, gold"}));
    EXPECT_TRUE(items.DeleteOrderItem(itemId));
    // From here the id belongs to no item. Deleting, editing and reading it must fail in their
    // return values, with no message to the user.
    EXPECT_FALSE(items.DeleteOrderItem(itemId));
    EXPECT_FALSE(items.EditOrderItemProperties(itemId, u"", 0, 0, 0, u""));
    EXPECT_EQ(
        items.GetOrderItemProperties(itemId, name.data(), kBuffer, design, order, quantity, notes.data(), kBuffer), 0);
    EXPECT_EQ(Items(items, kOrder + 1, CDOrderItemList::ItemNameAsc), (Names{u"Logo again"}));
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(DesignDatabaseTest, DeletingAnOrderLeavesItsItemsAndRefusedAddsAreReported)
{
    CDOrderList orders;
    CDOrderItemList items;
    const long order = orders.AddOrder(u"Caps", kCustomer, tagCY{});
    ASSERT_TRUE(items.AddOrderItem(1, u"Logo", order, 1, u""));
    EXPECT_TRUE(orders.DeleteOrder(order));
    EXPECT_FALSE(orders.DeleteOrder(order));
    EXPECT_TRUE(AllOrders(orders, CDOrderList::OrderNameAsc).empty());
    // The items name the order by its id alone and stay listed under it after the order is gone.
    EXPECT_EQ(Items(items, order, CDOrderItemList::ItemNameAsc), (Names{u"Logo"}));
    EXPECT_TRUE(m_prompts.Messages().empty());

    // The engine refuses new rows: each add fails and says so.
    for (const char* table : {"DORDER", "DORDER_ITEM"})
        ASSERT_TRUE(Sql().Execute(std::string("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'no new rows'); END"));
    // The trigger aborts the insert inside the engine, so AddOrder has no new id to give and
    // returns 0.
    EXPECT_EQ(orders.AddOrder(u"Bags", kCustomer, tagCY{}), 0);
    EXPECT_FALSE(items.AddOrderItem(1, u"Badge", order, 1, u""));
    const auto messages = m_prompts.Messages();
    // One message per refused add, in the order of the calls: the order first, then the item.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find(BrakkaMessageText(kMessageAddOrder)), std::string::npos);
    EXPECT_NE(messages[1].text.find(BrakkaMessageText(kMessageAddOrderItem)), std::string::npos);
}

TEST_F(DesignDatabaseTest, OrderListsWithoutADatabaseDoNothing)
{
    // Has to come before the lists are made, as they must find no database to attach to.
    ShutDownBrakka();
    CDOrderList orders;
    CDOrderItemList items;
    EXPECT_FALSE(orders.HasCursor());
    EXPECT_FALSE(orders.GetFirstData(CDOrderList::OrderNameAsc));
    EXPECT_EQ(orders.AddOrder(u"Caps", kCustomer, tagCY{}), 0);
    EXPECT_FALSE(items.GetFirstData(1, CDOrderItemList::ItemNameAsc));
    EXPECT_FALSE(items.AddOrderItem(1, u"Logo", 1, 1, u""));
    // A closed database is answered through return values alone; the user is not prompted.
    EXPECT_TRUE(m_prompts.Messages().empty());
}

} // namespace
} // namespace corvantia::testing
