#pragma once

#include "app/panels/options/OptionPage.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTabWidget;

namespace corvantia {

/// The program options on one sheet: file options, measurement units, the digitizing tablet, editing preferences
/// and file associations.
/// Each page loads from the application when first shown; OK and Apply store every page shown so far, Cancel none.
class COptionSheet : public QDialog {
public:
    static constexpr const char* kCaption = "Options";
    static constexpr const char* kApplyText = "Apply";

    /// Builds the sheet with its pages; `selectedPage` is shown first.
    COptionSheet(const std::string& caption, QWidget* parent, int selectedPage, OptionEffects effects);
    ~COptionSheet() override;

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    COptionPage* Page(int index) const;
    COptionPage* ActivePage() const { return Page(m_shownTab); }
    QTabWidget& Tabs() const { return *m_tabs; }
    QPushButton* ApplyButton() const { return m_apply; }

    /// Stores every page shown so far; false when the shown page holds a value that fails its check.
    bool ApplyPages();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddPage(std::unique_ptr<COptionPage> page);
    void OnTabChanging(int index);
    void UpdateApplyButton();

    OptionEffects m_effects;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_apply = nullptr;
    std::vector<std::unique_ptr<COptionPage>> m_pages;
    int m_selectedPage = 0;
    int m_shownTab = -1;
};

} // namespace corvantia
