#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class CImage;

/// The document as the garment preview edits it: one view at a time is its content, the view's layer groups its
/// design objects and the view's picture its background picture.
class IGarmentDocument {
public:
    virtual ~IGarmentDocument() = default;

    /// The top-level design objects, which are the active view's layer groups.
    virtual const std::vector<std::unique_ptr<CDesign>>& GarmentLayerGroups() const = 0;
    /// Takes every design object out of the document.
    virtual std::vector<std::unique_ptr<CDesign>> TakeGarmentLayerGroups() = 0;
    /// Replaces the design objects; the current object and the selection lists are emptied.
    virtual void SetGarmentLayerGroups(std::vector<std::unique_ptr<CDesign>> groups) = 0;
    /// The first background picture, the active view's; null without one.
    virtual CImage* GarmentPicture() const = 0;
    /// Makes the picture the only background picture (none for null); the selection lists are emptied.
    virtual void SetGarmentPicture(std::unique_ptr<CImage> picture) = 0;
    /// The title the document's windows show: the active view's name.
    virtual void SetGarmentTitle(const std::string& title) = 0;
    /// The 0-based index of the active view; -1 for none.
    virtual int GetGarmentViewIndex() const = 0;
    virtual void SetGarmentViewIndex(int index) = 0;
};

} // namespace corvantia
