/*
 * Checks lookups over the design database, from the SQL text built for them to the rows and
 * messages they give. LookupTest fills a few linked contacts, orders and designs; its tests either
 * call BuildLookupStatement on the table graph or run a lookup through the DLookupManager
 * singleton and step through it with GetNextRow. StoredLookupTest reuses those rows for lookups
 * that are saved, listed, opened and deleted. The manager holds the current lookup, so
 * ExecuteLookup or OpenLookup has to come before GetNextRow, and GetFirstLookup before
 * GetNextLookup. Rows put into DDATABASE_FIELDS change what the catalogue offers, so the tests
 * insert them before they ask for it.
 */
#include "DesignDatabaseFixture.h"
#include "designdb/BrakkaMessages.h"
#include "designdb/DatabaseCatalog.h"
#include "designdb/LookupManager.h"
#include "designdb/LookupQuery.h"
#include "designdb/WideText.h"
#include "platform/db/SqlDatabase.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace corvantia::testing {
namespace {

// Supplies three contacts, two orders, two designs and the items that join them. The gaps are
// deliberate test data: only contact 1 has an address and contact 3 has no order, which lets tests
// see what a join gives where no record matches.
class LookupTest : public DesignDatabaseTest {
protected:
    LookupTest()
    {
        CDDatabase::Shared()->EnsureOpen();
        // The texts are chosen for the matching tests: Smith is a prefix of Smithers, one name
        // holds a double quote, and one note holds a percent sign, which SQL would read as a
        // wildcard.
        Run("INSERT INTO DCONTACT (CONTACT_ID, FIRSTNAME, LASTNAME, NOTES) VALUES (1, 'Ann', 'Smith', 'pays late'),"
            " (2, 'Bob', 'Smithers', ''), (3, 'Cy', 'O\"Neil', '100% cotton only')");
        Run("INSERT INTO DADDRESS (CONTACT_ID, CITY) VALUES (1, 'Leeds')");
        // Prices are stored in ten-thousandths, so 200000 is 20.00. Dates are day numbers: 39478
        // is 1/31/2008, as the worked examples below show.
        Run("INSERT INTO DORDER (ORDER_ID, ORDERNAME, CONTACT_ID, PRICE, DATE) VALUES"
            " (10, 'Caps', 1, 200000, 39478), (11, 'Shirts', 2, 150000, 39479)");
        Run("INSERT INTO DDESIGN (DESIGN_ID, NAME) VALUES (7, 'Rose'), (8, 'Tulip')");
        Run("INSERT INTO DORDER_ITEM (DESIGN_ID, ORDER_ID, QUANTITY) VALUES (7, 10, 3), (8, 11, 1)");
    }

    // ASSERT_TRUE returns from Run alone, so after a failed statement the calling test carries on
    // with its next line.
    void Run(const std::string& sql) { ASSERT_TRUE(CDDatabase::Shared()->Sql().Execute(sql)); }

    // The graph is made from the catalogue on first use and kept for the rest of the test, so
    // fields inserted after that call would not appear in it.
    const DTableNode& Graph()
    {
        if (!m_graph)
            m_graph = MakeLookupGraph(DDatabaseCatalog::GetInstance());
        return *m_graph;
    }

    /// The first requested value of every row of a lookup with one column and one condition.
    std::vector<std::u16string> Values(const char16_t* table, const char16_t* field, const char16_t* condTable,
        const char16_t* condField, const char16_t* value)
    {
        const DLookupColumn column{table, field};
        const DLookupCondition condition{condTable, condField, value};
        DLookupManager* manager = DLookupManager::GetInstance();
        EXPECT_TRUE(manager->ExecuteLookup(&column, 1, &condition, 1));
        std::vector<std::u16string> found;
        std::vector<std::u16string> values, tables;
        std::vector<std::vector<SqlValue>> keys;
        // The end of the rows is not a failure: GetNextRow still returns true and sets atEnd. The
        // flag must therefore be tested before the values are used, since they still hold the
        // previous row.
        for (bool atEnd = false;;) {
            EXPECT_TRUE(manager->GetNextRow(values, keys, tables, atEnd));
            if (atEnd)
                break;
            found.push_back(values.at(0));
        }
        return found;
    }

    std::unique_ptr<DTableNode> m_graph;
};

TEST_F(LookupTest, WorkedExamplesGiveTheirStatementsWithValuesBound)
{
    // One worked example: what is asked for, and the exact statement that must come out of it.
    struct Case {
        std::vector<DColumnName> columns;
        std::vector<DLookupConditionText> conditions;
        std::string text;
        // The values bound to the question marks, already converted to the type of their column.
        std::vector<SqlValue> values;
        // The requested columns followed by the key columns that were added to them.
        std::vector<DColumnName> selectList;
    };
    // The first example binds the date 1/31/2008 as the number 39478.0, the second binds the price
    // 20 as 200000. The second and third pull in DORDER_ITEM just to reach DDESIGN, and tables
    // used only as a link add no key column. In the third, DADDRESS supplies two columns but its
    // key once. The last shows that NOTES is searched anywhere in the text, as late becomes
    // %late%.
    const std::vector<Case> cases = {
        {{{"DCONTACT", "LASTNAME"}, {"DORDER", "ORDERNAME"}}, {{"DORDER", "DATE", "1/31/2008"}},
            "SELECT DCONTACT.LASTNAME,DORDER.ORDERNAME,DCONTACT.CONTACT_ID,DORDER.ORDER_ID FROM (DCONTACT LEFT JOIN "
            "DORDER ON (DCONTACT.CONTACT_ID = DORDER.CONTACT_ID)) WHERE (DORDER.DATE LIKE ?)",
            {39478.0},
            {{"DCONTACT", "LASTNAME"}, {"DORDER", "ORDERNAME"}, {"DCONTACT", "CONTACT_ID"}, {"DORDER", "ORDER_ID"}}},
        {{{"DDESIGN", "NAME"}}, {{"DORDER", "PRICE", "20"}},
            "SELECT DDESIGN.NAME,DDESIGN.DESIGN_ID FROM ((DORDER LEFT JOIN DORDER_ITEM ON (DORDER.ORDER_ID = "
            "DORDER_ITEM.ORDER_ID)) LEFT JOIN DDESIGN ON (DORDER_ITEM.DESIGN_ID = DDESIGN.DESIGN_ID)) WHERE "
            "(DORDER.PRICE LIKE ?)",
            {std::int64_t{200000}}, {{"DDESIGN", "NAME"}, {"DDESIGN", "DESIGN_ID"}}},
        {{{"DDESIGN", "NAME"}, {"DADDRESS", "CITY"}, {"DADDRESS", "STREET"}}, {},
            "SELECT DDESIGN.NAME,DADDRESS.CITY,DADDRESS.STREET,DDESIGN.DESIGN_ID,DADDRESS.CONTACT_ID FROM ((((DCONTACT "
            "LEFT JOIN DADDRESS ON (DCONTACT.CONTACT_ID = DADDRESS.CONTACT_ID)) LEFT JOIN DORDER ON "
            "(DCONTACT.CONTACT_ID = DORDER.CONTACT_ID)) LEFT JOIN DORDER_ITEM ON (DORDER.ORDER_ID = "
            "DORDER_ITEM.ORDER_ID)) LEFT JOIN DDESIGN ON (DORDER_ITEM.DESIGN_ID = DDESIGN.DESIGN_ID))",
            {},
            {{"DDESIGN", "NAME"}, {"DADDRESS", "CITY"}, {"DADDRESS", "STREET"}, {"DDESIGN", "DESIGN_ID"},
                {"DADDRESS", "CONTACT_ID"}}},
        {{{"DCONTACT", "LASTNAME"}}, {{"DCONTACT", "NOTES", "late"}},
            "SELECT DCONTACT.LASTNAME,DCONTACT.CONTACT_ID FROM DCONTACT WHERE (DCONTACT.NOTES LIKE ? ESCAPE '\\')",
            {std::string("%late%")}, {{"DCONTACT", "LASTNAME"}, {"DCONTACT", "CONTACT_ID"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto statement = BuildLookupStatement(Graph(), c.columns, c.conditions);
        // Has to be an ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(statement);
        EXPECT_EQ(statement->text, c.text);
        EXPECT_EQ(statement->values, c.values);
        EXPECT_EQ(statement->selectList, c.selectList);
        // Keeping the requested columns apart lets a reader of the rows tell them from the
        // appended keys.
        EXPECT_EQ(statement->requested, c.columns);
    }
}

TEST_F(LookupTest, StatementsThatCanNotBeBuiltAreRefused)
{
    // Refusals happen while the statement is built, before the database sees it. They cover a
    // table or field the graph does not know, a name in the wrong case, a date with # marks or a
    // day that does not exist, and a price that is not a plain number. The large prices fail on
    // range: a 64-bit count of ten-thousandths ends at 922337203685477.5807, just under
    // 922337203685478.
    const std::vector<std::vector<DLookupConditionText>> refused = {
        {{"DCOUNTRY", "COUNTRY", "x"}},
        {{"DCONTACT", "NOSUCH", "x"}},
        {{"DCONTACT", "lastname", "x"}},
        {{"DORDER", "DATE", "#1/31/2008#"}},
        {{"DORDER", "DATE", "2/30/2008"}},
        {{"DORDER", "PRICE", "20 OR 1=1"}},
        {{"DORDER", "PRICE", ""}},
        // Prices beyond what a stored price can hold.
        {{"DORDER", "PRICE", "922337203685478"}},
        {{"DORDER", "PRICE", "-922337203685478"}},
        {{"DORDER", "PRICE", "1e300"}},
    };
    for (const auto& conditions : refused) {
        SCOPED_TRACE(conditions.front().field + "=" + conditions.front().value);
        // The requested column is a good one, so a refusal can come from the condition alone.
        EXPECT_FALSE(BuildLookupStatement(Graph(), {{"DCONTACT", "LASTNAME"}}, conditions));
    }
}

TEST_F(LookupTest, TextValuesMatchWithWildcardsAndStayValues)
{
    struct Case {
        const char16_t* field;
        const char16_t* value;
        std::vector<std::u16string> lastNames;
    };
    // In LASTNAME the whole text has to match, so Smith does not find Smithers until a * is added;
    // ? stands for one character. NOTES matches anywhere, so late finds "pays late". The SQL
    // wildcard % counts as a plain character: S% finds nobody, though as a wildcard it would find
    // both Smiths.
    const std::vector<Case> cases = {
        {u"LASTNAME", u"Smith", {u"Smith"}},
        {u"LASTNAME", u"smith", {u"Smith"}},
        {u"LASTNAME", u"Smith*", {u"Smith", u"Smithers"}},
        {u"LASTNAME", u"Sm?th", {u"Smith"}},
        {u"LASTNAME", u"S%", {}},
        {u"LASTNAME", u"O\"Neil", {u"O\"Neil"}},
        {u"NOTES", u"late", {u"Smith"}},
        {u"NOTES", u"100%", {u"O\"Neil"}},
        {u"NOTES", u"0_c", {}},
        {u"LASTNAME", u"'); DROP TABLE DDESIGN; --", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.value));
        EXPECT_EQ(Values(u"DCONTACT", u"LASTNAME", u"DCONTACT", c.field, c.value), c.lastNames);
    }
    // The last case above carries SQL in its value. Both designs still being there shows that the
    // value was compared as text and not run.
    std::vector<SqlRow> designs;
    ASSERT_TRUE(CDDatabase::Shared()->Sql().Query("SELECT DESIGN_ID FROM DDESIGN", {}, designs));
    EXPECT_EQ(designs.size(), 2u);
}

TEST_F(LookupTest, TextMatchesIgnoreCaseInEveryScriptAndKeepTheStoredText)
{
    // Adds accented Latin, Greek and Cyrillic text in capitals or mixed case. Folding only A to Z
    // would miss the matches expected below.
    Run("INSERT INTO DCONTACT (CONTACT_ID, FIRSTNAME, LASTNAME, NOTES) VALUES (4, 'Zoë', 'Émond', 'ΣΟΦΊΑ 50%'),"
        " (5, 'Iwan', 'Иванов', 'ÅSA_B')");
    struct Case {
        const char16_t* field;
        const char16_t* value;
        std::vector<std::u16string> lastNames;
    };
    // The found names are compared in their stored spelling, so folding case for the match must
    // not leak into the result. Escaping has to survive the folding too: "σοφία 5%" must find
    // nothing, although with % as a wildcard it would match the stored "ΣΟΦΊΑ 50%".
    const std::vector<Case> cases = {
        {u"LASTNAME", u"émond", {u"Émond"}},
        {u"LASTNAME", u"ÉMOND", {u"Émond"}},
        {u"LASTNAME", u"é*", {u"Émond"}},
        {u"LASTNAME", u"?mond", {u"Émond"}},
        // An accent is not a case: a plain letter does not find an accented one.
        {u"LASTNAME", u"emond", {}},
        {u"LASTNAME", u"ИВАНОВ", {u"Иванов"}},
        {u"NOTES", u"σοφία", {u"Émond"}},
        {u"NOTES", u"σοφία 50%", {u"Émond"}},
        {u"NOTES", u"σοφία 5%", {}},
        {u"NOTES", u"åsa_b", {u"Иванов"}},
        {u"NOTES", u"åsa?b", {u"Иванов"}},
        {u"NOTES", u"åsaxb", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.value));
        EXPECT_EQ(Values(u"DCONTACT", u"LASTNAME", u"DCONTACT", c.field, c.value), c.lastNames);
    }
}

TEST_F(LookupTest, RowsCarryTheKeysOfTheirRecords)
{
    // The five columns come from four tables and are not in join order, which shows that values,
    // keys and tables follow the order of the request.
    const DLookupColumn columns[] = {{u"DORDER_ITEM", u"QUANTITY"}, {u"DDESIGN", u"NAME"}, {u"DORDER", u"PRICE"},
        {u"DORDER", u"DATE"}, {u"DCONTACT", u"LASTNAME"}};
    const DLookupCondition condition{u"DCONTACT", u"FIRSTNAME", u"Ann"};
    DLookupManager* manager = DLookupManager::GetInstance();
    ASSERT_TRUE(manager->ExecuteLookup(columns, 5, &condition, 1));
    std::vector<std::u16string> values, tables;
    std::vector<std::vector<SqlValue>> keys;
    // Starts as true, so the check for false proves that the call set it.
    bool atEnd = true;
    ASSERT_TRUE(manager->GetNextRow(values, keys, tables, atEnd));
    ASSERT_FALSE(atEnd);
    // The stored price 200000 reads as 20.00. The expected date goes through OleDateText, so this
    // line checks that the row uses that same conversion and not one fixed spelling.
    EXPECT_EQ(
        values, (std::vector<std::u16string>{u"3", u"Rose", u"20.00", Utf8ToUtf16(OleDateText(39478)), u"Smith"}));
    // A column of DORDER_ITEM is reported as belonging to DORDER and carries the order's key, 10.
    // A caller can thus open the order from the quantity, as an item has no record of its own
    // here.
    EXPECT_EQ(tables, (std::vector<std::u16string>{u"DORDER", u"DDESIGN", u"DORDER", u"DORDER", u"DCONTACT"}));
    const std::vector<std::vector<SqlValue>> expectedKeys
        = {{std::int64_t{10}}, {std::int64_t{7}}, {std::int64_t{10}}, {std::int64_t{10}}, {std::int64_t{1}}};
    EXPECT_EQ(keys, expectedKeys);
    // Asking again past the end stays harmless: both calls succeed, report the end and leave the
    // last row's values as they were.
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(manager->GetNextRow(values, keys, tables, atEnd));
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(values.front(), u"3");
    }
}

TEST_F(LookupTest, MissingRecordsReadAsEmptyTexts)
{
    // The condition * matches the three first names. Bob and Cy have no address, so the left join
    // gives them NULL, which must read as an empty text and must not drop their rows.
    EXPECT_EQ(Values(u"DADDRESS", u"CITY", u"DCONTACT", u"FIRSTNAME", u"*"),
        (std::vector<std::u16string>{u"Leeds", u"", u""}));
}

TEST_F(LookupTest, ALookupTheDatabaseRefusesIsReported)
{
    const DLookupCondition condition{u"DCONTACT", u"LASTNAME", u"Smith"};
    DLookupManager* manager = DLookupManager::GetInstance();
    // With no columns there is nothing to select, so the call must return false and tell the user
    // once.
    EXPECT_FALSE(manager->ExecuteLookup(nullptr, 0, &condition, 1));
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    // Looks for the text inside the message, because the message may say more than the fixed
    // sentence.
    EXPECT_NE(m_prompts.Messages().front().text.find(BrakkaMessageText(kMessageRunLookup)), std::string::npos);
}

TEST_F(LookupTest, OfferedFieldsFollowNameOrderAndSkipHiddenOnes)
{
    // Gives one field a description before the catalogue is asked for. The lookup of Surname at
    // the end of the test depends on this row.
    Run("INSERT INTO DDATABASE_FIELDS (TABLE_ID, FIELD_NAME, FIELD_DESC, VISIBLE) VALUES (1, 'LASTNAME', 'Surname', "
        "1)");
    std::vector<DAvailableField> fields;
    ASSERT_TRUE(DLookupManager::GetInstance()->GetAvailableFields(fields));
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front()[0], u"DADDRESS");
    // Elements 0 and 2 of an offered field are the table and the field name, and the order goes by
    // that pair. Element 3 is the description shown to the user.
    EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end(), [](const DAvailableField& a, const DAvailableField& b) {
        return std::tie(a[0], a[2]) < std::tie(b[0], b[2]);
    }));
    // The key column is left out of what a user may pick.
    for (const DAvailableField& field : fields)
        EXPECT_NE(field[2], u"CONTACT_ID");
    const auto surname = std::find_if(fields.begin(), fields.end(),
        [](const DAvailableField& f) { return f[0] == u"DCONTACT" && f[2] == u"LASTNAME"; });
    ASSERT_NE(surname, fields.end());
    EXPECT_EQ((*surname)[3], u"Surname");
    // Hidden is not the same as unknown: the catalogue itself still holds CONTACT_ID and its type,
    // as statements need it for the appended keys.
    EXPECT_EQ(DDatabaseCatalog::GetInstance().FindTable("DCONTACT")->FindField("CONTACT_ID")->type, kDaoLong);
}

TEST_F(LookupTest, ACatalogueFieldThatIsNoColumnIsReportedAndKeepsWhatWasRead)
{
    // The row names a column that its table does not have. Asking for the catalogue must report
    // this once, keep DADDRESS, which was read, and end up without DDESIGN.
    Run("INSERT INTO DDATABASE_FIELDS (TABLE_ID, FIELD_NAME, VISIBLE) VALUES (3, 'NOSUCH', 1)");
    const DDatabaseCatalog& catalog = DDatabaseCatalog::GetInstance();
    EXPECT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_TRUE(catalog.FindTable("DADDRESS"));
    EXPECT_FALSE(catalog.FindTable("DDESIGN"));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Adds a way to collect the stored lookups, on top of the linked rows that LookupTest sets up.
class StoredLookupTest : public LookupTest {
protected:
    // One stored lookup as a list shows it, with its columns and conditions already turned into
    // readable text.
    struct Listed {
        std::int32_t id;
        std::u16string name;
        std::vector<std::u16string> fields;
        std::vector<std::u16string> conditions;
    };

    // Walks the list from its start until GetNextLookup returns false. The same record is filled
    // again on each turn, so it is pushed as a copy. The date is read because the call needs
    // somewhere to put it, and is then dropped.
    std::vector<Listed> List()
    {
        DLookupManager* manager = DLookupManager::GetInstance();
        EXPECT_TRUE(manager->GetFirstLookup());
        std::vector<Listed> listed;
        Listed next;
        double date = 0.0;
        while (manager->GetNextLookup(next.id, next.name, date, next.fields, next.conditions))
            listed.push_back(next);
        return listed;
    }
};

TEST_F(StoredLookupTest, AStoredLookupIsListedOpenedAndRun)
{
    DLookupManager* manager = DLookupManager::GetInstance();
    const DLookupColumn columns[] = {{u"DCONTACT", u"LASTNAME"}, {u"DORDER", u"ORDERNAME"}};
    const DLookupCondition smith{u"DCONTACT", u"LASTNAME", u"Smith"};
    // Zero columns are accepted without an error, yet no such lookup turns up in the list below,
    // which holds one entry.
    ASSERT_TRUE(manager->AddLookup(u"Nothing", 39000.0, columns, 0, nullptr, 0));
    ASSERT_TRUE(manager->AddLookup(u"Smith's orders", 39478.0, columns, 2, &smith, 1));

    const auto listed = List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, u"Smith's orders");
    // The list gives descriptions, such as "Last name", while OpenLookup gives the column names,
    // such as LASTNAME. The condition is shown as description="value".
    EXPECT_EQ(listed[0].fields, (std::vector<std::u16string>{u"Last name", u"Order name"}));
    EXPECT_EQ(listed[0].conditions, (std::vector<std::u16string>{u"Last name=\"Smith\""}));

    std::u16string name;
    std::vector<std::u16string> names, descriptions;
    // Opening a stored lookup also runs it, so rows can be read next without a call to
    // ExecuteLookup.
    ASSERT_TRUE(manager->OpenLookup(listed[0].id, name, names, descriptions));
    EXPECT_EQ(name, u"Smith's orders");
    EXPECT_EQ(names, (std::vector<std::u16string>{u"LASTNAME", u"ORDERNAME"}));
    std::vector<std::u16string> values, tables;
    std::vector<std::vector<SqlValue>> keys;
    bool atEnd = true;
    ASSERT_TRUE(manager->GetNextRow(values, keys, tables, atEnd));
    ASSERT_FALSE(atEnd);
    EXPECT_EQ(values, (std::vector<std::u16string>{u"Smith", u"Caps"}));

    EXPECT_FALSE(manager->OpenLookup(listed[0].id - 1, name, names, descriptions));
    // The first delete succeeds and the second finds nothing, so its result tells whether a lookup
    // was there.
    EXPECT_TRUE(manager->DeleteLookup(listed[0].id));
    EXPECT_FALSE(manager->DeleteLookup(listed[0].id));
    EXPECT_TRUE(List().empty());
    std::vector<SqlRow> left;
    // Deleting a lookup must take its field rows with it, or they would stay behind without an
    // owner.
    ASSERT_TRUE(CDDatabase::Shared()->Sql().Query("SELECT LOOKUP_ID FROM DLOOKUP_FIELDS", {}, left));
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(StoredLookupTest, UndescribedLookupsArePassedOverAndTheRestStillListed)
{
    DLookupManager* manager = DLookupManager::GetInstance();
    const DLookupColumn name{u"DDESIGN", u"NAME"};
    // This column is in the table but cannot be described for the list, so a lookup that uses it
    // is stored and then passed over.
    const DLookupColumn unknown{u"DDESIGN", u"BMP_VIEW"};
    const DLookupCondition rose{u"DDESIGN", u"NAME", u"Rose"};
    ASSERT_TRUE(manager->AddLookup(u"No conditions", 0.0, &name, 1, nullptr, 0));
    ASSERT_TRUE(manager->AddLookup(u"Unknown column", 0.0, &unknown, 1, &rose, 1));
    ASSERT_TRUE(manager->AddLookup(u"Roses", 0.0, &name, 1, &rose, 1));
    // The good lookup was added last, so finding it shows that the two before it were skipped and
    // did not end the listing.
    const auto listed = List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, u"Roses");
}

} // namespace
} // namespace corvantia::testing
