#pragma once

namespace corvantia {

class COru4Doc;
class COutlines;

/// Something that shows a document: a view, the object tree, the stitch list. The document calls every
/// observer in turn, on its own thread, before UpdateViews returns.
class CDocumentObserver {
public:
    virtual ~CDocumentObserver() = default;
    /// sender is the observer that caused the change (it is not called), or null.
    virtual void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) = 0;
};

} // namespace corvantia
