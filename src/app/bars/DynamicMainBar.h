#pragma once

#include "app/bars/DynamicPropertyBar.h"
#include "app/panels/DynPopup.h"

#include <vector>

namespace corvantia {

class COutlines;

/// The context bar: the properties of the selection, laid out in one row of keyed groups of which only those that
/// fit the selected objects are shown. An edit in it is applied to every selected object as one undo step. A click
/// on the primary underlay opens the underlay popup, which follows the selection while it is open.
class CDynamicMainBar final : public CDynamicPropertyBar, public CDynPopupOwner {
    Q_OBJECT
public:
    static constexpr int kBoldFontPixels = 16;
    /// Edit mode in which a new object is being digitized.
    static constexpr int kDigitizingMode = 0;
    /// The control whose click opens the underlay popup.
    static constexpr const char* kUnderlayOpener = "underlay.primary.Type";

    explicit CDynamicMainBar(QWidget* parent = nullptr);

    void SetPropertyManager(CPropManagerBase* manager, COru4Doc* document) override;

    /// The kind whose groups a selection shows: a single object's type code, or for several objects the kind
    /// they all share (0 when they share none).
    static int SelectionKind(const std::vector<COutlines*>& selection);

    // CDynamicControls
    QFont GetControlFont() const override;
    void BuildControls() override;
    void OnControlClicked(const std::string& key, QWidget* control) override;

private:
    void BuildWalkGroup();
    void BuildParamsGroup();
    void BuildFunctionControls();
    void BuildVectorAndSplitGroups();
    void ShowKindGroups(int kind);
    void ShowFillGroups();

    QFont m_boldFont;
    bool m_bBoldFont = false;
};

} // namespace corvantia
