#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

class QMenu;
class QToolBar;

namespace corvantia {

class CActiveColors;
class COru4Doc;
class CPaletteControl;
class CPropManagerBase;

/// What the palette bar asks of the colour pages. The pages that define a colour are not part of this program
/// yet; without a host for them a request answers false and the commands that need them stay hidden.
class CColorPagesHost {
public:
    virtual ~CColorPagesHost() = default;
    /// Opens the colour pages of the document in a mode of `COru4Doc`'s colour properties: 0 the selection's
    /// colours, 1 the properties of the selection, 2 a new or edited table colour, 3 the colour sheet of the
    /// bar's Properties. False when not available.
    virtual bool ShowColorProperties(COru4Doc& document, int mode) = 0;
    /// Whether a mode can be opened at all.
    virtual bool CanShowColorProperties(int mode) const = 0;
};

/// The colour palette bar: the design palette of the active document, the current and the background colour,
/// and the project colour table followed by an add-a-colour swatch. It lays its four swatch grids out for the
/// way it is docked, follows the document, and turns clicks, drags and drops on the grids into document edits.
class CPaletteDialogBar : public QWidget {
    Q_OBJECT
public:
    /// How the bar is placed.
    enum LayoutMode : int { kFloating = 0, kHorzDock = 0x1, kVertDock = 0x2 };
    /// Modes of the colour properties.
    enum ColorPagesMode : int { kSelectionColors = 0, kProperties = 1, kNewColor = 2, kColorSheet = 3 };
    /// Entries of the table swatches' popup menu.
    enum MenuCommand : int {
        kEditColor = 46447,
        kEditNeedlePattern = 46448,
        kLocked = 46449,
        kHideColor = 33059,
        kShowColor = 33060,
        kSelectColor = 46154,
        kHideOtherColors = 33061,
        kShowAllColors = 33014,
        kLoadCustomPalette = 33500,
        kColorProperties = 33063,
    };

    explicit CPaletteDialogBar(QWidget* parent = nullptr);
    ~CPaletteDialogBar() override;

    /// Configures and creates the four grids once; later calls do nothing.
    void InitControls();
    /// Lays the grids out for the mode and answers the bar's size.
    QSize CalcDynamicLayout(int mode);
    /// Lays the bar out again for the way it is placed now and fixes its size to the result.
    void Relayout();
    /// The way the bar is placed; set by whoever docks it.
    void SetLayoutMode(int mode);
    int GetLayoutMode() const { return m_layoutMode; }
    /// Whether a docking frame holds the bar, so that a new table size lays it out again.
    void SetHasDockingFrame(bool docked) { m_hasDockingFrame = docked; }
    /// Puts the bar into a tool bar of the main window, which docks it on any side or lets it float; the bar
    /// lays itself out again whenever that changes.
    void DockInto(QToolBar& host);

    /// Refreshes the grids from the property values of the selection (or none), a document (or none) and the
    /// force flag; a refresh without a document forgets the one shown.
    void UpdateFromDocument(CPropManagerBase* properties, COru4Doc* document, bool force);
    COru4Doc* Document() const { return m_document; }

    void SetColorPagesHost(CColorPagesHost* host) { m_colorPages = host; }
    /// Reads the bar's settings in the profile section "Color" again: whether the background colour shows.
    void ReadColorSettings();
    bool ShowsBackgroundButton() const { return m_showBackground; }
    /// Opens the colour of the selection for editing, starting with the current colour.
    void EditCurrentColor();
    /// The popup menu of a table swatch opens here; tests answer for the user.
    void SetMenuChooser(std::function<int(QMenu&)> chooser) { m_menuChooser = std::move(chooser); }

    CPaletteControl& PaletteSwatches() const { return *m_palette; }
    CPaletteControl& CurrentSwatch() const { return *m_current; }
    CPaletteControl& BackgroundSwatch() const { return *m_background; }
    CPaletteControl& TableSwatches() const { return *m_table; }

    /// The text of a table entry: its display text, or with a needle pattern its repeat, needles and text.
    static std::string EntryText(const CActiveColors& entry);

    // The grids' notifications.
    void OnPaletteClick(int index, CPaletteControl* sender);
    void OnPaletteRButton(int index, CPaletteControl* sender);
    void OnPaletteDrag(int index, CPaletteControl* sender);
    void OnPaletteDrop(int index, CPaletteControl* sender);

private:
    bool RefreshPalette(COru4Doc& document);
    void RefreshBackground(COru4Doc& document);
    void RefreshTable(COru4Doc& document);
    void RefreshCurrentColor(CPropManagerBase* properties, COru4Doc* document);
    bool TableNeedsLayout() const;
    bool IsTableIndex(int index) const;
    int TableSize() const;
    void ShowColorProperties(int mode);
    void SetEditIndex(int index);
    void RunTableMenu(int index);
    void RunTableCommand(int command, int index);
    void DropOnTable(int index, CPaletteControl* sender);

    int m_currentHeight = 30;
    int m_groupGap = 10;
    int m_minBackground = 10;
    CPaletteControl* m_palette = nullptr;
    CPaletteControl* m_current = nullptr;
    CPaletteControl* m_background = nullptr;
    CPaletteControl* m_table = nullptr;
    COru4Doc* m_document = nullptr;
    CColorPagesHost* m_colorPages = nullptr;
    std::function<int(QMenu&)> m_menuChooser;
    int m_layoutMode = kFloating;
    bool m_hasDockingFrame = false;
    bool m_showBackground = true;
};

} // namespace corvantia
