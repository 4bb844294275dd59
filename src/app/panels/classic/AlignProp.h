#pragma once

#include "app/panels/classic/ClassicPage.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace corvantia {

/// The classic "Align" page: aligns the page set's objects (or the designs of the project) to an edge or a
/// centre and spaces them evenly. It loads nothing; each opening starts with nothing chosen.
class CAlignProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x40000000;
    static constexpr const char* kCaption = "Align";

    CAlignProp();

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    QRadioButton& AlignmentButton(int choice) const;
    QCheckBox& SpaceHorizontally() const { return *m_spaceHorizontally; }
    QCheckBox& SpaceVertically() const { return *m_spaceVertically; }

private:
    void EnableControls(bool align, bool space);

    QButtonGroup* m_alignments = nullptr;
    QCheckBox* m_spaceHorizontally = nullptr;
    QCheckBox* m_spaceVertically = nullptr;
};

} // namespace corvantia
