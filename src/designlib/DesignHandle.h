#pragma once

#include "designlib/DesignInfoRequest.h"

#include <memory>

class QImage;

namespace corvantia {

class CColorReduction;
class CXmlLayoutFile;
class CZIVDesignDocument;

/// The record behind every opaque handle of the library: a design handle owns a document and the design data
/// last made from it, a picture handle a picture. Every part is optional.
struct DesignHandle {
    DesignHandle();
    ~DesignHandle();
    DesignHandle(const DesignHandle&) = delete;
    DesignHandle& operator=(const DesignHandle&) = delete;

    std::unique_ptr<QImage> picture;
    /// The reduced colours of the picture, once they have been counted.
    std::unique_ptr<CColorReduction> quantizer;
    std::unique_ptr<CZIVDesignDocument> document;
    /// The layout a handle's document was built from.
    std::unique_ptr<CXmlLayoutFile> layoutReader;
    DesignDataCache designData;

    /// The record behind a handle the caller passed, or null.
    static DesignHandle* From(void* handle) { return static_cast<DesignHandle*>(handle); }
};

/// The handles alive in the process.
int LiveHandleCount();

/// Whether the library's shared graphics resources are in use: from the first handle made until the last one is
/// freed.
bool GraphicsStarted();

} // namespace corvantia
