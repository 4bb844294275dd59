#include "document/pages/GroupNameLists.h"
#include "styles/LetteringParams.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

/// Reads the group names file of the group names page: an XML document whose root holds the names' values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::CGroupNamesParams names;
    corvantia::ReadGroupNamesBytes(std::string_view(reinterpret_cast<const char*>(data), size), names);
    return 0;
}
