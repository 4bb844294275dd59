/*
 * Turns the signals of the palette bar's swatch controls into changes of the document. The sender
 * tells what an index means: a palette colour, an entry of the document's colour table, the
 * current colour or the background. An index equal to TableSize() is the place behind the last
 * table colour, where clicks and drops add one. Colour pages are opened by the host in
 * m_colorPages; without a host such requests have no effect.
 */
#include "app/panels/PaletteControl.h"
#include "app/panels/PaletteDialogBar.h"

#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

#include <QCursor>
#include <QMenu>

namespace corvantia {
namespace {

/// The flag word of a table swatch; a swatch beyond the flags counts as shown.
std::uint32_t FlagsOf(const CPaletteControl& control, int index)
{
    // A negative index becomes a huge unsigned number and so also ends at kShownFlag.
    if (static_cast<std::size_t>(index) < control.m_flags.size())
        return control.m_flags[static_cast<std::size_t>(index)];
    return CPaletteControl::kShownFlag;
}

} // namespace

int CPaletteDialogBar::TableSize() const
{
    return m_document ? m_document->GetColorTableSize() : 0;
}

bool CPaletteDialogBar::IsTableIndex(int index) const
{
    // Without a document the size is 0, so no index passes.
    return index >= 0 && index < TableSize();
}

void CPaletteDialogBar::SetEditIndex(int index)
{
    // Callers must have checked m_document. The background is passed as -1.
    m_document->SetColorEditIndex(index);
}

void CPaletteDialogBar::ShowColorProperties(int mode)
{
    if (m_colorPages && m_document)
        m_colorPages->ShowColorProperties(*m_document, mode);
}

void CPaletteDialogBar::EditCurrentColor()
{
    // Index 0 names the palette's first colour; the current colour is edited as 1.
    if (m_document->GetColorEditIndex() == 0)
        SetEditIndex(1);
    ShowColorProperties(kSelectionColors);
}

void CPaletteDialogBar::OnPaletteClick(int index, CPaletteControl* sender)
{
    if (!m_document)
        return;
    if (sender == m_palette) {
        m_document->SetColorOfSelection(index, false);
    } else if (sender == m_table) {
        // The control stores the modifiers before it emits the click, so they belong to this very
        // release. Ctrl+click flips visibility: a shown colour is hidden, a hidden one shown. On
        // the place behind the last colour it does nothing.
        if (sender->ReleaseModifiers() & Qt::ControlModifier) {
            if (!IsTableIndex(index))
                return;
            const bool shown = FlagsOf(*m_table, index) & CPaletteControl::kShownFlag;
            m_document->SelectByColor(
                index, shown ? ColorAction::HideMatching : ColorAction::ShowMatching, nullptr, true);
        } else if (IsTableIndex(index)) {
            m_document->SetColorOfSelection(index, true);
        } else if (index == TableSize()) {
            SetEditIndex(index);
            ShowColorProperties(kNewColor);
        }
    } else if (sender == m_current) {
        EditCurrentColor();
    } else if (sender == m_background) {
        SetEditIndex(-1);
        ShowColorProperties(kProperties);
    }
}

void CPaletteDialogBar::OnPaletteRButton(int index, CPaletteControl* sender)
{
    if (!m_document)
        return;
    if (sender == m_palette) {
        SetEditIndex(index);
        ShowColorProperties(kProperties);
    } else if (sender == m_background) {
        SetEditIndex(-1);
        ShowColorProperties(kProperties);
    } else if (sender == m_current) {
        EditCurrentColor();
    } else if (sender == m_table) {
        RunTableMenu(index);
    }
}

void CPaletteDialogBar::RunTableMenu(int index)
{
    QMenu menu(tr("Mini Palette"), this);
    auto add = [&](const char* text, int command) {
        QAction* action = menu.addAction(tr(text));
        action->setData(command);
        return action;
    };
    const bool canEdit = m_colorPages && m_colorPages->CanShowColorProperties(kNewColor);
    add("Edit Color...", kEditColor)->setVisible(canEdit);
    QAction* locked = add("Locked", kLocked);
    locked->setCheckable(true);
    locked->setChecked(IsTableIndex(index) && m_document->ColorTable()[static_cast<std::size_t>(index)].Locked);
    locked->setEnabled(IsTableIndex(index));
    menu.addSeparator();
    add("&Hide Color", kHideColor);
    add("&Show Color", kShowColor);
    add("Select Color", kSelectColor);
    menu.addSeparator();
    add("Hide &Other Colors", kHideOtherColors);
    add("Show &All Colors", kShowAllColors);
    if (m_colorPages && m_colorPages->CanShowColorProperties(kColorSheet)) {
        menu.addSeparator();
        add("&Properties", kColorProperties);
    }

    // The command stays 0 if the menu is closed without a choice. An open menu runs its own event
    // loop, in which the document can go away, hence the second test of m_document below.
    int command = 0;
    if (m_menuChooser) {
        command = m_menuChooser(menu);
    } else if (QAction* chosen = menu.exec(QCursor::pos())) {
        command = chosen->data().toInt();
    }
    if (m_document)
        RunTableCommand(command, index);
}

void CPaletteDialogBar::RunTableCommand(int command, int index)
{
    const bool valid = IsTableIndex(index);
    auto byColor = [&](int action) {
        if (valid)
            m_document->SelectByColor(index, action, nullptr, true);
    };
    switch (command) {
    case kEditColor:
        SetEditIndex(index);
        ShowColorProperties(kNewColor);
        break;
    case kLocked:
        if (valid)
            m_document->ToggleColorLocked(index);
        break;
    case kHideColor:
        byColor(ColorAction::HideMatching);
        break;
    case kShowColor:
        byColor(ColorAction::ShowMatching);
        break;
    case kSelectColor:
        // SelectByColor gets the emptied selection to fill. For an invalid index that call is left
        // out, so the views are told directly that the selection has changed.
        m_document->Selection().clear();
        if (valid)
            m_document->SelectByColor(index, ColorAction::SelectMatching, &m_document->Selection(), true);
        else
            m_document->UpdateViews(nullptr, HintSelectionChanged);
        break;
    case kHideOtherColors:
        byColor(ColorAction::ShowOnlyMatching);
        break;
    case kShowAllColors:
        byColor(ColorAction::ShowAll);
        break;
    case kColorProperties:
        ShowColorProperties(kColorSheet);
        break;
    default:
        break;
    }
}

void CPaletteDialogBar::OnPaletteDrag(int, CPaletteControl* sender)
{
    if (!m_document || sender != m_palette)
        return;
    // During a drag the palette holds the mouse and the table gets no move events, so its hover
    // frame is moved from here by the global position.
    m_table->UpdateHover(m_table->mapFromGlobal(sender->LastMousePosition()), true);
}

void CPaletteDialogBar::OnPaletteDrop(int index, CPaletteControl* sender)
{
    if (!m_document || index < 0 || (sender != m_palette && sender != m_table))
        return;
    DropOnTable(index, sender);
}

void CPaletteDialogBar::DropOnTable(int index, CPaletteControl* sender)
{
    const QPoint cursor = sender->LastMousePosition();
    // geometry() is relative to the table's parent, so this test relies on the table being a
    // direct child of the bar.
    if (!m_table->geometry().contains(mapFromGlobal(cursor)))
        return;
    const auto [column, row] = m_table->HitTest(m_table->mapFromGlobal(cursor));
    if (column < 0)
        return;
    // With 5 colours, a palette colour dropped on cell 2 replaces entry 2 and on cell 5 is
    // appended; a table entry dropped on cell 2 is moved there and on cell 5 is copied to the end.
    // Cells from 6 on take nothing.
    const int target = m_table->GetCellIndex(column, row);
    const int size = TableSize();
    if (sender == m_palette) {
        CColorInfo colour;
        if (!m_document->GetProjectPalette()->GetColorInfo(index, colour))
            return;
        if (target == size)
            m_document->AppendColor(colour, true);
        else if (target < size)
            m_document->SetColor(target, colour, COru4Doc::kKeepLocked, true, true);
        return;
    }
    if (index >= size)
        return;
    if (target < size) {
        // A plain click also ends in a drop on its own cell, so index and target can be equal
        // here.
        m_document->MoveColor(index, target);
    } else if (target == size) {
        // Copied by value first, so that it does not refer into the table that AppendColor is
        // about to extend.
        const CColorInfo copy = m_document->ColorTable()[static_cast<std::size_t>(index)];
        m_document->AppendColor(copy, true);
    }
}

} // namespace corvantia
