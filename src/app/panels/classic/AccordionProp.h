#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/EffectsValues.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class CAccordionView;

/// The classic "Effects" page of columns: the random edge and its width, and the custom density curve, a
/// preset or one drawn in the curve view between a minimum and a maximum density, optionally inverted and
/// blended.
class CAccordionProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 0x4000;
    static constexpr std::uint32_t kTypeMask = 0x1000011Eu;
    /// "Stitches change".
    static constexpr int kApplyHint = 45317;
    /// "Special Effects".
    static constexpr int kUndoText = 36316;
    static constexpr const char* kCaption = "Effects";
    static constexpr int kViewWidth = 300;
    static constexpr int kViewHeight = 150;

    CAccordionProp();

    bool IsPageSkipped() const override;
    bool OnApply() override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    const CEffectsValues& Values() const { return m_values; }
    QComboBox& CurveList() const { return *m_curves; }
    CClassicCheckBox& InvertCheck() const { return *m_invert; }
    CAccordionView& View() const { return *m_view; }
    QLineEdit& MinimumEdit() const { return *m_minimum; }
    QLineEdit& MaximumEdit() const { return *m_maximum; }
    QComboBox& EdgeList() const { return *m_edge; }
    QLabel& CurrentPointLabel() const { return *m_currentPoint; }

private:
    /// Puts the type into the curve list when missing and selects it; the special types lock what they must.
    void AddCurveItem(int type);
    void OnCurveChosen();
    void ShowCurrentPoint(const CurvePoint* point);
    void RemoveItem(int type);

    CEffectsValues m_values;
    QComboBox* m_curves = nullptr;
    CClassicCheckBox* m_invert = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_minimum = nullptr;
    QLabel* m_maximumEcho = nullptr;
    QLabel* m_minimumEcho = nullptr;
    CAccordionView* m_view = nullptr;
    QLabel* m_currentPoint = nullptr;
    QComboBox* m_edge = nullptr;
    QLineEdit* m_edgeWidth = nullptr;
    CClassicCheckBox* m_autoBlend = nullptr;
    QPushButton* m_saveAsDefault = nullptr;
};

} // namespace corvantia
