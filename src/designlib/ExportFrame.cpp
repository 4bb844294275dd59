/*
 * Swaps the library's quiet prompts in for the length of an export and turns a caller's raw
 * handles and texts into the document, cache and path behind them.
 */
#include "designlib/ExportFrame.h"

#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"

namespace corvantia {

namespace {

Prompts& LibraryPrompts()
{
    static RecordingPrompts prompts;
    return prompts;
}

} // namespace

// The prompts in force are remembered before they are replaced, so nested contexts unwind in
// reverse order.
ModuleContext::ModuleContext() : m_previous(&CurrentPrompts())
{
    SetCurrentPrompts(&LibraryPrompts());
}

ModuleContext::~ModuleContext()
{
    SetCurrentPrompts(m_previous);
}

CZIVDesignDocument* HandleDocument(void* handle)
{
    DesignHandle* record = DesignHandle::From(handle);
    return record ? record->document.get() : nullptr;
}

DesignDataCache& HandleCache(void* handle)
{
    return DesignHandle::From(handle)->designData;
}

std::filesystem::path PathOf(const char16_t* text)
{
    if (!text)
        return {};
    return std::filesystem::path(Utf16ToUtf8(text));
}

} // namespace corvantia
