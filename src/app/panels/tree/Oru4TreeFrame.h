#pragma once

#include "app/bars/SizingTabCtrlBar.h"

#include <QWidget>

#include <functional>

class QAction;
class QSplitter;
class QToolBar;

namespace corvantia {

class COru4Stitches;
class COru4Tree;

/// The "Project" page of the left docking bar: a small tool bar over the object tree and, beside it, a stitch
/// list that starts hidden and is shown with "Toggle Stitch Tab". The frame hands the active document to both
/// and keeps the tree's width in the settings.
class COru4TreeFrame final : public QWidget, public CDockedView {
    Q_OBJECT
public:
    static constexpr int kToggleStitchTab = 46209;
    static constexpr int kDefaultTreeWidth = 75;

    explicit COru4TreeFrame(std::function<QAction*(int)> commandLookup, QWidget* parent = nullptr);
    ~COru4TreeFrame() override;

    COru4Tree* Tree() const { return m_tree; }
    COru4Stitches* Stitches() const { return m_stitches; }
    QToolBar* ToolBar() const { return m_toolBar; }
    bool IsStitchColumnShown() const { return m_bStitchColumnShown; }

    QSize sizeHint() const override;

    // CDockedView
    int AttachDocument(bool detach, COru4DocInterface* document) override;

    /// Shows or hides the stitch list beside the tree; shown, it lists the tree's document.
    void ToggleStitchColumn();
    /// Writes the tree's width to the settings: the current one while the stitch list is shown, otherwise the
    /// one remembered when it was hidden.
    void StoreTreeWidth() const;

private:
    void BuildToolBar();
    void AddGroupPicker();
    int TreeWidth() const;

    COru4Tree* m_tree = nullptr;
    COru4Stitches* m_stitches = nullptr;
    QSplitter* m_splitter = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_stitchToggle = nullptr;
    bool m_bStitchColumnShown = false;
    int m_nSavedTreeWidth = -1;
};

} // namespace corvantia
