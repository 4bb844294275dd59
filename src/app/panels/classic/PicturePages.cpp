#include "app/panels/classic/PicturePages.h"

#include "app/panels/classic/PropertyPages.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {
namespace {

constexpr std::uint32_t kPicturePages = 0x100000 | 0x200000 | 0x400000;

std::vector<CImage*>& ContextPictures()
{
    return PageContext().pictures;
}

} // namespace

bool ArePicturePagesSkipped()
{
    const CPageContext& context = PageContext();
    return context.mode != PageMode::kGivenList || context.pictures.empty();
}

CGeneralPropGfx::CGeneralPropGfx() : COru4PropertyPage(kPageId, "General")
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_nameLabel = new QLabel(QStringLiteral("Name:"), this);
    m_name = new QLineEdit(this);
    form->addRow(m_nameLabel, m_name);
    layout->addLayout(form);
    auto* details = new QGroupBox(QStringLiteral("File Details"), this);
    auto* detailsLayout = new QVBoxLayout(details);
    m_paths = new QLabel(details);
    m_paths->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detailsLayout->addWidget(m_paths);
    layout->addWidget(details);
    m_dim = new CClassicCheckBox(QStringLiteral("Dim"), this);
    m_hide = new CClassicCheckBox(QStringLiteral("Hide"), this);
    layout->addWidget(m_dim);
    layout->addWidget(m_hide);
    layout->addStretch();
    for (CClassicCheckBox* box : {m_dim, m_hide})
        connect(box, &QCheckBox::clicked, this, [this, box] { OnCheckBoxClicked(*box); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

bool CGeneralPropGfx::OnSetActive()
{
    COru4PropertyPage::OnSetActive();
    if (m_bActivated)
        return true;
    const std::vector<CImage*>& pictures = ContextPictures();
    m_values = LoadPictureGeneral(pictures);
    // Several pictures keep their own names: the name field goes.
    const bool lone = pictures.size() == 1;
    m_nameLabel->setVisible(lone);
    m_name->setVisible(lone);
    UpdateData(false);
    m_bActivated = true;
    return true;
}

bool CGeneralPropGfx::UpdateData(bool save)
{
    if (save) {
        m_values.name = m_name->text().toStdString();
        m_values.dim = CheckState(*m_dim);
        m_values.hide = CheckState(*m_hide);
        return true;
    }
    m_name->setText(QString::fromStdString(m_values.name));
    m_paths->setText(QString::fromStdString(m_values.paths));
    SetCheckState(*m_dim, m_values.dim);
    SetCheckState(*m_hide, m_values.hide);
    return true;
}

bool CGeneralPropGfx::OnApply()
{
    CPageContext& context = PageContext();
    if (IsModified() && context.document && UpdateData(true))
        ApplyPictureGeneral(*context.document, context.pictures, m_values);
    return COru4PropertyPage::OnApply();
}

bool CPositionPropGfx::OnApply()
{
    CPageContext& context = PageContext();
    if (IsModified() && context.document && UpdateData(true)) {
        // The moves are typed in the user's unit of design sizes.
        constexpr int kDesignSizeKind = 6;
        const CMeasurements& units = CurrentHost().Units();
        const PositionChange& change = Change();
        const int dx = static_cast<int>(std::lround(units.ToPoints(kDesignSizeKind, change.offsetX)));
        const int dy = static_cast<int>(std::lround(units.ToPoints(kDesignSizeKind, change.offsetY)));
        MovePictures(*context.document, context.pictures, dx, dy, change.orientation, change.rotation);
        ResetChange();
    }
    return COru4PropertyPage::OnApply();
}

bool CScalePropGfx::OnApply()
{
    CPageContext& context = PageContext();
    if (IsModified() && context.document) {
        RunTypedUpdates();
        if (!UpdateData(true))
            return false;
        ScalePictures(*context.document, context.pictures, m_values.horizontal, m_values.vertical);
        TakeContextSize();
        ShowValues();
    }
    return COru4PropertyPage::OnApply();
}

bool ShowPicturePages(COru4Doc& document, const std::vector<CImage*>& pictures, QWidget* parent)
{
    if (pictures.empty())
        return false;
    RegisterPicturePages();
    ClassicPageSet set;
    set.caption = "Graphic Properties";
    set.parent = parent;
    set.pagesLow = kPicturePages;
    set.mode = PageMode::kGivenList;
    set.document = &document;
    set.pictures = pictures;
    BuildPropertyPages(set);
    return true;
}

void RegisterPicturePages()
{
    RegisterClassicPage(CGeneralPropGfx::kPageId, [] { return std::make_unique<CGeneralPropGfx>(); });
    RegisterClassicPage(CPositionPropGfx::kPageId, [] { return std::make_unique<CPositionPropGfx>(); });
    RegisterClassicPage(CScalePropGfx::kPageId, [] { return std::make_unique<CScalePropGfx>(); });
}

} // namespace corvantia
