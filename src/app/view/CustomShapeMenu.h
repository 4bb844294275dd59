#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QString;

namespace corvantia {

class CCustom;
class COru4View;

/// What the active view lets the custom-shape tool do: insert a shape as new objects, or apply one to what is
/// being edited. The library's lists offer the customs that fit.
struct ShapeContext {
    bool insert = false;
    bool apply = false;

    static ShapeContext Of(COru4View* view);
    bool Any() const { return insert || apply; }
    /// Whether the category lists the built-in shapes: "Shapes", in any case, while a shape can be placed.
    bool ShowsBuiltInShapes(const std::string& category) const;
};

/// One entry of the flyout: a custom of the library by name and kind, or a built-in shape (1 to 5).
struct ShapeEntry {
    std::string name;
    int type = 0;
    int builtInShape = 0;
};

/// The entries a category offers in its flyout, in list order: the built-in shapes first when the category
/// shows them, then the library's customs that fit the context, then, when the settings ask for them, the
/// decorative stitches. `customs` receives the custom of each entry (none for a built-in shape).
std::vector<ShapeEntry> CollectShapeEntries(
    const std::string& category, const ShapeContext& context, std::vector<CCustom*>* customs = nullptr);

/// The borderless list beside the category menu that offers a category's shapes with their thumbnails. Choosing
/// one makes it the library's current shape and starts the custom-shape input in the active view; a press
/// anywhere outside the list closes it and goes no further.
class CCustomShapeSelectionDlg : public QWidget {
public:
    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;

    CCustomShapeSelectionDlg(std::function<COru4View*()> activeView, QWidget* owner);
    ~CCustomShapeSelectionDlg() override;

    /// Shows the category's shapes beside the menu item (screen coordinates), kept on the desktop; an empty
    /// category hides the list. Nothing is shown once the pointer has left the item.
    void ShowFor(const std::string& category, const QRect& item);
    /// Refills the list and its thumbnails for the category shown.
    void Populate();

    QListWidget* List() const { return m_list; }
    const std::string& Category() const { return m_category; }
    const std::vector<ShapeEntry>& Entries() const { return m_entries; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int EntryCount(const ShapeContext& context) const;
    void Choose(int row);
    bool PressIsInsideList(const QPoint& global) const;

    std::function<COru4View*()> m_activeView;
    QRect m_item;
    std::string m_category;
    QListWidget* m_list = nullptr;
    std::vector<ShapeEntry> m_entries;
};

/// The pop-up menu of the library's categories under the Custom Shape button. Resting on a category for half a
/// second opens its flyout beside the item; the flyout outlives the menu until a shape is chosen or the user
/// presses elsewhere.
class CCustomMenuDlg : public QObject {
public:
    static constexpr int kFlyoutDelayMs = 500;

    CCustomMenuDlg(std::function<COru4View*()> activeView, QObject* parent);

    /// Opens the menu with its top left corner at the lower left of the button (screen coordinates) and follows
    /// it until it closes. False when no category has anything to offer.
    bool ShowMenu(const QRect& button);
    /// The flyout, made when missing.
    CCustomShapeSelectionDlg& Flyout();
    /// Closes the flyout when it is open.
    void CloseFlyout();

private:
    void FillMenu(QMenu& menu, const ShapeContext& context);
    void Highlighted(QMenu& menu, QAction* action);
    void ShowPending();
    static QRect ItemRect(QMenu& menu, QAction* action);

    std::function<COru4View*()> m_activeView;
    std::string m_pending;
    QRect m_itemRect;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_pendingItem;
    QTimer m_timer;
    QPointer<CCustomShapeSelectionDlg> m_flyout;
};

/// What the custom-shape tool places, for its tool tip: the name of the library's chosen custom, else the name of
/// the chosen built-in shape; empty when nothing is chosen.
QString CurrentCustomShapeName();

} // namespace corvantia
