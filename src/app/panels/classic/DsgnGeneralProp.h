#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/DesignValues.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace corvantia {

/// The classic "Design" page: the name of the selected designs and how each repeats, across by a count and
/// spacing or by a number of needles, and down by a repeat kind, a count and spacing.
class CDsgnGeneralProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 1024;
    static constexpr const char* kCaption = "Design";
    static constexpr const char* kHelpTopic = "prop_design.htm";
    static constexpr std::uint32_t kTypeMask = 0x12000001u;
    /// "Wireframe change".
    static constexpr int kApplyHint = 45303;

    CDsgnGeneralProp();

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override { }
    void StoreToDefaults(CPrjDefaults&) override { }
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    /// The designs that stand in the list themselves are edited, not their members.
    void LoadFromList(const std::vector<COutlines*>& list, int& pass) override;
    void StoreToList(const std::vector<COutlines*>& list) override;
    bool UpdateData(bool save) override;

    const CDesignValues& Values() const { return m_values; }
    QLineEdit& NameEdit() const { return *m_name; }
    QComboBox& AcrossList() const { return *m_across; }
    QComboBox& DownList() const { return *m_down; }
    QLineEdit& NeedlesEdit() const { return *m_needles; }
    QLabel& NeedlesLabel() const { return *m_needleText; }
    QLineEdit& CountAcrossEdit() const { return *m_countAcross; }
    QLineEdit& SpacingAcrossEdit() const { return *m_spacingAcross; }
    QLineEdit& CountDownEdit() const { return *m_countDown; }
    QLineEdit& SpacingDownEdit() const { return *m_spacingDown; }
    QCheckBox& PreviewBox() const { return *m_preview; }

private:
    void OnAcross();
    void OnDown();
    void UpdateNeedleText();

    CDesignValues m_values;
    QLineEdit* m_name = nullptr;
    QComboBox* m_across = nullptr;
    QLineEdit* m_needles = nullptr;
    QLabel* m_needleText = nullptr;
    QLineEdit* m_countAcross = nullptr;
    QLineEdit* m_spacingAcross = nullptr;
    QComboBox* m_down = nullptr;
    QLineEdit* m_countDown = nullptr;
    QLineEdit* m_spacingDown = nullptr;
    QCheckBox* m_preview = nullptr;
    /// The controls of a count across, and of the needles, shown in turn.
    std::vector<QWidget*> m_countControls;
    std::vector<QWidget*> m_needleControls;
    std::vector<QWidget*> m_downControls;
};

} // namespace corvantia
