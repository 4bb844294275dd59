#include "app/panels/classic/PropertySheet.h"

#include "app/panels/classic/ClassicPage.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

QPoint& Remembered()
{
    static QPoint position(-1, -1);
    return position;
}

} // namespace

COru4PropertySheet::COru4PropertySheet(const std::string& caption, QWidget* parent, int startPage)
    : QDialog(parent), m_startPage(startPage)
{
    setWindowTitle(QString::fromStdString(caption));
    m_tabs = new QTabWidget(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_apply = m_buttons->addButton(kApplyText, QDialogButtonBox::ApplyRole);
    m_apply->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyPages(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanging(index); });
}

COru4PropertySheet::~COru4PropertySheet()
{
    if (m_placed)
        Remembered() = m_ptLastPos;
    // The pages belong to the caller: they leave the tabs before the sheet goes, without showing one another.
    m_tabs->blockSignals(true);
    for (COru4PropertyPage* page : m_pages)
        page->setParent(nullptr);
}

void COru4PropertySheet::AddPage(COru4PropertyPage* page)
{
    m_pages.push_back(page);
    m_tabs->blockSignals(true);
    m_tabs->addTab(page, QString::fromStdString(page->Caption()));
    m_tabs->blockSignals(false);
}

COru4PropertyPage* COru4PropertySheet::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

COru4PropertyPage* COru4PropertySheet::ActivePage() const
{
    return Page(m_shownTab);
}

bool COru4PropertySheet::SetActivePage(int index)
{
    if (!Page(index))
        return false;
    if (index == m_tabs->currentIndex() && m_shownTab != index)
        OnTabChanging(index);
    else
        m_tabs->setCurrentIndex(index);
    return m_shownTab == index;
}

void COru4PropertySheet::OnTabChanging(int index)
{
    if (index == m_shownTab)
        return;
    // The page left behind must hold valid values before another is shown.
    if (COru4PropertyPage* leaving = ActivePage(); leaving && !leaving->UpdateData(true)) {
        m_tabs->blockSignals(true);
        m_tabs->setCurrentIndex(m_shownTab);
        m_tabs->blockSignals(false);
        return;
    }
    m_shownTab = index;
    if (COru4PropertyPage* page = Page(index))
        page->OnSetActive();
    UpdateApplyButton();
}

bool COru4PropertySheet::ApplyPages()
{
    if (COru4PropertyPage* shown = ActivePage(); shown && !shown->UpdateData(true))
        return false;
    for (COru4PropertyPage* page : m_pages)
        if (page->IsActivated() && !page->CanApply())
            return false;
    // What the pages change in one Apply is one undo step, however many pages record one.
    COru4Doc* const document = PageContext().document;
    const int steps = document ? document->GetUndoCount() : 0;
    const auto joinSteps = [document, steps] {
        if (document)
            document->JoinUndoStepsSince(steps);
    };
    for (COru4PropertyPage* page : m_pages) {
        if (!page->IsActivated())
            continue;
        if (!page->OnApply()) {
            joinSteps();
            // A page whose values can still be mended is shown again; any other refusal, such as the user's
            // refusal to unlock locked objects, closes the sheet unapplied.
            if (page->TakeKeepSheetOpen()) {
                SetActivePage(static_cast<int>(std::find(m_pages.begin(), m_pages.end(), page) - m_pages.begin()));
                return false;
            }
            reject();
            return false;
        }
    }
    joinSteps();
    UpdateApplyButton();
    return true;
}

void COru4PropertySheet::UpdateApplyButton()
{
    bool modified = false;
    for (COru4PropertyPage* page : m_pages)
        modified = modified || page->IsModified();
    // A greyed-out Apply hands its focus to OK: a disabled button passes it on to the next control round the
    // sheet, where focus the user never gave may start something, such as the lettering page's preview of the
    // text being typed.
    if (!modified && m_apply->hasFocus())
        if (QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok))
            ok->setFocus(Qt::OtherFocusReason);
    m_apply->setEnabled(modified);
}

void COru4PropertySheet::reject()
{
    for (COru4PropertyPage* page : m_pages)
        if (page->IsActivated())
            page->OnCancel();
    QDialog::reject();
}

void COru4PropertySheet::accept()
{
    if (ApplyPages())
        QDialog::accept();
}

QPoint COru4PropertySheet::RememberedPosition()
{
    return Remembered();
}

void COru4PropertySheet::SetRememberedPosition(QPoint position)
{
    Remembered() = position;
}

void COru4PropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        PlaceAtRememberedPosition();
        SetActivePage(Page(m_startPage) ? m_startPage : 0);
    }
}

void COru4PropertySheet::PlaceAtRememberedPosition()
{
    QPoint position = Remembered();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->virtualGeometry().width() : 0;
    if (position.x() < -width || position.x() > width)
        position.setX(-1);
    if (position.x() == -1) {
        m_ptLastPos = pos();
        return;
    }
    move(position);
    m_ptLastPos = position;
}

void COru4PropertySheet::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    m_ptLastPos = event->pos();
    for (COru4PropertyPage* page : m_pages)
        page->OnSheetMove(m_ptLastPos.x(), m_ptLastPos.y());
}

} // namespace corvantia
