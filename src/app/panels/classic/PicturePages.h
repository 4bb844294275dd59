#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/PositionProp.h"
#include "app/panels/classic/ScaleProp.h"
#include "document/pages/PictureValues.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace corvantia {

/// The pages of the background pictures that the page context hands over (mode 6); each Apply is one picture
/// undo step. Every other page set skips them.
bool ArePicturePagesSkipped();

/// "General": the name of a lone picture, the file paths of all, and whether they are hidden or dimmed.
class CGeneralPropGfx final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x100000;
    CGeneralPropGfx();
    bool IsPageSkipped() const override { return ArePicturePagesSkipped(); }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

private:
    PictureGeneralValues m_values;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_paths = nullptr;
    CClassicCheckBox* m_dim = nullptr;
    CClassicCheckBox* m_hide = nullptr;
};

/// "Position" for pictures: the position page's moves, turn and orientation, applied to each picture.
class CPositionPropGfx final : public CPositionProp {
public:
    static constexpr std::uint64_t kPageId = 0x200000;
    bool IsPageSkipped() const override { return ArePicturePagesSkipped(); }
    bool OnApply() override;
};

/// "Scale" for pictures: the scale page's percentages; several pictures keep their places relative to each other.
class CScalePropGfx final : public CScaleProp {
public:
    static constexpr std::uint64_t kPageId = 0x400000;
    bool IsPageSkipped() const override { return ArePicturePagesSkipped(); }
    bool OnApply() override;
};

/// Opens the picture pages over the pictures; false when there is none.
bool ShowPicturePages(COru4Doc& document, const std::vector<CImage*>& pictures, QWidget* parent);

/// Registers the three pages with the page-set builder, in place of any page registered for their ids before.
void RegisterPicturePages();

} // namespace corvantia
