#pragma once

#include <span>
#include <string_view>

namespace corvantia {

/// The numbers of the program's commands. Menus, tool bars, shortcuts and "Accelerators.xml" all name a
/// command by its number, so the numbers are part of the user's files.
enum class CommandId : int {
    ToolsAccelerators = 342,
    SewingMachineManager = 46311,
    MachineLoadDesign = 40140,
    MachineLoadTemplate = 45990,
    MachineQueueCurrent = 40141,
    MachineQueueAll = 46046,
    MachineQueueSelection = 46047,
    ToolsOptions = 32772,
    ToolsConvertAlphabets = 33548,
    ToolsRestoreAlphabets = 33566,
    ToolsAlphabetEditor = 46009,
    ToolsStyleConverter = 33567,
    ToolsBatchConverter = 40139,
    ViewViewBar = 32820,
    ViewObjectBar = 32821,
    ViewInputBar = 32822,
    ViewMiniPaletteBar = 32870,
    EditDelete = 33016,
    EditSelectAll = 33528,
    EditFind = 33542,
    EditProperties = 33063,
    ChangeColor = 46425,
    ProjectProperties = 46426,
    UserStyles = 33573,
    DesignNotes = 33415,
    DeleteNotes = 46026,
    StepAndRepeat = 46480,
    ChangeElementType = 33539,
    SplitElement = 33474,
    PictureSaveAs = 33492,
    CombineElements = 40155,
    SubtractElements = 40156,
    BreakObject = 46432,
    OffsetOutline = 46446,
    CreateShadow = 45992,
    ConvertToCrossStitch = 46025,
    ConvertVectorEmbroidery = 40157,
    EditGraphic = 33592,
    SelectScanner = 33620,
    ScanImage = 33621,
    GraphicToEmbroidery = 33593,
    PhotoFill = 45985,
    PictureProperties = 32830,
    WizardColorPicker = 46377,
    WizardFillRegion = 46378,
    WizardAddToLayer = 46379,
    WizardRemoveFromLayer = 46380,
    WizardDeleteAllHoles = 46419,
    ManualSequencing = 46415,
    SequenceLeftToRight = 46412,
    SequenceRightToLeft = 46413,
    SequenceCenterOut = 46414,
    WindowClose = 32773,
    WindowCloseAll = 32774,
    ToolbarCustomize = 33087,
    InsertWalk = 32799,
    InsertColumn1 = 32800,
    InsertColumn2 = 32801,
    InsertComplexFill = 32803,
    InsertSimpleFill = 46403,
    InsertUnaFill = 46404,
    InsertApplique = 46005,
    InsertCrossStitch = 46024,
    InsertSingleLineColumn = 32802,
    PreviousInsertTool = 33490,
    InsertManual = 32875,
    InsertBore = 46225,
    InsertLettering = 33084,
    ShapeCircle = 33504,
    ShapeEllipse = 33505,
    ShapeSquare = 33506,
    ShapeRectangle = 33507,
    ShapeStar = 33508,
    CustomShape = 45996,
    CreateDecorativeStitch = 33461,
    CreatePatternFill = 33462,
    EditDecorativeStitches = 33459,
    EditPatternFills = 33460,
    SaveCustomShape = 45995,
    CustomSelect = 40154,
    RenameCustomShape = 46003,
    ClipboardShape = 46460,
    InsertVectorFill = 40151,
    InsertVectorLine = 40152,
    InsertSinglelineCentre = 32828,
    InsertSinglelineLeft = 32829,
    InsertSinglelineRight = 32831,
    EditMode = 32857,
    NextElement = 33416,
    PreviousElement = 33417,
    ToggleStitches = 33619,
    EditGroup = 33616,
    EditUngroup = 33617,
    ViewShowGrid = 32777,
    ViewDesignOrigin = 32778,
    ViewGridRuler = 46049,
    ViewSnapToGrid = 46196,
    ViewShowIn3D = 33099,
    ViewDisplayHoop = 33545,
    ViewZoomIn = 32833,
    ViewZoomOut = 32834,
    ViewActualSize = 32775,
    ViewFitWindow = 32781,
    ViewZoomPrevious = 32899,
    ViewGraphicalZoomIn = 33463,
    ViewFitSelection = 33466,
    ViewCenterSelection = 46103,
    ViewRedraw = 33450,
    ViewRedrawSpeed = 40117,
    ViewRuler = 32902,
    SatinStitch = 32880,
    ZigzagStitch = 32881,
    EStitch = 32876,
    FillStitch = 32882,
    ToggleExpandedPoints = 46455,
    InsertWalkBean = 32879,
    InsertWalkDecorative = 33487,
    InsertWalkJump = 32885,
    InsertWalkStitch = 46331,
    InsertColumnStitch = 46332,
    InsertSingleline = 46334,
    HideVectors = 46201,
    AutoSequence = 45986,
    ClosestEntryExit = 46373,
    ProximityPlot = 40113,
    ProximityFilter = 40114,
    DesignFilter = 46901,
    InsertGarmentView = 46185,
    DeleteGarmentView = 46187,
    SaveGarmentJpegs = 46194,
    ChangeGarmentView = 46182,
    ChangeGarmentMask = 46183,
    InsertGarmentLayer = 46186,
    DeleteGarmentLayer = 46188,
    AddGarmentColor = 46190,
    AddTextureElement = 46191,
    GarmentProperties = 46192,
    ShowVectors = 46202,
    ClearDirectionLines = 46067,
    ClearSpliceLines = 46472,
    AutoComputeDirectionLines = 46370,
    AutoComputeSpliceLines = 46371,
    NormalDirection = 46304,
    NormalSplice = 46306,
    InsertEntryExit = 46326,
    InsertHole = 32826,
    InsertSplit = 46399,
    InsertIsland = 46405,
    CurvedDirection = 46354,
    ModifyEndPoints = 46305,
    CurvedSplice = 46355,
    ToggleRotation = 33440,
    TransformOutline = 46027,
    SaveLetter = 46013,
    RestoreLetter = 46039,
    StandardFill = 33600,
    SatinFill = 33601,
    FillHole = 46037,
    FillSplit = 46036,
    FillTiled = 46038,
    InputMode = 32859,
    BezierDigitizing = 46069,
    OruDigitizing = 46071,
    FreeformDigitizing = 46089,
    EdgeSnapDigitizing = 46175,
    ToggleConnectors = 46453,
    WireframeEditing = 46017,
    ExpandedEditing = 46018,
    NewDesign = 32815,
    SaveAppliqueOutlines = 46021,
    PlaceOriginHere = 46213,
    ViewProjectBar = 46053,
    ViewStitchesBar = 46054,
    ViewSlowRedrawBar = 46133,
    BeginSlowRedraw = 46104,
    SlowGoToBeginning = 46123,
    SlowStepBack = 46124,
    SlowStepForward = 46125,
    SlowGoToEnd = 46126,
    DrawToStitch = 46198,
    ViewScaleBar = 46300,
    ViewPropertyBar = 46409,
    ViewZoomBar = 46477,
    InsertCustomFile = 33493,
    FileNew = 57600,
    FileOpen = 57601,
    OpenFromDesignDatabase = 46023,
    AddToDesignDatabase = 46902,
    FileClose = 57602,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileMru1 = 57616,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    EditRedo = 57644,
    WindowNew = 57648,
    WindowCascade = 57650,
    WindowTileHorizontal = 57651,
    AppAbout = 57664,
    AppExit = 57665,
    HelpTopics = 57667,
    ViewStandardBar = 59392,
    ViewStatusBar = 59393,
};

/// The number of entries of the recent-file list.
inline constexpr int kRecentFileCount = 8;

/// Whether a command can run in this program, or waits for a part of the program that it does not have yet;
/// such a command stays hidden.
enum class CommandAvailability { Available, NeedsDocument, NeedsView, NoCounterpart };

/// Win32 accelerator flags, as the shortcut file stores them.
enum AcceleratorFlag : unsigned char {
    FVIRTKEY = 0x01,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};

/// One built-in key of a command: accelerator flags and a Win32 virtual-key code.
struct BuiltInKey {
    unsigned char flags = 0;
    unsigned short key = 0;
};

/// One command: its number, its prompt ("description\nname"; the name after the line break is what tool tips
/// and the shortcut editor show), its menu text, the built-in key and whether it can run.
struct CommandEntry {
    CommandId id;
    std::string_view prompt;
    std::string_view menuText;
    BuiltInKey key;
    CommandAvailability availability;
    bool checkable = false;
    /// The picture of the command from the desktop's icon theme; empty for none.
    std::string_view icon = {};
};

/// Every command of the main window.
std::span<const CommandEntry> CommandTable();

/// The entry of a command, or null.
const CommandEntry* FindCommand(int id);

/// Adds the prompts of the commands to the built-in texts under their numbers.
void RegisterCommandTexts();

} // namespace corvantia
