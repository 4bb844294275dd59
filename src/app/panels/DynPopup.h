#pragma once

#include "app/panels/DynamicControls.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class CPropManagerBase;
class CDynPopup;

/// A bar that keeps track of the popup it opened. The popup lives no longer than its bar: one still open, or
/// closed and waiting to be deleted, goes with the bar, as it shows the bar's store and document.
class CDynPopupOwner {
public:
    CDynPopupOwner() = default;
    CDynPopupOwner(const CDynPopupOwner&) = delete;
    CDynPopupOwner& operator=(const CDynPopupOwner&) = delete;
    virtual ~CDynPopupOwner();

    QPointer<CDynPopup> m_openPopup;
};

/// A borderless window that opens under a control of a bar and shows built controls for property groups (or
/// controls of its own). What the user typed is applied on Enter and when the popup loses activation; losing
/// activation also closes it. A click on the control that opened it closes the popup without opening it again.
///
/// The popup deletes itself once closed.
class CDynPopup : public QWidget, public CDynamicControls {
    Q_OBJECT
public:
    /// The popup's font.
    static constexpr int kFontPixels = 14;
    static constexpr const char* kFontFace = "MS Sans Serif";
    /// What the content is given beyond its extent, in pixels.
    static constexpr int kContentMargin = 20;

    CDynPopup();
    ~CDynPopup() override;

    /// Opens the popup with its top left corner at (x, y) on the screen, under the opener, and builds it.
    bool Open(int x, int y, QWidget* opener, CPropManagerBase* manager, COru4Doc* document, CDynPopupOwner* owner);

    /// Shows the popup again for a new store and document (the selection changed while it was open).
    void Layout(CPropManagerBase* manager, COru4Doc* document);

    /// Pushes the values of the popup's property groups into its controls.
    virtual bool LoadValues();
    /// Applies what the user typed; the base has nothing to apply.
    virtual bool ApplyValues() { return true; }

    QFont GetControlFont() const override { return m_font; }
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnValueChanged(const std::string& key) override;

    /// The popup is closing because a click landed outside it: it applies and notes whether the click landed on
    /// the opener.
    void Deactivated();
    bool ClosedByOpener() const { return m_closedByOpener; }

protected:
    /// Places the built controls; the popup keeps them where the layout put them.
    virtual void PlaceControls() { }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    std::vector<std::string> m_groupNames;
    COru4Doc* m_document = nullptr;
    CPropManagerBase* m_manager = nullptr;
    QPointer<QWidget> m_opener;

private:
    void Layout();

    QFont m_font;
    bool m_closedByOpener = false;
    bool m_closing = false;
    QPoint m_requested;
};

} // namespace corvantia
