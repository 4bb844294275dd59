#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace corvantia {

class CDisplayDav;
class CPreviewWorker;

/// The preview column of the program's open dialogs: a pane with what can be had quickest of a file (a native
/// design's thumbnail and facts, a companion picture, a drawing of its stitches by the worker, or a picture), the
/// "Preview" box that turns it on and off, and optionally the facts of the design.
class CFilePreviewPanel final : public QWidget {
    Q_OBJECT
public:
    /// The size of the preview pane in pixels.
    static constexpr int kPaneSize = 220;

    CFilePreviewPanel(bool showFacts, QWidget* parent);
    ~CFilePreviewPanel() override;

    /// What the pane shows when Preview is turned on: the chosen file, empty for none or several.
    void SetChosenFile(std::function<QString()> chosenFile) { m_chosenFile = std::move(chosenFile); }

    bool IsPreviewOn() const { return m_bShowPreview; }

    /// Shows the file's preview; anything unreadable only clears the pane.
    void ShowPreview(const QString& path);
    void ClearPreview();
    /// Stops the worker; nothing is drawn afterwards.
    void Stop();

    QLabel* Pane() const { return m_pPane; }
    QString FactText(int fact) const;
    CPreviewWorker* Worker() const { return m_worker.get(); }
    QCheckBox* PreviewBox() const { return m_pPreview; }

private:
    void OnPreviewToggled(bool on);
    bool PreviewNativeFile(const QString& path);
    bool PreviewSidePicture(const QString& path);
    bool PreviewByImport(const QString& path);
    bool DrawPicture(const QImage& picture);
    void EnableInfoFields(bool enable);

    QCheckBox* m_pPreview = nullptr;
    QLabel* m_pPane = nullptr;
    std::array<QLabel*, 5> m_factLabels{};
    std::array<QLineEdit*, 5> m_facts{};
    bool m_bShowPreview = true;
    std::function<QString()> m_chosenFile;
    /// The pane's colour: the background of the program's palette.
    QRgb m_paneBackground = 0xFFFFFFFF;
    /// The renderer of condensed files, made on first use; it outlives the worker that draws with it.
    std::unique_ptr<CDisplayDav> m_davRenderer;
    std::unique_ptr<CPreviewWorker> m_worker;
};

} // namespace corvantia
