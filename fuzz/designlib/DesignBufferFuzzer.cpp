#include "designlib/CorvantiaDLL.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Opens any bytes as a design buffer through the library's handles, the first byte choosing the format, and asks
/// for the figures, the colour text and the design data that callers read first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr int kFormats[] = {CORV_FORMAT_EXP, CORV_FORMAT_DST, CORV_FORMAT_ZTR, CORV_FORMAT_NATIVE};
    if (size == 0)
        return 0;
    const int format = kFormats[data[0] % 4];
    std::vector<unsigned char> buffer(data + 1, data + size);
    int error = 0;
    void* handle
        = GetDesignHandleFromDesignDataBuffer(buffer.data(), static_cast<int>(buffer.size()), format, nullptr, &error);
    if (error == CORV_OK) {
        int width = 0, height = 0, colours = 0, stitches = 0;
        GetDesignData(handle, &width, &height, &colours, &stitches);
        std::vector<char16_t> text(static_cast<std::size_t>(GetColorDataSize(handle)));
        WriteColorData(handle, text.data());
        std::vector<unsigned char> ztr(static_cast<std::size_t>(GetDesignDataSize(handle, CORV_FORMAT_ZTR)));
        WriteDesignToDesignData(handle, ztr.data(), CORV_FORMAT_ZTR);
    }
    FreeDesignHandle(handle);
    return 0;
}
