/*
 * Offers the loaded fabric styles in a tool bar box and keeps the box in step with the active
 * design. Each row carries an index into m_fabricStyleList, or -1 for no style, so box and list
 * are always rebuilt together. A user's choice goes from the box to the document, while
 * SelectDocumentFabricStyle carries the document's style back to the box.
 */
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "document/Oru4Doc.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/FabricStyle.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>

namespace corvantia {

namespace {

constexpr const char* kFabricStylesEntry = "FabricStyles";
constexpr const char* kNoStyleText = "No Fabric Style";
/// The width of the box on the bar, in pixels.
constexpr int kBoxWidth = 150;

} // namespace

bool CMainFrame::FabricStylesEnabled()
{
    // The fallback of 0 leaves the feature off until a nonzero value is stored.
    return Profile().GetInt(ProfileSection::kSettings, kFabricStylesEntry, 0) != 0;
}

void CMainFrame::CreateFabricStyleBar()
{
    QToolBar* bar = AddToolBar(kFabricStyleBarId, tr("Fabric Style"), Qt::TopToolBarArea, {});
    m_fabricStyleBox = new QComboBox(bar);
    m_fabricStyleBox->setObjectName(QStringLiteral("combo%1").arg(kFabricStyleBoxId));
    m_fabricStyleBox->setFixedWidth(kBoxWidth);
    m_fabricStyleBox->setMaxVisibleItems(10);
    bar->addWidget(m_fabricStyleBox);
    m_actions->Fill(bar, {static_cast<int>(CommandId::FabricStyles)});
    bar->hide();
    // A choice of the user gives the active design that style, or none.
    connect(m_fabricStyleBox, &QComboBox::activated, this, [this](int index) {
        auto* document = dynamic_cast<COru4Doc*>(GetActiveDocument());
        if (!document)
            return;
        // Row 0 holds -1 and gives null; row 3 holds 2 and gives the third loaded style.
        const int entry = m_fabricStyleBox->itemData(index).toInt();
        const bool styled = entry >= 0 && entry < static_cast<int>(m_fabricStyleList.size());
        document->SetFabricStyle(styled ? m_fabricStyleList[entry].get() : nullptr);
    });
    // A hidden bar is not kept up to date, so the selection is caught up when the bar appears.
    connect(bar, &QToolBar::visibilityChanged, this, [this](bool visible) {
        if (visible)
            SelectDocumentFabricStyle();
    });
    // Needs the box made above, since without it the fill returns at once.
    FillFabricStyleList();
    UpdateFabricStyleCommands();
}

void CMainFrame::UpdateFabricStyleCommands()
{
    const bool offered = FabricStylesEnabled();
    for (const CommandId id : {CommandId::FabricStyles, CommandId::ViewFabricStyleBar})
        m_actions->Action(id)->setVisible(offered);
    // Switching the feature off hides the bar, but switching it on only offers the commands and
    // leaves the bar as it was.
    if (QToolBar* bar = ToolBar(kFabricStyleBarId); bar && !offered)
        bar->hide();
}

void CMainFrame::FillFabricStyleList()
{
    if (!m_fabricStyleBox)
        return;
    {
        // Clearing and refilling move the current index, and the blocker keeps those moves from
        // the box's listeners.
        const QSignalBlocker quiet(m_fabricStyleBox);
        m_fabricStyleBox->clear();
        m_fabricStyleList.clear();
        m_fabricStyleBox->addItem(QString::fromUtf8(kNoStyleText), -1);
        for (FabricStyleEntry& entry : LoadFabricStyles()) {
            // The size is read before the style is stored, so it is the index that style is about
            // to get: row 1 carries 0, row 2 carries 1.
            m_fabricStyleBox->addItem(
                QString::fromStdString(entry.fileName), static_cast<int>(m_fabricStyleList.size()));
            m_fabricStyleList.push_back(std::move(entry.style));
        }
    }
    // The refill leaves row 0 current, so the document's style has to be found again.
    SelectDocumentFabricStyle();
}

void CMainFrame::SelectDocumentFabricStyle()
{
    QToolBar* bar = ToolBar(kFabricStyleBarId);
    if (!m_fabricStyleBox || !bar || bar->isHidden())
        return;
    const auto* document = dynamic_cast<COru4Doc*>(GetActiveDocument());
    const CFabricStyle* held = document ? document->GetFabricStyle() : nullptr;
    int chosen = 0;
    // Styles are compared by name, so a match survives a reload that made new objects. A name
    // missing from the list leaves row 0 selected although the document holds a style. If rows 2
    // and 5 share the name, row 5 wins, as the loop runs on.
    if (held)
        for (int index = 1; index < m_fabricStyleBox->count(); ++index) {
            const int entry = m_fabricStyleBox->itemData(index).toInt();
            if (entry >= 0 && entry < static_cast<int>(m_fabricStyleList.size())
                && m_fabricStyleList[entry]->GetName() == held->GetName())
                chosen = index;
        }
    const QSignalBlocker quiet(m_fabricStyleBox);
    m_fabricStyleBox->setCurrentIndex(chosen);
}

bool CMainFrame::DeleteFabricStyleFile(const CFabricStyle& style)
{
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    if (!corvantia::DeleteFabricStyleFile(style.GetName()))
        return false;
    // The refill destroys the listed styles, so a reference taken from the list is invalid once
    // this returns true.
    FillFabricStyleList();
    return true;
}

} // namespace corvantia
