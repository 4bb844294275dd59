#pragma once

#include <QDialog>

#include <memory>

class QDialogButtonBox;
class QTabWidget;

namespace corvantia::shellext {

class CShlExtn;

/// The property sheet of one design file: the pages its shell extension object adds, with OK, Cancel and Apply.
/// Apply and OK write what the pages changed; a page that cannot write keeps the sheet open.
class CDesignPropertySheet : public QDialog {
public:
    CDesignPropertySheet(std::unique_ptr<CShlExtn> extension, QWidget* parent = nullptr);
    ~CDesignPropertySheet() override;

    int PageCount() const;
    QTabWidget* Pages() const { return m_pages; }
    /// Writes the changes of every page; false when one could not be written.
    bool ApplyPages();

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PageChanged();

    std::unique_ptr<CShlExtn> m_extension;
    QTabWidget* m_pages;
    QDialogButtonBox* m_buttons;
};

} // namespace corvantia::shellext
