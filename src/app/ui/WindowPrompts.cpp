/*
 * Shows the program's questions, progress and busy state through Qt. Ask builds a message box from
 * a list of buttons and their answers; AskWithOption runs the same code with m_option set for the
 * length of the call. The progress methods share one dialog that lives from BeginProgress to
 * EndProgress, and the wait methods share a counter around the application's override cursor.
 */
#include "app/ui/WindowPrompts.h"

#include "app/shell/ShellTexts.h"
#include "app/ui/LongProcessDlg.h"
#include "platform/text/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace corvantia {

namespace {

using Button = std::pair<QMessageBox::StandardButton, PromptAnswer>;

// The order matters: defaultButton indexes this list and its last entry is Ask's fallback. The
// list is never empty, which Ask needs for size() - 1.
std::vector<Button> ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return {{QMessageBox::Ok, PromptAnswer::Ok}};
    case PromptButtons::OkCancel:
        return {{QMessageBox::Ok, PromptAnswer::Ok}, {QMessageBox::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::YesNo:
        return {{QMessageBox::Yes, PromptAnswer::Yes}, {QMessageBox::No, PromptAnswer::No}};
    case PromptButtons::YesNoCancel:
        return {{QMessageBox::Yes, PromptAnswer::Yes}, {QMessageBox::No, PromptAnswer::No},
            {QMessageBox::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::RetryCancel:
        return {{QMessageBox::Retry, PromptAnswer::Retry}, {QMessageBox::Cancel, PromptAnswer::Cancel}};
    case PromptButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, PromptAnswer::Abort}, {QMessageBox::Retry, PromptAnswer::Retry},
            {QMessageBox::Ignore, PromptAnswer::Ignore}};
    }
    return {{QMessageBox::Ok, PromptAnswer::Ok}};
}

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

WindowPrompts::WindowPrompts(QWidget* parent) : m_parent(parent)
{
}

// Defined here, where CLongProcessDlg is complete, because unique_ptr needs the full type to
// delete it.
WindowPrompts::~WindowPrompts() = default;

PromptAnswer WindowPrompts::Ask(const PromptMessage& message)
{
    const std::string title = message.title.empty() ? LookupText(IDS_WINDOW_TITLE) : message.title;
    QMessageBox box(IconOf(message.icon), QString::fromStdString(title), QString::fromStdString(message.text),
        QMessageBox::NoButton, m_parent);
    const std::vector<Button> buttons = ButtonsOf(message.buttons);
    for (const Button& button : buttons)
        box.addButton(button.first);
    // Clamped to the list: with two buttons, 5 gives index 1 and -1 gives 0.
    const std::size_t defaultIndex = std::min<std::size_t>(std::max(message.defaultButton, 0), buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex].first);
    if (m_option) {
        auto* option = new QCheckBox(QString::fromStdString(m_option->text), &box);
        option->setChecked(*m_option->checked);
        box.setCheckBox(option);
    }
    box.exec();
    // Written back whichever button was pressed, Cancel included.
    if (m_option)
        *m_option->checked = box.checkBox()->isChecked();
    for (const Button& button : buttons)
        if (box.clickedButton() == box.button(button.first))
            return button.second;
    // Reached when no listed button counts as clicked; the last answer is Cancel or No in the sets
    // that have one.
    return buttons.size() > 1 ? buttons.back().second : buttons.front().second;
}

PromptAnswer WindowPrompts::AskWithOption(const PromptMessage& message, const std::string& option, bool& checked)
{
    const Option shown{option, &checked};
    // Points to a local, so it must be cleared before returning, or a later Ask would use a dead
    // object.
    m_option = &shown;
    const PromptAnswer answer = Ask(message);
    m_option = nullptr;
    return answer;
}

int WindowPrompts::Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex)
{
    QStringList items;
    for (const std::string& option : options)
        items << QString::fromStdString(option);
    bool chosen = false;
    const QString item = QInputDialog::getItem(m_parent, QString::fromStdString(LookupText(IDS_WINDOW_TITLE)),
        QString::fromStdString(question), items, defaultIndex, false, &chosen);
    // The index is found by text, so the options must differ; of two equal ones the first is
    // answered.
    return chosen ? static_cast<int>(items.indexOf(item)) : -1;
}

void WindowPrompts::BeginProgress(const std::string& title)
{
    m_progress = std::make_unique<CLongProcessDlg>();
    if (m_progress->Create(m_parent, {}, title))
        m_progress->Show();
}

bool WindowPrompts::Progress(long long done, long long total)
{
    if (!m_progress)
        return true;
    // A total of 0 or less leaves the text as it stands; 3 of 10 reads "3 / 10".
    if (total > 0)
        m_progress->SetText(std::to_string(done) + " / " + std::to_string(total));
    m_progress->PumpMessages(true);
    // Read after the pump, so a cancel handled there already stops the task in this call.
    return !m_progress->IsCancelled();
}

void WindowPrompts::SetProgressStatus(const std::string& text)
{
    if (m_progress)
        m_progress->SetText(text);
}

void WindowPrompts::EndProgress()
{
    if (m_progress)
        m_progress->Hide();
    m_progress.reset();
}

void WindowPrompts::BeginWait()
{
    // Nested waits set the cursor once: after two BeginWait calls only the second EndWait restores
    // it.
    if (m_waits++ == 0)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WindowPrompts::EndWait()
{
    // Qt keeps override cursors on a stack, so a surplus EndWait must not pop one set elsewhere.
    if (m_waits > 0 && --m_waits == 0)
        QGuiApplication::restoreOverrideCursor();
}

void WindowPrompts::Beep()
{
    QApplication::beep();
}

} // namespace corvantia
