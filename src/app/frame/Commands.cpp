/*
 * Holds the program's commands as one constant table and offers three ways into it. A row ties a
 * command number to its texts, built-in key, availability and icon. CommandTable hands out all the
 * rows, from which CommandActions makes its actions; FindCommand looks up one row by its number;
 * RegisterCommandTexts passes the prompts on to the string table under the same numbers. The table
 * is fixed at compile time and nothing changes it later, so the three can be called in any order.
 * Only the list of texts is built at run time, on the first call that needs it.
 */
#include "app/frame/Commands.h"

#include "platform/text/StringTable.h"

#include <array>
#include <vector>

namespace corvantia {

namespace {

using enum CommandId;
using A = CommandAvailability;

// Win32 virtual-key codes of the built-in keys.
constexpr unsigned short kKeyF1 = 112;
// Used together with Ctrl to close a design window, while kKeyF1 is used alone for the help
// topics. Both codes mean function keys only when FVIRTKEY is set: in a Win32 accelerator without
// that flag the number is read as a character code, and 115 would be the letter s and 112 the
// letter p. A row that uses a function key writes its flags out itself, since the helper below is
// made for letters.
constexpr unsigned short kKeyF4 = 115;

// Makes the built-in key of a Ctrl shortcut from a letter, which must be a capital. The Win32
// virtual-key codes of the letters are equal to their capital ASCII codes, so Ctrl('N') stores 78,
// the N key. A small letter gives a different key without any error: 'p' is 112, which is the code
// of F1. The letter is neither converted nor checked here. The function has to be constexpr,
// because the table that calls it is a compile-time constant.
constexpr BuiltInKey Ctrl(char letter)
{
    // FVIRTKEY makes the number count as a key and not as a character, and FCONTROL asks for Ctrl
    // to be held; no flag for Shift or Alt is set. The letter is a parameter, which is no constant
    // even in a constexpr function, and braces refuse a conversion that could lose a value, hence
    // its cast. The rows for F1 and Ctrl+F4 write their braces without casts, because there the
    // compiler knows the values and can see that they fit.
    return {static_cast<unsigned char>(FVIRTKEY | FCONTROL), static_cast<unsigned short>(letter)};
}
// Fills the key column of a command that has no built-in key. The columns are matched by position,
// so a row cannot simply leave the key out when its availability follows. The empty braces give
// the fields their default values, with no flag or code written here. The names of CommandId are
// brought into this scope by the using enum above, so a new command cannot be called None, Ctrl or
// A: its name would clash with the helpers declared here.
constexpr BuiltInKey None{};

// The columns are the number, the prompt, the menu text with & before its access key, the built-in
// key, the availability, whether the command can be checked, and the icon. They are matched by
// position; a row may stop early, and the fields left out take their defaults. A row with an icon
// must therefore write the check column too, even when it is false. The prompt holds a
// description, a line break and a name, as in "Save the active design\nSave". Numbers must be
// unique. The array counts its rows itself, so a new row needs no size changed.
constexpr std::array kCommands = {
    CommandEntry{FileNew, "Create a new design\nNew", "&New", Ctrl('N'), A::NeedsDocument, false, "document-new"},
    CommandEntry{FileOpen, "Open an existing design or import a stitch or picture file\nOpen", "&Open...", Ctrl('O'),
        A::Available, false, "document-open"},
    CommandEntry{OpenFromDesignDatabase, "Open a design filed in the design database\nOpen From Design Database",
        "Open From Design Data&base...", None, A::Available},
    CommandEntry{AddToDesignDatabase,
        "File the active design in a folder of the design database\nAdd To Design Database",
        "Add To &Design Database...", None, A::NeedsDocument},
    CommandEntry{InsertCustomFile,
        "Add the decorative stitches of a custom pattern library file to your library\nInsert Custom Pattern File",
        "Insert C&ustom Pattern File...", None, A::Available},
    CommandEntry{
        FileClose, "Close the active design\nClose", "&Close", None, A::NeedsDocument, false, "document-close"},
    CommandEntry{
        FileSave, "Save the active design\nSave", "&Save", Ctrl('S'), A::NeedsDocument, false, "document-save"},
    CommandEntry{FileSaveAs, "Save the active design under a new name\nSave As", "Save &As...", None, A::NeedsDocument,
        false, "document-save-as"},
    CommandEntry{SaveAppliqueOutlines,
        "Put the placement lines of the design's appliques into a new design to save\nSave applique outlines",
        "Save applique outlines", None, A::NeedsDocument},
    CommandEntry{
        FilePrint, "Print the active design\nPrint", "&Print...", Ctrl('P'), A::NeedsDocument, false, "document-print"},
    CommandEntry{FilePrintPreview, "Show the design sheet's pages as they will print\nPrint Preview", "Print Pre&view",
        None, A::NeedsDocument, false, "document-print-preview"},
    CommandEntry{FilePrintSetup, "Change the printer and the printing options\nPrint Setup", "P&rint Setup...", None,
        A::NeedsDocument, false, "document-page-setup"},
    CommandEntry{MachineLoadDesign, "Load the active design on the multi-head machine\nLoad Design", "&Load Design",
        None, A::Available},
    CommandEntry{MachineLoadTemplate,
        "Load the active design on the multi-head machine as a template\nLoad Design "
        "Template",
        "Load Design &Template", None, A::Available},
    CommandEntry{MachineQueueCurrent, "Add the active design to the multi-head machine's jobs\nQueue Current Design",
        "&Queue Current Design", None, A::Available},
    CommandEntry{MachineQueueAll, "Add every open design to the multi-head machine's jobs\nQueue All Open Designs",
        "Queue &All Open Designs", None, A::Available},
    CommandEntry{MachineQueueSelection, "Add design files to the multi-head machine's jobs\nQueue Selection",
        "Queue &Selection...", None, A::Available},
    CommandEntry{SewingMachineManager, "Send the active design to the home sewing machine\nLK-2 Machine Manager",
        "LK-2 Machine Manager", None, A::Available, false, "document-send"},
    CommandEntry{AppExit, "Quit the program; asks to save designs\nExit", "E&xit", None, A::Available, false,
        "application-exit"},
    CommandEntry{EditUndo, "Undo the last action\nUndo", "&Undo", Ctrl('Z'), A::NeedsDocument, false, "edit-undo"},
    CommandEntry{
        EditRedo, "Redo the previously undone action\nRedo", "&Redo", Ctrl('Y'), A::NeedsDocument, false, "edit-redo"},
    CommandEntry{
        EditCut, "Cut the selection to the clipboard\nCut", "Cu&t", Ctrl('X'), A::NeedsDocument, false, "edit-cut"},
    CommandEntry{EditCopy, "Copy the selection to the clipboard\nCopy", "&Copy", Ctrl('C'), A::NeedsDocument, false,
        "edit-copy"},
    CommandEntry{
        EditPaste, "Insert the clipboard contents\nPaste", "&Paste", Ctrl('V'), A::NeedsDocument, false, "edit-paste"},
    // The Delete key belongs to the design view, which deletes points or elements by its editing state.
    CommandEntry{
        EditDelete, "Delete the selected elements\nDelete", "&Delete", None, A::NeedsDocument, false, "edit-delete"},
    CommandEntry{EditProperties, "Edit the properties of the selected elements\nProperties", "P&roperties...", None,
        A::NeedsDocument, false, "document-properties"},
    CommandEntry{ChangeColor, "Edit the colour of the selected elements\nChange Color", "Change Color...", None,
        A::NeedsDocument},
    CommandEntry{
        ProjectProperties, "Edit the settings of the whole project\nProject", "Project...", None, A::NeedsDocument},
    CommandEntry{UserStyles, "Apply, create and edit the stored user styles\nUser Styles", "&User Styles...", None,
        A::NeedsDocument},
    CommandEntry{DesignNotes, "Write notes that are kept with the design\nNotes", "Design &Notes", None,
        A::NeedsDocument, false, "corvantia:design-notes"},
    CommandEntry{
        DeleteNotes, "Delete the notes kept with the design\nDelete Notes", "Delete Notes", None, A::NeedsDocument},
    CommandEntry{StepAndRepeat, "Lay out copies of the design in a grid that fits the hoop\nStep and Repeat",
        "Step and &Repeat...", None, A::NeedsDocument},
    CommandEntry{ChangeElementType, "Change the selected elements into elements of another type\nChange Element Type",
        "Change &Element Type...", None, A::Available, false, "corvantia:change-element-type"},
    CommandEntry{SplitElement, "Split the element at the selected point\nSplit Element", "Split Element", None,
        A::NeedsView, false, "corvantia:split-element"},
    CommandEntry{CombineElements, "Unite the selected fills into one area\nCombine Element(s)", "Combine Elements",
        None, A::NeedsDocument},
    CommandEntry{SubtractElements, "Cut the later selected elements out of the first\nSubtract Element(s)",
        "Subtract Elements", None, A::NeedsDocument},
    CommandEntry{BreakObject, "Break the selected fills into their separate areas along their splices\nBreak Object",
        "Break Object", None, A::NeedsDocument},
    CommandEntry{ConvertVectorEmbroidery,
        "Trace the selected picture into stitch objects\nConvert Vector To/From Embroidery",
        "Convert Vector To/From Embroidery", None, A::NeedsDocument},
    CommandEntry{ConvertToCrossStitch,
        "Turn the selected picture, or what the selected objects show, into cross stitch\nCross Stitch",
        "Cross Stitch...", None, A::NeedsDocument},
    CommandEntry{
        CreateShadow, "Give the selected objects a drop shadow\nCreate Shadow", "Shadow...", None, A::NeedsDocument},
    CommandEntry{OffsetOutline, "Grow or shrink the outlines of the selected fills\nOffset Outline",
        "Offset Outline...", None, A::NeedsDocument},
    CommandEntry{PictureSaveAs, "Save the selected picture under a new name or in another format\nSave Image As",
        "Save &As...", None, A::NeedsDocument},
    CommandEntry{EditGraphic, "Edit the selected picture in the desktop's picture editor\nEdit Graphic",
        "&Edit Graphic...", None, A::NeedsDocument},
    CommandEntry{SelectScanner, "Choose the scanner that pictures are scanned from\nSelect Scanner",
        "Select Sc&anner...", None, A::NeedsDocument},
    CommandEntry{ScanImage, "Scan a picture into the design as a new background picture\nScan Image", "Scan &Image...",
        None, A::NeedsDocument},
    CommandEntry{GraphicToEmbroidery,
        "Turn the picture or vector artwork into stitch objects one colour at a time\nGraphic to Embroidery Assistant",
        "Graphic to Embroidery Assistant...", None, A::NeedsDocument, true},
    CommandEntry{PictureProperties, "Show the name, place and size of the selected pictures\nGraphic Properties",
        "&Properties", None, A::NeedsDocument},
    CommandEntry{PhotoFill, "Stitch the selected picture as a block of small patterns by brightness\nPhoto Fill",
        "Photo &Fill...", None, A::NeedsDocument},
    CommandEntry{WizardColorPicker, "Take a colour of the picture into the palette\nColor Picker", "Color Picker", None,
        A::NeedsDocument, true},
    CommandEntry{WizardFillRegion, "Pour the palette's colour into an area of the picture\nFill Region", "Fill Region",
        None, A::NeedsDocument, true},
    CommandEntry{WizardAddToLayer, "Add an area or element to the colour\nAdd Element to Color Layer",
        "Add Element to Color Layer", None, A::NeedsDocument, true},
    CommandEntry{WizardRemoveFromLayer, "Take an area or element out of the colour\nRemove Element From Color Layer",
        "Remove Element From Color Layer", None, A::NeedsDocument, true},
    CommandEntry{WizardDeleteAllHoles, "Fill every hole of an area of the colour\nDelete All Holes", "Delete All Holes",
        None, A::NeedsDocument, true},
    CommandEntry{ManualSequencing, "Put the elements of the colour in order by clicking them\nManual Sequencing",
        "Manual Sequencing", None, A::NeedsDocument, true},
    CommandEntry{SequenceLeftToRight, "Sew the elements of the colour from left to right\nLeft To Right",
        "Left To Right", None, A::NeedsDocument},
    CommandEntry{SequenceRightToLeft, "Sew the elements of the colour from right to left\nRight To Left",
        "Right To Left", None, A::NeedsDocument},
    CommandEntry{SequenceCenterOut, "Sew the elements of the colour from the centre outwards\nCenter Out", "Center Out",
        None, A::NeedsDocument},
    CommandEntry{EditSelectAll, "Select every element of the design\nSelect All", "Select &All", Ctrl('A'),
        A::NeedsDocument, false, "edit-select-all"},
    CommandEntry{EditFind, "Go to a stitch, jump stitch or element of the design\nFind", "&Find...", None,
        A::NeedsDocument, false, "edit-find"},
    CommandEntry{ViewStandardBar, "Show or hide the standard tool bar\nStandard Toolbar", "&Standard Toolbar", None,
        A::Available, true},
    CommandEntry{
        ViewViewBar, "Show or hide the view tool bar\nView Toolbar", "&View Toolbar", None, A::Available, true},
    CommandEntry{
        ViewObjectBar, "Show or hide the object tool bar\nObject Toolbar", "&Object Toolbar", None, A::Available, true},
    CommandEntry{
        ViewInputBar, "Show or hide the input tool bar\nInput Toolbar", "&Input Toolbar", None, A::Available, true},
    CommandEntry{ViewMiniPaletteBar, "Show or hide the mini-palette\nMini-Palette Toolbar", "&Mini-Palette Toolbar",
        None, A::Available, true},
    CommandEntry{ViewSlowRedrawBar, "Show or hide the slow redraw bar\nSlow Redraw Bar", "Slow &Redraw Bar", None,
        A::Available, true},
    CommandEntry{BeginSlowRedraw, "Draw the design stitch by stitch\nBegin Slow Redraw", "Begin Slow Redraw", None,
        A::NeedsView, true, "media-playback-start"},
    CommandEntry{SlowGoToBeginning, "Go to the beginning of the stitches\nGo to beginning", "Go to beginning", None,
        A::NeedsView, false, "media-skip-backward"},
    CommandEntry{SlowStepBack, "Step back in the stitches\nStep Back", "Step Back", None, A::NeedsView, false,
        "media-seek-backward"},
    CommandEntry{SlowStepForward, "Step forward in the stitches\nStep Forward", "Step Forward", None, A::NeedsView,
        false, "media-seek-forward"},
    CommandEntry{SlowGoToEnd, "Go to the end of the stitches\nGo to End", "Go to End", None, A::NeedsView, false,
        "media-skip-forward"},
    CommandEntry{DrawToStitch, "Draw the selected element up to its current stitch\nDraw To Stitch", "Draw To Stitch",
        None, A::NeedsView, true},
    CommandEntry{ViewScaleBar, "Show or hide the scale bar\nScale Bar", "Sc&ale Bar", None, A::Available, true},
    CommandEntry{ViewZoomBar, "Show or hide the zoom bar\nZoom Toolbar", "&Zoom Toolbar", None, A::Available, true},
    CommandEntry{
        ViewPropertyBar, "Show or hide the property bar\nProperty Bar", "&Property Bar", None, A::Available, true},
    CommandEntry{
        ViewProjectBar, "Show or hide the project view\nProject View 1", "&Project View", None, A::Available, true},
    CommandEntry{
        ViewStitchesBar, "Show or hide the stitches view\nStitches View", "S&titches View", None, A::Available, true},
    CommandEntry{ViewStatusBar, "Show or hide the status bar\nStatus Bar", "Status &Bar", None, A::Available, true},
    CommandEntry{
        ToolsOptions, "Change the program's options\nOptions", "&Options...", None, A::Available, false, "configure"},
    CommandEntry{ToolsAccelerators, "Change the keyboard shortcuts of the commands\nAccelerator Editor",
        "&Accelerator Editor...", None, A::Available, false, "configure-shortcuts"},
    CommandEntry{ToolsConvertAlphabets, "Make a new alphabet from an alphabet or a font\nConvert Alphabets",
        "&Convert Alphabets...", None, A::Available},
    CommandEntry{ToolsRestoreAlphabets, "Put back the alphabets kept before their ties were removed\nRestore Alphabets",
        "&Restore Alphabets...", None, A::Available},
    CommandEntry{ToolsAlphabetEditor, "Edit the letters of an alphabet\nAlphabet Editor", "Alphabet &Editor", None,
        A::Available, true},
    CommandEntry{ToolsStyleConverter,
        "Convert folders of designs into another file type, optionally with a new fabric style\nStyle Batch Converter",
        "Style &Batch Converter...", None, A::Available},
    CommandEntry{ToolsBatchConverter, "Runs the batch file converter\nBatch Converter", "&Batch Converter...", None,
        A::Available},
    CommandEntry{
        ToolbarCustomize, "Customise the buttons of this tool bar\nCustomize", "&Customize...", None, A::Available},
    CommandEntry{InsertWalk, "Digitize a walk of normal stitches\nWalk Normal Stitch", "&Walk", None, A::NeedsView,
        true, "corvantia:walk"},
    CommandEntry{InsertWalkBean, "Digitize a walk of bean stitches\nWalk Bean Stitch", "&Bean", None, A::NeedsView,
        true, "corvantia:walk"},
    CommandEntry{InsertWalkDecorative, "Digitize a walk of decorative stitches\nWalk Decorative Stitch", "&Decorative",
        None, A::NeedsView, true},
    CommandEntry{
        InsertWalkJump, "Digitize a walk of jump stitches\nWalk Jump Stitch", "&Jump Stitch", None, A::NeedsView, true},
    CommandEntry{InsertWalkStitch, "Digitize a walk of the stitch type last chosen\nWalk Stitch", "Walk Stitch", None,
        A::NeedsView, true, "corvantia:walk"},
    CommandEntry{InsertColumn1, "Digitize a satin column as pairs of points\nColumn 1", "Column &1", None, A::NeedsView,
        true, "corvantia:column1"},
    CommandEntry{InsertColumnStitch, "Digitize a satin column of the kind last chosen\nColumn Stitch", "Column Stitch",
        None, A::NeedsView, true},
    CommandEntry{InsertSingleline, "Digitize a single line with the alignment last chosen\nSingleline", "Singleline",
        None, A::NeedsView, true},
    CommandEntry{InsertColumn2, "Digitize a satin column as two rails\nColumn 2", "Column &2", None, A::NeedsView, true,
        "corvantia:column2"},
    CommandEntry{InsertSinglelineCentre, "Digitize a satin column centred on one line\nSingle Line Center",
        "Single Line &Center", None, A::NeedsView, true, "corvantia:singleline-centre"},
    CommandEntry{InsertSinglelineLeft, "Digitize a satin column to the left of one line\nSingle Line Left",
        "Single Line &Left", None, A::NeedsView, true, "corvantia:singleline-left"},
    CommandEntry{InsertSinglelineRight, "Digitize a satin column to the right of one line\nSingle Line Right",
        "Single Line &Right", None, A::NeedsView, true, "corvantia:singleline-right"},
    CommandEntry{InsertComplexFill, "Digitize a fill outline\nInsert Normal Fill", "Comple&x", None, A::NeedsView, true,
        "corvantia:complex-fill"},
    CommandEntry{InsertSimpleFill, "Digitize a simple fill outline\nInsert Simple Fill", "Simple Fill", None,
        A::NeedsView, true, "corvantia:simple-fill"},
    CommandEntry{InsertUnaFill, "Digitize a fill outline\nInsert Una Fill", "Una Fill", None, A::NeedsView, true,
        "corvantia:una-fill"},
    CommandEntry{InsertApplique, "Select Applique Input Method\nApplique", "A&pplique", None, A::NeedsView, true,
        "corvantia:applique"},
    CommandEntry{InsertCrossStitch, "Select Cross Stitch Input Method\nCross Stitch", "Cross S&titch", None,
        A::NeedsView, true, "corvantia:cross-stitch"},
    CommandEntry{InsertSingleLineColumn, "Digitize a satin column on one line, on the side last chosen\nSingle Line",
        "Single Line", None, A::NeedsView, true, "corvantia:singleline-centre"},
    CommandEntry{PreviousInsertTool, "Start again the input method chosen before the current one\nPrevious Insert Tool",
        "Previous Insert Tool", None, A::NeedsView},
    CommandEntry{InsertManual, "Digitize stitches point by point\nManual Stitch", "&Manual", None, A::NeedsView, true,
        "corvantia:manual"},
    CommandEntry{
        InsertBore, "Place a bore with a click\nInsert Bore", "Bore", None, A::NeedsView, true, "corvantia:bore"},
    CommandEntry{InsertLettering, "Place a lettering with a click\nLettering", "L&ettering", None, A::NeedsView, true,
        "corvantia:lettering"},
    CommandEntry{ShapeCircle, "Place a circle: click its centre, then a point on it\nCircle", "Circle", None,
        A::NeedsView, true, "corvantia:shape-circle"},
    CommandEntry{ShapeEllipse, "Place an ellipse by dragging over the box it fills\nEllipse", "Ellipse", None,
        A::NeedsView, true, "corvantia:shape-ellipse"},
    CommandEntry{ShapeSquare, "Place a square by dragging over its box\nSquare", "Square", None, A::NeedsView, true},
    CommandEntry{ShapeRectangle, "Place a rectangle by dragging over its box\nRectangle", "Rectangle", None,
        A::NeedsView, true, "corvantia:shape-rectangle"},
    CommandEntry{ShapeStar, "Place a star by dragging over its box\nStar", "Star", None, A::NeedsView, true},
    CommandEntry{CustomShape, "Place the shape chosen in the pattern library\nCustom Shape", "Custom Shape", None,
        A::NeedsView, true, "corvantia:custom-shape"},
    CommandEntry{ClipboardShape, "Place the contents of the clipboard as a shape\nAdvanced Copy", "Clipboard Shape",
        None, A::NeedsView, true, "corvantia:clipboard-shape"},
    CommandEntry{InsertVectorFill, "Digitize a filled shape, outline by outline; later outlines are holes\nVector Fill",
        "Vector Fill", None, A::NeedsView, true, "corvantia:vector-fill"},
    CommandEntry{InsertVectorLine, "Digitize a line drawn with a pen\nVector Line", "Vector Line", None, A::NeedsView,
        true, "corvantia:vector-line"},
    CommandEntry{EditMode, "Select and edit the objects of the design\nEdit Mode", "&Edit Mode", None, A::NeedsView,
        true, "corvantia:edit-mode"},
    CommandEntry{NextElement, "Select the next element under the last click\nNext Element", "Ne&xt Element", None,
        A::NeedsView, false, "corvantia:next-element"},
    CommandEntry{PreviousElement, "Select the previous element under the last click\nPrevious Element",
        "Pre&vious Element", None, A::NeedsView, false, "corvantia:previous-element"},
    CommandEntry{ToggleStitches, "Show or hide the stitches of the selection\nShow/Hide Stitches",
        "Show/Hide &Stitches", None, A::NeedsView, true, "corvantia:toggle-stitches"},
    CommandEntry{EditGroup,
        "Mark elements as a group selection.  Whenever one is selected, the whole group will be selected.\nGroup",
        "&Group", None, A::NeedsView},
    CommandEntry{
        EditUngroup, "Remove the group selection mark from these elements.\nUngroup", "&Ungroup", None, A::NeedsView},
    CommandEntry{
        ViewShowGrid, "Show or hide the grid\nShow Grid", "Show &Grid", None, A::NeedsView, true, "corvantia:grid"},
    CommandEntry{ViewDesignOrigin, "Show or hide the design origin\nDesign Origin", "Design &Origin", None,
        A::NeedsView, true, "corvantia:design-origin"},
    CommandEntry{ViewSnapToGrid, "Snap digitized points to the grid\nSnap To Grid Mode", "S&nap To Grid Mode", None,
        A::NeedsView, true},
    CommandEntry{
        ViewGridRuler, "Toggles the display for the Grid Ruler\nGrid Ruler", "Grid R&uler", None, A::NeedsView, true},
    CommandEntry{ViewZoomIn, "Zoom in one step\nZoom In", "Zoom &In", None, A::NeedsView, false, "zoom-in"},
    CommandEntry{ViewZoomOut, "Zoom out one step\nZoom Out", "Zoom &Out", None, A::NeedsView, false, "zoom-out"},
    CommandEntry{ViewActualSize, "Show the design at its actual size\nActual Size", "&Actual Size", None, A::NeedsView,
        false, "zoom-original"},
    CommandEntry{ViewFitWindow, "Show the whole design in the window\nFit Window", "&Fit Window", None, A::NeedsView,
        false, "zoom-fit-best"},
    CommandEntry{ViewZoomPrevious, "Go back to the previous zoom and position\nZoom Previous", "Zoom &Previous", None,
        A::NeedsView, false, "zoom-previous"},
    CommandEntry{ViewGraphicalZoomIn, "Zoom in to a rectangle drawn with the mouse\nGraphical Zoom In",
        "G&raphical Zoom In", None, A::NeedsView, true, "zoom-draw"},
    CommandEntry{ViewFitSelection, "Show the selection in the window\nFit Selection", "F&it Selection", None,
        A::NeedsView, false, "zoom-fit-selection"},
    CommandEntry{ViewCenterSelection, "Scroll the selection to the middle of the window\nCenter Selection",
        "Cen&ter Selection", None, A::NeedsView, false, "corvantia:centre-selection"},
    CommandEntry{ViewRedraw, "Draw the design again\nRedraw", "&Redraw", None, A::NeedsView, false, "view-refresh"},
    CommandEntry{ViewRedrawSpeed, "Replay the drawing of the design at a chosen speed\nRedraw Speed", "Re&draw Speed",
        None, A::NeedsView, false},
    CommandEntry{ViewRuler, "Show On-screen Ruler\nRuler", "R&uler", None, A::NeedsView, true, "corvantia:ruler"},
    CommandEntry{SatinStitch, "Sew columns in satin stitch\nSatin Stitch", "&Satin Stitch", None, A::NeedsView, true},
    CommandEntry{AutoSequence, "Reorder the design's elements to shorten the jumps between them\nAuto-sequence",
        "Auto-Sequence...", None, A::NeedsView, false, "corvantia:auto-sequence"},
    CommandEntry{ProximityPlot, "Show how closely the stitches crowd together\nStitch Proximity Plot",
        "Stitch Proximity Plot...", None, A::NeedsView, true},
    CommandEntry{ProximityFilter, "Advanced Filter\nAdvanced Filter", "Proximity Filter...", None, A::NeedsView},
    CommandEntry{DesignFilter, "Change the stitch filter's settings and filter the stitches\nDesign Filter",
        "&Design Filter...", None, A::NeedsView},
    CommandEntry{HideVectors, "Hide the vector art of the design\nHide Vectors", "Hide Vectors", None, A::NeedsView},
    CommandEntry{ShowVectors, "Show the vector art of the design\nShow Vectors", "Show Vectors", None, A::NeedsView},
    CommandEntry{NormalDirection, "Edit the stitch directions of the element\nInsert Stitch Direction",
        "Normal Direction", None, A::NeedsView, true, "corvantia:direction"},
    CommandEntry{NormalSplice, "Edit the splice lines of the fill\nInsert Splice", "Normal Splice", None, A::NeedsView,
        true, "corvantia:splice"},
    CommandEntry{ToggleRotation, "Switch the selection frame between rotating and resizing\nToggle Rotation/Edit",
        "&Rotate", None, A::NeedsView},
    CommandEntry{TransformOutline, "Bend the selection between the two rails of an envelope\nTransform Outline",
        "&Transform Outline", None, A::NeedsView, true},
    CommandEntry{BezierDigitizing, "Bezier Digitizing Mode\nBezier Digitizing Mode", "&Bezier Digitizing Mode", None,
        A::NeedsView, true, "corvantia:bezier"},
    CommandEntry{OruDigitizing, "Point by point digitizing, curves from runs of curve points\nOru Digitizing Mode",
        "&Oru Digitizing Mode", None, A::NeedsView, true},
    CommandEntry{FreeformDigitizing, "Draw outlines freehand with the button held\nFreeform Digitizing Mode",
        "&Freeform Digitizing Mode", None, A::NeedsView, true, "corvantia:freeform"},
    CommandEntry{EdgeSnapDigitizing, "Snap the points to the edges of the background picture\nEdge Snap Mode",
        "&Edge Snap Mode", None, A::NoCounterpart, true},
    CommandEntry{WireframeEditing, "Edit the outline points of the selected element\nWireframe Editing Mode",
        "&Wireframe Editing Mode", None, A::NeedsView, true, "corvantia:reshape"},
    CommandEntry{ExpandedEditing, "Edit the single stitches of the selected element\nExpanded Editing Mode",
        "E&xpanded Editing Mode", None, A::NeedsView, true, "corvantia:expanded-points"},
    CommandEntry{
        NewDesign, "Start a new design after the current element\nNew Design", "New &Design", None, A::NeedsView},
    CommandEntry{PlaceOriginHere, "Put the grid origin where the right button was last pressed\nPlace Origin here",
        "Place Origin &here", None, A::NeedsView},
    CommandEntry{ToggleConnectors, "Show the connecting stitches between the elements\nToggle Connectors",
        "Toggle Co&nnectors", None, A::NeedsView, true, "corvantia:connectors"},
    CommandEntry{StandardFill, "Sew fills and their islands in standard fill\nStandard Fill", "Standard Fill", None,
        A::NeedsView, true},
    CommandEntry{
        SatinFill, "Sew fills and their islands in satin fill\nSatin Fill", "Satin Fill", None, A::NeedsView, true},
    CommandEntry{FillHole, "Make the outlines inside the fill holes\nHole", "Hole", None, A::NeedsView, true},
    CommandEntry{
        FillTiled, "Repeat the outlines inside the fill on a tile frame\nTiled", "Tiled", None, A::NeedsView, true},
    CommandEntry{FillSplit, "Make the outlines inside the fill splits\nSplit", "Split", None, A::NeedsView, true},
    CommandEntry{InsertHole, "Insert a hole into the selected object\nInsert Hole", "Complex &Hole", None, A::NeedsView,
        true, "corvantia:hole"},
    CommandEntry{InsertSplit, "Insert a split into the selected fill\nInsert Split", "Insert Split", None, A::NeedsView,
        true, "corvantia:split"},
    CommandEntry{InsertIsland, "Insert an island into the selected fill\nInsert Island", "Insert Island", None,
        A::NeedsView, true, "corvantia:island"},
    CommandEntry{CurvedDirection, "Draw a curved stitch direction across the fill\nCurved Direction",
        "Curved Direction", None, A::NeedsView, true, "corvantia:curved-direction"},
    CommandEntry{ModifyEndPoints,
        "Draw a line into the selected fill; it becomes an outline of the kind inserted last\nModify End Points",
        "Modify End Points", None, A::NeedsView, true, "corvantia:end-points"},
    CommandEntry{CurvedSplice, "Draw a curved splice line across the fill\nCurved Splice", "Curved Splice", None,
        A::NeedsView, true, "corvantia:curved-splice"},
    CommandEntry{InsertEntryExit, "Place the entry and the exit point of the element\nInsert EntryExit",
        "Insert EntryExit", None, A::NeedsView, true, "corvantia:entry-exit"},
    CommandEntry{ClearDirectionLines, "Remove the stitch direction lines of the element\nClear Direction Lines",
        "Clear Direction Lines", None, A::NeedsView},
    CommandEntry{ClearSpliceLines, "Remove the splice lines of the fill\nClear Splice Lines", "Clear Splice Lines",
        None, A::NeedsView},
    CommandEntry{AutoComputeDirectionLines,
        "Let the fill work out its stitch directions from its shape\nAuto Compute Direction Lines",
        "Auto Compute Direction Lines", None, A::NeedsView, false, "corvantia:auto-direction"},
    CommandEntry{AutoComputeSpliceLines, "Let the fill work out where to splice its areas\nAuto Compute Splice Lines",
        "Auto Compute Splice Lines", None, A::NeedsView, false, "corvantia:auto-splice"},
    CommandEntry{ClosestEntryExit,
        "Put the entry and exit points of the selected elements where they come closest to each other\nAuto Compute "
        "Entry/Exit Points Closest Point",
        "Auto Compute Entry/Exit Points Closest Point", None, A::NeedsView},
    CommandEntry{
        ZigzagStitch, "Sew columns in zigzag stitch\nZigzag Stitch", "&Zigzag Stitch", None, A::NeedsView, true},
    CommandEntry{EStitch, "Sew columns in E stitch\nE Stitch", "&E Stitch", None, A::NeedsView, true},
    CommandEntry{FillStitch, "Sew columns as fill stitch\nFill Stitch", "&Fill Stitch", None, A::NeedsView, true},
    CommandEntry{ToggleExpandedPoints, "Show or hide the stitch points of the selection\nToggle Expanded Points",
        "Show Stitch &Points", None, A::NeedsView, true, "corvantia:expanded-points"},
    CommandEntry{ViewShowIn3D, "Show the stitches as lit threads\nShow Stitches in 3D", "Show in &3D", None,
        A::NeedsView, true, "corvantia:view-3d"},
    CommandEntry{ViewDisplayHoop, "Show or hide the hoop behind the design\nDisplay Hoop", "Display &Hoop", None,
        A::NeedsView, true, "corvantia:display-hoop"},
    CommandEntry{InputMode, "Digitize new objects\nInput Mode", "&Input Mode", None, A::NeedsView, true},
    CommandEntry{WindowNew, "Open another window on the active design\nNew Window", "&New Window", None, A::NeedsView},
    CommandEntry{WindowCascade, "Arrange the design windows so that they overlap\nCascade", "&Cascade", None,
        A::Available, false, "window-duplicate"},
    CommandEntry{WindowTileHorizontal, "Arrange the design windows side by side\nTile", "&Tile", None, A::Available,
        false, "view-split-left-right"},
    CommandEntry{WindowClose, "Close the active design window\nClose", "Cl&ose", {FVIRTKEY | FCONTROL, kKeyF4},
        A::Available, false, "window-close"},
    CommandEntry{WindowCloseAll, "Close every design window\nClose All", "Close &All", None, A::Available},
    CommandEntry{HelpTopics, "List the help topics\nHelp Topics", "&Help Topics", {FVIRTKEY, kKeyF1}, A::Available,
        false, "help-contents"},
    CommandEntry{AppAbout, "Show the program's version\nAbout", "&About", None, A::Available, false, "help-about"},
};

} // namespace

// Gives the rows in table order, which is also the order in which CommandActions adds its actions
// to the owner widget. The order inside a menu or tool bar comes from the list passed to Fill, so
// moving a row here does not move a menu entry. Commands that are not Available are included, and
// a caller has to look at the availability itself. FileOpen is Available and its action is visible
// from the start; FileSave has NeedsDocument, so its action is made but starts hidden, and so does
// that of EdgeSnapDigitizing, which has NoCounterpart.
std::span<const CommandEntry> CommandTable()
{
    // The array turns into a span, which holds just a pointer and a length and copies no row. A
    // caller may keep the span, or a reference to a row, because kCommands has static storage and
    // lasts as long as the program. Moving the table into a local variable would leave both
    // dangling. Being a compile-time constant, the table is also ready before any global object is
    // initialised at run time, so code that runs before main can already read it.
    return kCommands;
}

// Looks up a row by its plain number, the form in which CommandActions stores a command in the
// data of its action. The result points into the table: the caller must not delete it and may keep
// it. It is null for a number that no row has, so it must be tested before use. The number is the
// key because the texts do not identify a command: FileClose and WindowClose are both named
// "Close", and FileSaveAs and PictureSaveAs share the menu text "Save &As...". Finding a row does
// not mean that the command can run now.
const CommandEntry* FindCommand(int id)
{
    // Nothing keeps the rows sorted by number, so the search goes row by row from the top and
    // stops at the first match; an unknown number costs a walk through the whole table. If two
    // rows had the same number, this would give the first of them, while CommandActions would keep
    // the action of the last, and the two lookups would disagree about the command. The loop
    // variable has to stay a reference: with a copy, the address returned would belong to an
    // object that ends with its turn of the loop.
    for (const CommandEntry& entry : kCommands)
        if (static_cast<int>(entry.id) == id)
            return &entry;
    // An unknown number is answered with null and not treated as an error, just as
    // CommandActions::Action does for its actions. The 0 that stands for a separator in the lists
    // for menus and tool bars is not special here and is searched for like any other number. No
    // command should be given the number 0, though: Fill would add a separator in its place and
    // never reach its action.
    return nullptr;
}

// Hands the prompts of all commands to the string table, each under the number of its command. The
// prompt goes over whole, with the description, the line break and the name, whereas
// CommandActions splits it for the status tip and the tool tip. A change to the form of the
// prompts therefore concerns both uses. The texts are not handed over by the table itself or by
// CommandActions, so this has to be called before code counts on finding a prompt there by its
// command number.
void RegisterCommandTexts()
{
    // Built by the first call and kept until the program ends, so the list still exists, at the
    // same address, after this function has returned; a plain local vector would be gone by then.
    // Later calls skip the lambda and use the finished list. If two threads make the first call
    // together, the language lets one build the list while the other waits. The lambda is called
    // on the spot, which allows the vector to be filled in a loop and still be const afterwards.
    static const std::vector<TextEntry> texts = [] {
        // Ends up with one entry for each row, in table order. Commands whose actions start hidden
        // are not left out, so the prompt of EdgeSnapDigitizing is registered as well. The vector
        // may move its entries to new memory while it grows, so no pointer to an entry should be
        // taken before the loop is done.
        std::vector<TextEntry> entries;
        // The number is the same one that FindCommand takes and that CommandActions uses as its
        // key, so a prompt, a row and an action can be matched through it. A prompt written as two
        // literals side by side, as for ClosestEntryExit, is already one text here, because the
        // compiler joins them. The space at the end of the first literal belongs to that text:
        // without it the name would read "Auto ComputeEntry/Exit Points Closest Point".
        for (const CommandEntry& entry : kCommands)
            entries.push_back({static_cast<int>(entry.id), entry.prompt});
        // Returning the local vector by name builds it in place or moves it, so the entries are
        // not copied on their way into the static list.
        return entries;
    }();
    // Runs on each call, not just the first, and passes the same list again. Since the table and
    // the list are both constant, a repeated call can bring no new or changed text; a prompt that
    // changes at run time would need another way in.
    AddTexts(texts);
}

} // namespace corvantia
