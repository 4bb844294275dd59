#pragma once

#include <QToolBar>

#include <functional>

class QComboBox;

namespace corvantia {

class COru4Doc;
class CommandActions;

/// The garment bar: the digitizing commands that layers are drawn with, a list of the garment's views, a list of
/// the masks placed on the shown view, and the garment commands.
class CGarmentToolbar final : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kBarId = 1012;
    /// The width of each list, with room for the longest usual view and mask names.
    static constexpr int kListWidth = 120;

    CGarmentToolbar(CommandActions& actions, QWidget* parent);

    /// What choosing in the lists asks of the active document: show the view, or make the mask current.
    void SetChoiceHandlers(std::function<void(int)> viewChosen, std::function<void(int)> maskChosen);

    /// Refills the lists from the document: every view's name with the current view chosen, every mask's name
    /// with the current mask chosen; without a document both are emptied.
    void UpdateFromDocument(const COru4Doc* document);
    /// Chooses the document's current mask in the mask list.
    void SelectCurrentMask(const COru4Doc& document);

    QComboBox* ViewList() const { return m_views; }
    QComboBox* MaskList() const { return m_masks; }
    /// The view chosen last; -2 before any and after the lists were emptied.
    int RememberedView() const { return m_nLastView; }

private:
    void OnViewChosen(int index);
    void OnMaskChosen(int index);

    QComboBox* m_views = nullptr;
    QComboBox* m_masks = nullptr;
    int m_nLastView = -2;
    bool m_bFilling = false;
    std::function<void(int)> m_viewChosen;
    std::function<void(int)> m_maskChosen;
};

} // namespace corvantia
