/*
 * Puts contacts, the addresses of one contact and the country list behind calls that exchange
 * plain UTF-16 buffers and numbers with the caller. Each constructor asks for the shared database
 * and makes its cursor only when there is one, so the other methods test the cursor first and
 * answer with their failure value. A contact or country listing starts with GetFirstData and goes
 * on with GetNextData until that returns false, while addresses need a successful Open and are
 * then moved through and edited at the current row. Calls that take a contact or country
 * identifier use a cursor of their own, which leaves a running listing where it stands.
 */
#include "designdb/ContactLists.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DesignTables.h"
#include "designdb/WideText.h"

#include <array>
#include <string_view>

namespace corvantia {
namespace {

// Indexed by the value of CDCSortType, so the order of the texts must follow the enumeration:
// LastNameAsc is 2 and picks "LASTNAME ASC,FIRSTNAME ASC".
constexpr std::array<std::string_view, 4> kContactSortTexts = {
    "FIRSTNAME ASC,LASTNAME ASC",
    "FIRSTNAME DESC,LASTNAME DESC",
    "LASTNAME ASC,FIRSTNAME ASC",
    "LASTNAME DESC,FIRSTNAME DESC",
};
// The position in this array ties a column to its text. ContactValues and the buffer and length
// arrays of GetContactProperties use the same order, so index 3 has to be the email in all of
// them.
constexpr std::array<int, 7> kContactTexts = {
    kContactFirstName, kContactLastName, kContactCompanyName, kContactEmail, kContactPhone, kContactFax, kContactNotes};

// Pairs each text with the column at the same position in kContactTexts. Callers must list the
// seven texts in that order, as nothing here can notice two that are swapped.
std::vector<std::pair<int, SqlValue>> ContactValues(const std::array<const char16_t*, 7>& texts)
{
    std::vector<std::pair<int, SqlValue>> values;
    for (size_t i = 0; i < texts.size(); ++i)
        values.emplace_back(kContactTexts[i], FromWide(texts[i]));
    return values;
}

// Widens a long to the 64-bit integer that SqlValue holds, whatever size long has on the platform.
// It serves for identifiers and also for the zip, country and type numbers of an address.
SqlValue Key(long id)
{
    return std::int64_t{id};
}

} // namespace

// The cursor exists only if the database does, so the methods below test m_cursor alone before
// they dereference m_database.
CDContactList::CDContactList() : m_database(OpenSharedDatabase())
{
    if (m_database)
        m_cursor = NewContactCursor(*m_database);
}

// Defined here because the header only declares CDRecordCursor, and unique_ptr needs the whole
// type to delete it.
CDContactList::~CDContactList() = default;

bool CDContactList::GetFirstData(CDCSortType sort)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageListContacts, false, [&] {
        // The unsigned cast lets one comparison refuse values on both sides of the table: -1
        // becomes 4294967295, which is not below 4. The cursor then keeps the sort it had.
        const auto index = static_cast<std::uint32_t>(sort);
        if (index < kContactSortTexts.size())
            m_cursor->SetSort(std::string(kContactSortTexts[index]));
        OpenOn(*m_cursor, {});
        return true;
    });
}

// Reads the current row and then steps on, so between calls the cursor rests on the next unread
// row. A name that does not fit its buffer does not stop the listing: the row still counts as read
// and the result is true.
bool CDContactList::GetNextData(
    long& id, char16_t* firstName, int firstNameLength, char16_t* lastName, int lastNameLength)
{
    if (!m_cursor || m_cursor->IsBOF() || m_cursor->IsEOF())
        return false;
    return Guarded(kMessageReadContact, false, [&] {
        CopyWide(m_cursor->Text(kContactFirstName), firstName, firstNameLength);
        CopyWide(m_cursor->Text(kContactLastName), lastName, lastNameLength);
        id = static_cast<long>(m_cursor->Id());
        m_cursor->MoveNext();
        return true;
    });
}

long CDContactList::AddContact(const char16_t* firstName, const char16_t* lastName, const char16_t* companyName,
    const char16_t* email, const char16_t* phone, const char16_t* fax, const char16_t* notes)
{
    if (!m_cursor)
        return 0;
    return Guarded(kMessageAddContact, 0L, [&] {
        // A separate cursor does the insertion, so adding a contact in the middle of a listing
        // does not move m_cursor.
        auto cursor = NewContactCursor(*m_database);
        return static_cast<long>(AddMarkedRow(
            *cursor, kContactFlag, ContactValues({firstName, lastName, companyName, email, phone, fax, notes})));
    });
}

long CDContactList::GetContactProperties(long id, char16_t* firstName, int firstNameLength, char16_t* lastName,
    int lastNameLength, char16_t* companyName, int companyNameLength, char16_t* email, int emailLength, char16_t* phone,
    int phoneLength, char16_t* fax, int faxLength, char16_t* notes, int notesLength)
{
    if (!m_cursor)
        return 0;
    // Buffers and lengths are lined up with kContactTexts so that the two loops below can treat
    // the seven fields alike.
    const std::array<char16_t*, 7> buffers = {firstName, lastName, companyName, email, phone, fax, notes};
    const std::array<int, 7> lengths
        = {firstNameLength, lastNameLength, companyNameLength, emailLength, phoneLength, faxLength, notesLength};
    return Guarded(kMessageContactProperties, 0L, [&] {
        auto cursor = NewContactCursor(*m_database);
        OpenOn(*cursor, "CONTACT_ID=?", {Key(id)});
        // The lambda's return type is deduced, so its results must all be long, hence 0L and 1L.
        if (cursor->IsEOF())
            return 0L;
        // All texts are measured before the first is copied. If only the notes are too long, the
        // loop fails at index 6 while the first name buffer is still untouched.
        for (size_t i = 0; i < buffers.size(); ++i)
            if (!FitsWide(cursor->Text(kContactTexts[i]), lengths[i]))
                return 0L;
        for (size_t i = 0; i < buffers.size(); ++i)
            CopyWide(cursor->Text(kContactTexts[i]), buffers[i], lengths[i]);
        return 1L;
    });
}

// Writes all seven columns in one update, so a caller who changes one text must pass the present
// values of the others too. An unknown identifier gives false.
bool CDContactList::EditContactProperties(long id, const char16_t* firstName, const char16_t* lastName,
    const char16_t* companyName, const char16_t* email, const char16_t* phone, const char16_t* fax,
    const char16_t* notes)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageEditContact, false, [&] {
        auto cursor = NewContactCursor(*m_database);
        OpenOn(*cursor, "CONTACT_ID=?", {Key(id)});
        if (cursor->IsEOF())
            return false;
        Check(cursor->Update(ContactValues({firstName, lastName, companyName, email, phone, fax, notes})), *cursor);
        return true;
    });
}

bool CDContactList::DeleteContact(long id)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDeleteContact, false, [&] {
        // Both deletions share this transaction, so a failure among the orders or at the contact
        // does not leave half of the work committed.
        CDTransaction transaction(*m_database);
        CheckDatabase(transaction.Begun(), *m_database);
        // The orders go without their items, as deleting an order leaves its items.
        auto orders = NewOrderCursor(*m_database);
        OpenOn(*orders, "CONTACT_ID=?", {Key(id)});
        // MoveNext follows each deletion, so the loop relies on Delete leaving the cursor at the
        // deleted row's place.
        for (; !orders->IsEOF(); orders->MoveNext())
            Check(orders->Delete(), *orders);
        auto contact = NewContactCursor(*m_database);
        OpenOn(*contact, "CONTACT_ID=?", {Key(id)});
        // Remembered before the deletion, because the answer is returned only after the commit.
        // The commit takes place for a missing contact as well, which makes the removal of its
        // orders final.
        const bool found = !contact->IsEOF();
        if (found)
            Check(contact->Delete(), *contact);
        CheckDatabase(transaction.Commit(), *m_database);
        return found;
    });
}

// The guarded work returns only whether the question could be put; the answer itself travels
// through exists. A caller who overlooks error is told that orders exist, not that there are none.
bool CDContactList::IfChildOrderExists(long id, bool& error)
{
    error = false;
    if (!m_cursor) {
        error = true;
        return true;
    }
    bool exists = true;
    const bool answered = Guarded(kMessageContactOrders, false, [&] {
        auto orders = NewOrderCursor(*m_database);
        OpenOn(*orders, "CONTACT_ID=?", {Key(id)});
        // A freshly opened cursor stands before the beginning only when it has no rows, so this
        // tells whether at least one order was found.
        exists = !orders->IsBOF();
        return true;
    });
    error = !answered;
    return answered ? exists : true;
}

// Keeps no database pointer, since everything this class does goes through its one cursor.
CDAddressList::CDAddressList()
{
    if (SqlDatabase* database = OpenSharedDatabase())
        m_cursor = NewAddressCursor(*database);
}

CDAddressList::~CDAddressList() = default;

// False both without a cursor and before a successful Open. The methods that move, read or edit
// use this as their gate.
bool CDAddressList::IsOpen() const
{
    return m_cursor && m_cursor->IsOpen();
}

bool CDAddressList::Open(long contactId)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageOpenAddresses, false, [&] {
        m_cursor->SetSort("CONTACT_ID");
        OpenOn(*m_cursor, "CONTACT_ID=?", {Key(contactId)});
        return true;
    });
}

// A list that is not open also answers false, so a loop that runs until IsEOF must first know that
// Open succeeded.
bool CDAddressList::IsEOF()
{
    return IsOpen() && m_cursor->IsEOF();
}

// Moving is separate from reading here: GetCurAddress leaves the cursor in place, and the caller
// steps with this or MovePrev.
bool CDAddressList::MoveNext()
{
    if (!IsOpen())
        return false;
    return Guarded(kMessageMoveNextAddress, false, [&] {
        Check(m_cursor->MoveNext(), *m_cursor);
        return true;
    });
}

bool CDAddressList::MovePrev()
{
    if (!IsOpen())
        return false;
    return Guarded(kMessageMoveBackAddress, false, [&] {
        Check(m_cursor->MovePrev(), *m_cursor);
        return true;
    });
}

// True says only that the list is open, not that there is a last row to stand on.
bool CDAddressList::MoveLast()
{
    if (!IsOpen())
        return false;
    m_cursor->MoveLast();
    return true;
}

// Finds out by stepping forward, looking and stepping back. On the last row the step reaches the
// end, row becomes false, and MovePrev returns to that last row. Past the end nothing can follow,
// so the cursor is not moved at all.
bool CDAddressList::IsNext()
{
    if (!IsOpen() || m_cursor->IsEOF())
        return false;
    m_cursor->MoveNext();
    const bool row = !m_cursor->IsEOF();
    m_cursor->MovePrev();
    return row;
}

// The mirror image of IsNext: on the second row the step back lands on the first, so the answer is
// true and MoveNext restores the position.
bool CDAddressList::IsPrev()
{
    if (!IsOpen() || m_cursor->IsBOF())
        return false;
    m_cursor->MovePrev();
    const bool row = !m_cursor->IsBOF();
    m_cursor->MoveNext();
    return row;
}

// Needs a current row and does not move. A text that does not fit leaves its own buffer alone,
// while the other values are still delivered and the result is true.
bool CDAddressList::GetCurAddress(char16_t* street, int streetLength, char16_t* city, int cityLength, char16_t* state,
    int stateLength, long& zip, long& country, long& addressType)
{
    if (!IsOpen() || m_cursor->IsBOF() || m_cursor->IsEOF())
        return false;
    return Guarded(kMessageReadAddress, false, [&] {
        CopyWide(m_cursor->Text(kAddressStreet), street, streetLength);
        CopyWide(m_cursor->Text(kAddressCity), city, cityLength);
        CopyWide(m_cursor->Text(kAddressState), state, stateLength);
        zip = static_cast<long>(m_cursor->Integer(kAddressZip));
        country = static_cast<long>(m_cursor->Integer(kAddressCountry));
        addressType = static_cast<long>(m_cursor->Integer(kAddressType));
        return true;
    });
}

bool CDAddressList::EditCurAddress(
    const char16_t* street, const char16_t* city, const char16_t* state, long zip, long country, long addressType)
{
    if (!IsOpen() || m_cursor->IsBOF())
        return false;
    return Guarded(kMessageEditAddress, false, [&] {
        // Standing past the end is raised as an exception, so it takes the same path as a database
        // error with the edit message, whereas standing before the beginning returned false
        // without one.
        if (m_cursor->IsEOF())
            throw CDaoException{"There is no current address."};
        // Replaces the six address fields but not the contact column, so an address cannot change
        // its owner through this call.
        Check(m_cursor->Update(
                  {{kAddressStreet, FromWide(street)}, {kAddressCity, FromWide(city)}, {kAddressState, FromWide(state)},
                      {kAddressZip, Key(zip)}, {kAddressCountry, Key(country)}, {kAddressType, Key(addressType)}}),
            *m_cursor);
        return true;
    });
}

// Removes the row but does not move the cursor afterwards; the caller has to move before working
// with another address.
bool CDAddressList::DeleteCurAddress()
{
    if (!IsOpen() || m_cursor->IsBOF())
        return false;
    return Guarded(kMessageDeleteAddress, false, [&] {
        if (m_cursor->IsEOF())
            throw CDaoException{"There is no current address."};
        Check(m_cursor->Delete(), *m_cursor);
        return true;
    });
}

// The list must be open before a row can be added. The contact stored in the row is the contactId
// given here, and it is not compared with the one given to Open.
bool CDAddressList::AddAddress(const char16_t* street, const char16_t* city, const char16_t* state, long zip,
    long country, long addressType, long contactId)
{
    if (!IsOpen())
        return false;
    return Guarded(kMessageAddAddress, false, [&] {
        Check(m_cursor->AddRow({{kAddressStreet, FromWide(street)}, {kAddressCity, FromWide(city)},
                  {kAddressState, FromWide(state)}, {kAddressZip, Key(zip)}, {kAddressCountry, Key(country)},
                  {kAddressType, Key(addressType)}, {kAddressContact, Key(contactId)}}),
            *m_cursor);
        // Opened again before MoveLast, so that the last row is looked for among freshly read
        // rows.
        Check(m_cursor->Open(), *m_cursor);
        m_cursor->MoveLast();
        return true;
    });
}

// The database pointer is kept for GetCountryProperties, which makes a cursor of its own for each
// call.
CDCountryList::CDCountryList() : m_database(OpenSharedDatabase())
{
    if (m_database)
        m_cursor = NewCountryCursor(*m_database);
}

CDCountryList::~CDCountryList() = default;

bool CDCountryList::GetFirstData()
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageListCountries, false, [&] {
        m_cursor->SetSort("COUNTRY ASC");
        OpenOn(*m_cursor, {});
        return true;
    });
}

// Works as the contact listing does: it copies the current row, then steps to the next one, and
// returns false once the rows are used up.
bool CDCountryList::GetNextData(long& id, char16_t* name, int nameLength)
{
    if (!m_cursor || m_cursor->IsBOF() || m_cursor->IsEOF())
        return false;
    return Guarded(kMessageReadCountry, false, [&] {
        CopyWide(m_cursor->Text(kCountryName), name, nameLength);
        id = static_cast<long>(m_cursor->Id());
        m_cursor->MoveNext();
        return true;
    });
}

bool CDCountryList::GetCountryProperties(long id, char16_t* name, long nameLength)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageCountryProperties, false, [&] {
        auto cursor = NewCountryCursor(*m_database);
        OpenOn(*cursor, "COUNTRY_ID=?", {Key(id)});
        // CopyWide runs only when the country was found, and its result becomes the answer, so a
        // name that does not fit gives false here, unlike in GetNextData.
        return !cursor->IsEOF() && CopyWide(cursor->Text(kCountryName), name, static_cast<int>(nameLength));
    });
}

} // namespace corvantia
