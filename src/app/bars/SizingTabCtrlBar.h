#pragma once

#include <QDockWidget>
#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTabWidget;

namespace corvantia {

class COru4DocInterface;
class SettingsProfile;

/// A view that a docking bar carries as a page and attaches to the active design document.
class CDockedView {
public:
    virtual ~CDockedView() = default;
    /// With detach clear, the view follows the document; otherwise it lets go of it (of any document when it is
    /// null). Answers 0.
    virtual int AttachDocument(bool detach, COru4DocInterface* document) = 0;
};

/// A docking bar whose client area is a tab strip along its bottom: every tab shows one page, and only the
/// current page is visible. The user shows and hides single tabs with the strip's right-click menu.
class CSizingTabCtrlBar final : public QDockWidget {
    Q_OBJECT
public:
    /// The commands that show or hide the pages 0 to 9.
    static constexpr int kFirstPageCommand = 33575;
    static constexpr int kMenuPages = 10;

    CSizingTabCtrlBar(const QString& title, int id, QWidget* parent);
    ~CSizingTabCtrlBar() override;

    /// The pictures that the tabs show, by image index; a bar without them takes no page.
    void SetImages(std::vector<QIcon> images) { m_images = std::move(images); }

    /// Adds a page whose tab shows the picture of the image index; with a position from 0 to the page count - 1
    /// it goes before that page, otherwise last. The bar takes the window. False when the image index lies
    /// outside the bar's pictures.
    bool AddPage(const QString& title, int image, QWidget* page, int position = -1);
    /// The picture of a page's tab.
    QIcon PageImage(int page) const;

    /// Makes the tab of index tab (counting shown pages only) the current one.
    void SelectPage(int tab);

    /// Shows or hides the tab of page index page (counting all pages); the first tab is never hidden.
    void TogglePage(int page);

    QWidget* GetPage(int page) const;
    QWidget* GetActivePage() const;
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int TabCount() const;
    int CurrentTab() const { return m_currentTab; }
    bool IsPageVisible(int page) const;

    /// Tells every page, shown or not, in page order, which document is active; the last page's answer.
    int BroadcastMessage(bool detach, COru4DocInterface* document);

    /// The visible pages and the current tab under the section "<section>\<name>".
    void SaveState(SettingsProfile& profile, const std::string& section, const std::string& name) const;
    /// Applies a saved state when its page count matches the bar's.
    void LoadState(const SettingsProfile& profile, const std::string& section, const std::string& name);

    /// Raised when the bar would leave its last page: the owner may close the bar's task.
    std::function<void()> onLastPageToggled;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Page {
        QWidget* window;
        QString title;
        int image;
        bool visible;
    };
    int TabIndexOf(int page) const;
    void ShowPageMenu(const QPoint& at);
    void OnTabChanged(int tab);

    QTabWidget* m_pTabs = nullptr;
    std::vector<QIcon> m_images;
    std::vector<Page> m_pages;
    int m_currentTab = 0;
    QWidget* m_pCurrentPage = nullptr;
};

} // namespace corvantia
