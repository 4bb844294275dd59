#pragma once

#include <QDialog>

namespace corvantia {

/// The window that presents the program while it starts: a picture, the product title, the version and the
/// legal notices.
class CSplashWnd final : public QDialog {
    Q_OBJECT
public:
    CSplashWnd();
};

/// Help/About: the same presentation in a modal box with an OK button, titled "About" and the product title.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);
};

/// "About" followed by the product title, as the Help menu and the About box's caption read.
QString AboutText();

} // namespace corvantia
