#include "designlib/layout/LayoutCache.h"

#include "designlib/layout/XmlLayoutFile.h"
#include "document/Oru4Doc.h"

#include <algorithm>

namespace corvantia {

LayoutCache::LayoutCache() = default;
LayoutCache::~LayoutCache() = default;

void LayoutCache::Clear()
{
    reader.reset();
    document.reset();
    bytes.clear();
    format = 0;
    designData.Clear();
    key = 0;
}

bool LayoutCache::Holds(std::uint32_t wanted, std::span<const std::uint8_t> built) const
{
    return wanted != 0 && wanted == key && document && std::ranges::equal(bytes, built);
}

LayoutCache& TheLayoutCache()
{
    // Kept to the end of the process without being destroyed, as its document may outlive the registries that
    // static destruction would take down first.
    static LayoutCache* const cache = new LayoutCache;
    return *cache;
}

std::uint32_t LayoutChecksum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t x : bytes) {
        a = (a + x) & 0xFFFF;
        b = (b + a) & 0xFFFF;
    }
    return a << 16 | b;
}

} // namespace corvantia
