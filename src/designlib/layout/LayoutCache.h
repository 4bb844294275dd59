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
    /// The reader of a layout and the layout's bytes, which it reads; none for a design file.
    std::unique_ptr<CXmlLayoutFile> reader;
    std::vector<std::uint8_t> layout;
    DesignDataCache designData;
    /// 0 while empty: a layout's checksum, or a design buffer's address and size.
    std::uint32_t key = 0;
    /// The checksum of a design buffer, so that a buffer whose bytes were replaced in place is read again.
    std::uint32_t contentChecksum = 0;

    /// Drops the entry.
    void Clear();
};

/// The process's cache.
LayoutCache& TheLayoutCache();

/// Two 16-bit sums over the bytes, the first starting at 1 and taking every byte, the second taking the first
/// after every byte: the first in the high half.
std::uint32_t LayoutChecksum(std::span<const std::uint8_t> bytes);

} // namespace corvantia
