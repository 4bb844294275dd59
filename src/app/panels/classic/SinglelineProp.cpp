#include "app/panels/classic/SinglelineProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kPlacementTexts[] = {"Center line", "Left of line", "Right of line", "Custom"};

} // namespace

CSinglelineProp::CSinglelineProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;
    auto* layout = new QVBoxLayout(this);
    auto* widthRow = new QHBoxLayout;
    m_width = new QLineEdit(this);
    widthRow->addWidget(new QLabel("Width:", this));
    widthRow->addWidget(m_width, 1);
    widthRow->addWidget(new QLabel(QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_COLUMN_WIDTH)), this));
    layout->addLayout(widthRow);
    connect(m_width, &QLineEdit::textEdited, this, [this] { SetModified(); });

    m_group = new QButtonGroup(this);
    for (int placement = 0; placement < static_cast<int>(m_placements.size()); ++placement) {
        auto* button = new QRadioButton(kPlacementTexts[placement], this);
        m_placements[static_cast<std::size_t>(placement)] = button;
        m_group->addButton(button, placement);
        layout->addWidget(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int placement) {
        m_values.placement = placement;
        ShowSlider();
        SetModified();
    });

    m_sliderRow = new QWidget(this);
    auto* sliderLayout = new QVBoxLayout(m_sliderRow);
    auto* sides = new QHBoxLayout;
    m_slider = new QSlider(Qt::Horizontal, m_sliderRow);
    m_slider->setRange(0, 100);
    sides->addWidget(new QLabel("Left", m_sliderRow));
    sides->addWidget(m_slider, 1);
    sides->addWidget(new QLabel("Right", m_sliderRow));
    m_splitText = new QLabel(m_sliderRow);
    m_splitText->setFont(QFont("monospace"));
    sliderLayout->addLayout(sides);
    sliderLayout->addWidget(m_splitText, 0, Qt::AlignHCenter);
    layout->addWidget(m_sliderRow);
    connect(m_slider, &QSlider::valueChanged, this, [this](int split) {
        if (m_values.split == split)
            return;
        m_values.split = split;
        m_splitText->setText(QString::fromStdString(CSinglelineValues::SplitText(split)));
        SetModified();
    });

    layout->addStretch();
    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);
}

bool CSinglelineProp::IsPageSkipped() const
{
    // Left out when nothing selected is such an object, or every one is locked.
    return CObjectPageCore::IsPageSkipped() || !ContextHolds([](const COutlines& object) {
        return object.ObjectType() == ObjectTypeCode::kSingleLineColumn && !object.IsLocked();
    });
}

void CSinglelineProp::LoadFromDefaults()
{
    if (const CPrjDefaults* defaults = PageContext().defaults)
        m_values.LoadFromDefaults(*defaults);
}

void CSinglelineProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CSinglelineProp::LoadFromObject(COutlines* object, int pass)
{
    if (object)
        m_values.LoadFromObject(*object);
    else if (pass == 2)
        m_values.FinishLoading();
}

void CSinglelineProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

void CSinglelineProp::ShowSlider()
{
    const bool custom = m_values.placement == CSinglelineValues::kCustom;
    m_sliderRow->setVisible(custom);
    if (!custom)
        return;
    const int split = m_values.split == CSinglelineValues::kMixed ? CSinglelineValues::kEvenSplit : m_values.split;
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(split);
    m_splitText->setText(QString::fromStdString(CSinglelineValues::SplitText(split)));
}

bool CSinglelineProp::UpdateData(bool save)
{
    if (save) {
        double width = m_values.width;
        if (!ExchangeNumber(*m_width, true, width, 0.0))
            return false;
        m_values.width = width;
        return true;
    }
    ExchangeNumber(*m_width, false, m_values.width, 0.0);
    m_group->setExclusive(false);
    for (QRadioButton* button : m_placements)
        button->setChecked(m_group->id(button) == m_values.placement);
    m_group->setExclusive(true);
    // The defaults know no side of a line: only a centred or a custom split is offered, when at all.
    const bool defaults = PageContext().mode == PageMode::kDefaults;
    PlacementButton(CSinglelineValues::kLeft).setVisible(!defaults);
    PlacementButton(CSinglelineValues::kRight).setVisible(!defaults);
    const bool offered = !defaults || m_values.customOffered;
    PlacementButton(CSinglelineValues::kCentre).setVisible(offered);
    PlacementButton(CSinglelineValues::kCustom).setVisible(offered);
    ShowSlider();
    if (!offered)
        m_sliderRow->setVisible(false);
    return true;
}

} // namespace corvantia
