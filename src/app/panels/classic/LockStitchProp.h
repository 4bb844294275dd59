#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/LockValues.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace corvantia {

/// The classic "Lock / Trim" page: whether objects tie in and off, when, after how long a connector they lock
/// or trim, and with which of the built-in or library ties, how wide and with how many stitches.
class CLockStitchProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 0x2000000;
    /// Every stitch object.
    static constexpr std::uint32_t kTypeMask = 0x1FFFFFFFu;
    /// "Element properties".
    static constexpr int kApplyHint = 45318;
    /// "Lock/Trim properties".
    static constexpr int kUndoText = 36069;
    static constexpr const char* kCaption = "Lock / Trim";

    CLockStitchProp();

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    const CLockValues& Values() const { return m_values; }
    /// The radio button of a choice.
    QAbstractButton& ChoiceButton(int choice) const;
    QComboBox& StyleList(bool tieInEnd) const { return *m_ends[tieInEnd ? 0 : 1].style; }
    QComboBox& CountList(bool tieInEnd) const { return *m_ends[tieInEnd ? 0 : 1].count; }
    QLineEdit& WidthEdit(bool tieInEnd) const { return *m_ends[tieInEnd ? 0 : 1].width; }
    QComboBox& WhenList() const { return *m_when; }
    CClassicCheckBox& TrimCheck() const { return *m_trim; }
    QLineEdit& LockLengthEdit() const { return *m_lockLength; }

private:
    struct EndControls {
        QComboBox* style = nullptr;
        QLineEdit* width = nullptr;
        QComboBox* count = nullptr;
    };
    QWidget* BuildEnd(const char* title, bool tieInEnd);
    void UpdateEnabling();
    /// "...": the style of the end chosen from the lock stitch styles dialog.
    void ChooseStyle(bool tieInEnd);
    TieChoice& Tie(bool tieInEnd) { return tieInEnd ? m_values.tieIn : m_values.tieOff; }

    CLockValues m_values;
    QButtonGroup* m_choices = nullptr;
    QLineEdit* m_lockLength = nullptr;
    QComboBox* m_when = nullptr;
    std::array<EndControls, 2> m_ends;
    CClassicCheckBox* m_trim = nullptr;
    QLineEdit* m_trimLength = nullptr;
};

} // namespace corvantia
