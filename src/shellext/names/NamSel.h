#pragma once

#include "shellext/names/NamSelBase.h"
#include "shellext/thumbnail/ShlExtn.h"

#include <QColor>
#include <QWidget>

class QIODevice;

namespace corvantia::shellext {

/// The name selection control that a program hosts to let its user pick group names: the name lists without a
/// file, kept through the host's own stream. Each change marks it dirty and tells the host through
/// `UserClickedSelectedName`, with the text of a clicked selected entry or an empty text for any other change.
class CNamSel : public QWidget, public CNamSelBase {
    Q_OBJECT

public:
    explicit CNamSel(QWidget* parent = nullptr);
    ~CNamSel() override;

    // The control's properties.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on) { m_autoSize = on; }
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor& color);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& color) { m_borderColor = color; }
    QColor FillColor() const { return m_fillColor; }
    void SetFillColor(const QColor& color) { m_fillColor = color; }
    /// The control's own window.
    WId Window() { return winId(); }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    std::int16_t SelectedNameCount() const { return static_cast<std::int16_t>(GetSelectedCount()); }
    QString SelectedName(int index) const { return QString::fromStdString(GetSelectedName(index)); }
    QString SelectedNameFile(int index) const { return QString::fromStdString(GetSelectedNameFile(index)); }
    std::int16_t Outputs() const { return static_cast<std::int16_t>(Lists().OutputOption()); }
    /// 1 when an entry showed exactly the old text and now shows the new one, 0 when none did; a missing text is
    /// an invalid argument.
    ShellResult ChangeSelText(const QString* before, const QString* after, int* changed);
    void SetTovikLevelProperty(std::int16_t level) { SetTovikLevel(level); }

    // Persistence through the host's stream, without the class id.
    ShellResult Load(QIODevice* stream);
    ShellResult Save(QIODevice* stream, bool clearDirty);
    ShellResult GetSizeMax(std::uint64_t* size) const;
    bool IsDirty() const { return m_dirty; }
    void InitNew() { }

    void SetModified(bool modified) override;
    void OnFieldChanged() override;

signals:
    void UserClickedSelectedName(const QString& name);

protected:
    void RunCommand(int id) override;

private:
    void FireEmptySelection();

    CNameListsForm* m_window;
    bool m_autoSize = false;
    QColor m_backColor;
    QColor m_borderColor;
    QColor m_fillColor;
    QString m_caption;
    bool m_dirty = false;
};

} // namespace corvantia::shellext
