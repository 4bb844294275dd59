#include "designdb/BrakkaMessages.h"

#include "platform/host/Prompts.h"

#include <array>
#include <utility>

namespace corvantia {
namespace {

constexpr std::array<std::pair<int, const char*>, 20> kTexts = {{
    {kMessageOpenFailed, "The design database can not be opened."},
    {kMessageCloseFailed, "The design database could not finish a change."},
    {kMessageOutOfMemory, "There is not enough memory for the design database."},
    {kMessageAddDesign, "The design could not be added to the design database."},
    {kMessageDeleteDesign, "The design could not be deleted from the design database."},
    {kMessageDesignProperties, "The design's entry in the design database could not be read or changed."},
    {kMessageListDesigns, "The designs of the folder can not be listed."},
    {kMessageReadDesign, "The next design of the folder can not be read."},
    {kMessageDesignOrderItems, "The design's entry in the design database could not be changed."},
    {kMessageReadFolder, "The next folder can not be read."},
    {kMessageAddFolder, "The folder could not be added to the design database."},
    {kMessageListFolders, "The folders can not be listed."},
    {kMessageDeleteFolder, "The folder could not be deleted."},
    {kMessageFolderProperties, "The folder's properties can not be read."},
    {kMessageEditFolder, "The folder could not be changed."},
    {kMessageFolderDesigns, "It can not be told whether designs are filed in the folder."},
    {kMessageFolderPicture, "The folder's picture can not be made from the design file."},
    {kMessageDesignUnreadable, "The design file can not be read."},
    {kMessageDesignAlreadyFiled, "The design is already filed in this folder."},
    {0, "The design database reported an error."},
}};

} // namespace

std::string BrakkaMessageText(int message)
{
    for (const auto& [number, text] : kTexts)
        if (number == message)
            return text;
    return kTexts.back().second;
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
