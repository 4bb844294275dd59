#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/DropZoneValues.h"
#include "document/pages/PageContext.h"

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvantia {

/// The classic "Drop Zone Properties" page of the garment application areas of the selection: what an area
/// stands for, its name, outputs and size and, for a three-dimensional zone, its visible part, baselines and
/// preview design. It reads the first selected area and gives every selected area its values on Apply, as one
/// undo step.
class CDropZoneProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0, 64);
    /// "Objects changed".
    static constexpr int kApplyHint = 45303;
    /// "Drop Zone Properties".
    static constexpr int kUndoText = 37194;
    static constexpr const char* kCaption = "Drop Zone Properties";

    CDropZoneProp();

    bool UpdateData(bool save) override;

    void LoadFromDefaults() override { }
    void StoreToDefaults(CPrjDefaults& /*defaults*/) override { }
    void LoadFromObject(COutlines* /*object*/, int /*pass*/) override { m_bFound = true; }
    void StoreToObject(COutlines& object) override;
    /// The page reads the first selected area itself, and stores into every area of the list.
    void LoadFromList(const std::vector<COutlines*>& list, int& pass) override;
    void StoreToList(const std::vector<COutlines*>& list) override;

    /// Asks for the preview design of a three-dimensional zone; replaced by callers that choose otherwise.
    std::function<bool(std::string& path)> choosePicture;
    /// Runs the texture dialog on the area's picture; replaced by callers that answer otherwise. False when the
    /// user cancelled.
    std::function<bool()> editGraphics;

    const CDropZoneValues& Values() const { return m_values; }
    QRadioButton& AreaTypeButton(int type) const;
    QLineEdit& AreaIdEdit() const { return *m_areaId; }
    QLineEdit& WidthEdit() const { return *m_width; }
    QLineEdit& HeightEdit() const { return *m_height; }
    QCheckBox& Enable3DBox() const { return *m_enable3D; }
    QLineEdit& PictureEdit() const { return *m_picture; }
    QPushButton& PictureButton() const { return *m_pictureButton; }
    QPushButton& GraphicsButton() const { return *m_graphicsButton; }
    QCheckBox& PreviewBox() const { return *m_preview; }

private:
    void Build();
    void Enable3DControls(bool enable);
    /// "Properties...": the texture dialog on the area's picture, or on a new one.
    void EditGraphicsObject();
    /// The texture dialog on the first area: its picture and values change, or it is given a picture.
    bool RunTextureDialog();
    void ChoosePicture();
    /// Whether the texture dialog can give the first area a picture: a garment's flat area of the current layer.
    bool CanEditGraphics() const;

    CDropZoneValues m_values;
    QButtonGroup* m_areaType = nullptr;
    QLineEdit* m_areaId = nullptr;
    QPushButton* m_graphicsButton = nullptr;
    QCheckBox* m_embroidery = nullptr;
    QCheckBox* m_print = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLabel* m_widthUnits = nullptr;
    QLabel* m_heightUnits = nullptr;
    QCheckBox* m_enable3D = nullptr;
    QButtonGroup* m_baselines = nullptr;
    QRadioButton* m_topBottom = nullptr;
    QRadioButton* m_leftRight = nullptr;
    QLineEdit* m_xFrom = nullptr;
    QLineEdit* m_xTo = nullptr;
    QLineEdit* m_yFrom = nullptr;
    QLineEdit* m_yTo = nullptr;
    QLineEdit* m_picture = nullptr;
    QPushButton* m_pictureButton = nullptr;
    QCheckBox* m_preview = nullptr;
};

} // namespace corvantia
