#pragma once

#include "app/panels/classic/ClassicPage.h"

#include <cstdint>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class CPrjDefaults;

/// The classic "Grid" page: how the grid and the design origin are drawn, the grid spacing and colours of the
/// page context's defaults, and the grid of new designs.
class CGridProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x800;
    static constexpr const char* kCaption = "Grid";
    static constexpr const char* kHelpTopic = "prop_grid.htm";
    /// The undo text of a grid change ("Grid properties").
    static constexpr int kGridHint = 45007;
    static constexpr double kMinimumSpacing = 0.1;
    static constexpr double kMaximumSpacing = 10000.0;

    CGridProp();

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    /// Copies the page into the grid record of those defaults.
    void StoreGrid(CPrjDefaults* defaults) const;
    /// Stores the page as the grid of the application's defaults and of the page context's, and as the user's
    /// grid defaults file; nothing when a value fails its check.
    void OnSaveAsDefault();

    QAbstractButton& ShowOriginBox() const { return *m_showOrigin; }
    QAbstractButton& ShowGridBox() const { return *m_showGrid; }
    QAbstractButton& AboveBox() const { return *m_above; }
    QLineEdit& SpaceXEdit() const { return *m_spaceX; }
    QLineEdit& SpaceYEdit() const { return *m_spaceY; }
    QLineEdit& SubdivisionsEdit() const { return *m_subdivisions; }
    QButtonGroup& DirectionGroup() const { return *m_direction; }
    QButtonGroup& GridTypeGroup() const { return *m_gridType; }
    QComboBox& OriginPlaceList() const { return *m_originPlace; }
    QPushButton& GridColorButton() const;
    QPushButton& OriginColorButton() const;
    QPushButton& SaveAsDefaultButton() const { return *m_saveAsDefault; }

private:
    struct Values {
        int showOrigin = 0;
        int originLineType = 0;
        std::uint32_t originColor = 0;
        int showGrid = 0;
        int gridLineType = 0;
        int drawDirection = 2;
        std::uint32_t gridColor = 0;
        double spaceX = 0;
        double spaceY = 0;
        int subdivisions = 1;
        int placeOriginAt = 0;
        int gridAbove = 0;
    };

    void Load();
    void EnableOriginControls();
    void EnableGridControls();
    void Changed() { SetModified(); }
    bool ReadSpacing(QLineEdit& edit, double& value);

    Values m_values;
    class ColorButton;
    QAbstractButton* m_showOrigin = nullptr;
    QButtonGroup* m_originType = nullptr;
    ColorButton* m_originColor = nullptr;
    QComboBox* m_originPlace = nullptr;
    QAbstractButton* m_showGrid = nullptr;
    QButtonGroup* m_direction = nullptr;
    QLineEdit* m_spaceX = nullptr;
    QLineEdit* m_spaceY = nullptr;
    ColorButton* m_gridColor = nullptr;
    QButtonGroup* m_gridType = nullptr;
    QLineEdit* m_subdivisions = nullptr;
    QAbstractButton* m_above = nullptr;
    QPushButton* m_saveAsDefault = nullptr;
    /// The controls that follow "Display Grid".
    std::vector<QWidget*> m_gridControls;
    std::vector<QWidget*> m_originControls;
};

} // namespace corvantia
