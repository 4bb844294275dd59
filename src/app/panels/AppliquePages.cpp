/*
 * Builds the property pages for cross-stitch and applique objects, and handles the choice of an
 * applique picture. Each page declares its rows in BuildControls under string keys, and the base
 * class does the general refreshing and change handling. The applique page steps in for its browse
 * button alone: a click opens the file choice, and the chosen path is then reported under the path
 * row's key, the way a typed path would be. The folder of that picture is kept in the settings
 * profile between choices.
 */
#include "app/panels/AppliquePages.h"

#include "app/dialogs/FileDialogs.h"
#include "app/panels/PageRanges.h"
#include "platform/host/Host.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"

#include <QApplication>
#include <QLineEdit>

namespace corvantia {

namespace {

constexpr NumberEditRange kCrossOverlap{4.0, 1.0, 400.0, 1, PV_DENSITY, 0.1, 1.0};
constexpr NumberEditRange kGridSize{45.0, 1.0, 10000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
constexpr NumberEditRange kSideOffset = kSignedColumnWidth;
constexpr NumberEditRange kSidePercent{50.0, 0.0, 100.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kZeroStitches{50.0, 0.0, 100.0, 0, kPlainNumber, 1.0, 1.0};
constexpr int kBackgroundCombo = 90;
constexpr int kColorButtonWidth = 65;
constexpr int kColorButtonHeight = 24;
constexpr int kPathWidth = 130;
constexpr int kPathHeight = 24;
constexpr int kButtonInset = 8;
constexpr int kSideSlider = 120;
constexpr int kSliderMinimum = 0;
constexpr int kSliderMaximum = 100;

constexpr const char* kOptionsSection = "Options";
constexpr const char* kTackdownShiftEntry = "EnableTackdownShift";
constexpr const char* kFileSection = "File";
constexpr const char* kPictureFolderEntry = "AppliqueBkgndPath";
// Pairs of label and patterns, parted by bars, with several patterns in one pair parted by
// semicolons. Only the first pair lists the endings .jpeg and .tiff.
constexpr const char* kPictureFilter = "All Graphics|*.bmp;*.png;*.pcx;*.jpg;*.jpeg;*.tif;*.tiff|Bitmap file "
                                       "(*.bmp)|*.bmp|PNG file (*.png)|*.png|PCX File (*.pcx)|*.pcx|JPEG File "
                                       "(*.jpg)|*.jpg|TIFF File (*.tif)|*.tif|";
constexpr const char* kPictureDialogTitle = "Graphic Backgound File";

} // namespace

CCrossStitchTreeProp::CCrossStitchTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

// Rows appear in the order they are added, and each group opened needs its own EndGroup: here the
// untitled outer group encloses the "Grid" box.
void CCrossStitchTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddComboBox("crossstitch.ShapeType", "Type:", kWideCombo, kComboListHeight, false, true);
    AddNumberEdit("crossstitch.Overlap", "Overlap", "%", kCrossOverlap);
    AddComboBox("crossstitch.Thickness", "Thickness", kNarrowCombo, kComboListHeight, false, true);
    BeginGroup("", "Grid", kHasGroupBox);
    AddCheckBox("crossstitch.Lock", "Lock");
    AddNumberEdit("crossstitch.GridDimensions", "Grid Size", "pts", kGridSize);
    AddNumberEdit("crossstitch.XGridDimensions", "Grid Width", "pts.", kGridSize);
    AddNumberEdit("crossstitch.YGridDimensions", "Grid Height", "pts.", kGridSize);
    EndGroup();
    EndGroup();
    // The common size and the separate width and height are rows of their own; hiding disabled
    // ones keeps the rows that do not apply out of sight.
    for (const char* key : {"crossstitch.GridDimensions", "crossstitch.XGridDimensions", "crossstitch.YGridDimensions"})
        SetHideWhenDisabled(key, true);
}

CAppliqueTreeProp::CAppliqueTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

// Three titled boxes sit inside one untitled group. BeginRow is closed by EndGroup just as
// BeginGroup is, so a row added or removed must take its EndGroup with it, or the rows that follow
// land in the wrong box.
void CAppliqueTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "General", kHasGroupBox);
    BeginRow("", "", 0);
    AddComboBox("applique.BackgroundType", "Background Type:", kBackgroundCombo, kComboListHeight, false, true);
    AddColorButton("applique.BrushColor", "", kColorButtonWidth, kColorButtonHeight, 0);
    AddColorButton("applique.PenColor", "", kColorButtonWidth, kColorButtonHeight, 0);
    EndGroup();
    BeginRow("", "", 0);
    Record* path = AddTextEdit(kPathKey, "File Name:", kPathWidth, kPathHeight);
    // The cast gives null for a missing window or another kind of widget, and the alignment is
    // then skipped.
    if (auto* edit = qobject_cast<QLineEdit*>(Window(path->controlId)))
        edit->setAlignment(Qt::AlignRight);
    AddButton(kBrowseKey, "...", kButtonInset);
    EndGroup();
    AddCheckBox("applique.ColorChangeAfterOutline", "Color Change Enabled");
    EndGroup();

    BeginGroup("", "Tackdown Stitch", kHasGroupBox);
    AddCheckBox("applique.EnableTackdown", "Enable");
    AddComboBox("applique.TackdownType", "Object Type:", kBackgroundCombo, kComboListHeight, false, true);
    AddNumberEdit("applique.WalkStitchOffset", "Walk Stitch Offset", "pts.", kSideOffset);
    AddNumberEdit("applique.ColumnWidth", "Column Width", "pts.", kSideOffset);
    // The slider stands between its two captions, and the number field beside it has a key of its
    // own, ending in "Edit". The two are separate records, and the cover stitch row below is built
    // the same way.
    BeginRow("", "", 0);
    AddStatic("", "Inside", 0, 0);
    AddSlider("applique.ColumnPercentage", "", kSideSlider, kSliderMinimum, kSliderMaximum);
    AddStatic("", "Outside", 0, 0);
    AddNumberEdit("applique.ColumnPercentageEdit", "", "%", kSidePercent);
    EndGroup();
    // The setting is read while the page is being built, so a change to it shows only after the
    // next build. A missing entry counts as 0 and leaves these four rows out; code that looks them
    // up must expect them to be absent.
    if (CurrentHost().Profile().GetInt(kOptionsSection, kTackdownShiftEntry, 0) != 0) {
        AddNumberEdit("applique.TackDownOffsetX", "TackDown Shift X", "pts.", kSideOffset);
        AddNumberEdit("applique.TackDownOffsetY", "TackDown Shift Y", "pts.", kSideOffset);
        AddNumberEdit("applique.TackDownZeroStitches", "Zero Stitches Start", "", kZeroStitches);
        AddNumberEdit("applique.TackDownZeroStitchesEnd", "Zero Stitches End", "", kZeroStitches);
    }
    AddCheckBox("applique.ColorChangeAfterTackdown", "Enable Color Change After Tackdown");
    EndGroup();

    BeginGroup("", "Cover Stitch", kHasGroupBox);
    AddCheckBox("applique.EnableCoverStitch", "Enable");
    AddNumberEdit("applique.CoverColumnWidth", "Column Width", "pts.", kSideOffset);
    BeginRow("", "", 0);
    AddStatic("", "Inside", 0, 0);
    AddSlider("applique.CoverOffsetPercent", "", kSideSlider, kSliderMinimum, kSliderMaximum);
    AddStatic("", "Outside", 0, 0);
    AddNumberEdit("applique.CoverOffsetPercentEdit", "", "%", kSidePercent);
    EndGroup();
    EndGroup();
    EndGroup();
    // Both colour buttons share a row with the background type, and a disabled one disappears
    // instead of staying greyed.
    for (const char* key : {"applique.BrushColor", "applique.PenColor"})
        SetHideWhenDisabled(key, true);
}

/// The "..." button is open exactly when the selection supplies a picture path.
void CAppliqueTreeProp::RefreshControl(Record* record)
{
    // Runs only for a refresh of the whole page, which passes no record. Keys are looked up with
    // KeyPrefix() in front, although BuildControls adds them without it. The button has no value
    // in the selection to go by, so its state is taken from the path row, before the base class
    // refreshes the page.
    if (!record)
        if (const Record* path = FindControl(KeyPrefix() + kPathKey); path && path->valueCount != 0)
            SetControlState(KeyPrefix() + kBrowseKey, 1, false);
    CDynTreePageBase::RefreshControl(record);
}

// A click on the browse button arrives here as a value change. It is handled and ends here, so the
// base class is not told of a change to a key that holds no value; other keys pass straight
// through.
void CAppliqueTreeProp::OnValueChanged(const std::string& key)
{
    if (key == KeyPrefix() + kBrowseKey) {
        BrowsePicture();
        return;
    }
    CDynTreePageBase::OnValueChanged(key);
}

std::string CAppliqueTreeProp::PictureFolder()
{
    // The fallback ends in a slash, as does the folder that BrowsePicture stores, so callers get
    // the same form from both.
    const std::string fallback = (ShippedDataRoot() / "fabrics").string() + "/";
    return CurrentHost().Profile().GetString(kFileSection, kPictureFolderEntry, fallback);
}

/// A chosen picture's folder is remembered for the next choice, and its path goes to the selection like a typed
/// one.
void CAppliqueTreeProp::BrowsePicture()
{
    std::string path;
    // A cancelled choice or an empty path leaves both the remembered folder and the selection as
    // they were.
    if (!ChoosePictureFile(PictureFolder(), path) || path.empty())
        return;
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept: "/art/rose.png" stores "/art/". A path without a slash leaves the
    // remembered folder alone.
    if (slash != std::string::npos)
        CurrentHost().Profile().WriteString(kFileSection, kPictureFolderEntry, path.substr(0, slash + 1));
    // The row must hold the new path before the change is reported. The call below passes the
    // path's key, not the button's, so it goes on to the base class and does not open the dialog
    // again.
    SetStringValue(KeyPrefix() + kPathKey, path, 0, true, 0);
    OnValueChanged(KeyPrefix() + kPathKey);
}

// Being virtual, this step can be replaced by a derived page that supplies a path without a
// dialog. `path` is written only on success.
bool CAppliqueTreeProp::ChoosePictureFile(const std::string& folder, std::string& path)
{
    CFileOpenDlg dialog(kPictureFilter, false, QApplication::activeWindow(), 0);
    dialog.setWindowTitle(kPictureDialogTitle);
    dialog.SetInitialFolder(folder);
    // The selection is looked at only after the dialog was accepted, and an accepted dialog
    // without a file counts as cancelled.
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return false;
    path = dialog.SelectedPaths().front();
    return true;
}

} // namespace corvantia
