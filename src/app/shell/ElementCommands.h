#pragma once

#include <QObject>

namespace corvantia {

class CDesignDocuments;
class COru4Doc;
class CommandActions;

/// Combine Elements, Subtract Elements, Break Object, Offset Outline and Shadow on the active document's selection.
class CElementCommands final : public QObject {
    Q_OBJECT
public:
    CElementCommands(CDesignDocuments& documents, CommandActions& actions);
    /// Enables the commands for the active document's selection.
    void Refresh();

private:
    COru4Doc* ActiveDocument();
    void Apply(int kind, int command);
    void OffsetOutline();
    void CreateShadow();

    CDesignDocuments& m_documents;
    CommandActions& m_actions;
};

} // namespace corvantia
