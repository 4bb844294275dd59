#pragma once

#include "products/areas/TextureElement.h"

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace corvantia {

class SettingsProfile;

/// "Texture Parameters": the picture of a garment texture, whether it repeats or lies once, whether it shades or
/// replaces the colours beneath, and whether it joins the layer's current colour or makes a new one. The last
/// choices confirmed are kept in the profile.
class CGPTextureDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSection = "GarmentPrep";

    CGPTextureDialog(SettingsProfile& profile, QWidget* parent = nullptr);

    /// The values confirmed with OK (the remembered ones before).
    const TextureElementChoice& Choice() const { return m_choice; }
    /// Starts from a texture's own picture and values instead of the remembered ones.
    void SetChoice(const TextureElementChoice& choice);
    /// Asks the user for a picture file; replaced by callers that choose otherwise.
    std::function<bool(std::string& path)> chooseFile;

    QLineEdit& FileEdit() const { return *m_file; }
    QComboBox& TypeList() const { return *m_type; }
    QComboBox& BlendList() const { return *m_blend; }
    QComboBox& AddToList() const { return *m_addTo; }

    /// "Browse...": a chosen file becomes the picture; cancelling keeps the one before.
    void Browse();
    void accept() override;

private:
    void UpdateOk();

    SettingsProfile& m_profile;
    TextureElementChoice m_choice;
    QLineEdit* m_file = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_blend = nullptr;
    QComboBox* m_addTo = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace corvantia
