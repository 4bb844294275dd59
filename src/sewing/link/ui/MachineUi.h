#pragma once

#include <string>

namespace corvantia::sewing {

enum class MachineIcon { Stop, Warning, Information, Question };
enum class MachineButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

/// Answers of a message box.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

struct MachineMessage {
    std::string text;
    std::string caption;
    MachineIcon icon = MachineIcon::Warning;
    MachineButtons buttons = MachineButtons::Ok;
};

/// What the machine link shows the user beside its dialogs. The library's own shows Qt message boxes and its
/// driver search dialog; tests install one that records.
class MachineUi {
public:
    virtual ~MachineUi() = default;

    /// Shows a message over the window, which is a QWidget, and answers the button taken.
    virtual int Message(void* window, const MachineMessage& message) = 0;
    /// Opens the driver search over the window.
    virtual void SearchDriver(void* window) = 0;
};

MachineUi& CurrentMachineUi();
/// Installs a user interface for the whole process; null goes back to the library's own. The caller keeps it.
void InstallMachineUi(MachineUi* ui);

} // namespace corvantia::sewing
