/*
 * Shows the link's messages as Qt message boxes and lets a process-wide replacement take over.
 * CurrentMachineUi answers the installed object or, when none is set, the static Qt one. Message
 * translates the link's icons and buttons to Qt's, and the button taken back to the kAnswer
 * constants.
 */
#include "sewing/link/ui/MachineUi.h"

#include "platform/serial/TextCodec.h"
#include "sewing/link/ui/DriverSearchDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <atomic>

namespace corvantia::sewing {

namespace {

QMessageBox::Icon IconOf(MachineIcon icon)
{
    switch (icon) {
    case MachineIcon::Stop:
        return QMessageBox::Critical;
    case MachineIcon::Warning:
        return QMessageBox::Warning;
    case MachineIcon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

QMessageBox::StandardButtons ButtonsOf(MachineButtons buttons)
{
    switch (buttons) {
    case MachineButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MachineButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MachineButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MachineButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

/// Messages name this computer's files in UTF-8 and the machine's in Latin-1; text that is not UTF-8 is
/// read as Latin-1.
QString MessageText(const std::string& text)
{
    // A lone byte 0xE9 is not well-formed UTF-8 and becomes é through Latin-1, while the pair 0xC3
    // 0xA9 is well-formed and becomes é through UTF-8.
    return IsWellFormedUtf8(text) ? QString::fromStdString(text) : QString::fromLatin1(text.c_str());
}

/// Message boxes on top of the caller's window; nothing is shown without a window or an application.
class QtMachineUi final : public MachineUi {
public:
    int Message(void* window, const MachineMessage& message) override
    {
        // The early answer also keeps a worker thread that passes no window from creating widgets.
        // It is kAnswerOk even for a yes/no question, so a caller testing for kAnswerYes takes it
        // as a refusal.
        if (!window || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return kAnswerOk;
        QMessageBox box(IconOf(message.icon), MessageText(message.caption), MessageText(message.text),
            ButtonsOf(message.buttons), static_cast<QWidget*>(window));
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const int answer = box.exec();
        switch (answer) {
        case QMessageBox::Yes:
            return kAnswerYes;
        case QMessageBox::No:
            return kAnswerNo;
        case QMessageBox::Retry:
            return kAnswerRetry;
        case QMessageBox::Cancel:
            return kAnswerCancel;
        default:
            return kAnswerOk;
        }
    }

    void SearchDriver(void* window) override;
};

void QtMachineUi::SearchDriver(void* window)
{
    RunDriverSearch(static_cast<QWidget*>(window));
}

QtMachineUi g_qtUi;
std::atomic<MachineUi*> g_ui{nullptr};

} // namespace

MachineUi& CurrentMachineUi()
{
    MachineUi* ui = g_ui.load();
    return ui ? *ui : g_qtUi;
}

void InstallMachineUi(MachineUi* ui)
{
    // The pointer is atomic because transfer workers read it too. A replaced object must outlive
    // any call still using the reference it was reached by.
    g_ui.store(ui);
}

} // namespace corvantia::sewing
