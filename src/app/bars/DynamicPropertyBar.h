#pragma once

#include "app/panels/DynamicControls.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

namespace corvantia {

class CDynToolbar;
class COru4Doc;
class CPropManagerBase;
class CValueDef;

/// A bar of the main window whose controls are built at run time: the bar window is at the same time the parent
/// of a control set. Its controls are built once, when the bar is created, and afterwards only shown, hidden and
/// filled by key. The frame hands every bar the selection's property manager and the active document whenever
/// either changes.
class CDynamicPropertyBar : public QWidget, public CDynamicControls {
    Q_OBJECT
public:
    /// Height in pixels and face of the bars' normal font.
    static constexpr int kNormalFontPixels = 14;
    static constexpr const char* kNormalFontFace = "MS Sans Serif";

    explicit CDynamicPropertyBar(QWidget* parent = nullptr);
    ~CDynamicPropertyBar() override;

    /// Builds the controls once, lays them out and places them; later calls do nothing.
    void Create();

    /// The selection's property manager and the document it belongs to; either may be null. The bar keeps both
    /// until the next call; it does not own them.
    virtual void SetPropertyManager(CPropManagerBase* manager, COru4Doc* document);

    /// What the active design view is doing: the type code of the object kind it digitizes (1 for its outline
    /// tools, 0 when none) and the step of its outline tool.
    struct ToolState {
        int kind = 0;
        int step = 0;
    };
    using ToolStateSource = std::function<ToolState()>;
    /// Where the bar asks for the active design view's tool state; without a source the view digitizes nothing.
    void SetToolStateSource(ToolStateSource source) { m_toolState = std::move(source); }
    ToolState CurrentToolState() const { return m_toolState ? m_toolState() : ToolState{}; }

    COru4Doc* Document() const { return m_document; }
    CPropManagerBase* PropertyManager() const { return m_manager; }

    /// Shows, with its value, the control of every property that the selected objects declared in a group of the
    /// bar's store; nothing without a store or such a group.
    void ShowGroup(const std::string& group);

    QFont GetControlFont() const override { return m_normalFont; }
    /// Also forgets which buttons of the bar's tool strips changed, when every control is reset.
    void ResetControlState(Record* record = nullptr) override;
    /// The items of an enumerated property of the store.
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    /// Stores the control's value in the store's definition of the key and applies that key to every selected
    /// object as one undo step.
    void OnValueChanged(const std::string& key) override;

protected:
    /// The store's definition of a key, looked for in the groups the bar shows; null when none defines it.
    CValueDef* FindStoreDefinition(const std::string& key) const;

    /// Fits the bar window to its controls once they are laid out.
    virtual void PlaceControls();

    QFont m_normalFont;
    COru4Doc* m_document = nullptr;
    CPropManagerBase* m_manager = nullptr;
    /// The groups of the store whose controls the bar shows.
    std::vector<std::string> m_shownGroups;
    /// The bar's tool strips by name; they are child windows of the bar.
    std::map<std::string, CDynToolbar*> m_strips;

private:
    ToolStateSource m_toolState;
};

} // namespace corvantia
