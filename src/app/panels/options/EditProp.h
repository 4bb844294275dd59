#pragma once

#include "app/panels/options/OptionPage.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;

namespace corvantia {

/// "Preferences": the size of digitised points in the view, the digitizing cursor, the angle step of
/// constrained lines and automatic scrolling, all kept in the profile's "Options".
class CEditProp : public COptionPage {
public:
    static constexpr const char* kCaption = "Preferences";
    static constexpr int kMinimumPointSize = 9;
    static constexpr int kMaximumPointSize = 18;
    static constexpr double kMinimumAngle = 1.0;
    static constexpr double kMaximumAngle = 90.0;
    static constexpr int kMinimumSpeed = 1;
    static constexpr int kMaximumSpeed = 100;

    /// The digitizing cursors, as "Digitizing_Cursor" stores them.
    enum Cursor {
        kSmallCrosshair = 0,
        kLargeCrosshair = 1,
        kSmallEyeCrosshair = 2,
        kLargeEyeCrosshair = 3,
        kArrow = 4,
        kFullScreenCrosshair = 5,
        kCursorCount = 6
    };

    explicit CEditProp(const OptionEffects& effects);

    bool UpdateData(bool save) override;
    bool OnApply() override;

    QSlider& PointSizeSlider() const { return *m_pointSize; }
    QLineEdit& AngleEdit() const { return *m_angleEdit; }
    QCheckBox& AutoScrollBox() const { return *m_autoScrollBox; }
    QLineEdit& SpeedEdit() const { return *m_speedEdit; }
    QButtonGroup& Cursors() const { return *m_cursors; }

protected:
    void OnInitDialog() override;

private:
    const OptionEffects& m_effects;
    int m_nPointSize = -1;
    double m_dConstraintAngle = 15.0;
    bool m_bAutoScroll = true;
    int m_nAutoScrollSpeed = 7;
    int m_nCursor = kArrow;

    QSlider* m_pointSize = nullptr;
    QLineEdit* m_angleEdit = nullptr;
    QCheckBox* m_autoScrollBox = nullptr;
    QLineEdit* m_speedEdit = nullptr;
    QButtonGroup* m_cursors = nullptr;
};

} // namespace corvantia
