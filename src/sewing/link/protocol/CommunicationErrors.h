#pragma once

#include <optional>
#include <string>

namespace corvantia::sewing {

/// What the user is told of a failed machine operation.
struct CommunicationMessage {
    std::string text;
    /// A stop icon for faults, a warning for conditions the user can change.
    bool stop = true;
};

/// The message of a status code and, for a refusal, its detail; nothing for success, for a cancelled operation
/// and for a missing machine (which opens the driver search instead).
std::optional<CommunicationMessage> CommunicationErrorText(int code, int detail);

/// Shows the message of a status code once over the window and answers the box's answer, or 1 when no box is
/// shown: nothing is shown for success or a cancel, or without a window; a missing machine opens the driver
/// search over the window.
int ShowCommunicationError(void* window, int code, const std::string& caption, int detail);

} // namespace corvantia::sewing
