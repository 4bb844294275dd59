#include "shellext/names/NamSel.h"

#include "shellext/names/NameListsForm.h"

#include <QApplication>
#include <QIODevice>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvantia::shellext {

CNamSel::CNamSel(QWidget* parent) : QWidget(parent), m_window(new CNameListsForm(this))
{
    setObjectName(QStringLiteral("NamSel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_window);
    m_backColor = palette().color(QPalette::Window);
    InitDialog(m_window);
    // The user's own choice of a selected entry, by the mouse or by the keys, tells the host which one it is.
    connect(m_window->selected, &QListWidget::itemClicked, this,
        [this](const QListWidgetItem* item) { emit UserClickedSelectedName(item->text()); });
    connect(m_window->selected, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        if (item && m_window->selected->hasFocus() && !(QApplication::mouseButtons() & Qt::LeftButton))
            emit UserClickedSelectedName(item->text());
    });
}

CNamSel::~CNamSel() = default;

void CNamSel::SetBackColor(const QColor& color)
{
    m_backColor = color;
    QPalette shown = palette();
    shown.setColor(QPalette::Window, color);
    setPalette(shown);
    setAutoFillBackground(true);
}

ShellResult CNamSel::ChangeSelText(const QString* before, const QString* after, int* changed)
{
    if (!before || !after || !changed)
        return ShellResult::InvalidArgument;
    *changed = ChangeSelectedText(before->toStdString(), after->toStdString()) ? 1 : 0;
    return ShellResult::Ok;
}

ShellResult CNamSel::Load(QIODevice* stream)
{
    if (!stream)
        return ShellResult::InvalidArgument;
    const qint64 start = stream->pos();
    const QByteArray bytes = stream->readAll();
    std::size_t consumed = 0;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (!LoadFromStream(std::span<const std::uint8_t>(data, static_cast<std::size_t>(bytes.size())), false, &consumed))
        return ShellResult::Failed;
    // What follows the lists in the host's stream is the host's.
    if (!stream->isSequential())
        stream->seek(start + static_cast<qint64>(consumed));
    return ShellResult::Ok;
}

ShellResult CNamSel::Save(QIODevice* stream, bool clearDirty)
{
    if (!stream)
        return ShellResult::InvalidArgument;
    if (clearDirty)
        m_dirty = false;
    const std::vector<std::uint8_t> bytes = SaveToStream(false);
    const qint64 written
        = stream->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return written == static_cast<qint64>(bytes.size()) ? ShellResult::Ok : ShellResult::Failed;
}

ShellResult CNamSel::GetSizeMax(std::uint64_t* size) const
{
    if (!size)
        return ShellResult::InvalidArgument;
    *size = CNamSelBase::GetSizeMax();
    return ShellResult::Ok;
}

void CNamSel::SetModified(bool modified)
{
    m_dirty = modified;
}

void CNamSel::OnFieldChanged()
{
    m_dirty = true;
    FireEmptySelection();
}

void CNamSel::RunCommand(int id)
{
    CNamSelBase::RunCommand(id);
    if (id != NameControl::kCopy)
        FireEmptySelection();
}

void CNamSel::FireEmptySelection()
{
    if (IsReady())
        emit UserClickedSelectedName(QString());
}

} // namespace corvantia::shellext
