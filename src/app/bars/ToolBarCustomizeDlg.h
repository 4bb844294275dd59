#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>
#include <vector>

class QListWidget;

namespace corvantia {

/// The customise dialog of a tool bar: the buttons that the bar may carry beside those it carries, moved between
/// the two lists and within the bar. Every change shows on the bar at once; Reset brings back the buttons the bar
/// had when the dialog opened.
class CToolBarCustomizeDlg final : public QDialog {
    Q_OBJECT
public:
    struct Button {
        int id;
        QString text;
        QIcon icon;
    };
    /// Puts a list of buttons (0 a separator) on the bar.
    using Apply = std::function<void(const std::vector<int>&)>;

    CToolBarCustomizeDlg(const QString& barTitle, std::vector<Button> offered, std::vector<int> current,
        std::vector<int> resetTo, Apply apply, QWidget* parent);

    /// The buttons the bar carries now.
    const std::vector<int>& Buttons() const { return m_buttons; }
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* CurrentList() const { return m_current; }

    /// The chosen available button goes onto the bar in front of the chosen bar button (last without one).
    void AddSelected();
    /// The chosen bar button leaves the bar.
    void RemoveSelected();
    /// The chosen bar button moves by one place; negative moves it towards the start.
    void MoveSelected(int by);
    void Reset();

private:
    void Change(std::vector<int> buttons, int selectRow);
    void Fill(int selectRow);
    const Button* Find(int id) const;
    void AddItem(QListWidget* list, int id) const;

    std::vector<Button> m_offered;
    std::vector<int> m_buttons;
    std::vector<int> m_resetTo;
    Apply m_apply;
    QListWidget* m_available = nullptr;
    QListWidget* m_current = nullptr;
};

} // namespace corvantia
