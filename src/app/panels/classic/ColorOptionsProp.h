#pragma once

#include "app/panels/classic/ClassicPage.h"

#include <cstdint>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QSpinBox;

namespace corvantia {

class CPrjDefaults;

/// The "Options" page of the colour sheet: the palette bar's settings in the profile section "Color" and the
/// number of colours of the sheet's palette after which colour numbers wrap round.
class CColorOptionsProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x10000;
    static constexpr const char* kCaption = "Options";
    static constexpr const char* kHelpTopic = "prop_color.htm";
    static constexpr const char* kSection = "Color";
    static constexpr const char* kAutoIncrementKey = "AutoIncrement";
    static constexpr const char* kLeftClickKey = "LBtnAction";
    static constexpr const char* kBackgroundButtonKey = "ShowBkgdBtn";
    static constexpr const char* kWalkButtonKey = "ShowWalkBtn";
    /// What a left click on a colour of the palette bar does.
    enum LeftClick : int { kToggleShown = 0, kShowSelection = 1, kNothing = 2 };
    /// The arrows step the count within these; a count the palette has beyond them is kept.
    static constexpr int kFewestColours = 1;
    static constexpr int kMostColours = 150;

    CColorOptionsProp();

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;
    /// Makes the count the number of colours of the application's palette and of the sheet's, in one undo step;
    /// nothing when both have it already. The profile is not written.
    void OnSaveAsDefault();

    QAbstractButton& AutoIncrementBox() const { return *m_autoIncrement; }
    QAbstractButton& BackgroundButtonBox() const { return *m_backgroundButton; }
    QAbstractButton& WalkButtonBox() const { return *m_walkButton; }
    QButtonGroup& LeftClickGroup() const { return *m_leftClick; }
    QSpinBox& ColourCountBox() const { return *m_count; }
    QPushButton& SaveAsDefaultButton() const { return *m_saveAsDefault; }

private:
    struct Values {
        int autoIncrement = 0;
        int backgroundButton = 0;
        int walkButton = 0;
        int leftClick = -1;
        int colours = 0;
    };

    void Load();
    void WriteSettings() const;
    /// The palette whose count the page edits: that of the sheet's defaults.
    static int PaletteCount(const CPrjDefaults& defaults);

    Values m_values;
    QAbstractButton* m_autoIncrement = nullptr;
    QAbstractButton* m_backgroundButton = nullptr;
    QAbstractButton* m_walkButton = nullptr;
    QButtonGroup* m_leftClick = nullptr;
    QSpinBox* m_count = nullptr;
    QPushButton* m_saveAsDefault = nullptr;
};

} // namespace corvantia
