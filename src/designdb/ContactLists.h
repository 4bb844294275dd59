#pragma once

#include <cstdint>
#include <memory>

namespace corvantia {

class CDRecordCursor;
class SqlDatabase;

/// The customers that designs are ordered for. Texts go out into caller buffers whose lengths count the
/// terminator; a text that does not fit leaves its buffer unchanged.
class CDContactList {
public:
    enum CDCSortType : std::int32_t { FirstNameAsc, FirstNameDesc, LastNameAsc, LastNameDesc };

    CDContactList();
    virtual ~CDContactList();
    CDContactList(const CDContactList&) = delete;
    CDContactList& operator=(const CDContactList&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    /// Lists every contact in the order; an order outside the enumeration keeps the previous one.
    bool GetFirstData(CDCSortType sort);
    bool GetNextData(long& id, char16_t* firstName, int firstNameLength, char16_t* lastName, int lastNameLength);
    /// The new contact's identifier, or 0.
    long AddContact(const char16_t* firstName, const char16_t* lastName, const char16_t* companyName,
        const char16_t* email, const char16_t* phone, const char16_t* fax, const char16_t* notes);
    /// 1 with all seven texts written; 0, with nothing written, for an unknown contact or a text that does not fit.
    long GetContactProperties(long id, char16_t* firstName, int firstNameLength, char16_t* lastName, int lastNameLength,
        char16_t* companyName, int companyNameLength, char16_t* email, int emailLength, char16_t* phone,
        int phoneLength, char16_t* fax, int faxLength, char16_t* notes, int notesLength);
    bool EditContactProperties(long id, const char16_t* firstName, const char16_t* lastName,
        const char16_t* companyName, const char16_t* email, const char16_t* phone, const char16_t* fax,
        const char16_t* notes);
    /// Deletes the contact's orders (their items stay), then the contact, all or nothing; false for a contact
    /// that does not exist, whose orders are deleted all the same.
    bool DeleteContact(long id);
    /// Whether an order names the contact; true with error set when that cannot be told.
    bool IfChildOrderExists(long id, bool& error);

private:
    SqlDatabase* m_database = nullptr;
    std::unique_ptr<CDRecordCursor> m_cursor;
};

/// The postal addresses of one contact, as a cursor that moves both ways and edits in place.
class CDAddressList {
public:
    CDAddressList();
    virtual ~CDAddressList();
    CDAddressList(const CDAddressList&) = delete;
    CDAddressList& operator=(const CDAddressList&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    bool Open(long contactId);
    bool IsEOF();
    bool MoveNext();
    bool MovePrev();
    bool MoveLast();
    /// Whether a row follows (precedes) the current one; the cursor stays where it is.
    bool IsNext();
    bool IsPrev();
    bool GetCurAddress(char16_t* street, int streetLength, char16_t* city, int cityLength, char16_t* state,
        int stateLength, long& zip, long& country, long& addressType);
    bool EditCurAddress(
        const char16_t* street, const char16_t* city, const char16_t* state, long zip, long country, long addressType);
    bool DeleteCurAddress();
    /// Adds an address and stands on the cursor's last row.
    bool AddAddress(const char16_t* street, const char16_t* city, const char16_t* state, long zip, long country,
        long addressType, long contactId);

private:
    bool IsOpen() const;

    std::unique_ptr<CDRecordCursor> m_cursor;
};

/// The fixed list of countries, by name.
class CDCountryList {
public:
    CDCountryList();
    virtual ~CDCountryList();
    CDCountryList(const CDCountryList&) = delete;
    CDCountryList& operator=(const CDCountryList&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    bool GetFirstData();
    bool GetNextData(long& id, char16_t* name, int nameLength);
    bool GetCountryProperties(long id, char16_t* name, long nameLength);

private:
    SqlDatabase* m_database = nullptr;
    std::unique_ptr<CDRecordCursor> m_cursor;
};

} // namespace corvantia
