#pragma once

#include <QDialog>
#include <QLineEdit>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvantia {

class CAccelsOb;
class CAcceleratorManager;

/// The edit box that captures a new shortcut: the modifiers held and one further key.
class CKeyboardEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit CKeyboardEdit(QWidget* parent = nullptr);

    void ResetKey();
    /// False while no key is captured; otherwise the virtual key and the modifiers.
    bool GetKey(unsigned short& key, bool& ctrl, bool& alt, bool& shift) const;

protected:
    bool event(QEvent* event) override;

private:
    void HandleKey(QKeyEvent* event, bool down);
    void ShowKey();

    unsigned short m_wKey = 0;
    bool m_bCtrl = false;
    bool m_bAlt = false;
    bool m_bShift = false;
    bool m_bCaptured = false;
};

/// The shortcut editor: every command that may carry shortcuts, its keys, and adding and removing keys. Works
/// on the manager it is given; the caller copies the result back after OK.
class CAccelMapDlg final : public QDialog {
    Q_OBJECT
public:
    CAccelMapDlg(CAcceleratorManager* manager, QWidget* parent);

    void FillCommands();
    void FillKeys();
    void Assign();
    void Remove();
    void ResetAll();

    QListWidget* CommandList() const { return m_pCommands; }
    QListWidget* KeyList() const { return m_pKeys; }
    CKeyboardEdit* KeyEdit() const { return m_pKeyEdit; }
    QLabel* UsedBy() const { return m_pUsedBy; }

    int exec() override;

private:
    int SelectedCommand() const;

    CAcceleratorManager* m_manager;
    QListWidget* m_pCommands = nullptr;
    QListWidget* m_pKeys = nullptr;
    CKeyboardEdit* m_pKeyEdit = nullptr;
    QPushButton* m_pAssign = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pResetAll = nullptr;
    QLabel* m_pUsedBy = nullptr;
};

} // namespace corvantia
