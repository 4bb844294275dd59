/*
 * Keeps three linked groups of fields, the factors, the rates and the new totals, in step with one
 * cost estimate. An edit in one group goes into m_estimate, which recalculates, and then just the
 * other fields are rewritten, so the text being typed is left alone. While the user types,
 * unusable input is passed over silently; Apply and OK read the fields strictly and show a
 * message. Once factors have been applied, the statistics are gathered again from the document.
 */
#include "app/dialogs/ScaleFactorsDlg.h"

#include "document/Oru4Doc.h"
#include "platform/host/Prompts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

// The order has to match the Factor enum and the pointer list in FactorValue, since one index
// serves all three; a swapped entry would put a label beside another factor's field.
constexpr const char* kFactorLabels[CScaleFactorsDlg::kFactorCount]
    = {"Column Density:", "Walk/Underlay Stitch Length:", "Fill Density:", "Fill Stitch Length:",
        "Column Fill Density:", "Column Fill Stitch Length:"};
/// A rate is taken when it moves by at least half a cent, the new cost when it moves by more.
constexpr double kSmallestChange = 0.005;

QString Money(double value)
{
    return QString::asprintf("%01.2f", value);
}

// Gives a reference into the passed factors, so callers both read and write through it. The index
// must be 0 to 5.
int& FactorValue(CostFactorPercents& factors, int index)
{
    int* values[] = {&factors.columnDensity, &factors.walkLength, &factors.fillDensity, &factors.fillLength,
        &factors.columnFillDensity, &factors.columnFillLength};
    return *values[index];
}

void ShowCheckMessage(const char* text, QLineEdit& edit)
{
    CurrentPrompts().Ask({text, PromptButtons::Ok, PromptIcon::Warning, 0, {}});
    // The field gets the focus with its text selected, so the next keystroke replaces what was
    // refused.
    edit.setFocus();
    edit.selectAll();
}

// Blanks around the number are ignored, but an empty field or "12.5" fails. On failure value keeps
// what it held.
bool ReadInt(QLineEdit& edit, int& value)
{
    bool ok = false;
    const int read = edit.text().trimmed().toInt(&ok);
    if (!ok) {
        ShowCheckMessage("Please enter an integer.", edit);
        return false;
    }
    value = read;
    return true;
}

bool ReadDouble(QLineEdit& edit, double& value)
{
    bool ok = false;
    const double read = edit.text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(read)) {
        ShowCheckMessage("Please enter a number.", edit);
        return false;
    }
    value = read;
    return true;
}

/// The number a field holds while the user types, or false when it holds none yet.
bool TypedInt(const QLineEdit& edit, int& value)
{
    bool ok = false;
    value = edit.text().trimmed().toInt(&ok);
    return ok;
}

// Unlike ReadDouble this writes value even on failure (0.0 for text that does not parse), so
// callers test the result before they use the number.
bool TypedDouble(const QLineEdit& edit, double& value)
{
    bool ok = false;
    value = edit.text().trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// The fields must exist before they are connected and filled. GatherStatistics leaves the two rate
// fields alone, so the closing ShowCosts(true) is what fills them.
CScaleFactorsDlg::CScaleFactorsDlg(COru4Doc& document, QWidget* parent) : QDialog(parent), m_document(document)
{
    setWindowTitle(tr("Cost Factors"));
    BuildLayout();
    Connect();
    GatherStatistics();
    ShowCosts(true);
}

void CScaleFactorsDlg::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Scale Factors"), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < kFactorCount; ++i) {
        m_factors[i] = new QLineEdit(group);
        m_factors[i]->setObjectName(QStringLiteral("factor%1").arg(i));
        grid->addWidget(new QLabel(tr(kFactorLabels[i]), group), i, 0);
        grid->addWidget(m_factors[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), group), i, 2);
    }
    layout->addWidget(group);

    auto* rates = new QGridLayout;
    m_costPer1000 = new QLineEdit(this);
    m_charge = new QLineEdit(this);
    rates->addWidget(new QLabel(tr("Cost Per 1000 Stitches:"), this), 0, 0);
    rates->addWidget(m_costPer1000, 0, 1);
    rates->addWidget(new QLabel(tr("Additional Charge:"), this), 1, 0);
    rates->addWidget(m_charge, 1, 1);
    layout->addLayout(rates);

    auto* table = new QGridLayout;
    table->addWidget(new QLabel(tr("Current"), this), 0, 1);
    table->addWidget(new QLabel(tr("New\n(Approximate)"), this), 0, 2);
    m_currentStitches = new QLabel(this);
    m_newStitches = new QLineEdit(this);
    m_currentCost = new QLabel(this);
    m_newCost = new QLineEdit(this);
    table->addWidget(new QLabel(tr("Number Stitches:"), this), 1, 0);
    table->addWidget(m_currentStitches, 1, 1);
    table->addWidget(m_newStitches, 1, 2);
    table->addWidget(new QLabel(tr("Cost:"), this), 2, 0);
    table->addWidget(m_currentCost, 2, 1);
    table->addWidget(m_newCost, 2, 2);
    layout->addLayout(table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A click on an ApplyRole button sends neither accepted nor rejected, so Connect wires the
    // button itself and the dialog stays open.
    m_apply = buttons->addButton(tr("Apply"), QDialogButtonBox::ApplyRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CScaleFactorsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CScaleFactorsDlg::Connect()
{
    // Only what the user types counts as a change: the dialog's own writing into a field sends no edit.
    connect(m_costPer1000, &QLineEdit::textEdited, this, &CScaleFactorsDlg::OnRateEdited);
    connect(m_charge, &QLineEdit::textEdited, this, &CScaleFactorsDlg::OnRateEdited);
    connect(m_newCost, &QLineEdit::textEdited, this, &CScaleFactorsDlg::OnNewCostEdited);
    connect(m_newStitches, &QLineEdit::textEdited, this, &CScaleFactorsDlg::OnNewStitchesEdited);
    // The index is captured by value, so each field keeps its own after the loop has moved on.
    for (int i = 0; i < kFactorCount; ++i)
        connect(m_factors[i], &QLineEdit::textEdited, this, [this, i] { OnFactorEdited(static_cast<Factor>(i)); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
}

// Runs at the start and again after factors were applied. One flag governs both fill fields and
// another both column fill fields; the texts come last because they show what the estimate has
// just worked out.
void CScaleFactorsDlg::GatherStatistics()
{
    m_estimate.GatherStatistics(m_document);
    const EnabledFactors enabled = m_estimate.Enabled();
    m_factors[kWalkLength]->setEnabled(enabled.walkLength);
    m_factors[kColumnDensity]->setEnabled(enabled.columnDensity);
    m_factors[kColumnFillDensity]->setEnabled(enabled.columnFill);
    m_factors[kColumnFillLength]->setEnabled(enabled.columnFill);
    m_factors[kFillDensity]->setEnabled(enabled.fill);
    m_factors[kFillLength]->setEnabled(enabled.fill);
    ShowFactors();
    m_currentStitches->setText(QString::number(m_estimate.Counts().total));
    ShowNewStitches();
    ShowCosts(false);
}

// The rates are written only on request: rewriting them during an edit would turn a half-typed "2"
// into "2.00" and move the cursor.
void CScaleFactorsDlg::ShowCosts(bool withRates)
{
    if (withRates) {
        m_charge->setText(Money(m_estimate.additionalCharge));
        m_costPer1000->setText(Money(m_estimate.costPer1000));
    }
    m_currentCost->setText(Money(m_estimate.currentCost));
    m_newCost->setText(Money(m_estimate.newCost));
}

void CScaleFactorsDlg::ShowFactors()
{
    for (int i = 0; i < kFactorCount; ++i)
        m_factors[i]->setText(QString::number(FactorValue(m_estimate.factors, i)));
}

void CScaleFactorsDlg::ShowNewStitches()
{
    m_newStitches->setText(QString::number(m_estimate.newStitches));
}

void CScaleFactorsDlg::OnRateEdited()
{
    double rate = 0.0;
    double charge = 0.0;
    // An edit in either rate field reads both, and one that is not usable yet does not hold back
    // the other. With a stored rate of 1.00, typing 1.004 moves it by 0.004 and is ignored, while
    // 1.25 is taken.
    const bool rateTyped = TypedDouble(*m_costPer1000, rate) && rate > 0.0
        && std::fabs(rate - m_estimate.costPer1000) >= kSmallestChange;
    // A charge of nothing is a charge too: it takes the charge off again.
    const bool chargeTyped = TypedDouble(*m_charge, charge) && charge >= 0.0
        && std::fabs(charge - m_estimate.additionalCharge) >= kSmallestChange;
    if (!rateTyped && !chargeTyped)
        return;
    if (rateTyped)
        m_estimate.costPer1000 = rate;
    if (chargeTyped)
        m_estimate.additionalCharge = charge;
    m_estimate.UpdateCosts();
    ShowCosts(false);
}

void CScaleFactorsDlg::OnNewCostEdited()
{
    double cost = 0.0;
    // With a new cost of 12.50, typing 12.503 changes nothing, while 12.60 solves the factors
    // again.
    if (!TypedDouble(*m_newCost, cost) || !(cost > 0.0) || std::fabs(cost - m_estimate.newCost) <= kSmallestChange)
        return;
    m_estimate.TargetCost(cost);
    // The costs are not shown again here, as that would replace the text the user is typing.
    ShowFactors();
    ShowNewStitches();
}

void CScaleFactorsDlg::OnNewStitchesEdited()
{
    int stitches = 0;
    if (!TypedInt(*m_newStitches, stitches) || stitches <= 0 || stitches == m_estimate.newStitches)
        return;
    m_estimate.TargetStitches(stitches);
    // The stitch field is the one being typed in, so only the factors and the costs are rewritten.
    ShowFactors();
    ShowCosts(false);
}

void CScaleFactorsDlg::OnFactorEdited(Factor factor)
{
    int value = 0;
    // This refers into the estimate's own factors, so the assignment below changes what the
    // estimate holds, with no copying back.
    int& stored = FactorValue(m_estimate.factors, factor);
    if (!TypedInt(*m_factors[factor], value) || value <= 0 || value == stored)
        return;
    stored = value;
    m_estimate.EstimateStitches();
    ShowNewStitches();
    ShowCosts(false);
}

// Stops at the first field that fails, so the user sees one message at a time. Factors read before
// that field are already stored by then.
bool CScaleFactorsDlg::TakeFields()
{
    for (int i = 0; i < kFactorCount; ++i) {
        int value = 0;
        if (!ReadInt(*m_factors[i], value))
            return false;
        // A factor of nothing is not taken: the last one above it stays.
        if (value > 0)
            FactorValue(m_estimate.factors, i) = value;
    }
    // The last four fields are only checked: their numbers are dropped, because the edit handlers
    // have already put usable ones into the estimate.
    int stitches = 0;
    double money = 0.0;
    return ReadInt(*m_newStitches, stitches) && ReadDouble(*m_charge, money) && ReadDouble(*m_costPer1000, money)
        && ReadDouble(*m_newCost, money);
}

// The result tells whether the fields passed the check. What ApplyCostFactors returns decides only
// whether the statistics are gathered again.
bool CScaleFactorsDlg::OnApply()
{
    if (!TakeFields())
        return false;
    if (ApplyCostFactors(m_document, m_estimate.Mode(), m_estimate.factors))
        GatherStatistics();
    return true;
}

// OK applies the factors first, and a field that fails the check keeps the dialog open.
void CScaleFactorsDlg::accept()
{
    if (OnApply())
        QDialog::accept();
}

} // namespace corvantia
