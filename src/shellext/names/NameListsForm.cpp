#include "shellext/names/NameListsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvantia::shellext {

namespace {

template <class Widget> Widget* Named(Widget* widget, const char* kind, int id)
{
    widget->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(id));
    return widget;
}

QListWidget* NameList(int id)
{
    auto* list = Named(new QListWidget, "list", id);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

QLineEdit* Field(int id)
{
    auto* edit = Named(new QLineEdit, "edit", id);
    edit->setMaxLength(9);
    return edit;
}

} // namespace

CNameListsForm::CNameListsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dialog145"));
    using namespace NameControl;

    availableGroup = Named(new QGroupBox, "group", kAvailableGroup);
    available = NameList(kAvailableList);
    typedName = Named(new QLineEdit, "edit", kTypedName);
    typedName->hide();
    addTyped = Named(new QPushButton, "button", kAddTyped);
    clear = Named(new QPushButton, "button", kClear);
    paste = Named(new QPushButton, "button", kPaste);
    import = Named(new QPushButton, "button", kImport);
    auto* availableButtons = new QHBoxLayout;
    for (QPushButton* button : {addTyped, clear, paste, import})
        availableButtons->addWidget(button);
    auto* availableLayout = new QVBoxLayout(availableGroup);
    availableLayout->addWidget(available);
    availableLayout->addWidget(typedName);
    availableLayout->addLayout(availableButtons);

    addSelected = Named(new QPushButton(QStringLiteral(">")), "button", kAddSelected);
    removeSelected = Named(new QPushButton(QStringLiteral("<")), "button", kRemoveSelected);
    addAll = Named(new QPushButton(QStringLiteral(">>")), "button", kAddAll);
    removeAll = Named(new QPushButton(QStringLiteral("<<")), "button", kRemoveAll);
    auto* moveButtons = new QVBoxLayout;
    for (QPushButton* button : {addSelected, removeSelected, addAll, removeAll})
        moveButtons->addWidget(button);

    selectedGroup = Named(new QGroupBox, "group", kSelectedGroup);
    selected = NameList(kSelectedList);
    first = Named(new QRadioButton, "radio", kFirst);
    last = Named(new QRadioButton, "radio", kLast);
    both = Named(new QRadioButton, "radio", kBoth);
    copy = Named(new QPushButton, "button", kCopy);
    auto* modes = new QHBoxLayout;
    for (QRadioButton* button : {first, last, both}) {
        // The handler checks the mode's button itself.
        button->setAutoExclusive(false);
        modes->addWidget(button);
    }
    auto* selectedLayout = new QVBoxLayout(selectedGroup);
    selectedLayout->addWidget(selected);
    selectedLayout->addLayout(modes);
    selectedLayout->addWidget(copy);

    auto* lists = new QHBoxLayout;
    lists->addWidget(availableGroup, 1);
    lists->addLayout(moveButtons);
    lists->setAlignment(moveButtons, Qt::AlignVCenter);
    lists->addWidget(selectedGroup, 1);

    outputGroup = Named(new QGroupBox, "group", kOutputGroup);
    outputOptions = Named(new QComboBox, "combo", kOutputOptions);
    columns = Field(kColumns);
    rows = Field(kRows);
    spacingX = Field(kSpacingX);
    spacingY = Field(kSpacingY);
    totalOnLastRow = Field(kTotalOnLastRow);
    unitX = Named(new QLabel, "static", kUnitX);
    unitY = Named(new QLabel, "static", kUnitY);
    auto* fields = new QGridLayout;
    const auto addField = [this, fields](int row, int column, const QString& caption, QLineEdit* edit, QLabel* unit) {
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        fieldLabels.append(label);
        fields->addWidget(label, row, column * 3);
        fields->addWidget(edit, row, column * 3 + 1);
        if (unit)
            fields->addWidget(unit, row, column * 3 + 2);
    };
    addField(0, 0, QStringLiteral("Columns"), columns, nullptr);
    addField(0, 1, QStringLiteral("Spacing X"), spacingX, unitX);
    addField(1, 0, QStringLiteral("Rows"), rows, nullptr);
    addField(1, 1, QStringLiteral("Spacing Y"), spacingY, unitY);
    addField(2, 0, QStringLiteral("Total on last row"), totalOnLastRow, nullptr);
    auto* outputLayout = new QVBoxLayout(outputGroup);
    outputLayout->addWidget(outputOptions);
    outputLayout->addLayout(fields);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(outputGroup);
}

QRadioButton* CNameListsForm::ModeButton(int id) const
{
    switch (id) {
    case NameControl::kFirst:
        return first;
    case NameControl::kLast:
        return last;
    case NameControl::kBoth:
        return both;
    default:
        return nullptr;
    }
}

} // namespace corvantia::shellext
