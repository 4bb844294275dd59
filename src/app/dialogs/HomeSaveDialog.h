#pragma once

#include "formats/home/HomeFormats.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

namespace corvantia {

/// The choice of a hoop, and for PES of the format version, before a design is saved in a home format. Hoops the
/// design does not fit centred are offered disabled; when it fits none, the dialog ends at once as cancelled.
class CHomeSavePesDlg final : public QDialog {
    Q_OBJECT
public:
    CHomeSavePesDlg(HomeHoopChoice::Variant variant, const HomeHoopChoice::Extent& extent, QWidget* parent = nullptr);

    int exec() override;

    /// The chosen hoop in whole millimetres, or (0, 0).
    void GetHoopSize(int& width, int& height) const { m_choice.GetHoopSize(width, height); }
    int GetPesVersion() const { return m_choice.GetPesVersion(); }

    QRadioButton* HoopButton(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
    QComboBox* VersionList() const { return m_versions; }

    void accept() override;

private:
    HomeHoopChoice m_choice;
    std::array<QRadioButton*, HomeHoopChoice::kMaxHoops> m_buttons{};
    QButtonGroup* m_group = nullptr;
    QLabel* m_versionLabel = nullptr;
    QComboBox* m_versions = nullptr;
};

} // namespace corvantia
