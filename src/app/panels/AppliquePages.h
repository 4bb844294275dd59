#pragma once

#include "app/panels/DynTreePageBase.h"

#include <string>

namespace corvantia {

/// Shape, overlap, thickness and grid of cross-stitch objects. Of the common grid size and the separate width and
/// height, only the rows the selection supplies are shown.
class CCrossStitchTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Cross Stitch";

    explicit CCrossStitchTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The applique fabric with its background picture, its colour change, and its tackdown and cover stitches. The
/// "..." button picks the picture file and is open exactly when the selection supplies a picture path; the
/// folder of the last picture chosen is where the next choice starts.
class CAppliqueTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Applique";
    static constexpr const char* kPathKey = "applique.GraphicsPath";
    static constexpr const char* kBrowseKey = "GraphicsBrowseButton";

    explicit CAppliqueTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;
    void OnValueChanged(const std::string& key) override;

    /// The folder in which choosing a picture starts.
    static std::string PictureFolder();

protected:
    /// Lets the user choose a picture file starting in `folder`; false when the choice was cancelled.
    virtual bool ChoosePictureFile(const std::string& folder, std::string& path);

private:
    void BrowsePicture();
};

} // namespace corvantia
