/*
 * Edits the numbered quick-change presets for density, stitch length and complex fill partition,
 * one row of each per preset. OnSetActive loads m_presets from the host's profile and the defaults
 * on the first activation, ShowValues and UpdateData move values between it and the widgets, and
 * OnApply stores it in the profile if something changed. Partition choices go straight into
 * m_presets, while the densities and lengths wait in their widgets for UpdateData(true).
 */
#include "app/panels/classic/StitchProperties.h"

#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "styles/PrjDefaults.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace corvantia {

/// A density edit whose arrows step the preset's number by a tenth, while the text stays as the user typed it.
class CDensitySpin : public QAbstractSpinBox {
public:
    // The step callback gets true for up and false for down. The page does the arithmetic, so this
    // class holds no number of its own.
    CDensitySpin(QWidget* parent, std::function<void(bool)> step) : QAbstractSpinBox(parent), m_step(std::move(step))
    {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }

    QString Text() const { return lineEdit()->text(); }
    void SetText(const std::string& text) { lineEdit()->setText(QString::fromStdString(text)); }
    // Qt keeps lineEdit() protected; this opens it so that the page can connect to textEdited.
    QLineEdit& Edit() const { return *lineEdit(); }

    // Only the direction is used, so a Page Up, which Qt sends as ten steps, moves the density by
    // one step too.
    void stepBy(int steps) override { m_step(steps > 0); }

protected:
    // Both arrows stay enabled whatever the text is, since the box has no range to compare with.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(bool)> m_step;
};

CStitchProperties::CStitchProperties() : COru4PropertyPage(kPageId, kCaption)
{
    auto* layout = new QVBoxLayout(this);
    auto* density = new QGroupBox("Density", this);
    auto* densityForm = new QFormLayout(density);
    auto* length = new QGroupBox("Stitch Length", this);
    auto* lengthForm = new QFormLayout(length);
    auto* partitions = new QGroupBox("Complex Fill Partition Types", this);
    auto* partitionForm = new QFormLayout(partitions);
    for (int preset = 0; preset < CQuickChangePresets::kCount; ++preset) {
        const auto index = static_cast<std::size_t>(preset);
        const QString number = QString::number(preset + 1);
        auto* spin = new CDensitySpin(density, [this, preset](bool up) {
            // Typed text is read first, so the step starts from what is on screen and ShowValues
            // does not overwrite unsaved entries in the other rows.
            UpdateData(true);
            m_presets.StepDensity(preset, up);
            ShowValues();
            SetModified();
        });
        connect(&spin->Edit(), &QLineEdit::textEdited, this, [this] { SetModified(); });
        m_densities[index] = spin;
        densityForm->addRow("Density " + number + ":", spin);

        auto* lengthBox = new QSpinBox(length);
        connect(lengthBox, &QSpinBox::valueChanged, this, [this] { SetModified(); });
        m_lengths[index] = lengthBox;
        lengthForm->addRow("Stitch Length " + number + ":", lengthBox);

        auto* list = new QComboBox(partitions);
        connect(list, &QComboBox::activated, this, [this, preset](int fill) {
            // The list position is passed as the fill's index. It matches because OnSetActive adds
            // the library's entries in order.
            m_presets.Choose(preset, fill);
            SetModified();
        });
        m_partitions[index] = list;
        partitionForm->addRow("Partition " + number + ":", list);
    }
    layout->addWidget(density);
    layout->addWidget(length);
    layout->addWidget(partitions);
    layout->addStretch();
}

CStitchProperties::~CStitchProperties() = default;

// Counts presets from 0, while the labels count from 1. The return type is Qt's base class because
// CDensitySpin is known only here.
QAbstractSpinBox& CStitchProperties::DensityBox(int preset) const
{
    return *m_densities[static_cast<std::size_t>(preset)];
}

bool CStitchProperties::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // Later activations keep what the user has entered; loading again would discard it.
    if (m_bActivated)
        return true;
    // Stands in when the page context has no defaults, so the loading below works the same either
    // way.
    CPrjDefaults fallback;
    const CPrjDefaults& defaults = PageContext().defaults ? *PageContext().defaults : fallback;
    m_presets.Load(CurrentHost().Profile(), defaults);
    // The floor of 1 keeps the range valid: a limit of 0 gives 1 to 1. Ranges and lists must be
    // ready before ShowValues, since a spin box clamps to its range and a combo box cannot select
    // a missing entry.
    for (QSpinBox* box : m_lengths)
        box->setRange(1, std::max(1, defaults.StitchParams.m_nValue7));
    for (QComboBox* list : m_partitions) {
        list->clear();
        for (const CStandardFill& fill : m_presets.library.Entries())
            list->addItem(QString::fromStdString(fill.name));
    }
    ShowValues();
    m_bActivated = true;
    // setRange may have moved a box off its initial 0, and valueChanged then marked the page
    // modified, so the mark is cleared last.
    SetModified(kUnmodified);
    return true;
}

void CStitchProperties::ShowValues()
{
    for (int preset = 0; preset < CQuickChangePresets::kCount; ++preset) {
        const auto index = static_cast<std::size_t>(preset);
        m_densities[index]->SetText(m_presets.densityTexts[index]);
        // QSpinBox sends valueChanged for setValue as well, and without the blocker merely showing
        // the values would mark the page modified. The other two widgets are connected to signals
        // that only the user triggers.
        const QSignalBlocker quiet(m_lengths[index]);
        m_lengths[index]->setValue(static_cast<int>(m_presets.stitchLengths[index]));
        m_partitions[index]->setCurrentIndex(m_presets.chosen[index]);
    }
}

bool CStitchProperties::UpdateData(bool save)
{
    if (!save) {
        ShowValues();
        return true;
    }
    // Partitions are absent because their handler has already stored them. Densities are taken as
    // raw text without a check, so saving cannot fail here.
    for (int preset = 0; preset < CQuickChangePresets::kCount; ++preset) {
        const auto index = static_cast<std::size_t>(preset);
        m_presets.densityTexts[index] = m_densities[index]->Text().toStdString();
        m_presets.stitchLengths[index] = m_lengths[index]->value();
    }
    return true;
}

bool CStitchProperties::OnApply()
{
    // An untouched page leaves the profile unwritten; the base class's OnApply runs in both cases.
    if (IsModified()) {
        UpdateData(true);
        m_presets.Store(CurrentHost().Profile());
    }
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
