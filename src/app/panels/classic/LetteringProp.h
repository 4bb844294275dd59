#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/LetteringValues.h"

#include <QDialog>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace corvantia {

class CAlphabetPreview;
class CLettering;
class SettingsProfile;

/// The classic "Lettering" page: the text of the selected letterings or of the lettering defaults, its alphabet,
/// letter size, slant and stitch length, how letters connect and stand on their baseline, and in which order
/// they are sewn. Apply rebuilds the letterings.
class CLetteringProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 4096;
    static constexpr std::uint32_t kTypeMask = 0x10000100u;
    /// "Wireframe change".
    static constexpr int kApplyHint = 45303;
    static constexpr const char* kCaption = "Lettering";
    /// The pages whose values a lettering style carries besides the lettering page's.
    static constexpr std::uint32_t kColumnPageId = 16;
    static constexpr std::uint32_t kLockStitchPageId = 0x2000000;
    static constexpr std::uint32_t kFillPageId = 0x20;

    CLetteringProp();

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    /// An empty text is refused: the user is asked for one.
    bool CanApply() override;
    bool UpdateData(bool save) override;
    /// Applies, then keeps whether "Use Previous Settings" is on and, when it is, the settings just applied.
    bool OnApply() override;
    /// The alphabet preview moves with the sheet.
    void OnSheetMove(int x, int y) override;

    const CLetteringValues& Values() const { return m_values; }
    QPlainTextEdit& TextEdit() const { return *m_text; }
    QComboBox& AlphabetBox() const { return *m_alphabet; }
    QComboBox& BaselineBox() const { return *m_baseline; }
    QPushButton& TrueTypeButton() const { return *m_trueType; }
    QCheckBox& GroupNamesCheck() const { return *m_groupNamesOn; }
    QPushButton& GroupNamesButton() const { return *m_groupNames; }
    QCheckBox& MonogramCheck() const;
    QPushButton& MonogramButton() const { return *m_monogramSizes; }
    QPushButton& FabricAdjustButton() const { return *m_fabricAdjust; }
    QCheckBox& UsePreviousCheck() const;
    QLineEdit& HeightEdit() const { return *m_height; }
    /// The floating preview of the text in the alphabet, shown while the text is typed or the list is open.
    CAlphabetPreview& Preview() const { return *m_preview; }
    QCheckBox& AutoBordersCheck() const;
    QPushButton& AutoBordersButton() const { return *m_autoBorders; }
    /// Puts a control character at the caret of the text edit, as the buttons and F6 to F9 do.
    void InsertSpecialCharacter(char16_t code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// When focus on the text shows the preview: not the focus it takes as the page opens.
    enum class PreviewFocus { kNormal, kFirst };

    QWidget* BuildTextGroup();
    CAlphabetIdentifier AlphabetAt(int index) const;
    void ShowPreview();
    QWidget* BuildLetterGroup();
    QWidget* BuildBaselineGroup();
    QWidget* BuildOrderGroup();
    QWidget* BuildButtonRow();
    QLineEdit* AddLength(QFormLayout& form, const char* label, int unitKind);
    QToolButton* AddChoice(QButtonGroup& group, QLayout& layout, const QString& text, int value);
    void FillAlphabetBox();
    void ChooseAlphabet();
    void ShowAlphabetKind();
    void ShowConnections();
    void ShowBaselineControls();
    void ChangeBaseline();
    void ChangeHeight();
    void OpenSpacing();
    void OpenTrueType();
    /// The one lettering whose text the page edits; null for the defaults, several letterings or letters.
    CLettering* PageLettering() const;
    void ShowGroupNames();
    void SwitchGroupNames();
    void OpenGroupNames();
    void OpenStyles();
    /// "..." beside "Monogram": the heights and densities of the monogram's letters.
    void ShowMonogramButton();
    void OpenMonogram();
    /// "Fabric Adjust...": the fabric and letter size range the lettering is made for.
    void OpenFabricAdjust();
    /// The sheet's column page takes the density, width adjustment and underlay of the chosen fabric and size.
    void AdjustColumnPageToFabric();
    /// Loads the settings of the lettering applied last when "Use Previous Settings" is on and some are kept.
    bool LoadLastSettings();
    void RememberLastSettings(SettingsProfile& profile);
    /// "..." beside "Auto Borders On": the kind, size and underlay of the borders round the letters.
    void OpenAutoBorders();
    /// The column and lock stitch pages of the sheet, which a lettering style holds the values of too.
    std::vector<COru4PropertyPage*> StyledSiblings();
    void OpenCodeSheet();

    CLetteringValues m_values;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_alphabet = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QPushButton* m_trueType = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_slant = nullptr;
    QLineEdit* m_stitchLength = nullptr;
    QComboBox* m_connections = nullptr;
    QComboBox* m_baseline = nullptr;
    QLineEdit* m_radius = nullptr;
    QLineEdit* m_angle = nullptr;
    QRadioButton* m_clockwise = nullptr;
    QRadioButton* m_counterClockwise = nullptr;
    QWidget* m_arcControls = nullptr;
    QButtonGroup* m_justification = nullptr;
    QButtonGroup* m_horizontalOrder = nullptr;
    QButtonGroup* m_verticalOrder = nullptr;
    CClassicCheckBox* m_monogram = nullptr;
    QPushButton* m_monogramSizes = nullptr;
    QPushButton* m_fabricAdjust = nullptr;
    CClassicCheckBox* m_groupNamesOn = nullptr;
    QPushButton* m_groupNames = nullptr;
    CClassicCheckBox* m_autoBordersOn = nullptr;
    QPushButton* m_autoBorders = nullptr;
    /// "Use Previous Settings" as the profile had it when the page was made.
    bool m_usePreviousSettings = false;
    QCheckBox* m_usePrevious = nullptr;
    CAlphabetPreview* m_preview = nullptr;
    PreviewFocus m_previewFocus = PreviewFocus::kFirst;
    bool m_listOpen = false;
};

/// The "Spacing" dialog of the lettering page: line, horizontal and vertical spacing, automatic kerning with
/// its white space, and the word space with its default switch. It edits a copy of the page's values and gives
/// them back on OK.
class CLetterSpacingProp final : public QDialog {
public:
    CLetterSpacingProp(const CLetteringValues& values, QWidget* parent);
    /// The values as the dialog left them; only meaningful after OK.
    const CLetteringValues& Values() const { return m_values; }

private:
    void accept() override;
    void ShowEnabledEdits();

    CLetteringValues m_values;
    QLineEdit* m_line = nullptr;
    QLineEdit* m_horizontal = nullptr;
    QLineEdit* m_vertical = nullptr;
    QLineEdit* m_autoKernSpace = nullptr;
    QLineEdit* m_wordSpace = nullptr;
    CClassicCheckBox* m_autoKern = nullptr;
    CClassicCheckBox* m_useDefault = nullptr;
};

} // namespace corvantia
