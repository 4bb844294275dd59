#pragma once

#include <string>

namespace corvantia {

/// The numbers of the design database's messages. Each operation reports under a number of its own; the shared
/// ones are the failed open, a failed close and exhausted memory.
enum BrakkaMessage : int {
    kMessageOpenFailed = 1,
    kMessageCloseFailed = 2,
    kMessageOutOfMemory = 3,
    kMessageDeleteAddress = 4,
    kMessageAddAddress = 5,
    kMessageReadAddress = 6,
    kMessageEditAddress = 7,
    kMessageNextAddress = 8,
    kMessagePreviousAddress = 9,
    kMessageMoveNextAddress = 10,
    kMessageMoveBackAddress = 11,
    kMessageOpenAddresses = 13,
    kMessageAddressesEnd = 14,
    kMessageListContacts = 15,
    kMessageReadContact = 16,
    kMessageAddContact = 17,
    kMessageContactProperties = 18,
    kMessageEditContact = 19,
    kMessageDeleteContact = 20,
    kMessageContactOrders = 21,
    kMessageListCountries = 22,
    kMessageReadCountry = 23,
    kMessageCountryProperties = 24,
    kMessageAddDesign = 25,
    kMessageDeleteDesign = 26,
    kMessageDesignProperties = 28,
    kMessageListDesigns = 29,
    kMessageReadDesign = 30,
    kMessageDesignOrderItems = 31,
    kMessageSyncDesigns = 32,
    kMessageUpdateDesign = 33,
    kMessageJudgeDesign = 34,
    kMessageReadFolder = 35,
    kMessageAddFolder = 36,
    kMessageListFolders = 37,
    kMessageDeleteFolder = 38,
    kMessageFolderProperties = 39,
    kMessageEditFolder = 40,
    kMessageFolderDesigns = 41,
    kMessageAddOrderItem = 42,
    kMessageDeleteOrderItem = 43,
    kMessageEditOrderItem = 44,
    kMessageListOrderItems = 45,
    kMessageReadOrderItem = 46,
    kMessageOrderItemProperties = 47,
    kMessageListOrders = 48,
    kMessageListCustomerOrders = 49,
    kMessageReadOrder = 50,
    kMessageReadCustomerOrder = 51,
    kMessageAddOrder = 52,
    kMessageOrderProperties = 53,
    kMessageEditOrder = 54,
    kMessageDeleteOrder = 55,
    kMessageRunLookup = 56,
    kMessageStoreLookup = 57,
    kMessageLookupRow = 58,
    kMessageFolderPicture = 60,
    kMessageDesignUnreadable = 61,
    kMessageDesignAlreadyFiled = 62,
};

/// The text of a message number; a general text for a number without one of its own.
std::string BrakkaMessageText(int message);

/// Tells the user that a database operation failed: the message's own text, with the engine's explanation
/// under it when there is one.
void ReportDaoError(int message, const std::string& engineText = {});

/// Shows a message's text in a plain box with an OK button and no icon.
void ShowBrakkaMessage(int message);

} // namespace corvantia
