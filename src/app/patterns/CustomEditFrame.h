#pragma once

#include "app/ui/Accelerators.h"
#include "document/patterns/CustomEdit.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QMenu;
class QSplitter;

namespace corvantia {

class CCustomEditFormView;
class CCustomEditView;
class CEditCommands;
class CMainFrame;
class COru4Doc;
class COru4Tree;
class CommandActions;

/// The pattern editor's window: the form of the custom on the left, a design view of the editor's own document in
/// the middle and its object tree on the right, with the editor's menus and tool bar. It stands over the main
/// window, which takes no input while it is open, and it goes with its document when it closes.
class CCustomEditFrame final : public QMainWindow, public AcceleratorTarget {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 1000;
    /// Room left for the object tree beside the design column, and the narrowest design column.
    static constexpr int kTreeAllowance = 200;
    static constexpr int kNarrowestDesignColumn = 250;
    /// The settings section of the editor's shortcuts.
    static constexpr const char* kShortcutSection = "Settings";

    /// The design column beside a form of that width in a main window of that client width.
    static int DesignColumnWidth(int mainClientWidth, int formWidth);

    CCustomEditFrame(const CCustomEdit& request, const CPrjDefaults* source, CMainFrame& mainFrame);
    ~CCustomEditFrame() override;

    COru4Doc& Document() const { return *m_document; }
    CCustomEditView* View() const { return m_view; }
    CCustomEditFormView* FormView() const { return m_form; }
    COru4Tree* Tree() const { return m_tree; }
    CommandActions& Actions() const { return *m_actions; }
    const CCustomEdit& Request() const { return m_request; }
    /// Lays the window over the main window's client area, as wide as it and tall enough for the form.
    void FitToMainWindow();

    // AcceleratorTarget
    AccelTable CurrentAcceleratorTable() const override;
    bool InstallAcceleratorTable(const AccelTable& table) override;

    /// The editor that is open, or null.
    static CCustomEditFrame* OpenEditor();

private:
    void CreateMenus();
    void CreateToolBar();
    void ConnectCommands();
    void LoadShortcuts();
    std::initializer_list<int> InsertCommands() const;

    CCustomEdit m_request;
    CMainFrame& m_mainFrame;
    std::unique_ptr<COru4Doc> m_document;
    CommandActions* m_actions = nullptr;
    QSplitter* m_splitter = nullptr;
    CCustomEditFormView* m_form = nullptr;
    CCustomEditView* m_view = nullptr;
    COru4Tree* m_tree = nullptr;
    QMenu* m_insertMenu = nullptr;
    CEditCommands* m_editCommands = nullptr;
    std::function<void()> m_updateViewCommands;
    CAcceleratorManager m_accelerators;
};

/// Opens the pattern editor over the main window for the request; false when it could not be opened.
bool OpenCustomEditFrame(const CCustomEdit& request, const CPrjDefaults* source, CMainFrame& mainFrame);

} // namespace corvantia
