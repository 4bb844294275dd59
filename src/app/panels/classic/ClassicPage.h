#pragma once

#include "document/pages/ObjectPageCore.h"

#include <QCheckBox>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>

class QLineEdit;

namespace corvantia {

class COru4PropertySheet;
struct CRect2D;

/// The base of every classic parameter page: a tab of a `COru4PropertySheet` with its page id, its modified
/// state and the first-activation flag.
class COru4PropertyPage : public QWidget, public virtual CClassicPageState {
public:
    COru4PropertyPage(std::uint64_t pageId, const std::string& caption);
    ~COru4PropertyPage() override;

    const std::string& Caption() const { return m_caption; }

    /// Marks the page modified (1), unmodified (0) or modified on load (2); the sheet enables Apply by it.
    void SetModified(int state = kModified);
    bool IsModified() const { return m_nModified != kUnmodified; }

    /// The page becomes the shown tab: it notes itself as the context's active page.
    virtual bool OnSetActive();
    /// Asked of every shown page before any applies: false, after telling the user why, keeps the sheet open
    /// with nothing applied.
    virtual bool CanApply() { return true; }
    /// Stores the page's values; false closes the sheet unapplied (the user refused), unless the page asked
    /// with `KeepSheetOpen` to be shown again.
    virtual bool OnApply();
    /// A refused apply that the user can mend: the sheet stays open on this page. The sheet takes the request.
    void KeepSheetOpen() { m_keepSheetOpen = true; }
    bool TakeKeepSheetOpen() { return std::exchange(m_keepSheetOpen, false); }
    /// The sheet is cancelled: a page takes back what it showed ahead of Apply.
    virtual void OnCancel() { }
    /// Moves the controls into the page's values (`save`) or back; false when a value fails its check.
    virtual bool UpdateData(bool save);
    virtual void OnSheetMove(int /*x*/, int /*y*/) { }
    virtual bool IsPageSkipped() const = 0;
    virtual bool GetContextRect(CRect2D& rect) const;

    /// The sheet that shows the page, or null.
    COru4PropertySheet* Sheet() const;
    /// The sheet's other page with that id; with `load` a page not yet shown loads its values first.
    COru4PropertyPage* FindSiblingPage(std::uint32_t idLow, std::uint32_t idHigh, bool load);

    /// A clicked three-state box: an indeterminate state becomes unchecked. Marks the page modified and
    /// answers the state (0 or 1).
    int OnCheckBoxClicked(QCheckBox& box);
    /// Shows a state that `CObjectPageCore::MergeCheckState` folded (2 is indeterminate).
    static void SetCheckState(QCheckBox& box, int state);
    static int CheckState(const QCheckBox& box);
    /// Empties an edit whose input is not allowed, with the warning beep.
    static void RejectEditInput(QLineEdit& edit, bool allowed);

    /// Tells the sheet that the modified state changed.
    void NotifySheet();
    /// The user has seen the page: its tab was shown at least once.
    bool WasShown() const { return m_wasShown; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_wasShown = false;
    bool m_keepSheetOpen = false;
    std::string m_caption;
};

/// The three-state box of the classic pages: a click turns checked and indeterminate to unchecked, and
/// unchecked to checked; only loading mixed values shows the indeterminate state.
class CClassicCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

/// The base of the pages that edit design objects or the project defaults: they load on first activation and
/// store on Apply by the page context, through `CObjectPageCore`.
class COru4VisualObjPropPage : public COru4PropertyPage, public CObjectPageCore {
public:
    /// The text of the button that stores the page's values as the defaults.
    static constexpr const char* kSaveAsDefaultText = "Save As Default";

    COru4VisualObjPropPage(std::uint64_t pageId, const std::string& caption);

    bool OnSetActive() override;
    bool OnApply() override;
    bool IsPageSkipped() const override { return CObjectPageCore::IsPageSkipped(); }
    bool GetContextRect(CRect2D& rect) const override { return CObjectPageCore::GetContextRect(rect); }
    /// Moves the controls into the values and stores them into the application's and the context's defaults.
    virtual void OnSaveAsDefault();

    /// Makes the page's controls editable or read-only from its next activation on.
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    /// Loads the values from a defaults record in place of the context's, and shows them; the page counts as
    /// loaded and unmodified.
    void LoadFromStyle(CPrjDefaults& defaults);

private:
    bool m_editable = true;
};

/// The defaults record that Save As Default writes besides the document's; the program sets it.
void SetApplicationPageDefaults(CPrjDefaults* defaults);
CPrjDefaults* ApplicationPageDefaults();

} // namespace corvantia
