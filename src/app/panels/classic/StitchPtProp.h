#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/StitchPointEdit.h"

class QButtonGroup;
class QRadioButton;
class QSpinBox;

namespace corvantia {

/// The classic "Stitch Point" page: the position of the stitch being edited in one object, typed by number,
/// and whether it is a normal or a jump stitch. Each apply is one undo step.
class CStitchPtProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x10000000;
    static constexpr const char* kCaption = "Stitch Point";

    CStitchPtProp();

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    const StitchPointEdit& Edit() const { return m_edit; }
    QSpinBox& XBox() const { return *m_x; }
    QSpinBox& YBox() const { return *m_y; }
    QRadioButton& KindButton(int kind) const;

private:
    StitchPointEdit m_edit;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QButtonGroup* m_kinds = nullptr;
};

} // namespace corvantia
