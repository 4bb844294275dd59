#pragma once

#include "app/panels/DynTreePageBase.h"

#include <utility>
#include <vector>

namespace corvantia {

class CVectorObject;

/// The outline type of split outlines, with the stitch line of their fill and its partitions. The buttons of
/// the partition pattern editor stay out of sight, since that editor is not part of this program.
class COutlineTypeTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Outline Type";

    explicit COutlineTypeTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;
};

/// Pen, brush, curve smoothing and winding of vector objects. Dragging the smoothing slider smooths the
/// selected vector objects as it moves; the level reached when the slider is let go is applied like any edit,
/// so that undoing it brings back the level from before the drag.
class CVectorTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Vector";
    static constexpr const char* kSmoothingKey = "vector.CurveSmoothing";

    explicit CVectorTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void OnValueEditing(const std::string& key) override;
    void OnValueChanged(const std::string& key) override;

private:
    /// The selected vector objects with the smoothing level each had when the drag began.
    std::vector<std::pair<CVectorObject*, int>> m_levelsBeforeDrag;
};

/// The mask of a garment: the curve smoothing of its outlines, which follow the slider as it is dragged as on the
/// vector page.
class CMaskTreeProp final : public CVectorTreeProp {
public:
    static constexpr const char* kTreePath = "Main::Mask";

    explicit CMaskTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// An application area, the drop zone of a garment preview: its name, size and lock, and what it takes. The
/// "3D Params" rows exist only with the "Enable3DGrid" setting.
class CApplicationAreaTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Main::Application Area";
    static constexpr const char* kPreviewKey = "PreviewFileName";
    static constexpr const char* kPreviewButtonKey = "PreviewFileNameButton";

    explicit CApplicationAreaTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void OnValueChanged(const std::string& key) override;

protected:
    /// Lets the user choose a design file for the preview; false when the choice was cancelled.
    virtual bool ChoosePreviewFile(std::string& path);
};

} // namespace corvantia
