#include "app/ui/Accelerators.h"
#include "app/ui/ShortcutValues.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

/// Reads any bytes as the stored text of the user's shortcuts and as the array it encodes, and unpacks every
/// value, as loading them does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    const auto bytes = BinaryValueBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& source : {std::span<const std::uint8_t>(data, size),
             std::span<const std::uint8_t>(bytes ? *bytes : std::vector<std::uint8_t>{})}) {
        if (const auto values = DecodeValueArray(source))
            for (const std::uint32_t value : *values)
                (void)PackShortcut(UnpackShortcut(value));
    }
    return 0;
}
