#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/StitchValues.h"

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvantia {

class CExpandedPoint;
class CStitchPreview;

/// The classic "Stitch" page of runs: the stitch type (Normal, Bean, Decorative, Jump or Sequin), the stitch
/// length, retrace with its offset, curve compensation, the bean thickness, and for the pattern kinds the
/// library pattern, its size, spacing and adjustment, the sequin shape, feed direction, colour and
/// compensation, with a sample line sewn in the chosen pattern.
class CStitchProp : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 2;
    /// Walks, decorative walks, vector and complex fills.
    static constexpr std::uint32_t kTypeMask = 0x1102001Fu;
    /// "Stitches change".
    static constexpr int kApplyHint = 45317;
    /// "Walk properties".
    static constexpr int kUndoText = 33430;
    static constexpr const char* kCaption = "Stitch";
    /// Shown once when a pattern kind is chosen while the library offers no decorative stitches.
    static constexpr const char* kNoDecorativeStitches = "No decorative stitches are available.";

    CStitchProp();
    ~CStitchProp() override;

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    const CStitchValues& Values() const { return m_values; }
    QComboBox& TypeList() const { return *m_type; }
    QComboBox& PatternList() const { return *m_pattern; }
    QPushButton& ViewSelectButton() const { return *m_viewSelect; }
    QComboBox& SequinList() const { return *m_sequin; }
    QComboBox& BeanList() const { return *m_bean; }
    QComboBox& FeedList() const { return *m_feed; }
    QLineEdit& LengthEdit() const { return *m_length; }
    QLineEdit& OffsetEdit() const { return *m_offset; }
    QLineEdit& SpacingEdit() const { return *m_spacing; }
    CClassicCheckBox& RetraceCheck() const { return *m_retrace; }
    QLabel& Preview() const { return *m_preview; }
    /// The stitches of the sample line; empty while no pattern is shown.
    const std::vector<CExpandedPoint>& PreviewStitches() const;
    QPushButton& SaveAsDefaultButton() const { return *m_saveAsDefault; }

protected:
    CStitchValues& MutableValues() { return m_values; }
    /// Shows the controls of the stitch type, fills the pattern lists and sews the sample.
    virtual void UpdateControls();
    /// The decorative stitch controls with the sample line, and the sequin rows among them.
    QGroupBox& PatternGroup() const { return *m_patternGroup; }

private:
    void BuildStitchGroup(QVBoxLayout& layout);
    void BuildPatternGroup(QVBoxLayout& layout);
    void ShowValues();
    void FillPatternLists();
    void SelectCurrentPatterns();
    /// "Stitch View/Select...": the library's picture picker for the pattern kind of the stitch type; a choice
    /// there is taken as a choice in the pattern list, which is filled again when entries left the library.
    void OnViewSelect();
    void RefreshPreview(bool resetSpacing);
    void DrawPreview();
    void OnTypeChosen(int index);
    void OnPatternChosen(int index);
    void OnSequinChosen(int index);
    void OnColor();
    void OnEditLeft();
    /// Delete in an open pattern list takes the highlighted pattern out of the library.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DeleteHighlightedPattern(QComboBox& list);
    bool DecorativeAvailable() const;
    std::string ChosenName(const QComboBox& list) const;

    CStitchValues m_values;
    std::unique_ptr<CStitchPreview> m_previewRun;
    bool m_decorativeAvailable = false;
    bool m_showingValues = false;
    QComboBox* m_type = nullptr;
    QLineEdit* m_length = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLabel* m_lengthUnit = nullptr;
    QLabel* m_createdLength = nullptr;
    CClassicCheckBox* m_retrace = nullptr;
    QLineEdit* m_offset = nullptr;
    QLabel* m_offsetLabel = nullptr;
    QLabel* m_offsetUnit = nullptr;
    CClassicCheckBox* m_curve = nullptr;
    QComboBox* m_bean = nullptr;
    QLabel* m_beanLabel = nullptr;
    QGroupBox* m_patternGroup = nullptr;
    QComboBox* m_pattern = nullptr;
    QPushButton* m_viewSelect = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_spacing = nullptr;
    QComboBox* m_autoAdjust = nullptr;
    QWidget* m_sequinRows = nullptr;
    QComboBox* m_sequin = nullptr;
    QComboBox* m_feed = nullptr;
    QPushButton* m_color = nullptr;
    CClassicCheckBox* m_sequinCompensation = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_saveAsDefault = nullptr;
};

} // namespace corvantia
