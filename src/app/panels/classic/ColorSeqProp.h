#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "colors/ColorInfo.h"
#include "document/pages/PageContext.h"

#include <vector>

class QLabel;
class QLineEdit;

namespace corvantia {

class COru4Doc;
class CVrAdvCheckerCtrl;

/// The colour sequence of a design: its colour steps in sewing order as colour cells, the chosen step's number and
/// thread, and the project palette's colours, of which a click gives the chosen step its thread. Apply recolours
/// the steps that changed as one undo step.
class CColorSeqProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0, 0x800);
    static constexpr const char* kCaption = "Color Sequence";

    explicit CColorSeqProp(COru4Doc& document);

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;

    /// Chooses colour step `number` (1-based), as a click on its cell does; a number outside the steps is ignored.
    void SetStepNumber(int number);
    int StepNumber() const { return m_step; }
    /// The chosen step takes palette colour `index`.
    void TakePaletteColor(int index);

    const std::vector<CColorInfo>& Steps() const { return m_steps; }
    CVrAdvCheckerCtrl& StepCells() const { return *m_stepCells; }
    CVrAdvCheckerCtrl& PaletteCells() const { return *m_paletteCells; }
    const QLabel& StepThread() const { return *m_stepThread; }

private:
    void Load();
    void ShowSteps();

    COru4Doc& m_document;
    std::vector<CColorInfo> m_steps;
    std::vector<CColorInfo> m_palette;
    int m_step = 1;
    CVrAdvCheckerCtrl* m_stepCells = nullptr;
    QLineEdit* m_stepNumber = nullptr;
    QLabel* m_stepThread = nullptr;
    CVrAdvCheckerCtrl* m_paletteCells = nullptr;
};

} // namespace corvantia
