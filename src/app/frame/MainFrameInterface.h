#pragma once

#include "platform/host/Host.h"
#include "platform/host/Prompts.h"

#include <filesystem>
#include <memory>
#include <string>

class QWidget;

namespace corvantia {

class COru4DocInterface;
class COru4ViewInterface;
class COru4Nav;
class CSlowDrawDialogBar;
class CHoopDatabase;
class CPrjDefaults;
class CLongProcessDlgInterface;

/// The program's shell as every other part of the program reaches it, without knowing the window classes: the
/// host services (settings, units, texts, data folders) and the prompts (messages, progress, wait cursor) that
/// the engine also uses, and what only the program window can give besides. The main window implements it.
class CMainFrameInterface : public Host, public Prompts {
public:
    /// The version text of the program.
    static constexpr const char* kVersionString = "9.00.098";
    /// Internal points in one inch.
    static constexpr int kPointsPerInch = 254;
    /// The program variant reported to the libraries.
    static constexpr int kAppFlavour = 2;

    /// The folder of the running program.
    virtual std::filesystem::path GetProgramFolder() const = 0;

    /// Whether the program is being closed through CloseApplication.
    virtual bool IsClosing() const = 0;

    /// Marks the program as closing and closes the main window, which asks to save modified designs.
    virtual void CloseApplication() = 0;

    /// The active design window's document and view as objects see them, or null.
    virtual COru4DocInterface* GetActiveDocument() = 0;
    virtual COru4ViewInterface* GetActiveDesignView() = 0;

    /// Shows a position, and the length and angle of the segment that ends there, in the status bar. Positions
    /// and lengths are internal points, the angle whole degrees clockwise from straight up; a length of DBL_MAX
    /// or an angle of INT_MAX means there is no segment.
    virtual void SetStatusValue(int x, int y, double length, int angle) = 0;
    /// Shows the zoom percentage of the active design view in the status bar.
    virtual void ShowZoomPercent(int percent) = 0;
    /// Lays the status bar out in two panes: the first twice as wide as the widest text the cursor readouts
    /// write, the second up to the bar's right edge. Nothing happens where there is no status bar.
    virtual void LayOutMessageBar(const std::string& widestText) { (void)widestText; }
    /// Runs a command of the program by its number, as its menu item would; false when the program does not
    /// offer it now.
    virtual bool RunCommand(int id)
    {
        (void)id;
        return false;
    }
    /// The navigator of the project bar; null when the frame has none.
    virtual COru4Nav* GetNavigator() { return nullptr; }
    /// The slow-redraw bar, which drives the design views' slow redraw; null when the frame has none.
    virtual CSlowDrawDialogBar* GetSlowDrawBar() { return nullptr; }
    /// Whether Draw To Stitch is on: the design is then drawn up to the current stitch of the selected element.
    virtual bool IsDrawToStitch() const { return false; }
    /// The hoop and machine database, opened on first use; null while it cannot be opened.
    virtual CHoopDatabase* GetHoopDatabase() { return nullptr; }
    /// The hoop of the application's project defaults, which a document without a hoop of its own takes.
    virtual int GetDefaultHoopId() const { return 0; }
    /// The application's project defaults, which new designs start from; null without them.
    virtual const CPrjDefaults* GetProjectDefaults() const { return nullptr; }

    /// The private folder of the auto-save files.
    virtual std::filesystem::path GetAutosaveFolder() const = 0;

    /// The machine sub-format that an export is writing; -1 while none is.
    virtual int GetExportSubFormat() const = 0;
    virtual void SetExportSubFormat(int subFormat) = 0;

    /// A progress dialog without a parent; the caller runs it and lets it go.
    virtual std::unique_ptr<CLongProcessDlgInterface> CreateLongProcessDlg() = 0;

    /// The picture save dialog: a chosen path, or empty when the user cancelled. With vector the vector formats
    /// are offered too.
    virtual std::filesystem::path RunSaveAsDialog(
        bool vector, const std::filesystem::path& folder, const std::string& name)
        = 0;

    /// The window that dialogs take as their parent.
    virtual QWidget* GetMainFrame() = 0;

    /// The program's name as the main window shows it.
    virtual std::string GetProductTitle() const = 0;

    virtual bool IsShuttleMode() const = 0;

    /// Switches the bars between editing and the garment preview: in garment mode the garment bar stands in for
    /// the bars of digitizing and object editing.
    virtual void ShowBar(bool garment) = 0;
    /// Whether the bars of the garment preview are shown; the view then offers no menu of its own.
    virtual bool IsProductMode() const = 0;

    /// The application's stitch processing switch, kept with its defaults.
    virtual bool GetStitchProcessing() const = 0;
    virtual void SetStitchProcessing(bool on) = 0;
    bool IsVectorArtEnabled() const { return true; }
    int GetAppFlavour() const { return kAppFlavour; }
    std::string GetVersionString() const { return kVersionString; }
    int GetPointsPerInch() const { return kPointsPerInch; }

    // The option switches of the settings section "File", read from the profile every time.
    bool GetAutoSequence();
    bool GetBreakVectors();
    int GetCurveSmooth();
    bool IsCurveSmoothUnset();
    bool GetAICBClipboard();
    bool GetEMFClipboard();
    int GetEPSColorSpace();
    bool GetEPSAddEmbroidery();
    bool GetAutoEntryExit();
    bool GetMinimizeJumps();
    bool GetMinimizeColorChanges();
    bool GetGenerateWalks();
    /// The stored integer taken as unsigned, so a stored -1 reads as 4294967295.
    double GetGenWalkThreshold();
    bool GetUseStoredResolution();

    /// "Pasting Vector": asks what to do with outlines that a vector program modified on the clipboard. Gives the
    /// dialog's result and, on OK only, passes the choice out (0 add to a new design, 1 merge modified outlines).
    int ShowVectorWarning(int& choice);
};

/// The main window's interface from its construction on; null while there is no main window.
CMainFrameInterface* GetMainFrameInterface();

/// Called by the main window when it is made and when it goes.
void SetMainFrameInterface(CMainFrameInterface* frame);

} // namespace corvantia
