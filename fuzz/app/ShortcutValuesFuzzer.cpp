#include "app/ui/Accelerators.h"
#include "app/ui/ShortcutValues.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

void UnpackEvery(std::span<const std::uint8_t> bytes)
{
    if (const auto values = corvantia::DecodeValueArray(bytes))
        for (const std::uint32_t value : *values)
            (void)corvantia::PackShortcut(corvantia::UnpackShortcut(value));
}

} // namespace

/// Reads any bytes as the array of the user's shortcuts and as the stored text of one, and unpacks every value, as
/// loading them does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UnpackEvery(std::span<const std::uint8_t>(data, size));
    const auto bytes = corvantia::BinaryValueBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (bytes)
        UnpackEvery(*bytes);
    return 0;
}
