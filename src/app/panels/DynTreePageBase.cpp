/*
 * Runs one scrolling property page whose rows CDynamicControls builds into a content widget.
 * Activate builds the page on first use, lets the owner load values into the rows and then
 * refreshes them. Edits and right clicks go the other way, to the owner, with the page's path and
 * the row's key.
 */
#include "app/panels/DynTreePageBase.h"

#include <QContextMenuEvent>
#include <QScrollBar>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kPathSeparator = "::";
constexpr std::size_t kSeparatorLength = 2;

} // namespace

// Cuts at each separator: in "Page::Text" it is found at 4, which gives "Page", and the search
// resumes at 6 for "Text". An empty path gives one empty part, so LastPathPart can rely on back().
std::vector<std::string> SplitTreePath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find(kPathSeparator, start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + kSeparatorLength;
    }
}

std::string LastPathPart(const std::string& path)
{
    return SplitTreePath(path).back();
}

CDynTreePageBase::CDynTreePageBase(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    m_content = new QWidget;
    setWidget(m_content);
    // The builder's parent is the content widget, not the page, so the rows scroll with it.
    SetParentWindow(m_content);
}

void CDynTreePageBase::SetTreePath(std::string path)
{
    m_treePath = std::move(path);
    // The program's texts are its own language, so each part of the path is its own translation.
    m_pageTitle = m_treePath;
}

std::vector<std::string> CDynTreePageBase::GroupNames() const
{
    std::vector<std::string> groups{m_treePath};
    groups.insert(groups.end(), m_furtherGroups.begin(), m_furtherGroups.end());
    return groups;
}

void CDynTreePageBase::EnsureBuilt()
{
    if (IsBuilt())
        return;
    // Rows must exist before they are arranged, and OnContentSize at the end reads the extent of
    // the built page.
    BuildControls();
    ArrangeControls();
    AfterBuild();
    SetBuilt(true);
    OnContentSize(width(), height());
}

void CDynTreePageBase::Activate()
{
    EnsureBuilt();
    if (m_owner)
        m_owner->LoadPageValues(*this);
    RefreshControl();
}

bool CDynTreePageBase::GetEmphasisFont(QFont& font) const
{
    font = GetControlFont();
    font.setBold(true);
    return true;
}

int CDynTreePageBase::GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    return m_owner ? m_owner->GetPageComboItems(key, names, values) : 0;
}

void CDynTreePageBase::OnValueChanged(const std::string& key)
{
    m_modified = true;
    if (m_owner)
        m_owner->OnPageValueChanged(m_treePath, key);
}

void CDynTreePageBase::OnValueEditing(const std::string&)
{
    m_modified = true;
}

/// The content widget takes the extent of the arranged controls; the scroll area shows bars only while that is
/// larger than the page.
void CDynTreePageBase::OnContentSize(int, int)
{
    const QRect extent = ContentExtent();
    // QRect::right() is one short of the true edge: rows filling 200 by 100 from the origin give a
    // content of 200 by 115.
    m_content->resize(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0) + kBottomMargin);
    UpdateScrollSteps();
}

/// A right click on a row offers the owner's menu for its property.
void CDynTreePageBase::contextMenuEvent(QContextMenuEvent* event)
{
    const std::string key = KeyAt(m_content->mapFrom(this, event->pos()));
    if (key.empty() || !m_owner) {
        QScrollArea::contextMenuEvent(event);
        return;
    }
    m_owner->OnPageContextMenu(m_treePath, key, event->globalPos());
}

void CDynTreePageBase::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateScrollSteps();
}

void CDynTreePageBase::UpdateScrollSteps()
{
    // A range of 300 steps by 100; a range of 2 would divide to 0, so the step is held at 1.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setSingleStep(std::max(1, bar->maximum() / kLineStepDivisor));
}

} // namespace corvantia
