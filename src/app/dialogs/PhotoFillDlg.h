#pragma once

#include "artwork/pixelfill/PixelFill.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace corvantia {

class SettingsProfile;

/// The photo-fill settings in a sheet of their own: colour or black and white, the number of elements across
/// (down follows the picture's proportions), their size, brightness, and what happens to the picture and
/// around the block afterwards. OK keeps the choices in the profile for next time.
class CCreateDsgnProp : public QDialog {
    Q_OBJECT
public:
    CCreateDsgnProp(SettingsProfile& profile, const PhotoFillSettings& settings, QWidget* parent = nullptr);
    /// The choices, with the picture's size as it came in.
    PhotoFillSettings Settings() const;
    void done(int result) override;

private:
    void UpdateColourChoices();
    void FollowAcross();
    void FollowDown();

    SettingsProfile& m_profile;
    PhotoFillSettings m_settings;
    QRadioButton* m_colour = nullptr;
    QRadioButton* m_blackAndWhite = nullptr;
    QCheckBox* m_equalize = nullptr;
    QCheckBox* m_linear = nullptr;
    QSpinBox* m_across = nullptr;
    QSpinBox* m_down = nullptr;
    QComboBox* m_size = nullptr;
    QSlider* m_brightness = nullptr;
    QCheckBox* m_hide = nullptr;
    QCheckBox* m_border = nullptr;
    QSpinBox* m_borderWidth = nullptr;
    bool m_following = false;
};

/// Asks through the sheet above, parented to the program's active window.
class PhotoFillSheetPage : public PhotoFillSettingsPage {
public:
    explicit PhotoFillSheetPage(SettingsProfile& profile) : m_profile(profile) { }
    bool Ask(PhotoFillSettings& settings) override;

private:
    SettingsProfile& m_profile;
};

} // namespace corvantia
