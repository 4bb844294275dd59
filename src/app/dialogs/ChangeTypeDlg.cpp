#include "app/dialogs/ChangeTypeDlg.h"

#include "app/shell/OpenDesigns.h"
#include "document/ConvertObjects.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditTexts.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {
namespace {

struct TargetRow {
    const char* text;
    int code;
};

constexpr TargetRow kRows[] = {
    {"Walk Normal Stitch", ElementTarget::kWalkNormal},
    {"Walk Bean Stitch", ElementTarget::kWalkBean},
    {"Manual Stitch", ElementTarget::kManual},
    {"Single Line Center", ElementTarget::kSingleLineCentre},
    {"Column 1", ElementTarget::kColumn1},
    {"Column 2", ElementTarget::kColumn2},
    {"Complex Fill", ElementTarget::kComplexFill},
    {"Applique", ElementTarget::kApplique},
    {"Vector Fill", ElementTarget::kVectorFill},
    {"Vector Line", ElementTarget::kVectorLine},
};

constexpr int kEdgeOption = 0;
constexpr int kInputLineOption = 1;

} // namespace

bool CanChangeElementType(CShellDocuments& documents)
{
    auto* active = dynamic_cast<CDesignDocument*>(documents.ActiveDocument());
    return active && active->Document().GetConvertibleSelection(nullptr) != 0;
}

void RunChangeElementType(CShellDocuments& documents, QWidget* parent)
{
    // The command may be reached before its state followed the last change, so the kind is asked again.
    if (!CanChangeElementType(documents))
        return;
    auto* active = dynamic_cast<CDesignDocument*>(documents.ActiveDocument());
    if (!active->Document().UnlockSelectionWithConsent())
        return;
    CChangeTypeDlg dialog(&active->Document(), parent);
    dialog.Run();
}

const std::vector<int>& CChangeTypeDlg::TargetCodes()
{
    static const std::vector<int> codes = [] {
        std::vector<int> all;
        for (const TargetRow& row : kRows)
            all.push_back(row.code);
        return all;
    }();
    return codes;
}

CChangeTypeDlg::CChangeTypeDlg(COru4Doc* document, QWidget* parent) : QDialog(parent), m_document(document)
{
    setWindowTitle(tr("Change Element Type"));
    if (m_document)
        m_document->GetConvertibleSelection(&m_objects);

    m_from = new QLabel(this);
    m_list = new QListWidget(this);
    for (const TargetRow& row : kRows)
        m_list->addItem(tr(row.text));

    m_singleLine = new QGroupBox(tr(" Use Singleline "), this);
    m_option = new QButtonGroup(this);
    auto* options = new QHBoxLayout(m_singleLine);
    auto* edge = new QRadioButton(tr("Edge"), m_singleLine);
    auto* inputLine = new QRadioButton(tr("Input line"), m_singleLine);
    m_option->addButton(edge, kEdgeOption);
    m_option->addButton(inputLine, kInputLineOption);
    inputLine->setChecked(true);
    options->addWidget(edge);
    options->addWidget(inputLine);
    m_singleLine->hide();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* add = buttons->addButton(tr("&Add"), QDialogButtonBox::AcceptRole);
    QPushButton* replace = buttons->addButton(tr("&Replace"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(add, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(replace, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_from);
    layout->addWidget(m_list);
    layout->addWidget(m_singleLine);
    layout->addWidget(buttons);

    if (!m_objects.empty()) {
        m_list->setCurrentRow(0);
        const COutlines& first = *m_objects.front();
        const int type = first.ObjectType();
        m_from->setText(
            tr("From:  ") + (type == ObjectTypeCode::kWalk ? tr("Walk") : QString::fromStdString(first.GetName())));
        m_singleLine->setVisible(type == ObjectTypeCode::kSingleLineColumn);
    }
}

int CChangeTypeDlg::Run()
{
    if (!m_document || m_objects.empty())
        return QDialog::Rejected;
    return exec();
}

void CChangeTypeDlg::Finish(bool keep)
{
    const int row = m_list->currentRow();
    if (!m_document || row < 0)
        return;
    int code = kRows[row].code;
    ConvertOptions options;
    options.keepSources = keep;
    options.useEdges = m_option->checkedId() == kEdgeOption;
    if (code == ElementTarget::kTraditionalComplexFill) {
        code = ElementTarget::kComplexFill;
        options.traditionalComplexFill = true;
    }
    if (code == ElementTarget::kWalkBean || code == ElementTarget::kWalkNormal) {
        const int walkType = code == ElementTarget::kWalkBean ? WalkKind::kBean : WalkKind::kNormal;
        m_document->GetPrjDefaults().SetWalkType(walkType, nullptr, nullptr);
        code = ElementTarget::kWalkNormal;
    }
    ConvertSelectedObjects(*m_document, code, options);
    m_document->UpdateViews(nullptr, HintDesignChanged);
    done(keep ? kAdded : kReplaced);
}

} // namespace corvantia
