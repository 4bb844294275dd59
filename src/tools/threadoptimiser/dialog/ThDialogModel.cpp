/*
 * Holds the decisions behind the dialog without touching a window. The path argument is turned
 * once into the file to work on and the title. Values then go from the optimiser's parameters to
 * the controls through InitialValues and come back through Start, which checks them, stores them
 * and runs the optimiser. Validate and ApplyOptions leave the parameters alone.
 */
#include "tools/threadoptimiser/dialog/ThDialogModel.h"

#include <fstream>

namespace corvantia::thopti {

namespace {

constexpr const char* kPatternExtension = ".pat";
constexpr const char* kFolderPattern = "shc.pat";

// Each end loses at most one quote, independently of the other, so a quote on one side only goes
// too.
std::string Unquoted(std::string text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    return text;
}

// The size check must come first, as the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

const char* StatusText(ThStatus status)
{
    switch (status) {
    case ThStatus::NoArguments:
        return "Program was started without aruguments. e.g C :/Shc03.pat";
    case ThStatus::FileNotFound:
        return "PAT- file faulty or not found. ";
    case ThStatus::NothingActive:
        return "Please set TH-, PS-value or Stitch type aktive.";
    case ThStatus::Ready:
        return "Ready to optimize";
    case ThStatus::RangeReduced:
        return "Optimization range was reduced to optimization enable range!";
    case ThStatus::Optimizing:
        return "Begin to optimize ....";
    case ThStatus::RangeNotBelowEnableRange:
        return "The range of optimization must be less than the optimization enable range.";
    case ThStatus::None:
        break;
    }
    return "";
}

// "C:/data" becomes "C:/data/shc.pat"; an empty argument stays empty, which Validate reports as
// NoArguments.
std::string ThWorkingPath(std::string argument)
{
    std::string path = Unquoted(std::move(argument));
    // A folder stands for the pattern file "shc.pat" in it.
    if (!path.empty() && !EndsWith(path, kPatternExtension))
        path += std::string("/") + kFolderPattern;
    return path;
}

// "C:/data/Shc03.pat" gives the name "Shc03". A dot in first place is kept, so ".pat" does not
// shrink to an empty name.
std::string ThTitle(const std::string& argument)
{
    const std::string path = Unquoted(argument);
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return "   " + name + "  TH-Optimizer";
}

// The title is built from the argument, not from the working path, so a folder argument shows the
// folder's name rather than "shc".
ThDialogModel::ThDialogModel(std::string argument) : m_workingPath(ThWorkingPath(argument)), m_title(ThTitle(argument))
{
}

int ThDialogModel::StitchCode(const std::string& name)
{
    if (name == "BSTI")
        return code::kBoreStitch;
    if (name == "QSTI")
        return code::kQuickStitch;
    return code::kStitch;
}

std::string ThDialogModel::StitchName(int stitchCode)
{
    if (stitchCode == code::kBoreStitch)
        return "BSTI";
    if (stitchCode == code::kQuickStitch)
        return "QSTI";
    return "STI";
}

ThDialogValues ThDialogModel::InitialValues() const
{
    const ThOptiParams& p = m_optimizer.Parameters();
    ThDialogValues values;
    values.th = p.enableTh != 0;
    values.ps = p.enablePs != 0;
    values.stitchType = p.enableStitchType != 0;
    values.pragma = p.enablePragma != 0;
    values.range = p.range;
    values.thValue = p.thValue;
    values.psValue = p.psValue;
    values.stitchName = StitchName(p.stitchType);
    values.enableRange = p.enableRange;
    values.writeLog = p.writeLog != 0;
    return values;
}

// The checks do not stop at the first failure; each one overwrites the status before it, so the
// last that fails is shown. An empty path cannot be opened either, so NoArguments has to be tested
// after FileNotFound to win over it.
ThValidation ThDialogModel::Validate(const ThDialogValues& values) const
{
    ThValidation result;
    bool valid = true;
    const auto fail = [&](ThStatus status) {
        result.status = status;
        result.beep = true;
        valid = false;
    };
    if (!values.th && !values.ps && !values.stitchType && !values.pragma)
        fail(ThStatus::NothingActive);
    if (!std::ifstream(m_workingPath, std::ios::binary))
        fail(ThStatus::FileNotFound);
    if (m_workingPath.empty())
        fail(ThStatus::NoArguments);
    // Equal values fail too: a range of 10 with an enable range of 10 is refused, 9 is accepted.
    if (values.range >= values.enableRange) {
        fail(ThStatus::RangeNotBelowEnableRange);
        result.focusRange = true;
    }
    if (valid)
        result.status = ThStatus::Ready;
    result.startEnabled = valid;
    return result;
}

ThValidation ThDialogModel::Start(const ThDialogValues& values)
{
    ThValidation checked = Validate(values);
    if (!checked.startEnabled)
        return checked;
    ThOptiParams& p = m_optimizer.Parameters();
    p.range = values.range;
    p.thValue = values.thValue;
    p.psValue = values.psValue;
    // With the stitch type switched off, the name in the values is ignored and kStitch is stored.
    p.stitchType = values.stitchType ? StitchCode(values.stitchName) : code::kStitch;
    p.enableRange = values.enableRange;
    p.enableTh = values.th;
    p.enablePs = values.ps;
    p.enableStitchType = values.stitchType;
    p.enablePragma = values.pragma;
    p.writeLog = values.writeLog;
    p.checkFile = 1;
    m_optimizer.SetInputPath(m_workingPath);
    m_optimizer.SaveParameters();
    // The values are the same as at the first check, but the file may have gone since, so it is
    // tested again right before the run. The parameters are already saved by then.
    checked = Validate(values);
    if (checked.startEnabled)
        m_optimizer.RunFile();
    return checked;
}

bool ThDialogModel::ApplyOptions(ThDialogValues& values) const
{
    if (values.range < values.enableRange)
        return false;
    // A range of 20 with an enable range of 15 becomes 14; true tells the caller that the range
    // was changed.
    values.range = values.enableRange - 1;
    return true;
}

} // namespace corvantia::thopti
