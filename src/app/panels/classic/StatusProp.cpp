#include "app/panels/classic/StatusProp.h"

#include "app/panels/classic/PropertySheet.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvantia {

namespace {

QString DesignSize(int points)
{
    return QString::number(CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, points, nullptr, false));
}

} // namespace

CStatusProp::CStatusProp() : COru4PropertyPage(kPageId, kCaption)
{
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_DESIGN_SIZE));
    auto* size = new QGroupBox("Size", this);
    auto* sizeGrid = new QGridLayout(size);
    m_width = new QLabel(size);
    m_height = new QLabel(size);
    m_widthPoints = new QLabel(size);
    m_heightPoints = new QLabel(size);
    sizeGrid->addWidget(new QLabel("X"), 0, 1);
    sizeGrid->addWidget(new QLabel("Y"), 0, 2);
    sizeGrid->addWidget(m_width, 1, 1);
    sizeGrid->addWidget(m_height, 1, 2);
    sizeGrid->addWidget(new QLabel(unit), 1, 3);
    sizeGrid->addWidget(m_widthPoints, 2, 1);
    sizeGrid->addWidget(m_heightPoints, 2, 2);
    sizeGrid->addWidget(new QLabel("pt."), 2, 3);

    auto* distance = new QGroupBox("Point distance from origin", this);
    auto* grid = new QGridLayout(distance);
    grid->addWidget(new QLabel("X"), 0, 1);
    grid->addWidget(new QLabel("Y"), 0, 2);
    const std::pair<const char*, std::pair<QLabel**, QLabel**>> rows[] = {{"Minimum:", {&m_minimumX, &m_minimumY}},
        {"Maximum:", {&m_maximumX, &m_maximumY}}, {"End:", {&m_endX, &m_endY}}};
    int row = 1;
    for (const auto& [label, cells] : rows) {
        *cells.first = new QLabel(distance);
        *cells.second = new QLabel(distance);
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(*cells.first, row, 1);
        grid->addWidget(*cells.second, row, 2);
        ++row;
    }
    grid->addWidget(new QLabel("pt."), row, 2);

    auto* stitches = new QGroupBox("Stitches", this);
    auto* stitchForm = new QFormLayout(stitches);
    m_total = new QLabel(stitches);
    m_shortest = new QLabel(stitches);
    m_longest = new QLabel(stitches);
    stitchForm->addRow("Total:", m_total);
    stitchForm->addRow("Shortest:", m_shortest);
    stitchForm->addRow("Longest:", m_longest);
    m_colors = new QListWidget(stitches);
    stitchForm->addRow("By &Color:", m_colors);

    m_locked = new QLabel(kLockedText, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(size);
    layout->addWidget(distance);
    layout->addWidget(stitches);
    layout->addWidget(m_locked);
    layout->addStretch();
}

bool CStatusProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    const bool mode = context.mode == PageMode::kAllDesigns || context.mode == PageMode::kWholeDesign
        || context.mode == PageMode::kSelection;
    return !mode || !context.hasObjects;
}

bool CStatusProp::OnSetActive()
{
    COru4PropertyPage::OnSetActive();
    m_bActivated = true;
    Refresh();
    return true;
}

bool CStatusProp::OnApply()
{
    if (COru4PropertySheet* sheet = Sheet(); sheet && sheet->ActivePage() == this)
        Refresh();
    return COru4PropertyPage::OnApply();
}

void CStatusProp::Refresh()
{
    m_figures = StatusFigures::OfPageContext();
    const StatusFigures& f = m_figures;
    m_width->setText(DesignSize(f.Width()));
    m_height->setText(DesignSize(f.Height()));
    m_widthPoints->setNum(f.Width());
    m_heightPoints->setNum(f.Height());
    m_minimumX->setNum(f.minimumX);
    m_maximumX->setNum(f.maximumX);
    m_minimumY->setNum(f.minimumY);
    m_maximumY->setNum(f.maximumY);
    m_endX->setNum(f.endX);
    m_endY->setNum(f.endY);
    m_total->setNum(f.total);
    m_shortest->setNum(f.shortest);
    m_longest->setNum(f.longest);
    m_colors->clear();
    for (std::size_t i = 0; i < f.colorStitches.size(); ++i)
        m_colors->addItem(QString("%1: %2").arg(i + 1).arg(f.colorStitches[i]));
    m_locked->setVisible(f.locked);
}

QString CStatusProp::FigureText(const char* label) const
{
    const std::pair<const char*, QLabel*> figures[]
        = {{"Total:", m_total}, {"Shortest:", m_shortest}, {"Longest:", m_longest}, {"End X", m_endX}};
    for (const auto& [name, figure] : figures)
        if (QString(name) == label)
            return figure->text();
    return {};
}

} // namespace corvantia
