#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvantia {

/// "Lock Stitch Styles": the five built-in tie styles, each with a picture of the ties it sews at the start of a
/// run; the caller sets the style before it runs and reads it after OK.
class CLockStStyleDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStyleCount = 5;

    explicit CLockStStyleDlg(QWidget* parent = nullptr);

    /// The chosen style 0 to 4; -1 when none is chosen.
    void SetStyle(int style);
    int GetStyle() const { return m_nStyle; }
    QRadioButton& StyleButton(int style) const;
    void accept() override;

private:
    int m_nStyle = -1;
    QButtonGroup* m_styles = nullptr;
};

/// "Monogram": the heights and densities of the first, middle and last letter of a monogram. Values come in and
/// go out in internal points; the dialog shows them in the user's units and holds the heights between 50.8 and
/// 3048 points and the densities between 0 and 100.
class CMonogramDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr double kLowestHeight = 50.8;
    static constexpr double kHighestHeight = 3048.0;
    static constexpr double kHighestDensity = 100.0;

    explicit CMonogramDlg(QWidget* parent = nullptr);

    std::array<double, 3> m_dHeight{1.0, 1.0, 1.0};
    std::array<double, 3> m_dDensity{4.2, 4.2, 4.2};
    bool m_bHeightsLocked = false;

    QLineEdit& HeightEdit(int letter) const { return *m_heights[static_cast<std::size_t>(letter)]; }
    QLineEdit& DensityEdit(int letter) const { return *m_densities[static_cast<std::size_t>(letter)]; }
    int exec() override;
    void accept() override;

private:
    std::array<QLineEdit*, 3> m_heights{};
    std::array<QLineEdit*, 3> m_densities{};
};

/// "Fabric Adjust": the fabric and the range of letter heights for which lettering is adjusted, and whether it
/// is adjusted at all ("Options"/"FabricAdjust").
class CFabricAdjustDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFabricCount = 7;
    static constexpr int kRangeCount = 4;
    /// The bounds of the letter size ranges in internal points.
    static constexpr double kRangeBounds[kRangeCount + 1] = {38.1, 63.5, 127.0, 190.5, 254.0};

    explicit CFabricAdjustDlg(QWidget* parent = nullptr);

    int m_nFabric = -1;
    int m_nLetterRange = -1;
    bool m_bUseFabricAdjust = false;

    QRadioButton& FabricButton(int fabric) const;
    QRadioButton& RangeButton(int range) const;
    QCheckBox& UseCheck() const { return *m_use; }
    QPushButton& OkButton() const { return *m_ok; }
    int exec() override;
    void accept() override;

private:
    void ChooseFabric(int fabric);
    void ChooseRange(int range);
    void SwitchAdjust();
    void EnableChoices(bool enable);

    QButtonGroup* m_fabrics = nullptr;
    QButtonGroup* m_ranges = nullptr;
    QCheckBox* m_use = nullptr;
    QPushButton* m_ok = nullptr;
};

/// The caption of a letter size range in the user's letter-height unit: "0.25 - 0.50 in.", the last one
/// "0.75 - 1.00+ in.".
QString LetterRangeCaption(int range);

} // namespace corvantia
