#pragma once

#include "app/panels/DynamicControls.h"

#include <QDialog>

class QPushButton;

namespace corvantia {

/// A modal dialog whose controls are built at run time above its "OK", "Cancel" and "Save As Defaults" buttons;
/// it grows to fit them. Subclasses build the controls, load their values and save them as defaults.
class CDynModalDlg : public QDialog, public CDynamicControls {
    Q_OBJECT
public:
    /// What the content is given beyond its extent, in pixels.
    static constexpr int kContentMargin = 20;

    explicit CDynModalDlg(QWidget* parent = nullptr);
    ~CDynModalDlg() override;

    virtual void LoadValues() { }
    virtual void OnSaveAsDefaults() { }
    /// The help shown for a control's key; the key itself unless the dialog knows better.
    virtual std::string HelpText(const std::string& key) const { return key; }

    QWidget& Content() const { return *m_content; }
    QPushButton& SaveAsDefaultsButton() const { return *m_saveAsDefaults; }
    QFont GetControlFont() const override { return font(); }
    /// The help of the control at a place on the screen, shown in a small window; false over no control.
    bool ShowHelpAt(const QPoint& globalPosition);

protected:
    /// Places the built controls; the dialog keeps them where the layout put them.
    virtual void PlaceControls() { }
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitControls();

    QWidget* m_content = nullptr;
    QPushButton* m_saveAsDefaults = nullptr;
};

} // namespace corvantia
