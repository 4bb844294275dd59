#pragma once

#include "designlib/DesignInfoRequest.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace corvantia {

class CXmlLayoutFile;
class CZIVDesignDocument;

/// The one document that the layout and design-file exports keep between calls, with what it was built from, so
/// that callers asking about the same layout or design buffer again are answered without building it again. An
/// entry is replaced by the next request for another one, never freed by anyone else.
struct LayoutCache {
    LayoutCache();
    ~LayoutCache();

    std::unique_ptr<CZIVDesignDocument> document;
    /// The reader of a layout, which reads the entry's bytes; none for a design file.
    std::unique_ptr<CXmlLayoutFile> reader;
    /// A copy of the layout or design buffer the entry was built from. Different bytes may share a key, so an
    /// entry answers only for its own bytes.
    std::vector<std::uint8_t> bytes;
    /// The format a design buffer was read in.
    int format = 0;
    DesignDataCache designData;
    /// 0 while empty: a layout's checksum, or a design buffer's address and size.
    std::uint32_t key = 0;

    /// Drops the entry.
    void Clear();
    /// Whether the entry was built from these bytes under this key.
    bool Holds(std::uint32_t key, std::span<const std::uint8_t> bytes) const;
};

/// The process's cache.
LayoutCache& TheLayoutCache();

/// Two 16-bit sums over the bytes, the first starting at 1 and taking every byte, the second taking the first
/// after every byte: the first in the high half.
std::uint32_t LayoutChecksum(std::span<const std::uint8_t> bytes);

} // namespace corvantia
