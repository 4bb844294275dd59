#pragma once

#include <QObject>

#include <functional>

class QToolBar;

namespace corvantia {

class COru4Doc;
class CDesignDocuments;
class COru4Clipboard;
class CommandActions;

/// The Edit menu on the active design: undo and redo, cut, copy and paste through the clipboard, select all and
/// delete. Each command is enabled only while it can act on the active design.
class CEditCommands final : public QObject {
    Q_OBJECT
public:
    CEditCommands(CDesignDocuments& documents, COru4Clipboard& clipboard, CommandActions& actions);
    /// The same on the document that the function answers, null while there is none.
    CEditCommands(std::function<COru4Doc*()> activeDocument, COru4Clipboard& clipboard, CommandActions& actions);

    /// Enables each command by the state of the active design and of the clipboard.
    void Refresh();

    /// Gives the bar's Undo and Redo buttons their lists of steps: choosing a step takes it back together with
    /// every step after it.
    void AttachStepLists(QToolBar& bar);
    /// Undoes (or redoes) the given number of steps.
    void UndoSteps(int count);
    void RedoSteps(int count);

    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void Delete();

private:
    COru4Doc* Active() const;

    std::function<COru4Doc*()> m_activeDocument;
    COru4Clipboard& m_clipboard;
    CommandActions& m_actions;
};

} // namespace corvantia
