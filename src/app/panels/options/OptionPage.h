#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;

namespace corvantia {

/// What the option pages change outside the profile when they apply; the program fills in what it has.
struct OptionEffects {
    /// Auto-save was switched on or off.
    std::function<void(bool)> autosaveChanged;
    /// The zoom that "Actual Size" shows changed.
    std::function<void(int)> actualSizeZoomChanged;
    /// The display units changed: the active design's views show their values again.
    std::function<void()> unitsChanged;
    /// The point markers or the digitizing cursor changed: the active design view draws itself again.
    std::function<void()> viewOptionsChanged;
    /// The tablet settings were applied: the tablet connection is made again, or ended when none is present.
    std::function<void(bool)> tabletChanged;
};

/// A page of the options sheet. It loads its values when its tab is first shown and stores them into the
/// application when the sheet applies; it records no undo step and touches no design.
class COptionPage : public QWidget {
public:
    explicit COptionPage(std::string caption);

    const std::string& Caption() const { return m_caption; }

    /// Loads the page once, the first time it is shown.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }
    /// Called whenever the modified state changes; the sheet enables Apply by it.
    void SetModifiedListener(std::function<void()> listener) { m_modifiedListener = std::move(listener); }

    /// Moves the controls into the page's values (`save`) or back; false when a value fails its check.
    virtual bool UpdateData(bool save) = 0;
    /// Stores the page's values; the base clears the modified state.
    virtual bool OnApply();

protected:
    /// Reads the values and fills the controls.
    virtual void OnInitDialog() = 0;

    /// An integer edit; saving fails with a warning, the edit taking the focus, for a text that is no whole number
    /// or lies outside minimum..maximum.
    static bool ExchangeInt(QLineEdit& edit, bool save, int& value, int minimum, int maximum);
    static bool ExchangeDouble(QLineEdit& edit, bool save, double& value, double minimum, double maximum);

private:
    std::string m_caption;
    bool m_initialized = false;
    bool m_modified = false;
    std::function<void()> m_modifiedListener;
};

} // namespace corvantia
