/*
 * Hosts the object tree and a stitch list side by side in a splitter, under one tool bar. Most
 * buttons are the tree's own actions given a drawn icon, so a button and the tree's command share
 * one enabled and checked state. A document reaches the tree at once, but the stitch list only
 * while its column is shown; opening the column hands it the document the tree holds at that
 * moment. The tree's width is read from the settings on construction, remembered whenever the
 * column closes, and written back on destruction.
 */
#include "app/panels/tree/Oru4TreeFrame.h"

#include "app/panels/stitches/Oru4Stitches.h"
#include "app/panels/tree/Oru4Tree.h"
#include "document/Oru4Doc.h"
#include "objects/editing/SelGroups.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

// The constructor reads the width under this section and key and StoreTreeWidth writes it there,
// so renaming either one drops the widths already saved.
constexpr const char* kFrameSection = "Frame";
constexpr const char* kTreeWidthKey = "TreeSplitSize";
constexpr int kToolButtonWidth = 16;
constexpr int kToolButtonHeight = 15;
constexpr int kPreferredWidth = 240;
constexpr int kPreferredHeight = 400;

/// A tool button picture: a short sign on a light square.
QIcon ButtonIcon(const QString& glyph)
{
    QPixmap picture(kToolButtonWidth, kToolButtonHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(245, 245, 240));
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
    // picture.
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(30, 60, 120));
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return QIcon(picture);
}

} // namespace

COru4TreeFrame::COru4TreeFrame(std::function<QAction*(int)> commandLookup, QWidget* parent) : QWidget(parent)
{
    setObjectName("ObjectTreeFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(kToolButtonWidth, kToolButtonHeight));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(m_toolBar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_tree = new COru4Tree(m_splitter);
    // The tree takes a copy because the same function is moved into the stitch list below; in the
    // reverse order the tree would get a moved-from function.
    m_tree->SetCommandLookup(commandLookup);
    m_stitches = new COru4Stitches(true, m_splitter);
    m_stitches->SetCommandLookup(std::move(commandLookup));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_stitches);
    layout->addWidget(m_splitter, 1);

    m_nSavedTreeWidth = CurrentHost().Profile().GetInt(kFrameSection, kTreeWidthKey, kDefaultTreeWidth);
    // No layout has run yet, so width() may be less than the saved width: 100 against 300 would
    // give -200, which is raised to 0.
    m_splitter->setSizes({m_nSavedTreeWidth, std::max(0, width() - m_nSavedTreeWidth)});
    // The stitch list starts hidden; the tree takes the whole width until it is shown.
    m_stitches->hide();
    BuildToolBar();
}

COru4TreeFrame::~COru4TreeFrame()
{
    // The splitter can still be measured here, since child widgets are deleted later, by the
    // QWidget destructor.
    StoreTreeWidth();
}

QSize COru4TreeFrame::sizeHint() const
{
    return {kPreferredWidth, kPreferredHeight};
}

void COru4TreeFrame::BuildToolBar()
{
    const auto addOwn = [this](int id, const QString& glyph) {
        // An id the tree has no action for adds no button.
        if (QAction* action = m_tree->OwnAction(id)) {
            action->setIcon(ButtonIcon(glyph));
            action->setToolTip(action->text());
            m_toolBar->addAction(action);
        }
    };
    addOwn(COru4Tree::kExpandAllColors, "+");
    addOwn(COru4Tree::kCollapseAllColors, "\u2212");
    addOwn(COru4Tree::kAutoMergeColorBlocks, "\u2191");
    m_toolBar->addSeparator();
    addOwn(COru4Tree::kGroup, "G");
    addOwn(COru4Tree::kUngroup, "U");
    // Must follow the Group button, which the picker looks up in the tool bar.
    AddGroupPicker();
    m_toolBar->addSeparator();
    m_stitchToggle = m_toolBar->addAction(ButtonIcon("#"), tr("Toggle Stitch Tab"));
    m_stitchToggle->setCheckable(true);
    m_stitchToggle->setToolTip(tr("Toggle Stitch Tab"));
    m_stitchToggle->setStatusTip(tr("Toggle Stitch Tab"));
    // triggered, unlike toggled, is not emitted by setChecked, so the setChecked call in
    // ToggleStitchColumn does not call it again.
    connect(m_stitchToggle, &QAction::triggered, this, [this] { ToggleStitchColumn(); });
    addOwn(COru4Tree::kTogglePointList, "\u2022");
    addOwn(COru4Tree::kCollapsePoints, "\u2218");
}

/// The Group button's arrow lists the document's selection groups, "#n" each; choosing one selects it.
void COru4TreeFrame::AddGroupPicker()
{
    QAction* group = m_tree->OwnAction(COru4Tree::kGroup);
    auto* button = group ? qobject_cast<QToolButton*>(m_toolBar->widgetForAction(group)) : nullptr;
    if (!button)
        return;
    auto* menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        // The list is built afresh at each opening, so it shows the groups of the document the
        // tree has then.
        menu->clear();
        COru4Doc* document = m_tree->Document();
        if (!document)
            return;
        for (const auto& selectionGroup : document->SelGroups().Groups()) {
            const int number = selectionGroup->Number();
            // Captures the number, not the group, and asks for the document again when the entry
            // is chosen.
            connect(menu->addAction(QString::asprintf("#%d", number)), &QAction::triggered, menu, [this, number] {
                if (COru4Doc* chosen = m_tree->Document())
                    chosen->SelectGroup(number);
            });
        }
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

int COru4TreeFrame::AttachDocument(bool detach, COru4DocInterface* document)
{
    m_tree->AttachDocument(detach, document);
    if (m_bStitchColumnShown)
        m_stitches->AttachDocument(detach, document);
    return 0;
}

int COru4TreeFrame::TreeWidth() const
{
    // The tree was added to the splitter first, so its size is the first one.
    const QList<int> sizes = m_splitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.front();
}

void COru4TreeFrame::ToggleStitchColumn()
{
    m_bStitchColumnShown = !m_bStitchColumnShown;
    m_stitchToggle->setChecked(m_bStitchColumnShown);
    if (!m_bStitchColumnShown) {
        // Measured before hiding, because afterwards the tree fills the whole splitter and the
        // chosen width is gone.
        m_nSavedTreeWidth = TreeWidth();
        m_stitches->hide();
        return;
    }
    m_stitches->show();
    const int total = m_splitter->width();
    // A saved 300 in a splitter of 800 gives 300 and 500; in one of 200 it gives 200 and 0.
    // Without a positive saved width the default is used.
    const int tree = m_nSavedTreeWidth > 0 ? std::min(m_nSavedTreeWidth, total) : kDefaultTreeWidth;
    m_splitter->setSizes({tree, std::max(0, total - tree)});
    m_stitches->AttachDocument(false, m_tree->Document());
}

void COru4TreeFrame::StoreTreeWidth() const
{
    SettingsProfile& profile = CurrentHost().Profile();
    // With the column closed the live width is that of the whole panel, so the remembered width is
    // written instead, and only if positive.
    if (m_bStitchColumnShown)
        profile.WriteInt(kFrameSection, kTreeWidthKey, TreeWidth());
    else if (m_nSavedTreeWidth > 0)
        profile.WriteInt(kFrameSection, kTreeWidthKey, m_nSavedTreeWidth);
}

} // namespace corvantia
