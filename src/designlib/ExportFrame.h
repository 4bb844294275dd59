#pragma once

#include "designlib/DesignHandle.h"
#include "designlib/DesignInfoRequest.h"
#include "designlib/TraceLog.h"

#include <filesystem>
#include <string>
#include <type_traits>

namespace corvantia {

class CZIVDesignDocument;
class Prompts;

/// The library's own state for the length of one export: its quiet prompts take the place of the caller's, so
/// that no message of the engine reaches the calling program; the caller's come back on every return.
class ModuleContext {
public:
    ModuleContext();
    ~ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

private:
    Prompts* m_previous;
};

/// Runs the body of an export: the module context, the trace line with the export's name, and a fallback result
/// for any fault, so that nothing thrown reaches the caller.
template <class Body, class Result = std::invoke_result_t<Body>>
Result RunExport(const char* name, Result fallback, Body&& body)
{
    ModuleContext context;
    TraceLog::WriteLine(name);
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <class Body> void RunExport(const char* name, Body&& body)
{
    ModuleContext context;
    TraceLog::WriteLine(name);
    try {
        body();
    } catch (...) {
    }
}

/// The document of a design handle, or null for a null handle or one whose opening made none.
CZIVDesignDocument* HandleDocument(void* handle);

/// The design-data cache that goes with a handle's document.
DesignDataCache& HandleCache(void* handle);

/// A caller's text as a path; empty for null.
std::filesystem::path PathOf(const char16_t* text);

} // namespace corvantia
