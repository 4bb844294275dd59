#pragma once

#include "app/ui/LongProcessDlgInterface.h"

#include <QDialog>

#include <chrono>

class QLabel;

namespace corvantia {

/// The progress window behind CLongProcessDlgInterface.
class CLongProcessDlg final : public QDialog, public CLongProcessDlgInterface {
    Q_OBJECT
public:
    static constexpr int kTextId = 3281;
    static constexpr int kPictureId = 3323;
    static constexpr int kFrameCount = 8;
    static constexpr std::chrono::milliseconds kTimerPeriod{80};
    static constexpr std::chrono::milliseconds kFrameStep{70};

    CLongProcessDlg();
    ~CLongProcessDlg() override;

    int DoModal() override;
    void SetText(std::string text) override;
    void PumpMessages(bool escapeCancels) override;
    bool IsCancelled() const override { return m_bCancelled; }
    bool Create(QWidget* parent, const std::string& text, const std::string& title) override;
    QWidget* GetDlgItem(int id) override;
    void Hide() override;
    void Show() override;

    /// The picture shown now, 0 to 7.
    int AnimationFrame() const { return m_nFrame; }

    /// Presses Cancel.
    void Cancel();

protected:
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void StepAnimation();

    QLabel* m_pText = nullptr;
    QLabel* m_pPicture = nullptr;
    std::string m_strText;
    bool m_bCancelled = false;
    bool m_bCreated = false;
    bool m_bEscapeCancels = false;
    int m_nTimerId = 0;
    int m_nFrame = 0;
    std::chrono::steady_clock::time_point m_nextStep;
};

} // namespace corvantia
