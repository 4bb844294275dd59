/*
 * Shows and edits the project's workspace size, stitch lengths and return to origin, with m_values
 * standing between the widgets and the page context. The first activation loads m_values from the
 * context's defaults, and UpdateData then carries values to the widgets and back. Apply writes
 * them to the document and the defaults edited, while the button at the bottom hands them to the
 * application's defaults instead.
 */
#include "app/panels/classic/PrjGeneralProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "document/pages/PageExchange.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

QString UnitText(int kind)
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(kind));
}

} // namespace

CPrjGeneralProp::CPrjGeneralProp() : COru4PropertyPage(kPageId, kCaption)
{
    // Each connection keeps its own copy of this lambda, so it may outlive the constructor; it
    // captures nothing but the page.
    const auto modified = [this] { SetModified(); };
    auto* layout = new QVBoxLayout(this);

    auto* file = new QGroupBox("File", this);
    auto* fileLayout = new QVBoxLayout(file);
    m_path = new QLabel(file);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLayout->addWidget(m_path);
    layout->addWidget(file);

    // The edit comes in as a reference to the member pointer, so the call itself fills m_width and
    // the others. The grid must already sit on its group box, or parentWidget() would give no
    // parent.
    const auto addRow = [&](QGridLayout* grid, int row, const char* label, QLineEdit*& edit, int kind) {
        QWidget* parent = grid->parentWidget();
        edit = new QLineEdit(parent);
        grid->addWidget(new QLabel(label, parent), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(UnitText(kind), parent), row, 2);
        connect(edit, &QLineEdit::textEdited, this, modified);
    };
    auto* area = new QGroupBox("Workspace Area", this);
    auto* areaGrid = new QGridLayout(area);
    addRow(areaGrid, 0, "Width:", m_width, PV_DESIGN_SIZE);
    addRow(areaGrid, 1, "Height:", m_height, PV_DESIGN_SIZE);
    layout->addWidget(area);

    auto* settings = new QGroupBox("Project Level Settings", this);
    auto* settingsGrid = new QGridLayout(settings);
    addRow(settingsGrid, 0, "Maximum Stitch Length:", m_maxStitch, PV_STITCH_LEN);
    addRow(settingsGrid, 1, "Connector Stitch Length:", m_connector, PV_STITCH_LEN);
    // The box stands right of its text, in the column of the edits.
    m_returnToOrigin = new QCheckBox(settings);
    settingsGrid->addWidget(new QLabel("Return To Origin:", settings), 2, 0);
    settingsGrid->addWidget(m_returnToOrigin, 2, 1);
    // clicked comes from the user, not from setChecked, so loading the box does not mark the page
    // modified.
    connect(m_returnToOrigin, &QCheckBox::clicked, this, modified);
    layout->addWidget(settings);

    layout->addStretch();
    m_saveAsDefault = new QPushButton(COru4VisualObjPropPage::kSaveAsDefaultText, this);
    connect(m_saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    layout->addWidget(m_saveAsDefault, 0, Qt::AlignLeft);
}

bool CPrjGeneralProp::IsPageSkipped() const
{
    const int mode = PageContext().mode;
    return mode != PageMode::kDefaults && mode != PageMode::kAllDesigns;
}

bool CPrjGeneralProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // Later visits to the tab stop here; loading again would overwrite what the user has typed but
    // not yet applied.
    if (m_bActivated)
        return true;
    const CPageContext& context = PageContext();
    if (context.document)
        m_path->setText(QString::fromStdString(context.document->GetPathName().string()));
    if (context.defaults)
        m_values.Load(*context.defaults);
    UpdateData(false);
    m_bActivated = true;
    SetModified(kUnmodified);
    return true;
}

bool CPrjGeneralProp::UpdateData(bool save)
{
    if (!save) {
        ExchangeNumber(*m_width, false, m_values.width, PageMixed::kDouble);
        ExchangeNumber(*m_height, false, m_values.height, PageMixed::kDouble);
        ExchangeNumber(*m_maxStitch, false, m_values.maxStitch, PageMixed::kDouble);
        ExchangeNumber(*m_connector, false, m_values.connector, PageMixed::kDouble);
        m_returnToOrigin->setChecked(m_values.returnToOrigin);
        return true;
    }
    // Reading works on a copy that replaces m_values only at the end, so one refused edit leaves
    // all the old values: a good new width is dropped when the height is out of range.
    CProjectValues values = m_values;
    // The page shows no mixed values: a blank edit keeps what it showed.
    const auto read = [](QLineEdit& edit, double& value) {
        // PageMixed::kDouble serves as the mark for a blank edit. With a stored width of 120, a
        // blank edit turns typed into the mark and the width stays 120.
        double typed = value;
        if (!ExchangeNumber(edit, true, typed, PageMixed::kDouble))
            return false;
        if (typed != PageMixed::kDouble)
            value = typed;
        return true;
    };
    // The pairs point into the copy, so each number read lands there before its range is checked.
    for (auto [edit, value] : {std::pair{m_width, &values.width}, std::pair{m_height, &values.height}}) {
        if (!read(*edit, *value))
            return false;
        if (!CheckRange(*value, 0.0, CProjectValues::kLargestSize)) {
            PrepareEdit(*edit);
            return false;
        }
    }
    if (!read(*m_maxStitch, values.maxStitch) || !read(*m_connector, values.connector))
        return false;
    values.returnToOrigin = m_returnToOrigin->isChecked();
    m_values = values;
    return true;
}

bool CPrjGeneralProp::OnApply()
{
    if (IsModified()) {
        // The edits are read again here, so this page can be applied without a preceding
        // UpdateData(true); a refused value stops before the document is touched.
        if (!UpdateData(true))
            return false;
        const CPageContext& context = PageContext();
        if (context.document && context.defaults)
            m_values.Apply(*context.document, *context.defaults);
    }
    return COru4PropertyPage::OnApply();
}

void CPrjGeneralProp::OnSaveAsDefault()
{
    CPageContext& context = PageContext();
    // UpdateData(true) runs first, so typed values reach m_values even if the document or the
    // defaults are null. The flag below is set only once the values have been handed over.
    if (!UpdateData(true) || !context.document || !context.defaults)
        return;
    m_values.SaveAsDefault(*context.document, *context.defaults, ApplicationPageDefaults());
    context.saveApplicationDefaults = true;
}

} // namespace corvantia
