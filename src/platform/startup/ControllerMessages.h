#pragma once

#include <string_view>

namespace corvantia::ControllerMessage {

// The names of the messages exchanged with the multi-head machine controller program. Both programs register
// the same names, so the names, never fixed numbers, identify the messages.

// To the controller.
inline constexpr std::string_view kRemoteLoad = "UWM_QEL_REMOTE_LOAD";
inline constexpr std::string_view kRemoteQueue = "UWM_QEL_REMOTE_QUEUE";
inline constexpr std::string_view kRemoteNoLoad = "UWM_QEL_REMOTE_NOLOAD";
inline constexpr std::string_view kRemoteDocPoll = "UWM_QEL_REMOTE_DOC_POLL";
inline constexpr std::string_view kRemoteTemplateMode = "UWM_QEL_REMOTE_TEMPLATEMODE";
inline constexpr std::string_view kRemoteAdvModeRequest = "UWM_QEL_REMOTE_ADVMODE_REQ";
inline constexpr std::string_view kRemoteCompleteQueueing = "UWM_QEL_REMOTE_COMPLETE_QUEING";

// From the controller.
inline constexpr std::string_view kRemoteOpen = "UWM_KV_REMOTE_OPEN";
inline constexpr std::string_view kFlushName = "UWM_KV_FLUSH_NAME";
inline constexpr std::string_view kRemoteDocAck = "UWM_KV_REMOTE_DOC_ACK";
inline constexpr std::string_view kRemoteDocNack = "UWM_KV_REMOTE_DOC_NACK";
inline constexpr std::string_view kRemoteAdvModeAck = "UWM_KV_REMOTE_ADVMODE_ACK";
inline constexpr std::string_view kRemoteAdvModeNack = "UWM_KV_REMOTE_ADVMODE_NACK";

/// All of them, in the order above.
inline constexpr std::string_view kAll[] = {kRemoteLoad, kRemoteQueue, kRemoteNoLoad, kRemoteDocPoll,
    kRemoteTemplateMode, kRemoteAdvModeRequest, kRemoteCompleteQueueing, kRemoteOpen, kFlushName, kRemoteDocAck,
    kRemoteDocNack, kRemoteAdvModeAck, kRemoteAdvModeNack};

} // namespace corvantia::ControllerMessage
