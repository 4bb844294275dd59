#pragma once

#include <QObject>

namespace corvantia {

class CDesignDocument;
class CDesignDocuments;
class COru4Clipboard;
class CommandActions;

/// The Edit menu on the active design: undo and redo, cut, copy and paste through the clipboard, select all and
/// delete. Each command is enabled only while it can act on the active design.
class CEditCommands final : public QObject {
    Q_OBJECT
public:
    CEditCommands(CDesignDocuments& documents, COru4Clipboard& clipboard, CommandActions& actions);

    /// Enables each command by the state of the active design and of the clipboard.
    void Refresh();

    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void Delete();

private:
    CDesignDocument* Active() const;

    CDesignDocuments& m_documents;
    COru4Clipboard& m_clipboard;
    CommandActions& m_actions;
};

} // namespace corvantia
