#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/ScaleValues.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;

namespace corvantia {

/// The classic "Scale" page: resizes the objects of the page set about the centre of their common rectangle,
/// by a new size or by percentages, and adapts their densities, stitch lengths, column widths and the pull
/// compensation of complex fills; each apply is one undo step.
class CScaleProp : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 8;
    static constexpr std::uint32_t kTypeMask = 0x1000A19Fu;
    /// "Stitches change".
    static constexpr int kApplyHint = 45317;
    static constexpr const char* kCaption = "Scale";

    CScaleProp();

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    const CScaleValues& Values() const { return m_values; }
    const ScaleKinds& Kinds() const { return m_kinds; }
    QLineEdit& WidthEdit() const { return *m_width; }
    QLineEdit& HeightEdit() const { return *m_height; }
    QLineEdit& HorizontalEdit() const { return *m_horizontal; }
    QLineEdit& VerticalEdit() const { return *m_vertical; }
    QCheckBox& ProportionalCheck() const { return *m_proportional; }
    /// The percentage edits of the scale factors, in the order column density, walk and underlay stitch length,
    /// fill density, fill stitch length, column fill density, column fill stitch length.
    QLineEdit& FactorEdit(int index) const { return *m_factors[static_cast<std::size_t>(index)]; }
    QLineEdit& ColumnXEdit() const { return *m_columnX; }
    QLineEdit& ColumnYEdit() const { return *m_columnY; }

protected:
    void ShowValues();
    /// Brings the fields linked to the edits typed in up to date.
    void RunTypedUpdates();
    bool TakeContextSize();
    CScaleValues m_values;

private:
    /// Which of the size and percentage edits were typed in since their linked fields last followed.
    enum Typed { kHorizontalTyped = 1, kVerticalTyped = 2, kWidthTyped = 4, kHeightTyped = 8 };

    void BuildSize(QVBoxLayout& layout);
    void BuildFactors(QVBoxLayout& layout);
    void BuildColumnWidth(QVBoxLayout& layout);
    void EnableByContent();
    /// A size or percentage edit was left: the fields linked to it follow.
    void OnLinkedEditLeft(int typed);
    void OnLockedEdit(QLineEdit& typed, QLineEdit& other);

    ScaleKinds m_kinds;
    int m_typed = 0;
    bool m_showing = false;
    QCheckBox* m_proportional = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_horizontal = nullptr;
    QLineEdit* m_vertical = nullptr;
    QCheckBox* m_expanded = nullptr;
    std::array<QLineEdit*, 6> m_factors{};
    QGroupBox* m_columnGroup = nullptr;
    QLineEdit* m_columnX = nullptr;
    QLineEdit* m_columnY = nullptr;
    QLineEdit* m_columnXOffset = nullptr;
    QLineEdit* m_columnYOffset = nullptr;
    QLineEdit* m_minimumWidth = nullptr;
    QCheckBox* m_lock = nullptr;
    QGroupBox* m_pullGroup = nullptr;
    QLineEdit* m_pullPercent = nullptr;
    QLineEdit* m_pullOffset = nullptr;
};

} // namespace corvantia
