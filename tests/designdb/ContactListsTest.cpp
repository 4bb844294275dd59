#include "DesignDatabaseFixture.h"

#include "designdb/ContactLists.h"
#include "platform/db/SqlDatabase.h"

#include <array>

namespace corvantia::testing {
namespace {

constexpr int kBuffer = 128;

struct Person {
    const char16_t* first;
    const char16_t* last;
};

long Add(CDContactList& contacts, Person person)
{
    return contacts.AddContact(person.first, person.last, u"Stitch & Co", u"a@b.c", u"555", u"", u"Likes red");
}

std::vector<std::u16string> Listed(CDContactList& contacts, CDContactList::CDCSortType sort)
{
    std::vector<std::u16string> names;
    EXPECT_TRUE(contacts.GetFirstData(sort));
    long id = 0;
    std::array<char16_t, kBuffer> first{}, last{};
    while (contacts.GetNextData(id, first.data(), kBuffer, last.data(), kBuffer))
        names.push_back(std::u16string(first.data()) + u" " + last.data());
    return names;
}

std::int64_t Orders(long contact)
{
    std::vector<SqlRow> rows;
    EXPECT_TRUE(CDDatabase::Shared()->Sql().Query(
        "SELECT ORDER_ID FROM DORDER WHERE CONTACT_ID=?", {std::int64_t{contact}}, rows));
    return static_cast<std::int64_t>(rows.size());
}

TEST_F(DesignDatabaseTest, ContactsListInTheirFourOrders)
{
    CDContactList contacts;
    for (Person person : {Person{u"Ann", u"Smith"}, Person{u"bob", u"Smith"}, Person{u"Cy", u"Adams"}})
        EXPECT_GT(Add(contacts, person), 0);
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(Listed(contacts, CDContactList::FirstNameAsc), (Names{u"Ann Smith", u"bob Smith", u"Cy Adams"}));
    EXPECT_EQ(Listed(contacts, CDContactList::LastNameAsc), (Names{u"Cy Adams", u"Ann Smith", u"bob Smith"}));
    EXPECT_EQ(Listed(contacts, CDContactList::LastNameDesc), (Names{u"bob Smith", u"Ann Smith", u"Cy Adams"}));
    EXPECT_EQ(
        Listed(contacts, static_cast<CDContactList::CDCSortType>(9)), (Names{u"bob Smith", u"Ann Smith", u"Cy Adams"}));

    // A first name too long for its buffer leaves it as it was; the rest is read and the list moves on.
    ASSERT_TRUE(contacts.GetFirstData(CDContactList::FirstNameAsc));
    std::array<char16_t, 3> first = {u'-', u'-', u'\0'};
    std::array<char16_t, kBuffer> last{};
    long id = 0;
    EXPECT_TRUE(contacts.GetNextData(id, first.data(), 3, last.data(), kBuffer));
    EXPECT_EQ(std::u16string(first.data()), u"--");
    EXPECT_EQ(std::u16string(last.data()), u"Smith");
    EXPECT_GT(id, 0);
}

TEST_F(DesignDatabaseTest, AContactIsReadWholeOrNotAtAllAndChanged)
{
    CDContactList contacts;
    const long id = Add(contacts, {u"Ann", u"Smith"});
    std::array<std::array<char16_t, kBuffer>, 7> texts{};
    for (auto& text : texts)
        text.fill(u'#');
    const auto read = [&](int notesLength) {
        return contacts.GetContactProperties(id, texts[0].data(), kBuffer, texts[1].data(), kBuffer, texts[2].data(),
            kBuffer, texts[3].data(), kBuffer, texts[4].data(), kBuffer, texts[5].data(), kBuffer, texts[6].data(),
            notesLength);
    };
    EXPECT_EQ(read(9), 0);
    EXPECT_EQ(texts[0][0], u'#');
    EXPECT_EQ(read(10), 1);
    EXPECT_EQ(std::u16string(texts[2].data()), u"Stitch & Co");
    EXPECT_EQ(std::u16string(texts[6].data()), u"Likes red");

    EXPECT_TRUE(
        contacts.EditContactProperties(id, u"Anne", u"Smith", u"", u"", u"", u"", u"'); DROP TABLE DCONTACT; --"));
    EXPECT_EQ(read(kBuffer), 1);
    EXPECT_EQ(std::u16string(texts[0].data()), u"Anne");
    EXPECT_EQ(std::u16string(texts[6].data()), u"'); DROP TABLE DCONTACT; --");
    EXPECT_FALSE(contacts.EditContactProperties(id + 5, u"", u"", u"", u"", u"", u"", u""));
}

TEST_F(DesignDatabaseTest, DeletingAContactTakesItsOrdersAndAStaleMarkIsCleared)
{
    CDContactList contacts;
    const long kept = Add(contacts, {u"Ann", u"Smith"});
    SqlDatabase& sql = CDDatabase::Shared()->Sql();
    ASSERT_TRUE(sql.Execute("UPDATE DCONTACT SET FLAG=1"));
    const long gone = Add(contacts, {u"Bob", u"Jones"});
    EXPECT_GT(gone, kept);
    std::vector<SqlRow> marked;
    ASSERT_TRUE(sql.Query("SELECT CONTACT_ID FROM DCONTACT WHERE FLAG<>0", {}, marked));
    EXPECT_TRUE(marked.empty());

    constexpr long kOrphan = 99;
    for (long owner : {gone, gone, kOrphan})
        ASSERT_TRUE(sql.Execute("INSERT INTO DORDER (ORDERNAME, CONTACT_ID) VALUES ('x', ?)", {std::int64_t{owner}}));
    bool error = true;
    EXPECT_TRUE(contacts.IfChildOrderExists(gone, error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(contacts.IfChildOrderExists(kept, error));

    EXPECT_TRUE(contacts.DeleteContact(gone));
    EXPECT_EQ(Orders(gone), 0);
    // An identifier that only orders carry: the orders go, and the answer is false.
    EXPECT_FALSE(contacts.DeleteContact(kOrphan));
    EXPECT_EQ(Orders(kOrphan), 0);
    EXPECT_EQ(Listed(contacts, CDContactList::LastNameAsc), (std::vector<std::u16string>{u"Ann Smith"}));
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(DesignDatabaseTest, TheAddressCursorMovesBothWaysAndEditsInPlace)
{
    CDAddressList addresses;
    // Never opened: nothing moves.
    EXPECT_FALSE(addresses.IsEOF());
    EXPECT_FALSE(addresses.IsNext());
    EXPECT_FALSE(addresses.IsPrev());
    EXPECT_FALSE(addresses.MoveNext());
    EXPECT_FALSE(addresses.MoveLast());

    constexpr long kContact = 4;
    ASSERT_TRUE(addresses.Open(kContact));
    EXPECT_TRUE(addresses.IsEOF());
    EXPECT_TRUE(addresses.MoveLast());
    std::array<char16_t, kBuffer> street{}, city{}, state{};
    long zip = 0, country = 0, type = 0;
    const auto current = [&] {
        return addresses.GetCurAddress(
                   street.data(), kBuffer, city.data(), kBuffer, state.data(), kBuffer, zip, country, type)
            ? std::u16string(street.data())
            : std::u16string(u"(none)");
    };
    EXPECT_EQ(current(), u"(none)");

    EXPECT_TRUE(addresses.AddAddress(u"1 Mill Lane", u"York", u"", 1234, 56, 1, kContact));
    EXPECT_TRUE(addresses.AddAddress(u"2 Mill Lane", u"York", u"", 1234, 56, 2, kContact));
    EXPECT_EQ(current(), u"2 Mill Lane");
    EXPECT_FALSE(addresses.IsNext());
    EXPECT_EQ(current(), u"2 Mill Lane");
    EXPECT_TRUE(addresses.IsPrev());
    EXPECT_TRUE(addresses.MovePrev());
    EXPECT_EQ(current(), u"1 Mill Lane");
    EXPECT_FALSE(addresses.IsPrev());
    EXPECT_EQ(zip, 1234);
    EXPECT_EQ(country, 56);

    EXPECT_TRUE(addresses.EditCurAddress(u"1 Mill Road", u"Leeds", u"", 99, 57, 3));
    EXPECT_TRUE(addresses.DeleteCurAddress());
    ASSERT_TRUE(addresses.Open(kContact));
    EXPECT_EQ(current(), u"2 Mill Lane");
    EXPECT_TRUE(addresses.MoveNext());
    EXPECT_TRUE(addresses.IsEOF());
    // Past the end the engine refuses and the user is told.
    EXPECT_FALSE(addresses.MoveNext());
    EXPECT_EQ(m_prompts.Messages().size(), 1u);
}

TEST_F(DesignDatabaseTest, CountriesListByNameAndReadByNumber)
{
    CDCountryList countries;
    ASSERT_TRUE(countries.GetFirstData());
    long id = 0;
    std::array<char16_t, kBuffer> name{};
    std::vector<std::u16string> names;
    while (countries.GetNextData(id, name.data(), kBuffer))
        names.emplace_back(name.data());
    ASSERT_GT(names.size(), 10u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    const std::u16string last = names.back();
    EXPECT_TRUE(countries.GetCountryProperties(id, name.data(), static_cast<long>(last.size()) + 1));
    EXPECT_EQ(std::u16string(name.data()), last);
    EXPECT_FALSE(countries.GetCountryProperties(id, name.data(), static_cast<long>(last.size())));
    EXPECT_FALSE(countries.GetCountryProperties(100000, name.data(), kBuffer));
}

} // namespace
} // namespace corvantia::testing
