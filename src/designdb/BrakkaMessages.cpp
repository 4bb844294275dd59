#include "designdb/BrakkaMessages.h"

#include "platform/host/Prompts.h"

#include <iterator>
#include <utility>

namespace corvantia {
namespace {

constexpr std::pair<int, const char*> kTexts[] = {
    {kMessageOpenFailed, "The design database can not be opened."},
    {kMessageCloseFailed, "The design database could not finish a change."},
    {kMessageOutOfMemory, "There is not enough memory for the design database."},
    {kMessageDeleteAddress, "The address could not be deleted."},
    {kMessageAddAddress, "The address could not be added."},
    {kMessageReadAddress, "The address can not be read."},
    {kMessageEditAddress, "The address could not be changed."},
    {kMessageNextAddress, "It can not be told whether another address follows."},
    {kMessagePreviousAddress, "It can not be told whether another address comes before."},
    {kMessageMoveNextAddress, "There is no next address."},
    {kMessageMoveBackAddress, "There is no address before this one."},
    {kMessageOpenAddresses, "The contact's addresses can not be listed."},
    {kMessageAddressesEnd, "The end of the addresses can not be told."},
    {kMessageListContacts, "The contacts can not be listed."},
    {kMessageReadContact, "The next contact can not be read."},
    {kMessageAddContact, "The contact could not be added."},
    {kMessageContactProperties, "The contact's details can not be read."},
    {kMessageEditContact, "The contact could not be changed."},
    {kMessageDeleteContact, "The contact could not be deleted."},
    {kMessageContactOrders, "It can not be told whether the contact has orders."},
    {kMessageListCountries, "The countries can not be listed."},
    {kMessageReadCountry, "The next country can not be read."},
    {kMessageCountryProperties, "The country can not be read."},
    {kMessageAddDesign, "The design could not be added to the design database."},
    {kMessageDeleteDesign, "The design could not be deleted from the design database."},
    {kMessageDesignProperties, "The design's entry in the design database could not be read or changed."},
    {kMessageListDesigns, "The designs of the folder can not be listed."},
    {kMessageReadDesign, "The next design of the folder can not be read."},
    {kMessageDesignOrderItems, "The design's entry in the design database could not be changed."},
    {kMessageSyncDesigns, "The design database could not be compared with the design files."},
    {kMessageUpdateDesign, "The design's entry could not be brought up to date with its file."},
    {kMessageJudgeDesign, "The design's entry could not be compared with its file."},
    {kMessageReadFolder, "The next folder can not be read."},
    {kMessageAddFolder, "The folder could not be added to the design database."},
    {kMessageListFolders, "The folders can not be listed."},
    {kMessageDeleteFolder, "The folder could not be deleted."},
    {kMessageFolderProperties, "The folder's properties can not be read."},
    {kMessageEditFolder, "The folder could not be changed."},
    {kMessageFolderDesigns, "It can not be told whether designs are filed in the folder."},
    {kMessageAddOrderItem, "The item could not be added to the order."},
    {kMessageDeleteOrderItem, "The order item could not be deleted."},
    {kMessageEditOrderItem, "The order item could not be changed."},
    {kMessageListOrderItems, "The items of the order can not be listed."},
    {kMessageReadOrderItem, "The next item of the order can not be read."},
    {kMessageOrderItemProperties, "The order item can not be read."},
    {kMessageListOrders, "The orders can not be listed."},
    {kMessageListCustomerOrders, "The customer's orders can not be listed."},
    {kMessageReadOrder, "The next order can not be read."},
    {kMessageReadCustomerOrder, "The customer's next order can not be read."},
    {kMessageAddOrder, "The order could not be added."},
    {kMessageOrderProperties, "The order's details can not be read."},
    {kMessageEditOrder, "The order could not be changed."},
    {kMessageDeleteOrder, "The order could not be deleted."},
    {kMessageRunLookup, "The lookup can not be run."},
    {kMessageStoreLookup, "The lookup could not be kept."},
    {kMessageLookupRow, "The next row of the lookup can not be read."},
    {kMessageFolderPicture, "The folder's picture can not be made from the design file."},
    {kMessageDesignUnreadable, "The design file can not be read."},
    {kMessageDesignAlreadyFiled, "The design is already filed in this folder."},
    {0, "The design database reported an error."},
};

} // namespace

std::string BrakkaMessageText(int message)
{
    for (const auto& [number, text] : kTexts)
        if (number == message)
            return text;
    return std::end(kTexts)[-1].second;
}

void ReportDaoError(int message, const std::string& engineText)
{
    PromptMessage prompt;
    prompt.text = BrakkaMessageText(message);
    if (!engineText.empty())
        prompt.text += "\n\n" + engineText;
    prompt.icon = PromptIcon::Error;
    CurrentPrompts().Ask(prompt);
}

void ShowBrakkaMessage(int message)
{
    PromptMessage prompt;
    prompt.text = BrakkaMessageText(message);
    prompt.icon = PromptIcon::None;
    CurrentPrompts().Ask(prompt);
}

} // namespace corvantia
