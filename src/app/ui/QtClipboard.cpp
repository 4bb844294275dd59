#include "app/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvantia {

namespace {

QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

bool CQtClipboard::SetContent(const std::map<std::string, std::vector<std::uint8_t>>& formats)
{
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return false;
    auto data = std::make_unique<QMimeData>();
    for (const auto& [name, bytes] : formats)
        data->setData(QString::fromStdString(name),
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // The clipboard takes the data over.
    clipboard->setMimeData(data.release());
    return true;
}

std::optional<std::vector<std::uint8_t>> CQtClipboard::GetFormat(const std::string& name) const
{
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString format = QString::fromStdString(name);
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    const QByteArray bytes = data->data(format);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool CQtClipboard::HasFormat(const std::string& name) const
{
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromStdString(name));
}

} // namespace corvantia
