#pragma once

#include "document/BatchConversion.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

/// "Varno Condensed Batch Converter": turns every condensed file of a folder, coloured from its ".txt" list,
/// into a native file beside it. The program started for batch work shows only this window.
class CBatchConverterDlg : public QDialog, public CBatchProgress {
    Q_OBJECT
public:
    /// The chooser asks the user for a folder, starting from the one given; false when none was chosen.
    using FolderChooser = std::function<bool(std::string& folder)>;

    explicit CBatchConverterDlg(FolderChooser chooseFolder, QWidget* parent = nullptr);

    void CountConverted() override;
    void AddUnconverted(const std::string& name) override;
    void AddListError(const std::string& name) override;
    bool CancelRequested() const override { return m_cancel; }
    void PumpWaitingMessages() override;

    int ConvertedCount() const { return m_converted; }
    QLineEdit& FolderEdit() const { return *m_folder; }
    QLineEdit& ColorDataEdit() const { return *m_colorData; }
    QPushButton& BrowseButton() const { return *m_browse; }
    QPushButton& ConvertButton() const { return *m_convert; }
    QPushButton& CancelButton() const { return *m_cancelButton; }
    QPushButton& CloseButton() const { return *m_close; }
    QLabel& CancelledText() const { return *m_cancelled; }
    QListWidget& UnconvertedList() const { return *m_unconverted; }
    QListWidget& ListErrors() const { return *m_listErrors; }

signals:
    /// The window was closed: the batch program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnBrowse();
    void OnConvert();
    void OnCancel();
    void SetRunning(bool running);

    FolderChooser m_chooseFolder;
    int m_converted = 0;
    bool m_cancel = false;
    bool m_running = false;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_colorData = nullptr;
    QLineEdit* m_count = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_convert = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_cancelled = nullptr;
    QListWidget* m_unconverted = nullptr;
    QListWidget* m_listErrors = nullptr;
};

} // namespace corvantia
