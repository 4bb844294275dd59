#pragma once

#include "sewing/media/drives/MediaFolderPane.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvantia::sewing {

class CPcListCtrl;
class PcBrowserPanel;

/// Dialog 7002 "Write Designs, Read and Erase": the PC on the left, the design folder of a removable medium on
/// the right; ticked PC designs are written to the medium, ticked media designs received into the PC folder or
/// erased.
class CMediaDlg final : public QDialog {
public:
    CMediaDlg(const std::string& pcFolder, QWidget* owner);

    int exec() override;

    PcBrowserPanel* Pc() const { return m_pc; }
    CPcListCtrl* Media() const { return m_media; }
    int MediaDepth() const { return m_mediaPane->Depth(); }
    int PcTicked() const { return m_pcTicked; }
    int MediaTicked() const { return m_mediaTicked; }
    QPushButton* WriteButton() const { return m_write; }
    QPushButton* ReceiveButton() const { return m_receive; }
    QPushButton* DeleteButton() const { return m_delete; }

    void OnPcClicked(int row);
    void OnMediaClicked(int row);
    void OpenMediaFolder(int row);
    void MediaUp();
    void OnWrite();
    void OnReceive();
    void OnDelete();
    void RefreshDrives();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PcPaneUpdate();
    void MediaPaneUpdate();
    void UpdateTransferButtons();
    void OnMediaMenu(const QPoint& at);
    /// Unticks the ticked design rows one after another and hands each to the step.
    template <typename Step> void ForEachTicked(CPcListCtrl* list, int& ticked, Step step);

    std::string m_pcFolder;
    PcBrowserPanel* m_pc;
    QListWidget* m_drives;
    CPcListCtrl* m_media;
    QLabel* m_caption;
    QLabel* m_mediaCount;
    QPushButton* m_write;
    QPushButton* m_receive;
    QPushButton* m_delete;
    QPushButton* m_mediaUp;
    std::unique_ptr<CMediaFolderPane> m_mediaPane;
    int m_pcTicked = 0;
    int m_mediaTicked = 0;
};

} // namespace corvantia::sewing
