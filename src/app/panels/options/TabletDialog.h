#pragma once

#include "app/panels/options/OptionPage.h"

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvantia {

/// "Digitizing Properties": whether a digitizing tablet is connected and on which serial port, its scale factor,
/// the functions of the four puck buttons, and the digitizing sounds.
class CTabletDialog : public COptionPage {
public:
    static constexpr const char* kCaption = "Digitizing Properties";
    static constexpr int kPortCount = 8;
    static constexpr int kPuckButtons = 4;

    explicit CTabletDialog(const OptionEffects& effects);

    bool UpdateData(bool save) override;
    bool OnApply() override;

    QCheckBox& PresentBox() const { return *m_presentBox; }
    QCheckBox& SoundBox() const { return *m_soundBox; }
    QComboBox& PortList() const { return *m_portList; }
    QLineEdit& ScaleEdit() const { return *m_scaleEdit; }
    QComboBox& ButtonList(int button) const { return *m_buttonLists.at(static_cast<std::size_t>(button)); }

protected:
    void OnInitDialog() override;

private:
    void UpdateEnabled();

    const OptionEffects& m_effects;
    bool m_bSound = true;
    bool m_bPresent = false;
    std::string m_strScale;
    int m_nPort = -1;
    std::array<int, kPuckButtons> m_buttons{-1, -1, -1, -1};

    QCheckBox* m_presentBox = nullptr;
    QCheckBox* m_soundBox = nullptr;
    QComboBox* m_portList = nullptr;
    QLineEdit* m_scaleEdit = nullptr;
    std::array<QComboBox*, kPuckButtons> m_buttonLists{};
    QWidget* m_tabletSettings = nullptr;
};

} // namespace corvantia
