#pragma once

#include "app/panels/DynamicControls.h"

#include <QScrollArea>

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class CDynTreePageBase;

/// The automatic settings of a style that a page can have edited in a style editor of its sheet.
enum class StyleEditorKind { Underlay = 1, Fill = 2 };

/// What a tree page asks of the sheet that owns it.
class CTreePageOwner {
public:
    virtual ~CTreePageOwner() = default;
    /// Fills the list of an enumeration key as it first drops down; returns 1 when the key was answered.
    virtual int GetPageComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
        = 0;
    /// The user changed the control of `key` on the page at `treePath`.
    virtual void OnPageValueChanged(const std::string& treePath, const std::string& key) = 0;
    /// The user changed several values of the page at once, which count as one change.
    virtual void OnPageValuesChanged(const std::string& treePath, const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            OnPageValueChanged(treePath, key);
    }
    /// The page became active: its controls take the sheet's current values.
    virtual void LoadPageValues(CDynTreePageBase& page) = 0;
    /// The document whose selection the pages show, or null.
    virtual COru4Doc* PageDocument() { return nullptr; }
    /// The context menu of the property `key` on the page at `treePath`, at a screen position; 4 when the
    /// property was reset, else 0.
    virtual int OnPageContextMenu(const std::string& treePath, const std::string& key, const QPoint& at)
    {
        (void)treePath;
        (void)key;
        (void)at;
        return 0;
    }
    /// Whether the sheet can edit the automatic settings of that kind for its pages.
    virtual bool HasStyleEditor(StyleEditorKind kind) const
    {
        (void)kind;
        return false;
    }
    /// Edits the automatic settings of that kind in a modal style editor over the sheet's values; true when the
    /// editor ended with OK and its values went back to the sheet as a change of `page`.
    virtual bool RunStyleEditor(CDynTreePageBase& page, StyleEditorKind kind)
    {
        (void)page;
        (void)kind;
        return false;
    }
};

/// A property page of a tree sheet. It is placed in the sheet's tree by its "::" path, whose last part names the
/// page, builds its controls once, scrolls when its content is larger than the page and reports every edit to its
/// owner by key. A derived page implements BuildControls.
class CDynTreePageBase : public QScrollArea, public CDynamicControls {
public:
    /// The page height the scrolling leaves free below the content.
    static constexpr int kBottomMargin = 15;
    /// A line step of the page's scroll bars is this part of the scrollable range.
    static constexpr int kLineStepDivisor = 3;

    explicit CDynTreePageBase(QWidget* parent = nullptr);

    /// Places the page: its untranslated path, which is also its title. Called before the page is built.
    void SetTreePath(std::string path);
    const std::string& TreePath() const { return m_treePath; }
    const std::string& PageTitle() const { return m_pageTitle; }
    /// The property groups whose values the page shows: its path, then the further groups in order.
    std::vector<std::string> GroupNames() const;
    void AddFurtherGroup(std::string group) { m_furtherGroups.push_back(std::move(group)); }

    void SetOwner(CTreePageOwner* owner) { m_owner = owner; }
    CTreePageOwner* Owner() const { return m_owner; }

    /// Builds and arranges the controls; done once, the first time the page is shown.
    void EnsureBuilt();
    /// The page became the visible one: the owner loads its values and the controls show them.
    void Activate();

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnValueChanged(const std::string& key) override;
    void OnValueEditing(const std::string& key) override;
    void OnContentSize(int width, int height) override;
    /// Values that override their defaults are shown in the bold form of the page's font.
    bool GetEmphasisFont(QFont& font) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScrollSteps();

    QWidget* m_content = nullptr;
    std::string m_treePath;
    std::string m_pageTitle;
    std::vector<std::string> m_furtherGroups;
    CTreePageOwner* m_owner = nullptr;
    bool m_modified = false;
};

/// The last part of a "::" path: the caption of its page in the tree.
std::string LastPathPart(const std::string& path);
/// The parts of a "::" path in order.
std::vector<std::string> SplitTreePath(const std::string& path);

} // namespace corvantia
