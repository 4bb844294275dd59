/*
 * Shows the optimiser's parameters in Qt widgets and passes the user's changes to the dialog
 * model. TakeValues copies the widgets into m_values, the model judges that copy, and Validate
 * shows the verdict and writes m_values back to the widgets. Start, Exit and the Options command
 * begin with TakeValues as well. A typed number reaches m_values only when it lies within its
 * limits, so the model sees the last accepted one. StartThDialog runs the dialog for callers that
 * use a plain C function.
 */
#include "tools/threadoptimiser/dialog/ThOptimizerDialog.h"

#include "tools/threadoptimiser/ThOptiDLL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace corvantia::thopti {

namespace {

// Both bounds are inclusive.
struct Limits {
    int low;
    int high;
};
// These limits apply to a typed number by itself; whether the range also lies below the enable
// range is checked by the model.
constexpr Limits kRangeLimits = {1, 50};
constexpr Limits kThLimits = {1, 255};
constexpr Limits kPsLimits = {1, 255};
constexpr Limits kEnableRangeLimits = {0, 250};
constexpr int kProgressSteps = 100;
constexpr unsigned long kProgressPauseMs = 5;

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

/// Reads a whole number from an edit within its limits; tells the user the limits and answers false otherwise.
bool TakeNumber(QWidget* parent, QLineEdit* edit, Limits limits, int& value)
{
    // The caller's value is written only on success, so a refusal keeps the previous number. Empty
    // text or "12a" leaves ok false and gets the same message as a number outside the limits.
    bool ok = false;
    const int number = edit->text().trimmed().toInt(&ok);
    if (ok && number >= limits.low && number <= limits.high) {
        value = number;
        return true;
    }
    QMessageBox::warning(parent, parent->windowTitle(),
        QStringLiteral("Please enter an integer between %1 and %2.").arg(limits.low).arg(limits.high));
    edit->setFocus();
    edit->selectAll();
    return false;
}

} // namespace

// m_values is filled from m_model, so m_model has to stay declared before it in the class. Build
// has to run before the calls after it, as they use the widget pointers it sets.
ThOptimizerDialog::ThOptimizerDialog(const std::string& argument, QWidget* parent)
    : QDialog(parent), m_model(argument), m_values(m_model.InitialValues())
{
    setWindowTitle(QString::fromStdString(m_model.Title()));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Build();
    ShowValues();
    EnableByChecks();
    Validate();
}

QLineEdit* ThOptimizerDialog::NumberEdit()
{
    auto* edit = new QLineEdit(this);
    // Three characters are enough for the largest limit of these edits, 255.
    edit->setMaxLength(3);
    // Validate is skipped for a refused number, because it would replace the typed text with the
    // last accepted number before the user can correct it.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (TakeValues())
            Validate();
    });
    return edit;
}

void ThOptimizerDialog::Build()
{
    auto* menu = new QMenuBar(this);
    QMenu* extras = menu->addMenu(Text("&Extras"));
    extras->addAction(Text("&Options"), this, [this] { ShowOptions(); });
    QMenu* help = menu->addMenu(Text("&Help"));
    help->addAction(Text("&About TH-Optimizer"), this, [this] { ShowAbout(); });

    m_th = new QCheckBox(Text("&TH-value"), this);
    m_ps = new QCheckBox(Text("&PS-value"), this);
    m_stitchType = new QCheckBox(Text("&Stitch type "), this);
    m_pragma = new QCheckBox(Text("PRAGMA 97"), this);
    m_range = NumberEdit();
    m_thValue = NumberEdit();
    m_psValue = NumberEdit();
    m_stitches = new QComboBox(this);
    m_stitches->addItems({Text("BSTI"), Text("QSTI"), Text("STI")});
    // The clicked signal comes from user actions and not from setChecked, so ShowValues can set
    // the boxes from within Validate without starting this handler again.
    for (QCheckBox* check : {m_th, m_ps, m_stitchType, m_pragma})
        connect(check, &QCheckBox::clicked, this, [this] {
            if (TakeValues())
                EnableByChecks();
            Validate();
        });

    auto* exit = new QPushButton(Text("&Exit"), this);
    // The accept slot ends in done, where the numbers are checked before the dialog closes.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    m_start = new QPushButton(Text("Start &optimization "), this);
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { StartOptimization(); });
    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, kProgressSteps);
    m_progress->setValue(0);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Text("Range of optimization:"), this), 0, 0);
    grid->addWidget(m_range, 0, 1);
    grid->addWidget(m_th, 1, 0);
    grid->addWidget(m_thValue, 1, 1);
    grid->addWidget(m_ps, 2, 0);
    grid->addWidget(m_psValue, 2, 1);
    grid->addWidget(m_stitchType, 3, 0);
    grid->addWidget(m_stitches, 3, 1);
    grid->addWidget(m_pragma, 4, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(grid);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
}

// The check boxes and the stitch name are taken first and stay taken even when a number is
// refused.
bool ThOptimizerDialog::TakeValues()
{
    m_values.th = m_th->isChecked();
    m_values.ps = m_ps->isChecked();
    m_values.stitchType = m_stitchType->isChecked();
    m_values.pragma = m_pragma->isChecked();
    m_values.stitchName = m_stitches->currentText().toStdString();
    // The chain stops at the first refused number, so one message appears at a time, and the
    // numbers before it are already stored. The TH and PS numbers must be within their limits even
    // while their boxes are off.
    return TakeNumber(this, m_range, kRangeLimits, m_values.range)
        && TakeNumber(this, m_thValue, kThLimits, m_values.thValue)
        && TakeNumber(this, m_psValue, kPsLimits, m_values.psValue);
}

void ThOptimizerDialog::ShowValues()
{
    m_th->setChecked(m_values.th);
    m_ps->setChecked(m_values.ps);
    m_stitchType->setChecked(m_values.stitchType);
    m_pragma->setChecked(m_values.pragma);
    m_range->setText(QString::number(m_values.range));
    m_thValue->setText(QString::number(m_values.thValue));
    m_psValue->setText(QString::number(m_values.psValue));
    m_stitches->setCurrentText(QString::fromStdString(m_values.stitchName));
}

// Works from m_values rather than from the boxes, so m_values has to be up to date before the
// call.
void ThOptimizerDialog::EnableByChecks()
{
    m_thValue->setEnabled(m_values.th);
    m_psValue->setEnabled(m_values.ps);
    m_stitches->setEnabled(m_values.stitchType);
}

void ThOptimizerDialog::Validate()
{
    const ThValidation result = m_model.Validate(m_values);
    if (result.beep)
        QApplication::beep();
    m_status->setText(Text(StatusText(result.status)));
    m_start->setEnabled(result.startEnabled);
    if (result.focusRange)
        m_range->setFocus();
    // This overwrites typed text that was not taken into m_values.
    ShowValues();
}

void ThOptimizerDialog::StartOptimization()
{
    if (!TakeValues())
        return;
    // Checked ahead of Start so that a refusal is shown without the wait cursor; Start checks
    // again itself.
    const ThValidation before = m_model.Validate(m_values);
    if (!before.startEnabled) {
        Validate();
        return;
    }
    // Override cursors stack up, so this one needs the matching restore at the end, which both
    // branches reach.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ThValidation result = m_model.Start(m_values);
    if (result.startEnabled) {
        m_status->setText(Text(StatusText(ThStatus::Optimizing)));
        // Start has already returned, so the bar does not measure the run: the loop fills it in
        // 100 steps of 5 ms, which takes at least half a second.
        for (int step = 0; step < kProgressSteps; ++step) {
            m_progress->setValue(step);
            // Lets the bar repaint while clicks and keys stay queued, so Start cannot be pressed
            // again inside the loop.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(kProgressPauseMs);
        }
        m_progress->setValue(0);
        m_status->setText(Text(StatusText(ThStatus::Ready)));
    } else {
        Validate();
    }
    QApplication::restoreOverrideCursor();
}

void ThOptimizerDialog::ShowOptions()
{
    // Typed numbers are taken first, since ShowValues below would otherwise replace them with the
    // old ones.
    TakeValues();
    ThOptionsDialog options(m_values.enableRange, m_values.writeLog, this);
    if (options.exec() != QDialog::Accepted)
        return;
    m_values.enableRange = options.EnableRange();
    m_values.writeLog = options.WriteLog();
    if (m_model.ApplyOptions(m_values)) {
        QApplication::beep();
        // This text stays until the next validation sets its own.
        m_status->setText(Text(StatusText(ThStatus::RangeReduced)));
    }
    ShowValues();
}

// The dialog lives on the stack and owns its widgets and layout, so they go with it when the
// function returns.
void ThOptimizerDialog::ShowAbout()
{
    QDialog about(this);
    about.setWindowTitle(Text("About TH- Optimizer "));
    auto* icon = new QLabel(&about);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto* ok = new QPushButton(Text("OK"), &about);
    connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    auto* layout = new QGridLayout(&about);
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(new QLabel(Text("TH - Optimizer  Version 4.0"), &about), 0, 1);
    layout->addWidget(new QLabel(Text("Thread feed and speed ahead of the moves of schiffli patterns"), &about), 1, 1);
    layout->addWidget(ok, 2, 1, Qt::AlignRight);
    about.exec();
}

void ThOptimizerDialog::done(int result)
{
    // Exit takes the values first and stays open while one is out of range; Escape and the close box do not.
    if (result == QDialog::Accepted && !TakeValues())
        return;
    QDialog::done(result);
}

ThOptionsDialog::ThOptionsDialog(int enableRange, bool writeLog, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("Options"));
    m_writeLog = new QCheckBox(Text("Create log file"), this);
    m_writeLog->setChecked(writeLog);
    m_enableRange = new QLineEdit(QString::number(enableRange), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Text("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text("&Cancel"), QDialogButtonBox::RejectRole);
    // The slot is virtual, so this connection reaches the override below with its limit check,
    // although it names QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_writeLog, 0, 0, 1, 2);
    layout->addWidget(new QLabel(Text("Optimization enable range:"), this), 1, 0);
    layout->addWidget(m_enableRange, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

// Text that is not a number would give 0; once the dialog was accepted, the text has been checked
// to lie between 0 and 250.
int ThOptionsDialog::EnableRange() const
{
    return m_enableRange->text().trimmed().toInt();
}

bool ThOptionsDialog::WriteLog() const
{
    return m_writeLog->isChecked();
}

// The number is only tested here and then dropped, as EnableRange reads the edit again. A refused
// number keeps the dialog open.
void ThOptionsDialog::accept()
{
    int value = 0;
    if (TakeNumber(this, m_enableRange, kEnableRangeLimits, value))
        QDialog::accept();
}

} // namespace corvantia::thopti

// Exceptions end here because they must not pass into a caller that may not be C++. A null path
// becomes an empty text, since a std::string cannot be built from null.
extern "C" void StartThDialog(const char* path)
{
    try {
        // A caller without an application of its own gets one for the dialog's run.
        std::unique_ptr<QApplication> application;
        if (!QApplication::instance()) {
            // QApplication keeps a reference to argc and uses argv for as long as it lives, so
            // they need storage that outlasts this block.
            static int argc = 1;
            static char name[] = "brvoThOptiDLL";
            static char* argv[] = {name, nullptr};
            application = std::make_unique<QApplication>(argc, argv);
        }
        // Declared after the application, so it is destroyed first; widgets must not outlive their
        // QApplication.
        corvantia::thopti::ThOptimizerDialog dialog(path ? path : "");
        dialog.exec();
    } catch (...) {
    }
}
