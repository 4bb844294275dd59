#pragma once

#include <string>

class QWidget;

namespace corvantia {

/// The progress window of a long operation as callers see it: a text line, a moving picture and a Cancel
/// button. The operation stays in the caller's loop, which calls PumpMessages and then tests IsCancelled.
class CLongProcessDlgInterface {
public:
    /// Destroys the window with the object.
    virtual ~CLongProcessDlgInterface() = default;

    /// Runs the window modally until it is cancelled; the answer of the dialog.
    virtual int DoModal() = 0;

    virtual void SetText(std::string text) = 0;

    /// Lets the waiting events through; with escapeCancels an Esc key press cancels first.
    virtual void PumpMessages(bool escapeCancels) = 0;

    /// Whether the user pressed Cancel (or Esc, where allowed); stays set once set.
    virtual bool IsCancelled() const = 0;

    /// Makes the window; an empty title keeps "Loading Files". False when it could not be made.
    virtual bool Create(QWidget* parent, const std::string& text, const std::string& title) = 0;

    /// The control of a number (the text 3281, the picture 3323), or null.
    virtual QWidget* GetDlgItem(int id) = 0;

    virtual void Hide() = 0;
    virtual void Show() = 0;
};

} // namespace corvantia
