#pragma once

#include "app/bars/DynamicPropertyBar.h"

#include <map>
#include <string>

namespace corvantia {

class CDynToolbar;
class CommandActions;

/// The input bar: strips of the input modes' commands. Which strips show follows the document's edit mode and
/// the selection; the bar is built once for a vertical and once for a horizontal position and shows the page that
/// fits where it is docked.
class CDynamicInputBar final : public CDynamicPropertyBar {
    Q_OBJECT
public:
    static constexpr const char* kHorizontalSuffix = ".Horz";
    static constexpr const char* kMainStrip = "Main.Input";
    static constexpr const char* kLiteStrip = "Main.LiteInput";
    static constexpr const char* kInputtingStrip = "Inputting.Input";
    static constexpr const char* kEditStrip = "Edit.Main";
    /// Edit mode in which a new object is being digitized.
    static constexpr int kDigitizingMode = 0;

    CDynamicInputBar(const CommandActions& actions, QWidget* parent = nullptr);

    void SetPropertyManager(CPropManagerBase* manager, COru4Doc* document) override;
    /// The bar was docked along a side (vertical) or along the top or bottom; the page that fits is shown for the
    /// document the bar shows.
    void SetVertical(bool vertical);
    bool IsVertical() const { return m_bVertical; }

    /// The strip of a name with its orientation's suffix; null when there is none.
    CDynToolbar* Strip(const std::string& name) const;

    // CDynamicControls
    void BuildControls() override;

private:
    void BuildStrips(const std::string& suffix, int columns);
    void ShowStrip(const std::string& name);
    std::string Suffix() const;

    const CommandActions& m_actions;
    bool m_bVertical = true;
};

} // namespace corvantia
