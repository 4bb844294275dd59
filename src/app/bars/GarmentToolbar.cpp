/*
 * Assembles the garment toolbar from command actions and two combo boxes, and fills those boxes
 * from the active document. A user's choice goes out through the handlers given to
 * SetChoiceHandlers; the bar does not change the document itself. UpdateFromDocument is the way
 * back: it refills both lists and selects the document's current view and mask. List positions
 * serve directly as view and design indexes, so the filling order matters.
 */
#include "app/bars/GarmentToolbar.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "products/garment/ColorComboData.h"

#include <QComboBox>

namespace corvantia {

namespace {

using enum CommandId;

// CommandId is a scoped enum that does not convert by itself; as ints, the ids can stand in one
// list with the 0 entries.
constexpr int Id(CommandId id)
{
    return static_cast<int>(id);
}

// The bar is the list's parent and deletes it. The fixed width keeps long names from stretching
// the bar.
QComboBox* MakeList(QToolBar& bar, const char* name)
{
    auto* list = new QComboBox(&bar);
    list->setObjectName(name);
    list->setFixedWidth(CGarmentToolbar::kListWidth);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

} // namespace

CGarmentToolbar::CGarmentToolbar(CommandActions& actions, QWidget* parent) : QToolBar(tr("Garment"), parent)
{
    setObjectName("GarmentBar");
    actions.Fill(this,
        {Id(FreeformDigitizing), Id(BezierDigitizing), Id(OruDigitizing), Id(EdgeSnapDigitizing), 0,
            Id(InsertVectorFill), Id(InsertApplicationArea), Id(InsertColumn1), 0, Id(InsertHole), 0,
            Id(CombineElements), Id(SubtractElements), 0});
    m_views = MakeList(*this, "GarmentViews");
    addWidget(m_views);
    actions.Fill(this, {Id(InsertGarmentView), Id(DeleteGarmentView)});
    m_masks = MakeList(*this, "GarmentMasks");
    addWidget(m_masks);
    actions.Fill(this,
        {Id(InsertGarmentLayer), Id(DeleteGarmentLayer), 0, Id(AddGarmentColor), Id(AddTextureElement), 0,
            Id(GarmentProperties), Id(SaveGarmentJpegs)});
    // Qt emits activated only for a choice by the user, so setCurrentIndex during a refill does
    // not reach these slots.
    connect(m_views, &QComboBox::activated, this, &CGarmentToolbar::OnViewChosen);
    connect(m_masks, &QComboBox::activated, this, &CGarmentToolbar::OnMaskChosen);
}

void CGarmentToolbar::SetChoiceHandlers(std::function<void(int)> viewChosen, std::function<void(int)> maskChosen)
{
    m_viewChosen = std::move(viewChosen);
    m_maskChosen = std::move(maskChosen);
}

// Must run again whenever views or masks are added, removed or reordered, because the handlers are
// passed plain list positions.
void CGarmentToolbar::UpdateFromDocument(const COru4Doc* document)
{
    m_bFilling = true;
    m_views->clear();
    m_masks->clear();
    if (!document) {
        m_nLastView = -2;
        m_bFilling = false;
        return;
    }
    // A view without image data still gets an item, with an empty name; skipping it would shift
    // the index of every later view.
    if (const CGPColorComboData* garment = document->GetGarment())
        for (const auto& view : garment->Views)
            m_views->addItem(QString::fromStdString(view->ImageData ? view->ImageData->ViewName : std::string()));
    m_views->setCurrentIndex(document->GetGarmentViewIndex());
    m_nLastView = document->GetGarmentViewIndex();
    for (const auto& mask : document->Designs())
        m_masks->addItem(QString::fromStdString(mask->GetName()));
    m_bFilling = false;
    SelectCurrentMask(*document);
}

void CGarmentToolbar::SelectCurrentMask(const COru4Doc& document)
{
    m_masks->setCurrentIndex(document.IndexOfDesign(document.GetCurrentDesign()));
}

// The index is remembered before the handler runs, because a refill set off by the handler stores
// the document's own view index over it.
void CGarmentToolbar::OnViewChosen(int index)
{
    if (m_bFilling || index < 0 || index >= m_views->count())
        return;
    // The document refuses the view it shows already; either way the lists are filled again.
    m_nLastView = index;
    if (m_viewChosen)
        m_viewChosen(index);
}

void CGarmentToolbar::OnMaskChosen(int index)
{
    if (!m_bFilling && index >= 0 && m_maskChosen)
        m_maskChosen(index);
}

} // namespace corvantia
