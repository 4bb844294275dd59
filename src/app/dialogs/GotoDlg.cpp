#include "app/dialogs/GotoDlg.h"

#include "app/frame/MainFrameInterface.h"
#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageExchange.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>

namespace corvantia {

namespace {

struct FindEntry {
    const char* text;
    int value;
};

constexpr FindEntry kEntries[] = {
    {"Stitch", CGotoDlg::kStitches},
    {"Jump Stitch", CGotoDlg::kJumpStitches},
    {"Manual Stitch", ObjectTypeCode::kManual},
    {"Walk", ObjectTypeCode::kWalk},
    {"Column 1", ObjectTypeCode::kColumnMatched},
    {"Column 2", ObjectTypeCode::kColumnFree},
    {"Single Line", ObjectTypeCode::kSingleLineColumn},
    {"Complex Fill", ObjectTypeCode::kOutlineGroup},
    {"Applique", ObjectTypeCode::kApplique},
    {"Expanded", ObjectTypeCode::kExpandedStitches},
    {"Lettering", ObjectTypeCode::kLettering},
    {"Trim", ObjectTypeCode::kTrim},
};

/// The machine functions and borers that only a shuttle machine sews.
constexpr FindEntry kShuttleEntries[] = {
    {"Bore", ObjectTypeCode::kBorerObject},
    {"Speed", ObjectTypeCode::kSpeed},
    {"Comment", ObjectTypeCode::kComment},
    {"Machine Stop", ObjectTypeCode::kStop},
    {"Pragma", ObjectTypeCode::kPragma},
    {"Thread Feed", ObjectTypeCode::kThreadFeed},
    {"Sequin", ObjectTypeCode::kSequin},
};

constexpr const char* kPromptFormat = "Enter %s number:";
constexpr const char* kExplanationFormat
    = "Will take you to the %s number entered above.  Counting begins at the top of the project.";

/// The number typed, or none when a character is not a decimal digit; empty counts as 0 and a number too large
/// for the searches as the largest they take.
std::optional<int> TypedNumber(const std::string& text)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        value = INT_MAX;
    return value;
}

} // namespace

void ShowFindWindow(CDesignDocuments& documents, QWidget* mainWindow)
{
    CDesignDocument* active = documents.ActiveDesign();
    if (!active)
        return;
    QPointer<QDialog>& window = active->FindWindow();
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return;
    }
    // Its window was closed: a new one takes its place.
    delete window.data();
    auto* find = new CGotoDlg(&active->Document(), mainWindow);
    window = find;
    find->CreateModeless();
}

CGotoDlg::CGotoDlg(COru4Doc* document, QWidget* parent) : QDialog(parent), m_pDoc(document)
{
    setWindowTitle(tr("Find"));
    setModal(false);
    m_listBox = new QListWidget(this);
    m_number = new QLineEdit(this);
    m_prompt = new QLabel(this);
    m_explanation = new QLabel(this);
    m_explanation->setWordWrap(true);
    m_goTo = new QPushButton(tr("Go To"), this);
    m_next = new QPushButton(tr("Next"), this);
    m_previous = new QPushButton(tr("Previous"), this);
    auto* close = new QPushButton(tr("Close"), this);
    m_goTo->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Find/Go to what:"), this), 0, 0);
    grid->addWidget(m_listBox, 1, 0, 4, 1);
    grid->addWidget(m_prompt, 0, 1);
    grid->addWidget(m_number, 1, 1);
    grid->addWidget(m_explanation, 2, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_goTo, m_next, m_previous, close})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);
    grid->setColumnMinimumWidth(1, 220);

    connect(m_listBox, &QListWidget::itemSelectionChanged, this, &CGotoDlg::OnSelChange);
    connect(m_goTo, &QPushButton::clicked, this, &CGotoDlg::OnGoTo);
    connect(m_next, &QPushButton::clicked, this, &CGotoDlg::OnNext);
    connect(m_previous, &QPushButton::clicked, this, &CGotoDlg::OnPrevious);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_number, &QLineEdit::textEdited, this, [this] { m_goTo->setEnabled(true); });
}

bool CGotoDlg::CreateModeless()
{
    if (!m_pDoc)
        return false;
    FillList();
    m_goTo->setEnabled(false);
    m_number->setEnabled(false);
    show();
    return true;
}

void CGotoDlg::FillList()
{
    m_listBox->clear();
    const auto add = [this](const FindEntry& entry) {
        auto* item = new QListWidgetItem(QString::fromUtf8(entry.text), m_listBox);
        item->setData(Qt::UserRole, entry.value);
    };
    for (const FindEntry& entry : kEntries)
        add(entry);
    if (const CMainFrameInterface* frame = GetMainFrameInterface(); frame && frame->IsShuttleMode())
        for (const FindEntry& entry : kShuttleEntries)
            add(entry);
}

int CGotoDlg::SelectedValue() const
{
    const QListWidgetItem* item = m_listBox->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void CGotoDlg::OnSelChange()
{
    const QListWidgetItem* item = m_listBox->currentItem();
    if (!item || !item->isSelected())
        return;
    const std::string name = item->text().toStdString();
    m_prompt->setText(QString::fromStdString(FilledText(kPromptFormat, name)));
    m_explanation->setText(QString::fromStdString(FilledText(kExplanationFormat, name)));
    m_number->setEnabled(true);
}

void CGotoDlg::OnGoTo()
{
    const int value = SelectedValue();
    if (value == 0)
        return;
    const std::optional<int> number = TypedNumber(m_number->text().toStdString());
    if (!number) {
        CurrentPrompts().Tell(LookupText(PageText::kValidNumber), PromptIcon::Warning);
        return;
    }
    Search(value, *number, true, true);
}

void CGotoDlg::Step(bool forward)
{
    const int value = SelectedValue();
    if (value == 0)
        return;
    m_number->clear();
    Search(value, 0, false, forward);
}

void CGotoDlg::Search(int value, int number, bool fromTop, bool forward)
{
    switch (value) {
    case kStitches:
        m_pDoc->GotoStitch(number, fromTop, forward);
        return;
    case kJumpStitches:
        m_pDoc->GotoJumpStitch(number, fromTop, forward);
        return;
    default:
        m_pDoc->GotoObject(value, number, fromTop, forward);
        return;
    }
}

} // namespace corvantia
