#pragma once

#include "tools/threadoptimiser/ThOptimizer.h"

#include <string>

namespace corvantia::thopti {

/// The status texts of the dialog, by their numbers.
enum class ThStatus {
    None = 0,
    NoArguments = 1,
    FileNotFound = 2,
    NothingActive = 3,
    Ready = 12,
    RangeReduced = 13,
    Optimizing = 14,
    RangeNotBelowEnableRange = 15,
};
const char* StatusText(ThStatus status);

/// What the dialog's controls hold.
struct ThDialogValues {
    bool th = false;
    bool ps = false;
    bool stitchType = false;
    bool pragma = false;
    int range = 0;
    int thValue = 0;
    int psValue = 0;
    /// "STI", "BSTI" or "QSTI".
    std::string stitchName = "STI";
    int enableRange = 0;
    bool writeLog = false;
};

/// The outcome of checking the values: the status shown, whether a start is allowed, and whether to beep and to
/// put the focus on the range.
struct ThValidation {
    ThStatus status = ThStatus::Ready;
    bool startEnabled = true;
    bool beep = false;
    bool focusRange = false;
};

/// The dialog's rules without its window: the file it works on, its title, the checks of its values and the run.
class ThDialogModel {
public:
    /// Takes the path argument as given; its optimiser loads the parameters kept in the settings.
    explicit ThDialogModel(std::string argument);

    const std::string& WorkingPath() const { return m_workingPath; }
    const std::string& Title() const { return m_title; }
    /// The values that the optimiser's parameters give the controls.
    ThDialogValues InitialValues() const;
    ThValidation Validate(const ThDialogValues& values) const;
    /// Keeps the values as the parameters, runs the optimiser over the file when they are valid, and answers the
    /// validation.
    ThValidation Start(const ThDialogValues& values);
    /// After the Options dialog: a range that is no longer below the enable range is lowered to one below it.
    bool ApplyOptions(ThDialogValues& values) const;

    CThOptimizer& Optimizer() { return m_optimizer; }

    /// The stitch type code of a stitch name, and the name shown for a code.
    static int StitchCode(const std::string& name);
    static std::string StitchName(int code);

private:
    std::string m_workingPath;
    std::string m_title;
    CThOptimizer m_optimizer;
};

/// The file a path argument names: without its enclosing quotes, and a path that does not end in ".pat" taken as
/// the folder of "shc.pat".
std::string ThWorkingPath(std::string argument);
/// The window title for a path argument: its name without the extension, between three and two spaces before
/// "TH-Optimizer".
std::string ThTitle(const std::string& argument);

} // namespace corvantia::thopti
