#pragma once

#include <QListWidget>
#include <QWidget>

#include <array>
#include <atomic>
#include <climits>
#include <functional>
#include <string>

class QComboBox;
class QPushButton;

namespace corvantia {

class CCustom;
class CCustomFactory;
class COru4View;
class SettingsProfile;
class CSymbolViewer;

/// The viewer's list of thumbnails: a press and a move of more than 10 pixels drags the item pressed, and a release
/// over the active design view inserts it there; a click or a double click makes it the item the view's custom
/// insert tool places; the right button opens the item's menu; F2 renames it.
class CSymbolListCtrl : public QListWidget {
public:
    static constexpr int kDragDistance = 10;

    explicit CSymbolListCtrl(CSymbolViewer& viewer, QWidget* parent = nullptr);

    bool IsDragging() const { return m_bDragging; }
    /// Ends a drag at a point of the screen: the item pressed goes into the active design view when the point lies
    /// in its drawing area.
    void DropAt(QPoint global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void commitData(QWidget* editor) override;

private:
    void EndDrag();

    CSymbolViewer& m_viewer;
    int m_nPressedItem = -1;
    bool m_bDragging = false;
    QPoint m_pressPoint{INT_MAX, INT_MAX};
};

/// The symbol view: the items of the custom pattern library, by kind and for designs and shapes by category, as
/// thumbnails that are dragged into the design, edited, deleted or renamed; "Add Current..." saves the active
/// design as a new item of the kind.
class CSymbolViewer : public QWidget {
public:
    using ViewSource = std::function<COru4View*()>;
    /// The library in force, which the program opens after its windows.
    using LibrarySource = std::function<CCustomFactory*()>;
    /// Opens a file as a document of the program, for "Edit...".
    using FileOpener = std::function<void(const std::string& path)>;
    /// Saves the active design as a custom of a type, with a category (none for kinds without) and a proposed name.
    using DesignSaver = std::function<void(int type, const std::string* category, const std::string& name)>;

    CSymbolViewer(LibrarySource library, SettingsProfile& profile, ViewSource activeView, QWidget* parent = nullptr);
    ~CSymbolViewer() override;

    void SetFileOpener(FileOpener opener) { m_openFile = std::move(opener); }
    void SetDesignSaver(DesignSaver saver) { m_saveDesign = std::move(saver); }

    /// Refills the category list and the thumbnails for the kind shown.
    void FillList();
    /// Shows designs or shapes for inserting: the kind switches (refilling when it changes); with no item selected
    /// the first is selected when `select` is set, otherwise the current custom is cleared; a selected item becomes
    /// the current custom.
    void ShowKind(int kind, bool select);
    /// The library changed: refills now when shown, otherwise on the next show.
    void LibraryChanged();
    int Kind() const;
    bool IsFilled() const { return m_bFilled; }

    QComboBox* KindList() const { return m_kind; }
    QComboBox* CategoryList() const { return m_category; }
    CSymbolListCtrl* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    CCustom* ItemAt(int row) const;

    // What the list asks of its viewer.
    COru4View* ActiveView() const { return m_activeView ? m_activeView() : nullptr; }
    void ItemClicked(int row);
    void ItemDoubleClicked(int row);
    void ShowItemMenu(int row, QPoint global);
    bool RenameItem(int row, const std::string& name);
    void EditItem(int row);
    void DeleteItem(int row);
    void SaveItemAs(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The library tells of a change, maybe while the viewer itself is changing it: one refill follows later.
    static void HearLibraryChange(void* viewer);
    void OnKindChanged();
    void OnCategoryChanged();
    void OnItemChanged();
    void OnAddCurrent();
    void MakeCurrent(CCustom* custom);
    /// The remembered category and name of designs (0) and shapes (1); null for the other kinds.
    std::string* RememberedCategory();
    std::string* RememberedName();
    /// The category shown becomes the remembered one of designs or shapes, kept in the profile for the next run.
    void RememberCategory(const std::string& category);

    CCustomFactory* Library() const { return m_library ? m_library() : nullptr; }

    LibrarySource m_library;
    SettingsProfile& m_profile;
    ViewSource m_activeView;
    FileOpener m_openFile;
    DesignSaver m_saveDesign;
    QComboBox* m_kind = nullptr;
    QComboBox* m_category = nullptr;
    CSymbolListCtrl* m_list = nullptr;
    QPushButton* m_add = nullptr;
    std::array<std::string, 2> m_categories;
    std::array<std::string, 2> m_names;
    bool m_bFilled = false;
    bool m_bFilling = false;
    std::atomic<bool> m_bChangeHeard{false};
};

} // namespace corvantia
