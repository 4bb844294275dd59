#pragma once

#include <QDialog>
#include <QPoint>

#include <string>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace corvantia {

class COru4PropertyPage;

/// The sheet of classic pages: one tab a page, with OK, Cancel and Apply. It opens where the user last placed
/// a sheet, loads a page when its tab is first shown, checks a page's values before another tab is shown, and
/// applies every shown page on Apply and OK.
class COru4PropertySheet : public QDialog {
public:
    static constexpr const char* kApplyText = "Apply";

    COru4PropertySheet(const std::string& caption, QWidget* parent, int startPage);
    ~COru4PropertySheet() override;

    /// The sheet takes the page; it stays the caller's to delete after the sheet is gone.
    void AddPage(COru4PropertyPage* page);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    COru4PropertyPage* Page(int index) const;
    COru4PropertyPage* ActivePage() const;
    bool SetActivePage(int index);
    QTabWidget& Tabs() const { return *m_tabs; }
    QPushButton* ApplyButton() const { return m_apply; }

    /// Applies every page shown so far; false when a page refused (the sheet is then closed unapplied when the
    /// user refused to unlock).
    bool ApplyPages();
    void UpdateApplyButton();

    /// Where the last sheet was placed; x -1 leaves the placement to the desktop.
    static QPoint RememberedPosition();
    static void SetRememberedPosition(QPoint position);

    /// OK: every shown page applies first; a page that refuses keeps the sheet open.
    void accept() override;
    /// Cancel: every shown page takes back what it showed ahead of Apply.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void OnTabChanging(int index);
    void PlaceAtRememberedPosition();

    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_apply = nullptr;
    std::vector<COru4PropertyPage*> m_pages;
    int m_startPage = 0;
    int m_shownTab = -1;
    bool m_placed = false;
    QPoint m_ptLastPos{-1, -1};
};

} // namespace corvantia
