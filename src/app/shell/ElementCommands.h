#pragma once

#include <QObject>

namespace corvantia {

class CDesignDocuments;
class COru4Doc;
class CommandActions;

/// Whether Cross Stitch turns the selection into cross stitch rather than starting a new one: pictures are
/// selected, or the first selected object is vector art.
bool ConvertsToCrossStitch(COru4Doc& document);

/// Combine Elements, Subtract Elements, Break Object, Offset Outline, Shadow and the cross-stitch conversion on the
/// active document's selection.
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
    void ConvertToCrossStitch();

    CDesignDocuments& m_documents;
    CommandActions& m_actions;
};

} // namespace corvantia
