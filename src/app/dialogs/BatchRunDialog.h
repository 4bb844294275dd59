#pragma once

#include "document/BatchConversion.h"

#include <QDialog>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

/// A modeless dialog that converts files one after another and keeps handling window events between them. Its
/// Cancel button, Escape and the caption's close button ask a running conversion to stop after the current file and
/// leave the dialog open; between runs Escape and the close button close it.
class CBatchRunDialog : public QDialog, public CBatchProgress {
public:
    /// The status a run ends with.
    static constexpr const char* kCompleteText = "Conversion Complete";
    static constexpr const char* kCancelledText = "***** Cancelled before completed converting all files! *****";

    void PumpWaitingMessages() override;
    bool CancelRequested() const override { return m_bCancel; }

    /// Asks a running conversion to stop after the current file; the dialog stays open.
    void OnCancel();

    QPushButton& CancelButton() const { return *m_cancel; }

protected:
    explicit CBatchRunDialog(QWidget* parent) : QDialog(parent) { }

    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    /// A label of the dialog showing the text as it stands.
    QLabel* Caption(const char* text);
    /// Makes the dialog's Cancel button, which stops a run; the dialog places it.
    QPushButton* MakeCancelButton();
    /// Puts the folder the user picks into the edit, starting from the folder it shows.
    void Browse(QLineEdit& edit);

    /// A run starts with no cancel asked for.
    void BeginRun();
    void EndRun() { m_bRunning = false; }
    bool IsRunning() const { return m_bRunning; }

private:
    QPushButton* m_cancel = nullptr;
    bool m_bCancel = false;
    bool m_bRunning = false;
};

} // namespace corvantia
