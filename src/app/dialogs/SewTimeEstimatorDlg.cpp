/*
 * Collects a machine, a hoop kind, a speed limit and two charges, and turns them into a sewing
 * time and a cost through EstimateSewTime. The two charge fields are bound to m_per1000 and
 * m_additional, which follow the typing; the other inputs are read from their widgets only when
 * Calculate runs. Without a hoop database exec returns before showing anything, and with a
 * document that has no design objects the inputs are disabled.
 */
#include "app/dialogs/SewTimeEstimatorDlg.h"

#include "document/costs/SewTimeEstimate.h"
#include "hoops/tables/MachineTables.h"
#include "platform/host/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace corvantia {
namespace {

constexpr const char* kNote = "* Business Assistant should be used as an estimator only.  Factors such as color\n"
                              "   change time and trim time may cause the estimated sew time to vary.";
constexpr const char* kHelpTopic = "Business_Assistant.htm";
constexpr const char* kNoTime = "--:--:--";
constexpr int kDefaultMaximumSpeed = 1200;
/// The kinds of hoop whose speed tables a machine has; the list shows them sorted, with flats chosen.
constexpr const char* kCaps = "Caps";
constexpr const char* kFlats = "Flats";

/// A charge as the user may type it: digits, signs and separators only.
bool LooksLikeMoney(const QString& text)
{
    // This checks characters only, so "-" or "1-2" passes here and is turned down later by the
    // number conversion in ChargeEdited.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && c != '-' && c != '.' && c != ',')
            return false;
    return true;
}

} // namespace

// The document is held by reference and the database by pointer, so both must outlive the dialog.
// The database may be null; each use checks for that.
CSewTimeEstimator::CSewTimeEstimator(COru4Doc& document, CHoopDatabase* database, HelpOpener help, QWidget* parent)
    : QDialog(parent), m_document(document), m_database(database), m_help(std::move(help))
{
    setWindowTitle("Business Assistant");
    BuildLayout();
    FillLists();
    // This has to follow BuildLayout, which creates the widgets being disabled. Exit stays
    // enabled, so the dialog can still be closed.
    if (!HasDesignObjects(m_document))
        for (QWidget* input : std::initializer_list<QWidget*>{
                 m_machines, m_hoopKinds, m_additionalCharge, m_chargePer1000, m_maximumSpeed, m_calculate})
            input->setEnabled(false);
}

void CSewTimeEstimator::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    const QString currency = QLocale().currencySymbol();

    auto* input = new QGroupBox(" Calculation Input ", this);
    auto* inputs = new QGridLayout(input);
    m_machines = new QComboBox(input);
    m_hoopKinds = new QComboBox(input);
    m_maximumSpeed = new QLineEdit(QString::number(kDefaultMaximumSpeed), input);
    // The validator keeps out negative speeds, but an empty field is still possible while typing;
    // Calculate reads that as 0.
    m_maximumSpeed->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_maximumSpeed));
    m_additionalCharge = ChargeField(m_additional);
    m_chargePer1000 = ChargeField(m_per1000);
    inputs->addWidget(new QLabel("Machine Type", input), 0, 0);
    inputs->addWidget(m_machines, 0, 1, 1, 2);
    inputs->addWidget(new QLabel("Hoop Type", input), 1, 0);
    inputs->addWidget(m_hoopKinds, 1, 1, 1, 2);
    inputs->addWidget(new QLabel("Maximum Speed", input), 2, 0);
    inputs->addWidget(m_maximumSpeed, 2, 2);
    inputs->addWidget(new QLabel("Charge Per 1000 Stitches", input), 3, 0);
    inputs->addWidget(new QLabel(currency, input), 3, 1);
    inputs->addWidget(m_chargePer1000, 3, 2);
    inputs->addWidget(new QLabel("+ Additional Charge", input), 4, 0);
    inputs->addWidget(new QLabel(currency, input), 4, 1);
    inputs->addWidget(m_additionalCharge, 4, 2);
    layout->addWidget(input);

    auto* results = new QGroupBox(" Estimation Results ", this);
    auto* outputs = new QGridLayout(results);
    m_sewTime = new QLineEdit("00:00:00", results);
    m_totalCost = new QLineEdit(results);
    m_sewTime->setReadOnly(true);
    m_totalCost->setReadOnly(true);
    ShowMoney(*m_totalCost, 0.0);
    outputs->addWidget(new QLabel("Minutes / Seconds:", results), 0, 0);
    outputs->addWidget(m_sewTime, 0, 2);
    outputs->addWidget(new QLabel("Total Cost:", results), 1, 0);
    outputs->addWidget(new QLabel(currency, results), 1, 1);
    outputs->addWidget(m_totalCost, 1, 2);
    layout->addWidget(results);
    layout->addWidget(new QLabel(kNote, this));

    auto* box = new QDialogButtonBox(this);
    m_calculate = box->addButton("Calculate", QDialogButtonBox::ActionRole);
    QPushButton* exit = box->addButton("Exit", QDialogButtonBox::AcceptRole);
    // As the default button, Exit rather than Calculate answers the Enter key while a field has
    // the focus.
    exit->setDefault(true);
    layout->addWidget(box);
    connect(m_calculate, &QPushButton::clicked, this, &CSewTimeEstimator::Calculate);
    connect(box, &QDialogButtonBox::accepted, this, &CSewTimeEstimator::accept);
}

// Ties a new field to one of the charge members. The lambdas keep a reference to value, so it must
// be a member of this dialog and not a local of the caller. Typing updates the value, and leaving
// the field rewrites the text with two decimals.
QLineEdit* CSewTimeEstimator::ChargeField(double& value)
{
    auto* field = new QLineEdit(this);
    ShowMoney(*field, value);
    // textEdited reports only the user's typing, so the setText in ShowMoney does not call
    // ChargeEdited again.
    connect(field, &QLineEdit::textEdited, this, [this, field, &value] { ChargeEdited(*field, value); });
    connect(field, &QLineEdit::editingFinished, this, [this, field, &value] { ShowMoney(*field, value); });
    return field;
}

void CSewTimeEstimator::ChargeEdited(QLineEdit& field, double& value)
{
    const QString text = field.text();
    // Text with a foreign character, or none at all, is replaced by the last good value: with 1.5
    // stored, typing "1.5x" in a locale with a decimal point puts "1.50" back. Text that passes
    // but is not yet a number, such as a lone "-", stays in the field and leaves the value alone.
    if (LooksLikeMoney(text)) {
        bool ok = false;
        const double typed = QLocale().toDouble(text, &ok);
        if (ok)
            value = typed;
        return;
    }
    ShowMoney(field, value);
}

void CSewTimeEstimator::ShowMoney(QLineEdit& field, double value) const
{
    field.setText(QLocale().toString(value, 'f', 2));
}

void CSewTimeEstimator::FillLists()
{
    if (m_database)
        for (const EstimateMachine& machine : SewTimeMachines(*m_database))
            m_machines->addItem(QString::fromStdString(machine.name), machine.machineId);
    m_machines->setCurrentIndex(m_machines->count() > 0 ? 0 : -1);
    // Each row carries its SpeedTableType as a number, which Calculate casts back. Row 1, chosen
    // below, is Flats because Caps is added first.
    m_hoopKinds->addItem(kCaps, static_cast<int>(SpeedTableType::Caps));
    m_hoopKinds->addItem(kFlats, static_cast<int>(SpeedTableType::Flats));
    m_hoopKinds->setCurrentIndex(1);
}

int CSewTimeEstimator::exec()
{
    if (!m_database)
        return QDialog::Rejected;
    return QDialog::exec();
}

// Charges come from the bound members, everything else from the widgets. Both result fields keep
// their old contents when the estimator reports that it made no estimate.
void CSewTimeEstimator::Calculate()
{
    if (!m_database)
        return;
    SewTimeRequest request;
    // Machine id 0 stands in when the list is empty.
    request.machineId = m_machines->currentIndex() >= 0 ? m_machines->currentData().toInt() : 0;
    request.speedTable = static_cast<SpeedTableType>(m_hoopKinds->currentData().toInt());
    request.maximumSpeed = m_maximumSpeed->text().toInt();
    // A negative charge can be typed but counts as nothing: -2.5 becomes 0 here, and the field is
    // rewritten to show the value that is really used.
    m_per1000 = std::max(0.0, m_per1000);
    m_additional = std::max(0.0, m_additional);
    ShowMoney(*m_chargePer1000, m_per1000);
    ShowMoney(*m_additionalCharge, m_additional);
    request.costPer1000 = m_per1000;
    request.additionalCharge = m_additional;

    SewTimeResult result;
    {
        // The block ends the wait cursor's life right after the estimate, before a warning can be
        // shown.
        WaitCursor wait;
        result = EstimateSewTime(m_document, *m_database, request);
    }
    if (!result.estimated)
        return;
    // A result can lack a time and still carry a cost, so dashes replace the time while the cost
    // is shown as usual.
    m_sewTime->setText(result.seconds ? QString::fromStdString(SewTimeText(*result.seconds)) : kNoTime);
    ShowMoney(*m_totalCost, result.cost);
    if (!result.problem.empty())
        CurrentPrompts().Tell(result.problem, PromptIcon::Warning);
}

void CSewTimeEstimator::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed only when a help opener was given; every other key goes on to QDialog, which
    // handles Escape and Enter.
    if (event->key() == Qt::Key_F1 && m_help) {
        m_help(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvantia
