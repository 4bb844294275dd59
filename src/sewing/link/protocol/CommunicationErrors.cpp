/*
 * Turns the status codes of machine operations into user messages and shows them.
 * CommunicationErrorText chooses the text and icon kind, with RefusalText supplying the wording
 * when the machine refused, and ShowCommunicationError puts the result in a box. A missing machine
 * leads to the driver search instead of a message.
 */
#include "sewing/link/protocol/CommunicationErrors.h"

#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/ui/MachineUi.h"

namespace corvantia::sewing {

namespace {

// Details without a text of their own, such as kDetailNone and kDetailBusy, fall back to the
// general sentence.
std::string RefusalText(int detail)
{
    switch (detail) {
    case kDetailRunning:
        return "Machine running.";
    case kDetailMessage:
        return "The machine is displaying a message.\nStart communication after closing the message.";
    case kDetailKrtFile:
        return "The KRT unit is opening/saving a file.\nStart communication after opening/saving the file is "
               "completed.";
    case kDetailNotRegistered:
        return "Cannot be registered.";
    case kDetailPreparing:
        return "(Now preparing.)";
    case kDetailNotReceived:
        return "Cannot be received.";
    case kDetailNotDeleted:
        return "Cannot be deleted.";
    default:
        return "Communication error.";
    }
}

} // namespace

// The detail matters only for kStatusRefused: code -12 with detail 33 gives "Machine running." as
// a warning. Code -1 gives the time-out text with the stop icon, whatever the detail.
std::optional<CommunicationMessage> CommunicationErrorText(int code, int detail)
{
    switch (code) {
    case kStatusOk:
    case kStatusCancelled:
    case kStatusNoMachine:
        return std::nullopt;
    case kStatusTimeOut:
        return CommunicationMessage{"Communication time out."};
    case kStatusPortFailed:
        return CommunicationMessage{"Failed to initialize communication port."};
    case kStatusBrokenPacket:
        return CommunicationMessage{"Received broken packet."};
    case kStatusSendPacket:
        return CommunicationMessage{"Failed to send a packet."};
    case kStatusInvalidCommand:
        return CommunicationMessage{"Invalid command is received."};
    case kStatusNoMemory:
        return CommunicationMessage{"Failed to allocate memory."};
    case kStatusOpenFile:
        return CommunicationMessage{"Failed to open the file."};
    case kStatusReadFile:
        return CommunicationMessage{"Failed to read a file."};
    case kStatusWriteFile:
        return CommunicationMessage{"Failed to write a file."};
    case kStatusRefused:
        // The false clears the stop flag, which is true by default, so the box gets the warning
        // icon.
        return CommunicationMessage{RefusalText(detail), false};
    case kStatusSendFailed:
        return CommunicationMessage{"Failed to send a design."};
    case kStatusCommand:
        return CommunicationMessage{"Command error."};
    case kStatusBrokenFile:
        return CommunicationMessage{"The broken file was found.", false};
    case kStatusLogic:
        return CommunicationMessage{"Communication logic error.", false};
    // An unknown code still gets a message, so a new status that should stay silent must be added
    // to the cases at the top.
    default:
        return CommunicationMessage{"No defined error.", false};
    }
}

int ShowCommunicationError(void* window, int code, const std::string& caption, int detail)
{
    // Tested before the text is looked up, because this code has no text and would otherwise end
    // silently below. The search is opened even with a null window.
    if (code == kStatusNoMachine) {
        CurrentMachineUi().SearchDriver(window);
        return 1;
    }
    const std::optional<CommunicationMessage> message = CommunicationErrorText(code, detail);
    // The 1 means that no box was shown, but a box may also answer 1, so callers cannot use it to
    // tell whether the user saw a message.
    if (!message || !window)
        return 1;
    return CurrentMachineUi().Message(
        window, {message->text, caption, message->stop ? MachineIcon::Stop : MachineIcon::Warning});
}

} // namespace corvantia::sewing
