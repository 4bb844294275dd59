/*
 * Shows a design's colour steps and lets the user give each another thread from the project
 * palette. Load copies the document's sequence and palette into m_steps and m_palette. A click on
 * a step cell chooses m_step, and a click on a palette cell changes that step in the copy only.
 * The document sees the change when OnApply hands the whole sequence over.
 */
#include "app/panels/classic/ColorSeqProp.h"

#include "app/panels/classic/TavorSettingsProp.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvantia {

namespace {

std::vector<std::int32_t> CellColors(const std::vector<CColorInfo>& threads)
{
    std::vector<std::int32_t> colors;
    colors.reserve(threads.size());
    for (const CColorInfo& thread : threads)
        colors.push_back(thread.m_nColor);
    return colors;
}

} // namespace

CColorSeqProp::CColorSeqProp(COru4Doc& document) : COru4PropertyPage(kPageId, kCaption), m_document(document)
{
    auto* layout = new QVBoxLayout(this);

    auto* steps = new QGroupBox("Color Steps", this);
    auto* stepsLayout = new QVBoxLayout(steps);
    auto* number = new QHBoxLayout;
    m_stepNumber = new QLineEdit(steps);
    m_stepNumber->setReadOnly(true);
    m_stepNumber->setMaximumWidth(60);
    m_stepThread = new QLabel(steps);
    number->addWidget(new QLabel("Color #", steps));
    number->addWidget(m_stepNumber);
    number->addWidget(m_stepThread, 1);
    stepsLayout->addLayout(number);
    m_stepCells = new CVrAdvCheckerCtrl(steps);
    // Cells count from 0 and steps from 1, so a click on cell 0 chooses step 1.
    m_stepCells->SetCellClicked([this](int cell) { SetStepNumber(cell + 1); });
    stepsLayout->addWidget(m_stepCells);
    stepsLayout->addWidget(new QLabel("Click a color step, then the color it is to sew.", steps));
    layout->addWidget(steps, 1);

    auto* palette = new QGroupBox("Colors", this);
    auto* paletteLayout = new QVBoxLayout(palette);
    m_paletteCells = new CVrAdvCheckerCtrl(palette);
    m_paletteCells->SetCellClicked([this](int cell) { TakePaletteColor(cell); });
    paletteLayout->addWidget(m_paletteCells);
    layout->addWidget(palette, 1);
}

// Only the first activation loads; a later one keeps the changes made on the page and not yet
// applied.
bool CColorSeqProp::OnSetActive()
{
    if (!m_bActivated)
        Load();
    m_bActivated = true;
    return COru4PropertyPage::OnSetActive();
}

void CColorSeqProp::Load()
{
    m_steps = m_document.GetColorSequence();
    m_palette.clear();
    if (const COru4Palette* palette = m_document.GetProjectPalette())
        for (int index = 0; index < palette->GetNumColors(); ++index) {
            CColorInfo colour;
            // A colour that cannot be read is left out, so a cell's index is a place in m_palette
            // and may differ from the palette's own index.
            if (palette->GetColorInfo(index, colour))
                m_palette.push_back(colour);
        }
    m_paletteCells->SetColors(CellColors(m_palette));
    m_step = m_steps.empty() ? 0 : 1;
    ShowSteps();
}

void CColorSeqProp::ShowSteps()
{
    m_stepCells->SetColors(CellColors(m_steps));
    m_stepNumber->setText(m_step > 0 ? QString::number(m_step) : QString());
    m_stepThread->setText(
        m_step > 0 ? QString::fromStdString(m_steps[static_cast<std::size_t>(m_step - 1)].FormatText()) : QString());
}

void CColorSeqProp::SetStepNumber(int number)
{
    if (number < 1 || number > static_cast<int>(m_steps.size()))
        return;
    m_step = number;
    ShowSteps();
}

void CColorSeqProp::TakePaletteColor(int index)
{
    if (m_step < 1 || index < 0 || index >= static_cast<int>(m_palette.size()))
        return;
    CColorInfo& step = m_steps[static_cast<std::size_t>(m_step - 1)];
    if (step.IsEqual(m_palette[static_cast<std::size_t>(index)]))
        return;
    // The colour index belongs to the step, not to the thread, so it is kept across the copy that
    // overwrites the whole entry.
    const int place = step.m_nColorIndex;
    step = m_palette[static_cast<std::size_t>(index)];
    step.m_nColorIndex = place;
    ShowSteps();
    SetModified();
}

bool CColorSeqProp::OnApply()
{
    // Before the first activation m_steps is still empty and must not replace the document's
    // sequence.
    if (m_bActivated && m_document.SetColorSequence(m_steps))
        m_steps = m_document.GetColorSequence();
    ShowSteps();
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
