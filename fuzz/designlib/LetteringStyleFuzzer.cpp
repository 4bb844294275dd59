#include "designlib/lettering/LetteringStyle.h"
#include "document/DocumentClasses.h"
#include "styles/FabricStyle.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

/// Reads any bytes as the style blob a caller of the lettering service hands in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::once_flag registered;
    std::call_once(registered, corvantia::RegisterDocumentClasses);
    (void)corvantia::ReadLetteringStyle(std::span(data, size));
    return 0;
}
