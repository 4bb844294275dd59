#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"

#include <QAction>
#include <QMenu>

#include <span>

namespace corvantia {

namespace {

/// Separators are 0; commands the program lacks or hides leave no entry.
constexpr int kCut = 57635;
constexpr int kSelectionEntries[] = {kCut, 57634, 57637, 33016, 0, 33616, 33617, 0, 33539, 33474, 0, 33063};
constexpr int kViewEntries[]
    = {57637, 33528, 0, 32833, 32834, 32775, 32781, 33466, 32899, 0, 32777, 32778, 33545, 0, 33063};
constexpr int kPictureEntries[] = {33492, 0, 57635, 57634, 57637, 33016, 33017, 0, 32909, 33439, 33435, 33436, 0, 33592,
    33593, 45985, 46025, 0, 32830};
/// What the direction menu adds to the selection's, before its Cut: the direction editing sub-modes.
constexpr int kDirectionEntries[] = {46063, 46064, 46065, 46066};
/// What a picked letter's menu adds to the selection's: Save Letter..., Restore Letter... and Wireframe Editing.
constexpr int kLetterEntries[] = {46013, 46039, 46017};

constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;

} // namespace

int COru4View::SelectionMenuKind() const
{
    const int mode = const_cast<COru4Doc&>(m_document).GetEditMode();
    const bool lines = mode == kEditModeDirections || mode == kEditModeSplices;
    if (lines && m_document.Selection().size() > 1)
        return kDirectionMenu;
    return EditedLetter() ? kLetterMenu : kSelectionMenu;
}

bool COru4View::ShowContextMenu(int kind, QPoint device)
{
    if (!m_commandLookup)
        return false;
    QMenu menu(this);
    const auto add = [&](std::span<const int> ids) {
        for (const int id : ids) {
            if (id == 0)
                menu.addSeparator();
            else if (QAction* action = m_commandLookup(id); action && action->isVisible())
                menu.addAction(action);
        }
    };
    switch (kind) {
    case kViewMenu:
        add(kViewEntries);
        break;
    case kPictureMenu:
        add(kPictureEntries);
        break;
    case kDirectionMenu:
    case kLetterMenu:
        // The mode's entries come first, set off from the selection's own entries by a separator.
        add(kind == kLetterMenu ? std::span<const int>(kLetterEntries) : std::span<const int>(kDirectionEntries));
        if (!menu.isEmpty())
            menu.addSeparator();
        add(kSelectionEntries);
        break;
    default:
        add(kSelectionEntries);
        break;
    }
    if (menu.isEmpty())
        return false;
    m_contextMenu = &menu;
    menu.exec(viewport()->mapToGlobal(device));
    m_contextMenu = nullptr;
    return true;
}

} // namespace corvantia
