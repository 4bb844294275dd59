/*
 * Builds the status page once, in its constructor, from a statistics record that it reads but does
 * not keep. Labels are made on demand by control number, first filled with caption texts and then
 * placed in three group boxes: size, extents and stitches. Lengths appear both in the display unit
 * and in points. Because a label can sit in only one place, the unit and points captions have
 * second labels for the height row.
 */
#include "shellext/sheet/StatusPage.h"

#include "platform/text/StringTable.h"
#include "shellext/ShellTexts.h"
#include "shellext/status/DesignStatus.h"

#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <map>

namespace corvantia::shellext {

namespace {

constexpr int kIconPixels = 32;
// One point is 0.1 mm, so 100 of them make a centimetre; this is how the page recognises the
// metric unit.
constexpr int kPerUnitOfCentimetres = 100;
/// Captions whose texts the page has no place for.
constexpr int kFirstMissingCaption = 138;
constexpr int kLastMissingCaption = 140;

/// The labels of the page by number, each holding the text its number is given.
class Labels {
public:
    // The map's new entry starts as a null pointer, which marks a label not made yet. A later call
    // with the same number returns the same widget, so a text set before placement is kept.
    QLabel* operator[](int id)
    {
        QLabel*& label = m_labels[id];
        if (!label) {
            label = new QLabel;
            label->setObjectName(QStringLiteral("static%1").arg(id));
        }
        return label;
    }

    QLabel* Value(int id, const QString& text)
    {
        QLabel* label = (*this)[id];
        // Replaces the "static" name given at creation, so a value is found as "value210" and a
        // caption as "static127".
        label->setObjectName(QStringLiteral("value%1").arg(id));
        label->setText(text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    }

private:
    std::map<int, QLabel*> m_labels;
};

QString Number(std::int32_t value)
{
    return QString::number(value);
}

// The caption's text becomes the box title. The label itself stays as a hidden child, so the box
// owns it and it can still be found by name. The grid pointer is redirected to the new box, so
// widgets added afterwards land there.
QGroupBox* Group(QLabel* caption, QGridLayout*& grid)
{
    auto* group = new QGroupBox(caption->text());
    caption->setParent(group);
    caption->hide();
    grid = new QGridLayout(group);
    return group;
}

} // namespace

CStatusPage::CStatusPage(
    const std::filesystem::path& file, const IDesignStatus* status, int pointsPerUnit, QWidget* parent)
    : QWidget(parent)
{
    RegisterShellTexts();
    setObjectName(QStringLiteral("dialog107"));
    using namespace StatusControl;
    auto* layout = new QVBoxLayout(this);
    Labels labels;
    QLabel* icon = labels[kIcon];
    icon->setPixmap(QFileIconProvider().icon(QFileInfo(QString::fromStdString(file.string()))).pixmap(kIconPixels));
    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(new QLabel(QString::fromStdString(file.filename().string())), 1);
    layout->addLayout(head);
    // Without a record the page ends with the icon and file name; everything below dereferences
    // status.
    if (!status) {
        layout->addStretch();
        return;
    }
    for (int id = ShellText::kFirstStatusCaption; id <= ShellText::kLastStatusCaption; ++id) {
        // Text ids and control numbers run in parallel, a fixed offset apart. The numbers 138 to
        // 140 are skipped because asking for them would create labels that no layout takes.
        const int control = id - ShellText::kStatusCaptionControlOffset;
        if (control < kFirstMissingCaption || control > kLastMissingCaption)
            labels[control]->setText(QString::fromStdString(LookupText(id)));
    }
    // Any other scale leaves the unit label with the text it already has.
    if (pointsPerUnit == kPerUnitOfCentimetres)
        labels[kUnit]->setText(QString::fromStdString(LookupText(ShellText::kCentimetres)));
    // Copied only after the unit is settled, or the height row could show a different unit from
    // the width row.
    labels[kUnitRepeat]->setText(labels[kUnit]->text());
    labels[kPointsRepeat]->setText(labels[kPoints]->text());

    // The size is the extent between the extremes: a minimum of -300 and a maximum of 905 give
    // 1205 points, shown as "12.05" at 100 per unit.
    const std::int32_t width = status->GetMaximum(false) - status->GetMinimum(false);
    const std::int32_t height = status->GetMaximum(true) - status->GetMinimum(true);
    QGridLayout* grid = nullptr;
    QGroupBox* size = Group(labels[127], grid);
    grid->addWidget(labels[142], 0, 0);
    grid->addWidget(labels.Value(kWidth, QString::fromStdString(FormatLength(width, pointsPerUnit))), 0, 1);
    grid->addWidget(labels[kUnit], 0, 2);
    grid->addWidget(labels.Value(kWidthPoints, Number(width)), 0, 3);
    grid->addWidget(labels[kPoints], 0, 4);
    grid->addWidget(labels[143], 1, 0);
    grid->addWidget(labels.Value(kHeight, QString::fromStdString(FormatLength(height, pointsPerUnit))), 1, 1);
    grid->addWidget(labels[kUnitRepeat], 1, 2);
    grid->addWidget(labels.Value(kHeightPoints, Number(height)), 1, 3);
    grid->addWidget(labels[kPointsRepeat], 1, 4);
    layout->addWidget(size);

    QGroupBox* origin = Group(labels[129], grid);
    // Each row holds a caption, an x control and a y control. The values below are matched by row
    // index, so both arrays must keep the same order.
    const int rows[][3] = {{130, kMinimumX, kMinimumY}, {131, kMaximumX, kMaximumY}, {132, kEndX, kEndY}};
    const std::int32_t values[][2] = {{status->GetMinimum(false), status->GetMinimum(true)},
        {status->GetMaximum(false), status->GetMaximum(true)}, {status->GetEnd(false), status->GetEnd(true)}};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(labels[rows[row][0]], row, 0);
        grid->addWidget(labels.Value(rows[row][1], Number(values[row][0])), row, 1);
        grid->addWidget(labels.Value(rows[row][2], Number(values[row][1])), row, 2);
    }
    layout->addWidget(origin);

    QGroupBox* stitches = Group(labels[133], grid);
    grid->addWidget(labels[134], 0, 0);
    grid->addWidget(labels.Value(kTotal, Number(status->GetTotal())), 0, 1);
    grid->addWidget(labels[135], 1, 0);
    grid->addWidget(labels.Value(kShortest, Number(status->GetShortest())), 1, 1);
    grid->addWidget(labels[136], 2, 0);
    grid->addWidget(labels.Value(kLongest, Number(status->GetLongest())), 2, 1);
    grid->addWidget(labels[137], 3, 0);
    auto* colors = new QComboBox;
    colors->setObjectName(QStringLiteral("combo%1").arg(kColors));
    // Colours are numbered from 1 on screen, so colour 0 with 150 stitches reads "1: 150". The
    // record answers 0 for indexes from 20 up, and a count of zero or less leaves the list empty.
    for (int color = 0; color < status->GetColorCount(); ++color)
        colors->addItem(QStringLiteral("%1: %2").arg(color + 1).arg(status->GetColorStitches(color)));
    if (colors->count() > 0)
        colors->setCurrentIndex(0);
    grid->addWidget(colors, 3, 1);
    layout->addWidget(stitches);
    layout->addStretch();
}

} // namespace corvantia::shellext
