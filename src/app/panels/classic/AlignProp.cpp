#include "app/panels/classic/AlignProp.h"

#include "document/Oru4Doc.h"
#include "document/pages/Alignment.h"
#include "document/pages/PageContext.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kAlignmentTexts[]
    = {"&Top Edge", "&Bottom Edge", "&Left Edge", "&Right Edge", "Center &Horizontally", "Center &Vertically"};
constexpr int kAlignMinimum = 2;
constexpr int kSpaceMinimum = 3;

} // namespace

CAlignProp::CAlignProp() : COru4PropertyPage(kPageId, kCaption)
{
    auto* alignment = new QGroupBox(" Alignment ", this);
    auto* alignmentLayout = new QVBoxLayout(alignment);
    m_alignments = new QButtonGroup(this);
    for (int choice = 0; choice < static_cast<int>(std::size(kAlignmentTexts)); ++choice) {
        auto* button = new QRadioButton(kAlignmentTexts[choice], alignment);
        m_alignments->addButton(button, choice);
        alignmentLayout->addWidget(button);
    }
    connect(m_alignments, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    auto* spacing = new QGroupBox(" Spacing ", this);
    auto* spacingLayout = new QVBoxLayout(spacing);
    m_spaceHorizontally = new QCheckBox("&Space Evenly Horizontally", spacing);
    m_spaceVertically = new QCheckBox("Space Evenly &Vertically", spacing);
    spacingLayout->addWidget(m_spaceHorizontally);
    spacingLayout->addWidget(m_spaceVertically);
    for (QCheckBox* box : {m_spaceHorizontally, m_spaceVertically})
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(alignment);
    layout->addWidget(spacing);
    layout->addStretch();
}

QRadioButton& CAlignProp::AlignmentButton(int choice) const
{
    return *static_cast<QRadioButton*>(m_alignments->button(choice));
}

void CAlignProp::EnableControls(bool align, bool space)
{
    m_alignments->setExclusive(false);
    for (QAbstractButton* button : m_alignments->buttons()) {
        button->setChecked(false);
        button->setEnabled(align);
    }
    m_alignments->setExclusive(true);
    for (QCheckBox* box : {m_spaceHorizontally, m_spaceVertically}) {
        box->setChecked(false);
        box->setEnabled(space);
    }
}

bool CAlignProp::OnSetActive()
{
    COru4PropertyPage::OnSetActive();
    // Every opening unchecks the choices: the user picks again, the settings keep the last ones.
    EnableControls(CanArrange(kAlignMinimum), CanArrange(kSpaceMinimum));
    m_bActivated = true;
    return true;
}

bool CAlignProp::UpdateData(bool save)
{
    if (!save)
        return true;
    ArrangeSettings& settings = CurrentArrangeSettings();
    settings.alignment = m_alignments->checkedId();
    settings.spaceHorizontally = m_spaceHorizontally->isChecked();
    settings.spaceVertically = m_spaceVertically->isChecked();
    return true;
}

bool CAlignProp::OnApply()
{
    CPageContext& context = PageContext();
    if (IsModified() && context.document) {
        UpdateData(true);
        COru4Doc& document = *context.document;
        if (document.GetDesignMode() == COru4Doc::DesignModeProject && document.Designs().size() == 1
            && context.objects.empty()) {
            for (const auto& child : document.Designs().front()->Children())
                context.objects.push_back(child.get());
            context.hasObjects = !context.objects.empty();
        }
        const ArrangeSettings& settings = CurrentArrangeSettings();
        CRect2D rect;
        if (settings.alignment >= 0 && GetContextRect(rect)
            && !AlignObjects(context.objects, document, rect, context.mode, AlignType::kPageChoice))
            return false;
        if (settings.spaceHorizontally)
            SpaceEvenlyHorizontally(context.objects, document, context.mode);
        if (settings.spaceVertically)
            SpaceEvenlyVertically(context.objects, document, context.mode);
    }
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
