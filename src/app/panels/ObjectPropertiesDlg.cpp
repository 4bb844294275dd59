#include "app/panels/ObjectPropertiesDlg.h"

#include "app/panels/PropertyBinding.h"
#include "app/panels/SelectionProperties.h"
#include "app/panels/WalkTreeProp.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/store/PropManagerBase.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kCaption = "Object Properties";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kAutoApplyEntry = "ApplyNow";
constexpr int kTreeWidth = 200;
constexpr int kMinimumWidth = 460;
constexpr int kMinimumHeight = 350;

} // namespace

CObjectPropertiesDlg::CObjectPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(kTreeWidth);
    m_pages = new QStackedWidget(this);
    m_walkPage = new CWalkTreeProp(*this, m_pages);
    m_pages->addWidget(m_walkPage);
    new QTreeWidgetItem(m_tree, {QString(CWalkTreeProp::kPageName)});
    m_tree->setCurrentItem(m_tree->topLevelItem(0));

    m_autoApply = new QCheckBox(kAutoApplyText, this);
    m_autoApply->setChecked(CurrentHost().Profile().GetInt(kSettingsSection, kAutoApplyEntry, 0) != 0);
    connect(m_autoApply, &QCheckBox::clicked, this, [this](bool on) {
        CurrentHost().Profile().WriteInt(kSettingsSection, kAutoApplyEntry, on ? 1 : 0);
        if (on)
            OnApplyNow();
    });
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    m_apply->setText("Apply Now");
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyNow(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        OnApplyNow();
        hide();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_autoApply);
    foot->addStretch(1);
    foot->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(foot);
}

CObjectPropertiesDlg::~CObjectPropertiesDlg() = default;

bool CObjectPropertiesDlg::IsAutoApply() const
{
    return m_autoApply->isChecked();
}

void CObjectPropertiesDlg::SetAutoApply(bool on)
{
    m_autoApply->setChecked(on);
}

void CObjectPropertiesDlg::SetSelection(COru4Doc* document)
{
    m_document = document;
    m_pendingKeys.clear();
    m_apply->setEnabled(false);
    m_manager = std::make_unique<CPropManager>();
    if (!document || !DefineSelectionProperties(*document, *m_manager))
        m_manager.reset();
    LoadPageValues();
}

void CObjectPropertiesDlg::LoadPageValues()
{
    m_loading = true;
    if (m_manager) {
        LoadGroups(*m_walkPage, *m_manager, {CWalkTreeProp::kPageName});
    } else {
        m_walkPage->ResetControlState();
        m_walkPage->RefreshControl();
    }
    m_loading = false;
}

void CObjectPropertiesDlg::OnPageValueChanged(const std::string& page, const std::string& key)
{
    if (!m_manager || m_loading)
        return;
    CValueDef* definition = FindDefinition(*m_manager, {page}, key);
    if (!definition || !ReadControl(*m_walkPage, key, *definition))
        return;
    if (std::find(m_pendingKeys.begin(), m_pendingKeys.end(), key) == m_pendingKeys.end())
        m_pendingKeys.push_back(key);
    if (IsAutoApply())
        OnApplyNow();
    else
        m_apply->setEnabled(true);
}

void CObjectPropertiesDlg::OnApplyNow()
{
    if (!m_document || !m_manager || m_pendingKeys.empty())
        return;
    m_manager->SelectGroup(CWalkTreeProp::kPageName, false);
    ApplySelectionProperties(*m_document, *m_manager, m_pendingKeys);
    // The objects now hold the applied values: show them as they are.
    SetSelection(m_document);
}

/// Enter applies, except in a multi-line edit or an open list.
void CObjectPropertiesDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnApplyNow();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvantia
