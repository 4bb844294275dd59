/*
 * Runs the USB driver search, behind a modal wait dialog when a QApplication exists and directly
 * otherwise, then reports the result in a message box. The dialog finishes with the search result
 * as its exit code, so both paths feed the same report. If the result text offers removal and the
 * user says yes, the same DriverSearch object removes the driver or resets stale devices.
 */
#include "sewing/link/ui/DriverSearchDialog.h"

#include "sewing/link/ui/MachineUi.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace corvantia::sewing {

namespace {

constexpr char kSearchCaption[] = "Search USB Driver";
constexpr char kDeleteCaption[] = "Delete USB Driver";
constexpr int kSearchDelayMs = 500;

/// Dialog 9006: a wait message while the search runs, ending with the search's result.
class DriverSearchDialog final : public QDialog {
public:
    DriverSearchDialog(QWidget* owner, DriverSearch& search) : QDialog(owner), m_search(search)
    {
        setObjectName("dialog9006");
        setWindowTitle(kSearchCaption);
        auto* layout = new QVBoxLayout(this);
        auto* wait = new QLabel("Please wait . . .", this);
        wait->setObjectName("text9024");
        layout->addWidget(wait);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // The buttons are disabled and connected to nothing, as the dialog ends itself through
        // done().
        buttons->setEnabled(false);
        layout->addWidget(buttons);
        // Run blocks the event loop, so the delay gives the dialog time to be painted first. With
        // the dialog as context, the call is dropped if the dialog is destroyed before the timer
        // fires.
        QTimer::singleShot(kSearchDelayMs, this, [this] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const int result = m_search.Run();
            QApplication::restoreOverrideCursor();
            done(result);
        });
    }

private:
    DriverSearch& m_search;
};

void Remove(QWidget* owner, const DriverSearch& search, bool driver)
{
    MachineUi& ui = CurrentMachineUi();
    // Without an effective user id of 0 nothing is asked or removed.
    if (geteuid() != 0) {
        ui.Message(owner,
            {"You need to log on as an administrator or as an authorized user to remove the USB driver.",
                kDeleteCaption, MachineIcon::Warning});
        return;
    }
    if (ui.Message(owner,
            {"Are you sure to remove the USB driver?", kDeleteCaption, MachineIcon::Question, MachineButtons::YesNo})
        != kAnswerYes)
        return;
    const bool removed = driver ? search.RemoveDriver() : search.ResetStaleDevices();
    if (removed)
        ui.Message(owner,
            {"The USB driver is successfully removed.\nInstall the USB driver.", kDeleteCaption,
                MachineIcon::Information});
    else
        ui.Message(owner, {"Failed to remove the USB driver.", kDeleteCaption, MachineIcon::Stop});
}

} // namespace

int RunDriverSearch(QWidget* owner, const DriverLocations& locations)
{
    DriverSearch search(locations);
    int result = kDriverSearchImpossible;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        DriverSearchDialog dialog(owner, search);
        result = dialog.exec();
    } else {
        result = search.Run();
    }
    bool offersRemoval = false;
    const std::string text = DriverSearch::ResultText(result, &offersRemoval);
    MachineUi& ui = CurrentMachineUi();
    const int answer = ui.Message(owner,
        {text, kSearchCaption, result == kDriverInstalled ? MachineIcon::Information : MachineIcon::Warning,
            offersRemoval ? MachineButtons::YesNo : MachineButtons::Ok});
    // An answer other than yes, such as the kAnswerOk the Qt interface gives at once without a
    // window, removes nothing. A stale device result leads to a reset; other offers remove the
    // driver.
    if (offersRemoval && answer == kAnswerYes)
        Remove(owner, search, result != kDriverStaleDevice);
    // The search's own result, whatever the removal did.
    return result;
}

} // namespace corvantia::sewing
